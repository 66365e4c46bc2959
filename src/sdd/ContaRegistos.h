#pragma once

#include <QString>

namespace quorvel::sdd {

// The number of records of a file (pieces of more than 2 characters between line ends); 0
// after a failure (logged as "Function Conta_Registos( Erro nr.").
int Conta_Registos(const QString& caminho);

} // namespace quorvel::sdd
