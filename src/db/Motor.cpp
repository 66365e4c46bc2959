/*
 * Holds what differs between the two engines the program writes to, SQLite files and a PostgreSQL
 * server. It reads the configured connection text, keeps passwords out of logged text, and gives
 * the per-engine SQL fragments used when building tables and opening writing transactions. It maps
 * PostgreSQL SQLSTATE codes onto SQLite's numbers, so callers check failures against one code set.
 * It also sends many rows as one array literal per column, bound as text and unpacked by unnest,
 * and classifies libpq's messages about connection failures.
 */
#include "db/Motor.h"

#include "app/Config.h"
#include "app/Estado.h"
#include "db/clsBaseDados.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace quorvel::db {

namespace {

// Matched without regard to case when reading the connection text; nome_base_principal puts it
// back in front of the masked parameters.
const QString prefixo_postgresql = QStringLiteral("postgresql:");
const QString mascara = QStringLiteral("********");

// "password = 'a b'" or "password=abc" inside a libpq key/value string: the key, the blanks
// and "=", then the value (quoted, with \' and \\ inside, or up to the next blank).
const QRegularExpression& expressao_password() {
    // Group 1 keeps the key, blanks and "=", and group 2 is the value. So mascara_ligacao turns
    // "host=h password = 'a b' user=u" into "host=h password = ******** user=u".
    static const QRegularExpression re(QStringLiteral(R"((\bpassword\s*=\s*)('(?:[^'\\]|\\.)*'|[^\s']\S*))"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

// The value as libpq reads it: quotes removed, \' and \\ undone.
QString valor_libpq(const QString& bruto) {
    // An unquoted value is already what libpq uses.
    if (bruto.size() < 2 || !bruto.startsWith(u'\''))
        return bruto;
    QString v;
    // The loop skips the opening and closing quotes, and a backslash takes the character after it.
    // "'it\'s'" gives it's. A backslash right before the closing quote is kept as it stands.
    for (qsizetype i = 1; i + 1 < bruto.size(); ++i) {
        if (bruto[i] == u'\\' && i + 2 < bruto.size())
            ++i;
        v += bruto[i];
    }
    return v;
}

bool contem(const QString& texto, const char* parte) {
    return texto.contains(QLatin1String(parte), Qt::CaseInsensitive);
}

// SQLite's extended codes for the constraint kinds PostgreSQL tells apart.
constexpr int constraint_check = sqlite_constraint | (1 << 8);
constexpr int constraint_foreignkey = sqlite_constraint | (3 << 8);
constexpr int constraint_notnull = sqlite_constraint | (5 << 8);
constexpr int sqlite_nomem = 7;

// Returns -1 for an empty code, as numero_erro does for a SQLite code that is not a number. The
// specific integrity codes are tested before the "23" class, which catches the rest; 23505 (unique
// violation) becomes the unique-constraint number.
int numero_sqlstate(const QString& s) {
    if (s.isEmpty())
        return -1;
    if (s == u"23505")
        return sqlite_constraint_unique;
    if (s == u"23502")
        return constraint_notnull;
    if (s == u"23514")
        return constraint_check;
    if (s == u"23503")
        return constraint_foreignkey;
    if (s.startsWith(u"23"))
        return sqlite_constraint;
    // A rule of the database's own (a trigger's RAISE) refused the data.
    if (s == u"P0001")
        return sqlite_constraint | (7 << 8);
    // Serialization failure, deadlock, lock not available, a wait cut short: another
    // connection holds what this one needs.
    if (s == u"40001" || s == u"40P01" || s == u"55P03" || s == u"57014")
        return sqlite_busy;
    // A read-only transaction or a missing privilege reads as a read-only database.
    if (s == u"25006" || s == u"42501")
        return sqlite_readonly;
    if (s == u"53100")
        return sqlite_full;
    if (s == u"53200")
        return sqlite_nomem;
    // Connection, authentication and unknown-database failures, too many connections, and operator
    // shutdowns all read as a database that cannot be opened.
    if (s.startsWith(u"08") || s.startsWith(u"28") || s == u"3D000" || s == u"53300" || s.startsWith(u"57P"))
        return sqlite_cantopen;
    if (s.startsWith(u"58"))
        return sqlite_ioerr;
    if (s.startsWith(u"XX00"))
        return sqlite_corrupt;
    return sqlite_error;
}

// One row when the table (bound: its name) exists, none otherwise; names without regard to case.
QString sql_existe_tabela(Motor m) {
    // Both sides are compared in lower case, and only in the connection's current schema, which is
    // where sql_trinco_escrita takes its lock.
    return m == Motor::PostgreSQL
               ? QStringLiteral(
                     "SELECT 1 FROM information_schema.tables WHERE table_schema = current_schema() "
                     "AND lower(table_name) = lower(?)")
               : QStringLiteral(
                     "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE");
}

// One row when the column exists (bound: table, column).
QString sql_existe_coluna(Motor m) {
    return m == Motor::PostgreSQL
               ? QStringLiteral(
                     "SELECT 1 FROM information_schema.columns WHERE table_schema = current_schema() "
                     "AND lower(table_name) = lower(?) AND lower(column_name) = lower(?)")
               : QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE");
}

} // namespace

// Text after the prefix, trimmed, becomes the parameters, e.g. " postgresql: host=h " gives
// "host=h". Any other non-empty text gives SQLite with the third field false.
Ligacao interpreta_ligacao(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return {};
    if (t.startsWith(prefixo_postgresql, Qt::CaseInsensitive))
        return {Motor::PostgreSQL, t.mid(prefixo_postgresql.size()).trimmed(), true};
    return {Motor::SQLite, QString(), false};
}

Ligacao ligacao_principal() {
    return interpreta_ligacao(app::estado().ligacao_base_dados);
}

// Both paths pass through app::testaCaminho before they are compared; an empty configured main
// path never matches.
bool e_base_principal(const QString& caminho) {
    const QString principal = app::estado().base_dados_terminal;
    return !principal.isEmpty() && app::testaCaminho(caminho) == app::testaCaminho(principal);
}

bool no_servidor(const QString& caminho) {
    if (!e_base_principal(caminho))
        return false;
    const Ligacao l = ligacao_principal();
    // A connection text marked not valid also counts as the server, so the main database is then
    // never looked for as a local file.
    return !l.valida || l.motor == Motor::PostgreSQL;
}

bool existe_base_principal() {
    const QString& principal = app::estado().base_dados_terminal;
    // A server database counts as present without asking the server; a local one must exist on
    // disk.
    return no_servidor(principal) || QFileInfo::exists(principal);
}

QString nome_base_principal() {
    const Ligacao l = ligacao_principal();
    if (l.valida && l.motor == Motor::PostgreSQL)
        return prefixo_postgresql + mascara_ligacao(l.parametros);
    return app::estado().base_dados_terminal;
}

QString mascara_ligacao(const QString& parametros) {
    QString s = parametros;
    return s.replace(expressao_password(), QStringLiteral("\\1") + mascara);
}

// Every password in the parameters, unquoted as libpq reads it, and the PGPASSWORD environment
// value are replaced wherever they appear in texto. Empty ones are skipped.
QString sem_password(QString texto, const QString& parametros) {
    QStringList passwords;
    auto it = expressao_password().globalMatch(parametros);
    while (it.hasNext())
        passwords << valor_libpq(it.next().captured(2));
    passwords << qEnvironmentVariable("PGPASSWORD");
    for (const QString& p : passwords)
        if (!p.isEmpty())
            texto.replace(p, mascara);
    return texto;
}

namespace {
// Kept so that every message not filtered still reaches whoever handled it before.
QtMessageHandler tratador_anterior = nullptr;

void filtra_avisos(QtMsgType tipo, const QMessageLogContext& contexto, const QString& mensagem) {
    // Drops only warnings that begin "Unable to free statement"; all other messages pass on.
    // Without a previous handler, they are written to standard error in Qt's format.
    if (tipo == QtWarningMsg && mensagem.startsWith(QLatin1String("Unable to free statement")))
        return;
    if (tratador_anterior)
        tratador_anterior(tipo, contexto, mensagem);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(tipo, contexto, mensagem)));
}
} // namespace

void cala_aviso_libertacao() {
    // The static is initialised once, so repeated calls install the filter only once and never
    // chain it to itself.
    static const bool instalado = [] {
        tratador_anterior = qInstallMessageHandler(filtra_avisos);
        return true;
    }();
    Q_UNUSED(instalado);
}

Motor motor_de(const QSqlDatabase& db) {
    // Any driver other than QPSQL is taken as SQLite.
    return db.driverName() == u"QPSQL" ? Motor::PostgreSQL : Motor::SQLite;
}

QString sql_autonumero(Motor m) {
    return m == Motor::PostgreSQL ? QStringLiteral("BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY")
                                  : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
}

QString sql_inteiro(Motor m) {
    return m == Motor::PostgreSQL ? QStringLiteral("BIGINT") : QStringLiteral("INTEGER");
}

QString sql_duplo(Motor m) {
    // PostgreSQL's REAL has single precision.
    return m == Motor::PostgreSQL ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("REAL");
}

QString sql_data_hora(Motor m) {
    return m == Motor::PostgreSQL ? QStringLiteral("TIMESTAMP") : QStringLiteral("DATETIME");
}

// On PostgreSQL the collation must first be made by sql_cria_sem_caixa; SQLite's NOCASE is built
// in.
QString sql_sem_caixa(Motor m) {
    return m == Motor::PostgreSQL ? QStringLiteral(" COLLATE sem_caixa") : QStringLiteral(" COLLATE NOCASE");
}

QString sql_cria_sem_caixa(Motor m) {
    // ICU's root locale at strength 2: letters compare without regard to case, accents count.
    return m == Motor::PostgreSQL
               ? QStringLiteral("CREATE COLLATION IF NOT EXISTS sem_caixa (provider = icu, locale = "
                                "'und-u-ks-level2', deterministic = false)")
               : QString();
}

QString sql_inicio_escrita(Motor m) {
    // BEGIN IMMEDIATE takes SQLite's write lock at the start. On PostgreSQL that role falls to
    // sql_trinco_escrita, whose lock is released when the transaction ends.
    return m == Motor::PostgreSQL ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE");
}

QString sql_trinco_escrita(Motor m) {
    // One lock per schema of the database: the program's tables are the schema's.
    return m == Motor::PostgreSQL
               ? QStringLiteral(
                     "SELECT pg_advisory_xact_lock(hashtext('quorvel escrita ' || current_schema()))")
               : QString();
}

bool conflito_transaccao(Motor m, const QSqlError& e) {
    // Only serialization failure and deadlock count as a conflict to run again, although
    // numero_sqlstate maps more codes to busy; SQLite never reports one.
    return m == Motor::PostgreSQL && (e.nativeErrorCode() == u"40001" || e.nativeErrorCode() == u"40P01");
}

QString sql_ordem_chegada(Motor m, const QString& tabela) {
    // Qualifies the table's system row identifier, rowid on SQLite and ctid on PostgreSQL.
    return tabela + (m == Motor::PostgreSQL ? QStringLiteral(".ctid") : QStringLiteral(".rowid"));
}

// Table t, columns {a, b, c} and key {a} give "INSERT INTO t (a, b, c) VALUES (?, ?, ?) ON
// CONFLICT (a) DO UPDATE SET b = excluded.b, c = excluded.c". The key is matched without regard to
// case, and DO NOTHING is used when every column is in the key.
QString sql_upsert(const QString& tabela, const QStringList& colunas, const QStringList& chave) {
    QStringList marcas;
    QStringList altera;
    for (const QString& c : colunas) {
        marcas << QStringLiteral("?");
        if (!chave.contains(c, Qt::CaseInsensitive))
            altera << c + QStringLiteral(" = excluded.") + c;
    }
    return QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" (") +
           colunas.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
           marcas.join(QStringLiteral(", ")) + QStringLiteral(") ON CONFLICT (") +
           chave.join(QStringLiteral(", ")) + QStringLiteral(") DO ") +
           (altera.isEmpty() ? QStringLiteral("NOTHING")
                             : QStringLiteral("UPDATE SET ") + altera.join(QStringLiteral(", ")));
}

