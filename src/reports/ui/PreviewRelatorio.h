#pragma once

#include "reports/Relatorios.h"

class QWidget;

namespace quorvel::reports {

// The program's report destination: each document opens in a print preview window, from
// which the user prints it or saves it as PDF.
class DestinoPreview final : public DestinoRelatorio {
public:
    explicit DestinoPreview(QWidget* pai = nullptr) : m_pai(pai) {}
    bool imprime(const DocumentoRelatorio& doc, QString& erro) override;

private:
    QWidget* m_pai;
};

// Shows a staged document in the print preview window and returns when it is closed.
// False with the reason in erro when the document cannot be painted.
bool mostra_preview(const DocumentoRelatorio& doc, QWidget* pai, QString& erro);

} // namespace quorvel::reports
