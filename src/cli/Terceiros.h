#pragma once

#include <QStringList>

namespace quorvel::db {
class clsBaseDados;
struct EmpresaActiva;
} // namespace quorvel::db

namespace quorvel::cli {

// quorvel-cli fornecedores|pessoal listar [--csv] | importar FICHEIRO.csv [--actualizar]:
// the exit status. fornecedores chooses the table.
int comando_terceiros(bool fornecedores, const QStringList& args);

// The program's configuration, reference tables and database (opened on bd), and its active
// company (into empresa), which the command then works for. False, with the reason on
// standard error, when the work cannot be done.
bool prepara_empresa(db::clsBaseDados& bd, db::EmpresaActiva& empresa);

} // namespace quorvel::cli
