/*
 * Makes a timestamped copy of a SQLite database file in the same folder using SQLite's online
 * backup. Two fresh connections are opened, a read-only one on the source and one creating a
 * temporary file. All pages are copied, retrying while the source is busy. The connections are
 * then closed and the temporary file is renamed to the first free name. If any step fails, the
 * temporary file and its journal are removed and an empty string is returned.
 */
#include "db/CopiaSeguranca.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>

#include <sqlite3.h>

#include <memory>

namespace quorvel::db {

namespace {

// Lets a unique_ptr close the connection when it goes out of scope, including after a failed open.
struct FechaSqlite {
    void operator()(sqlite3* h) const { sqlite3_close(h); }
};
using Ligacao = std::unique_ptr<sqlite3, FechaSqlite>;

// sqlite3_open_v2 can return a handle even when it fails. That handle is wrapped before rc is
// checked, so it is still closed, and its message is preferred over the generic text for the code.
Ligacao abre(const QString& caminho, int flags, QString* erro) {
    sqlite3* h = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(caminho).constData(), &h, flags, nullptr);
    Ligacao l(h);
    if (rc != SQLITE_OK) {
        *erro = h ? QString::fromUtf8(sqlite3_errmsg(h)) : QString::fromUtf8(sqlite3_errstr(rc));
        return {};
    }
    return l;
}

// Copies every page of origem's main database into destino; another program writing
// meanwhile makes the copy wait and start again, for a few seconds at most.
bool copia(sqlite3* origem, sqlite3* destino, QString* erro) {
    // The backup copies from the source into the destination.
    sqlite3_backup* b = sqlite3_backup_init(destino, "main", origem, "main");
    if (!b) {
        *erro = QString::fromUtf8(sqlite3_errmsg(destino));
        return false;
    }
    int rc = SQLITE_OK;
    // Up to 50 tries 100 ms apart, about 5 seconds in all, while another writer holds the source.
    for (int tentativa = 0; tentativa < 50; ++tentativa) {
        // -1 asks for every remaining page in a single step, so SQLITE_DONE means the copy is
        // complete.
        rc = sqlite3_backup_step(b, -1);
        if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
            break;
        QThread::msleep(100);
    }
    // The backup is always finished to release it, whatever the last step returned.
    sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE) {
        *erro = QString::fromUtf8(sqlite3_errstr(rc));
        return false;
    }
    return true;
}

} // namespace

QString copia_seguranca(const QString& base, const QDateTime& momento, QString* erro) {
    const QFileInfo info(base);
    // Example: base "/d/qtl.mdb.db" gives the prefix "/d/qtl.mdb_" followed by the date and time,
    // because completeBaseName keeps everything before the last dot.
    const QString prefixo = info.absolutePath() + u'/' + info.completeBaseName() + u'_' +
                            momento.toString(QStringLiteral("yyyyMMdd_HHmmss"));
    // A file with no suffix gets a copy with no extension, rather than a name ending in a bare
    // dot.
    const QString extensao = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    // Written under a temporary name and renamed without overwriting.
    const QString temporario = prefixo + QStringLiteral(".%1.tmp").arg(QRandomGenerator::global()->generate(),
                                                                       8, 16, QLatin1Char('0'));
    bool feita = false;
    {
        Ligacao origem = abre(base, SQLITE_OPEN_READONLY, erro);
        Ligacao destino =
            origem
                ? abre(temporario, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE, erro)
                : Ligacao();
        if (origem && destino) {
            // Passed as 5000 ms to sqlite3_busy_timeout, so each backup step can wait up to 5
            // seconds for a lock before the retry loop counts a busy try.
            sqlite3_busy_timeout(origem.get(), 5000);
            feita = copia(origem.get(), destino.get(), erro);
        }
    }
    if (feita) {
        // Tries names 1 to 999: the plain name first, then "_2", "_3" and so on before the
        // extension.
        for (int n = 1; n < 1000; ++n) {
            const QString nome = prefixo + (n == 1 ? QString() : u'_' + QString::number(n)) + extensao;
            if (QFile::exists(nome))
                continue;
            QFile f(temporario);
            if (f.rename(nome))
                return nome;
            // If the rename failed while the name is still free, the cause is something other than
            // a clash, so the attempt stops with the file's error. If the name appeared in the
            // meantime, the loop tries the next one.
            if (!QFile::exists(nome)) {
                *erro = f.errorString();
                break;
            }
        }
    }
    // Removes the temporary file and any journal SQLite left beside it, so no partial copy
    // remains.
    QFile::remove(temporario);
    QFile::remove(temporario + QStringLiteral("-journal"));
    return {};
}

} // namespace quorvel::db
