/*
 * Wraps one SQLite statement prepared on the raw engine handle behind a QtSql connection. The
 * constructor takes the handle and prepares the SQL, recording any failure in m_numero and
 * m_descricao. Callers then bind values with texto, texto_copia or inteiro, call corre for each
 * set of values, and read ultimo_id or the failure fields. The destructor finalises the statement.
 */
#include "db/ComandoDirecto.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

namespace quorvel::db {

ComandoDirecto::ComandoDirecto(const QSqlDatabase& bd, const QString& sql) {
    const QVariant h = bd.driver() ? bd.driver()->handle() : QVariant();
    // The handle is used only when the driver names its type "sqlite3*", so a connection to
    // another engine, or one not yet open, leaves m_ligacao null.
    if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
        m_ligacao = *static_cast<sqlite3* const*>(h.constData());
    if (!m_ligacao) {
        // SQLITE_MISUSE is the number reported when there is no SQLite connection to prepare on.
        m_numero = SQLITE_MISUSE;
        m_descricao = QStringLiteral("a ligação não está aberta");
        return;
    }
    const QByteArray texto = sql.toUtf8();
    if (sqlite3_prepare_v2(m_ligacao, texto.constData(), int(texto.size()), &m_comando, nullptr) !=
        SQLITE_OK) {
        nota_falha();
        // A failed prepare may still leave a statement pointer, so it is finalised and cleared,
        // and preparado() then returns false.
        sqlite3_finalize(m_comando);
        m_comando = nullptr;
    }
}

ComandoDirecto::~ComandoDirecto() {
    sqlite3_finalize(m_comando);
}

void ComandoDirecto::texto(int i, std::string_view utf8) {
    // An empty text is bound as an empty text, not as a null.
    sqlite3_bind_text(m_comando, i + 1, utf8.empty() ? "" : utf8.data(), int(utf8.size()), SQLITE_STATIC);
}

void ComandoDirecto::texto_copia(int i, const QString& texto) {
    const QByteArray utf8 = texto.toUtf8();
    // SQLITE_TRANSIENT makes the engine copy the text, because utf8 is a local array gone when
    // this method returns.
    sqlite3_bind_text(m_comando, i + 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void ComandoDirecto::inteiro(int i, qint64 valor) {
    // Positions are counted from 0 here and from 1 by SQLite, so position 0 is SQLite parameter 1.
    sqlite3_bind_int64(m_comando, i + 1, valor);
}

bool ComandoDirecto::corre() {
    int r = sqlite3_step(m_comando);
    // Any rows a statement returns are stepped past and dropped; only reaching the end counts as
    // success.
    while (r == SQLITE_ROW)
        r = sqlite3_step(m_comando);
    if (r == SQLITE_DONE) {
        sqlite3_reset(m_comando);
        return true;
    }
    nota_falha();
    // The statement is reset after a failure too, so that it can be bound and run again.
    sqlite3_reset(m_comando);
    return false;
}

qint64 ComandoDirecto::ultimo_id() const {
    return sqlite3_last_insert_rowid(m_ligacao);
}

void ComandoDirecto::nota_falha() {
    m_numero = sqlite3_extended_errcode(m_ligacao);
    m_descricao = QString::fromUtf8(sqlite3_errmsg(m_ligacao));
}

} // namespace quorvel::db
