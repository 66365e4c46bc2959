/*
 * Tests the reference converter one layer at a time. trata_linha turns a reference into nine
 * digits. carrega_referencias reads the 20-character field of each line, or the bare references
 * left after editing, into raw and normalised pairs with counts. registos_referencias builds the
 * output bytes, grava_REF writes the target file and its copies, and Le_REF reads a file.
 * Normalised references are the nine digits plus two check digits that Algoritmo computes over the
 * creditor followed by those nine digits, so the creditor passed to each call changes the result.
 */
#include "sdd/ConversorReferencias.h"
#include "sdd/Referencias.h"

#include "app/Estado.h"
#include "support/FicheirosTeste.h"
#include "support/Fixture.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace quorvel::sdd {
namespace {

// A line of a reference file: 39 characters, the 20-character reference field, a blank.
QString linha_ref(const QString& campo) {
    // The prefix is 7 + 21 + 11 = 39 characters, so the field sits at positions 39 to 58 and the
    // trailing blank makes a 60-character line; left(59) below cuts exactly that blank.
    return QStringLiteral("1123456") + QString(21, u' ') + QStringLiteral("00000000000") + campo + u' ';
}

// In every case the result has nine characters. Shorter input is padded with zeros on the right,
// longer input keeps its first nine, and each non-digit becomes a zero.
TEST(TrataLinha, TakesNineDigits) {
    struct Caso {
        const char* referencia;
        const char* esperado;
    };
    const Caso casos[] = {
        {"123", "123000000"},           // completed on the right
        {"1234567890123", "123456789"}, // 13 digits give their first 9
        {"12A4", "120400000"},          // a letter counts as "0"
        {"ABCDEFGHIJK", "000000000"},   {"", "000000000"},
    };
    // The message names the input, so a failing case shows which reference broke.
    for (const Caso& c : casos)
        EXPECT_EQ(trata_linha(QString::fromLatin1(c.referencia)), QString::fromLatin1(c.esperado))
            << c.referencia;
}

class Converter : public testes::QuorvelTest {};

TEST_F(Converter, LoadsTheReferenceFieldOfEachLine) {
    // The lines end in CR LF, a single CR, three CRs and a lone LF, so every line-end form is
    // covered. The second field trims to "00", which has only two characters, so that line is
    // skipped and not counted. That leaves three rows. The leading zeros of the field are dropped,
    // so "000…012" becomes "12".
    const QString texto = linha_ref(QStringLiteral("00000000000000000012")) + u'\r' + u'\n' +
                          linha_ref(QStringLiteral("                  00")) + u'\r' + // 2 characters: skipped
                          linha_ref(QStringLiteral("00000000001234567890")) + u'\r' + u'\r' + u'\r' +
                          linha_ref(QStringLiteral("00000000000000000123")) + u'\n';
    // true means the text is read as 60-character lines with a reference field; false, used
    // further down, means bare references one per piece. The file name is only used for messages.
    const CargaReferencias c =
        carrega_referencias(texto, QStringLiteral("123456"), true, QStringLiteral("f.txt"));
    EXPECT_TRUE(c.formato_valido);
    EXPECT_TRUE(ui.mensagens.empty());
    ASSERT_EQ(c.linhas.size(), 3u);
    EXPECT_EQ(c.referencias, 3);
    EXPECT_EQ(c.erros, 0);
    // 12 is completed on the right: 120000000; its check digits "09" keep their zero.
    EXPECT_EQ(c.linhas[0].nao_normalizada, QStringLiteral("12"));
    EXPECT_EQ(c.linhas[0].normalizada, QStringLiteral("12000000009"));
    EXPECT_EQ(c.linhas[1].nao_normalizada, QStringLiteral("1234567890"));
    EXPECT_EQ(c.linhas[1].normalizada, QStringLiteral("12345678909"));
    // The check digits come from Algoritmo over creditor "123456" followed by the nine digits
    // "123000000".
    EXPECT_EQ(c.linhas[2].normalizada,
              QStringLiteral("123000000") + Algoritmo(QStringLiteral("123456123000000")));
}

// The middle line has 59 characters. That makes the format invalid, shows one critical message and
// stops loading. The first row is kept and the valid third line is never read.
TEST_F(Converter, ShortLineStopsKeepingTheRowsBefore) {
    const QString texto = linha_ref(QStringLiteral("00000000000000000012")) + u'\r' +
                          linha_ref(QStringLiteral("00000000000000000034")).left(59) + u'\r' +
                          linha_ref(QStringLiteral("00000000000000000056")) + u'\r';
    const CargaReferencias c =
        carrega_referencias(texto, QStringLiteral("123456"), true, QStringLiteral("f.txt"));
    EXPECT_FALSE(c.formato_valido);
    ASSERT_EQ(ui.mensagens.size(), 1u);
    EXPECT_EQ(ui.mensagens[0].texto, QStringLiteral("O Ficheiro de Referências não tem um formato válido!"));
    EXPECT_EQ(ui.mensagens[0].titulo, QStringLiteral("SDD Referências"));
    EXPECT_EQ(ui.mensagens[0].icone, app::Icone::Critico);
    ASSERT_EQ(c.linhas.size(), 1u);
    EXPECT_EQ(c.linhas[0].nao_normalizada, QStringLiteral("12"));
}

// A five-digit creditor is padded with one leading zero, so "12345" and "012345" give the same 11
// characters. A different creditor changes the check digits. An empty creditor gives only the nine
// digits, with no check digits.
TEST_F(Converter, CreditorOfFiveDigitsTakesALeadingZeroAndNoCreditorGivesNineDigits) {
    const QString texto = linha_ref(QStringLiteral("00000000000000000777")) + u'\r';
    const auto cinco = carrega_referencias(texto, QStringLiteral("12345"), true, QString());
    const auto seis = carrega_referencias(texto, QStringLiteral("012345"), true, QString());
    ASSERT_EQ(cinco.linhas.size(), 1u);
    EXPECT_EQ(cinco.linhas[0].normalizada, seis.linhas[0].normalizada);
    EXPECT_EQ(cinco.linhas[0].normalizada.size(), 11);
    const auto outro = carrega_referencias(texto, QStringLiteral("654321"), true, QString());
    EXPECT_NE(outro.linhas[0].normalizada, seis.linhas[0].normalizada);
    const auto sem = carrega_referencias(texto, QString(), true, QString());
    EXPECT_EQ(sem.linhas[0].normalizada, QStringLiteral("777000000"));
}

// Bare references separated by CR CR keep their leading zeros, unlike a field, where "…0012" would
// become "12". Padding still happens on the right.
TEST_F(Converter, BareReferencesAfterEditing) {
    const auto c =
        carrega_referencias(QStringLiteral("0012\r\r345\r"), QStringLiteral("123456"), false, QString());
    ASSERT_EQ(c.linhas.size(), 2u);
    EXPECT_EQ(c.linhas[0].nao_normalizada, QStringLiteral("0012")); // leading zeros stay
    EXPECT_EQ(c.linhas[0].normalizada.left(9), QStringLiteral("001200000"));
    EXPECT_EQ(c.linhas[1].normalizada.left(9), QStringLiteral("345000000"));
}

TEST_F(Converter, ConvertedFileMatchesTheExpectedBytes) {
    const std::vector<LinhaReferencia> l{
        {QStringLiteral("12"), QStringLiteral("12000000009")},
        {QStringLiteral(" 1234567890123456789012 "), QStringLiteral("123456789")},
        {QStringLiteral("D'7"), QStringLiteral("700000000")}};
    bool ok = false;
    // ok reports whether every record could be built; the five-digit creditor is padded as in the
    // test above.
    const QByteArray bytes = registos_referencias(l, QStringLiteral("12345"), &ok);
    EXPECT_TRUE(ok);
    // Each record is 60 characters followed by CR LF, so splitting at LF leaves 61 bytes per
    // piece; the empty piece after the final LF is skipped.
    for (const QByteArray& r : bytes.split('\n'))
        if (!r.isEmpty()) {
            EXPECT_EQ(r.size(), 61) << r.constData(); // 60 + the CR
        }
    testes::compara_com_esperado(QStringLiteral("referencias/convertido.txt"), bytes);
}

// -1 means success. The target is written, a copy goes to TRANSFER/REFERENC under the input's file
// name, another goes to TMP under the target's name, and the input file elsewhere stays as it was.
TEST_F(Converter, WritesTheTargetItsCopiesAndNeverTheInput) {
    const QString entrada = app("outro/refs.txt");
    escreve(entrada, "original");
    QDir().mkpath(app("destino"));
    ASSERT_EQ(grava_REF(app("destino/26121001.txt"), "conteudo\r\n", entrada), -1);
    EXPECT_EQ(le(app("destino/26121001.txt")), QByteArray("conteudo\r\n"));
    EXPECT_EQ(le(app("TRANSFER/REFERENC/refs.txt")), QByteArray("conteudo\r\n"));
    EXPECT_EQ(le(app("TMP/26121001.txt")), QByteArray("conteudo\r\n"));
    EXPECT_EQ(le(entrada), QByteArray("original"));

    // Chosen from the recommended folder: that file is the input and stays as it was.
    escreve(app("TRANSFER/REFERENC/refs.txt"), "original");
    // Here the copy under TRANSFER/REFERENC would have the input's own path, so it is not written,
    // and the input keeps its bytes.
    ASSERT_EQ(grava_REF(app("TRANSFER/REFERENC/26121001.txt"), "novo\r\n", app("TRANSFER/REFERENC/refs.txt")),
              -1);
    EXPECT_EQ(le(app("TRANSFER/REFERENC/refs.txt")), QByteArray("original"));
}

TEST_F(Converter, WriteFailureIsLoggedAndGivesZero) {
    QString erro;
    // A missing directory makes the write fail. The call returns 0, fills the error text and logs
    // a line naming grava_REF.
    EXPECT_EQ(grava_REF(app("nao/existe/x.txt"), "x\r\n", app("refs.txt"), &erro), 0);
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_TRUE(ultimo_de(linhas_log()).startsWith(QStringLiteral("Function grava_REF( Erro nr.")));
}

TEST_F(Converter, ReadingAFile) {
    // Byte 0xE7 reads as "ç", so the file is decoded one byte per character (Latin-1).
    escreve(app("r.txt"), "a\xE7\r\n");
    EXPECT_EQ(Le_REF(app("r.txt")), QStringLiteral("aç\r\n"));
    // A missing file gives an empty string and is not created by the read.
    EXPECT_EQ(Le_REF(app("nada.txt")), QString());
    EXPECT_FALSE(QFile::exists(app("nada.txt")));
    // A folder cannot be read as a file, so the call returns erro_grave and logs a line naming
    // Le_REF.
    EXPECT_EQ(Le_REF(app()), erro_grave); // a folder
    EXPECT_TRUE(ultimo_de(linhas_log()).startsWith(QStringLiteral("Function Le_REF( Erro nr.")));
}

} // namespace
} // namespace quorvel::sdd
