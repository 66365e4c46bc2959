#pragma once

#include "support/Fixture.h"

#include <QString>

#include <memory>

namespace quorvel::testes {

// Whether the environment names a PostgreSQL server for the tests (libpq's PGHOST, PGPORT,
// PGDATABASE or PGSERVICE, as pg_virtualenv sets them).
bool servidor_dado();

// A schema of its own on that server for one test, dropped with everything in it when the
// object goes; the main database's connection string points the program at it.
class EsquemaServidor final {
public:
    EsquemaServidor();
    ~EsquemaServidor();
    EsquemaServidor(const EsquemaServidor&) = delete;
    EsquemaServidor& operator=(const EsquemaServidor&) = delete;

    bool criado() const { return m_criado; }
    const QString& erro() const { return m_erro; }
    // libpq keys that put every statement of a connection in the schema (extra: more "-c" settings).
    QString parametros(const QString& extra = QString()) const;

private:
    bool executa(const QString& sql);
    QString m_nome;
    QString m_ligacao;
    QString m_erro;
    bool m_criado = false;
};

// A test on the server: skipped, with a message, when no server is given. The main database
// of the program state is the test's schema; the report database stays a local file.
class BaseServidor : public QuorvelTest {
protected:
    void SetUp() override;
    void TearDown() override;
    std::unique_ptr<EsquemaServidor> m_esquema;
};

} // namespace quorvel::testes
