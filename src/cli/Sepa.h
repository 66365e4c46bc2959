#pragma once

#include <QStringList>

namespace quorvel::cli {

// quorvel-cli sepa FICHEIRO.ps2 [--saida F.xml] [--data-execucao AAAA-MM-DD] [--bic BIC]
// [--data-assinatura AAAA-MM-DD] [--sequencia FRST|RCUR|OOFF|FNAL]
int comando_sepa(const QStringList& args);

} // namespace quorvel::cli
