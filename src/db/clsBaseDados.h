#pragma once

#include "db/Motor.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <optional>
#include <vector>

namespace quorvel::db {

// SQLite result codes the program tells apart (primary codes in the low byte). A server's
// errors are mapped to the code of the same cause (db::numero_erro).
inline constexpr int sqlite_error = 1;
inline constexpr int sqlite_busy = 5;
inline constexpr int sqlite_locked = 6;
inline constexpr int sqlite_readonly = 8;
inline constexpr int sqlite_ioerr = 10;
inline constexpr int sqlite_corrupt = 11;
inline constexpr int sqlite_full = 13;
inline constexpr int sqlite_cantopen = 14;
inline constexpr int sqlite_constraint = 19;
inline constexpr int sqlite_constraint_unique = sqlite_constraint | (8 << 8);
inline constexpr int sqlite_misuse = 21;
inline constexpr int sqlite_notadb = 26;
inline constexpr int sqlite_readonly_directory = sqlite_readonly | (6 << 8);

// A fully read, read-only snapshot of a query's rows.
class Recordset final {
public:
    Recordset() = default;
    Recordset(QStringList colunas, std::vector<std::vector<QVariant>> linhas);

    bool eof() const { return m_pos >= static_cast<qsizetype>(m_linhas.size()); }
    void moveNext() { ++m_pos; }
    void moveFirst() { m_pos = 0; }
    qsizetype count() const { return static_cast<qsizetype>(m_linhas.size()); }
    int fieldCount() const { return static_cast<int>(m_colunas.size()); }
    const QStringList& colunas() const { return m_colunas; }

    // Value of a column of the current row, by name without regard to case; invalid
    // QVariant when there is no current row or no such column.
    QVariant field(const QString& nome) const;
    // The same by position (0-based, in the query's column order).
    QVariant field(int coluna) const;
    // The same as text; a null value reads as "".
    QString texto(const QString& nome) const;
    bool isNull(const QString& nome) const;

private:
    QStringList m_colunas;
    std::vector<std::vector<QVariant>> m_linhas;
    qsizetype m_pos = 0;
};

// What a change tried on an open database met.
struct SondaEscrita {
    int numero = 0; // SQLite's (extended) result code; 0 when the change was taken
    QString descricao;
};

// One connection to one database file, owned by the action that creates it and closed
// when it goes. The main database (the file the configuration names) is opened on the
// configured server instead when there is one (db::ligacao_principal); every other file stays
// a local SQLite file. Values always travel as bound parameters ("?" in the SQL text).
class clsBaseDados final {
public:
    clsBaseDados();
    ~clsBaseDados();
    clsBaseDados(const clsBaseDados&) = delete;
    clsBaseDados& operator=(const clsBaseDados&) = delete;

    // The start-up's open of strBaseDados (which must exist). On failure logs, tells the user
    // what went wrong with which file and that the program will end, and returns false: the
    // start-up then returns its failure to main(), which ends the program. Screens open with
    // db::abre_terminal instead. Server, user, password and the trusted flag are not used.
    bool AbrirBaseDados(const QString& strServidor, const QString& strBaseDados, const QString& strUserId,
                        const QString& strPassword, bool blnTrustedConnection, const QString& strServerType);
    // The same open without message or end of program: false (and the reason in
    // numeroErro() / ultimoErro()) when the file is missing, not a database or cannot be read,
    // or the server cannot be reached, refuses the user or lacks the database.
    // Neither open ever creates, writes or truncates the file.
    bool AbrirSemAviso(const QString& strBaseDados);
    // The same for a local SQLite file always, even the one the configuration names as the main
    // database when that lives on a server (the file a transfer moves into the server).
    bool AbrirFicheiroSemAviso(const QString& ficheiro);
    // How long a statement waits for another connection's lock before failing (for the
    // opens that follow). A few seconds unless changed.
    void defineEspera(int milissegundos) { m_espera_ms = milissegundos; }

    // Snapshot of a query; empty (and a log line with the SQL text) on failure.
    std::optional<Recordset> AbreRecordSet(const QString& SqlStr, const QVariantList& valores = {});
    // Runs a data-changing statement; false (and a log line) on failure. A statement that
    // changes no row succeeds.
    bool ExecutarCmd(const QString& strsql, const QVariantList& valores = {});
    // Runs an INSERT into a table with an auto-numbered column coluna_id and returns the new
    // row's number; nullopt (and the ExecutarCmd log line and error) on failure.
    std::optional<qint64> InsereComId(const QString& strsql, const QVariantList& valores,
                                      const QString& coluna_id);

