/*
 * Tests for the main window. They cover start-up: a first start that creates its database files,
 * and a start ended by a broken database or missing wallpaper images. They also cover the menu and
 * tool-bar captions, which function groups the active company and its creditor identification
 * enable, exit confirmation, closing of the registered active data screen, launching of outside
 * programs and addresses, and the status bar. The ui test double records each message, file
 * dialog, program and address, and answers questions from the queues ui.respostas and ui.ficheiros
 * in the order they were pushed. app::estado() holds the active company and the active screen code
 * (janela_activa), so a window built by abre() reflects whatever the database held at that moment.
 * A second fixture triggers every screen entry inside a running event loop and checks that only
 * one data screen is visible at a time.
 */
#include "support/FicheirosTeste.h"
#include "support/Fixture.h"

#include "app/Estado.h"
#include "app/ui/Servicos.h"
#include "main/frm_Utilitarios.h"
#include "db/Esquema.h"
#include "db/clsBaseDados.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

using namespace quorvel;
using quorvel::testes::QuorvelTest;

namespace {

// Each test runs on the folders and database that QuorvelTest prepares, so a helper that writes to
// the database needs the schema to exist already.
class FrmUtilitarios : public QuorvelTest {
protected:
    // Builds a new window and loads it from the current database. A failed carrega() is recorded
    // as a test failure, but the window is still returned, so the caller goes on with it.
    std::unique_ptr<arranque::frm_Utilitarios> abre() {
        auto w = std::make_unique<arranque::frm_Utilitarios>();
        EXPECT_TRUE(w->carrega());
        return w;
    }
    // Looks the action up by objectName among all descendants. EXPECT rather than ASSERT is used
    // because ASSERT cannot return a pointer. An unknown name is reported and null is returned.
    QAction* accao(QWidget* w, const char* nome) {
        auto* a = w->findChild<QAction*>(QLatin1String(nome));
        EXPECT_NE(a, nullptr) << nome;
        return a;
    }
    // Returns null for an unknown name; disponiveis() uses the result directly, so every name it
    // lists must exist.
    QMenu* menu(QWidget* w, const char* nome) { return w->findChild<QMenu*>(QLatin1String(nome)); }
    // Inserts a row already flagged Activa and makes its generated CodigoEmpr the chosen company.
    // The table must exist, which is why tests call abre() once before this. A failing ASSERT here
    // leaves only this helper, not the test.
    void empresa(const QString& nome, const QVariant& id_cred) {
        db::clsBaseDados bd;
        ASSERT_TRUE(bd.AbrirSemAviso(app::estado().base_dados_terminal));
        const auto codigo = bd.InsereComId(QStringLiteral("Insert into empresas (DesignacaoEmpr, Id_Cred, Activa) "
                                                          "values (?, ?, TRUE)"),
                                           {nome, id_cred}, QStringLiteral("CodigoEmpr"));
        ASSERT_TRUE(codigo.has_value());
        escolhe_empresa(*codigo);
    }
    // Which of the function groups can be used.
    QStringList disponiveis(QWidget* w) {
        // Menus count as usable when their menuAction is enabled. The list holds the menus first
        // and the plain actions second, each in the order given here, so the expected lists must
        // follow that order.
        QStringList out;
        for (const char* m : {"mnu_manut_ficheiros", "mnu_gestao_bd", "mnu_criacao_ps2", "mnu_seleccao_empresas",
                              "mnu_ean", "mnu_rad", "mnu_sdd", "mnu_ardenet"})
            if (menu(w, m)->menuAction()->isEnabled())
                out << QLatin1String(m);
        for (const char* a : {"mnu_conversor", "mnu_transf_bd", "mnu_manut_contas", "tlb_manut_fornecedores",
                              "tlb_clientes", "tlb_criar_salarios", "tlb_conversor", "tlb_ajuda", "tlb_informacao",
                              "tlb_sair"})
            if (accao(w, a)->isEnabled())
                out << QLatin1String(a);
        return out;
    }
};

// With an empty folder and no company, only company selection, help, information and exit are
// usable.
TEST_F(FrmUtilitarios, FirstStartWithoutCompany) {
    SO_FICHEIRO("checks the database file the first start makes");
    auto w = abre();
    // Nothing follows the trailing space because no company name exists to append.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Quorvel "));
    EXPECT_TRUE(QFileInfo::exists(bd("terminal.mdb")));
    EXPECT_TRUE(QFileInfo::exists(bd("report.mdb")));
    EXPECT_EQ(disponiveis(w.get()), (QStringList{QStringLiteral("mnu_seleccao_empresas"), QStringLiteral("tlb_ajuda"),
                                                 QStringLiteral("tlb_informacao"), QStringLiteral("tlb_sair")}));
    EXPECT_TRUE(ui.mensagens.empty()) << ui.textos().join(u'|').toStdString();
    // The start writes at least one line to the log even when it succeeds.
    EXPECT_FALSE(linhas_log().isEmpty());
    w->showMaximized();
    captura(w.get(), QStringLiteral("frm_Utilitarios_sem_empresa"));
}

TEST_F(FrmUtilitarios, MenusAndToolBarCaptions) {
    auto w = abre();
    QStringList menus;
    for (QAction* a : w->menuBar()->actions())
        menus << a->text();
    EXPECT_EQ(menus, (QStringList{QStringLiteral("Manut. Ficheiros"), QStringLiteral("Gestão Base Dados"),
                                  QStringLiteral("Criação Ficheiros PS2"), QStringLiteral("Conversor  PS2"),
                                  QStringLiteral("Selecção de Empresas"), QStringLiteral("Transf.  Base Dados"),
                                  QStringLiteral("Manut. de Contas"), QStringLiteral("EAN"), QStringLiteral("RAD"),
                                  QStringLiteral("SDD Referências"), QStringLiteral("ardenet ")}));
    QStringList entradas;
    for (QAction* a : menu(w.get(), "mnu_manut_ficheiros")->actions())
        entradas << a->text() + (a->isVisible() ? QString() : QStringLiteral(" (oculta)"));
    EXPECT_EQ(entradas, (QStringList{QStringLiteral("Ordens Diversas (oculta)"),
                                     QStringLiteral("Pagamento a Fornecedores"), QStringLiteral("Cobranças"),
                                     QStringLiteral("Salários"), QStringLiteral("Validação de Ficheiros"),
                                     QStringLiteral("Exportar SEPA (XML)…")}));
    QStringList ardenet;
    for (QAction* a : menu(w.get(), "mnu_ardenet")->actions())
        ardenet << a->text();
    EXPECT_EQ(ardenet, (QStringList{QStringLiteral("Pagamentos/Cobranças"), QStringLiteral("Autorizações Débito (EAN)"),
                                    QStringLiteral("Download RAD"), QStringLiteral("Ajuda")}));

    QStringList dicas;
    // Separators and actions without a tooltip or objectName are left out, so only named buttons
    // are compared.
    for (QAction* a : w->findChild<QToolBar*>(QStringLiteral("tlb_barra"))->actions())
        if (!a->isSeparator() && !a->toolTip().isEmpty() && !a->objectName().isEmpty())
            dicas << a->toolTip();
    EXPECT_EQ(dicas, (QStringList{
                         QStringLiteral("Manutenção de Ficheiros de Pagamento a Fornecedores"),
                         QStringLiteral("Manutenção de Ficheiros de Cobranças"),
                         QStringLiteral("Manutenção de Ficheiros de Salários"),
                         QStringLiteral("Gestão Base de Dados de Clientes"),
                         QStringLiteral("Gestão Base de Dados de Fornecedores"),
                         QStringLiteral("Gestão Base de Dados de Pessoal"), QStringLiteral("Criação de PS2 - Fornecedores"),
                         QStringLiteral("Criação de PS2 - Cobranças"), QStringLiteral("Criação de PS2 - Salários "),
                         QStringLiteral("Aplicação de conversão para PS2"), QStringLiteral("Ajuda"),
                         QStringLiteral("Informação"), QStringLiteral("Sair da Aplicação")}));
}

TEST_F(FrmUtilitarios, ActiveCompanyEnablesByItsCreditorIdentification) {
    // This first window is dropped at once. It is needed only so that empresa() finds the empresas
    // table.
    abre(); // creates the schema
    // A null creditor identification leaves id_cred_empresa empty. EAN and SDD stay disabled while
    // the other groups checked here are enabled.
    empresa(QStringLiteral("Sapataria D'Almeida"), QVariant());
    auto w = abre();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Quorvel - Sapataria D'Almeida"));
    EXPECT_EQ(app::estado().designacao_empresa, QStringLiteral("Sapataria D'Almeida"));
    EXPECT_EQ(app::estado().id_cred_empresa, QString());
    auto d = disponiveis(w.get());
    EXPECT_FALSE(d.contains(QStringLiteral("mnu_ean")));
    EXPECT_FALSE(d.contains(QStringLiteral("mnu_sdd")));
    EXPECT_TRUE(d.contains(QStringLiteral("mnu_transf_bd")));
    EXPECT_TRUE(d.contains(QStringLiteral("tlb_conversor")));
    EXPECT_TRUE(d.contains(QStringLiteral("mnu_ardenet")));

    // The literal text "Null" and a blank string are two more forms of a missing identification,
    // and each one keeps RAD disabled. A fresh window is built after each update because a window
    // reads the company only when it loads.
    for (const QVariant& semId : {QVariant(QStringLiteral("Null")), QVariant(QStringLiteral("  "))}) {
        db::clsBaseDados bd;
        ASSERT_TRUE(bd.AbrirSemAviso(app::estado().base_dados_terminal));
        ASSERT_TRUE(bd.ExecutarCmd(QStringLiteral("Update empresas set Id_Cred=?"), {semId}));
        EXPECT_FALSE(disponiveis(abre().get()).contains(QStringLiteral("mnu_rad")));
    }
    {
        db::clsBaseDados bd;
        ASSERT_TRUE(bd.AbrirSemAviso(app::estado().base_dados_terminal));
        ASSERT_TRUE(bd.ExecutarCmd(QStringLiteral("Update empresas set Id_Cred=?"), {QStringLiteral("123456")}));
    }
    // Assigning w destroys the earlier window. The new one loads the identification just written
    // and enables the groups that depend on it.
    w = abre();
    EXPECT_EQ(app::estado().id_cred_empresa, QStringLiteral("123456"));
    d = disponiveis(w.get());
    for (const char* m : {"mnu_ean", "mnu_rad", "mnu_sdd", "mnu_manut_ficheiros", "mnu_manut_contas"})
        EXPECT_TRUE(d.contains(QLatin1String(m))) << m;
    w->showMaximized();
    captura(w.get(), QStringLiteral("frm_Utilitarios_empresa_activa"));
}

TEST_F(FrmUtilitarios, WallpaperFollowsScreenHeight) {
    auto w = abre();
    // A height of 600 selects VRZWALL8; 599, 768 and 1080 all select VRZWALL1.
    w->cfg_wall(600);
    EXPECT_TRUE(w->findChild<QWidget*>(QStringLiteral("fundo"))->property("imagem").toString().endsWith(
        QStringLiteral("/BMP/VRZWALL8.GIF")));
    for (int altura : {599, 768, 1080}) {
        w->cfg_wall(altura);
        EXPECT_TRUE(w->findChild<QWidget*>(QStringLiteral("fundo"))->property("imagem").toString().endsWith(
            QStringLiteral("/BMP/VRZWALL1.GIF")))
            << altura;
    }
    EXPECT_TRUE(w->findChild<QLabel*>(QStringLiteral("img_wolm"))->isVisibleTo(w.get()));
    EXPECT_TRUE(ui.mensagens.empty());
}

TEST_F(FrmUtilitarios, MissingWallpaperEndsTheStart) {
    // With both images gone, carrega() fails and shows two messages in order: the cfg_wall error
    // first, then the general anomaly notice. The log's last line comes from the image check.
    QFile::remove(app("BMP/VRZWALL1.GIF"));
    QFile::remove(app("BMP/VRZWALL8.GIF"));
    arranque::frm_Utilitarios w;
    EXPECT_FALSE(w.carrega());
    const auto t = ui.textos();
    ASSERT_EQ(t.size(), 2) << t.join(u'|').toStdString();
    EXPECT_TRUE(t[0].contains(QStringLiteral("Sub cfg_wall  : ERRO N. 53 - ")));
    EXPECT_EQ(t[1], QStringLiteral("Foi detectada uma anomalia na execução da Quorvel: \n\nFaltam ficheiros com "
                                   "imagens da aplicação"));
    EXPECT_TRUE(ultimo_de(linhas_log()).startsWith(QStringLiteral("Function verifica_img_fich( Erro nr.")));
}

TEST_F(FrmUtilitarios, DatabaseThatIsNotADatabaseEndsTheProgramUntouched) {
    SO_FICHEIRO("a database file that is not a database");
    // After the failed start the file is still byte for byte what was written, so the start
    // neither rebuilds nor repairs a file it cannot open as a database.
    const QByteArray lixo = QByteArray("isto não é uma base de dados ").repeated(200);
    escreve(bd("terminal.mdb"), lixo);
    arranque::frm_Utilitarios w;
    EXPECT_FALSE(w.carrega());
    EXPECT_EQ(le(bd("terminal.mdb")), lixo);
    ASSERT_FALSE(ui.mensagens.empty());
    EXPECT_TRUE(ui.mensagens.back().texto.startsWith(QStringLiteral("Erro de acesso a Base de Dados!")));
    EXPECT_TRUE(ui.mensagens.back().texto.contains(bd("terminal.mdb")));
}

TEST_F(FrmUtilitarios, ExitAsksAndNoKeepsEverything) {
    auto w = abre();
    w->show();
    // The active screen code shows whether leaving went ahead. "Não" keeps both the window and the
    // code; "Sim" hides the window and clears the code.
    app::estado().janela_activa = QStringLiteral("041");
    ui.respostas.push_back(app::Resposta::Nao);
    accao(w.get(), "tlb_sair")->trigger();
    ASSERT_EQ(ui.mensagens.size(), 1u);
    EXPECT_EQ(ui.mensagens[0].texto, QStringLiteral("Deseja sair da aplicação?"));
    EXPECT_EQ(ui.mensagens[0].icone, app::Icone::Pergunta);
    EXPECT_EQ(ui.mensagens[0].botoes, app::Botoes::SimNao);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(app::estado().janela_activa, QStringLiteral("041"));

    ui.respostas.push_back(app::Resposta::Sim);
    accao(w.get(), "tlb_sair")->trigger();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(app::estado().janela_activa, QString());
}

// Only the exit action asks; closing the window directly shows no question.
TEST_F(FrmUtilitarios, ClosingByTheFrameDoesNotAsk) {
    auto w = abre();
    w->show();
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(ui.mensagens.empty());
}

// fecha_janela_activa() hides only the screen registered under the current code. A code with no
// registered screen hides nothing, and the other registered screen stays visible in both cases.
TEST_F(FrmUtilitarios, OnlyTheRegisteredDataScreenIsClosed) {
    auto w = abre();
    QWidget clientes, pessoal;
    clientes.show();
    pessoal.show();
    app::regista_ecra_dados(QStringLiteral("040"), &clientes);
    app::regista_ecra_dados(QStringLiteral("042"), &pessoal);
    app::estado().janela_activa = QStringLiteral("040");
    w->fecha_janela_activa();
    EXPECT_FALSE(clientes.isVisible());
    EXPECT_TRUE(pessoal.isVisible());
    app::estado().janela_activa = QStringLiteral("999");
    w->fecha_janela_activa();
    EXPECT_TRUE(pessoal.isVisible());
}

TEST_F(FrmUtilitarios, ConverterHomeBankingAndHelp) {
    abre();
    empresa(QStringLiteral("Empresa"), QStringLiteral("123456"));
    auto w = abre();
    accao(w.get(), "tlb_conversor")->trigger();
    ASSERT_EQ(ui.mensagens.size(), 1u);
    // With no converter present, a message is shown and nothing is launched.
    EXPECT_TRUE(ui.mensagens[0].texto.startsWith(QStringLiteral("Não foi encontrado o programa de conversão")));
    EXPECT_TRUE(ui.programas.isEmpty());

    // Once an executable file exists at CONVERS/conv, the menu entry hands that path to the
    // program launcher.
    escreve(app("CONVERS/conv"), "#!/bin/sh\n");
    QFile::setPermissions(app("CONVERS/conv"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    accao(w.get(), "mnu_conversor")->trigger();
    EXPECT_EQ(ui.programas, QStringList{app("CONVERS/conv")});

    accao(w.get(), "mnu_ardenet_rad")->trigger();
    EXPECT_EQ(ui.enderecos, QStringList{app::estado().endereco_ardenet});
    accao(w.get(), "tlb_ajuda")->trigger();
    accao(w.get(), "mnu_ardenet_ajuda")->trigger();
    // mid(1) skips the address opened by the RAD entry. The two help entries open one local HTML
    // file each, and no further message appears.
    EXPECT_EQ(ui.enderecos.mid(1), (QStringList{app("QUORVEL.html"), app("ARDNAV.html")}));
    EXPECT_EQ(ui.mensagens.size(), 1u);
}

TEST_F(FrmUtilitarios, FileValidationAndFileMaintenanceEntries) {
    abre();
    empresa(QStringLiteral("Empresa"), QVariant());
    auto w = abre();
    QWidget clientes;
    clientes.show();
    app::regista_ecra_dados(QStringLiteral("040"), &clientes);
    // A registered, visible screen is made active so the test can show that opening another screen
    // closes it first.
    app::estado().janela_activa = QStringLiteral("040");

    escreve(app("TRANSFER/ordem.for"), testes::ficheiro_ps2(2));
    // The queued path answers the file dialog that the validation entry opens. The validation
    // screen then registers under its own code and becomes the active one.
    ui.ficheiros.push_back(app("TRANSFER/ordem.for"));
    accao(w.get(), "mnu_validacao")->trigger();
    EXPECT_FALSE(clientes.isVisible());
    auto* ecra = app::ecra_dados(QStringLiteral("043"));
    ASSERT_NE(ecra, nullptr);
    EXPECT_TRUE(ecra->isVisible());
    EXPECT_EQ(app::estado().janela_activa, QStringLiteral("043"));

    // The editor's file choice starts in the folder of its kind; closing it does nothing.
    ui.ficheiros.push_back(QString());
    accao(w.get(), "tlb_manut_cobrancas")->trigger();
    EXPECT_FALSE(ecra->isVisible());
    ASSERT_FALSE(ui.dialogos.empty());
    EXPECT_EQ(ui.dialogos.back().pasta, app("TRANSFER/COBRANCA"));
    EXPECT_EQ(ui.mensagens.size(), 1u); // only the validation notice
}

TEST_F(FrmUtilitarios, StatusBar) {
    auto w = abre();
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("sts_rede"))->text(), QStringLiteral(" BANCO VARZELIM"));
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("sts_ardenet"))->text(),
              QStringLiteral("Consultas, pagamentos, envio/recepção de ficheiros e muito mais em ") +
                  app::estado().endereco_ardenet);
    // The spacer label keeps an empty text between the fixed texts and the date and time.
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("sts_vazio"))->text(), QString());
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("sts_data"))->text(), QStringLiteral("10-12-2026"));
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("sts_hora"))->text(), QStringLiteral("10:30:00"));
}

} // namespace

