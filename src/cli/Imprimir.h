#pragma once

#include "cli/CliInterface.h"
#include "reports/Renderizador.h"

#include <QStringList>

namespace quorvel::cli {

// For one command: messages on standard error, questions answered as asked, and the
// destination that collects the documents printed for a PDF file. The messages are
// uninstalled at the end.
class SessaoImpressao final {
public:
    explicit SessaoImpressao(bool responde_sim);
    ~SessaoImpressao();
    SessaoImpressao(const SessaoImpressao&) = delete;
    SessaoImpressao& operator=(const SessaoImpressao&) = delete;
    reports::DestinoPdf& destino() { return m_destino; }

private:
    CliInterface m_ui;
    reports::DestinoPdf m_destino;
};

// quorvel-cli imprimir FICHEIRO --pdf SAIDA.pdf: the covering letter and the detail listing of
// an existing PS2 file in one PDF file; the exit status.
int comando_imprimir(const QStringList& args);

} // namespace quorvel::cli
