#pragma once

#include <QSqlDatabase>
#include <QString>

namespace quorvel::db {

// Start-up maintenance of both database files, the ones the configuration names
// (base_dados_terminal, base_dados_report): creates the directory, the missing files and
// tables, and adds the newer columns and keys to tables of an older version. Never deletes
// or changes rows, never shows anything; every step and failure goes to the log.
void manutencaodeBD();

// Create the main / report database file when it is missing: 1 when created, -1 when it
// already existed (left untouched, whatever it holds), could not be created or the
// configuration names no file. When the main database lives on a server, that database must
// exist there: 1 when it had no tables yet (what its tables need is then made), -1 otherwise.
int CreateDataBaseTerminal();
int CreateDataBaseReport();

// Adds the key of an older table as a unique index on (Indice1, Indice2), or on Indice1 alone
// when Indice2 is blank. False (and a log line) when it cannot, e.g. the key already exists
// or the rows hold duplicate keys; the rows are never touched.
bool UpdateIndices(const QString& Indice1, const QString& Indice2, const QString& NomeTabela,
                   const QSqlDatabase& Nomedatabase);

} // namespace quorvel::db
