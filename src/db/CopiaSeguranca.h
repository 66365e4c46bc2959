#pragma once

#include <QDateTime>
#include <QString>

namespace quorvel::db {

// Copies the SQLite database file aside, in its own folder, as "<name>_AAAAMMDD_HHMMSS.<ext>"
// (a "_2", "_3"... added when that name is taken), through SQLite's online backup on a
// connection of its own, so that a consistent copy is made even while the program holds the
// file open. Returns the copy's full path; "" when it could not be made (erro says why; no
// partial copy is left).
QString copia_seguranca(const QString& base, const QDateTime& momento, QString* erro);

} // namespace quorvel::db
