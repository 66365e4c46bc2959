#pragma once

#include <QStringList>

namespace quorvel::cli {

// quorvel-cli rad importar FICHEIRO: transfers a RAD file into the RAD table for the active
// company as the RAD screen's "&Transferir" does and prints the four counters. The exit
// status: 0 every line transferred; 1 lines refused or the transfer stopped at a line of
// another creditor; 3 the file cannot be read; 4 the database or the company unusable.
int comando_rad(const QStringList& args);

} // namespace quorvel::cli
