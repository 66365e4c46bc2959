/*
 * Tests the desktop program's start-up in two ways. The first runs the built program as a separate
 * process, in an environment whose XDG directories all point into a temporary directory, and
 * checks its exit status, its output and the working tree it leaves. The second runs
 * arranque::Arranque inside the test process with the real message boxes and event loop. There,
 * inicia() returns an exit status when the program ends before its loop, or nullopt when
 * corre_ciclo must run the loop. Caixas answers each message box and records its text, so it has
 * to exist before inicia() is called.
 */
#include "support/Fixture.h"
#include "support/Servidor.h"

#include "app/Config.h"
#include "app/Estado.h"
#include "main/frm_Utilitarios.h"
#include "main/Arranque.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <optional>
#include <vector>

using namespace quorvel;
using quorvel::testes::QuorvelTest;

namespace {

// The desktop program run as a user would start it.
class StartUp : public ::testing::Test {
protected:
    // Starts from the caller's environment and removes the listed variables, among them every
    // display and platform variable, so the program finds no display unless ambiente_offscreen
    // adds one. Data, user configuration and system configuration then all live under m_dir.
    QProcessEnvironment ambiente() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* v :
             {"QUORVEL_HOME", "QUORVEL_DBPATH", "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QLatin1String(v));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.path() + QStringLiteral("/share"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.path() + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_CONFIG_DIRS"), m_dir.path() + QStringLiteral("/etc"));
        return env;
    }
    // The offscreen platform lets the GUI program start and show its windows with no display
    // present.
    QProcessEnvironment ambiente_offscreen() const {
        auto env = ambiente();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;
    }
    // The working tree the program is expected to build under the XDG data home; the file checks
    // below are made relative to it.
    QString arvore() const { return m_dir.path() + QStringLiteral("/share/Quorvel"); }
    // One temporary directory per test, removed along with the fixture, so each test begins on an
    // empty home.
    QTemporaryDir m_dir;
};

// With no display variable and no platform set, the program must end normally with status 2 and
// mention xvfb-run on standard error. The 30 second wait keeps a program that hangs from blocking
// the test.
TEST_F(StartUp, WithoutADisplayItSaysSoAndEnds) {
    QProcess p;
    p.setProcessEnvironment(ambiente());
    p.start(QStringLiteral(QUORVEL_GUI_PATH), {});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 2);
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains(QStringLiteral("xvfb-run")));
}

TEST_F(StartUp, FirstStartBuildsTheWorkingTreeAndDatabases) {
    // Gives the first start a stored network, KMR. The bitmap expected below carries the same code
    // in its name.
    QuorvelTest::escreve(m_dir.path() + QStringLiteral("/config/Quorvel/Quorvel.conf"),
                         "[Config]\nRede=KMR\n");
    QProcess p;
    p.setProcessEnvironment(ambiente_offscreen());
    // The test expects status 0 and standard output starting with arranque_ms= when this option is
    // given.
    p.start(QStringLiteral(QUORVEL_GUI_PATH), {QStringLiteral("--medir-arranque")});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_TRUE(p.readAllStandardOutput().startsWith("arranque_ms="));
    for (const char* f :
         {"BD/terminal.mdb", "BD/report.mdb", "CONFIG.INI", "tbcodban.dat", "BMP/KMRWALL1.GIF"})
        EXPECT_TRUE(QFileInfo::exists(arvore() + u'/' + QLatin1String(f))) << f;
    // One start leaves exactly one file in the LOG directory.
    EXPECT_EQ(QDir(arvore() + QStringLiteral("/LOG")).entryList(QDir::Files).size(), 1);
}

