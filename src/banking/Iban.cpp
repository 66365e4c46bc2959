/*
 * Computes and checks the ISO 13616 mod-97 values used by IBANs and SEPA creditor identifiers
 * without building large numbers. junta_resto folds characters into a running remainder, and each
 * public function feeds it the pieces in the order its check requires.
 */
#include "banking/Iban.h"

#include <QStringView>

namespace quorvel::banking {

namespace {

// Empty text counts as all digits; callers check the length first.
bool so_digitos(QStringView texto) {
    for (QChar c : texto)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Folds the characters of texto into the running remainder mod 97, a digit as one decimal
// digit and a letter as its two-digit number (A = 10 .. Z = 35). False on anything else.
bool junta_resto(QStringView texto, int& resto) {
    // Example: "AB" from 0: A gives 10, then B gives (10 * 100 + 11) % 97 = 41.
    for (QChar c : texto) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9') {
            resto = (resto * 10 + (u - u'0')) % 97;
        } else {
            int valor;
            if (u >= u'A' && u <= u'Z')
                valor = u - u'A' + 10;
            else if (u >= u'a' && u <= u'z')
                valor = u - u'a' + 10;
            else
                return false;
            resto = (resto * 100 + valor) % 97;
        }
    }
    return true;
}

} // namespace

QString iban_de_nib(const QString& nib21) {
    if (nib21.size() != 21 || !so_digitos(nib21))
        return {};
    return QStringLiteral("PT50") + nib21;
}

bool iban_valido(const QString& iban) {
    if (iban.size() < 5)
        return false;
    const QStringView v(iban);
    int resto = 0;
    // The remainder carries from the text after the first four characters into those four, which
    // is the same as moving them to the end.
    return junta_resto(v.sliced(4), resto) && junta_resto(v.first(4), resto) && resto == 1;
}

QString identificador_credor_sepa(const QString& id_cred6) {
    if (id_cred6.isEmpty() || id_cred6.size() > 6 || !so_digitos(id_cred6))
        return {};
    const QString id = id_cred6.rightJustified(6, u'0');
    int resto = 0;
    junta_resto(id, resto);
    junta_resto(u"PT00", resto);
    // Example: "123" pads to "000123", whose remainder followed by "PT00" is 44, so the digits are
    // 54 and the result is "PT54ZZZ000123". The remainder is 0 to 96, so the value is 2 to 98 and
    // always two digits.
    const int digitos = 98 - resto;
    return QStringLiteral("PT") + QChar(u'0' + digitos / 10) + QChar(u'0' + digitos % 10) +
           QStringLiteral("ZZZ") + id;
}

} // namespace quorvel::banking
