/*
 * Tests the text and number helpers of Texto.h. These cover reading the leading number of a
 * string, writing a double in its shortest form, rounding halves to even, padding, character
 * replacement, and the fixed-width amount fields used in files and on screen, in both directions.
 * Plain TEST cases need no setup. TextoTest cases use QuorvelTest because a failing conversion
 * writes a log line, and str_to_masc can show a message through the ui stub.
 */
#include "app/Texto.h"

#include "support/Fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace quorvel::testes {
namespace {

using namespace app;

QString s(const char16_t* t) {
    return QString::fromUtf16(t);
}

// Blanks are skipped even between digits (" 1 2 3 " reads 123). One sign is allowed, and only '.'
// is a decimal point, so "12,50" stops at 12. An exponent counts only when digits follow e/E: "1e"
// and "1e+x" read 1, and "1d3" stops at the 'd'. Hex and leading letters find nothing. Underflow
// such as 1e-400 reads 0 without excesso.
TEST(LeNumero, ReadsTheLongestLeadingNumber) {
    struct Caso {
        const char16_t* texto;
        double valor;
        bool encontrado;
    };
    const std::vector<Caso> casos = {
        {u"", 0, false},
        {u"12,50", 12, true},
        {u"12.50", 12.5, true},
        {u" 1 2 3 ", 123, true},
        {u"+5", 5, true},
        {u" - 5", -5, true},
        {u"-.5", -0.5, true},
        {u".", 0, false},
        {u"-", 0, false},
        {u"--5", 0, false},
        {u"+-5", 0, false},
        {u"1.2.3", 1.2, true},
        {u"1e3", 1000, true},
        {u"1E-2", 0.01, true},
        {u"2.5 e 1", 25, true},
        {u"1e", 1, true},
        {u"1e+x", 1, true},
        {u"1d3", 1, true},
        {u"e5", 0, false},
        {u"&H1F", 0, false},
        {u"12abc", 12, true},
        {u"abc12", 0, false},
        {u"0000000012345", 12345, true},
        {u"00000000000.00", 0, true},
        {u"\t7\r\n", 7, true},
        {u"1e-400", 0, true},
    };
    for (const auto& c : casos) {
        const LeituraNumero l = le_numero_detalhado(QStringView(c.texto));
        EXPECT_DOUBLE_EQ(l.valor, c.valor) << QString::fromUtf16(c.texto).toStdString();
        EXPECT_EQ(l.encontrado, c.encontrado) << QString::fromUtf16(c.texto).toStdString();
        EXPECT_FALSE(l.excesso) << QString::fromUtf16(c.texto).toStdString();
    }
}

TEST(LeNumero, NegativeZeroReadsAsPlainZero) {
    EXPECT_FALSE(std::signbit(le_numero(u"-0")));
    EXPECT_FALSE(std::signbit(le_numero(u"-0.000")));
}

// 200 leading zeros cost no precision. ".", then 200 zeros, then "5e202" is 5e-201 × 1e202 = 50.
TEST(LeNumero, LongDigitRunsKeepFullPrecision) {
    const QString zeros(200, u'0');
    EXPECT_DOUBLE_EQ(le_numero(zeros + QStringLiteral("1234.56")), 1234.56);
    EXPECT_DOUBLE_EQ(le_numero(QStringLiteral(".") + zeros + QStringLiteral("5e202")), 50.0);
    EXPECT_DOUBLE_EQ(le_numero(u"0.1"), 0.1);
    EXPECT_DOUBLE_EQ(le_numero(u"123456789012.34"), 123456789012.34);
}

// Overflow yields 0 with ok false. A readable number sets ok back to true.
TEST(LeNumero, TooLargeForADoubleIsReported) {
    for (const QString& t : {QStringLiteral("1e400"), QStringLiteral("-1e99999999999"),
                             QStringLiteral("1") + QString(400, u'0')}) {
        bool ok = true;
        EXPECT_EQ(le_numero(t, &ok), 0.0) << t.toStdString();
        EXPECT_FALSE(ok) << t.toStdString();
    }
    bool ok = false;
    le_numero(u"12", &ok);
    EXPECT_TRUE(ok);
}

// Writes up to 15 significant digits with no leading zero before the point, and -0 is written "0".
// 0.1+0.2 rounds to ".3" at 15 digits. 999999999999999.9 rounds up to 1E+15, which switches to
// exponent form. 1e-15 still fits as a plain decimal, but 1.5e-16 does not.
TEST(EscreveNumero, ShortestTextUpToFifteenDigits) {
    struct Caso {
        double valor;
        const char16_t* texto;
    };
    const std::vector<Caso> casos = {
        {0.0, u"0"},
        {-0.0, u"0"},
        {100, u"100"},
        {1234.5, u"1234.5"},
        {0.5, u".5"},
        {-0.25, u"-.25"},
        {0.1 + 0.2, u".3"},
        {1.0 / 3.0, u".333333333333333"},
        {-1234567.891, u"-1234567.891"},
        {2147483647.0, u"2147483647"},
        {123456789012345.0, u"123456789012345"},
        {999999999999999.9, u"1E+15"},
        {1e15, u"1E+15"},
        {-2.5e20, u"-2.5E+20"},
        {1e-15, u".000000000000001"},
        {1.5e-16, u"1.5E-16"},
        {1e-300, u"1E-300"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(escreve_numero(c.valor), s(c.texto)) << c.valor;
}

// Halves go to the even integer. ok is false when the rounded value leaves the int range or the
// input is NaN. 2147483647.5 would round to 2147483648, which overflows. -2147483648.5 rounds to
// the even -2147483648, which fits.
TEST(ArredondaPar, HalvesGoToTheEvenNeighbour) {
    struct Caso {
        double valor;
        int inteiro;
        bool ok;
    };
    const std::vector<Caso> casos = {
        {2.5, 2, true},
        {3.5, 4, true},
        {-2.5, -2, true},
        {-3.5, -4, true},
        {0.5, 0, true},
        {1.4999, 1, true},
        {1.5001, 2, true},
        {-0.4, 0, true},
        {2147483647.4, 2147483647, true},
        {2147483647.5, 0, false},
        {-2147483648.5, -2147483648, true},
        {-2147483649.0, 0, false},
        {1e300, 0, false},
        {std::numeric_limits<double>::quiet_NaN(), 0, false},
    };
    for (const auto& c : casos) {
        bool ok = !c.ok;
        EXPECT_EQ(arredonda_par(c.valor, &ok), c.inteiro) << c.valor;
        EXPECT_EQ(ok, c.ok) << c.valor;
    }
}

TEST(Pad, FillsWithoutEverCutting) {
    EXPECT_EQ(lpad(QStringLiteral("123"), 2, u"0"), QStringLiteral("123"));
    EXPECT_EQ(rpad(QStringLiteral("123"), 2, u" "), QStringLiteral("123"));
    EXPECT_EQ(lpad(QStringLiteral("7"), 3, u"0"), QStringLiteral("007"));
    EXPECT_EQ(rpad(QStringLiteral("ab"), 5, u" "), QStringLiteral("ab   "));
    EXPECT_EQ(lpad(QString(), 2, u"0"), QStringLiteral("00"));
    EXPECT_EQ(lpad(QStringLiteral("7"), -1, u"0"), QStringLiteral("7"));
    EXPECT_EQ(rpad(QStringLiteral("7"), 3, u""), QStringLiteral("7"));
    // A longer fill is added whole each time, so it overshoots.
    EXPECT_EQ(lpad(QStringLiteral("1"), 4, u"ab"), QStringLiteral("ababab1"));
    EXPECT_EQ(rpad(QStringLiteral("1"), 3, u"ab"), QStringLiteral("1abab"));
}

// The argument is changed and also returned. Inserted text is not scanned again, so replacing 'a'
// with "aa" ends: "aXa" becomes "aaXaa".
TEST(ReplaceStr, ReplacesInPlaceWithoutRescanning) {
    QString t = QStringLiteral("D'Almeida'");
    EXPECT_EQ(replace_str(t, u'\'', QStringLiteral("''")), QStringLiteral("D''Almeida''"));
    EXPECT_EQ(t, QStringLiteral("D''Almeida''"));

    QString a = QStringLiteral("aXa");
    EXPECT_EQ(replace_str(a, u'a', QStringLiteral("aa")), QStringLiteral("aaXaa"));
    QString b = QStringLiteral("1.234.5");
    replace_str(b, u'.', QString());
    EXPECT_EQ(b, QStringLiteral("12345"));
}

// Acute, grave and tilde vowels and the cedilla lose their marks. The nine symbols ^ @ # £ ` ´ ~ §
// ' become blanks, and º and ª become '.'.
TEST(ReplacePor, TransliteratesTheTableExactly) {
    QString t = s(u"áéíóúÁÉÍÓÚàèìòùÀÈÌÒÙãõÃÕÇç^@#£`´~§'ºª");
    const QString esperado = s(u"aeiouAEIOUaeiouAEIOUaoAOCc         ..");
    EXPECT_EQ(replace_por(t), esperado);
    EXPECT_EQ(t, esperado);

    QString nome = s(u"Conceição");
    replace_por(nome);
    EXPECT_EQ(nome, QStringLiteral("Conceicao"));

    // Circumflexed letters and everything else outside the table stay.
    QString outros = s(u"âêôÂÊÔñüÿ€\"%&()*+-/ 0123 xyz");
    const QString antes = outros;
    EXPECT_EQ(replace_por(outros), antes);
    EXPECT_EQ(outros, antes);
}

// Only a trailing run of '0' is blanked, keeping the length. A trailing blank ends the run, so
// "100 " is unchanged.
TEST(RetiraZerosDir, TrailingZerosBecomeBlanks) {
    const std::vector<std::pair<const char16_t*, const char16_t*>> casos = {
        {u"1200", u"12  "}, {u"0000", u"    "}, {u"1020", u"102 "},
        {u"", u""},         {u"12", u"12"},     {u"100 ", u"100 "},
    };
    for (const auto& [de, para] : casos)
        EXPECT_EQ(retira_zeros_dir(s(de)), s(para)) << QString::fromUtf16(de).toStdString();
}

// 12345 with 3 keeps "345". A negative keeps its minus inside the padding ("0-5"). Width 0 gives
// an empty string.
TEST(IntToStr, PadsThenKeepsTheLastCharacters) {
    EXPECT_EQ(int_to_str(12345, 3), QStringLiteral("345"));
    EXPECT_EQ(int_to_str(7, 3), QStringLiteral("007"));
    EXPECT_EQ(int_to_str(0, 2), QStringLiteral("00"));
    EXPECT_EQ(int_to_str(12, 0), QString());
    EXPECT_EQ(int_to_str(-5, 3), QStringLiteral("0-5"));
    EXPECT_EQ(int_to_str(2147483647, 12), QStringLiteral("002147483647"));
    EXPECT_EQ(int_to_str(-2147483648LL, 11), QStringLiteral("-2147483648"));
}

// The number is written in escreve_numero's form, with no leading zero, and its point becomes the
// given separator.
TEST(DoubleToMasc, WritesTheNumberWithTheSeparator) {
    EXPECT_EQ(double_to_masc(1234.5, QStringLiteral(",")), QStringLiteral("1234,5"));
    EXPECT_EQ(double_to_masc(0.5, QStringLiteral(",")), QStringLiteral(",5"));
    EXPECT_EQ(double_to_masc(-0.25, QStringLiteral(",")), QStringLiteral("-,25"));
    EXPECT_EQ(double_to_masc(100, QStringLiteral(",")), QStringLiteral("100"));
    EXPECT_EQ(double_to_masc(1.5, QStringLiteral(".")), QStringLiteral("1.5"));
}

// The value is scaled by 10^decimais and rounded half up (0.125 gives 13, unlike arredonda_par).
// It is then zero-padded to inteiros+decimais digits: 1234.5 with 11,2 gives 123450 padded to 13.
// A value that rounds to zero loses its sign.
TEST(ImportanciaToStr, CentsZeroPaddedNeverCut) {
    struct Caso {
        double valor;
        int inteiros, decimais;
        const char16_t* texto;
    };
    const std::vector<Caso> casos = {
        {1234.5, 11, 2, u"0000000123450"},
        {0, 11, 2, u"0000000000000"},
        {0.05, 11, 2, u"0000000000005"},
        {0.1 + 0.2, 11, 2, u"0000000000030"},
        {99999999999.99, 11, 2, u"9999999999999"},
        {123456789012.5, 11, 2, u"12345678901250"}, // wider than the field: kept whole
        {1.005, 11, 2, u"0000000000101"},           // a third decimal of 5 rounds up
        {0.125, 11, 2, u"0000000000013"},
        {0.004, 11, 2, u"0000000000000"},
        {-0.004, 11, 2, u"0000000000000"}, // rounds to zero: no sign left
        {12.3, 3, 0, u"1230"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(importancia_to_str(c.valor, c.inteiros, c.decimais), s(c.texto)) << c.valor;
}

// Halves round away from zero on both signs (2.675 gives 2,68 and -2.675 gives -2,68). A value
// that rounds to zero shows no sign.
TEST(FormataEur, TwoDecimalsWithCommaAndLeadingZero) {
    const std::vector<std::pair<double, const char16_t*>> casos = {
        {1234.5, u"1234,50"},
        {0.05, u"0,05"},
        {0, u"0,00"},
        {-0.25, u"-0,25"},
        {1.005, u"1,01"},
        {2.675, u"2,68"},
        {-2.675, u"-2,68"},
        {0.995, u"1,00"},
        {-0.004, u"0,00"},
        {99.999, u"100,00"},
        {1e11, u"100000000000,00"},
    };
    for (const auto& [valor, texto] : casos)
        EXPECT_EQ(formata_eur(valor), s(texto)) << valor;
}

// The given separator is the decimal mark, and other punctuation and blanks are dropped:
// "1.234,56" with "," reads 1234.56. With an empty separator, "1,5" reads 15. Unreadable text
// gives 0.
TEST(MascToDouble, ReadsAShownAmount) {
    struct Caso {
        const char16_t* texto;
        const char16_t* separador;
        double valor;
    };
    const std::vector<Caso> casos = {
        {u"1.234,56", u",", 1234.56},
        {u"1,234.56", u".", 1234.56},
        {u"12,5", u",", 12.5},
        {u" 1 234,5 ", u",", 1234.5},
        {u"-12,50", u",", -12.5},
        {u"", u",", 0},
        {u"abc", u",", 0},
        {u"1,5", u"", 15},
    };
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(masc_to_double(s(c.texto), s(c.separador)), c.valor)
            << QString::fromUtf16(c.texto).toStdString();
}

// Only the digits are kept. They are left-padded with zeros to n and the last n are kept, so
// "1234,56" with 4 gives "3456".
TEST(MascToStr, DigitsOfTheAmountCutFromTheLeft) {
    EXPECT_EQ(masc_to_str(QStringLiteral("1.234,56"), 13), QStringLiteral("0000000123456"));
    EXPECT_EQ(masc_to_str(QStringLiteral(" 12,50 "), 13), QStringLiteral("0000000001250"));
    EXPECT_EQ(masc_to_str(QStringLiteral("$1,00"), 5), QStringLiteral("00100"));
    EXPECT_EQ(masc_to_str(QString(), 3), QStringLiteral("000"));
    EXPECT_EQ(masc_to_str(QStringLiteral("1234,56"), 4), QStringLiteral("3456"));
    EXPECT_EQ(masc_to_str(QStringLiteral("1234,56"), 0), QString());
    // Padding only reaches 30 characters before the marks go: the result can be shorter than n.
    EXPECT_EQ(masc_to_str(QStringLiteral("1,00"), 40).size(), 29);
    const QString longo(35, u'7');
    EXPECT_EQ(masc_to_str(longo, 40), longo);
}

// The argument is trimmed in place, and a trailing '-' is read as a leading one. Decimals round to
// even ("2.5" gives 2, "3.5" gives 4), and a comma ends the number ("12,7" gives 12).
TEST(StrToInt, TrimsTheCallersTextAndMovesATrailingSign) {
    QString t = QStringLiteral(" 45- ");
    EXPECT_EQ(str_to_int(t), -45);
    EXPECT_EQ(t, QStringLiteral("45-"));

    struct Caso {
        const char16_t* texto;
        int valor;
    };
    const std::vector<Caso> casos = {
        {u"12-", -12}, {u"-12", -12}, {u"0012", 12}, {u"2.5", 2},
        {u"3.5", 4},   {u"", 0},      {u"abc", 0},   {u"-2147483648", -2147483648},
        {u"12,7", 12},
    };
    for (const auto& c : casos) {
        QString v = s(c.texto);
        EXPECT_EQ(str_to_int(v), c.valor) << QString::fromUtf16(c.texto).toStdString();
    }
}

// Without a point or comma, the first inteiros+decimais characters are digits with the last
// decimais implied: "0000012345" with 8,2 reads 123.45. "12345" with 3,0 keeps "123". A sign may
// lead or trail. With '.' or ',', that is the decimal mark and extra decimals are cut: "12.3456"
// reads 12.34.
TEST(StrToDouble, FileAmounts) {
    struct Caso {
        const char16_t* texto;
        int inteiros, decimais;
        double valor;
    };
    const std::vector<Caso> casos = {
        {u"0000012345", 8, 2, 123.45},
        {u"0000012345-", 8, 2, -123.45},
        {u"-0000012345", 8, 2, -123.45},
        {u"0000012345 ", 8, 2, 123.45},
        {u"0000000010000", 11, 2, 100},
        {u"0000000000000", 11, 2, 0},
        {u"123.45", 11, 2, 123.45},
        {u"123,45", 11, 2, 123.45},
        {u"123,5", 11, 2, 123.5},
        {u"123,05", 11, 2, 123.05},
        {u"12.3456", 11, 2, 12.34},
        {u"12345", 3, 0, 123},
        {u"", 11, 2, 0},
    };
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(str_to_double(s(c.texto), c.inteiros, c.decimais), c.valor)
            << QString::fromUtf16(c.texto).toStdString();
}

// Only backspace (8) and '0' to '9' pass. Every other key code below 0x3000 becomes 0.
TEST(SoDigitos, KeepsDigitsAndBackspaceOnly) {
    for (int tecla = 0; tecla < 0x3000; ++tecla) {
        const bool mantida = tecla == 8 || (tecla >= '0' && tecla <= '9');
        EXPECT_EQ(so_digitos(tecla), mantida ? tecla : 0) << tecla;
    }
}

// Routines that log or talk to the user need the application directory and scripted messages.
class TextoTest : public QuorvelTest {};

// The sign character after the digits, '-' or blank, moves to the front. Only inteiros+decimais
// digits are used: "00000000012345" with 11,2 keeps "0000000001234" and gives "00000000012,34".
TEST_F(TextoTest, StrToMascPutsTheSignInFront) {
    const QString virgula = QStringLiteral(",");
    EXPECT_EQ(str_to_masc(QStringLiteral("0000012345-"), 8, 2, virgula), QStringLiteral("-00000123,45"));
    EXPECT_EQ(str_to_masc(QStringLiteral("0000012345 "), 8, 2, virgula), QStringLiteral(" 00000123,45"));
    EXPECT_EQ(str_to_masc(QStringLiteral("0000012345"), 8, 2, virgula), QStringLiteral("00000123,45"));
    EXPECT_EQ(str_to_masc(QStringLiteral("00000000012345"), 11, 2, virgula),
              QStringLiteral("00000000012,34"));
    EXPECT_EQ(str_to_masc(QString(), 8, 2, virgula), QString());
    EXPECT_TRUE(ui.mensagens.empty());
}

// A leading '-' or '+' shows the critical apology with a 3-second wait, yet formatting goes on.
// The sign takes one of the ten places, so "-000001234" becomes "-0000012,34".
TEST_F(TextoTest, StrToMascReportsASignInFrontAndGoesOn) {
    EXPECT_EQ(str_to_masc(QStringLiteral("-0000012345"), 8, 2, QStringLiteral(",")),
              QStringLiteral("-0000012,34"));
    ASSERT_EQ(ui.mensagens.size(), 1u);
    EXPECT_EQ(ui.mensagens[0].texto,
              QStringLiteral("Pedimos desculpa. Neste momento não podemos satisfazer o seu pedido."));
    EXPECT_EQ(ui.mensagens[0].icone, Icone::Critico);
    EXPECT_EQ(ui.segundos_esperados, 3);

    str_to_masc(QStringLiteral("+0000012345"), 8, 2, QStringLiteral(","));
    EXPECT_EQ(ui.mensagens.size(), 2u);
}

// Each failure returns empty or 0, logs one line and shows nothing. The line form depends on the
// routine: int_to_str, masc_to_str and masc_to_double write "Erro Nº", the others use the
// texto_erro form. Overflow gives 6 and a negative width gives 5.
TEST_F(TextoTest, FailuresLogTheirLineAndGiveTheFailureValue) {
    EXPECT_EQ(int_to_str(2147483648LL, 10), QString());
    EXPECT_EQ(int_to_str(-2147483649LL, 10), QString());
    EXPECT_EQ(int_to_str(5, -1), QString());
    EXPECT_EQ(masc_to_str(QStringLiteral("1,00"), -1), QString());
    EXPECT_EQ(masc_to_double(QStringLiteral("1e400"), QStringLiteral(",")), 0.0);

    QString grande = QStringLiteral("3000000000");
    EXPECT_EQ(str_to_int(grande), 0);
    QString enorme = QStringLiteral("1e400-");
    EXPECT_EQ(str_to_int(enorme), 0);
    EXPECT_EQ(str_to_double(QStringLiteral("1e400"), 11, 2), 0.0);
    EXPECT_EQ(str_to_double(QStringLiteral("123"), -1, 2), 0.0);
    EXPECT_EQ(str_to_masc(QStringLiteral("123"), 2, -1, QStringLiteral(",")), QString());

    const QStringList esperado = {
        s(u"Function int_to_str - > Erro Nº: <6> Descrição < Capacidade excedida>"),
        s(u"Function int_to_str - > Erro Nº: <6> Descrição < Capacidade excedida>"),
        s(u"Function int_to_str - > Erro Nº: <5> Descrição < Argumento inválido>"),
        s(u"Function masc_to_str - > Erro Nº: <5> Descrição < Argumento inválido>"),
        s(u"Function masc_to_double - > Erro Nº: <6> Descrição < Capacidade excedida>"),
        QStringLiteral("Function str_to_int( Erro nr.6 - Capacidade excedida)"),
        QStringLiteral("Function str_to_int( Erro nr.6 - Capacidade excedida)"),
        QStringLiteral("Function str_to_double( Erro nr.6 - Capacidade excedida)"),
        s(u"Function str_to_double( Erro nr.5 - Argumento inválido)"),
        s(u"Function str_to_masc( Erro nr.5 - Argumento inválido)"),
    };
    EXPECT_EQ(linhas_log(), esperado);
    EXPECT_TRUE(ui.mensagens.empty());
}

// These are the edge cases that still succeed: INT_MAX read back exactly, INT_MIN cut to its last
// three characters, and an underflow read as 0. None of them writes a log line.
TEST_F(TextoTest, ConversionsThatSucceedLogNothing) {
    QString t = QStringLiteral("2147483647");
    EXPECT_EQ(str_to_int(t), 2147483647);
    EXPECT_EQ(int_to_str(-2147483648LL, 3), QStringLiteral("648"));
    EXPECT_DOUBLE_EQ(masc_to_double(QStringLiteral("1e-400"), QStringLiteral(",")), 0.0);
    EXPECT_TRUE(linhas_log().isEmpty());
}

} // namespace
} // namespace quorvel::testes
