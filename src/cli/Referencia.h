#pragma once

#include <QStringList>

namespace quorvel::cli {

// quorvel-cli referencia CREDOR REFERENCIA: prints the normalised (11-digit) reference of an
// internal reference under a creditor identification. The exit status: 0 printed; 1 it cannot
// be normalised (told on standard error); 64 bad arguments.
int comando_referencia(const QStringList& args);

} // namespace quorvel::cli
