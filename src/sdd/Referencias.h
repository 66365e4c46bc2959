#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace quorvel::sdd {

// Check digits of a direct-debit reference: the digits are weighted 10^p mod 97 with p
// running down from 16, so 15 digits (creditor identification & 9-digit reference) give
// the ISO 7064 MOD 97-10 digits. A shorter text counts as followed by zeros.
// Returns 2 to 98, or -1 when the text is longer than 17 characters or holds anything but
// a digit (a blank included).
int valor_algoritmo(QStringView digitos);
int valor_algoritmo(QByteArrayView digitos);

// The same as two characters ("08"), or "" on failure.
QString Algoritmo(QStringView digitos);
QString Algoritmo(QByteArrayView digitos);

// The EAN file screen's use: as Algoritmo, and a failure is explained to the user
// ("Não foi possível aplicar o algoritmo de normalização à referência do Devedor!").
QString algoritmo_ficheiro_ean(QStringView digitos);
// Value form of the same, for the validator (-1 after the message).
int valor_algoritmo_ficheiro_ean(QByteArrayView digitos);

// The check digits as the callers that skip blanks take them (the clients screen, the
// collection orders, the EAN creation): blanks before a digit are passed over. "" on
// failure, without a word to the user.
QString algoritmo_sem_brancos(QStringView digitos);

// The normalised (11-digit) form of an internal reference under a creditor identification:
// its first 9 characters, trimmed and left-padded with "0", followed by their check digits
// over the trimmed identification. "" when they cannot be computed (a letter, an
// identification too long), without a word to the user.
QString normaliza_referencia(const QString& referencia, const QString& id_cred);

// The same for a screen: a failure tells the user "Não foi possível normalizar a referência
// introduzida." and is logged.
QString NormalizaReferenciaSDD(const QString& referencia, const QString& id_cred);

// Whether an 11-character authorisation number carries the check digits of its first 9
// under the identification ("000000" when the company has none).
bool autorizacao_consistente(const QString& numero, const QString& id_cred);

} // namespace quorvel::sdd
