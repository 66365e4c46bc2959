#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QSqlDatabase;
class QSqlError;

namespace quorvel::db {

class clsBaseDados;

// The engine a connection talks to. The report database is always a local SQLite file; the
// main database is SQLite unless the configuration names a PostgreSQL server.
enum class Motor { SQLite, PostgreSQL };

// The configured connection of the main database, from the program state's text
// (QUORVEL_BASE_DADOS, else [BaseDados] Ligacao of CONFIG.INI, read by LeConfig).
struct Ligacao {
    Motor motor = Motor::SQLite;
    // PostgreSQL: the libpq connection string after "postgresql:" ("" takes libpq's own
    // PG* environment and service file).
    QString parametros;
    // False when the text is neither empty nor "postgresql:..." (the main database cannot be
    // opened then: a mistyped setting must not fall back to a local file unnoticed).
    bool valida = true;
};

// Reads a configured text: "" is SQLite, "postgresql:<libpq string>" PostgreSQL (the prefix in
// any case, blanks around the whole trimmed); anything else is not valid.
Ligacao interpreta_ligacao(const QString& texto);

// The main database's connection as the program state configures it.
Ligacao ligacao_principal();

// Whether a path is the main database the configuration names (only the main database moves
// to the server; every other file stays a file).
bool e_base_principal(const QString& caminho);

// Whether the path is the main database and the configuration sends it to a server (also when
// that configuration is not valid: the open then fails and says why).
bool no_servidor(const QString& caminho);

// Whether the main database can be opened without creating anything: its file exists, or it
// lives on a server (the server answers when it is opened).
bool existe_base_principal();

// The main database as a message names it: the file, or "postgresql:" and the connection
// string with any password masked.
QString nome_base_principal();

// A libpq connection string with the value of every password key replaced by "********".
QString mascara_ligacao(const QString& parametros);

// The text without any password the connection string or the PGPASSWORD environment carries.
QString sem_password(QString texto, const QString& parametros);

// The engine of an open connection.
Motor motor_de(const QSqlDatabase& db);

// Qt's server driver warns on the standard error, in English, when it cannot free a statement
// of a transaction the server has already given up; the failure itself has been logged and told
// in the user's words. Drops that warning; every other message goes where it went.
void cala_aviso_libertacao();

// SQL words that differ between the engines.
// Column type of an auto-numbered key.
QString sql_autonumero(Motor m);
// Whole numbers (64 bits on both), floating point (double precision on both), date and time.
QString sql_inteiro(Motor m);
QString sql_duplo(Motor m);
QString sql_data_hora(Motor m);
// The collation clause of texts compared without regard to case (" COLLATE ...").
QString sql_sem_caixa(Motor m);
// The statement that makes that collation ("" where the engine has it built in).
QString sql_cria_sem_caixa(Motor m);
// Opens a transaction that writes: on SQLite it takes the write lock at once, so that a
// database another copy holds is met before any change.
QString sql_inicio_escrita(Motor m);
// What a writing transaction runs after sql_inicio_escrita where that takes no lock by itself:
// the server's lock of the whole database for writing, so that, as on SQLite, one writing
// transaction runs at a time and each sees everything committed before it ("" on SQLite). Its
// wait is bounded like any other lock's.
QString sql_trinco_escrita(Motor m);
// Whether the failure is the server giving up a transaction that met another one (a
// serialization failure or a deadlock): the whole transaction may simply be run again.
bool conflito_transaccao(Motor m, const QSqlError& e);
// The order in which a table's rows arrived, for a table without a key of its own (RAD): the
// row number on SQLite, the row's place on the server (a row changed since goes last there).
QString sql_ordem_chegada(Motor m, const QString& tabela);
// Insert or, when the key is taken, update the other columns: the same text on both engines
// (ON CONFLICT ... DO UPDATE), one "?" per column in order.
QString sql_upsert(const QString& tabela, const QStringList& colunas, const QStringList& chave);

// After rows were written with numbers of their own into an auto-numbered column (a copy from
// another database), moves the column's counter past the highest number, so that the next new
// row gets a free one; never moves it back. SQLite's counter follows by itself: true there
// without a statement. False (logged by the connection) when the statement failed.
bool acerta_autonumero(clsBaseDados& bd, const QString& tabela, const QString& coluna);

// Takes n numbers of an auto-numbered column's counter for rows about to be written with numbers
// of their own in the open writing transaction (under the write lock, sql_trinco_escrita): the
// first of them, the others following it; nullopt when the statement failed (the connection's
// last command's failure, not logged). On the server the counter moves past them at once
// (another program's row numbered meanwhile would make the rows' insert fail on the key, never
// share a number); on SQLite nobody else writes until the transaction ends, and the rows written
// move the counter themselves, so every number from the first on is free.
std::optional<qint64> reserva_numeros(clsBaseDados& bd, const QString& tabela, const QString& coluna,
                                      qint64 n);

// For the rest of the open transaction, a join looks the rows of the other table up through its
// index one by one (a batch of rows against a big table): on the server the planner may
// otherwise join each batch over the whole table, many times slower. Nothing to do on SQLite.
// False (the connection's last command's failure) when the setting failed.
bool junta_por_indice(clsBaseDados& bd);

// Bulk writes on the server, where every statement is a round trip: each column of a batch
// travels as one array value, so that a batch of any size is one statement with one value per
// column.
// "unnest(?::<type>[], ...) AS v (<names>)": the rows of such a batch, the columns named.
QString sql_linhas_lote(const QStringList& nomes, const QStringList& tipos);
// Inserts the rows (each a list of values in the order of nomes) in one statement per
// linhas_por_lote rows; the columns' server types in tipos ("text", "bigint", "double
// precision"). False when a statement failed: its error is the connection's last command's
// failure, not logged (the caller takes the transaction back and finds the row that was
// refused by writing them one at a time).
bool insere_lote(clsBaseDados& bd, const QString& tabela, const QStringList& nomes, const QStringList& tipos,
                 const std::vector<QVariantList>& linhas);
// Runs a statement whose "?" are the columns' arrays (sql_linhas_lote) for the rows, in
// chunks of linhas_por_lote rows; false, as insere_lote, when one failed.
bool corre_lote(clsBaseDados& bd, const QString& sql, const std::vector<QVariantList>& linhas);
inline constexpr int linhas_por_lote = 5000;

// The columns of a batch gathered a value at a time, each as the server's array text, for work
// too big to hold every value as a QVariant first: a value is appended to its column in the
// order of the rows.
class ColunasLote final {
public:
    explicit ColunasLote(int colunas);
    void texto(int coluna, std::string_view utf8);
    void inteiro(int coluna, qint64 valor);
    void nulo(int coluna);
    // Every column emptied, ready for the next batch.
    void limpa();
    // The number of values in the first column (the rows, when each column got one per row).
    qsizetype linhas() const { return m_linhas; }

private:
    friend bool corre_lote(clsBaseDados&, const QString&, const ColunasLote&);
    void separa(int coluna);
    std::vector<std::string> m_arrays;
    qsizetype m_linhas = 0;
};
// Runs a statement whose "?" are the columns' arrays (sql_linhas_lote), all the batch in one
// statement; false, as insere_lote, when it failed.
bool corre_lote(clsBaseDados& bd, const QString& sql, const ColunasLote& lote);

// Whether the table, or the column of the table, exists on the open connection (names without
// regard to case); nullopt when the catalogue could not be read (logged by the connection).
std::optional<bool> existe_tabela(clsBaseDados& bd, const QString& tabela);
std::optional<bool> existe_coluna(clsBaseDados& bd, const QString& tabela, const QString& coluna);

// The program tells failures apart by SQLite's result codes (clsBaseDados.h). The number of a
// driver error as such a code: SQLite's own, or a PostgreSQL SQLSTATE mapped to the code of the
// same cause (unique violation, other constraint, busy/locked, read-only, full, cannot open,
// input/output, damaged); -1 when the driver gave none.
int numero_erro(Motor m, const QSqlError& e);
// The driver's description; on PostgreSQL made one line (the server's message runs over
// several: error, detail, hint).
QString descricao_erro(Motor m, const QSqlError& e);

// Why a connection to the server failed, from the libpq message.
enum class FalhaLigacao { Inacessivel, Autenticacao, BaseInexistente, ParametrosInvalidos, Outra };
FalhaLigacao classifica_falha_ligacao(const QString& mensagem);
// The cause in the user's words, with the server's reason (already without password).
QString motivo_falha_ligacao(FalhaLigacao f, const QString& razao);

} // namespace quorvel::db
