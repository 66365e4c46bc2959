#include "db/Empresas.h"

#include "app/Log.h"
#include "app/Mensagens.h"
#include "db/clsBaseDados.h"
#include "db/EmpresaActiva.h"
#include "db/Gravacao.h"
#include "db/Resultados.h"

#include <QVariant>

#include <exception>

namespace quorvel::db {

namespace {

const QString inserir = QStringLiteral("INSERIR");
const QString alterar = QStringLiteral("ALTERAR");
constexpr int comprimento_id_cred = 6;

// The list's reading of a value: "NULL" in any case (or a null) as twelve blanks, the
// engine's true and false as "Sim" and "Não".
QString texto_lista(const QVariant& v) {
    if (v.isNull() || v.toString().compare(u"NULL", Qt::CaseInsensitive) == 0)
        return QString(12, u' ');
    return v.toString();
}

QString activa_lista(const QVariant& v) {
    return v.toBool() ? QStringLiteral("Sim") : QStringLiteral("Não");
}

// Runs a statement; on refusal logs the given line around the statement with its values, so
// that the log shows what was refused.
bool executa(clsBaseDados& bd, const QString& prefixo, const QString& sql, const QVariantList& valores,
             const QString& sufixo = QStringLiteral(">")) {
    if (bd.ExecutarCmd(sql, valores))
        return true;
    app::regista_log(prefixo + texto_comando(sql, valores) + sufixo);
    return false;
}

// An unexpected fault in one of the companies routines: the user is shown the routine's own
// "ERRO N." text (message type 998) and the log keeps the routine's name; the routine fails.
int falha_inesperada(const QString& rotina, const QString& texto_mensagem, const std::exception& ex) {
    const QString descricao = QString::fromUtf8(ex.what());
    app::mostra_mensagem(998, texto_mensagem + QStringLiteral("1 - ") + descricao, 0);
    app::regista_log(app::texto_erro(rotina, 1, descricao));
    return dados_falha;
}

bool existe_empresa(clsBaseDados& bd, const QString& codigo, bool* lida) {
    const auto rs =
        bd.AbreRecordSet(QStringLiteral("Select * from empresas where codigoempr=?"), {codigo.toLongLong()});
    *lida = rs.has_value();
    return rs && !rs->eof();
}

} // namespace

std::optional<std::vector<LinhaEmpresa>> lista_empresas(clsBaseDados& bd) {
    // "activa" is whether the row is the company active for this user, wherever that is kept.
    const CondicaoActiva c = condicao_activa(bd);
    auto rs = bd.AbreRecordSet(QStringLiteral("Select codigoEmpr,id_cred,designacaoEmpr,") + c.sql +
                                   QStringLiteral(" as activa from empresas order by codigoEmpr"),
                               c.valores);
    if (!rs)
        return std::nullopt;
    std::vector<LinhaEmpresa> linhas;
    for (; !rs->eof(); rs->moveNext())
        linhas.push_back({texto_lista(rs->field(QStringLiteral("codigoEmpr"))),
                          texto_lista(rs->field(QStringLiteral("id_cred"))),
                          texto_lista(rs->field(QStringLiteral("designacaoEmpr"))),
                          activa_lista(rs->field(QStringLiteral("activa")))});
    return linhas;
}

QString linha_invisivel(const LinhaEmpresa& e) {
    return QStringList{e.codigo, e.id_cred, e.designacao, e.activa}.join(u'\t');
}

LinhaEmpresa le_linha_invisivel(const QString& linha) {
    const QStringList v = linha.split(u'\t');
    return {v.value(0), v.value(1), v.value(2), v.value(3)};
}

VerificacaoEmpresa verifica_empresa(const QString& designacao, const QString& id_cred) {
    if (designacao.trimmed().isEmpty())
        return VerificacaoEmpresa::SemDesignacao;
    const QString id = id_cred.trimmed();
    if (id.isEmpty())
        return VerificacaoEmpresa::Correcta;
    if (id.size() != comprimento_id_cred)
        return VerificacaoEmpresa::IdCredIncompleta;
    for (const QChar c : id)
        if (c < u'0' || c > u'9')
            return VerificacaoEmpresa::IdCredIncompleta;
    return VerificacaoEmpresa::Correcta;
}

QString mensagem_empresa(VerificacaoEmpresa v) {
    switch (v) {
    case VerificacaoEmpresa::SemDesignacao:
        return QStringLiteral("Introduza o nome da Empresa.");
    case VerificacaoEmpresa::IdCredIncompleta:
        return QStringLiteral("O nº de identificação tem de ter 6 dígitos.");
    case VerificacaoEmpresa::Correcta:
        break;
    }
    return {};
}

QString valor_id_cred(const QString& campo) {
    const QString id = campo.trimmed();
    return id.isEmpty() ? QStringLiteral("Null") : id;
}

int ActivaEmpresa(clsBaseDados& bd, const QString& codigo) {
    try {
        if (codigo.trimmed().isEmpty()) {
            app::pergunta(QStringLiteral("codigo de empresa vazio"), QStringLiteral("Quorvel"),
                          app::Botoes::Ok, app::Icone::Nenhum);
            return dados_nao_encontrado;
        }
        bool lida = false;
        if (!existe_empresa(bd, codigo, &lida))
            return lida ? dados_nao_encontrado : dados_falha;
        if (guarda_empresa_activa(bd) == GuardaEmpresa::Utilizador)
            return grava_empresa_do_utilizador(codigo.toLongLong()) ? dados_feito : dados_falha;
        const QVariantList valor{codigo.toLongLong()};
        // Both updates or neither: never two active companies, never none.
        const bool ok = em_transaccao(bd, [&] {
            return executa(bd, QStringLiteral("Erro na activação na empresa:<"),
                           QStringLiteral("UPDATE empresas set activa=TRUE where codigoEmpr=?"), valor) &&
                   executa(bd, QStringLiteral("Erro na desactivação das restantes empresas:<"),
                           QStringLiteral("UPDATE empresas set activa=FALSE where codigoEmpr<>?"), valor);
        });
        if (ok)
            return dados_feito;
        avisa_falha_gravacao(bd);
        return dados_falha;
    } catch (const std::exception& ex) {
        return falha_inesperada(QStringLiteral("ActivaEmpresa"), QStringLiteral("ActivaEmpresa : ERRO N. "),
                                ex);
    }
}

int GRAVA_EMPRESA(clsBaseDados& bd, const QString& operacao, const QString& codigo, const QString& designacao,
                  const QString& id_cred) {
    try {
        if (operacao == inserir)
            return InsereEmpresas(bd, designacao, id_cred);
        if (operacao == alterar)
            return AlteraEmpresas(bd, codigo, designacao, id_cred);
        return dados_falha;
    } catch (const std::exception& ex) {
        return falha_inesperada(QStringLiteral("GRAVA_EMPRESA"), QStringLiteral("GRAVA_EMPRESA : ERRO N. "),
                                ex);
    }
}

int InsereEmpresas(clsBaseDados& bd, const QString& designacao, const QString& id_cred) {
    try {
        // One transaction: the new company is saved and made the only active one, or nothing is.
        // The others are found by the new row's own number, not by the highest one: another
        // workstation may add a company at the same moment. Where each user keeps his own
        // choice, the flags are left alone and the choice is written once the row is there.
        const bool na_coluna = guarda_empresa_activa(bd) == GuardaEmpresa::Coluna;
        std::optional<qint64> nova;
        const bool ok = em_transaccao(bd, [&] {
            const QString insere =
                na_coluna
                    ? QStringLiteral("insert into empresas (designacaoempr,id_cred,activa) Values (?,?,TRUE)")
                    : QStringLiteral(
                          "insert into empresas (designacaoempr,id_cred,activa) Values (?,?,FALSE)");
            const QVariantList valores{designacao.trimmed(), valor_id_cred(id_cred)};
            nova = bd.InsereComId(insere, valores, QStringLiteral("codigoempr"));
            if (!nova) {
                app::regista_log(QStringLiteral("Erro ao inserir o registo! <") +
                                 texto_comando(insere, valores) + u'>');
                return false;
            }
            return !na_coluna ||
                   executa(bd, QStringLiteral("Erro ao alterar registos! <"),
                           QStringLiteral("update empresas set activa=FALSE where codigoEmpr<>?"), {*nova});
        });
        if (ok) {
            // The company is saved even when the choice could not be written (the user is told):
            // saving it again would make a second one.
            if (!na_coluna)
                grava_empresa_do_utilizador(*nova);
            return dados_feito;
        }
        avisa_falha_gravacao(bd);
        return dados_falha;
    } catch (const std::exception& ex) {
        return falha_inesperada(QStringLiteral("InsereEmpresas"), QStringLiteral("GRAVA_EMPRESA : ERRO N. "),
                                ex);
    }
}

int AlteraEmpresas(clsBaseDados& bd, const QString& codigo, const QString& designacao,
                   const QString& id_cred) {
    try {
        if (executa(bd, QStringLiteral("Erro ao inserir o registo! <"),
                    QStringLiteral("update empresas set designacaoempr=?, id_cred=? where codigoEmpr=?"),
                    {designacao.trimmed(), valor_id_cred(id_cred), codigo.toLongLong()}))
            return dados_feito;
        avisa_falha_gravacao(bd);
        return dados_falha;
    } catch (const std::exception& ex) {
        return falha_inesperada(QStringLiteral("AlteraEmpresas"), QStringLiteral("ALTERA_EMPRESA : ERRO N. "),
                                ex);
    }
}

int EliminarEmpresas(clsBaseDados& bd, const QString& codigo) {
    try {
        bool lida = false;
        if (!existe_empresa(bd, codigo, &lida))
            return lida ? dados_nao_encontrado : dados_falha;
        const QVariantList valor{codigo.toLongLong()};
        // One transaction: the first refusal takes everything back, so a company is never left
        // without some of its data, nor its data without the company.
        const bool ok = em_transaccao(bd, [&] {
            for (const char* sql :
                 {"DELETE FROM clientes where codigoempr=?", "DELETE FROM fornecedores where codigoempr=?",
                  "DELETE FROM pessoal where codigoempr=?", "DELETE FROM empresas where codigoEmpr = ?"})
                if (!executa(bd, QStringLiteral("Erro na eliminação do registo:<"), QString::fromLatin1(sql),
                             valor))
                    return false;
            return true;
        });
        if (ok) {
            // A user whose choice it was has none now (a code no company has reads as none anyway).
            if (guarda_empresa_activa(bd) == GuardaEmpresa::Utilizador &&
                empresa_do_utilizador() == codigo.toLongLong())
                grava_empresa_do_utilizador(0, false);
            return dados_feito;
        }
        avisa_falha_gravacao(bd);
        return dados_falha;
    } catch (const std::exception& ex) {
        return falha_inesperada(QStringLiteral("EliminarEmpresas"),
                                QStringLiteral("EliminarEmpresas : ERRO N. "), ex);
    }
}

QString id_cred_empresa(clsBaseDados& bd, const QString& codigo) {
    // By code, not by designation: two companies may share a designation.
    const auto rs = bd.AbreRecordSet(
        QStringLiteral("Select id_cred from empresas where codigoEmpr=? and id_cred <> 'NULL'"),
        {codigo.toLongLong()});
    if (!rs || rs->eof())
        return {};
    const QString id = rs->texto(QStringLiteral("id_cred"));
    return id.trimmed().isEmpty() ? QString() : id;
}

} // namespace quorvel::db
