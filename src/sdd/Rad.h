#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace quorvel::db {
class clsBaseDados;
}

namespace quorvel::sdd {

// The headings of the received-authorisation list, columns 1 to 20 (column 0 is the
// marker): the 18 fields of a RAD line, the file's name and the moment of its transfer.
const QStringList& cabecalhos_rad();

// Column numbers of the received-authorisation list (1-based, after the marker).
namespace coluna_rad {
inline constexpr int tip_act = 2;
inline constexpr int num_aut = 7;
inline constexpr int mont_max = 10;
inline constexpr int dt_lim = 12;
inline constexpr int nibdev = 13;
} // namespace coluna_rad

// Every received authorisation (of every company) joined with the file it came in: the 20
// values of columns 1 to 20, trimmed, in the table's order. ok (when given) turns false when
// the query failed (logged).
std::vector<QStringList> linhas_rad(db::clsBaseDados& bd, bool* ok = nullptr);

} // namespace quorvel::sdd