std::optional<bool> existe_tabela(clsBaseDados& bd, const QString& tabela) {
    const auto rs = bd.AbreRecordSet(sql_existe_tabela(bd.motor()), {tabela});
    // nullopt when the query failed, so a failure is never read as "absent".
    return rs ? std::optional<bool>(!rs->eof()) : std::nullopt;
}

std::optional<bool> existe_coluna(clsBaseDados& bd, const QString& tabela, const QString& coluna) {
    const auto rs = bd.AbreRecordSet(sql_existe_coluna(bd.motor()), {tabela, coluna});
    return rs ? std::optional<bool>(!rs->eof()) : std::nullopt;
}

// Names {a, b} with types {bigint, text} give "unnest(?::bigint[],?::text[]) AS v (a,b)": one
// bound array per column, unpacked side by side into rows.
QString sql_linhas_lote(const QStringList& nomes, const QStringList& tipos) {
    QStringList arrays;
    for (const QString& t : tipos)
        arrays << QStringLiteral("?::") + t + QStringLiteral("[]");
    return QStringLiteral("unnest(") + arrays.join(u',') + QStringLiteral(") AS v (") + nomes.join(u',') +
           u')';
}

bool insere_lote(clsBaseDados& bd, const QString& tabela, const QStringList& nomes, const QStringList& tipos,
                 const std::vector<QVariantList>& linhas) {
    return corre_lote(bd,
                      QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" (") + nomes.join(u',') +
                          QStringLiteral(") SELECT * FROM ") + sql_linhas_lote(nomes, tipos),
                      linhas);
}

