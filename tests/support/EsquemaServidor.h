#pragma once

#include <QString>

namespace quorvel::testes {

// Whether the environment names a PostgreSQL server for the tests (libpq's PGHOST, PGPORT,
// PGDATABASE or PGSERVICE, as pg_virtualenv sets them).
bool servidor_dado();

// Whether this run puts every test's main database on that server: QUORVEL_TESTES_SERVIDOR=1
// and a server given. Otherwise only the tests about the server use it.
bool modo_servidor();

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
    // The main database's setting ("postgresql:" and those keys).
    QString ligacao() const;

private:
    bool executa(const QString& sql);
    QString m_nome;
    QString m_ligacao;
    QString m_erro;
    bool m_criado = false;
};

} // namespace quorvel::testes