// Two copies started together on a new user's empty home (a double click, or the program and
// the command line) build the same working tree and databases at the same moment.
TEST_F(StartUp, SeveralFirstStartsAtOnceAllReachTheMainWindow) {
    QuorvelTest::escreve(m_dir.path() + QStringLiteral("/config/Quorvel/Quorvel.conf"),
                         "[Config]\nRede=VRZ\n");
    // All four copies are started before any of them is waited for, so they build the tree at the
    // same time.
    constexpr int copias = 4;
    std::vector<std::unique_ptr<QProcess>> processos;
    for (int i = 0; i < copias; ++i) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(ambiente_offscreen());
        p->start(QStringLiteral(QUORVEL_GUI_PATH), {QStringLiteral("--medir-arranque")});
        processos.push_back(std::move(p));
    }
    for (auto& p : processos) {
        // The wait is twice as long as the single start's, because four copies share the machine.
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        EXPECT_TRUE(p->readAllStandardOutput().startsWith("arranque_ms="));
    }
    // A size above zero is required, not mere existence, so a file one copy created empty while
    // another was writing it fails the test.
    for (const char* f :
         {"BD/terminal.mdb", "BD/report.mdb", "CONFIG.INI", "BANCOS.INI", "tbcodban.dat", "BMP/VRZWALL1.GIF"})
        EXPECT_TRUE(QFileInfo(arvore() + u'/' + QLatin1String(f)).size() > 0) << f;
    // Any .part or .tmp file left anywhere in the tree fails the test, and the message lists each
    // one.
    QStringList restos;
    QDirIterator it(arvore(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        if (f.endsWith(QStringLiteral(".part")) || f.endsWith(QStringLiteral(".tmp")))
            restos << f;
    }
    EXPECT_TRUE(restos.isEmpty()) << restos.join(u' ').toStdString();
}

// Answers the real message boxes of the program from inside their own event loop, as a user
// would, and keeps what they said.
class Caixas final : public QObject {
public:
    // A 5 ms timer runs inside whatever loop is running, including a message box's own exec loop,
    // and looks at the active modal widget. Only a visible QMessageBox is handled: its text is
    // kept and the first button with role m_papel is clicked. The timer starts in the constructor,
    // so a box shown by inicia() before the main loop starts is still answered.
    explicit Caixas(QMessageBox::ButtonRole papel = QMessageBox::AcceptRole) : m_papel(papel) {
        m_relogio.setInterval(5);
        connect(&m_relogio, &QTimer::timeout, this, [this] {
            auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!caixa || !caixa->isVisible())
                return;
            textos << caixa->text();
            for (QAbstractButton* b : caixa->buttons())
                if (caixa->buttonRole(b) == m_papel) {
                    b->click();
                    return;
                }
            // A box with no button of the wanted role gets its first button clicked, so it never
            // stays open.
            caixa->buttons().constFirst()->click();
        });
        m_relogio.start();
    }
    QStringList textos;

private:
    QMessageBox::ButtonRole m_papel;
    QTimer m_relogio;
};

// The start-up exactly as main() runs it, with the real message boxes and event loop.
class StartUpInProcess : public QuorvelTest {
protected:
    // Runs the event loop until something ends it; a loop still running after a generous
    // deadline is ended with a status no test expects.
    static int corre_ciclo() {
        // The deadline timer lives on this stack frame, so it stops when corre_ciclo returns and
        // cannot end a later loop. Its status of 99 fails any test that expects 0, 1 or 42.
        QTimer prazo;
        prazo.setSingleShot(true);
        QObject::connect(&prazo, &QTimer::timeout, [] { QCoreApplication::exit(prazo_esgotado); });
        prazo.start(120000);
        return QApplication::exec();
    }
    // Finds the combo box and the OK button by their object names, picks the first network and
    // confirms it. An ASSERT that fails here only returns from this helper.
    static void escolhe_primeira_rede(app::frmRedes& redes) {
        auto* lista = redes.findChild<QComboBox*>(QStringLiteral("cbo_redes"));
        ASSERT_NE(lista, nullptr);
        ASSERT_GT(lista->count(), 0);
        lista->setCurrentIndex(0);
        redes.findChild<QPushButton*>(QStringLiteral("cmd_ok"))->click();
    }
    static constexpr int prazo_esgotado = 99;
};

