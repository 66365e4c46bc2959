/*
 * Opens and uses one database connection, either a local SQLite file or a PostgreSQL server,
 * through Qt SQL, with a connection name that belongs to one instance. abre picks the path with
 * no_servidor. Both openers report failure through falha_abertura, which keeps the error number,
 * its description and the user's reason, then closes. Statements go through executa with values
 * bound by position; reads copy every row into a Recordset, and failures are logged and kept as
 * the last command's error. A write probe begins a writing transaction, creates a scratch table
 * and rolls back, and motivo_so_leitura and avisa_so_leitura turn what it met into the user's
 * message.
 */
#include "db/clsBaseDados.h"

#include "app/Log.h"
#include "app/Mensagens.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>

#include <atomic>

namespace quorvel::db {

namespace {

// Driver name checked with isDriverAvailable before addDatabase, so a missing plugin gets its own
// reason instead of a failed open.
const QString driver_sqlite = QStringLiteral("QSQLITE");

// Each call gives a fresh name ("quorvel_bd_1", then "quorvel_bd_2", ...). The atomic counter
// keeps names distinct across instances, so fecha's removeDatabase only ever drops this instance's
// connection.
QString nova_ligacao() {
    static std::atomic<quint64> contador{0};
    return QStringLiteral("quorvel_bd_") + QString::number(++contador);
}

const QString driver_postgresql = QStringLiteral("QPSQL");

// A file: URI with mode=rw, so that SQLite refuses a missing file instead of creating it
// (the existence check before opening leaves a window in which the file can vanish).
QString uri_sem_criar(const QString& caminho) {
    // A relative path is made absolute, turned into a percent-encoded file URL and given
    // "?mode=rw". The result is read as a URI only because abre_ficheiro also sets
    // QSQLITE_OPEN_URI.
    return QUrl::fromLocalFile(QFileInfo(caminho).absoluteFilePath()).toString(QUrl::FullyEncoded) +
           QStringLiteral("?mode=rw");
}

const QString sem_ligacao = QStringLiteral("a ligação à Base de Dados não está aberta");

// The connection string handed to libpq: the program's name for the server's lists and a
// bounded wait for an unreachable server, both before the configured keys so that these win
// (libpq keeps a key's last value). The driver turns ";" into blanks and passes the rest
// through unchanged; a URI ("postgresql://...") cannot take extra keys and goes alone.
QString opcoes_libpq(const QString& parametros) {
    if (parametros.startsWith(QStringLiteral("postgres://")) ||
        parametros.startsWith(QStringLiteral("postgresql://")))
        return parametros;
    // Example: "host=srv dbname=q" with PGCONNECT_TIMEOUT unset becomes
    // "fallback_application_name=quorvel connect_timeout=10 host=srv dbname=q". An empty input
    // gives only the defaults.
    QString opcoes = QStringLiteral("fallback_application_name=quorvel");
    // When the environment already sets a timeout, the key is left out so that the environment's
    // value applies.
    if (!qEnvironmentVariableIsSet("PGCONNECT_TIMEOUT"))
        opcoes += QStringLiteral(" connect_timeout=10");
    return parametros.isEmpty() ? opcoes : opcoes + u' ' + parametros;
}

// Values bind in list order to the "?" placeholders, starting at 0. With SQLite even a statement
// without values is prepared. False on a failed prepare or exec, with the error left in
// q.lastError() for the caller.
bool executa(QSqlQuery& q, const QString& sql, const QVariantList& valores, Motor motor) {
    // The server's driver prepares statements on the server, which takes no transaction
    // brackets or settings: a statement without values runs as it is there.
    if (motor == Motor::PostgreSQL && valores.isEmpty())
        return q.exec(sql);
    if (!q.prepare(sql))
        return false;
    for (qsizetype i = 0; i < valores.size(); ++i)
        q.bindValue(static_cast<int>(i), valores[i]);
    return q.exec();
}

// Logs the statement's failure number n and description d, followed by the SQL text.
void regista_falha_comando(const QString& sql, int n, const QString& d) {
    app::regista_log(QStringLiteral("FUNÇÃO ExecutarCmd ( Erro nr.") + QString::number(n) +
                     QStringLiteral(" - ") + d + QStringLiteral(" a executar o comando:( ") + sql +
                     QStringLiteral(" )"));
}

// The start-up's message when the main database's server cannot be used: which server (the
// password masked), why, what to check, and that the program ends.
void avisa_falha_servidor(const QString& motivo) {
    const QString texto =
        QStringLiteral("Erro de acesso a Base de Dados!") + app::quebra + QStringLiteral("Servidor: ") +
        nome_base_principal() + app::quebra + QStringLiteral("Motivo: ") + motivo + app::quebra +
        app::quebra +
        QStringLiteral("Verifique a ligação configurada (QUORVEL_BASE_DADOS ou Ligacao em [BaseDados] do "
                       "CONFIG.INI), se o servidor está a funcionar e se a Base de Dados existe; a "
                       "palavra-passe vem do ficheiro de palavras-passe ou de serviços do PostgreSQL.") +
        app::quebra + app::quebra + QStringLiteral("A aplicação vai terminar.");
    app::cursor_normal();
    app::interface_utilizador().mostra(
        app::Mensagem{QStringLiteral("Quorvel"), texto, app::Icone::Critico, app::Botoes::Ok});
}

// A value read from the server as the local file gives it: a moment is the text the file
// keeps ("aaaa-mm-dd hh:mm:ss"), not the driver's date and time.
QVariant como_ficheiro(const QVariant& v) {
    // A null moment stays null instead of becoming empty text; any other type passes through
    // unchanged.
    if (v.metaType().id() == QMetaType::QDateTime && !v.isNull())
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    return v;
}

// Logs the bracket's failure under the routine's name; the SQL text is not logged.
void regista_falha_transaccao(const QString& rotina, int n, const QString& d) {
    app::regista_log(QStringLiteral("SUB ") + rotina + QStringLiteral(" ( Erro nr.") + QString::number(n) +
                     QStringLiteral(" - ") + d + u')');
}

} // namespace

// Takes the column names and rows by move; the position starts on the first row, so eof() is
// already true for an empty result.
Recordset::Recordset(QStringList colunas, std::vector<std::vector<QVariant>> linhas)
    : m_colunas(std::move(colunas)), m_linhas(std::move(linhas)) {}

// A negative or too-large column, or a position past the last row, gives an invalid QVariant
// instead of indexing the vectors.
QVariant Recordset::field(int coluna) const {
    if (eof() || coluna < 0 || coluna >= fieldCount())
        return {};
    return m_linhas[size_t(m_pos)][size_t(coluna)];
}

// The first column whose name matches wins. With duplicate names, for example two "id" columns
// from a join, the earlier one is returned.
QVariant Recordset::field(const QString& nome) const {
    if (eof())
        return {};
    for (qsizetype i = 0; i < m_colunas.size(); ++i)
        if (m_colunas[i].compare(nome, Qt::CaseInsensitive) == 0)
            return m_linhas[static_cast<size_t>(m_pos)][static_cast<size_t>(i)];
    return {};
}

// A missing column and a null value both read as an empty QString, because field gives an invalid
// QVariant for a missing column.
QString Recordset::texto(const QString& nome) const {
    const QVariant v = field(nome);
    return v.isNull() ? QString() : v.toString();
}

// Also true when there is no such column or no current row.
bool Recordset::isNull(const QString& nome) const {
    return field(nome).isNull();
}

// Keeps the query with its SQL text, so that ExecutaPreparado can log the text when a row fails.
struct clsBaseDados::Preparado {
    QSqlQuery query;
    QString sql;
};

clsBaseDados::clsBaseDados() = default;

// Closing here also removes the named connection from Qt's registry, so no entry outlives the
// instance.
clsBaseDados::~clsBaseDados() {
    fecha();
}

// Looked up without opening it (false), so asking for the handle never reconnects a closed
// connection.
QSqlDatabase clsBaseDados::dbC() const {
    return m_nome_ligacao.isEmpty() ? QSqlDatabase() : QSqlDatabase::database(m_nome_ligacao, false);
}

void clsBaseDados::fecha() {
    // Every query must be gone before the connection is removed.
    m_preparado.reset();
    if (m_nome_ligacao.isEmpty())
        return;
    {
        // The handle lives only inside this block. removeDatabase expects no QSqlDatabase copy of
        // the connection to be alive.
        QSqlDatabase db = QSqlDatabase::database(m_nome_ligacao, false);
        if (db.isOpen())
            db.close(); // an uncommitted transaction is rolled back here
    }
    QSqlDatabase::removeDatabase(m_nome_ligacao);
    // An empty name is how every other method here tells that the instance is closed.
    m_nome_ligacao.clear();
}

// The error values are stored before fecha, so they survive the close. A failed open therefore
// leaves no connection registered.
void clsBaseDados::falha_abertura(int numero, const QString& descricao, const QString& motivo) {
    m_numero_erro = numero;
    m_ultimo_erro = descricao;
    m_motivo = motivo;
    fecha();
}

// The server path calls reinicia itself because abre_servidor resets nothing. The local path
// resets inside abre_local.
bool clsBaseDados::abre(const QString& caminho) {
    if (!no_servidor(caminho))
        return abre_local(caminho);
    reinicia(caminho);
    return abre_servidor(ligacao_principal());
}

// Clears the open's error fields and sets the engine back to SQLite. The last command's error and
// conflict flag are left as they were.
void clsBaseDados::reinicia(const QString& caminho) {
    fecha();
    m_ficheiro = caminho;
    m_numero_erro = 0;
    m_ultimo_erro.clear();
    m_motivo.clear();
    m_motor = Motor::SQLite;
}

bool clsBaseDados::abre_local(const QString& caminho) {
    reinicia(caminho);
    return abre_ficheiro(caminho);
}

bool clsBaseDados::abre_servidor(const Ligacao& ligacao) {
    // Checked in order: unrecognised connection text, then missing driver, and only then the
    // connection attempt.
    if (!ligacao.valida) {
        falha_abertura(
            sqlite_cantopen, QStringLiteral("ligação configurada não reconhecida"),
            QStringLiteral("A ligação configurada (QUORVEL_BASE_DADOS ou Ligacao em [BaseDados] do "
                           "CONFIG.INI) não começa por \"postgresql:\"."));
        return false;
    }
    if (!QSqlDatabase::isDriverAvailable(driver_postgresql)) {
        falha_abertura(sqlite_misuse, QStringLiteral("controlador QPSQL não disponível"),
                       QStringLiteral("O suporte de Base de Dados PostgreSQL (controlador QPSQL) não está "
                                      "instalado."));
        return false;
    }
    // Set before connecting, so numero and descricao read the server's errors with the server's
    // mapping.
    m_motor = Motor::PostgreSQL;
    m_nome_ligacao = nova_ligacao();
    QSqlError erro;
    bool ligou = false;
    {
        // db and q are scoped to this block, so neither is alive when falha_abertura closes and
        // removes the connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(driver_postgresql, m_nome_ligacao);
        db.setConnectOptions(opcoes_libpq(ligacao.parametros));
        if (!db.open()) {
            erro = db.lastError();
        } else {
            ligou = true;
            // As SQLite's busy timeout: a row another workstation holds is waited for, then
            // the statement fails as busy.
            QSqlQuery q(db);
            if (!q.prepare(QStringLiteral("SELECT set_config('lock_timeout', ?, false)")))
                erro = q.lastError();
            else {
                // With the default wait this sends "5000". lock_timeout without a unit is in
                // milliseconds, matching SQLite's busy timeout.
                q.bindValue(0, QString::number(m_espera_ms));
                if (!q.exec())
                    erro = q.lastError();
            }
        }
    }
    if (!erro.isValid())
        return true;
    // The server's reason as libpq gives it, never with a password in it.
    const QString razao = sem_password(descricao(erro), ligacao.parametros);
    // A failed connect is reported as sqlite_cantopen, with the cause read from the server's text.
    // A failure after connecting, when setting lock_timeout, keeps its mapped number and the cause
    // Outra.
    const FalhaLigacao causa = ligou ? FalhaLigacao::Outra : classifica_falha_ligacao(razao);
    falha_abertura(ligou ? numero(erro) : sqlite_cantopen, razao, motivo_falha_ligacao(causa, razao));
    return false;
}

bool clsBaseDados::abre_ficheiro(const QString& caminho) {
    const QFileInfo info(caminho);
    // A blank path counts as missing, so it is refused before QFileInfo or SQLite ever sees it.
    if (caminho.trimmed().isEmpty() || !info.exists()) {
        falha_abertura(sqlite_cantopen, QStringLiteral("o ficheiro não existe"),
                       QStringLiteral("O ficheiro não existe."));
        return false;
    }
    if (!info.isFile()) {
        falha_abertura(sqlite_cantopen, QStringLiteral("o caminho não é um ficheiro"),
                       QStringLiteral("O caminho indicado não é um ficheiro."));
        return false;
    }
    if (!QSqlDatabase::isDriverAvailable(driver_sqlite)) {
        falha_abertura(
            sqlite_misuse, QStringLiteral("controlador QSQLITE não disponível"),
            QStringLiteral("O suporte de Base de Dados SQLite (controlador QSQLITE) não está instalado."));
        return false;
    }

    m_nome_ligacao = nova_ligacao();
    QSqlError erro;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver_sqlite, m_nome_ligacao);
        db.setDatabaseName(uri_sem_criar(caminho));
        // With the default wait this gives "QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000".
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=") +
                             QString::number(m_espera_ms));
        if (!db.open()) {
            erro = db.lastError();
        } else {
            // SQLite reads the file only at the first statement: a file that is not a
            // database, or one another program holds locked, shows up here. Nothing is written.
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !q.next())
                erro = q.lastError();
        }
    }
    if (!erro.isValid())
        return true;

    const int n = numero(erro);
    QString motivo;
    // Only the low byte (the primary code) chooses the reason. For example,
    // sqlite_readonly_directory is 8 | (6 << 8) = 1544 and masks to 8, which falls to default. The
    // full extended number is still stored.
    switch (n & 0xff) {
    case sqlite_notadb:
    case sqlite_corrupt:
        motivo = QStringLiteral("O ficheiro não é uma Base de Dados da Quorvel ou está danificado.");
        break;
    case sqlite_busy:
    case sqlite_locked:
        motivo = QStringLiteral("A Base de Dados está a ser utilizada por outro programa.");
        break;
    default:
        motivo =
            QStringLiteral("Não foi possível abrir o ficheiro (") + descricao(erro) + QStringLiteral(").");
        break;
    }
    falha_abertura(n, descricao(erro), motivo);
    return false;
}

