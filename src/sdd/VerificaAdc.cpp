/*
 * Compares one collection line with the debit authorisations read from the RAD table and asks the
 * user about each problem through a PerguntasAdc. consulta_rad serves a single line with two bound
 * queries. AutorizacoesRad reads all of a company's rows once and answers each NIB from a hash.
 * Both produce a ConsultaRad, which verifica_adc then walks in a fixed order: missing debtor,
 * cancellation, limit, expiry. The private helpers only build the texts, which differ by
 * VarianteAdc.
 */
#include "sdd/VerificaAdc.h"

#include "app/Mensagens.h"
#include "app/Texto.h"
#include "db/clsBaseDados.h"
#include "db/Motor.h"

namespace quorvel::sdd {

namespace {

// DT_LIM value meaning the authorisation has no end month; the check compares it verbatim against
// the trimmed column.
const QString sem_fim = QStringLiteral("000000");
const QString titulo_atencao = QStringLiteral("ATENÇÃO");
const QString fim_pergunta =
    QStringLiteral(". Deseja continuar? Atenção - se continuar esta cobrança poderá não ser bem sucedida.");

// Fills tip_act, mont_max, dt_lim and num_aut, in that order, from the four named columns, each
// trimmed.
AutorizacaoRad autorizacao_de(const db::Recordset& rs) {
    return {rs.texto(QStringLiteral("TIP_ACT")).trimmed(), rs.texto(QStringLiteral("MONT_MAX")).trimmed(),
            rs.texto(QStringLiteral("DT_LIM")).trimmed(), rs.texto(QStringLiteral("NUM_AUT")).trimmed()};
}

// The limit in cents; an unreadable value sets none, as a zero one does.
qint64 limite_centimos(const QString& mont_max) {
    // Eighteen digits always fit in a qint64, so a longer value is refused rather than converted;
    // "0000000000200" gives 200.
    if (mont_max.isEmpty() || mont_max.size() > 18 || !app::e_numerico(mont_max))
        return 0;
    return mont_max.toLongLong();
}

QString titulo_inexistente(VarianteAdc v) {
    return v == VarianteAdc::Alteracao ? QStringLiteral("Alteração de Clientes")
                                       : QStringLiteral("Inserção de Clientes");
}

QString continua_com(VarianteAdc v) {
    return v == VarianteAdc::Alteracao ? QStringLiteral("Deseja continuar com a alteração?")
                                       : QStringLiteral("Deseja continuar com a inserção?");
}

// "com a referência X" or, in an alteration, "do registo N com a referência X".
QString devedor(const LinhaAdc& l, VarianteAdc v) {
    // Only the first 11 characters of the reference are shown; with numero "003" an alteration
    // reads "do registo 003 com a referência …".
    const QString ref = QStringLiteral("com a referência ") + l.referencia.left(11);
    return v == VarianteAdc::Alteracao ? QStringLiteral("do registo ") + l.numero + u' ' + ref : ref;
}

// The alteration text always ends with a full stop; com_ponto decides this only for the insertion
// text.
QString recusado(VarianteAdc v, bool com_ponto) {
    if (v == VarianteAdc::Alteracao)
        return QStringLiteral("O registo não vai ser alterado.");
    return com_ponto ? QStringLiteral("O registo não vai ser inserido.")
                     : QStringLiteral("O registo não vai ser inserido");
}

// A debtor the company's authorisations do not hold.
bool pergunta_inexistente(const LinhaAdc& l, bool empresa_com_rad, VarianteAdc v, PerguntasAdc& p) {
    const QString atencao =
        QStringLiteral(" Atenção - se continuar esta cobrança poderá não ser bem sucedida.");
    // The load's text names the trimmed client code and, when the company has no authorisation at
    // all, adds that the RAD database is empty.
    if (v == VarianteAdc::Carregamento) {
        const QString meio = empresa_com_rad
                                 ? QStringLiteral(" inexistente na Base de Dados de Cobranças RAD.")
                                 : QStringLiteral(" inexistente na Base de Dados de Cobranças RAD,  Base "
                                                  "de Dados de Cobranças RAD vazia.");
        return p.pergunta(QStringLiteral("Devedor ") + l.cliente.trimmed() + meio +
                              QStringLiteral(" Deseja continuar e fazer a inserção deste devedor?") + atencao,
                          QStringLiteral("Listagem de Clientes"));
    }
    const QString inexistente = QStringLiteral("Devedor inexistente na Base de Dados de Cobranças RAD.");
    // With company rows present, a one-line question is enough; otherwise a numbered two-point
    // text also explains how to load the RAD file.
    if (empresa_com_rad)
        return p.pergunta(inexistente + u' ' + continua_com(v) + atencao, titulo_inexistente(v));
    return p.pergunta(
        QStringLiteral("ATENÇÃO: ") + app::quebra +
            QStringLiteral("1) A Base de Dados RAD não tem dados para a sua empresa ou está vazia. "
                           "Para transferir o ficheiro RAD para a sua Base de Dados, seleccione o "
                           "menu/botão RAD.") +
            app::quebra + QStringLiteral("2) ") + inexistente + app::quebra + continua_com(v) + atencao,
        titulo_inexistente(v));
}

} // namespace

// Any answer other than Yes counts as No.
bool PerguntasMensagens::pergunta(const QString& texto, const QString& titulo) {
    return app::pergunta(texto, titulo) == app::Resposta::Sim;
}

void PerguntasMensagens::informa(const QString& texto) {
    app::mostra_mensagem(0, texto, 1);
}

// Banco "35", balcão "1", conta "12345" and chdgt "7" give "0035" + "0001" + "00000012345" + "07",
// 21 characters.
QString nib_da_linha(const QString& banco, const QString& balcao, const QString& conta,
                     const QString& chdgt) {
    return app::lpad(banco.trimmed(), 4, u"0") + app::lpad(balcao.trimmed(), 4, u"0") +
           app::lpad(conta.trimmed(), 11, u"0") + app::lpad(chdgt.trimmed(), 2, u"0");
}

ConsultaRad consulta_rad(db::clsBaseDados& bd, const QString& id_cred, const QString& nib) {
    ConsultaRad c;
    const QString id = id_cred.trimmed();
    // The debtor's rows come through the NIBDEV index, in the order they were received.
    auto rs = bd.AbreRecordSet(
        QStringLiteral("select TIP_ACT, MONT_MAX, DT_LIM, NUM_AUT from RAD where NIBDEV=? "
                       "and trim(ID_CRED)=? order by ") +
            db::sql_ordem_chegada(bd.motor(), QStringLiteral("RAD")) + QStringLiteral(" limit 1"),
        {nib, id});
    // A failed first query sets only falhou; empresa_com_rad stays false and there is no
    // authorisation.
    if (!rs) {
        c.falhou = true;
        return c;
    }
    // A row for the NIB already proves the company has authorisations, so the second query is
    // skipped.
    if (!rs->eof()) {
        c.empresa_com_rad = true;
        c.autorizacao = autorizacao_de(*rs);
        return c;
    }
    // Only reached when the NIB has no row: whether the company has any row at all decides which
    // missing-debtor text is shown.
    auto algum = bd.AbreRecordSet(QStringLiteral("select 1 from RAD where trim(ID_CRED)=? limit 1"), {id});
    if (!algum) {
        c.falhou = true;
        return c;
    }
    c.empresa_com_rad = !algum->eof();
    return c;
}

bool AutorizacoesRad::le(db::clsBaseDados& bd, const QString& id_cred) {
    // Cleared first, so a failed read leaves the set empty instead of holding the previous
    // company's rows.
    m_por_nib.clear();
    auto rs = bd.AbreRecordSet(
        QStringLiteral(
            "select NIBDEV, TIP_ACT, MONT_MAX, DT_LIM, NUM_AUT from RAD where trim(ID_CRED)=? order by ") +
            db::sql_ordem_chegada(bd.motor(), QStringLiteral("RAD")),
        {id_cred.trimmed()});
    if (!rs)
        return false;
    m_por_nib.reserve(rs->count());
    for (; !rs->eof(); rs->moveNext()) {
        // Keys are stored trimmed, so consulta finds only a NIB passed without surrounding spaces.
        const QString nib = rs->field(0).toString().trimmed();
        // The first row received for a debtor decides, as in a one-line look-up.
        if (!m_por_nib.contains(nib))
            m_por_nib.insert(nib, {rs->field(1).toString().trimmed(), rs->field(2).toString().trimmed(),
                                   rs->field(3).toString().trimmed(), rs->field(4).toString().trimmed()});
    }
    return true;
}

ConsultaRad AutorizacoesRad::consulta(const QString& nib) const {
    ConsultaRad c;
    // True whenever any row was read, even if this NIB is absent; falhou is never set here,
    // because a failed read is reported by le's return value.
    c.empresa_com_rad = !m_por_nib.isEmpty();
    const auto i = m_por_nib.constFind(nib);
    if (i != m_por_nib.constEnd())
        c.autorizacao = *i;
    return c;
}

QString rad_ilegivel() {
    return QStringLiteral(
        "Não foi possível ler a Base de Dados RAD (autorizações de débito recebidas): nada foi "
        "inserido.");
}

QString aviso_rad_vazia() {
    return QStringLiteral(
        "ATENÇÃO - A Base de Dados RAD não tem dados para a sua empresa ou está vazia . Para "
        "transferir o ficheiro RAD para a sua Base de Dados, seleccione o menu/botão RAD.");
}

ResultadoAdc verifica_adc(const LinhaAdc& linha, const QString& id_cred, const ConsultaRad& consulta,
                          VarianteAdc variante, PerguntasAdc& perguntas) {
    // A company without a creditor identification is accepted with no question, and encontrada
    // stays false.
    if (id_cred.trimmed().isEmpty())
        return {true, false};
    if (consulta.falhou) {
        perguntas.informa(rad_ilegivel());
        return {false, false};
    }
    // Debtor not found: the user's answer alone decides aceite, and encontrada is false.
    if (!consulta.autorizacao)
        return {pergunta_inexistente(linha, consulta.empresa_com_rad, variante, perguntas), false};

    const AutorizacaoRad& a = *consulta.autorizacao;
    const bool carregamento = variante == VarianteAdc::Carregamento;
    // The cancellation test is skipped in the load; a cancelled authorisation returns at once
    // without the limit or expiry questions, with encontrada true whichever way the user answers.
    if (!carregamento && a.tip_act.compare(QStringLiteral("C"), Qt::CaseInsensitive) == 0) {
        const QString quem = variante == VarianteAdc::Alteracao
                                 ? QStringLiteral("O devedor do registo ") + linha.numero + u' '
                                 : QStringLiteral("O devedor ");
        if (perguntas.pergunta(quem + QStringLiteral("cancelou a sua ADC") + fim_pergunta, titulo_atencao))
            return {true, true};
        perguntas.informa(recusado(variante, false));
        return {false, true};
    }

    // MONT_MAX holds the limit in cents: 0000000000200 allows 2,00.
    const qint64 limite = limite_centimos(a.mont_max);
    bool segue = true;
    // A limit of zero or an unreadable one asks nothing; with limit 200 and a line of 250 cents
    // the question is put.
    if (limite > 0 && linha.centimos > limite)
        segue = perguntas.pergunta(QStringLiteral("Foi ultrapassado o limite da ADC do devedor ") +
                                       devedor(linha, variante) + fim_pergunta,
                                   titulo_atencao);
    // Asked only if the limit question was not refused; both sides are six-digit year-month
    // strings, so text order is month order.
    if (segue && a.dt_lim != sem_fim && a.dt_lim < linha.hoje.toString(QStringLiteral("yyyyMM")))
        segue = perguntas.pergunta(QStringLiteral("ADC com validade ultrapassada - devedor ") +
                                       devedor(linha, variante) + fim_pergunta,
                                   titulo_atencao);
    // In the load a No drops the line without a notice.
    if (!segue && !carregamento)
        perguntas.informa(recusado(variante, true));
    return {segue, true};
}

} // namespace quorvel::sdd