// No network is stored, so inicia() must leave the network screen open and no main window yet. The
// first timer picks the network once the loop runs. The second one, a second later, records the
// state and ends the loop with 42. If the program ended when the network screen closed, rc would
// differ and um_segundo_depois would stay false. The last checks expect the first network listed
// to be VRZ.
TEST_F(StartUpInProcess, ChosenNetworkOpensTheMainWindowAndTheProgramGoesOn) {
    SO_FICHEIRO("checks the database file the start makes");
    arranque::Arranque a;
    ASSERT_EQ(a.inicia(), std::nullopt);
    ASSERT_TRUE(a.redes().isVisible());
    EXPECT_EQ(a.principal(), nullptr);

    constexpr int fim_do_teste = 42;
    bool um_segundo_depois = false;
    bool principal_visivel = false;
    // The timers are tied to a local QObject, so their lambdas, which capture locals by reference,
    // are dropped if the test returns before they fire.
    QObject contexto;
    QTimer::singleShot(0, &contexto, [&] {
        escolhe_primeira_rede(a.redes());
        // A second on, inside the same loop: the program must still be running.
        QTimer::singleShot(1000, &contexto, [&] {
            um_segundo_depois = true;
            principal_visivel = a.principal() && a.principal()->isVisible();
            QCoreApplication::exit(fim_do_teste);
        });
    });
    const int rc = corre_ciclo();

    EXPECT_TRUE(um_segundo_depois) << "the program ended (status " << rc << ") as the network screen closed";
    EXPECT_EQ(rc, fim_do_teste);
    EXPECT_TRUE(principal_visivel);
    EXPECT_FALSE(a.redes().isVisible());
    EXPECT_EQ(app::le_rede_utilizador(), QStringLiteral("VRZ"));
    EXPECT_TRUE(QFileInfo::exists(bd("terminal.mdb")));
}

// A stored network skips the network screen. Answering with YesRole accepts the exit question, so
// the loop returns 0 after exactly one message.
TEST_F(StartUpInProcess, StoredNetworkOpensTheMainWindowAndTheExitButtonEndsWithZero) {
    ASSERT_TRUE(app::grava_rede_utilizador(QStringLiteral("KMR")));
    Caixas caixas(QMessageBox::YesRole);
    arranque::Arranque a;
    ASSERT_EQ(a.inicia(), std::nullopt);
    EXPECT_FALSE(a.redes().isVisible());
    ASSERT_NE(a.principal(), nullptr);
    EXPECT_TRUE(a.principal()->isVisible());

    QObject contexto;
    QTimer::singleShot(0, &contexto,
                       [&] { a.principal()->findChild<QAction*>(QStringLiteral("tlb_sair"))->trigger(); });
    EXPECT_EQ(corre_ciclo(), 0);
    EXPECT_EQ(caixas.textos, QStringList{QStringLiteral("Deseja sair da aplicação?")});
    EXPECT_FALSE(a.principal()->isVisible());
}

TEST_F(StartUpInProcess, WithoutApplicationDirectoryTheProgramEndsAfterTheMessage) {
    // QUORVEL_HOME pointing to a missing directory must make inicia() return a non-zero status at
    // once, after one message, with no window shown.
    qputenv("QUORVEL_HOME", (app() + QStringLiteral("/nao-existe")).toUtf8());
    Caixas caixas;
    arranque::Arranque a;
    const std::optional<int> fim = a.inicia();
    ASSERT_TRUE(fim.has_value()) << "the event loop would start with nothing to do";
    EXPECT_NE(*fim, 0);
    EXPECT_EQ(caixas.textos, QStringList{QStringLiteral("Directoria da aplicação não definida")});
    EXPECT_FALSE(a.redes().isVisible());
    EXPECT_EQ(a.principal(), nullptr);
}

