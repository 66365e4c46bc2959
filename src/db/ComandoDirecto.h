#pragma once

#include <QString>

#include <string_view>

class QSqlDatabase;
struct sqlite3;
struct sqlite3_stmt;

namespace quorvel::db {

// One statement run many times on an open local SQLite connection through the engine's own
// interface, for bulk work of hundreds of thousands of rows: values are bound as UTF-8 text or
// whole numbers without the conversions QtSql makes of every value, which cost more than the
// writing itself. The statement belongs to the connection's transaction like any other. Only for
// a connection whose motor_de() is SQLite (the server takes its bulk work in batches:
// corre_lote).
class ComandoDirecto final {
public:
    ComandoDirecto(const QSqlDatabase& bd, const QString& sql);
    ~ComandoDirecto();
    ComandoDirecto(const ComandoDirecto&) = delete;
    ComandoDirecto& operator=(const ComandoDirecto&) = delete;

    // False when the statement could not be prepared (the failure in numero_erro/descricao_erro).
    bool preparado() const { return m_comando != nullptr; }

    // Values by position from 0, as QSqlQuery::bindValue. Text bound with texto must stay where
    // it is until corre() returns; texto_copia keeps a copy. A value stays bound across runs
    // until bound again.
    void texto(int i, std::string_view utf8);
    void texto_copia(int i, const QString& texto);
    void inteiro(int i, qint64 valor);

    // Runs the statement to its end and readies it for the next values. False when the engine
    // refused it: numero_erro() and descricao_erro() then say why, as numero_erro() and
    // descricao_erro() of Motor.h do for a QtSql failure.
    bool corre();
    // The row number the last insert on the connection gave.
    qint64 ultimo_id() const;

    int numero_erro() const { return m_numero; }
    const QString& descricao_erro() const { return m_descricao; }

private:
    void nota_falha();

    sqlite3* m_ligacao = nullptr;
    sqlite3_stmt* m_comando = nullptr;
    int m_numero = 0;
    QString m_descricao;
};

} // namespace quorvel::db
