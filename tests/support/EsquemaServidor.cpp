#include "support/EsquemaServidor.h"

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

bool modo_servidor() {
    return qEnvironmentVariable("QUORVEL_TESTES_SERVIDOR") == QStringLiteral("1") && servidor_dado();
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
}

bool EsquemaServidor::executa(const QString& sql) {
    // libpq's environment alone, as "postgresql:" with nothing after it. A connection of its
    // own for each statement: none stays open while the test runs (some count them).
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_ligacao);
        // The server's notices (what a DROP takes with it) would only clutter the output.
        db.setConnectOptions(QStringLiteral("options='-c client_min_messages=warning'"));
        if (!db.open()) {
            m_erro = db.lastError().text();
        } else {
            QSqlQuery q(db);
            ok = q.exec(sql);
            if (!ok)
                m_erro = q.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(m_ligacao);
    return ok;
}

QString EsquemaServidor::parametros(const QString& extra) const {
    return QStringLiteral("options='-c search_path=") + m_nome +
           (extra.isEmpty() ? QString() : u' ' + extra) + u'\'';
}

QString EsquemaServidor::ligacao() const { return QStringLiteral("postgresql:") + parametros(); }

} // namespace quorvel::testes
