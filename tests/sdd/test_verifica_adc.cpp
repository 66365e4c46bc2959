/*
 * Tests verifica_adc, which accepts or refuses a debit line against the debtor's RAD
 * authorisation, and the two look-ups that feed it. Guiao answers verifica_adc's questions from a
 * queue and records every question and notice. Each table case then checks the verdict, whether an
 * authorisation was found, the exact texts in the order shown, and that every scripted answer was
 * used. The database fixture inserts RAD rows and checks that the one-debtor query (consulta_rad)
 * agrees with the whole-company load (AutorizacoesRad::le, then consulta), including when the
 * query fails.
 */
#include "parties/TerceirosTeste.h"

#include "sdd/VerificaAdc.h"

#include <deque>

using namespace quorvel;
using namespace quorvel::sdd;
using quorvel::testes::TerceirosTest;

namespace {

const QString credor = QStringLiteral("123456");
const QString nib = QStringLiteral("003500011234567890154");
// Ending shared by the cancellation, limit and validity questions, so the expected texts below are
// built as prefix plus fim.
const QString fim = QStringLiteral(". Deseja continuar? Atenção - se continuar esta cobrança poderá não ser bem sucedida.");

// Records every question and notice; answers from a queue (an unexpected question fails).
class Guiao final : public PerguntasAdc {
public:
    std::deque<bool> respostas;
    // Entries accumulate across calls on the same Guiao, so a test reusing one must clear it
    // between checks.
    QStringList vistas; // "titulo|texto" for questions, "!texto" for notices
    bool pergunta(const QString& texto, const QString& titulo) override {
        vistas << titulo + u'|' + texto;
        // Returning No after the failure keeps the run deterministic, so the rest of the case's
        // expectations are still reported.
        if (respostas.empty()) {
            ADD_FAILURE() << "unexpected question: " << texto.toStdString();
            return false;
        }
        const bool r = respostas.front();
        respostas.pop_front();
        return r;
    }
    void informa(const QString& texto) override { vistas << u'!' + texto; }
};

// The default day, 10 December 2026, makes DT_LIM "202612" the current month and "202611" the
// previous one in the cases below.
LinhaAdc linha(qint64 centimos, QDate hoje = QDate(2026, 12, 10)) {
    return {nib, centimos, QStringLiteral("123456789012"), QStringLiteral("003"), QStringLiteral("C7"), hoje};
}

// Braced in the same order as the other ConsultaRad values in this file: the query did not fail,
// the company has RAD rows, and this authorisation was found with reference 12345678901.
ConsultaRad encontrada(const char* tip_act, const char* mont_max, const char* dt_lim) {
    return {false, true, AutorizacaoRad{QLatin1String(tip_act), QLatin1String(mont_max), QLatin1String(dt_lim),
                                        QStringLiteral("12345678901")}};
}

// respostas lists the answers in the order the questions are expected. vistas is the full expected
// record, with an empty list meaning nothing may be asked or told.
struct Caso {
    const char* nome;
    ConsultaRad consulta;
    qint64 centimos;
    VarianteAdc variante;
    std::deque<bool> respostas;
    bool aceite;
    QStringList vistas;
};

TEST(VerificaAdc, QuestionsInTheirOrderForEachVariant) {
    const QString vazia_ins =
        QStringLiteral("ATENÇÃO: \n1) A Base de Dados RAD não tem dados para a sua empresa ou está vazia. Para transferir "
                       "o ficheiro RAD para a sua Base de Dados, seleccione o menu/botão RAD.\n2) Devedor inexistente na "
                       "Base de Dados de Cobranças RAD.\nDeseja continuar com a inserção? Atenção - se continuar esta "
                       "cobrança poderá não ser bem sucedida.");
    const QString limite = QStringLiteral("ATENÇÃO|Foi ultrapassado o limite da ADC do devedor com a referência 12345678901") + fim;
    const QString validade = QStringLiteral("ATENÇÃO|ADC com validade ultrapassada - devedor com a referência 12345678901") + fim;
    // vazia is a company without RAD rows; ausente has rows, but none for this debtor. Each case
    // maps to its own text.
    const ConsultaRad vazia{false, false, {}};
    const ConsultaRad ausente{false, true, {}};
    const auto I = VarianteAdc::Insercao;
    const auto A = VarianteAdc::Alteracao;
    const auto C = VarianteAdc::Carregamento;
    // Amounts are in cents. MONT_MAX is thirteen digits of cents, so "0000000000200" with 201
    // cents is one cent over the limit.
    const Caso casos[] = {
        {"empty RAD, yes", vazia, 100, I, {true}, true, {QStringLiteral("Inserção de Clientes|") + vazia_ins}},
        {"empty RAD, no", vazia, 100, I, {false}, false, {QStringLiteral("Inserção de Clientes|") + vazia_ins}},
        {"empty RAD, alteration", vazia, 100, A, {true}, true,
         {QStringLiteral("Alteração de Clientes|") +
          QString(vazia_ins).replace(QStringLiteral("inserção"), QStringLiteral("alteração"))}},
        {"debtor not found", ausente, 100, I, {false}, false,
         {QStringLiteral("Inserção de Clientes|Devedor inexistente na Base de Dados de Cobranças RAD. Deseja continuar "
                         "com a inserção? Atenção - se continuar esta cobrança poderá não ser bem sucedida.")}},
        {"cancelled, no", encontrada("C", "0000000000000", "000000"), 100, I, {false}, false,
         {QStringLiteral("ATENÇÃO|O devedor cancelou a sua ADC") + fim, QStringLiteral("!O registo não vai ser inserido")}},
        // Yes to the cancellation takes the line at once: neither limit nor validity is asked.
        {"cancelled, yes", encontrada("C", "0000000000001", "200001"), 100, I, {true}, true,
         {QStringLiteral("ATENÇÃO|O devedor cancelou a sua ADC") + fim}},
        {"cancelled, alteration", encontrada("C", "0", "000000"), 100, A, {false}, false,
         {QStringLiteral("ATENÇÃO|O devedor do registo 003 cancelou a sua ADC") + fim,
          QStringLiteral("!O registo não vai ser alterado.")}},
        {"no limit", encontrada("A", "0000000000000", "000000"), 9999999999999, I, {}, true, {}},
        // The limit is MONT_MAX itself: 0000000000200 allows 2,00.
        {"at the limit", encontrada("A", "0000000000200", "000000"), 200, I, {}, true, {}},
        {"above the limit, no", encontrada("A", "0000000000200", "000000"), 201, I, {false}, false,
         {limite, QStringLiteral("!O registo não vai ser inserido.")}},
        {"above the limit and expired", encontrada("A", "0000000000200", "202611"), 201, I, {true, true}, true,
         {limite, validade}},
        {"current month still valid", encontrada("A", "0", "202612"), 100, I, {}, true, {}},
        {"previous month expired, no", encontrada("A", "0", "202611"), 100, I, {false}, false,
         {validade, QStringLiteral("!O registo não vai ser inserido.")}},
        {"expired, alteration", encontrada("A", "0", "202611"), 100, A, {false}, false,
         {QStringLiteral("ATENÇÃO|ADC com validade ultrapassada - devedor do registo 003 com a referência 12345678901") + fim,
          QStringLiteral("!O registo não vai ser alterado.")}},
        // The load of every client: no cancellation test, its own texts, a No said nothing about.
        {"load: cancelled is not tested", encontrada("C", "0", "000000"), 100, C, {}, true, {}},
        {"load: above the limit, no", encontrada("A", "100", "000000"), 101, C, {false}, false, {limite}},
        {"load: not found", ausente, 100, C, {false}, false,
         {QStringLiteral("Listagem de Clientes|Devedor C7 inexistente na Base de Dados de Cobranças RAD. Deseja "
                         "continuar e fazer a inserção deste devedor? Atenção - se continuar esta cobrança poderá "
                         "não ser bem sucedida.")}},
        {"load: empty RAD", vazia, 100, C, {true}, true,
         {QStringLiteral("Listagem de Clientes|Devedor C7 inexistente na Base de Dados de Cobranças RAD,  Base de "
                         "Dados de Cobranças RAD vazia. Deseja continuar e fazer a inserção deste devedor? Atenção - "
                         "se continuar esta cobrança poderá não ser bem sucedida.")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Guiao g;
        g.respostas = c.respostas;
        // A fresh Guiao per case keeps one case's answers and records out of the next.
        const ResultadoAdc r = verifica_adc(linha(c.centimos), credor, c.consulta, c.variante, g);
        EXPECT_EQ(r.aceite, c.aceite);
        // encontrada must follow the consulta alone, whatever the answers were.
        EXPECT_EQ(r.encontrada, c.consulta.autorizacao.has_value());
        EXPECT_EQ(g.vistas, c.vistas);
        // Checks that no scripted answer was left over, which would mean an expected question was
        // never asked.
        EXPECT_TRUE(g.respostas.empty());
    }
}

TEST(VerificaAdc, NoCreditorIdentificationAsksNothingAndValidityCrossesTheYear) {
    Guiao g;
    // A creditor id of only spaces is treated as none: the line is accepted without any question
    // or notice, even with an empty consulta.
    EXPECT_TRUE(verifica_adc(linha(100), QStringLiteral("  "), ConsultaRad{}, VarianteAdc::Insercao, g).aceite);
    EXPECT_TRUE(g.vistas.isEmpty());
    // An authorisation valid until December 2026 has expired in January 2027.
    g.respostas = {false};
    EXPECT_FALSE(verifica_adc(linha(100, QDate(2027, 1, 3)), credor, encontrada("A", "0", "202612"),
                              VarianteAdc::Insercao, g)
                     .aceite);
    // Two entries: the validity question and the notice that the record will not be inserted.
    EXPECT_EQ(g.vistas.size(), 2);
    // A look-up that failed says so and lets nothing through: it is no verdict on the debtor.
    g.vistas.clear();
    EXPECT_FALSE(verifica_adc(linha(100), credor, ConsultaRad{true, false, {}}, VarianteAdc::Insercao, g).aceite);
    // Only the notice is shown; no question is asked, so the empty answer queue is never reached.
    EXPECT_EQ(g.vistas, QStringList{u'!' + rad_ilegivel()});
}

// Both look-ups read the company's own rows only, the first received for a debtor.
class VerificaAdcRad : public TerceirosTest {
protected:
    // Every inserted row has DT_LIM "000000" and the same NUM_AUT, so these tests vary only the
    // company, NIB, TIP_ACT and MONT_MAX.
    static void rad(const QString& id, const QString& nibdev, const char* tip_act, const char* mont_max) {
        db::clsBaseDados bd;
        ASSERT_TRUE(abre(bd));
        ASSERT_TRUE(bd.ExecutarCmd(
            QStringLiteral("insert into RAD (ID_CRED, NIBDEV, TIP_ACT, MONT_MAX, DT_LIM, NUM_AUT) values (?,?,?,?,?,?)"),
            {id, nibdev, QLatin1String(tip_act), QLatin1String(mont_max), QStringLiteral("000000"),
             QStringLiteral("12345678901")}));
    }
    // Compares presence and the two fields that differ between rows here; falhou is checked
    // separately where it matters.
    static void compara(const ConsultaRad& a, const ConsultaRad& b) {
        EXPECT_EQ(a.empresa_com_rad, b.empresa_com_rad);
        ASSERT_EQ(a.autorizacao.has_value(), b.autorizacao.has_value());
        if (a.autorizacao) {
            EXPECT_EQ(a.autorizacao->tip_act, b.autorizacao->tip_act);
            EXPECT_EQ(a.autorizacao->mont_max, b.autorizacao->mont_max);
        }
    }
};

TEST_F(VerificaAdcRad, OneLineAndEveryLineLookUpsAgree) {
    const QString outro = QStringLiteral("003500019999999999901");
    db::clsBaseDados bd;
    ASSERT_TRUE(abre(bd));
    AutorizacoesRad todas;
    // An empty table still reads successfully; emptiness is reported by vazia, not by failure.
    ASSERT_TRUE(todas.le(bd, credor));
    EXPECT_TRUE(todas.vazia());
    compara(consulta_rad(bd, credor, nib), ConsultaRad{false, false, {}});

    // Rows are inserted in this order, so for nib the "C" row precedes the "A" row, and the other
    // company's row must be ignored.
    rad(QStringLiteral("654321"), nib, "A", "1"); // another company's authorisation of the debtor
    rad(credor, outro, "A", "0");
    rad(credor, nib, "C", "2");
    rad(credor, nib, "A", "3"); // received later: the first row decides
    // The creditor id given padded with spaces still selects the company's rows; the loop below
    // depends on it.
    ASSERT_TRUE(todas.le(bd, QStringLiteral(" 123456 ")));
    // Covers a debtor with two rows, one with a single row, and one without rows, whose result is
    // empresa_com_rad true with no authorisation.
    for (const QString& n : {nib, outro, QStringLiteral("003500010000000000000")}) {
        SCOPED_TRACE(n.toStdString());
        const ConsultaRad uma = consulta_rad(bd, credor, n);
        EXPECT_FALSE(uma.falhou);
        EXPECT_TRUE(uma.empresa_com_rad);
        compara(uma, todas.consulta(n));
    }
    // The first row decides, so the later "A" row with MONT_MAX "3" is not used.
    EXPECT_EQ(consulta_rad(bd, credor, nib).autorizacao->tip_act, QStringLiteral("C"));
    // Only the other company has rows for this one's debtor.
    compara(consulta_rad(bd, QStringLiteral("777777"), nib), ConsultaRad{false, false, {}});

    // A query that fails is known as such.
    ASSERT_TRUE(bd.ExecutarCmd(QStringLiteral("drop table RAD")));
    // Once the table is gone, both look-ups report failure instead of an empty result.
    EXPECT_TRUE(consulta_rad(bd, credor, nib).falhou);
    EXPECT_FALSE(todas.le(bd, credor));
}

} // namespace