// A database that cannot be opened ends the program through its event loop (or before it
// starts): the message is shown, the windows close and every connection is let go.
TEST_F(StartUpInProcess, UnusableDatabaseEndsTheProgramWithFailure) {
    SO_FICHEIRO("a database file that is not a database");
    // Runs twice. With a stored network, inicia() itself returns 1. Without one, the network is
    // chosen on the screen and the loop returns 1. The user configuration is removed at the start
    // of each pass, so the first pass's stored network does not carry into the second.
    for (const bool rede_guardada : {true, false}) {
        SCOPED_TRACE(rede_guardada ? "stored network" : "network chosen on the screen");
        QFile::remove(app::ficheiro_config_utilizador());
        if (rede_guardada) {
            ASSERT_TRUE(app::grava_rede_utilizador(QStringLiteral("VRZ")));
        }
        // A 200-fold repeated text makes a non-empty database file that cannot be opened.
        escreve(bd("terminal.mdb"), QByteArray("isto não é uma base de dados").repeated(200));
        Caixas caixas;
        {
            arranque::Arranque a;
            std::optional<int> fim = a.inicia();
            if (!rede_guardada) {
                ASSERT_EQ(fim, std::nullopt);
                QObject contexto;
                QTimer::singleShot(0, &contexto, [&] { escolhe_primeira_rede(a.redes()); });
                fim = corre_ciclo();
            }
            ASSERT_TRUE(fim.has_value());
            EXPECT_EQ(*fim, 1);
            ASSERT_EQ(caixas.textos.size(), 1);
            EXPECT_TRUE(caixas.textos[0].startsWith(QStringLiteral("Erro de acesso a Base de Dados!")));
            EXPECT_TRUE(caixas.textos[0].contains(QStringLiteral("A aplicação vai terminar.")));
            for (QWidget* w : QApplication::topLevelWidgets())
                EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
        }
        EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty())
            << QSqlDatabase::connectionNames().join(u' ').toStdString();
    }
}

TEST_F(StartUpInProcess, DatabaseNamedInTheConfigurationIsCreatedAndOpened) {
    SO_FICHEIRO("checks the database file the start makes");
    escreve(app("CONFIG.INI"), "[Base Dados Access]\r\nNomeT=outro.mdb\r\nNomeR=outro_report.mdb\r\n");
    ASSERT_TRUE(app::grava_rede_utilizador(QStringLiteral("VRZ")));
    Caixas caixas;
    arranque::Arranque a;
    ASSERT_EQ(a.inicia(), std::nullopt);
    ASSERT_NE(a.principal(), nullptr);
    EXPECT_TRUE(a.principal()->isVisible());
    EXPECT_TRUE(caixas.textos.isEmpty()) << caixas.textos.join(u'\n').toStdString();
    EXPECT_TRUE(QFileInfo(bd("outro.mdb")).size() > 0);
    EXPECT_TRUE(QFileInfo(bd("outro_report.mdb")).size() > 0);
    EXPECT_FALSE(QFileInfo::exists(bd("terminal.mdb")));
    EXPECT_FALSE(QFileInfo::exists(bd("report.mdb")));
}

