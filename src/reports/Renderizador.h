#pragma once

#include "reports/Relatorios.h"

#include <QString>

#include <vector>

class QPagedPaintDevice;

namespace quorvel::reports {

// Paints documents on a paged device (a PDF writer or a printer), each from a new page
// with its template's page size and margins. False with the reason in erro when the device
// cannot be painted on.
bool desenha_documentos(QPagedPaintDevice& dispositivo, const std::vector<DocumentoRelatorio>& documentos,
                        QString& erro);

// Writes documents into one PDF file through a temporary file in the same folder, so a
// failure leaves no half file. False with the reason (naming the file) in erro.
bool grava_pdf(const QString& caminho, const std::vector<DocumentoRelatorio>& documentos, QString& erro);

// Gathers the documents printed, for one PDF file at the end (command line, tests).
class DestinoPdf final : public DestinoRelatorio {
public:
    bool imprime(const DocumentoRelatorio& doc, QString& erro) override;
    bool grava(const QString& caminho, QString& erro) const { return grava_pdf(caminho, m_documentos, erro); }
    const std::vector<DocumentoRelatorio>& documentos() const { return m_documentos; }

private:
    std::vector<DocumentoRelatorio> m_documentos;
};

// Texts of a template line with the document's fields filled in.
QString preenche_campos(const QString& texto, const DocumentoRelatorio& doc, int pagina, int paginas);

} // namespace quorvel::reports