// The first row fixes the column count, and QVariantList::value gives a null for a short row.
// Values go as text and are converted by the SQL's casts; a null variant or null text becomes
// NULL, while "" stays an empty text.
bool corre_lote(clsBaseDados& bd, const QString& sql, const std::vector<QVariantList>& linhas) {
    const int n_colunas = linhas.empty() ? 0 : int(linhas.front().size());
    ColunasLote lote(n_colunas);
    // Each batch of at most linhas_por_lote rows is one statement. The first batch that fails
    // stops the loop and returns false.
    for (size_t inicio = 0; inicio < linhas.size(); inicio += linhas_por_lote) {
        const size_t fim = std::min(linhas.size(), inicio + linhas_por_lote);
        lote.limpa();
        for (size_t l = inicio; l < fim; ++l)
            for (int c = 0; c < n_colunas; ++c) {
                const QVariant v = linhas[l].value(c);
                const QString t = v.isNull() ? QString() : v.toString();
                if (t.isNull())
                    lote.nulo(c);
                else
                    lote.texto(c, t.toStdString());
            }
        if (!corre_lote(bd, sql, lote))
            return false;
    }
    return true;
}

ColunasLote::ColunasLote(int colunas) : m_arrays(size_t(colunas)) {
    limpa();
}

void ColunasLote::limpa() {
    for (std::string& a : m_arrays)
        a.assign(1, '{');
    m_linhas = 0;
}

