/*
 * Drives the database transfer screen (db::frm_transfBD) through clicks and queued dialog results,
 * checking what it shows, what it asks and what reaches the current database. The fixture builds
 * on TransferenciaTest. In SetUp it seeds an active company and applies it to the application
 * state, because both the confirmation text and the main window's caption name that company. File
 * choices are queued in ui.ficheiros and answers in ui.respostas before the click that consumes
 * them, and ui.mensagens and ui.dialogos record what the screen showed.
 */
#include "db/TransferenciaTeste.h"
#include "support/Ecras.h"

#include "app/Estado.h"
#include "db/EmpresaActiva.h"
#include "db/ui/frm_transfBD.h"
#include "main/frm_Utilitarios.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace quorvel;
using namespace quorvel::testes;

namespace {

class TransferScreen : public TransferenciaTest {
protected:
    // Stops when the base setup skipped or failed, so no company is seeded on a database that is
    // not ready.
    void SetUp() override {
        TransferenciaTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_codigo = empresa(QStringLiteral("Sapataria D'Almeida"), QStringLiteral("Null"), true);
        // Applies the seeded company as active with an empty id, so the screen and the caption can
        // read its name.
        db::aplica_empresa_activa({true, m_codigo, QStringLiteral("Sapataria D'Almeida"), QString()});
    }
    static void clica(QWidget* w, const char* nome) {
        QTest::mouseClick(filho<QPushButton>(w, nome), Qt::LeftButton);
    }
    // Chooses the file through "&Seleccionar" (an empty name cancels the dialog).
    void escolhe(QWidget* w, const QString& ficheiro) {
        // The queued name is what the file dialog returns for the click that follows.
        ui.ficheiros.push_back(ficheiro);
        clica(w, "cmd_seleccionar");
    }
    QString base_actual() const { return app::estado().base_dados_terminal; }
    // Code of the company seeded in SetUp.
    QString m_codigo;
};

TEST_F(TransferScreen, ChoosesAsksTransfersAndSummarises) {
    db::frm_transfBD w;
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Transferência/Criação Base de Dados"));
    auto* resultado = filho<QLabel>(&w, "lbl_resultado");
    auto* resultado2 = filho<QLabel>(&w, "lbl_resultado2");
    auto* transferir = filho<QPushButton>(&w, "cmd_transferir");
    // Before a file is chosen, neither the result label nor the transfer button shows.
    EXPECT_FALSE(resultado->isVisible());
    EXPECT_FALSE(transferir->isVisible());
    captura(&w, QStringLiteral("transf_bd_inicio"));

    // Cancelling leaves both hidden, yet the dialog was still opened once with the Access filter.
    escolhe(&w, QString());
    EXPECT_FALSE(resultado->isVisible());
    EXPECT_FALSE(transferir->isVisible());
    ASSERT_EQ(ui.dialogos.size(), 1u);
    EXPECT_EQ(ui.dialogos[0].filtro, QStringLiteral("Base de Dados Access (*.mdb)|*.mdb"));

    const QString origem = copia(jet("TERMINAL.MDB"), QStringLiteral("TERMINAL.MDB"));
    // The name is padded with spaces, but the label shows it without them, so the choice is
    // trimmed.
    escolhe(&w, u' ' + origem + u' ');
    EXPECT_TRUE(resultado->isVisible());
    EXPECT_EQ(resultado->text(), QStringLiteral("A Base de Dados que seleccionou foi: ") + origem);
    EXPECT_TRUE(transferir->isVisible());
    captura(&w, QStringLiteral("transf_bd_escolhida"));

    // Anything but Yes writes nothing.
    ui.respostas.push_back(app::Resposta::Nao);
    clica(&w, "cmd_transferir");
    ASSERT_EQ(ui.mensagens.size(), 1u);
    EXPECT_EQ(ui.mensagens[0].titulo, QStringLiteral("Transferência de Base de Dados"));
    EXPECT_EQ(ui.mensagens[0].texto,
              QStringLiteral("Os registos que estão na Base de Dados ") + origem +
                  QStringLiteral(" vão ser acrescentados à Base de Dados ") + base_actual() +
                  QStringLiteral(".\n\nOs Empregados, Clientes e Fornecedores da Base de Dados ") + origem +
                  QStringLiteral(" ficarão associados à empresa Sapataria D'Almeida na Base de Dados ") +
                  base_actual() + QStringLiteral("\n\nPretende continuar?"));
    // Answering No leaves the clients table empty and shows no result.
    EXPECT_EQ(conta(QStringLiteral("clientes")), 0);
    EXPECT_FALSE(resultado2->isVisible());

    ui.respostas.push_back(app::Resposta::Sim);
    clica(&w, "cmd_transferir");
    // With Yes the three new clients from the source are added; the summary has eight lines,
    // starting with the backup copy made before the transfer, and the busy flag is off afterwards.
    EXPECT_EQ(conta(QStringLiteral("clientes")), 3);
    EXPECT_TRUE(resultado2->isVisible());
    EXPECT_EQ(resultado2->text(),
              QStringLiteral("Os dados foram transferidos para a Base de Dados ") + base_actual());
    const QStringList resumo = filho<QPlainTextEdit>(&w, "txt_resumo")->toPlainText().split(u'\n');
    ASSERT_EQ(resumo.size(), 8);
    EXPECT_EQ(resumo[0], QStringLiteral("Cópia da Base de Dados antes da transferência: ") +
                             bd(QStringLiteral("terminal_20261210_103000.mdb")));
    // One client already existed, so it counts as existing rather than copied or refused.
    EXPECT_EQ(resumo[2], QStringLiteral("clientes: 3 copiados, 1 já existentes, 0 recusados"));
    EXPECT_FALSE(ui.ocupado);
    captura(&w, QStringLiteral("transf_bd_transferida"));
    // Only the two confirmations were shown, so a successful transfer adds no message box.
    EXPECT_EQ(ui.mensagens.size(), 2u);
}

TEST_F(TransferScreen, NothingNewAndBadFilesAreSaid) {
    db::frm_transfBD w;
    w.show();
    auto* resultado2 = filho<QLabel>(&w, "lbl_resultado2");
    // An older database holding only the company that is already here.
    escolhe(&w, copia(app::estado().base_dados_terminal, QStringLiteral("terminal.mdb")));
    // A copy of the current database holds nothing new, so the transfer reports that nothing
    // moved.
    ui.respostas.push_back(app::Resposta::Sim);
    clica(&w, "cmd_transferir");
    EXPECT_EQ(resultado2->text(),
              QStringLiteral(
                  "Não foram transferidos registos, possivelmente a Base de dados origem está vazia, ou os "
                  "registos já existem na Base de Dados destino."));

    const QString texto = app(QStringLiteral("antigas/TERMINAL.MDB"));
    // A line of text in a file named as a database makes the source unreadable.
    escreve(texto, "Codigo;nome\r\n");
    escolhe(&w, texto);
    // A new choice hides the previous result.
    EXPECT_FALSE(resultado2->isVisible());
    ui.respostas.push_back(app::Resposta::Sim);
    clica(&w, "cmd_transferir");
    EXPECT_EQ(resultado2->text(),
              QStringLiteral("Não foram transferidos registos: o ficheiro não é uma Base de Dados "
                             "ou não pode ser lido."));
    // No summary is shown for a file that could not be read.
    EXPECT_FALSE(filho<QPlainTextEdit>(&w, "txt_resumo")->isVisible());
    captura(&w, QStringLiteral("transf_bd_ficheiro_errado"));
}

TEST_F(TransferScreen, MainWindowOpensItAndLeavingSetsTheCaption) {
    arranque::frm_Utilitarios principal;
    ASSERT_TRUE(principal.carrega());
    principal.show();
    // The caption is reset so the check below shows only what leaving appends.
    principal.setWindowTitle(QStringLiteral("Quorvel"));
    principal.findChild<QAction*>(QStringLiteral("mnu_transf_bd"))->trigger();
    auto* ecra = principal.findChild<db::frm_transfBD*>();
    ASSERT_NE(ecra, nullptr);
    EXPECT_TRUE(ecra->isVisible());
    clica(ecra, "cmd_sair");
    // Runs pending deleteLater calls, so the closed screen is gone before findChild looks for it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(principal.findChild<db::frm_transfBD*>(), nullptr);
    EXPECT_EQ(principal.windowTitle(), QStringLiteral("Quorvel - Sapataria D'Almeida"));
    EXPECT_TRUE(ui.mensagens.empty()) << ui.textos().join(u'|').toStdString();
}

} // namespace
