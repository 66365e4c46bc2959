#pragma once

#include <QStringList>

namespace quorvel::cli {

// quorvel-cli imprimir FICHEIRO --pdf SAIDA.pdf: the covering letter and the detail listing of
// an existing PS2 file in one PDF file; the exit status.
int comando_imprimir(const QStringList& args);

} // namespace quorvel::cli
