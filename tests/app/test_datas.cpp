/*
 * Tests the date helpers. testaFormatodata checks only the shape of the text, le_data parses
 * strictly, and dia_semana numbers Monday as 1. validadata refuses or questions a processing date
 * against the fixture's fixed clock, with messages and answers going through the fixture's
 * recorded ui. valida_pte tells whether a date falls before 2002, logging when it cannot read a
 * year.
 */
#include "app/Datas.h"

#include "support/Fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace quorvel::testes {
namespace {

using namespace app;

// Turns a UTF-16 literal into a QString, so that accented messages compare exactly.
QString s(const char16_t* t) {
    return QString::fromUtf16(t);
}

// Only the length 10 and dashes at positions 4 and 7 count, so "abcd-ef-gh" passes while
// "2026-12-100" and "2026/12/10" fail.
TEST(TestaFormatodata, LooksOnlyAtLengthAndDashes) {
    const std::vector<std::pair<const char16_t*, bool>> casos = {
        {u"2026-12-10", true},   {u"abcd-ef-gh", true},  {u"2026-1-10", false},
        {u"2026/12/10", false},  {u"2026-12-1-", false}, {u"-026-12-10", false},
        {u"2026-12-100", false}, {u"20261210xx", false}, {u"", false},
    };
    for (const auto& [texto, ok] : casos)
        EXPECT_EQ(testaFormatodata(s(texto)), ok) << QString::fromUtf16(texto).toStdString();
}

// Every part must be plain digits, so "1 " and "+1" fail where a lenient number parse would accept
// them. Year 0 is refused, and 29 February is valid only in a leap year.
TEST(LeData, StrictFourTwoTwoDigits) {
    EXPECT_EQ(le_data(u"2026-12-10"), QDate(2026, 12, 10));
    EXPECT_EQ(le_data(u"2024-02-29"), QDate(2024, 2, 29));
    for (const char16_t* t : {u"2025-02-29", u"2026-13-01", u"0000-01-01", u"abcd-ef-gh", u"2026-1 -01",
                              u"2026-+1-01", u"2026/12/10", u"2026-12-1"})
        EXPECT_FALSE(le_data(QStringView(t)).isValid()) << QString::fromUtf16(t).toStdString();
}

// 2026-12-07 is a Monday: d - 6 gives 1 there and 7 on Sunday the 13th; an invalid date gives 0.
TEST(DiaSemana, MondayIsOneSundayIsSeven) {
    for (int d = 7; d <= 13; ++d)
        EXPECT_EQ(dia_semana(QDate(2026, 12, d)), d - 6);
    EXPECT_EQ(dia_semana(QDate()), 0);
}

// The fixture's clock stands at Thursday 2026-12-10.
class DatasTest : public QuorvelTest {
protected:
    // Expects exactly one message, titled "Atenção" with the information icon.
    void espera_aviso(const QString& texto) {
        ASSERT_EQ(ui.mensagens.size(), 1u);
        EXPECT_EQ(ui.mensagens[0].texto, texto);
        EXPECT_EQ(ui.mensagens[0].titulo, QStringLiteral("Atenção"));
        EXPECT_EQ(ui.mensagens[0].icone, Icone::Informacao);
    }
};

// An empty date returns false without any message.
TEST_F(DatasTest, EmptyDateIsRefusedSilently) {
    EXPECT_FALSE(validadata(QString()));
    EXPECT_TRUE(ui.mensagens.empty());
}

TEST_F(DatasTest, WrongFormIsRefused) {
    EXPECT_FALSE(validadata(QStringLiteral("2026/12/10")));
    espera_aviso(s(u"Formato de data inválido, por favor insira (aaaa-mm-dd)."));
}

TEST_F(DatasTest, ImpossibleDatesAreRefused) {
    for (const char16_t* t : {u"abcd-ef-gh", u"2026-02-30", u"2026-13-01", u"0000-01-01"}) {
        ui.mensagens.clear();
        EXPECT_FALSE(validadata(s(t))) << QString::fromUtf16(t).toStdString();
        espera_aviso(s(u"Data inválida."));
    }
}

// The window is 50 days either side of 2026-12-10; both ends fall on weekdays, so no question is
// asked.
TEST_F(DatasTest, FiftyDaysEitherSideAreAccepted) {
    EXPECT_TRUE(validadata(QStringLiteral("2026-12-10")));
    EXPECT_TRUE(validadata(QStringLiteral("2027-01-29"))); // +50, a Friday
    EXPECT_TRUE(validadata(QStringLiteral("2026-10-21"))); // -50, a Wednesday
    EXPECT_TRUE(ui.mensagens.empty());
}

// 2026-10-20 is 51 days before, and the refusal names the earliest allowed date.
TEST_F(DatasTest, FiftyOneDaysBeforeIsRefused) {
    EXPECT_FALSE(validadata(QStringLiteral("2026-10-20")));
    espera_aviso(s(u"Data de Processamento não válida.") + quebra +
                 s(u"A data de processamento não pode ser anterior a 2026-10-21."));
}

// The weekend question comes before the range check: 2027-01-30 is a Saturday, Yes is answered,
// and the date is then refused because it is after 2027-01-29.
TEST_F(DatasTest, FiftyOneDaysAheadOnASaturdayAsksThenRefuses) {
    ui.respostas.push_back(Resposta::Sim);
    EXPECT_FALSE(validadata(QStringLiteral("2027-01-30")));
    ASSERT_EQ(ui.mensagens.size(), 2u);
    EXPECT_EQ(ui.mensagens[0].titulo, s(u"Informação"));
    EXPECT_EQ(ui.mensagens[0].botoes, Botoes::SimNao);
    EXPECT_EQ(ui.mensagens[0].texto,
              s(u"A data é respeitante a um Sábado.") + quebra + s(u"Pretende continuar?"));
    EXPECT_EQ(ui.mensagens[1].texto, s(u"Data de Processamento não válida.") + quebra +
                                         s(u"A data de processamento não pode ser posterior a 2027-01-29."));
    EXPECT_EQ(ui.mensagens[1].icone, Icone::Informacao);
}

// Answering No on Saturday returns false at once, with no second message; answering Yes on Sunday
// accepts the date.
TEST_F(DatasTest, WeekendNeedsAYes) {
    ui.respostas.push_back(Resposta::Nao);
    EXPECT_FALSE(validadata(QStringLiteral("2026-12-12")));
    ASSERT_EQ(ui.mensagens.size(), 1u); // no further message after No

    ui.respostas.push_back(Resposta::Sim);
    EXPECT_TRUE(validadata(QStringLiteral("2026-12-13")));
    ASSERT_EQ(ui.mensagens.size(), 2u);
    EXPECT_EQ(ui.mensagens[1].texto,
              s(u"A data é respeitante a um Domingo.") + quebra + s(u"Pretende continuar?"));
}

// Two-digit years 00 to 74 read as 20xx and 75 to 99 as 19xx, so "74" is 2074 (euros) and "75" is
// 1975 (escudos). A four-digit year is taken as it stands, so year 1 counts as escudos. Valid
// input writes nothing to the log.
TEST_F(DatasTest, EscudosBefore2002) {
    const std::vector<std::pair<const char16_t*, int>> casos = {
        {u"2001-12-31", 1}, {u"2002-01-01", 0}, {u"1999-05-05", 1}, {u"2026-12-10", 0},
        {u"01", 1},         {u"02", 0},         {u"74", 0},         {u"75", 1},
        {u"98", 1},         {u"0001-01-01", 1}, {u"  01-01-01", 1}, // "  01" is year 1: 2001
        {u"03-1", 0},
    };
    for (const auto& [data, pte] : casos)
        EXPECT_EQ(valida_pte(s(data)), pte) << QString::fromUtf16(data).toStdString();
    EXPECT_TRUE(linhas_log().isEmpty());
}

// An unreadable year gives 0, as euros, and logs error 13 under the function's name. The string
// form of dia_semana likewise returns 0 and logs once for "2026-13-01", but gives 7 for a valid
// Sunday.
TEST_F(DatasTest, DatesWithoutAYearFailAsEuros) {
    EXPECT_EQ(valida_pte(QString()), 0);
    EXPECT_EQ(valida_pte(QStringLiteral("ab-01-2001")), 0);
    EXPECT_EQ(dia_semana(QStringLiteral("2026-12-13")), 7);
    EXPECT_EQ(dia_semana(QStringLiteral("2026-13-01")), 0);
    const QStringList esperado = {
        s(u"Function valida_pte( Erro nr.13 - Tipos incompatíveis)"),
        s(u"Function valida_pte( Erro nr.13 - Tipos incompatíveis)"),
        s(u"Function dia_semana( Erro nr.13 - Tipos incompatíveis)"),
    };
    EXPECT_EQ(linhas_log(), esperado);
}

} // namespace
} // namespace quorvel::testes