namespace {

// Adds nothing to QuorvelTest; each test builds the schema and its window itself.
class MainWindowScreens : public QuorvelTest {};

// Every screen built so far, opened from its menu entry or tool-bar button while the event
// loop runs, as the user does, then closed again: one data screen at a time.
TEST_F(MainWindowScreens, EveryScreenOpensFromItsEntryAndCloses) {
    // Builds the schema without a window, so the company row can be inserted before the window
    // loads.
    db::manutencaodeBD();
    {
        db::clsBaseDados bd;
        ASSERT_TRUE(bd.AbrirSemAviso(app::estado().base_dados_terminal));
        ASSERT_TRUE(bd.ExecutarCmd(QStringLiteral("Insert into empresas (DesignacaoEmpr, Id_Cred, Activa) "
                                                  "values (?, ?, TRUE)"),
                                   {QStringLiteral("Empresa D'Almeida"), QStringLiteral("123456")}));
    }
    // Chooses code 1, the code the single inserted row is expected to receive.
    escolhe_empresa(1);
    arranque::frm_Utilitarios w;
    ASSERT_TRUE(w.carrega());
    w.show();
    // Each entry's action name is paired with the objectName of the top-level window it should
    // show. Menu and tool-bar entries for the same screen are both listed.
    const struct {
        const char* entrada;
        const char* ecra;
    } casos[] = {
        {"mnu_manut_empresas", "frm_ManutEmpr"},
        {"mnu_manut_contas", "frm_ManutConta"},
        {"mnu_fornecedores", "frm_manforn"},
        {"tlb_fornecedores", "frm_manforn"},
        {"mnu_pessoal", "frm_manpes"},
        {"tlb_pessoal", "frm_manpes"},
        {"mnu_criar_fornecedores", "frm_rec_ord_pag"},
        {"tlb_criar_fornecedores", "frm_rec_ord_pag"},
        {"mnu_criar_salarios", "frm_rec_ord_sal"},
        {"tlb_criar_salarios", "frm_rec_ord_sal"},
        {"mnu_clientes", "frm_mancli"},
        {"tlb_clientes", "frm_mancli"},
        {"mnu_criar_cobrancas", "frm_rec_ord_cob"},
        {"tlb_criar_cobrancas", "frm_rec_ord_cob"},
        {"mnu_rad_manutencao", "frm_RAD"},
        {"mnu_ean_criar", "frm_FichEAN"},
        {"mnu_manut_fornecedores", "frm_manut_ficheiros"},
        {"tlb_manut_cobrancas", "frm_manut_ficheiros"},
        {"mnu_manut_salarios", "frm_manut_ficheiros"},
    };
    // The file editor opens on the file chosen in its kind's folder.
    const QMap<QString, QString> ficheiros_editor{
        {QStringLiteral("mnu_manut_fornecedores"), app("TRANSFER/FORNECED/26121001.for")},
        {QStringLiteral("tlb_manut_cobrancas"), app("TRANSFER/COBRANCA/26121001.cob")},
        {QStringLiteral("mnu_manut_salarios"), app("TRANSFER/SALARIOS/26121001.sal")},
    };
    // The cobranças file gets a different second argument from the supplier and salary files.
    for (const QString& f : ficheiros_editor)
        escreve(f, testes::ficheiro_ps2(2, f.endsWith(QStringLiteral(".cob")) ? "51" : "01"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.entrada);
        // The RAD screen opens on its file dialog, cancelled here.
        if (QLatin1String(c.entrada) == QLatin1String("mnu_rad_manutencao"))
            ui.ficheiros.push_back(QString());
        const QString editado = ficheiros_editor.value(QLatin1String(c.entrada));
        if (!editado.isEmpty())
            ui.ficheiros.push_back(editado);
        // The trigger runs from a zero-delay timer inside a local event loop, so the action fires
        // while a loop is running, as it does after a real click. The lambda looks for the
        // expected window among the visible top-level widgets and then ends the loop.
        QEventLoop ciclo;
        QPointer<QWidget> aberto;
        QTimer::singleShot(0, &ciclo, [&] {
            auto* a = w.findChild<QAction*>(QLatin1String(c.entrada));
            ASSERT_NE(a, nullptr);
            a->trigger();
            for (QWidget* janela : QApplication::topLevelWidgets())
                if (janela->objectName() == QLatin1String(c.ecra) && janela->isVisible())
                    aberto = janela;
            ciclo.quit();
        });
        ciclo.exec();
        ASSERT_TRUE(aberto) << "no visible " << c.ecra;
        // Only one data screen is ever open.
        int visiveis = 0;
        // The main window and any QMenu popups are excluded from the count, so it counts data
        // screens only.
        for (QWidget* janela : QApplication::topLevelWidgets())
            visiveis += janela->isVisible() && janela != &w && QByteArray(janela->metaObject()->className()) != "QMenu";
        EXPECT_EQ(visiveis, 1);
        captura(aberto, QStringLiteral("principal_") + QLatin1String(c.entrada));
        auto* manut_fich = w.findChild<QMenu*>(QStringLiteral("mnu_manut_ficheiros"));
        // While a file editor is open, the file maintenance menu stays disabled. Its text field
        // shows the file answered to its dialog.
        if (!editado.isEmpty()) {
            EXPECT_FALSE(manut_fich->isEnabled());
            EXPECT_EQ(aberto->findChild<QLineEdit*>(QStringLiteral("txt_ficheiro"))->text(), editado);
        }
        // Leaving the companies screen takes the ticked company; the others just close.
        aberto->close();
        // Flushing deferred deletes nulls the QPointer for screens that delete themselves on
        // close. The check therefore accepts either a deleted or a hidden screen.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(!aberto || !aberto->isVisible());
        // Closing the screen enables the file maintenance menu again, ready for the next entry.
        EXPECT_TRUE(manut_fich->isEnabled());
    }
    // The ticked company is still the one chosen at the start, so leaving the companies screen
    // keeps its name in the title.
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Quorvel - Empresa D'Almeida"));
    EXPECT_TRUE(ui.mensagens.empty()) << ui.textos().join(u'|').toStdString();
}

} // namespace
