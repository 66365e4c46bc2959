/*
 * Tests para_sepa, which turns free text into the characters allowed in SEPA fields and returns
 * the new text together with a list of readable notes on what changed. The table cases show that
 * accented vowels and ç lose their accent, that every other disallowed character becomes one
 * blank, and that each distinct change is noted once, in order of first appearance. When the
 * result is longer than the maximum, it is cut after replacement and a cut note comes last. A
 * second test runs a wide range of code points through the function and checks the allowed set.
 */
#include "app/TextoSepa.h"
#include "support/Fixture.h"

#include <gtest/gtest.h>

namespace quorvel::app {
namespace {

using namespace Qt::StringLiterals;

TEST(ParaSepa, KeepsReplacesAndReportsEachChange) {
    // Each case holds the input, the maximum length, the expected text and the expected notes in
    // order.
    struct Caso {
        QString entrada;
        int maximo;
        QString texto;
        QStringList alteracoes;
    };
    const Caso casos[] = {
        {u"Rua D'Ouro, 12/3 - (A+B)? : Lda."_s, 70, u"Rua D'Ouro, 12/3 - (A+B)? : Lda."_s, {}},
        {u"Conceição Açores"_s, 70, u"Conceicao Acores"_s, {u"«ç» passou a «c»"_s, u"«ã» passou a «a»"_s}},
        {u"áàâãä ÉÈÊË íìîï ÓÒÔÕÖ úùûü"_s,
         70,
         u"aaaaa EEEE iiii OOOOO uuuu"_s,
         {u"«á» passou a «a»"_s, u"«à» passou a «a»"_s, u"«â» passou a «a»"_s, u"«ã» passou a «a»"_s,
          u"«ä» passou a «a»"_s, u"«É» passou a «E»"_s, u"«È» passou a «E»"_s, u"«Ê» passou a «E»"_s,
          u"«Ë» passou a «E»"_s, u"«í» passou a «i»"_s, u"«ì» passou a «i»"_s, u"«î» passou a «i»"_s,
          u"«ï» passou a «i»"_s, u"«Ó» passou a «O»"_s, u"«Ò» passou a «O»"_s, u"«Ô» passou a «O»"_s,
          u"«Õ» passou a «O»"_s, u"«Ö» passou a «O»"_s, u"«ú» passou a «u»"_s, u"«ù» passou a «u»"_s,
          u"«û» passou a «u»"_s, u"«ü» passou a «u»"_s}},
        // The same change is listed once.
        {u"José e José"_s, 70, u"Jose e Jose"_s, {u"«é» passou a «e»"_s}},
        // A vowel followed by a combining accent is the accented vowel.
        {u"Jose\u0301"_s, 70, u"Jose"_s, {u"«é» passou a «e»"_s}},
        {u"100 € & 5% ñ"_s,
         70,
         u"100     5   "_s,
         {u"«€» passou a espaço"_s, u"«&» passou a espaço"_s, u"«%» passou a espaço"_s,
          u"«ñ» passou a espaço"_s}},
        // Control characters are shown by their code.
        {u"a\tb\nc"_s, 70, u"a b c"_s, {u"«U+0009» passou a espaço"_s, u"«U+000A» passou a espaço"_s}},
        // A character outside the BMP (two UTF-16 units) becomes one blank.
        {u"Ok 😀!"_s, 70, u"Ok   "_s, {u"«😀» passou a espaço"_s, u"«!» passou a espaço"_s}},
        {u"ABCDEFGHIJ"_s, 4, u"ABCD"_s, {u"cortado a 4 caracteres"_s}},
        {u"ABCD"_s, 4, u"ABCD"_s, {}},
        {u"AB"_s, 1, u"A"_s, {u"cortado a 1 carácter"_s}},
        // The cut counts characters after replacement.
        {u"Ça va"_s, 3, u"Ca "_s, {u"«Ç» passou a «C»"_s, u"cortado a 3 caracteres"_s}},
        {u"😀😀😀"_s, 2, u"  "_s, {u"«😀» passou a espaço"_s, u"cortado a 2 caracteres"_s}},
        {u"AB"_s, 0, u""_s, {u"cortado a 0 caracteres"_s}},
        {u""_s, 70, u""_s, {}},
    };
    // The input is streamed into each failure so the failing case can be identified.
    for (const Caso& c : casos) {
        const TextoSepa r = para_sepa(c.entrada, c.maximo);
        EXPECT_EQ(r.texto, c.texto) << c.entrada.toStdString();
        EXPECT_EQ(r.alteracoes, c.alteracoes) << c.entrada.toStdString();
    }
}

TEST(ParaSepa, ResultHoldsOnlyTheSepaSet) {
    QString todos;
    // Surrogate code points are skipped because they are not characters on their own. The input is
    // every other code point from 1 up to 0x2FFF.
    for (char32_t c = 1; c < 0x3000; ++c)
        if (!QChar::isSurrogate(c))
            todos += QString::fromUcs4(&c, 1);
    // The allowed set is the Latin letters, the digits, /-?:().,'+ and the blank.
    const QString permitidos =
        QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/-?:().,'+ ");
    // The maximum is well above the input length of fewer than 0x3000 characters, so no cut
    // happens and every replaced character is checked.
    const TextoSepa r = para_sepa(todos, 100000);
    for (QChar c : r.texto)
        ASSERT_TRUE(permitidos.contains(c)) << int(c.unicode());
}

} // namespace
} // namespace quorvel::app
