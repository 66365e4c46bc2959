#pragma once

#include <QSqlError>
#include <QString>
#include <QStringList>

#include <string>
#include <string_view>

typedef struct pg_conn PGconn;

namespace quorvel::db {

class clsBaseDados;

// Rows inserted into a table of the server with COPY ... FROM STDIN on the connection's own
// handle, inside the connection's open transaction: for tens of thousands of rows, where the
// server takes values this way several times faster than through any statement (no SQL text to
// read, no array to take apart). The rows are given a value at a time, in the order of the
// columns. With continuo, the COPY starts as soon as the rows fill a block and the server
// writes them while the caller makes the next ones; from then until envia() the connection
// takes no other statement. Without it nothing is sent before envia(). Only for a connection
// whose motor() is PostgreSQL.
class CopiaServidor final {
public:
    // Names of the program's own schema, never from outside.
    CopiaServidor(clsBaseDados& bd, const QString& tabela, const QStringList& colunas, bool continuo = false);
    ~CopiaServidor();
    CopiaServidor(const CopiaServidor&) = delete;
    CopiaServidor& operator=(const CopiaServidor&) = delete;

    void texto(std::string_view utf8);
    void inteiro(qint64 valor);
    void nulo();
    // Ends the row whose values were just given.
    void fim_linha();
    // The rows given since the last envia().
    qsizetype linhas() const { return m_linhas; }

    // Sends the rows not sent yet and ends the COPY; the next row starts another. False when the
    // server refused the rows or the connection failed: the failure is then the connection's
    // last command's (clsBaseDados::numeroErroComando/erroComando, a conflict with another
    // transaction included), not logged, and nothing of these rows was written.
    bool envia();

private:
    void separa();
    // Sends what is gathered, opening the COPY first when it is not open.
    void despeja();
    bool abre();
    // Ends an open COPY and takes its result (false and m_erro on a failure).
    bool fecha();

    clsBaseDados& m_bd;
    const QByteArray m_comando;
    const bool m_continuo;
    PGconn* m_ligacao = nullptr;
    std::string m_dados;
    qsizetype m_linhas = 0;
    bool m_inicio_linha = true;
    bool m_aberta = false;
    bool m_falhou = false;
    QSqlError m_erro;
};

} // namespace quorvel::db
