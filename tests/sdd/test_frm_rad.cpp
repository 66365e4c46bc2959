/*
 * Drives the RAD reception screen through its widgets. Each test writes a RAD file, queues its
 * path as the file dialog's answer and opens the screen as the menu does. It then clicks buttons
 * and checks visible widgets, the four counters, the messages recorded in ui and rows in the RAD
 * table. Every path in ui.ficheiros must be queued before the screen asks for a file. Screens are
 * closed through fecha, whose deferred-delete flush lets a null QPointer prove the window was
 * destroyed.
 */
#include "sdd/ui/frm_RAD.h"

#include "app/ui/GrelhaMarcavel.h"
#include "db/EmpresaActiva.h"
#include "reports/Renderizador.h"
#include "sdd/RadTeste.h"
#include "support/Ecras.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace quorvel::sdd {
namespace {

using testes::ficheiro_rad;
using testes::filho;
using testes::linha_rad;

// Fixture that makes company A the active one before every test, so each screen opens while A is
// active and the company-switch test can change it afterwards.
class FrmRad : public testes::RadTest {
protected:
    void SetUp() override {
        RadTest::SetUp();
        db::aplica_empresa_activa(empresa_a());
    }
    // Opens the screen as the menu does, choosing the file in its dialog.
    QPointer<frm_RAD> abre(const QByteArray& conteudo, const QString& nome = QStringLiteral("RAD01.txt")) {
        escreve(app("RAD/") + nome, conteudo);
        // The scripted dialog returns this path, so the screen opens already on the file without a
        // user choice.
        ui.ficheiros.push_back(app("RAD/") + nome);
        QPointer<frm_RAD> e = abre_frm_RAD();
        e->defineEspera(200);
        return e;
    }
    // Joins the counters as lines/new/changed/not transferred. For example, 3/2/0/1 after the
    // first transfer below means three lines read, two inserted, none altered and one rejected.
    static QString contadores(QWidget* e) {
        QStringList t;
        for (const char* n : {"txt_linhas", "txt_novos", "txt_alterados", "txt_nao_transferidos"})
            t << filho<QLineEdit>(e, n)->text();
        return t.join(u'/');
    }
    // isVisibleTo(e) judges the widget's own shown or hidden state within the screen, so it works
    // even when the test window itself is never shown.
    static bool visivel(QWidget* e, const char* nome) { return filho<QWidget>(e, nome)->isVisibleTo(e); }
    // The guard skips a screen already destroyed. Sending DeferredDelete events runs any
    // deleteLater the close queued, so the pointer is null afterwards when the screen deletes
    // itself.
    static void fecha(QPointer<frm_RAD>& e) {
        if (e)
            e->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(FrmRad, OpensOnTheChosenFileAndTransfersIt) {
    auto e =
        abre(ficheiro_rad({linha_rad("123456", testes::nib_a), "curta", linha_rad("123456", testes::nib_b)}));
    ASSERT_TRUE(e);
    EXPECT_EQ(ui.dialogos.at(0).pasta, app("RAD"));
    EXPECT_TRUE(
        ui.dialogos.at(0).filtro.startsWith(QStringLiteral("Recepção de Autorizações de Débito - RAD")));
    EXPECT_EQ(filho<QLineEdit>(e, "txt_nome_ficheiro")->text(), QStringLiteral("RAD01.txt"));
    // With a file chosen at opening, the select button is hidden and the counters stay hidden
    // until a transfer runs.
    EXPECT_FALSE(visivel(e, "cmd_seleccionar"));
    EXPECT_FALSE(visivel(e, "txt_linhas"));
    EXPECT_TRUE(visivel(e, "cmd_transferir"));
    captura(e, QStringLiteral("frm_RAD_aberto"));

    filho<QPushButton>(e, "cmd_transferir")->click();
    EXPECT_EQ(ui.textos(), QStringList{QStringLiteral("LINHA 2 INCOMPLETA. NÃO VAI SER TRANSFERIDA!")});
    // Three lines read, the two full ones inserted, the short one not transferred.
    EXPECT_EQ(contadores(e), QStringLiteral("3/2/0/1"));
    EXPECT_TRUE(visivel(e, "txt_linhas"));
    EXPECT_FALSE(visivel(e, "lbl_progresso"));
    EXPECT_FALSE(visivel(e, "cmd_cancelar"));
    EXPECT_TRUE(filho<QPushButton>(e, "cmd_sair")->isEnabled());
    captura(e, QStringLiteral("frm_RAD_transferido"));

    ui.mensagens.clear();
    filho<QPushButton>(e, "cmd_transferir")->click();
    // Transferring the same file again counts both full lines as altered, and the table still
    // holds only two rows.
    EXPECT_EQ(contadores(e), QStringLiteral("3/0/2/1"));
    EXPECT_EQ(linhas(QStringLiteral("select count(*) from RAD")), QStringList{QStringLiteral("2")});
    fecha(e);
    EXPECT_TRUE(e.isNull());
}

TEST_F(FrmRad, WorksForTheCompanyItWasOpenedFor) {
    auto e = abre(ficheiro_rad({linha_rad("123456", testes::nib_a), linha_rad("654321", testes::nib_b)}));
    // Another company made active meanwhile changes nothing for this screen.
    db::aplica_empresa_activa(empresa_b());
    filho<QPushButton>(e, "cmd_transferir")->click();
    ASSERT_EQ(ui.mensagens.size(), 1u);
    EXPECT_TRUE(
        ui.mensagens[0].texto.startsWith(QStringLiteral("IDENTIFICAÇÃO DO CREDOR 654321 NA LINHA 2 ")));
    EXPECT_EQ(e->ultimo_fim(), FimTransferencia::CredorAlheio);
    EXPECT_FALSE(visivel(e, "txt_linhas"));
    EXPECT_FALSE(visivel(e, "lbl_novos"));
    EXPECT_EQ(linhas(QStringLiteral("select ID_CRED from RAD")), QStringList{QStringLiteral("123456")});
    fecha(e);
}

TEST_F(FrmRad, ConsultsTheFileAndTheTable) {
    // Another company's authorisation is in the table already.
    executa(
        QStringLiteral("insert into FicheirosRAD (nomefich, data) values ('B.txt', '2026-12-01 09:00:00')"));
    // This row points at file code 1, which the grid later shows as B.txt, so the table holds rows
    // of more than one creditor.
    executa(QStringLiteral("insert into RAD (ID_CRED, NIBDEV, CODIGOFICH) values ('654321', ?, 1)"),
            {QString::fromLatin1(testes::nib_c)});
    auto e =
        abre(ficheiro_rad({linha_rad("123456", testes::nib_a), "curta", linha_rad("123456", testes::nib_b)}));
    filho<QPushButton>(e, "cmd_consultar_ficheiro")->click();
    // Consulting lists the file without transferring it, so the short line is reported as not
    // listed and the counters stay 0/0/0/0.
    EXPECT_EQ(ui.textos(), QStringList{QStringLiteral("LINHA 2 INCOMPLETA. NÃO VAI SER LISTADA!")});
    auto* gf = filho<app::GrelhaMarcavel>(e, "GridFich");
    EXPECT_EQ(filho<QStackedWidget>(e, "pnl_paineis")->currentWidget()->objectName(),
              QStringLiteral("pnl_lista_ficheiro"));
    // Two rows, because the short line is left out.
    EXPECT_EQ(gf->linhas(), 2);
    // Column 13 of row 1 holds the debtor NIB of the third file line.
    EXPECT_EQ(gf->valor(1, 13), QString::fromLatin1(testes::nib_b));
    EXPECT_TRUE(gf->isColumnHidden(19));
    EXPECT_EQ(contadores(e), QStringLiteral("0/0/0/0"));
    EXPECT_FALSE(visivel(e, "cmd_consultar_bd"));
    EXPECT_FALSE(visivel(e, "cmd_sair"));
    gf->MarcaLinha(1);
    EXPECT_EQ(gf->linha_marcada(), 1);
    captura(e, QStringLiteral("frm_RAD_ficheiro"));
    filho<QPushButton>(e, "cmd_sair_ficheiro")->click();
    EXPECT_TRUE(visivel(e, "cmd_consultar_bd"));

    // Transferring first puts A's two rows in the table, beside the row inserted above.
    filho<QPushButton>(e, "cmd_transferir")->click();
    filho<QPushButton>(e, "cmd_consultar_bd")->click();
    auto* gb = filho<app::GrelhaMarcavel>(e, "GridBD");
    ASSERT_EQ(gb->linhas(), 3); // every company's rows
    QStringList credores;
    for (int i = 0; i < gb->linhas(); ++i)
        credores << gb->valor(i, 5) + u'|' + gb->valor(i, 19);
    credores.sort();
    EXPECT_EQ(credores, QStringList({QStringLiteral("123456|RAD01.txt"), QStringLiteral("123456|RAD01.txt"),
                                     QStringLiteral("654321|B.txt")}));
    captura(e, QStringLiteral("frm_RAD_base_dados"));
    filho<QPushButton>(e, "cmd_sair_bd")->click();
    fecha(e);
}

TEST_F(FrmRad, PrintsTheFileAndOpensHelp) {
    auto e = abre(ficheiro_rad({linha_rad("123456", testes::nib_a)}));
    reports::DestinoPdf pdf;
    // The print goes to an in-memory PDF destination, holding one document with one line for the
    // one-record file.
    e->define_destino(&pdf);
    filho<QPushButton>(e, "cmd_imprimir")->click();
    ASSERT_EQ(pdf.documentos().size(), 1u);
    EXPECT_EQ(pdf.documentos()[0].linhas.size(), 1u);
    filho<QPushButton>(e, "cmd_consultar_ficheiro")->click();
    filho<QPushButton>(e, "cmd_ajuda_ficheiro")->click();
    // The help button from the file panel opens RAD.html, recorded in ui.enderecos.
    EXPECT_EQ(ui.enderecos, QStringList{app("RAD.html")});
    fecha(e);
}

TEST_F(FrmRad, CancelStopsTheTransferKeepingWhatWasTransferred) {
    QList<QByteArray> l;
    for (int i = 0; i < 300; ++i)
        l << linha_rad("123456", QByteArray::number(i).rightJustified(21, '0'));
    auto e = abre(ficheiro_rad(l));
    e->define_intervalo(0);
    // Pressed as soon as the transfer first lets events run.
    QTimer::singleShot(0, e, [&] {
        EXPECT_TRUE(visivel(e, "cmd_cancelar"));
        EXPECT_FALSE(filho<QPushButton>(e, "cmd_sair")->isEnabled());
        EXPECT_EQ(filho<QLabel>(e, "lbl_progresso")->text(), QStringLiteral("Em processo..."));
        captura(e, QStringLiteral("frm_RAD_em_processo"));
        filho<QPushButton>(e, "cmd_cancelar")->click();
    });
    filho<QPushButton>(e, "cmd_transferir")->click();
    EXPECT_EQ(e->ultimo_fim(), FimTransferencia::Cancelada);
    const QString feitas = filho<QLineEdit>(e, "txt_linhas")->text();
    // Every line read before the stop was new and none was rejected, so the counters read n/n/0/0.
    EXPECT_EQ(contadores(e), feitas + u'/' + feitas + QStringLiteral("/0/0"));
    EXPECT_LT(feitas.toInt(), 300);
    // The table holds exactly the lines read, so rows written before cancelling stay.
    EXPECT_EQ(linhas(QStringLiteral("select count(*) from RAD")), QStringList{feitas});

    // Closing the window during a transfer stops it first.
    QTimer::singleShot(0, e, [&] { e->close(); });
    // This transfer is interrupted by the close queued just above. The flush then destroys the
    // screen.
    filho<QPushButton>(e, "cmd_transferir")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(e.isNull());
}

TEST_F(FrmRad, CancelledDialogKeepsTheSelectButtonAndAMissingFileCloses) {
    // An empty path stands for a closed dialog. The screen stays open, showing the select button
    // and no transfer button.
    ui.ficheiros.push_back(QString());
    QPointer<frm_RAD> e = abre_frm_RAD();
    ASSERT_TRUE(e);
    EXPECT_TRUE(visivel(e, "cmd_seleccionar"));
    EXPECT_FALSE(visivel(e, "cmd_transferir"));
    ui.ficheiros.push_back(app("RAD/nao_existe.txt"));
    filho<QPushButton>(e, "cmd_seleccionar")->click();
    EXPECT_EQ(ui.textos(), QStringList{QStringLiteral("O Ficheiro não existe!")});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A chosen path that does not exist gets a message, and the screen deletes itself.
    EXPECT_TRUE(e.isNull());
}

} // namespace
} // namespace quorvel::sdd
