/*
 * Tests the NIB helpers, which handle a number made of a four-digit bank, a four-digit branch, an
 * eleven-digit account and two check digits. calcula_nib computes the check digits for a
 * 19-character base. valida_nib, valida_nibean and valida_conta compare or inspect parts and
 * append error texts to the validation list read through ValidacaoTeste. verifica_nib_registo
 * checks stored records, verifica_nib checks the screen fields and can look the bank up in the
 * global bank table, and verifica_nib_pontos reads a dotted or plain 21-digit text. The fixture
 * resets the global state and the validation list around each test and installs a three-bank
 * table.
 */
#include "app/Estado.h"
#include "banking/Nib.h"
#include "support/ValidacaoTeste.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace quorvel::banking {
namespace {

// Each bank table row starts with its four-digit code; verifica_nib's lookup relies on that.
// TearDown resets the state so the table does not leak into other tests.
class Nib : public ::testing::Test {
protected:
    void SetUp() override {
        app::reinicia_estado();
        app::estado().tabela_bancos = {QStringLiteral("0010  Banco Dez"),
                                       QStringLiteral("0035  Banco Trinta e Cinco"),
                                       QStringLiteral("0901  Banco Varzelim")};
        validacao.reinicia();
    }
    void TearDown() override { app::reinicia_estado(); }

    QStringList erros() const { return validacao.erros(); }

