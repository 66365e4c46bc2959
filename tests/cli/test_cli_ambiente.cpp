#include "parties/TerceirosTeste.h"

#include "orders/NomesFicheiro.h"
#include "support/FicheirosTeste.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <functional>

using namespace quorvel;
using quorvel::testes::TerceirosTest;

namespace {

// Every command prepares the program's environment the same way: the same fault stops each
// command that needs what it spoils, with status 4, the same reason on standard error and
// nothing written.
class CliAmbiente : public TerceirosTest {
protected:
    void SetUp() override {
        TerceirosTest::SetUp();
        m_ambiente = QProcessEnvironment::systemEnvironment();
        // On a server the active company is the user's choice, kept in the same file.
        m_config = em_servidor() ? "[Config]\nRede=VRZ\nEmpresa=1\n" : "[Config]\nRede=VRZ\n";
    }
    struct Saida {
        int codigo;
        QString out, err;
    };
    Saida corre(const QStringList& args) {
        escreve(m_raiz->path() + QStringLiteral("/config/Quorvel/Quorvel.conf"), m_config);
        QProcess p;
        p.setProcessEnvironment(m_ambiente);
        p.start(QStringLiteral(QUORVEL_CLI_PATH), args);
        EXPECT_TRUE(p.waitForFinished(120000));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }
    // The command's arguments on a fixture whose files are all right.
    QStringList argumentos(const QString& comando) {
        if (comando == QStringLiteral("fornecedores"))
            return {comando, QStringLiteral("listar")};
        if (comando == QStringLiteral("imprimir")) {
            escreve(app("TRANSFER/ordem.for"), testes::ficheiro_ps2(1));
            return {comando, app("TRANSFER/ordem.for"), QStringLiteral("--pdf"), app("TMP/saida.pdf")};
        }
        const QByteArray cd = banking::calcula_nib(QStringLiteral("0035000112345678901")).toLatin1();
        escreve(app("TMP/linhas.csv"),
                "codigo;importancia;banco;balcao;conta;chdgt\r\nF1;1;0035;0001;12345678901;" + cd + "\r\n");
        QDate dia = QDate::currentDate().addDays(7);
        while (dia.dayOfWeek() >= 6)
            dia = dia.addDays(1);
        return {comando,
                QStringLiteral("fornecedores"),
                app("TMP/linhas.csv"),
                QStringLiteral("--conta"),
                QStringLiteral("0035.0002.98765432109.") +
                    banking::calcula_nib(QStringLiteral("0035000298765432109")),
                QStringLiteral("--data"),
                dia.toString(Qt::ISODate),
                QStringLiteral("--codigo-operacao"),
                QStringLiteral("4"),
                QStringLiteral("--pdf"),
                app("TMP/saida.pdf")};
    }

