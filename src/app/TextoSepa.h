#pragma once

#include <QString>
#include <QStringList>

namespace quorvel::app {

// A name or reference made fit for a SEPA message, with what had to change.
struct TextoSepa {
    QString texto;
    // Each distinct change once, in the order first met, in Portuguese for the user
    // ("«ç» passou a «c»", "«€» passou a espaço", "cortado a 70 caracteres").
    QStringList alteracoes;
};

// Limits texto to the SEPA character set: letters a-z A-Z, digits, / - ? : ( ) . , ' + and
// blank are kept; "ç"/"Ç" becomes "c"/"C" and an accented vowel its plain vowel (same case);
// any other character (a character outside the BMP counts as one) becomes a blank. The text
// is put in composed form first, so a vowel followed by a combining accent counts as the
// accented vowel. The result is then cut to maximo characters (none when maximo < 1).
TextoSepa para_sepa(const QString& texto, int maximo);

} // namespace quorvel::app
