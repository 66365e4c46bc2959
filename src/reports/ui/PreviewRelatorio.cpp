/*
 * Shows a staged document in Qt's print preview dialog, painting it through desenha_documentos
 * whenever the dialog asks. DestinoPreview sends each document it is given to that preview under
 * its parent widget.
 */
#include "reports/ui/PreviewRelatorio.h"

#include "reports/Renderizador.h"

#include <QPrinter>
#include <QPrintPreviewDialog>

namespace quorvel::reports {

bool mostra_preview(const DocumentoRelatorio& doc, QWidget* pai, QString& erro) {
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setDocName(doc.modelo.ficheiro);
    QPrintPreviewDialog dialogo(&impressora, pai);
    dialogo.setObjectName(QStringLiteral("preview_relatorio"));
    dialogo.setWindowTitle(QStringLiteral("Pré-visualização"));
    bool ok = true;
    // paintRequested may fire more than once; any failed paint leaves ok false.
    QObject::connect(&dialogo, &QPrintPreviewDialog::paintRequested, &dialogo, [&](QPrinter* p) {
        if (!desenha_documentos(*p, {doc}, erro))
            ok = false;
    });
    dialogo.exec();
    return ok;
}

bool DestinoPreview::imprime(const DocumentoRelatorio& doc, QString& erro) {
    return mostra_preview(doc, m_pai, erro);
}

} // namespace quorvel::reports
