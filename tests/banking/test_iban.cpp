#include "banking/Iban.h"

#include <gtest/gtest.h>

namespace quorvel::banking {
namespace {

// Expected values below were computed once outside the program with Python's big integers:
//   num = lambda s: int(''.join(str(int(c, 36)) for c in s))
//   IBAN valid:     num(iban[4:] + iban[:4]) % 97 == 1
//   creditor id:    "PT%02dZZZ%s" % (98 - num(id6 + "PT00") % 97, id6)

TEST(Iban, IbanDeNib) {
    struct Caso {
        const char16_t* nib;
        const char16_t* esperado;
    };
    const Caso casos[] = {
        {u"003506970001234567841", u"PT50003506970001234567841"},
        {u"090100010001234567877", u"PT50090100010001234567877"}, // the test files' ordering account
        {u"00350697000123456784", u""},                           // 20 digits
        {u"0035069700012345678411", u""},                         // 22 digits
        {u"0035 0697 00012345678 41", u""},                       // blanks
        {u"00350697000123456784A", u""},
        {u"", u""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(iban_de_nib(QString::fromUtf16(c.nib)), QString::fromUtf16(c.esperado))
            << QString::fromUtf16(c.nib).toStdString();
}

TEST(Iban, IbanValido) {
    struct Caso {
        const char16_t* iban;
        bool valido;
    };
    const Caso casos[] = {
        {u"PT50003506970001234567841", true},
        {u"PT50090100010001234567877", true},
        {u"PT50003500010000000006998", true}, // NIB check digits 98
        {u"GB82WEST12345698765432", true},    // letters inside the account part
        {u"DE89370400440532013000", true},
        {u"gb82west12345698765432", true},           // lower case letters count the same
        {u"PT50003506970001234567842", false},       // one digit off
        {u"PT50003506970001234567814", false},       // two digits swapped
        {u"PT51003506970001234567841", false},       // wrong IBAN check digits
        {u"PT50000000000000000000000", false},       // NIB with wrong check digits
        {u"PT50 0035 0697 0001 2345 6784 1", false}, // blanks are not stripped
        {u"PT50-03506970001234567841", false},
        {u"PT50", false},
        {u"", false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(iban_valido(QString::fromUtf16(c.iban)), c.valido)
            << QString::fromUtf16(c.iban).toStdString();
}

TEST(Iban, EveryValidNibGivesAValidIban) {
    // A NIB's check digits are 98 - (base * 100) mod 97, so "PT50" + NIB always holds.
    for (const QString& base :
         {QStringLiteral("0035069700012345678"), QStringLiteral("9999999999999999999"),
          QStringLiteral("0000000000000000001"), QStringLiteral("0010000012345678901")}) {
        int resto = 0;
        for (QChar c : base + QStringLiteral("00"))
            resto = (resto * 10 + (c.unicode() - u'0')) % 97;
        const QString nib = base + QString::number(98 - resto).rightJustified(2, u'0');
        EXPECT_TRUE(iban_valido(iban_de_nib(nib))) << nib.toStdString();
    }
}

TEST(Iban, IdentificadorCredorSepa) {
    struct Caso {
        const char16_t* id;
        const char16_t* esperado;
    };
    const Caso casos[] = {
        {u"123456", u"PT73ZZZ123456"},
        {u"654321", u"PT20ZZZ654321"},
        {u"500100", u"PT68ZZZ500100"},
        {u"999999", u"PT54ZZZ999999"},
        {u"100000", u"PT72ZZZ100000"},
        {u"000000", u"PT77ZZZ000000"},
        {u"000001", u"PT50ZZZ000001"},
        {u"1", u"PT50ZZZ000001"}, // left-padded to 6 digits
        {u"42", u"PT10ZZZ000042"},
        {u"1234567", u""}, // too long
        {u"12345A", u""},
        {u" 12345", u""},
        {u"", u""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(identificador_credor_sepa(QString::fromUtf16(c.id)), QString::fromUtf16(c.esperado))
            << QString::fromUtf16(c.id).toStdString();
}

TEST(Iban, CreditorCheckDigitsHoldWithoutTheBusinessCode) {
    // Without "ZZZ", "PT" + check digits + identification passes the same mod 97 check as an IBAN.
    for (const QString& id : {QStringLiteral("123456"), QStringLiteral("000000"), QStringLiteral("987654")}) {
        const QString credor = identificador_credor_sepa(id);
        ASSERT_EQ(credor.size(), 13);
        EXPECT_TRUE(iban_valido(credor.first(4) + credor.sliced(7))) << credor.toStdString();
    }
}

} // namespace
} // namespace quorvel::banking