void ColunasLote::separa(int coluna) {
    std::string& a = m_arrays[size_t(coluna)];
    // A comma goes before every element but the first. Rows are counted on column 0, so every row
    // must write column 0.
    if (a.size() > 1)
        a.push_back(',');
    if (coluna == 0)
        ++m_linhas;
}

// Each text quoted, a quote or backslash in it escaped: any text arrives as it was.
void ColunasLote::texto(int coluna, std::string_view utf8) {
    separa(coluna);
    std::string& a = m_arrays[size_t(coluna)];
    a.push_back('"');
    for (const char c : utf8) {
        if (c == '"' || c == '\\')
            a.push_back('\\');
        a.push_back(c);
    }
    a.push_back('"');
}

void ColunasLote::inteiro(int coluna, qint64 valor) {
    separa(coluna);
    char numero[24];
    // 24 characters hold any qint64 (at most 20 with the sign). Whole numbers go unquoted.
    const auto r = std::to_chars(numero, numero + sizeof numero, valor);
    m_arrays[size_t(coluna)].append(numero, r.ptr);
}

void ColunasLote::nulo(int coluna) {
    separa(coluna);
    // An unquoted NULL is an array null; the text "NULL" goes through texto quoted, so it stays a
    // text.
    m_arrays[size_t(coluna)].append("NULL");
}

