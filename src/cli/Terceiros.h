#pragma once

#include <QStringList>

namespace quorvel::cli {

// quorvel-cli fornecedores|pessoal|clientes listar [--csv] | importar FICHEIRO.csv
// [--actualizar]: the exit status. tabela is the command's name, which chooses the table.
int comando_terceiros(const QString& tabela, const QStringList& args);

// Whether a command names one of those tables.
bool e_comando_terceiros(const QString& comando);

} // namespace quorvel::cli
