#pragma once

#include <QString>

namespace quorvel::reports {
class DestinoRelatorio;
}

namespace quorvel::sdd {

// Stages the covering letter of an EAN file (the "carta_ean" lines of the network's letter
// template, with the file's name and its number of records) and prints it on destino. 1
// when printed, or when the report database could not be opened (the user was told); 0
// after any other failure (shown and logged as "Function imprime_carta_ean( Erro nr.").
int imprime_carta_ean(const QString& ficheiro, reports::DestinoRelatorio& destino);

// Stages the detail listing of an EAN file (one line per record) and prints it on destino
// through the listing template. 1 or 0 as the letter.
int imprime_detlh_ean(const QString& ficheiro, reports::DestinoRelatorio& destino);

// One record as the listing prints it (82 characters for a record of 60).
QString linha_listagem_ean(const QString& registo);

} // namespace quorvel::sdd