    // Opens a writing transaction with the write lock taken (db::sql_inicio_escrita, then
    // db::sql_trinco_escrita): false (the statement logged, its error kept as the last command's,
    // nothing left open) when either failed.
    bool IniciaEscrita();
    // Whether the last statement that failed did so because the server gave its transaction up
    // for another one's sake (db::conflito_transaccao); cleared by IniciaEscrita.
    bool conflitoComando() const { return m_conflito_comando; }
    // Records the failure of a statement a routine ran on dbC() with a query of its own, as the
    // last command's failure of this connection.
    void notaFalhaComando(const QSqlError& e);

    // Transaction brackets on this connection; a failure is logged and nothing else. A
    // transaction still open when the instance goes is abandoned. On a server BeginTrans takes
    // the write lock too.
    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();

    // Bulk work: prepare once, then bind and run per row (inside a transaction). Both return
    // false (and log the ExecutarCmd line) on failure.
    bool Prepara(const QString& strsql);
    bool ExecutaPreparado(const QVariantList& valores);

    // Tries a change and takes it back at once, so that a database that can only be read is
    // known before the user's first change fails. Never changes the data.
    SondaEscrita sondaEscrita();

    bool blnServidorOK = false;
    QString strTipoServidor;
    // The open connection (invalid when closed). Copies must not outlive the instance.
    QSqlDatabase dbC() const;
    // The engine of the open connection (SQLite while closed).
    Motor motor() const { return m_motor; }
    // Number (SQLite result code, or the file-system error) and description of the last
    // failure to open.
    int numeroErro() const { return m_numero_erro; }
    const QString& ultimoErro() const { return m_ultimo_erro; }
    // Why the last opening failed, in the user's words ("A Base de Dados está a ser utilizada
    // por outro programa."); "" after a good one.
    const QString& motivoAbertura() const { return m_motivo; }
    const QString& ficheiro() const { return m_ficheiro; }
    // SQLite result code and description of the last statement that failed on this connection
    // (ExecutarCmd, ExecutaPreparado); 0 and "" while none has.
    int numeroErroComando() const { return m_numero_erro_comando; }
    const QString& erroComando() const { return m_erro_comando; }

private:
    bool abre(const QString& caminho);
    bool abre_local(const QString& caminho);
    void reinicia(const QString& caminho);
    bool abre_ficheiro(const QString& caminho);
    bool abre_servidor(const Ligacao& ligacao);
    int numero(const QSqlError& e) const { return numero_erro(m_motor, e); }
    QString descricao(const QSqlError& e) const { return descricao_erro(m_motor, e); }
    void transaccao(const QString& rotina, const QString& sql);
    void falha_abertura(int numero, const QString& descricao, const QString& motivo);
    void fecha();
    QString m_nome_ligacao;
    QString m_ficheiro;
    QString m_ultimo_erro;
    QString m_motivo; // the reason in the user's words, for the message
    int m_numero_erro = 0;
    int m_espera_ms = 5000;
    Motor m_motor = Motor::SQLite;
    int m_numero_erro_comando = 0;
    bool m_conflito_comando = false;
    QString m_erro_comando;
    struct Preparado;
    std::unique_ptr<Preparado> m_preparado;
};

// Why changes to a database cannot be saved, in the user's words, from what the probe met and
// whether the file and its folder may be written by this user; "" when they can be saved. A
// database another program holds busy counts as writable: statements wait for it.
QString motivo_so_leitura(const SondaEscrita& sonda, bool ficheiro_gravavel, bool directoria_gravavel,
                          const QString& directoria);

// The same for the database at ficheiro: a local file's and its folder's rights are looked at;
// on a server the refusal itself is the reason.
QString motivo_so_leitura(const QString& ficheiro, const SondaEscrita& sonda);

// A database file and what the probe met on it.
struct BaseSondada {
    QString ficheiro;
    SondaEscrita sonda;
};

// Tells the user, in one message, which of the files cannot take changes and why (and logs
// it); nothing when all of them can. True when it told.
bool avisa_so_leitura(const std::vector<BaseSondada>& bases);

} // namespace quorvel::db