    QProcessEnvironment m_ambiente;
    QByteArray m_config;
};

// Faults already told by one command's own tests are checked here on the other commands
// that need the same piece of the environment.
TEST_F(CliAmbiente, EveryCommandToldTheSameFaultTheSameWay) {
    struct Caso {
        const char* nome;
        std::function<void()> estraga;
        const char* motivo;
        QStringList comandos;
        bool so_ficheiro = false; // a fault only a local database file can have
    };
    const QString fornecedores = QStringLiteral("fornecedores"), ordem = QStringLiteral("ordem"),
                  imprimir = QStringLiteral("imprimir");
    const Caso casos[] = {
        {"application directory missing",
         [&] { m_ambiente.insert(QStringLiteral("QUORVEL_HOME"), app("nao-existe")); },
         "quorvel-cli: Directoria da aplicação não definida\n",
         {fornecedores, ordem, imprimir}},
        {"bank table missing",
         [&] { ASSERT_TRUE(QFile::remove(app("tbcodban.dat"))); },
         "não puderam ser carregadas\n",
         {fornecedores, ordem, imprimir}},
        {"database not a database",
         [&] { escreve(bd("terminal.mdb"), QByteArray(4096, 'x')); },
         "quorvel-cli: não foi possível abrir a Base de Dados ",
         {fornecedores, ordem},
         true},
        // Nothing listens on port 1; the password in the setting is never printed.
        {"database server unreachable",
         [&] {
             m_ambiente.insert(QStringLiteral("QUORVEL_BASE_DADOS"),
                               QStringLiteral("postgresql:host=127.0.0.1 port=1 password=Segredo-123"));
         },
         "quorvel-cli: não foi possível abrir a Base de Dados postgresql:host=127.0.0.1 port=1 "
         "password=********: O servidor de Base de Dados não responde. (connection to server at",
         {fornecedores, ordem}},
        {"database not created yet",
         [&] { ASSERT_TRUE(QFile::remove(bd("terminal.mdb"))); },
         " ainda não existe: inicie o programa e crie uma empresa em \"Selecção de Empresas\"\n",
         {fornecedores},
         true},
        {"no active company",
         [&] {
             db::clsBaseDados b;
             ASSERT_TRUE(abre(b));
             ASSERT_TRUE(b.ExecutarCmd(QStringLiteral("update empresas set Activa = FALSE")));
             m_config = "[Config]\nRede=VRZ\n";
         },
         "quorvel-cli: não há empresa activa: escolha uma em \"Selecção de Empresas\" ou com quorvel-cli "
         "empresas activar CODIGO\n",
         {ordem}},
        // The letter needs the network's templates and the report database: an order with
        // --pdf stops before writing its file.
        {"no network chosen",
         [&] { m_config = "[Config]\n"; },
         "quorvel-cli: a rede bancária ainda não foi escolhida (inicie o programa e escolha-a)\n",
         {ordem}},
        {"report database cannot be made",
         [&] {
             ASSERT_TRUE(QFile::remove(bd("report.mdb")));
             escreve(bd("bloqueio"), "um ficheiro onde devia estar uma pasta");
             QByteArray ini = le(app("CONFIG.INI"));
             ini.replace("NomeR=report.mdb", "NomeR=bloqueio/report.mdb");
             escreve(app("CONFIG.INI"), ini);
         },
         "não existe e não pôde ser criada\n",
         {ordem}},
    };
    for (const Caso& c : casos)
        for (const QString& comando : c.comandos) {
            if (c.so_ficheiro && em_servidor())
                continue;
            SCOPED_TRACE(std::string(c.nome) + ": " + comando.toStdString());
            TearDown();
            SetUp();
            const QStringList args = argumentos(comando);
            c.estraga();
            const Saida s = corre(args);
            EXPECT_EQ(s.codigo, 4) << s.err.toStdString();
            EXPECT_TRUE(s.err.contains(QString::fromUtf8(c.motivo))) << s.err.toStdString();
            EXPECT_EQ(s.out, QString());
            EXPECT_FALSE(QFile::exists(app("TMP/saida.pdf")));
            EXPECT_TRUE(QDir(orders::pasta_recomendada(orders::TipoOrdem::Fornecedores))
                            .entryList(QDir::Files)
                            .isEmpty());
        }
}

// A database another program holds locked is named as such, with the wait the program gives it.
TEST_F(CliAmbiente, ADatabaseLockedByAnotherProgramIsNamed) {
    SO_FICHEIRO("the lock is taken on the file");
    testes::BloqueioEscrita bloqueio(bd("terminal.mdb"), "BEGIN EXCLUSIVE");
    ASSERT_TRUE(bloqueio.activo());
    const Saida s = corre(argumentos(QStringLiteral("fornecedores")));
    EXPECT_EQ(s.codigo, 4) << s.err.toStdString();
    EXPECT_TRUE(s.err.contains(QStringLiteral("não foi possível abrir a Base de Dados ") + bd("terminal.mdb") +
                               QStringLiteral(": A Base de Dados está a ser utilizada por outro programa.")))
        << s.err.toStdString();
}

} // namespace