bool clsBaseDados::AbrirSemAviso(const QString& strBaseDados) {
    // blnServidorOK always mirrors the result of the latest open through this entry.
    blnServidorOK = abre(strBaseDados);
    return blnServidorOK;
}

bool clsBaseDados::AbrirFicheiroSemAviso(const QString& ficheiro) {
    // Skips no_servidor, so even the configured main database is opened as a local file.
    blnServidorOK = abre_local(ficheiro);
    return blnServidorOK;
}

bool clsBaseDados::AbrirBaseDados(const QString& strServidor, const QString& strBaseDados,
                                  const QString& strUserId, const QString& strPassword,
                                  bool blnTrustedConnection, const QString& strServerType) {
    Q_UNUSED(strServidor);
    Q_UNUSED(strUserId);
    Q_UNUSED(strPassword);
    Q_UNUSED(blnTrustedConnection);
    // The server type is stored whether or not the open succeeds.
    strTipoServidor = strServerType;
    if (abre(strBaseDados)) {
        blnServidorOK = true;
        return true;
    }

    app::regista_log(QStringLiteral("ERRO NA LIGAÇÃO À BASE DE DADOS! (Erro nr.") +
                     QString::number(m_numero_erro) + QStringLiteral(" - ") + m_ultimo_erro + u')');
    // A server failure gets the server message. A file failure gets the message below, which names
    // the file and the settings to check.
    if (no_servidor(strBaseDados)) {
        avisa_falha_servidor(m_motivo);
        blnServidorOK = false;
        return false;
    }
    const QString texto =
        QStringLiteral("Erro de acesso a Base de Dados!") + app::quebra + QStringLiteral("Ficheiro: ") +
        strBaseDados + app::quebra + QStringLiteral("Motivo: ") + m_motivo + app::quebra + app::quebra +
        QStringLiteral(
            "Verifique se o ficheiro existe, se é uma Base de Dados da Quorvel e se não está a ser "
            "utilizado por outro programa.") +
        app::quebra +
        QStringLiteral(
            "Confirme também a directoria da Base de Dados (DBPATH) nas definições da instalação e os "
            "nomes dos ficheiros no CONFIG.INI.") +
        app::quebra + app::quebra + QStringLiteral("A aplicação vai terminar.");
    app::cursor_normal();
    app::interface_utilizador().mostra(
        app::Mensagem{QStringLiteral("Quorvel"), texto, app::Icone::Critico, app::Botoes::Ok});
    blnServidorOK = false;
    return false;
}

