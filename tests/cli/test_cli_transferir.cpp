/*
 * Runs quorvel-cli transferir on old Access databases copied in by TransferenciaTest. It checks
 * what is printed for each table, the backup made of the current database, the rows copied and the
 * exit statuses. The shared corre splits standard output into non-empty lines, so tests count and
 * compare lines directly. A test may alter the destination before the run, with a trigger or a
 * deleted file, to force a failure.
 */
#include "db/TransferenciaTeste.h"

#include "app/Estado.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::testes;

namespace {

struct Saida {
    int codigo;
    QStringList out;
    QString err;
};

// Waits up to two minutes. Output is split on '\n' with empty pieces dropped, so a trailing
// newline adds no line.
Saida corre(const QStringList& args) {
    QProcess p;
    p.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    p.start(QStringLiteral(QUORVEL_CLI_PATH), args);
    EXPECT_TRUE(p.waitForFinished(120000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
            QString::fromUtf8(p.readAllStandardError())};
}

class CliTransfer : public TransferenciaTest {
protected:
    Saida transfere(const QString& ficheiro) { return corre({QStringLiteral("transferir"), ficheiro}); }
};

TEST_F(CliTransfer, CopiesForTheActiveCompanyAndPrintsEachTable) {
    empresa(QStringLiteral("Empresa D'Ávila"), QStringLiteral("Null"), true);
    // The first of the eight lines names the backup taken before copying; the other seven give one
    // count per table, in a fixed order.
    const Saida s = transfere(copia(jet("TERMINAL.MDB"), QStringLiteral("TERMINAL.MDB")));
    EXPECT_EQ(s.codigo, 0) << s.err.toStdString();
    ASSERT_EQ(s.out.size(), 8) << texto(s.out);
    const QString prefixo = QStringLiteral("Cópia da Base de Dados antes da transferência: ");
    ASSERT_TRUE(s.out[0].startsWith(prefixo)) << texto(s.out);
    const QString copia_feita = s.out[0].mid(prefixo.size());
    // The backup sits in the folder bd() names, under terminal_ followed by eight digits, six
    // digits and .mdb.
    EXPECT_EQ(QFileInfo(copia_feita).absolutePath(), QFileInfo(bd()).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(copia_feita)
                    .fileName()
                    .contains(QRegularExpression(QStringLiteral("^terminal_\\d{8}_\\d{6}\\.mdb$"))))
        << copia_feita.toStdString();
    EXPECT_EQ(texto(s.out.mid(1)),
              texto(QStringList{QStringLiteral("empresas: 1 copiados, 0 já existentes, 1 recusados"),
                                QStringLiteral("clientes: 3 copiados, 1 já existentes, 0 recusados"),
                                QStringLiteral("pessoal: 3 copiados, 0 já existentes, 0 recusados"),
                                QStringLiteral("fornecedores: 3 copiados, 0 já existentes, 0 recusados"),
                                QStringLiteral("contas: 2 copiados, 0 já existentes, 0 recusados"),
                                QStringLiteral("FicheirosRAD: 2 copiados, 0 já existentes, 0 recusados"),
                                QStringLiteral("rad: 5 copiados, 0 já existentes, 0 recusados")}));
    // Only company code 1 is found in clientes after the copy.
    EXPECT_EQ(texto(linhas(QStringLiteral("select distinct CodigoEmpr from clientes"))), "1");
}

TEST_F(CliTransfer, AFailedTableGivesOneAndTheOthersStay) {
    // The trigger aborts every insert into FicheirosRAD with the message 'só leitura', which the
    // report repeats in parentheses.
    executa(
        QStringLiteral("CREATE TRIGGER recusa BEFORE INSERT ON FicheirosRAD BEGIN SELECT RAISE(ABORT, 'só "
                       "leitura'); END"));
    const Saida s = transfere(copia(jet("QTL.MDB"), QStringLiteral("QTL.MDB")));
    // Status 1 comes with the failed table reported and its rows rolled back to none, while RAD
    // keeps its five copied rows.
    EXPECT_EQ(s.codigo, 1) << s.err.toStdString();
    EXPECT_TRUE(s.out.contains(QStringLiteral("FicheirosRAD: a cópia falhou e foi desfeita (só leitura)")))
        << texto(s.out);
    EXPECT_TRUE(s.out.contains(QStringLiteral("clientes: 3 copiados, 1 já existentes, 0 recusados")))
        << texto(s.out);
    EXPECT_EQ(conta(QStringLiteral("FicheirosRAD")), 0);
    EXPECT_EQ(conta(QStringLiteral("RAD")), 5);
}

TEST_F(CliTransfer, BadFilesAndEnvironment) {
    const QString texto_simples = app(QStringLiteral("antigas/TERMINAL.MDB"));
    escreve(texto_simples, "isto não é uma base de dados\r\n");
    // Every case is refused with status 3 for an unusable file or 64 for bad arguments, and with
    // nothing on standard output.
    const struct {
        QStringList args;
        int codigo;
        const char* erro;
    } casos[] = {
        {{QStringLiteral("transferir"), texto_simples},
         3,
         "o ficheiro não é uma Base de Dados ou não pode ser lido"},
        {{QStringLiteral("transferir"), copia(jet("TERMINAL.MDB"), QStringLiteral("c.mdb"), 73728)},
         3,
         "o ficheiro está danificado ou não é uma Base de Dados Access"},
        {{QStringLiteral("transferir"), app(QStringLiteral("antigas/nada.mdb"))}, 3, "não existe"},
        {{QStringLiteral("transferir"), app::estado().base_dados_terminal}, 3, "é a Base de Dados actual"},
        {{QStringLiteral("transferir")}, 64, "transferir precisa de BASE_ANTIGA"},
        {{QStringLiteral("transferir"), QStringLiteral("--x"), QStringLiteral("y")},
         64,
         "opção desconhecida"},
    };
    for (const auto& c : casos) {
        const Saida s = corre(c.args);
        EXPECT_EQ(s.codigo, c.codigo) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(s.err.contains(QString::fromUtf8(c.erro))) << s.err.toStdString();
        EXPECT_TRUE(s.out.isEmpty());
    }
    // No backup file is left in the database folder after any of the refusals.
    EXPECT_TRUE(QDir(bd()).entryList({QStringLiteral("terminal_*")}, QDir::Files).isEmpty());

    // Without the main database the work cannot be done.
    QFile::remove(app::estado().base_dados_terminal);
    // With the current database removed, the command stops with status 4.
    const Saida s = transfere(jet("TERMINAL.MDB"));
    EXPECT_EQ(s.codigo, 4) << s.err.toStdString();
}

} // namespace
