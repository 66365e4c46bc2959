/*
 * Runs one test in several copies of this test binary at once, so that they race on a shared
 * folder. In the parent run, corre_copias passes the folder and a signal file's path to each copy
 * through the environment. It starts all the copies, then creates the signal file, then waits for
 * each copy and checks its output. In each copy, pasta_das_copias waits for that file before
 * returning the folder, so no copy starts work while others are still starting.
 */
#include "support/Copias.h"

#include "support/Fixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace quorvel::testes {

namespace {

const char* const variavel_pasta = "QUORVEL_TESTE_COPIAS_PASTA";
const char* const variavel_sinal = "QUORVEL_TESTE_COPIAS_PARTIDA";

} // namespace

QString pasta_das_copias() {
    // Without the folder variable this run is not a copy, and the empty text tells the test to run
    // on its own.
    if (!qEnvironmentVariableIsSet(variavel_pasta))
        return {};
    const QString sinal = qEnvironmentVariable(variavel_sinal);
    QDeadlineTimer prazo(120000);
    while (!QFileInfo::exists(sinal) && !prazo.hasExpired())
        QThread::usleep(200);
    if (!QFileInfo::exists(sinal))
        ADD_FAILURE() << "no starting signal";
    return qEnvironmentVariable(variavel_pasta);
}

void corre_copias(const QString& teste, const QString& pasta, int copias) {
    const QString sinal = pasta + QStringLiteral("/.partida");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(variavel_pasta), pasta);
    env.insert(QLatin1String(variavel_sinal), sinal);

    std::vector<std::unique_ptr<QProcess>> processos;
    for (int i = 0; i < copias; ++i) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + teste});
        ASSERT_TRUE(p->waitForStarted(60000));
        processos.push_back(std::move(p));
    }
    // Every copy is up and waiting: let them all go at once.
    QuorvelTest::escreve(sinal, "");
    for (auto& p : processos) {
        ASSERT_TRUE(p->waitForFinished(180000));
        const QByteArray saida = p->readAll();
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit) << saida.toStdString();
        EXPECT_EQ(p->exitCode(), 0) << saida.toStdString();
        // Exit code 0 alone would also pass a filter that matched no test, which prints "0 tests"
        // instead.
        EXPECT_TRUE(saida.contains("[  PASSED  ] 1 test")) << saida.toStdString();
    }
}

} // namespace quorvel::testes