std::optional<Recordset> clsBaseDados::AbreRecordSet(const QString& SqlStr, const QVariantList& valores) {
    // These start as "not open", so a closed instance still logs a numbered reason. Any failure,
    // including a bad query on a good connection, clears blnServidorOK.
    int n = sqlite_misuse;
    QString d = sem_ligacao;
    if (!m_nome_ligacao.isEmpty()) {
        QSqlQuery q(dbC());
        // Rows are read once, in order, so Qt need not keep earlier rows for scrolling back.
        q.setForwardOnly(true);
        const bool servidor = m_motor == Motor::PostgreSQL;
        if (executa(q, SqlStr, valores, m_motor)) {
            const QSqlRecord registo = q.record();
            QStringList colunas;
            for (int i = 0; i < registo.count(); ++i)
                colunas << registo.fieldName(i);
            std::vector<std::vector<QVariant>> linhas;
            while (q.next()) {
                std::vector<QVariant> linha;
                linha.reserve(static_cast<size_t>(colunas.size()));
                for (int i = 0; i < colunas.size(); ++i)
                    linha.push_back(servidor ? como_ficheiro(q.value(i)) : q.value(i));
                linhas.push_back(std::move(linha));
            }
            // A read that stops half-way (a lock, a damaged page) must not pass as a short list.
            if (!q.lastError().isValid())
                return Recordset(std::move(colunas), std::move(linhas));
        }
        // Reached both when executa failed and when reading stopped with an error part-way.
        n = numero(q.lastError());
        d = descricao(q.lastError());
    }
    app::regista_log(QStringLiteral("FUNÇÃO AbreRecordSet ( Erro nr.") + QString::number(n) +
                     QStringLiteral(" - ") + d + QStringLiteral("  query--> ") + SqlStr +
                     QStringLiteral(" )"));
    blnServidorOK = false;
    return std::nullopt;
}

