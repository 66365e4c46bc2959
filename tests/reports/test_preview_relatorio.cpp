/*
 * Checks that a staged listing, printed to the preview destination, opens a modal preview window
 * showing its pages. The fixture prepares the report database for network VRZ. The test stages a
 * heading and three detail lines, then uses a timer to inspect and close the window, so that the
 * print call can return.
 */
#include "app/Estado.h"
#include "db/clsBaseDados.h"
#include "db/Esquema.h"
#include "reports/ModeloRelatorio.h"
#include "reports/Relatorios.h"
#include "reports/ui/PreviewRelatorio.h"
#include "support/Fixture.h"

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTimer>

namespace quorvel::reports {
namespace {

class ReportPreview : public testes::QuorvelTest {
protected:
    void SetUp() override {
        QuorvelTest::SetUp();
        app::estado().rede_activa = QStringLiteral("VRZ");
        db::manutencaodeBD();
    }
    DestinoPreview destino;
};

// A listing opens in the preview window with its pages painted; closing the window ends the
// print as done.
TEST_F(ReportPreview, ListingOpensInThePreviewWindow) {
    {
        db::clsBaseDados bd;
        ASSERT_TRUE(bd.AbrirSemAviso(app::estado().base_dados_report));
        EncenacaoRelatorio enc(bd);
        enc.comeca();
        enc.cabecalho(
            {QStringLiteral("cab1"), QStringLiteral("cab2")},
            {QStringLiteral("Detalhe de Ficheiro PS2 criado"), QStringLiteral("    Nome : ORDEM.for")});
        for (int n = 2; n <= 4; ++n)
            enc.linha(n, QStringLiteral(" 0035      0001     linha %1").arg(n));
        enc.conclui();
    }

    // Stays -1 if the timer never finds the window, so the page check fails instead of passing by
    // default.
    int paginas = -1;
    QString titulo;
    // Looks for the window from inside its own event loop, until it is there.
    QTimer procura;
    procura.setInterval(5);
    QObject::connect(&procura, &QTimer::timeout, [&] {
        auto* janela = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        if (!janela || !janela->isVisible())
            return;
        procura.stop();
        titulo = janela->objectName();
        if (auto* w = janela->findChild<QPrintPreviewWidget*>())
            paginas = w->pageCount();
        captura(janela, QStringLiteral("preview_listagem"));
        // Rejecting the window is what closes it; the run is still expected to return 0.
        janela->reject();
    });
    procura.start();
    QString erro;
    EXPECT_EQ(executa_relatorio(caminho_modelo(modelo_listagem), destino, erro), 0) << erro.toStdString();
    EXPECT_EQ(titulo, QStringLiteral("preview_relatorio"));
    EXPECT_EQ(paginas, 1);
    // Nothing may have been recorded in ui.textos() during the run.
    EXPECT_TRUE(ui.textos().isEmpty());
}

} // namespace
} // namespace quorvel::reports
