#pragma once

#include <QStringList>

namespace quorvel::cli {

// quorvel-cli transferir BASE_ANTIGA: adds the companies, clients, staff, suppliers, accounts,
// RAD files and authorisations of an older database (an older SQLite database of this program
// or a Jet file of the older installations) to the main database, for the active company,
// without asking. Prints the name of the copy made of the main database first, then per table
// the rows copied, already present and refused. The exit status: 0 done; 1 a table's copy
// failed (taken back; the other tables kept); 3 the file is neither kind of database or cannot
// be read; 4 the environment or the copy of the main database failed.
int comando_transferir(const QStringList& args);

} // namespace quorvel::cli