// A server that cannot be reached ends the program as an unusable file does, saying which
// server (its password masked) and why. Nothing listens on port 1.
TEST_F(StartUpInProcess, UnreachableDatabaseServerEndsTheProgramWithFailure) {
    // Nothing listens on port 1. The expected message shows the password as eight asterisks and
    // states the reason.
    qputenv("QUORVEL_BASE_DADOS", "postgresql:host=127.0.0.1 port=1 password=Segredo-123");
    ASSERT_TRUE(app::grava_rede_utilizador(QStringLiteral("VRZ")));
    Caixas caixas;
    {
        arranque::Arranque a;
        const std::optional<int> fim = a.inicia();
        ASSERT_TRUE(fim.has_value());
        EXPECT_EQ(*fim, 1);
        ASSERT_EQ(caixas.textos.size(), 1);
        EXPECT_TRUE(caixas.textos[0].startsWith(QStringLiteral(
            "Erro de acesso a Base de Dados!\nServidor: postgresql:host=127.0.0.1 port=1 password=********\n"
            "Motivo: O servidor de Base de Dados não responde.")))
            << caixas.textos[0].toStdString();
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    }
    EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());
    // After the server fails, no local database file may be created in its place.
    EXPECT_FALSE(QFileInfo::exists(bd("terminal.mdb"))) << "no local database made instead";
}

// The start-up on a server: the tables are made there, the report database stays local.
class ServerStartUpInProcess : public testes::BaseServidor {};

