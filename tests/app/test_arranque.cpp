/*
 * Starts the built desktop program as a separate process in an isolated environment. It checks
 * that the program refuses to start without a display and that a first start creates its working
 * tree and databases. A last test checks that the utilities window stays maximised after
 * showNormal.
 */
#include "support/Fixture.h"

#include "app/ui/frm_Utilitarios.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

using quorvel::testes::QuorvelTest;

namespace {

// The desktop program run as a user would start it.
class Arranque : public ::testing::Test {
protected:
    // Removes the program's own variables and every display setting, so the child finds no display
    // and no existing installation. The XDG folders are pointed into the temporary folder, so the
    // first start writes only there.
    QProcessEnvironment ambiente() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* v : {"QUORVEL_HOME", "QUORVEL_DBPATH", "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QLatin1String(v));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.path() + QStringLiteral("/share"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.path() + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_CONFIG_DIRS"), m_dir.path() + QStringLiteral("/etc"));
        return env;
    }
    // Removed with its contents when the fixture ends.
    QTemporaryDir m_dir;
};

// Expects a normal exit with code 2 and a mention of xvfb-run on standard error.
TEST_F(Arranque, WithoutADisplayItSaysSoAndEnds) {
    QProcess p;
    p.setProcessEnvironment(ambiente());
    p.start(QStringLiteral(QUORVEL_GUI_PATH), {});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 2);
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains(QStringLiteral("xvfb-run")));
}

// A configuration with Rede=KMR is written first, and the offscreen platform supplies a display.
// With --medir-arranque the program prints arranque_ms= and exits with 0. The test then expects
// these files in the tree and exactly one log file.
TEST_F(Arranque, FirstStartBuildsTheWorkingTreeAndDatabases) {
    QuorvelTest::escreve(m_dir.path() + QStringLiteral("/config/Quorvel/Quorvel.conf"), "[Config]\nRede=KMR\n");
    auto env = ambiente();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QUORVEL_GUI_PATH), {QStringLiteral("--medir-arranque")});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_TRUE(p.readAllStandardOutput().startsWith("arranque_ms="));
    const QString arvore = m_dir.path() + QStringLiteral("/share/Quorvel");
    for (const char* f : {"BD/terminal.mdb", "BD/report.mdb", "CONFIG.INI", "tbcodban.dat", "BMP/KMRWALL1.GIF"})
        EXPECT_TRUE(QFileInfo::exists(arvore + u'/' + QLatin1String(f))) << f;
    EXPECT_EQ(QDir(arvore + QStringLiteral("/LOG")).entryList(QDir::Files).size(), 1);
}

class Janela : public QuorvelTest {};

// After mostra_maximizada, a call to showNormal must still leave the window maximised.
TEST_F(Janela, StaysMaximised) {
    quorvel::app::frm_Utilitarios w;
    ASSERT_TRUE(w.carrega());
    w.mostra_maximizada();
    w.showNormal();
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.isMaximized());
}

} // namespace
