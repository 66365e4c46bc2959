/*
 * Loads a PS2 file into a working copy for editing, and keeps the header values and the trailer's
 * count and total in step with each inserted, altered or deleted detail. abre() makes the copy and
 * calls EDITA_PS2(), which refuses unsuitable files and adds up the live details. Each change
 * updates m_quantidade and m_total, writes the detail and the trailer into the copy, and restores
 * the counters when a write fails. registos_novo_ficheiro() builds the saved file's bytes from the
 * copy and the header values, with a new date or account when one is set.
 */
#include "files/EdicaoPS2.h"

#include "app/Encoding.h"
#include "app/Log.h"
#include "app/Mensagens.h"
#include "app/Texto.h"
#include "banking/Nib.h"

namespace quorvel::files {

namespace {

// Error numbers logged and shown: a folder or file that cannot be used, a record unreadable.
constexpr int erro_pasta = 75;
constexpr int erro_leitura = 57;
// Message type of the run-time faults.
constexpr int tipo_anomalia = 998;

// The operation code of cheque issues: such files are not edited here.
const QByteArray codope_cheques = "493";

void informa(const QString& texto) {
    app::mostra_mensagem(0, texto, 1);
}

// Header fields are kept decoded from CP1252, without surrounding blanks.
QString texto_campo(QByteArrayView v) {
    return app::de_cp1252(v).trimmed();
}

} // namespace

// Only SemLinha has different texts for an alteration and a deletion; Feito gives an empty string.
QString texto_resultado(ResultadoEdicao r, bool alteracao) {
    switch (r) {
    case ResultadoEdicao::Feito:
        return {};
    case ResultadoEdicao::SemLinha:
        return alteracao ? QStringLiteral("Posicione o cursor no registo a alterar.")
                         : QStringLiteral("Posicione o cursor no registo a eliminar");
    case ResultadoEdicao::JaEliminado:
        return QStringLiteral("Registo já eliminado previamente");
    case ResultadoEdicao::NumeroZero:
        return QStringLiteral("Número do registo é zero");
    case ResultadoEdicao::ImportanciaGrande:
        return total_excedido_ps2;
    case ResultadoEdicao::RegistoFinalErrado:
        return QStringLiteral("Registo final errado");
    case ResultadoEdicao::ErroLeitura:
        return QStringLiteral("Erro na leitura do registo actualizado");
    case ResultadoEdicao::ErroEscrita:
        return QStringLiteral("Não foi possível escrever na cópia de trabalho do ficheiro.");
    }
    return {};
}

QByteArray registo_eliminado_ps2() {
    QByteArray r("***");
    r.append(tamanho_registo_ps2 - 3, ' ');
    return r;
}

// Only the first three bytes decide, so a record shorter than three bytes is never deleted.
bool eliminado_ps2(QByteArrayView registo) {
    return registo.startsWith("***");
}

EdicaoPS2::EdicaoPS2(const QString& pasta_trabalho) : m_copia(pasta_trabalho) {}

// The new date and account of an earlier run are cleared, so each file starts from its own header
// values.
int EdicaoPS2::abre(const QString& ficheiro) {
    m_ficheiro = ficheiro;
    m_nova_data.clear();
    m_nova_banco.clear();
    if (!m_copia.abre(ficheiro)) {
        app::regista_log(app::texto_erro(QStringLiteral("EDITA_PS2"), erro_pasta, m_copia.motivo()));
        informa(QStringLiteral("ERRO NA ABERTURA DO FICHEIRO.") + app::quebra + m_copia.motivo());
        return edicao_falhou;
    }
    return EDITA_PS2();
}

int EdicaoPS2::EDITA_PS2() {
    const QByteArray cab = m_copia.le(1);
    // Cheque issues carry "493" from position 5 on (a code one digit longer than the field).
    if (campo_ps2(cab, 5, 3) == codope_cheques) {
        informa(QStringLiteral("Não é possivel editar ficheiros de emissão de cheques"));
        return edicao_recusada;
    }
    // Each record takes tamanho_linha_ps2 bytes with its CR LF, so any remainder means the record
    // positions used below would not line up.
    if (m_copia.tamanho() % tamanho_linha_ps2 != 0) {
        informa(
            QStringLiteral("O ficheiro não pode ser editado: o seu tamanho não corresponde a registos PS2 de "
                           "80 caracteres seguidos de mudança de linha."));
        return edicao_recusada;
    }
    if (m_copia.registos() < 3) {
        informa(QStringLiteral("O ficheiro não tem no minimo 3 registos"));
        return edicao_recusada;
    }
    const CamposCabecalhoPS2 c = le_cabecalho_ps2(cab);
    if (c.formato != "PS2" || c.tipo != "1") {
        informa(QStringLiteral("Registo de cabeçalho errado"));
        return edicao_recusada;
    }
    m_cabecalho.codope = texto_campo(c.codope);
    m_cabecalho.banco = texto_campo(c.banco);
    m_cabecalho.balcao = texto_campo(c.balcao);
    m_cabecalho.conta = texto_campo(c.conta);
    m_cabecalho.ckdg = texto_campo(c.ckdg);
    m_cabecalho.moeda = texto_campo(c.moeda);
    m_cabecalho.data = texto_campo(c.data);
    m_cabecalho.nome = nome_cabecalho_ps2(cab);
    // The code and name used for editing and saving start as the header's, and define_codope() and
    // define_nome() can change them later.
    m_codope = m_cabecalho.codope;
    m_nome = m_cabecalho.nome;
    if (m_cabecalho.moeda != QStringLiteral("PTE") && m_cabecalho.moeda != QStringLiteral("EUR"))
        app::mostra_mensagem(
            tipo_anomalia,
            QStringLiteral("O Ficheiro não pode ser processado! Não é permitida a moeda em questão!"), 1);

    // A last record that is not a trailer would be overwritten by the first insertion: the
    // file is refused instead, and stays as it is.
    const QByteArray ultimo = m_copia.le(m_copia.registos()); // the record t's fields look into
    const CamposTotalPS2 t = le_total_ps2(ultimo);
    bool ok_quantidade = false, ok_total = false;
    // Both trailer numbers must read as digits. The count becomes m_quantidade, while the read
    // total is kept only as total_lido, because the sum below takes its place.
    m_quantidade = valor_digitos_ps2(t.quantidade, &ok_quantidade);
    m_total_lido = valor_digitos_ps2(t.total, &ok_total);
    if (t.formato != "PS2" || t.tipo != "9" || !ok_quantidade || !ok_total) {
        informa(QStringLiteral("Registo de totais errado"));
        return edicao_recusada;
    }
    qint64 soma = 0;
    qint64 vivos = 0;
    // Records 2 to registos() - 1 are the details. An empty read is treated as a read failure and
    // deleted rows are skipped. An amount that is not digits still counts the row as live but adds
    // nothing. Example: amounts 1000, deleted, 250 give m_total 1250 with vivos 2.
    for (qint64 n = 2; n < m_copia.registos(); ++n) {
        const QByteArray r = m_copia.le(n);
        if (r.isEmpty()) {
            app::mostra_mensagem(tipo_anomalia,
                                 QStringLiteral("EDITA_PS2 : ERRO N. ") + QString::number(erro_leitura) +
                                     QStringLiteral(" - ") + m_copia.motivo(),
                                 1);
            return edicao_falhou;
        }
        if (eliminado_ps2(r))
            continue;
        ++vivos;
        bool ok = false;
        const qint64 v = valor_digitos_ps2(le_detalhe_ps2(r).importancia, &ok);
        if (ok)
            soma = soma_centimos(soma, v);
    }
    m_total = soma;
    if (vivos == 0)
        informa(QStringLiteral("Ficheiro sem registos de movimento válidos"));
    return edicao_carregada;
}

qint64 EdicaoPS2::linha_do_numero(qint64 numero) const {
    // Example: with 5 records there are 3 rows, so numbers 1 to 3 give rows 0 to 2, and 0 or 4
    // give -1.
    return numero >= 1 && numero <= linhas() ? numero - 1 : -1;
}

qint64 EdicaoPS2::procura_referencia(const QString& referencia, qint64 excepto) const {
    const QByteArray procurada = app::para_cp1252(referencia.trimmed());
    // A blank reference never matches, so rows without one are never reported as duplicates.
    if (procurada.isEmpty())
        return -1;
    for (qint64 l = 0; l < linhas(); ++l) {
        // Skipping excepto keeps the row being altered from matching itself; deleted rows never
        // match.
        if (l == excepto)
            continue;
        const QByteArray r = registo_linha(l);
        if (!eliminado_ps2(r) && le_detalhe_ps2(r).referencia1.trimmed() == procurada)
            return l;
    }
    return -1;
}

void EdicaoPS2::define_nova_conta(const QString& banco, const QString& balcao, const QString& conta) {
    m_nova_banco = banco;
    m_nova_balcao = balcao;
    m_nova_conta = conta;
}

bool EdicaoPS2::escreve_total(const QByteArray& sc) {
    // The trailer is rebuilt from the current code, count and total. A two-byte sc is placed at
    // bytes 6 and 7, the status field; an empty one leaves what registo_total_ps2 put there.
    QByteArray t = registo_total_ps2({m_codope, m_quantidade, m_total});
    if (sc.size() == 2)
        t.replace(6, 2, sc);
    return m_copia.escreve(m_copia.registos(), t);
}

ResultadoEdicao EdicaoPS2::confirma_total() {
    const QByteArray t = m_copia.le(m_copia.registos());
    if (t.isEmpty())
        return ResultadoEdicao::ErroLeitura;
    // A failed read-back gives ErroLeitura, and a last record of any type other than 9 gives
    // RegistoFinalErrado.
    return le_total_ps2(t).tipo == "9" ? ResultadoEdicao::Feito : ResultadoEdicao::RegistoFinalErrado;
}

ResultadoEdicao EdicaoPS2::INSERE_PS2(DetalhePS2 d) {
    d.codope = m_codope;
    // Both the detail's amount and the new total must fit the trailer field; otherwise nothing is
    // written and the counters are untouched.
    const qint64 total = soma_centimos(m_total, d.importancia);
    if (!importancia_cabe_ps2(d.importancia) || !importancia_cabe_ps2(total))
        return ResultadoEdicao::ImportanciaGrande;
    const qint64 n = m_copia.registos();
    ++m_quantidade;
    const qint64 anterior = m_total;
    m_total = total;
    // Trailer first, one record further on, then the detail over the old trailer: a failure
    // half-way leaves a trailer last.
    QByteArray t = registo_total_ps2({m_codope, m_quantidade, m_total});
    // Example: with 5 records the trailer is record 5, so the new trailer goes to record 6 and the
    // detail to record 5. The counters are raised before the writes because the trailer carries
    // them.
    if (!m_copia.escreve(n + 1, t) || !m_copia.escreve(n, registo_detalhe_ps2(d))) {
        --m_quantidade;
        m_total = anterior;
        return ResultadoEdicao::ErroEscrita;
    }
    return confirma_total();
}

ResultadoEdicao EdicaoPS2::Altera_PS2(qint64 linha, DetalhePS2 d) {
    if (linha < 0 || linha >= linhas())
        return ResultadoEdicao::SemLinha;
    const QByteArray antigo = registo_linha(linha);
    if (antigo.isEmpty())
        return ResultadoEdicao::ErroLeitura;
    d.codope = m_codope;
    const bool era_eliminado = eliminado_ps2(antigo);
    bool ok = false;
    // A deleted row adds nothing to m_total, so its old amount is 0. Example: total 1000, old
    // amount 300, new amount 500 gives 1200.
    const qint64 velho = era_eliminado ? 0 : valor_digitos_ps2(le_detalhe_ps2(antigo).importancia, &ok);
    const qint64 total = soma_centimos(m_total - velho, d.importancia);
    if (!importancia_cabe_ps2(d.importancia) || !importancia_cabe_ps2(total))
        return ResultadoEdicao::ImportanciaGrande;
    QByteArray novo = registo_detalhe_ps2(d);
    // The status field stays as the bank left it; a revived row starts again from "00".
    const QByteArray sc = era_eliminado ? QByteArray("00") : antigo.mid(6, 2);
    novo.replace(6, 2, sc);
    const qint64 q_antes = m_quantidade, t_antes = m_total;
    if (era_eliminado)
        ++m_quantidade;
    m_total = total;
    // On failure the counters go back and the old detail is written again.
    if (!m_copia.escreve(linha + 2, novo) || !escreve_total(sc)) {
        m_quantidade = q_antes;
        m_total = t_antes;
        m_copia.escreve(linha + 2, antigo);
        return ResultadoEdicao::ErroEscrita;
    }
    if (registo_linha(linha).isEmpty())
        return ResultadoEdicao::ErroLeitura;
    return confirma_total();
}

ResultadoEdicao EdicaoPS2::ELIMINA_PS2(qint64 linha) {
    if (linha < 0 || linha >= linhas())
        return ResultadoEdicao::SemLinha;
    const QByteArray antigo = registo_linha(linha);
    if (antigo.isEmpty())
        return ResultadoEdicao::ErroLeitura;
    if (eliminado_ps2(antigo))
        return ResultadoEdicao::JaEliminado;
    bool ok = false;
    const qint64 valor = valor_digitos_ps2(le_detalhe_ps2(antigo).importancia, &ok);
    const qint64 q_antes = m_quantidade, t_antes = m_total;
    // Trailer first, then the row; if either write fails, the trailer is written again with the
    // restored counters.
    m_total -= valor;
    --m_quantidade;
    if (!escreve_total({}) || !m_copia.escreve(linha + 2, registo_eliminado_ps2())) {
        m_quantidade = q_antes;
        m_total = t_antes;
        escreve_total({});
        return ResultadoEdicao::ErroEscrita;
    }
    return ResultadoEdicao::Feito;
}

QByteArray EdicaoPS2::registos_novo_ficheiro(qint64* detalhes, qint64* total, bool* excedido) const {
    // Only the last two characters of the padded code are kept.
    const QByteArray codope = app::para_cp1252(app::lpad(m_codope, 2, u"0")).right(2);
    const QString base =
        app::lpad(banco(), 4, u"0") + app::lpad(balcao(), 4, u"0") + app::lpad(conta(), 11, u"0");
    // Header layout: "PS2", type "1", the code and "000", then bank, branch and account, the check
    // digits computed from them, currency to 3 bytes, date to 8 and the trimmed name up to 20. The
    // remaining bytes up to tamanho_registo_ps2 are "0".
    QByteArray cab = "PS2" + QByteArray("1") + codope + "000";
    cab.append(app::para_cp1252(base));
    cab.append(app::para_cp1252(banking::calcula_nib(base)));
    cab.append(app::para_cp1252(m_cabecalho.moeda).leftJustified(3, ' ', true));
    cab.append(app::para_cp1252(data()).leftJustified(8, '0', true));
    // The name, trimmed, runs straight into the "0" filler.
    cab.append(app::para_cp1252(m_nome.trimmed()).left(20));
    cab = cab.leftJustified(tamanho_registo_ps2, '0', true);

    QByteArray saida;
    saida.reserve((m_copia.registos()) * tamanho_linha_ps2);
    saida.append(cab).append("\r\n");
    qint64 n = 0, soma = 0;
    bool grande = false;
    for (qint64 l = 0; l < linhas(); ++l) {
        QByteArray r = registo_linha(l);
        // Only exact-length records that start with "PS2" and have type 2 at byte 3 are kept;
        // deleted rows start with "***" and drop out here.
        if (r.size() != tamanho_registo_ps2 || r.at(3) != '2' || !r.startsWith("PS2"))
            continue;
        r.replace(4, 2, codope);
        bool ok = false;
        // A detail whose amount is not digits is still written, but it is not counted or added.
        const qint64 v = valor_digitos_ps2(le_detalhe_ps2(r).importancia, &ok);
        if (ok) {
            ++n;
            soma = soma_centimos(soma, v);
            grande = grande || soma > total_maximo_centimos_ps2;
        }
        saida.append(r).append("\r\n");
    }
    if (detalhes)
        *detalhes = n;
    if (total)
        *total = soma;
    if (excedido)
        *excedido = grande;
    // A total that is too large returns nothing, but the output counters are still filled in for
    // the message.
    if (grande)
        return {};
    if (n > 0)
        saida.append(registo_total_ps2({m_codope, n, soma})).append("\r\n");
    return saida;
}

} // namespace quorvel::files