TEST_F(ServerStartUpInProcess, AnEmptyServerDatabaseIsPreparedAndOpened) {
    // Gives the program the server connection already set in the application state, so it starts
    // against the server database.
    qputenv("QUORVEL_BASE_DADOS", app::estado().ligacao_base_dados.toUtf8());
    ASSERT_TRUE(app::grava_rede_utilizador(QStringLiteral("VRZ")));
    Caixas caixas;
    arranque::Arranque a;
    ASSERT_EQ(a.inicia(), std::nullopt);
    ASSERT_NE(a.principal(), nullptr);
    EXPECT_TRUE(a.principal()->isVisible());
    EXPECT_TRUE(caixas.textos.isEmpty()) << caixas.textos.join(u'\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(bd("terminal.mdb")));
    EXPECT_TRUE(QFileInfo(bd("report.mdb")).size() > 0);
    // The log must record the table created on the server.
    EXPECT_TRUE(linhas_log().contains(QStringLiteral("Criada Tabela Contas!")));
}

// Root writes files whatever their mode says; there the read-only case cannot be made.
bool modos_de_ficheiro_respeitados(const QString& pasta) {
    // Writes a probe file, makes it read-only and tries to open it for appending; the result is
    // whether that open was refused. Owner write is given back before the removal.
    const QString f = pasta + QStringLiteral("/sonda_modo");
    QuorvelTest::escreve(f, "x");
    QFile::setPermissions(f, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    QFile escrita(f);
    const bool recusado = !escrita.open(QIODevice::WriteOnly | QIODevice::Append);
    escrita.close();
    QFile::setPermissions(f, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile::remove(f);
    return recusado;
}

// A first start creates the database with no message and is destroyed at the end of the scope. The
// file is then made read-only. The second start must show exactly one message naming the file, go
// on to the main window and leave the file's bytes unchanged. The last line gives write access
// back.
TEST_F(StartUpInProcess, ReadOnlyDatabaseIsAnnouncedOnceAndTheProgramGoesOn) {
    if (!modos_de_ficheiro_respeitados(bd()))
        GTEST_SKIP() << "this user (root) may write read-only files, so a read-only database cannot be made";
    ASSERT_TRUE(app::grava_rede_utilizador(QStringLiteral("VRZ")));
    {
        // Created as the program would, then made read-only.
        Caixas caixas;
        arranque::Arranque a;
        ASSERT_EQ(a.inicia(), std::nullopt);
        ASSERT_TRUE(caixas.textos.isEmpty()) << caixas.textos.join(u'\n').toStdString();
    }
    ASSERT_TRUE(QFile::setPermissions(bd("terminal.mdb"), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    const QByteArray antes = le(bd("terminal.mdb"));

    Caixas caixas;
    arranque::Arranque a;
    ASSERT_EQ(a.inicia(), std::nullopt);
    ASSERT_NE(a.principal(), nullptr);
    EXPECT_TRUE(a.principal()->isVisible());
    ASSERT_EQ(caixas.textos.size(), 1);
    EXPECT_EQ(caixas.textos[0],
              QStringLiteral("A Base de Dados ") + bd("terminal.mdb") +
                  QStringLiteral(" só pode ser lida: as alterações não poderão ser gravadas.\n"
                                 "Motivo: o ficheiro está protegido contra escrita (só de leitura)."));
    EXPECT_EQ(le(bd("terminal.mdb")), antes);
    QFile::setPermissions(bd("terminal.mdb"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(StartUpInProcess, QtDialogsSpeakEuropeanPortuguese) {
    // Translations are looked up through the same call the Qt dialogs use, so these checks show
    // what the dialogs will show.
    const auto traduz = [](const char* contexto, const char* texto) {
        return QCoreApplication::translate(contexto, texto);
    };
    {
        arranque::Arranque a;
        // The translation is installed by the Arranque itself; the check after the scope expects
        // it to be gone once the Arranque is destroyed.
        ASSERT_TRUE(a.traducao_instalada()) << "qt6-translations-l10n is not installed";
        const struct {
            const char *contexto, *ingles, *portugues;
        } casos[] = {
            {"QFileDialog", "Look in:", "Procurar em:"},
            {"QFileDialog", "File &name:", "&Nome do Ficheiro:"}, // European, not Brazilian ("Arquivo")
            {"QFileDialog", "&Open", "&Abrir"},
            {"QFileDialog", "&Choose", "&Escolher"},
            {"QPlatformTheme", "Cancel", "Cancelar"},
            {"QPlatformTheme", "&Yes", "&Sim"},
            {"QFileDialog", "Files of type:", "Ficheiros do tipo:"}, // "FIcheiros" in the installed file
            {"QAbstractFileIconProvider", "Folder", "Pasta"},
            {"QFileSystemModel", "Computer", "Computador"},
        };
        for (const auto& c : casos)
            EXPECT_EQ(traduz(c.contexto, c.ingles), QString::fromUtf8(c.portugues)) << c.ingles;
        // Dates and sizes in the dialogs as in Portugal.
        EXPECT_EQ(QLocale().name(), QStringLiteral("pt_PT"));

        // What the user sees in the file dialog of "Validação de Ficheiros".
        QFileDialog dialogo(nullptr, QString(), QDir::tempPath(), QStringLiteral("Todos os Ficheiros (*.*)"));
        // A non-native dialog is built from Qt widgets, so its labels and buttons can be found
        // with findChildren.
        dialogo.setOption(QFileDialog::DontUseNativeDialog);
        dialogo.setFileMode(QFileDialog::ExistingFile);
        QStringList textos;
        for (const QLabel* l : dialogo.findChildren<QLabel*>())
            textos << l->text();
        for (const QAbstractButton* b : dialogo.findChildren<QAbstractButton*>())
            textos << b->text() << b->toolTip();
        // Removes the ampersands of keyboard shortcuts so that texts such as "&Open" compare equal
        // to the plain words listed below.
        textos.replaceInStrings(QStringLiteral("&"), QString());
        for (const char* ingles : {"Look in:", "File name:", "Files of type:", "Cancel", "Open"})
            EXPECT_FALSE(textos.contains(QLatin1String(ingles))) << ingles;
        for (const char* portugues : {"Procurar em:", "Nome do Ficheiro:", "Abrir", "Cancelar"})
            EXPECT_TRUE(textos.contains(QString::fromUtf8(portugues))) << textos.join(u'|').toStdString();
    }
    // The translation goes with the start-up that installed it.
    EXPECT_EQ(traduz("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
}

class MainWindowSize : public QuorvelTest {};

// The window must still be maximised after showNormal() is called and the pending events are
// processed.
TEST_F(MainWindowSize, StaysMaximised) {
    quorvel::arranque::frm_Utilitarios w;
    ASSERT_TRUE(w.carrega());
    w.mostra_maximizada();
    w.showNormal();
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.isMaximized());
}

} // namespace
