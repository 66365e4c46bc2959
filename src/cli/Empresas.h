#pragma once

#include <QStringList>

namespace quorvel::cli {

// quorvel-cli empresas listar [--csv] | activar CODIGO: the exit status.
int comando_empresas(const QStringList& args);

} // namespace quorvel::cli
