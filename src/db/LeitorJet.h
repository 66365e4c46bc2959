#pragma once

#include "db/clsBaseDados.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

namespace quorvel::db {

// What was read of a database file of the older Windows installations (Jet 3/4).
struct LeituraJet {
    bool lida = false; // false when the file could not be read at all (erro says why)
    QString erro;
    // The tables found, by the name asked for; a table missing from the file is absent.
    QHash<QString, Recordset> tabelas;
};

// Reads the tables named (names compared without regard to case) of a Jet file through
// libmdb. Texts come back as QString, whole numbers as qint64, floating numbers as double,
// booleans as bool, dates as "yyyy-MM-dd hh:mm:ss" text; a NULL as a null QVariant, while a
// zero-length text stays "". The reading runs in a child process: libmdb reads a damaged
// file past its structures and may crash or loop, which then only fails this reading. A table
// whose rows cannot all be read fails the whole reading. durante, when given, runs every tenth
// of a second while the child reads (a screen keeps its window painted).
LeituraJet le_jet(const QString& ficheiro, const QStringList& tabelas,
                  const std::function<void()>& durante = {});

} // namespace quorvel::db
