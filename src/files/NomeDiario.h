#pragma once

#include <QDate>
#include <QString>

namespace quorvel::files {

// A file of a day's series: the day as "yymmdd", the number left-padded with "0" to two
// digits (100 follows 99), then the extension (with its dot).
QString nome_diario(const QDate& dia, int numero, const QString& extensao);

// The first name of today's series (app::hoje()), counting from `primeiro`, that no file in
// the folder holds (a dangling link holds its name too). The folder may end with "/" or "\"
// or not. Nothing is reserved: whoever writes creates the file and copes with a race.
QString primeiro_nome_livre(const QString& pasta, const QString& extensao, int primeiro = 1);

} // namespace quorvel::files
