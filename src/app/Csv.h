#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace quorvel::app {

// A line of a CSV file refused, numbered from 1 (the header), with the user's message.
struct LinhaRecusada {
    int linha = 0;
    QString mensagem;
};

// A column the caller expects a CSV file's header to name.
struct ColunaCsv {
    QString nome;
    bool obrigatoria = true;
};

// One record of a CSV file: the line it starts on (1 = the header) and its fields as read,
// untrimmed, indexed like the caller's columns; "" for an optional column the header does not
// name (LeituraCsv::ordem tells which it names).
struct RegistoCsv {
    int linha = 0;
    QStringList campos;
};

// A CSV file read: its records, the lines refused, and the caller's columns in the order the
// header names them (indexes into the columns given to le_csv), for checks made in the
// file's order.
struct LeituraCsv {
    std::vector<RegistoCsv> registos;
    std::vector<LinhaRecusada> recusadas;
    std::vector<qsizetype> ordem;
};

// Reads a CSV file as a Portuguese spreadsheet writes it: UTF-8 when the whole file is valid
// UTF-8 (a BOM is dropped), Windows-1252 otherwise; ";" between fields; a field in double
// quotes may hold ";", doubled quotes and line breaks (kept as they are); line ends CR LF, LF
// or CR. The first line is the header, matched against colunas by name in any order and
// letter case. Blank lines are skipped. Refused: a byte Windows-1252 leaves unassigned or a
// wrong, repeated or missing column (the whole file, nothing else is read), a quote left open
// and a record with more or fewer fields than the header (that record).
LeituraCsv le_csv(const QByteArray& bytes, const std::vector<ColunaCsv>& colunas);

// A value as a field of a CSV line: in double quotes (inner quotes doubled) when it holds
// ";", a quote or a line break, as it is otherwise.
QString campo_csv(const QString& valor);

} // namespace quorvel::app