    testes::ValidacaoTeste validacao;
};

// Remainder of the 21-digit number modulo 97, independently of the weights.
int resto97(const QString& nib) {
    // Digits are folded left to right with the remainder kept small; for "123" r goes 1, 12, then
    // 123 % 97 = 26. A complete NIB with correct check digits leaves 1.
    int r = 0;
    for (QChar c : nib)
        r = (r * 10 + (c.unicode() - u'0')) % 97;
    return r;
}

// The cases show check digits = 98 − (weighted sum mod 97), padded to two digits. For example,
// 1476 % 97 = 21 and 98 − 21 = 77, while a remainder of 0 gives 98. Any base that is not exactly
// 19 characters, or that contains a blank, gives "**".
TEST_F(Nib, CalculaNib) {
    struct Caso {
        const char16_t* base;
        const char16_t* esperado;
    };
    const Caso casos[] = {
        {u"0901000100012345678", u"77"},  // weighted sum 1476
        {u"0035000100000000069", u"98"},  // sum divisible by 97
        {u"0035000100000000004", u"02"},  // remainder 96
        {u"0035000100000000067", u"07"},  // padded to two digits
        {u"090100010001234567", u"**"},   // 18 characters
        {u"09010001000123456789", u"**"}, // 20 characters
        {u"0901 00100012345678", u"**"},  // a blank
        {u"0901000100012345678 ", u"**"}, {u"", u"**"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(calcula_nib(QStringView(c.base)), QString::fromUtf16(c.esperado))
            << QString::fromUtf16(c.base).toStdString();
}

TEST_F(Nib, CalculaNibFollowsTheMod97Rule) {
    for (const QString& base : {QStringLiteral("0901000100012345678"), QStringLiteral("0010000100012345678"),
                                QStringLiteral("0902000012345678901"), QStringLiteral("9999999999999999999"),
                                QStringLiteral("0000000000000000001")}) {
        // Appending the computed check digits must make the whole 21-digit number leave remainder
        // 1 modulo 97.
        const QString nib = base + calcula_nib(base);
        EXPECT_EQ(resto97(nib), 1) << nib.toStdString();
    }
}

TEST_F(Nib, LetterCountsAsZeroWithoutAsterisks) {
    // A letter is read as the digit 0 instead of being rejected, unlike a blank, which gives "**".
    EXPECT_EQ(calcula_nib(u"0901000100012A45678"), calcula_nib(u"0901000100012045678"));
    EXPECT_NE(calcula_nib(u"0901000100012A45678"), QStringLiteral("**"));
}

TEST_F(Nib, ValidaNibListsAnErrorOnlyWhenDifferent) {
    // valida_nib returns 1 on a match and 0 otherwise, and only a mismatch appends "NIB
    // incorrecto.".
    EXPECT_EQ(valida_nib(u"77", u"77"), 1);
    EXPECT_TRUE(erros().isEmpty());

    EXPECT_EQ(valida_nib(u"77", u"78"), 0);
    // The comparison is of the texts as given, with no padding, so "05" and "5" differ.
    EXPECT_EQ(valida_nibean(u"05", u"5"), 0);
    // A malformed base never passes, not even against "**" read from the file.
    EXPECT_EQ(valida_nib(calcula_nib(u"0901000100012345 78"), u"**"), 0);
    // Every failing call appends its own message; repeats are not merged.
    EXPECT_EQ(erros(), QStringList(3, QStringLiteral("NIB incorrecto.")));
}

TEST_F(Nib, ValidaConta) {
    struct Caso {
        const char16_t* conta;
        int resultado;
        const char16_t* erro;
    };
    // A non-empty all-zero account gets its own message, while the empty string, a blank, a sign
    // or a letter count as characters. Only eleven plain digits pass.
    const Caso casos[] = {
        {u"00012345678", 1, nullptr},
        {u"00000000000", 0, u"Numero de conta a zeros"},
        {u"0001234567A", 0, u"Conta com caracteres"},
        {u"0001234 678", 0, u"Conta com caracteres"},
        {u"-0012345678", 0, u"Conta com caracteres"},
        {u"", 0, u"Conta com caracteres"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QString::fromUtf16(c.conta).toStdString());
        // The list is cleared for each case so erros() holds only that case's message.
        validacao.reinicia();
        EXPECT_EQ(valida_conta(QStringView(c.conta)), c.resultado);
        EXPECT_EQ(erros(), c.erro ? QStringList{QString::fromUtf16(c.erro)} : QStringList{});
    }
}

TEST_F(Nib, VerificaNibRegisto) {
    struct Caso {
        const char16_t *banco, *balcao, *conta, *ckdg;
        int conta_ok, nib_ok;
    };
    // The account and NIB flags are independent: an all-zero account fails the account check yet
    // passes the NIB with "86". Only the bank is padded; a blank is not trimmed, a three-digit
    // branch makes an 18-character base, and a single check digit is not padded.
    const Caso casos[] = {
        {u"0901", u"0001", u"00012345678", u"77", 1, 1},
        {u"901", u"0001", u"00012345678", u"77", 1, 1}, // bank left-padded to 4
        {u"0901", u"0001", u"00012345678", u"76", 1, 0},
        {u"0901", u"0001", u"00012345678", u"7", 1, 0},
        {u" 901", u"0001", u"00012345678", u"77", 1, 0}, // a blank inside a field
        {u"0901", u"0001", u"0001234567 ", u"77", 0, 0},
        {u"0901", u"0001", u"00000000000", u"86", 0, 1},
        {u"0901", u"001", u"00012345678", u"77", 1, 0}, // base of 18 characters
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QString::fromUtf16(c.banco).toStdString() + '|' +
                     QString::fromUtf16(c.conta).toStdString() + '|' +
                     QString::fromUtf16(c.ckdg).toStdString());
        validacao.reinicia();
        const VerificacaoNib r = verifica_nib_registo(c.banco, c.balcao, c.conta, c.ckdg);
        EXPECT_EQ(r.conta, c.conta_ok);
        EXPECT_EQ(r.nib, c.nib_ok);
        // "NIB incorrecto." appears exactly when the NIB check fails; a failing account alone does
        // not add it.
        EXPECT_EQ(erros().contains(QStringLiteral("NIB incorrecto.")), c.nib_ok == 0);
        // The record check agrees with calcula_nib of the joined base.
        const QString base = QStringView(c.banco).toString().rightJustified(4, u'0') +
                             QStringView(c.balcao).toString() + QStringView(c.conta).toString();
        EXPECT_EQ(calcula_nib(base) == QStringView(c.ckdg), c.nib_ok == 1);
    }
}

TEST_F(Nib, VerificaNibOfTheScreen) {
    struct Caso {
        const char16_t *banco, *balcao, *conta, *ckdg;
        ResultadoNib resultado;
    };
    // The screen check trims blanks and left-pads each part. A bank of only zeros is empty, a
    // missing or zero account is empty, and a bank absent from the table is unknown. Check digits
    // are compared as typed, so "7" fails where "07" passes.
    const Caso casos[] = {
        {u"10", u"1", u"12345678", u"82", ResultadoNib::Correcto},
        {u" 0010 ", u"0001", u"00012345678", u"82", ResultadoNib::Correcto},
        {u"", u"0001", u"00012345678", u"82", ResultadoNib::BancoVazio},
        {u"0000", u"0001", u"00012345678", u"82", ResultadoNib::BancoVazio},
        {u"00", u"0001", u"00012345678", u"82", ResultadoNib::BancoVazio},
        {u"0011", u"0001", u"00012345678", u"82", ResultadoNib::BancoInexistente},
        {u"0010", u"0001", u"", u"82", ResultadoNib::ContaVazia},
        {u"0010", u"0001", u"0", u"82", ResultadoNib::ContaVazia},
        {u"0010", u"0001", u"00012345678", u"83", ResultadoNib::NibIncorrecto},
        {u"0035", u"0001", u"67", u"7", ResultadoNib::NibIncorrecto}, // computed "07": compared as typed
        {u"0035", u"0001", u"67", u"07", ResultadoNib::Correcto},
        {u"0010", u"0001", u"123 45678", u"**", ResultadoNib::NibIncorrecto},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QString::fromUtf16(c.banco).toStdString() + '|' +
                     QString::fromUtf16(c.conta).toStdString() + '|' +
                     QString::fromUtf16(c.ckdg).toStdString());
        const NibVerificado r = verifica_nib(QString::fromUtf16(c.banco), QString::fromUtf16(c.balcao),
                                             QString::fromUtf16(c.conta), QString::fromUtf16(c.ckdg), true);
        EXPECT_EQ(r.resultado, c.resultado);
        // The parts come back padded to their full sizes whatever the result, but the dotted NIB
        // is filled only on success.
        EXPECT_EQ(r.banco.size(), 4);
        EXPECT_EQ(r.balcao.size(), 4);
        EXPECT_EQ(r.conta.size(), 11);
        EXPECT_EQ(r.nib_pontos.isEmpty(), c.resultado != ResultadoNib::Correcto);
    }
    // The screen check records nothing in the validation error list.
    EXPECT_TRUE(validacao.contexto().erros.isEmpty());
}

TEST_F(Nib, VerificaNibGivesPartsAndDottedNib) {
    const NibVerificado r = verifica_nib(QStringLiteral("10"), QStringLiteral("1"),
                                         QStringLiteral("12345678"), QStringLiteral("82"), true);
    EXPECT_EQ(r.banco, QStringLiteral("0010"));
    EXPECT_EQ(r.balcao, QStringLiteral("0001"));
    EXPECT_EQ(r.conta, QStringLiteral("00012345678"));
    EXPECT_EQ(r.ckdg, QStringLiteral("82"));
    // The dotted form joins bank, branch, account and check digits with dots.
    EXPECT_EQ(r.nib_pontos, QStringLiteral("0010.0001.00012345678.82"));

    const NibVerificado um = verifica_nib(QStringLiteral("35"), QStringLiteral("1"), QStringLiteral("67"),
                                          QStringLiteral("7"), true);
    // The returned check digits are padded to "07", yet the result stays incorrect because the
    // comparison used the typed "7".
    EXPECT_EQ(um.ckdg, QStringLiteral("07"));
    EXPECT_EQ(um.resultado, ResultadoNib::NibIncorrecto);
}

TEST_F(Nib, BankLookupOnlyInRows1To499) {
    QStringList tabela;
    for (int i = 1; i <= 510; ++i)
        tabela << QStringLiteral("%1  Banco %2").arg(i + 1000).arg(i);
    // Row n carries code 1000 + n, so code 1499 is row 499 and 1500 is row 500.
    app::estado().tabela_bancos = tabela; // row n has code 1000 + n
    const QString conta = QStringLiteral("00012345678");
    auto resultado = [&](const QString& banco) {
        // The check digits are always correct, so only the bank lookup decides the result.
        const QString ck = calcula_nib(QString(banco + QStringLiteral("0001") + conta));
        return verifica_nib(banco, QStringLiteral("0001"), conta, ck, true).resultado;
    };
    EXPECT_EQ(resultado(QStringLiteral("1001")), ResultadoNib::Correcto);
    EXPECT_EQ(resultado(QStringLiteral("1499")), ResultadoNib::Correcto);
    // Row 500 and later are never searched, so their codes count as unknown.
    EXPECT_EQ(resultado(QStringLiteral("1500")), ResultadoNib::BancoInexistente);
    EXPECT_EQ(resultado(QStringLiteral("1510")), ResultadoNib::BancoInexistente);

    // Without the lookup any bank goes through.
    const QString ck = calcula_nib(QString(QStringLiteral("1500") + QStringLiteral("0001") + conta));
    // With the last argument false, the bank is not looked up at all.
    EXPECT_EQ(verifica_nib(QStringLiteral("1500"), QStringLiteral("0001"), conta, ck, false).resultado,
              ResultadoNib::Correcto);
}

TEST_F(Nib, VerificaNibWithDotsForTheEditor) {
    struct Caso {
        const char16_t* texto;
        FormaPontos forma;
        ResultadoNib resultado;
        const char16_t* nib;
    };
    // Both forms accept the dotted text, and SemPontos also takes 21 plain digits and returns them
    // dotted. The bank table is not consulted. A ten-digit account in the dotted text fails as an
    // incorrect NIB, the empty text counts as an empty bank, and every failure leaves the dotted
    // NIB empty.
    const Caso casos[] = {
        {u"0901.0001.00012345678.77", FormaPontos::SemPontos, ResultadoNib::Correcto,
         u"0901.0001.00012345678.77"},
        {u"0901.0001.00012345678.77", FormaPontos::PorPosicao, ResultadoNib::Correcto,
         u"0901.0001.00012345678.77"},
        {u"090100010001234567877", FormaPontos::SemPontos, ResultadoNib::Correcto,
         u"0901.0001.00012345678.77"},
        // No bank lookup: a bank missing from the table is accepted.
        {u"0011.0001.00012345678.44", FormaPontos::PorPosicao, ResultadoNib::Correcto,
         u"0011.0001.00012345678.44"},
        {u"0000.0001.00012345678.77", FormaPontos::PorPosicao, ResultadoNib::BancoVazio, u""},
        {u"0901.0001.00000000000.77", FormaPontos::SemPontos, ResultadoNib::ContaVazia, u""},
        {u"0901.0001.00012345678.78", FormaPontos::PorPosicao, ResultadoNib::NibIncorrecto, u""},
        {u"0901.0001.0001234567.77", FormaPontos::PorPosicao, ResultadoNib::NibIncorrecto, u""},
        {u"", FormaPontos::SemPontos, ResultadoNib::BancoVazio, u""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QString::fromUtf16(c.texto).toStdString());
        const NibVerificado r = verifica_nib_pontos(QString::fromUtf16(c.texto), c.forma);
        EXPECT_EQ(r.resultado, c.resultado);
        EXPECT_EQ(r.nib_pontos, QString::fromUtf16(c.nib));
    }
}

} // namespace
} // namespace quorvel::banking
