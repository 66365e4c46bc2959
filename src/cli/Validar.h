#pragma once

#include <QStringList>

namespace quorvel::cli {

// quorvel-cli validar FICHEIRO [--gravar-reparado] [--credor ID]
int comando_validar(const QStringList& args);

} // namespace quorvel::cli