bool clsBaseDados::ExecutarCmd(const QString& strsql, const QVariantList& valores) {
    // A closed instance records sqlite_misuse with the not-open text as the last command's
    // failure. The conflict flag is left as it is.
    if (m_nome_ligacao.isEmpty()) {
        m_numero_erro_comando = sqlite_misuse;
        m_erro_comando = sem_ligacao;
        regista_falha_comando(strsql, sqlite_misuse, sem_ligacao);
        return false;
    }
    QSqlQuery q(dbC());
    // A success does not clear the earlier failure's number and text; they describe the last
    // failure, not the last statement.
    if (executa(q, strsql, valores, m_motor))
        return true;
    notaFalhaComando(q.lastError());
    regista_falha_comando(strsql, m_numero_erro_comando, m_erro_comando);
    return false;
}

void clsBaseDados::notaFalhaComando(const QSqlError& e) {
    m_numero_erro_comando = numero(e);
    m_erro_comando = descricao(e);
    m_conflito_comando = conflito_transaccao(m_motor, e);
}

bool clsBaseDados::IniciaEscrita() {
    // Cleared first, so conflitoComando then reflects only this attempt. An empty lock statement
    // means the engine needs none.
    m_conflito_comando = false;
    if (!ExecutarCmd(sql_inicio_escrita(m_motor)))
        return false;
    const QString trinco = sql_trinco_escrita(m_motor);
    if (trinco.isEmpty() || ExecutarCmd(trinco))
        return true;
    // Only the lock statement failed here. The transaction BEGIN opened is rolled back so that
    // nothing stays open.
    RollbackTrans();
    return false;
}

