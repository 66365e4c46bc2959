#pragma once

#include <QStringList>

namespace quorvel::cli {

// quorvel-cli ordem fornecedores|salarios LINHAS.csv --conta B.B.C.D --data AAAA-MM-DD
// [--codigo-operacao NN] [--nome ORDENANTE] [--pasta DIR] [--pdf SAIDA.pdf]
// [--fim-de-semana]: writes the order file the order screen would write from those lines;
// the exit status.
int comando_ordem(const QStringList& args);

} // namespace quorvel::cli
