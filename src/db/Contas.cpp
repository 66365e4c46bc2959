/*
 * Reads, inserts, changes and deletes the ordering accounts of one company in the contas table.
 * Each NIB part is trimmed and zero-padded by normaliza_conta before it is searched for or
 * written, so " 35" and "0035" name the same bank. LE_CONTA is the common lookup: GRAVA_CONTA and
 * ELIMINA_CONTA call it to find a row's id before they write by that id. Any std::exception is
 * shown to the user as message 998, logged, and returned as dados_falha.
 */
#include "db/Contas.h"

#include "app/Log.h"
#include "app/Mensagens.h"
#include "app/Texto.h"
#include "db/clsBaseDados.h"
#include "db/Gravacao.h"
#include "db/Resultados.h"

#include <exception>

namespace quorvel::db {

namespace {

// The padding character given to lpad for every NIB part.
const QString zero = QStringLiteral("0");

const QString procura_sql = QStringLiteral(
    "Select * from contas where banco=? and balcao=? and conta=? and chckd=? and codigoempr=?");

// The order matches the placeholders of procura_sql and of the insert. A company code that is not
// a number becomes 0 through toLongLong.
QVariantList valores_procura(const Conta& c, const QString& codigo_empresa) {
    return {c.banco, c.balcao, c.conta, c.chckd, codigo_empresa.toLongLong()};
}

// Shows the exception text after texto_mensagem as message 998, logs it under the routine's name
// with number 1, and returns dados_falha so that callers can return it directly.
int falha_inesperada(const QString& rotina, const QString& texto_mensagem, const std::exception& ex) {
    const QString descricao = QString::fromUtf8(ex.what());
    app::mostra_mensagem(998, texto_mensagem + QStringLiteral("1 - ") + descricao, 0);
    app::regista_log(app::texto_erro(rotina, 1, descricao));
    return dados_falha;
}

// Runs one write and returns whether it succeeded. On failure it logs the prefix, the command with
// its values and the suffix, and calls avisa_falha_gravacao.
bool executa(clsBaseDados& bd, const QString& prefixo, const QString& sql, const QVariantList& valores,
             const QString& sufixo = QStringLiteral(">")) {
    if (bd.ExecutarCmd(sql, valores))
        return true;
    app::regista_log(prefixo + texto_comando(sql, valores) + sufixo);
    avisa_falha_gravacao(bd);
    return false;
}

} // namespace

// Example: banco " 35" becomes "0035" and chckd "7" becomes "07". The id is carried over
// unchanged.
Conta normaliza_conta(const Conta& c) {
    return {app::lpad(c.banco.trimmed(), 4, zero), app::lpad(c.balcao.trimmed(), 4, zero),
            app::lpad(c.conta.trimmed(), 11, zero), app::lpad(c.chckd.trimmed(), 2, zero), c.id};
}

// Ordering by id gives the accounts in the order their rows were inserted. The parts are returned
// exactly as stored, without normalising.
std::optional<std::vector<Conta>> carregaGridContas(clsBaseDados& bd, const QString& codigo_empresa) {
    auto rs = bd.AbreRecordSet(
        QStringLiteral(
            "Select contas.id, contas.banco, contas.balcao, contas.conta, contas.chckd from contas "
            "Where contas.codigoEmpr=? order by contas.id"),
        {codigo_empresa.toLongLong()});
    if (!rs)
        return std::nullopt;
    std::vector<Conta> contas;
    for (; !rs->eof(); rs->moveNext())
        contas.push_back({rs->texto(QStringLiteral("banco")), rs->texto(QStringLiteral("balcao")),
                          rs->texto(QStringLiteral("conta")), rs->texto(QStringLiteral("chckd")),
                          rs->field(QStringLiteral("id")).toLongLong()});
    return contas;
}

int LE_CONTA(clsBaseDados& bd, const QString& codigo_empresa, const Conta& procura, Conta* encontrada) {
    try {
        // The search values are normalised first, so an account typed as "35" finds a row stored
        // as "0035".
        const auto rs =
            bd.AbreRecordSet(procura_sql, valores_procura(normaliza_conta(procura), codigo_empresa));
        if (!rs)
            return dados_falha;
        if (rs->eof())
            return dados_nao_encontrado;
        // encontrada may be null when the caller only needs to know whether the account exists.
        if (encontrada)
            *encontrada =
                normaliza_conta({rs->texto(QStringLiteral("banco")), rs->texto(QStringLiteral("balcao")),
                                 rs->texto(QStringLiteral("conta")), rs->texto(QStringLiteral("chckd")),
                                 rs->field(QStringLiteral("id")).toLongLong()});
        return dados_feito;
    } catch (const std::exception& ex) {
        return falha_inesperada(QStringLiteral("LE_CONTA"), QStringLiteral("FUNCAO LE_CONTA : ERRO N. "), ex);
    }
}

int GRAVA_CONTA(clsBaseDados& bd, const QString& operacao, const QString& codigo_empresa, const Conta& nova,
                const Conta& antiga) {
    try {
        const Conta n = normaliza_conta(nova);
        // An insert does not first check whether the same NIB already exists for the company.
        if (operacao == QStringLiteral("INSERIR")) {
            return executa(
                       bd, QStringLiteral("Erro ao inserir o registo! <"),
                       QStringLiteral("insert into contas (banco, balcao, conta, chckd, codigoempr ) Values "
                                      "(?, ?, ?, ?, ?)"),
                       valores_procura(n, codigo_empresa))
                       ? dados_feito
                       : dados_falha;
        }
        // Any operation other than "INSERIR" or "ALTERAR" is refused without touching the
        // database.
        if (operacao != QStringLiteral("ALTERAR"))
            return dados_falha;
        Conta anterior;
        // The old account is read to get its id, because the update is done by id.
        const int lida = LE_CONTA(bd, codigo_empresa, antiga, &anterior);
        if (lida == dados_falha)
            return dados_falha;
        // Conta::operator== compares only the four NIB parts, so a new value equal to the stored
        // one writes nothing and still counts as done.
        if (lida == dados_nao_encontrado || n == anterior)
            return dados_feito;
        // Checks that the new NIB is not already used by another account of the same company.
        const int existe = LE_CONTA(bd, codigo_empresa, n);
        if (existe == dados_falha)
            return dados_falha;
        // An existing NIB is reported to the user but returned as dados_feito, so the caller
        // cannot tell this case from a saved change by the return value.
        if (existe == dados_feito) {
            app::mostra_mensagem(0, QStringLiteral("O NIB que colocou já existe."), 1);
            return dados_feito;
        }
        return executa(bd, QStringLiteral("Erro ao alterar o registo! <"),
                       QStringLiteral(
                           "update contas set banco=?,balcao=?,conta=?,chckd=?, codigoEmpr=? Where id=?"),
                       {n.banco, n.balcao, n.conta, n.chckd, codigo_empresa.toLongLong(), anterior.id})
                   ? dados_feito
                   : dados_falha;
    } catch (const std::exception& ex) {
        return falha_inesperada(QStringLiteral("GRAVA_CONTA"), QStringLiteral("GRAVA_CONTA : ERRO N. "), ex);
    }
}

// The row is read first to get its id; an account that cannot be found returns dados_feito because
// there is nothing to delete.
int ELIMINA_CONTA(clsBaseDados& bd, const QString& codigo_empresa, const Conta& conta) {
    try {
        Conta encontrada;
        const int lida = LE_CONTA(bd, codigo_empresa, conta, &encontrada);
        if (lida == dados_falha)
            return dados_falha;
        if (lida == dados_nao_encontrado)
            return dados_feito;
        return executa(bd, QStringLiteral("Erro ao eliminar o registo: <"),
                       QStringLiteral("Delete from contas where id=?"), {encontrada.id}, QStringLiteral(" >"))
                   ? dados_feito
                   : dados_falha;
    } catch (const std::exception& ex) {
        return falha_inesperada(QStringLiteral("ELIMINA_CONTA"),
                                QStringLiteral("FUNCAO ELIMINA_CONTA : ERRO N. "), ex);
    }
}

} // namespace quorvel::db
