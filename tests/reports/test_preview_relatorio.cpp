#include "app/Estado.h"
#include "banking/Tabelas.h"
#include "db/Esquema.h"
#include "orders/ImpressaoPS2.h"
#include "reports/Relatorios.h"
#include "reports/ui/PreviewRelatorio.h"
#include "support/FicheirosTeste.h"
#include "support/Fixture.h"

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTimer>

namespace quorvel::reports {
namespace {

using namespace orders;

class ReportPreview : public testes::QuorvelTest {
protected:
    void SetUp() override {
        QuorvelTest::SetUp();
        app::estado().rede_activa = QStringLiteral("VRZ");
        db::manutencaodeBD();
        banking::CARREGA_CODOPE();
    }
    DestinoPreview destino;
};

// The listing opens in the preview window with its pages painted; closing the window ends the
// print as done.
TEST_F(ReportPreview, ListingOpensInThePreviewWindow) {
    escreve(bd("ORDEM.for"), testes::ficheiro_ps2(3));
    DadosImpressao d;
    QString erro;
    ASSERT_TRUE(dados_de_ficheiro(bd("ORDEM.for"), d, erro));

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
        janela->reject();
    });
    procura.start();
    EXPECT_EQ(imprime_detlh_ps2(d, destino), 1);
    EXPECT_EQ(titulo, QStringLiteral("preview_relatorio"));
    EXPECT_EQ(paginas, 1);
    EXPECT_TRUE(ui.textos().isEmpty());
}

} // namespace
} // namespace quorvel::reports
