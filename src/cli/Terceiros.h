#pragma once

#include <QStringList>

namespace quorvel::cli {

// quorvel-cli fornecedores|pessoal listar [--csv] | importar FICHEIRO.csv [--actualizar]:
// the exit status. fornecedores chooses the table.
int comando_terceiros(bool fornecedores, const QStringList& args);

} // namespace quorvel::cli