bool corre_lote(clsBaseDados& bd, const QString& sql, const ColunasLote& lote) {
    // An empty batch runs nothing and counts as done.
    if (lote.linhas() == 0)
        return true;
    QSqlQuery q(bd.dbC());
    bool feito = q.prepare(sql);
    for (size_t c = 0; feito && c < lote.m_arrays.size(); ++c) {
        const std::string& a = lote.m_arrays[c];
        QString texto = QString::fromUtf8(a.data(), qsizetype(a.size()));
        texto += u'}';
        // Parameters bind by position, column c to the c-th "?". Two rows "x" and null give
        // "{\"x\",NULL}".
        q.bindValue(int(c), texto);
    }
    // Known to the connection (a conflict with another transaction is then run again), not
    // logged: the statement runs to hundreds of lines.
    if (!feito || !q.exec()) {
        bd.notaFalhaComando(q.lastError());
        return false;
    }
    return true;
}

// On PostgreSQL this advances the column's sequence past n numbers. With the last value at 10 and
// n = 5: nextval gives 11, setval sets 15, and the query returns 15 - 5 + 1 = 11, so 11 to 15 are
// reserved. On SQLite it only computes the next number: with seq 7 and highest id 9 it returns 10.
std::optional<qint64> reserva_numeros(clsBaseDados& bd, const QString& tabela, const QString& coluna,
                                      qint64 n) {
    QSqlQuery q(bd.dbC());
    bool feito;
    if (bd.motor() == Motor::PostgreSQL) {
        // The counter moved past the n numbers at once: the next number given is the first, and
        // the last of them is what setval returns.
        feito = q.prepare(QStringLiteral("SELECT setval(s, nextval(s) + ? - 1) - ? + 1 FROM (SELECT "
                                         "pg_get_serial_sequence(?, ?) AS s) AS c"));
        q.bindValue(0, n);
        q.bindValue(1, n);
        q.bindValue(2, tabela);
        q.bindValue(3, coluna);
    } else {
        // AUTOINCREMENT's next number: past the highest ever given and the highest there. Names
        // of the program's own schema, never from outside: a column cannot be bound.
        feito =
            q.prepare(QStringLiteral("SELECT max(coalesce((SELECT seq FROM sqlite_sequence WHERE name = ? "
                                     "COLLATE NOCASE), 0), coalesce((SELECT max(") +
                      coluna + QStringLiteral(") FROM ") + tabela + QStringLiteral("), 0)) + 1"));
        q.bindValue(0, tabela);
    }
    // A query that returns no row is a failure too.
    feito = feito && q.exec() && q.next();
    if (!feito) {
        bd.notaFalhaComando(q.lastError());
        return std::nullopt;
    }
    return q.value(0).toLongLong();
}

// SET LOCAL lasts only to the end of the transaction, so it must run inside one. With hash and
// merge joins off, the planner joins by nested loops, using indexes where it can.
bool junta_por_indice(clsBaseDados& bd) {
    if (bd.motor() != Motor::PostgreSQL)
        return true;
    for (const char* sql : {"SET LOCAL enable_hashjoin = off", "SET LOCAL enable_mergejoin = off"}) {
        QSqlQuery q(bd.dbC());
        if (!q.exec(QString::fromLatin1(sql))) {
            bd.notaFalhaComando(q.lastError());
            return false;
        }
    }
    return true;
}