std::optional<qint64> clsBaseDados::InsereComId(const QString& strsql, const QVariantList& valores,
                                                const QString& coluna_id) {
    if (m_nome_ligacao.isEmpty()) {
        m_numero_erro_comando = sqlite_misuse;
        m_erro_comando = sem_ligacao;
        regista_falha_comando(strsql, sqlite_misuse, sem_ligacao);
        return std::nullopt;
    }
    // The server gives the number back with the row; SQLite keeps the connection's last one.
    const bool servidor = m_motor == Motor::PostgreSQL;
    QSqlQuery q(dbC());
    // Example: "INSERT INTO t (a) VALUES (?)" with coluna_id "id" runs on the server as "INSERT
    // INTO t (a) VALUES (?) RETURNING id". SQLite runs the text as given.
    if (executa(q, servidor ? strsql + QStringLiteral(" RETURNING ") + coluna_id : strsql, valores,
                m_motor)) {
        const QVariant id = servidor ? (q.next() ? q.value(0) : QVariant()) : q.lastInsertId();
        // A null id, for example when no row came back, takes the failure path too.
        if (!id.isNull())
            return id.toLongLong();
    }
    notaFalhaComando(q.lastError());
    regista_falha_comando(strsql, m_numero_erro_comando, m_erro_comando);
    return std::nullopt;
}

