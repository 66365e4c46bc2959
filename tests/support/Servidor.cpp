#include "support/Servidor.h"

#include "app/Estado.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace quorvel::testes {

bool servidor_dado() {
    for (const char* v : {"PGHOST", "PGPORT", "PGDATABASE", "PGSERVICE"})
        if (!qEnvironmentVariable(v).isEmpty())
            return true;
    return false;
}

EsquemaServidor::EsquemaServidor()
    : m_nome(QStringLiteral("quorvel_teste_%1_%2")
                 .arg(QCoreApplication::applicationPid())
                 .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'))),
      m_ligacao(m_nome + QStringLiteral("_admin")) {
    // A name the test makes up, never a value from outside: a schema name cannot be bound.
    m_criado = executa(QStringLiteral("CREATE SCHEMA ") + m_nome);
}

EsquemaServidor::~EsquemaServidor() {
    if (m_criado)
        executa(QStringLiteral("DROP SCHEMA ") + m_nome + QStringLiteral(" CASCADE"));
    QSqlDatabase::removeDatabase(m_ligacao);
}

bool EsquemaServidor::executa(const QString& sql) {
    // libpq's environment alone, as "postgresql:" with nothing after it.
    QSqlDatabase db = QSqlDatabase::contains(m_ligacao)
                          ? QSqlDatabase::database(m_ligacao, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_ligacao);
    if (!db.isOpen()) {
        // The server's notices (what a DROP takes with it) would only clutter the output.
        db.setConnectOptions(QStringLiteral("options='-c client_min_messages=warning'"));
        if (!db.open()) {
            m_erro = db.lastError().text();
            return false;
        }
    }
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    m_erro = q.lastError().text();
    return false;
}

QString EsquemaServidor::parametros(const QString& extra) const {
    return QStringLiteral("options='-c search_path=") + m_nome +
           (extra.isEmpty() ? QString() : u' ' + extra) + u'\'';
}

void BaseServidor::SetUp() {
    QuorvelTest::SetUp();
    if (!servidor_dado())
        GTEST_SKIP()
            << "Sem servidor PostgreSQL (PGHOST, PGPORT, PGDATABASE ou PGSERVICE): teste do servidor não "
               "corrido; scripts/test.sh corre-o dentro de pg_virtualenv.";
    m_esquema = std::make_unique<EsquemaServidor>();
    ASSERT_TRUE(m_esquema->criado()) << m_esquema->erro().toStdString();
    app::estado().ligacao_base_dados = QStringLiteral("postgresql:") + m_esquema->parametros();
}

void BaseServidor::TearDown() {
    m_esquema.reset();
    QuorvelTest::TearDown();
}

} // namespace quorvel::testes
