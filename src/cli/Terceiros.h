#pragma once

#include <QStringList>

namespace quorvel::db {
class clsBaseDados;
}

namespace quorvel::cli {

// quorvel-cli fornecedores|pessoal listar [--csv] | importar FICHEIRO.csv [--actualizar]:
// the exit status. fornecedores chooses the table.
int comando_terceiros(bool fornecedores, const QStringList& args);

// The program's configuration, reference tables and database (opened on bd) with its active
// company, as the screens have them. False, with the reason on standard error, when the
// work cannot be done.
bool prepara_empresa(db::clsBaseDados& bd);

} // namespace quorvel::cli