// The brackets go through plain statements: the driver's own transaction calls drop SQLite's
// error number.
void clsBaseDados::transaccao(const QString& rotina, const QString& sql) {
    // A closed instance is logged as sqlite_misuse. These brackets return nothing, so a caller
    // cannot see the failure.
    if (m_nome_ligacao.isEmpty()) {
        regista_falha_transaccao(rotina, sqlite_misuse, sem_ligacao);
        return;
    }
    QSqlQuery q(dbC());
    if (!q.exec(sql))
        regista_falha_transaccao(rotina, numero(q.lastError()), descricao(q.lastError()));
}

void clsBaseDados::BeginTrans() {
    transaccao(QStringLiteral("BeginTrans"), QStringLiteral("BEGIN"));
    // The lock statement runs even when BEGIN failed. Each failure is logged separately under
    // "BeginTrans".
    const QString trinco = sql_trinco_escrita(m_motor);
    if (!trinco.isEmpty())
        transaccao(QStringLiteral("BeginTrans"), trinco);
}

void clsBaseDados::CommitTrans() {
    transaccao(QStringLiteral("CommitTrans"), QStringLiteral("COMMIT"));
}

void clsBaseDados::RollbackTrans() {
    transaccao(QStringLiteral("RollbackTrans"), QStringLiteral("ROLLBACK"));
}

SondaEscrita clsBaseDados::sondaEscrita() {
    if (m_nome_ligacao.isEmpty())
        return {sqlite_misuse, sem_ligacao};
    QSqlQuery q(dbC());
    // BEGIN IMMEDIATE already fails on a file opened read-only; the table makes SQLite write
    // its journal next to the file, which fails when the folder cannot be written. A server
    // refuses the table to a user without the right or on a read-only server.
    if (!q.exec(sql_inicio_escrita(m_motor)))
        return {numero(q.lastError()), descricao(q.lastError())};
    // Starts as {0, ""}, which is what comes back when the table was created.
    SondaEscrita r;
    // SQLite accepts a column without a type; the server requires one.
    if (!q.exec(m_motor == Motor::PostgreSQL
                    ? QStringLiteral("CREATE TABLE quorvel_sonda_escrita (x INTEGER)")
                    : QStringLiteral("CREATE TABLE quorvel_sonda_escrita (x)")))
        r = {numero(q.lastError()), descricao(q.lastError())};
    // Runs whatever the creation gave, so the scratch table never stays. Its own result is not
    // checked.
    q.exec(QStringLiteral("ROLLBACK"));
    return r;
}

