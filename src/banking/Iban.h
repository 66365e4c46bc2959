#pragma once

#include <QString>

namespace quorvel::banking {

// IBAN of a Portuguese account: "PT50" followed by its 21-digit NIB (the NIB check digits
// make 50 the IBAN check digits of every valid NIB). "" when nib21 is not 21 ASCII digits.
QString iban_de_nib(const QString& nib21);

// The ISO 13616 check: the first four characters moved to the end, each letter replaced by
// its number (A or a = 10 .. Z or z = 35), and that number mod 97 must be 1. Computed a
// piece at a time, so any length works. False for fewer than 5 characters or any character
// that is not an ASCII letter or digit (blanks included).
bool iban_valido(const QString& iban);

// SEPA creditor identifier from the company's creditor identification: "PT", two check
// digits, "ZZZ" and the identification as 6 digits. An identification of 1 to 5 digits is
// left-padded with "0" to 6 first (it is a number, as the company table keeps it). The check
// digits are 98 minus (identification followed by "PT00", letters as numbers) mod 97; the
// business code "ZZZ" is not part of the computation. "" when id_cred6 is empty, longer than
// 6 characters or holds anything but ASCII digits.
QString identificador_credor_sepa(const QString& id_cred6);

} // namespace quorvel::banking
