#include "sdd/Referencias.h"

#include "support/Fixture.h"

#include <gtest/gtest.h>

namespace quorvel::sdd {
namespace {

// Expected values worked out by hand from the weights 10^p mod 97 (p = 16 for the first
// character), which for 15 digits is 98 - (N x 100 mod 97).
TEST(Algoritmo, KnownCheckDigits) {
    struct Caso {
        const char16_t* entrada;
        const char* esperado;
    };
    const Caso casos[] = {
        {u"123456000000123", "48"},   // creditor 123456, reference 123
        {u"123456000000777", "26"},
        {u"123456987654321", "36"},
        {u"000000000000001", "95"},   // last digit weighs w(2) = 3
        {u"100000000000000", "36"},   // first digit weighs w(16) = 62
        {u"000000000001000", "08"},   // w(5) = 90 leaves 8: written with a leading "0"
        {u"00000000000100", "08"},    // a shorter text counts as followed by zeros
        {u"000000000000000", "98"},
        {u"", "98"},
        {u"1234560000001239", "55"},  // 16 and 17 characters still run to w(1), w(0)
        {u"12345678901234567", "92"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QString::fromUtf16(c.entrada).toStdString());
        EXPECT_EQ(Algoritmo(QStringView(c.entrada)), QString::fromLatin1(c.esperado));
        EXPECT_EQ(Algoritmo(QByteArrayView(QString::fromUtf16(c.entrada).toLatin1())), QString::fromLatin1(c.esperado));
        EXPECT_EQ(valor_algoritmo(QStringView(c.entrada)), QByteArray(c.esperado).toInt());
    }
}

TEST(Algoritmo, DifferentCreditorsGiveDifferentDigits) {
    EXPECT_NE(Algoritmo(u"123456000000123"), Algoritmo(u"654321000000123"));
}

TEST(Algoritmo, FailureGivesEmptyText) {
    for (const char16_t* entrada : {u"123456789012345678", u"12345600000012A", u" 23456000000123",
                                    u"123456 00000123", u"12345600000012-", u"１２３"}) {
        SCOPED_TRACE(QString::fromUtf16(entrada).toStdString());
        EXPECT_EQ(Algoritmo(QStringView(entrada)), QString());
        EXPECT_EQ(valor_algoritmo(QStringView(entrada)), -1);
    }
    EXPECT_EQ(Algoritmo(QByteArrayView("12\xE7")), QString());
}

class AlgoritmoFicheiroEan : public testes::QuorvelTest {};

TEST_F(AlgoritmoFicheiroEan, FailureIsExplainedToTheUser) {
    EXPECT_EQ(algoritmo_ficheiro_ean(u"123456000000123"), QStringLiteral("48"));
    EXPECT_TRUE(ui.mensagens.empty());

    EXPECT_EQ(algoritmo_ficheiro_ean(u"123456 000000123"), QString());
    ASSERT_EQ(ui.mensagens.size(), 1u);
    EXPECT_EQ(ui.mensagens[0].texto,
              QStringLiteral("Não foi possível aplicar o algoritmo de normalização à referência do Devedor!\n"
                             " A referência do Devedor deve ser constituída por digitos."));
    EXPECT_EQ(ui.mensagens[0].titulo, QStringLiteral("Atenção"));

    EXPECT_EQ(valor_algoritmo_ficheiro_ean("12345600000012X"), -1);
    EXPECT_EQ(ui.mensagens.size(), 2u);
}

} // namespace
} // namespace quorvel::sdd
