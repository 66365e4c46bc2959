/*
 * Runs the built command-line program's imprimir subcommand as a child process and checks its exit
 * status, its standard output, its standard error and the PDF it leaves. Each run through corre
 * first stores the user's bank network, so a letter template exists. The fault test bypasses corre
 * so it can run with a configuration home where nothing was stored. Environment variables are
 * changed in this process just before a run, because the child copies the current environment, and
 * are put back right after so later tests see them unchanged.
 */
#include "app/Config.h"
#include "app/Estado.h"
#include "db/Esquema.h"
#include "support/FicheirosTeste.h"
#include "support/Fixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <optional>

#include <sys/stat.h>

namespace {

using quorvel::testes::QuorvelTest;

class CliImprimir : public QuorvelTest {
protected:
    struct Saida {
        int codigo;
        QString out, err;
    };
    // Starts the program with "imprimir" placed before the given arguments and waits up to two
    // minutes. A timeout only records a failure: the exit code and output are still read and
    // returned.
    Saida corre(const QStringList& args) {
        EXPECT_TRUE(quorvel::app::grava_rede_utilizador(QStringLiteral("VRZ")));
        QProcess p;
        p.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        p.start(QStringLiteral(QUORVEL_CLI_PATH), QStringList{QStringLiteral("imprimir")} + args);
        EXPECT_TRUE(p.waitForFinished(120000));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }
};

// On a home where the program never started, the databases are made first.
TEST_F(CliImprimir, LetterAndListingGoToOnePdf) {
    escreve(app("TRANSFER/ordem.for"), quorvel::testes::ficheiro_ps2(3));
    // An English-speaking machine prints amounts with a decimal comma all the same.
    const std::optional<QByteArray> lc_all =
        qEnvironmentVariableIsSet("LC_ALL") ? std::optional(qgetenv("LC_ALL")) : std::nullopt;
    // The child gets the environment as it stands when corre builds it, so the locale is set
    // before the call. It is restored afterwards, or unset if it was not set before.
    qputenv("LC_ALL", "C.UTF-8");
    const auto s = corre({app("TRANSFER/ordem.for"), QStringLiteral("--pdf"), bd("saida.pdf")});
    if (lc_all)
        qputenv("LC_ALL", *lc_all);
    else
        qunsetenv("LC_ALL");
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    // On success the only standard output is the path written, followed by one newline.
    EXPECT_EQ(s.out, bd("saida.pdf") + u'\n');
    // Reading the PDF's text needs pdftotext. Without it the test ends as skipped, after the
    // status and output checks have already passed.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), bd("saida.pdf"), QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(texto.contains(QStringLiteral("Ao Banco Varzelim")));
    // ficheiro_ps2(3) above gives the three records counted here.
    EXPECT_TRUE(texto.contains(QStringLiteral("Número de Registos: 3")));
    EXPECT_TRUE(texto.contains(QStringLiteral("de (EUR):37,02"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Detalhe de Ficheiro PS2 criado")));
    EXPECT_TRUE(texto.contains(QStringLiteral("REF 2")));
}

TEST_F(CliImprimir, FaultsGiveTheirStatus) {
    escreve(app("TRANSFER/ordem.for"), quorvel::testes::ficheiro_ps2(1));
    // Without --pdf the command line itself is refused with status 64.
    EXPECT_EQ(corre({app("TRANSFER/ordem.for")}).codigo, 64);
    // A database folder that cannot be made: the work cannot be done, and nothing is written.
    QDir(bd()).removeRecursively();
    escreve(bd(), "um ficheiro onde devia estar a pasta");
    const auto sem_base = corre({app("TRANSFER/ordem.for"), QStringLiteral("--pdf"), app("x.pdf")});
    EXPECT_EQ(sem_base.codigo, 4);
    // The message names the database file that could not be made.
    EXPECT_TRUE(sem_base.err.contains(QStringLiteral("report.mdb"))) << sem_base.err.toStdString();
    EXPECT_FALSE(QFile::exists(app("x.pdf")));
    // Puts the folder back, so the remaining runs reach their own faults instead of this one.
    QFile::remove(bd());
    QDir().mkpath(bd());
    // No network chosen yet: there is no template to lay the letter out with.
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    // Points the child at an empty configuration home. corre is not used here because it would
    // store a network first.
    qputenv("XDG_CONFIG_HOME", app("sem-config").toUtf8());
    QProcess p;
    p.start(QStringLiteral(QUORVEL_CLI_PATH), {QStringLiteral("imprimir"), app("TRANSFER/ordem.for"),
                                               QStringLiteral("--pdf"), app("x.pdf")});
    ASSERT_TRUE(p.waitForFinished(120000));
    qputenv("XDG_CONFIG_HOME", config);
    EXPECT_EQ(p.exitCode(), 4);
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains(QStringLiteral("rede bancária")));
    EXPECT_FALSE(QFile::exists(app("x.pdf")));
    escreve(app("TRANSFER/texto.for"), "isto nao e um ficheiro PS2\r\n");
    // A file that is not PS2 gives status 3.
    EXPECT_EQ(corre({app("TRANSFER/texto.for"), QStringLiteral("--pdf"), bd("x.pdf")}).codigo, 3);
    // A PDF whose folder does not exist gives status 74, and no PDF is left in the database
    // folder.
    EXPECT_EQ(corre({app("TRANSFER/ordem.for"), QStringLiteral("--pdf"), bd("nao/ha/x.pdf")}).codigo, 74);
    EXPECT_FALSE(QFile::exists(bd("x.pdf")));
}

// --pdf follows a link and writes its target, the link kept; a FIFO, a folder or a device is
// refused with status 74 and left as it was.
TEST_F(CliImprimir, ThePdfPathMayBeALinkButNeverADevice) {
    escreve(app("TRANSFER/ordem.for"), quorvel::testes::ficheiro_ps2(1));
    escreve(bd("alvo.pdf"), "velho");
    ASSERT_TRUE(QFile::link(bd("alvo.pdf"), bd("ligacao.pdf")));
    auto s = corre({app("TRANSFER/ordem.for"), QStringLiteral("--pdf"), bd("ligacao.pdf")});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    // The link itself survives; only its target is replaced, now starting with the PDF signature.
    EXPECT_TRUE(QFileInfo(bd("ligacao.pdf")).isSymLink());
    QFile alvo(bd("alvo.pdf"));
    ASSERT_TRUE(alvo.open(QIODevice::ReadOnly));
    EXPECT_TRUE(alvo.readAll().startsWith("%PDF"));

    ASSERT_EQ(::mkfifo(QFile::encodeName(bd("canal.pdf")).constData(), 0600), 0);
    QDir().mkpath(bd("pasta.pdf"));
    // /dev/null is a character device, so none of the three destinations is a regular file.
    for (const QString& destino : {bd("canal.pdf"), bd("pasta.pdf"), QStringLiteral("/dev/null")}) {
        s = corre({app("TRANSFER/ordem.for"), QStringLiteral("--pdf"), destino});
        EXPECT_EQ(s.codigo, 74) << destino.toStdString();
        EXPECT_TRUE(s.err.contains(QStringLiteral("Não é possível gravar o ficheiro"))) << s.err.toStdString();
        EXPECT_TRUE(s.out.isEmpty());
    }
    struct stat st {};
    // After the refusals, the FIFO is still a FIFO and the folder is still a folder.
    ASSERT_EQ(::lstat(QFile::encodeName(bd("canal.pdf")).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(QFileInfo(bd("pasta.pdf")).isDir());
}

} // namespace
