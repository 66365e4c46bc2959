#pragma once

#include <QStringList>

namespace quorvel::cli {

// quorvel-cli validar FICHEIRO [--gravar-reparado] [--credor ID]: the exit status.
int comando_validar(const QStringList& args);

// Prints the fault and the usage on standard error; the bad-arguments status.
int erro_uso(const QString& motivo);

} // namespace quorvel::cli
