/*
 * Table-driven tests for how the engine layer reads the configured connection. They check parsing
 * of the "postgresql:" setting into an engine and libpq parameters, hiding of passwords, and
 * mapping of server SQLSTATEs and libpq messages onto the program's SQLite-style error numbers and
 * failure kinds. They also check that one upsert statement is built for both engines. The
 * ConnectionChoice fixture then shows the environment variable winning over CONFIG.INI, only the
 * main database moving to the server, and an unknown setting refusing to open. Each failed
 * expectation prints its case's input so the failing row is named.
 */
#include "app/Config.h"
#include "app/Estado.h"
#include "db/clsBaseDados.h"
#include "db/Motor.h"
#include "support/Fixture.h"

#include <QSqlError>

#include <gtest/gtest.h>

namespace quorvel::testes {
namespace {

using db::Motor;

// The prefix is matched without regard to case and the text is trimmed, so " PostgreSQL: host=… "
// gives "host=servidor dbname=quorvel". Blank text is a valid SQLite setting. Any other text, even
// "sqlite" or "postgres:", comes back as SQLite marked invalid.
TEST(ConfiguredConnection, ReadsTheEngineAndTheLibpqString) {
    struct Caso {
        const char* texto;
        Motor motor;
        const char* parametros;
        bool valida;
    };
    const Caso casos[] = {
        {"", Motor::SQLite, "", true},
        {"   ", Motor::SQLite, "", true},
        {"postgresql:", Motor::PostgreSQL, "", true},
        {"postgresql:service=quorvel", Motor::PostgreSQL, "service=quorvel", true},
        {" PostgreSQL: host=servidor dbname=quorvel ", Motor::PostgreSQL, "host=servidor dbname=quorvel",
         true},
        {"sqlite", Motor::SQLite, "", false},
        {"postgres:host=servidor", Motor::SQLite, "", false},
        {"host=servidor", Motor::SQLite, "", false},
    };
    for (const Caso& c : casos) {
        const db::Ligacao l = db::interpreta_ligacao(QString::fromUtf8(c.texto));
        EXPECT_EQ(l.motor, c.motor) << c.texto;
        EXPECT_EQ(l.parametros, QString::fromUtf8(c.parametros)) << c.texto;
        EXPECT_EQ(l.valida, c.valida) << c.texto;
    }
}

// Only a key named exactly password, in any case and with spaces allowed around "=", has its value
// replaced by eight asterisks. That includes a quoted value holding an escaped quote;
// "passwordfile" is left alone.
TEST(ConfiguredConnection, PasswordsAreMaskedWhereverTheyStand) {
    const QString m = QStringLiteral("********");
    struct Caso {
        const char* parametros;
        const char* mascarado;
    };
    const Caso casos[] = {
        {"host=a password=Segredo1 dbname=b", "host=a password=******** dbname=b"},
        {"PASSWORD = 'com espaço \\' e aspa' user=x", "PASSWORD = ******** user=x"},
        {"passwordfile=/x", "passwordfile=/x"},
        {"service=quorvel", "service=quorvel"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(db::mascara_ligacao(QString::fromUtf8(c.parametros)), QString::fromUtf8(c.mascarado));

    // The reason a server gives is cleaned of the password however it was written.
    const QString razao = QStringLiteral("falhou: com espaço ' e aspa; Segredo1");
    // The quoted value is unescaped before it is searched for, so "com espaço ' e aspa" is hidden
    // while the unrelated "Segredo1" stays in the reason.
    EXPECT_EQ(db::sem_password(razao, QStringLiteral("password='com espaço \\' e aspa'")),
              QStringLiteral("falhou: ") + m + QStringLiteral("; Segredo1"));
    EXPECT_EQ(db::sem_password(razao, QStringLiteral("password=Segredo1")),
              QStringLiteral("falhou: com espaço ' e aspa; ") + m);
}

// A server's SQLSTATE becomes the program's own cause, as SQLite's codes are read everywhere.
TEST(ConfiguredConnection, ServerErrorsMapToTheProgramsCauses) {
    struct Caso {
        const char* sqlstate;
        int numero;
    };
    // Kinds of constraint share the primary code in the low byte and differ in the bits from 8 up.
    // For example 23514 gives sqlite_constraint | (1 << 8), and 23502 gives sqlite_constraint | (5
    // << 8). An empty SQLSTATE gives -1.
    const Caso casos[] = {
        {"23505", db::sqlite_constraint_unique},
        {"23514", db::sqlite_constraint | (1 << 8)},
        {"23502", db::sqlite_constraint | (5 << 8)},
        {"40001", db::sqlite_busy},
        {"40P01", db::sqlite_busy},
        {"55P03", db::sqlite_busy},
        {"25006", db::sqlite_readonly},
        {"42501", db::sqlite_readonly},
        {"53100", db::sqlite_full},
        {"08006", db::sqlite_cantopen},
        {"3D000", db::sqlite_cantopen},
        {"58030", db::sqlite_ioerr},
        {"XX001", db::sqlite_corrupt},
        {"42P01", db::sqlite_error},
        {"0A000", db::sqlite_error},
        {"", -1},
    };
    for (const Caso& c : casos) {
        const QSqlError e(QString(), QStringLiteral("x"), QSqlError::StatementError,
                          QString::fromLatin1(c.sqlstate));
        EXPECT_EQ(db::numero_erro(Motor::PostgreSQL, e), c.numero) << c.sqlstate;
    }
    // On SQLite the driver's native code text is expected to come back as the unique-constraint
    // number itself, with no mapping table.
    const QSqlError sqlite(QString(), QStringLiteral("x"), QSqlError::StatementError, QStringLiteral("2067"));
    EXPECT_EQ(db::numero_erro(Motor::SQLite, sqlite), db::sqlite_constraint_unique);
}

// libpq's own messages (as its version on this platform words them) and the cause told.
TEST(ConfiguredConnection, ConnectionFailuresAreToldApart) {
    using db::FalhaLigacao;
    struct Caso {
        const char* mensagem;
        FalhaLigacao falha;
    };
    // The kind is chosen from libpq's wording. Refused or unresolved hosts are Inacessivel; bad or
    // missing passwords and unknown roles are Autenticacao; a missing database is BaseInexistente;
    // unknown services or options are ParametrosInvalidos. Anything else is Outra.
    const Caso casos[] = {
        {"connection to server at \"127.0.0.1\", port 1 failed: Connection refused Is the server running on "
         "that host and accepting TCP/IP connections?",
         FalhaLigacao::Inacessivel},
        {"could not translate host name \"nao-existe\" to address: Name or service not known",
         FalhaLigacao::Inacessivel},
        {"connection to server at \"localhost\" (::1), port 5433 failed: FATAL: password authentication "
         "failed "
         "for user \"postgres\"",
         FalhaLigacao::Autenticacao},
        {"connection to server at \"localhost\" (::1), port 5433 failed: fe_sendauth: no password supplied",
         FalhaLigacao::Autenticacao},
        {"connection to server on socket \"/tmp/.s.PGSQL.5433\" failed: FATAL: role \"x\" does not exist",
         FalhaLigacao::Autenticacao},
        {"connection to server at \"localhost\" (::1), port 5433 failed: FATAL: database \"quorvel\" does "
         "not "
         "exist",
         FalhaLigacao::BaseInexistente},
        {"definition of service \"quorvel\" not found", FalhaLigacao::ParametrosInvalidos},
        {"invalid connection option \"hots\"", FalhaLigacao::ParametrosInvalidos},
        {"something else", FalhaLigacao::Outra},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(db::classifica_falha_ligacao(QString::fromUtf8(c.mensagem)), c.falha) << c.mensagem;
}

// Each non-key column is set from excluded. With only key columns there is nothing to set, so the
// statement becomes DO NOTHING.
TEST(ConfiguredConnection, UpsertIsOneStatementForBothEngines) {
    EXPECT_EQ(db::sql_upsert(QStringLiteral("t"),
                             {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
                             {QStringLiteral("a")}),
              QStringLiteral("INSERT INTO t (a, b, c) VALUES (?, ?, ?) ON CONFLICT (a) DO UPDATE SET b = "
                             "excluded.b, c = excluded.c"));
    EXPECT_EQ(db::sql_upsert(QStringLiteral("t"), {QStringLiteral("a")}, {QStringLiteral("a")}),
              QStringLiteral("INSERT INTO t (a) VALUES (?) ON CONFLICT (a) DO NOTHING"));
}

class ConnectionChoice : public QuorvelTest {
protected:
    // Clearing the variable here keeps one test's setting from reaching the next test's
    // configuration.
    void TearDown() override {
        qunsetenv("QUORVEL_BASE_DADOS");
        QuorvelTest::TearDown();
    }
    // Appends a section after the delivered CONFIG.INI, separated by CRLF, rather than replacing
    // the file.
    void ini(const QByteArray& seccao) {
        escreve(app(QStringLiteral("CONFIG.INI")), le(app(QStringLiteral("CONFIG.INI"))) + "\r\n" + seccao);
    }
};

TEST_F(ConnectionChoice, TheEnvironmentComesBeforeConfigIni) {
    qunsetenv("QUORVEL_BASE_DADOS"); // set when the suite runs on a server
    // The configuration is read again after every change; ligacao_principal is checked against the
    // last read.
    app::LeConfig();
    EXPECT_EQ(db::ligacao_principal().motor, Motor::SQLite) << "the delivered CONFIG.INI names no server";

    ini("[BaseDados]\r\nLigacao=postgresql:service=quorvel\r\n");
    app::LeConfig();
    EXPECT_EQ(db::ligacao_principal().motor, Motor::PostgreSQL);
    EXPECT_EQ(db::ligacao_principal().parametros, QStringLiteral("service=quorvel"));

    // The CONFIG.INI section is still present, so this shows the environment taking precedence
    // over it.
    qputenv("QUORVEL_BASE_DADOS", "postgresql:host=servidor dbname=quorvel");
    app::LeConfig();
    EXPECT_EQ(db::ligacao_principal().parametros, QStringLiteral("host=servidor dbname=quorvel"));
}

// Only the main database moves: the report database and any other file stay local files.
TEST_F(ConnectionChoice, OnlyTheMainDatabaseGoesToTheServer) {
    // no_servidor decides by which file is asked about: the terminal's main database goes to the
    // server while the report database stays a file. On the server, existe_base_principal answers
    // true without any file existing.
    app::estado().ligacao_base_dados = QStringLiteral("postgresql:service=quorvel");
    EXPECT_TRUE(db::no_servidor(app::estado().base_dados_terminal));
    EXPECT_FALSE(db::no_servidor(app::estado().base_dados_report));
    EXPECT_TRUE(db::existe_base_principal()) << "the server decides when it is opened";
    app::estado().ligacao_base_dados.clear();
    EXPECT_FALSE(db::no_servidor(app::estado().base_dados_terminal));
    EXPECT_FALSE(db::existe_base_principal()) << "no file made yet";
}

TEST_F(ConnectionChoice, AnUnknownSettingRefusesToOpenInsteadOfUsingAFile) {
    // A setting with another prefix is invalid. Opening fails with a reason naming both places the
    // setting can come from, instead of quietly opening a local file.
    app::estado().ligacao_base_dados = QStringLiteral("mysql:host=servidor");
    db::clsBaseDados bd;
    EXPECT_FALSE(bd.AbrirSemAviso(app::estado().base_dados_terminal));
    EXPECT_EQ(bd.motivoAbertura(),
              QStringLiteral("A ligação configurada (QUORVEL_BASE_DADOS ou Ligacao em "
                             "[BaseDados] do CONFIG.INI) não começa por \"postgresql:\"."));
}

} // namespace
} // namespace quorvel::testes