// Lifts the sequence to the column's highest value when that is higher than the last one given (0
// when none). With a highest value of 40 and a last value of 12, the next number is 41. No row
// returned still counts as success.
bool acerta_autonumero(clsBaseDados& bd, const QString& tabela, const QString& coluna) {
    if (bd.motor() != Motor::PostgreSQL)
        return true;
    // Names of the program's own schema, never from outside: a column cannot be bound.
    const QString sql =
        QStringLiteral("SELECT setval(s, m) FROM (SELECT pg_get_serial_sequence(?, ?) AS s, (SELECT max(") +
        coluna + QStringLiteral(") FROM ") + tabela +
        QStringLiteral(") AS m) x WHERE m > COALESCE(pg_sequence_last_value(s::regclass), 0)");
    // Bound in lower case, the folded form of unquoted names, for pg_get_serial_sequence.
    return bd.AbreRecordSet(sql, {tabela.toLower(), coluna.toLower()}).has_value();
}

int numero_erro(Motor m, const QSqlError& e) {
    const QString codigo = e.nativeErrorCode();
    if (m == Motor::PostgreSQL)
        return numero_sqlstate(codigo);
    bool ok = false;
    // SQLite's native code is numeric text; anything else gives -1.
    const int n = codigo.toInt(&ok);
    return ok ? n : -1;
}

// "ERROR:  duplicate key value\nDETAIL:  Key (a)=(1) already exists." becomes "duplicate key value
// DETAIL: Key (a)=(1) already exists."
QString descricao_erro(Motor m, const QSqlError& e) {
    QString texto = e.databaseText().isEmpty() ? e.driverText() : e.databaseText();
    if (m != Motor::PostgreSQL)
        return texto;
    // The server's message runs over several lines (ERROR, DETAIL, HINT, CONTEXT): one line,
    // without the severity word and without the CONTEXT, which names the server's own routines.
    const qsizetype contexto = texto.indexOf(QStringLiteral("CONTEXT:"));
    if (contexto >= 0)
        texto.truncate(contexto);
    texto = texto.simplified();
    if (texto.startsWith(QStringLiteral("ERROR:")))
        texto = texto.mid(6).trimmed();
    return texto;
}

FalhaLigacao classifica_falha_ligacao(const QString& m) {
    // libpq's English wording is matched in order, and authentication is tested first. A missing
    // role is therefore never taken as a missing database, although both say "does not exist".
    if (contem(m, "authentication failed") || contem(m, "no password supplied") || contem(m, "fe_sendauth") ||
        (contem(m, "role \"") && contem(m, "does not exist")))
        return FalhaLigacao::Autenticacao;
    if (contem(m, "database \"") && contem(m, "does not exist"))
        return FalhaLigacao::BaseInexistente;
    if (contem(m, "invalid connection option") || contem(m, "missing \"=\"") ||
        contem(m, "unterminated quoted string") || contem(m, "definition of service") ||
        contem(m, "invalid integer value") || contem(m, "invalid port number") ||
        contem(m, "invalid sslmode"))
        return FalhaLigacao::ParametrosInvalidos;
    if (contem(m, "could not connect") || contem(m, "connection refused") ||
        contem(m, "could not translate") || contem(m, "timeout expired") || contem(m, "no route to host") ||
        contem(m, "network is unreachable") || contem(m, "connection to server") ||
        contem(m, "server closed the connection"))
        return FalhaLigacao::Inacessivel;
    return FalhaLigacao::Outra;
}

QString motivo_falha_ligacao(FalhaLigacao f, const QString& razao) {
    QString causa;
    switch (f) {
    case FalhaLigacao::Inacessivel:
        causa = QStringLiteral("O servidor de Base de Dados não responde.");
        break;
    case FalhaLigacao::Autenticacao:
        causa = QStringLiteral("O servidor de Base de Dados recusou o utilizador ou a palavra-passe.");
        break;
    case FalhaLigacao::BaseInexistente:
        causa = QStringLiteral("A Base de Dados indicada não existe no servidor.");
        break;
    case FalhaLigacao::ParametrosInvalidos:
        causa = QStringLiteral("Os parâmetros da ligação ao servidor não são válidos.");
        break;
    case FalhaLigacao::Outra:
        causa = QStringLiteral("Não foi possível ligar ao servidor de Base de Dados.");
        break;
    }
    // The server's reason, on one line, follows the cause in parentheses when there is one.
    const QString r = razao.simplified();
    return r.isEmpty() ? causa : causa + QStringLiteral(" (") + r + QStringLiteral(")");
}

} // namespace quorvel::db
