/*
 * Checks the PS2 record writers and readers: registo_cabecalho_ps2, registo_detalhe_ps2 and
 * registo_total_ps2 turn their field structs into fixed 80-byte records, campo_importancia_ps2 and
 * soma_centimos handle amounts in cents, and the le_ and campo_ readers take fields back by
 * position. Expected records are spelled out byte by byte, so every field's offset and padding is
 * pinned by these tests.
 */
#include "files/RegistoPS2.h"

#include "support/FicheirosTeste.h"

#include <gtest/gtest.h>

#include <limits>

namespace quorvel::files {
namespace {

TEST(RegistoPS2, RecordsOfAnOrderWithTheFieldsInPlace) {
    const QByteArray cab = registo_cabecalho_ps2({QStringLiteral("01"), QStringLiteral("901"), QStringLiteral("0"),
                                                  QStringLiteral("12345678901"), QStringLiteral("7"),
                                                  QStringLiteral("EUR"), QStringLiteral("20261210"),
                                                  QStringLiteral("  EMPRESA DE NOME MUITO COMPRIDO  ")});
    // Bank 901 and branch 0 are zero-filled to four digits after a fixed 000, check digits 7
    // become 07, and the name is trimmed and cut to 20 bytes before the zero filler.
    EXPECT_EQ(cab, QByteArray("PS2101000090100001234567890107EUR20261210EMPRESA DE NOME MUIT0000000000000000000"));

    const QByteArray det = registo_detalhe_ps2({QStringLiteral("01"), QStringLiteral("0033"), QStringLiteral("0001"),
                                                QStringLiteral("00000000001"), QStringLiteral("45"), 5,
                                                QStringLiteral("REF01"), QStringLiteral("Conceição")});
    // Amount 5 becomes 13 digits, the first reference is space-padded to 20, the second to 15, and
    // ç and ã take one byte each, so the width stays 80.
    EXPECT_EQ(det, QByteArray("PS22010000033000100000000001450000000000005REF01               Concei\xe7\xe3o      00"));

    const QByteArray tot = registo_total_ps2({QStringLiteral("01"), 1, 5});
    // The trailer holds the count in 14 digits and the total in 13, then 38 zeros.
    EXPECT_EQ(tot, QByteArray("PS2901000000000000000000000010000000000005") + QByteArray(38, '0'));

    for (const QByteArray& r : {cab, det, tot})
        EXPECT_EQ(r.size(), tamanho_registo_ps2);
    // One order: three records of 80 bytes plus CR LF each.
    EXPECT_EQ((cab.size() + 2) + (det.size() + 2) + (tot.size() + 2), 246);
}

// A whole order with accented names, an apostrophe and "PS2" as text, against its committed
// bytes: a change of layout shows in review.
TEST(RegistoPS2, AnOrderMatchesItsCommittedBytes) {
    QByteArray ordem = registo_cabecalho_ps2({QStringLiteral("01"), QStringLiteral("0901"), QStringLiteral("0000"),
                                              QStringLiteral("12345678901"), QStringLiteral("07"),
                                              QStringLiteral("EUR"), QStringLiteral("20261210"),
                                              QStringLiteral("Açores & Filhos, Lda")}) +
                       "\r\n";
    const DetalhePS2 detalhes[] = {
        {QStringLiteral("01"), QStringLiteral("0035"), QStringLiteral("0001"), QStringLiteral("00000001001"),
         QStringLiteral("62"), 123456, QStringLiteral("João D'Almeida"), QStringLiteral("Fact. 12/2026")},
        {QStringLiteral("01"), QStringLiteral("0033"), QStringLiteral("0200"), QStringLiteral("00000001002"),
         QStringLiteral("44"), 1, QStringLiteral("CONCEIÇÃO"), QStringLiteral("PAGAMENTO PS2")},
        {QStringLiteral("01"), QStringLiteral("0901"), QStringLiteral("0000"), QStringLiteral("00000001003"),
         QStringLiteral("80"), 9999999000000, QStringLiteral("Nome comprido demais para o campo"),
         QStringLiteral("Referência comprida")},
    };
    qint64 total = 0;
    for (const DetalhePS2& d : detalhes) {
        ordem += registo_detalhe_ps2(d) + "\r\n";
        total += d.importancia;
    }
    ordem += registo_total_ps2({QStringLiteral("01"), 3, total}) + "\r\n";
    // The third amount, 9999999000000, still fits 13 digits, and the long name and reference are
    // cut to their fields.
    testes::compara_com_esperado(QStringLiteral("registos/ordem.ps2"), ordem);
}

TEST(RegistoPS2, AmountsInCentsAndTheTotalsLimit) {
    EXPECT_EQ(campo_importancia_ps2(5), QByteArray("0000000000005"));
    EXPECT_EQ(campo_importancia_ps2(123450), QByteArray("0000000123450"));
    EXPECT_EQ(campo_importancia_ps2(9999999999999), QByteArray("9999999999999"));
    // What does not fit gives no field at all, never 14 digits or a sign.
    EXPECT_EQ(campo_importancia_ps2(10000000000000), QByteArray());
    EXPECT_EQ(campo_importancia_ps2(-1), QByteArray());
    EXPECT_TRUE(importancia_cabe_ps2(9999999999999));
    EXPECT_TRUE(importancia_cabe_ps2(0));
    EXPECT_FALSE(importancia_cabe_ps2(10000000000000));
    EXPECT_FALSE(importancia_cabe_ps2(-1));
    const qint64 maior = std::numeric_limits<qint64>::max();
    // soma_centimos stops at the largest qint64 instead of wrapping: maior - 1 + 5 and 9e18 + 9e18
    // both give maior.
    EXPECT_EQ(soma_centimos(maior - 1, 5), maior);
    EXPECT_EQ(soma_centimos(9000000000000000000LL, 9000000000000000000LL), maior);
    // A sum that fits is exact: 9998 times the 13-digit maximum plus one more make 9999 times it.
    EXPECT_EQ(soma_centimos(9998 * 9999999999999LL, 9999999999999LL), 9999 * 9999999999999LL);
    EXPECT_EQ(total_excedido_ps2, QStringLiteral("Total de importâncias maior que o permitido."));
}

TEST(RegistoPS2, ReadersByPosition) {
    const QByteArray cab("PS2101000090100001234567890107EUR20261210EMPRESA0000000000000000000000000000000000");
    const CamposCabecalhoPS2 c = le_cabecalho_ps2(cab);
    EXPECT_EQ(c.codope, "01");
    EXPECT_EQ(c.banco, "0901");
    EXPECT_EQ(c.balcao, "0000");
    EXPECT_EQ(c.conta, "12345678901");
    EXPECT_EQ(c.ckdg, "07");
    EXPECT_EQ(c.moeda, "EUR");
    EXPECT_EQ(c.data, "20261210");
    // The raw reader keeps the zero filler in the name, while nome_cabecalho_ps2 gives EMPRESA
    // without it.
    EXPECT_EQ(c.nome, "EMPRESA0000000000000");
    EXPECT_EQ(nome_cabecalho_ps2(cab), QStringLiteral("EMPRESA"));

    const QByteArray tot = QByteArray("PS2901000000000000000000000050000000001234") + QByteArray(38, '0');
    const CamposTotalPS2 t = le_total_ps2(tot);
    EXPECT_EQ(t.quantidade, "00000000000005");
    EXPECT_EQ(t.total, "0000000001234");
    // valor_digitos_ps2 turns the digit field into its value, 1234 here.
    EXPECT_EQ(valor_digitos_ps2(t.total), 1234);

    // A short record gives cut or empty fields, never a read past its end.
    EXPECT_EQ(campo_ps2("PS21", 4, 2), "1");
    EXPECT_TRUE(campo_ps2("PS21", 10, 4).isEmpty());
    bool ok = true;
    // A space among the digits gives 0 and sets ok to false.
    EXPECT_EQ(valor_digitos_ps2("12 4", &ok), 0);
    EXPECT_FALSE(ok);
}


// A name or reference with characters the bank's code page lacks keeps the record at 80
// bytes: each such character is one '?' and the rest of the field is written.
TEST(RegistoPS2, ForeignCharactersKeepTheRecordsWidth) {
    const QByteArray det = registo_detalhe_ps2({QStringLiteral("01"), QStringLiteral("0033"), QStringLiteral("0001"),
                                                QStringLiteral("00000000001"), QStringLiteral("45"), 5,
                                                QString::fromUtf8("a\xf0\x9f\x98\x80" "b\xc5\x91x"),
                                                QString::fromUtf8("\xf0\x9f\x98\x80\xf0\x9f\x98\x80" "0123456789abcdefgh")});
    ASSERT_EQ(det.size(), tamanho_registo_ps2);
    // Each character outside the code page is one '?', and the reference is then space-padded to
    // its 20 bytes.
    EXPECT_EQ(campo_ps2(det, 44, 20), QByteArrayView("a?b?x               "));
    // The second reference keeps its two '?' and the first 13 of the 18 characters after them,
    // filling 15.
    EXPECT_EQ(campo_ps2(det, 64, 15), QByteArrayView("??0123456789abc"));
    const QByteArray cab = registo_cabecalho_ps2({QStringLiteral("01"), QStringLiteral("0901"), QStringLiteral("0000"),
                                                  QStringLiteral("12345678901"), QStringLiteral("07"),
                                                  QStringLiteral("EUR"), QStringLiteral("20261210"),
                                                  QString(25, QChar(0x0416))});
    ASSERT_EQ(cab.size(), tamanho_registo_ps2);
    // 25 characters outside the code page become 20 '?', the name field's width, starting at
    // position 42.
    EXPECT_EQ(campo_ps2(cab, 42, 20), QByteArrayView(QByteArray(20, '?')));
}

} // namespace
} // namespace quorvel::files