QString motivo_so_leitura(const SondaEscrita& sonda, bool ficheiro_gravavel, bool directoria_gravavel,
                          const QString& directoria) {
    // The primary code decides first. Success, an ordinary statement error, busy, locked and
    // misuse all count as writable.
    switch (sonda.numero & 0xff) {
    case 0:
    case sqlite_error: // the statement itself (the table exists): writing was not refused
    case sqlite_busy:
    case sqlite_locked:
    case sqlite_misuse:
        return {};
    case sqlite_full:
        return QStringLiteral("o disco está cheio.");
    default:
        break;
    }
    // An unwritable file wins over an unwritable folder. The directory reason also fires on the
    // exact extended code 1544, even when the folder looks writable.
    if (!ficheiro_gravavel)
        return QStringLiteral("o ficheiro está protegido contra escrita (só de leitura).");
    if (!directoria_gravavel || sonda.numero == sqlite_readonly_directory)
        return QStringLiteral("não é possível criar ficheiros na directoria ") + directoria +
               QStringLiteral(", onde a Base de Dados guarda temporariamente as alterações em curso.");
    return QStringLiteral("o sistema recusou a escrita (") + sonda.descricao + QStringLiteral(").");
}

QString motivo_so_leitura(const QString& ficheiro, const SondaEscrita& sonda) {
    // On a server no file or folder is in the way.
    if (no_servidor(ficheiro))
        return motivo_so_leitura(sonda, true, true, QString());
    const QFileInfo info(ficheiro);
    // The folder is the file's absolute parent, shown with native separators in the message.
    const QFileInfo pasta(info.absolutePath());
    return motivo_so_leitura(sonda, info.isWritable(), pasta.isWritable(),
                             QDir::toNativeSeparators(pasta.absoluteFilePath()));
}

bool avisa_so_leitura(const std::vector<BaseSondada>& bases) {
    QStringList avisos;
    // Each database with a reason gets a log line with the raw code and description, and a
    // paragraph for the user. Databases that can be written add nothing.
    for (const BaseSondada& b : bases) {
        const QString motivo = motivo_so_leitura(b.ficheiro, b.sonda);
        if (motivo.isEmpty())
            continue;
        const QString aviso = QStringLiteral("A Base de Dados ") +
                              (no_servidor(b.ficheiro) ? nome_base_principal() : b.ficheiro) +
                              QStringLiteral(" só pode ser lida: as alterações não poderão ser gravadas.");
        app::regista_log(aviso + QStringLiteral(" (Erro nr.") + QString::number(b.sonda.numero) +
                         QStringLiteral(" - ") + b.sonda.descricao + u')');
        avisos << aviso + app::quebra + QStringLiteral("Motivo: ") + motivo;
    }
    if (avisos.isEmpty())
        return false;
    app::mostra_mensagem(0, avisos.join(app::quebra + app::quebra), 1);
    return true;
}

bool clsBaseDados::Prepara(const QString& strsql) {
    // The earlier prepared statement is dropped first, so a failed Prepara leaves none and
    // ExecutaPreparado then refuses.
    m_preparado.reset();
    if (m_nome_ligacao.isEmpty()) {
        regista_falha_comando(strsql, sqlite_misuse, sem_ligacao);
        return false;
    }
    auto p = std::make_unique<Preparado>(Preparado{QSqlQuery(dbC()), strsql});
    if (!p->query.prepare(strsql)) {
        // This failure is only logged; the last command's number and text stay as they were.
        regista_falha_comando(strsql, numero(p->query.lastError()), descricao(p->query.lastError()));
        return false;
    }
    m_preparado = std::move(p);
    return true;
}

bool clsBaseDados::ExecutaPreparado(const QVariantList& valores) {
    if (!m_preparado) {
        regista_falha_comando(QString(), sqlite_misuse, QStringLiteral("nenhum comando preparado"));
        return false;
    }
    QSqlQuery& q = m_preparado->query;
    // Values bound for an earlier row stay bound: a row with fewer values must not borrow them.
    if (q.boundValues().size() > valores.size()) {
        regista_falha_comando(m_preparado->sql, sqlite_misuse, QStringLiteral("número de valores errado"));
        return false;
    }
    for (qsizetype i = 0; i < valores.size(); ++i)
        q.bindValue(static_cast<int>(i), valores[i]);
    if (q.exec())
        return true;
    // A failed row is kept as the last command's failure and logged with the prepared SQL text.
    notaFalhaComando(q.lastError());
    regista_falha_comando(m_preparado->sql, m_numero_erro_comando, m_erro_comando);
    return false;
}

} // namespace quorvel::db
