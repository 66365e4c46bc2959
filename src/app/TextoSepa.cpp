/*
 * Rewrites a text so that it holds only ASCII letters, digits, blanks and a few punctuation marks,
 * and reports what was changed. para_sepa first composes the text (NFC) so that accented letters
 * arrive as single code points. It keeps permitted characters, turns accented vowels and "ç" into
 * their plain letters, and turns anything else into a blank. It then cuts the result to maximo
 * characters. Each distinct replacement, and the cut, is added once to alteracoes as a message for
 * the user.
 */
#include "app/TextoSepa.h"

namespace quorvel::app {

namespace {

bool permitido(char32_t c) {
    if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9'))
        return true;
    for (const char32_t* p = U"/-?:().,'+ "; *p; ++p)
        if (*p == c)
            return true;
    return false;
}

// The plain letter of "ç" or an accented vowel, or 0 for any other character.
char16_t letra_simples(char32_t c) {
    // Each row is a plain letter and its accented forms as a null-terminated array.
    static constexpr struct {
        char16_t simples;
        char16_t acentuadas[6];
    } tabela[] = {
        {u'a', u"áàâãä"}, {u'e', u"éèêë"}, {u'i', u"íìîï"}, {u'o', u"óòôõö"}, {u'u', u"úùûü"}, {u'c', u"ç"},
        {u'A', u"ÁÀÂÃÄ"}, {u'E', u"ÉÈÊË"}, {u'I', u"ÍÌÎÏ"}, {u'O', u"ÓÒÔÕÖ"}, {u'U', u"ÚÙÛÜ"}, {u'C', u"Ç"},
    };
    for (const auto& linha : tabela)
        for (const char16_t* a = linha.acentuadas; *a; ++a)
            if (*a == c)
                return linha.simples;
    return 0;
}

// How a replaced character is shown to the user: itself, or its code when it cannot be
// seen (control and other non-printable characters).
QString mostra(char32_t c) {
    if (QChar::isPrint(c))
        return QString::fromUcs4(&c, 1);
    // Gives, for example, "U+0009", with at least four uppercase hexadecimal digits.
    return QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
}

void regista(QStringList& alteracoes, const QString& alteracao) {
    // A character replaced many times gives only one message.
    if (!alteracoes.contains(alteracao))
        alteracoes.append(alteracao);
}

} // namespace

TextoSepa para_sepa(const QString& texto, int maximo) {
    TextoSepa r;
    // Composition turns a letter followed by a combining accent into one code point that the table
    // knows. Marks that do not compose become blanks.
    const QString composto = texto.normalized(QString::NormalizationForm_C);
    r.texto.reserve(composto.size());
    // Code points outside the 16-bit range come through as one char32_t, so each becomes a single
    // blank.
    for (char32_t c : composto.toUcs4()) {
        if (permitido(c)) {
            // Every permitted character is ASCII, so the narrowing cast is exact.
            r.texto.append(QChar(char16_t(c)));
        } else if (const char16_t simples = letra_simples(c)) {
            r.texto.append(QChar(simples));
            regista(r.alteracoes, QStringLiteral("«%1» passou a «%2»").arg(mostra(c), QChar(simples)));
        } else {
            r.texto.append(u' ');
            regista(r.alteracoes, QStringLiteral("«%1» passou a espaço").arg(mostra(c)));
        }
    }
    // A negative maximo is taken as 0, which empties the text. The cut counts characters after
    // replacement.
    const qsizetype limite = qMax(maximo, 0);
    if (r.texto.size() > limite) {
        r.texto.truncate(limite);
        r.alteracoes.append(limite == 1 ? QStringLiteral("cortado a 1 carácter")
                                        : QStringLiteral("cortado a %1 caracteres").arg(limite));
    }
    return r;
}

} // namespace quorvel::app
