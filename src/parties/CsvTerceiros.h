#pragma once

#include "parties/Terceiros.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace quorvel::parties {

// A line of a CSV file refused, numbered from 1 (the header).
struct LinhaRecusada {
    int linha = 0;
    QString mensagem;
};

// The lines of a CSV file as text: UTF-8 when the whole file is valid UTF-8 (a BOM is
// dropped), Windows-1252 otherwise. A byte Windows-1252 leaves unassigned refuses the file,
// with the line it stands on. Line ends CR LF or LF.
struct TextoCsv {
    QStringList linhas;
    LinhaRecusada erro; // linha 0 when the file was read
};
TextoCsv decodifica_csv(const QByteArray& bytes);

// The fields of one ";"-separated line; a field in double quotes may hold ";" and doubled
// quotes. False when a quote is left open.
bool separa_campos(const QString& linha, QStringList& campos);

// The table's CSV: a header naming its columns, then one line per row (the values of
// lista_registos without the company), ";"-separated, quoted where needed, UTF-8 with a BOM
// and CR LF, as a spreadsheet opens it.
QByteArray escreve_csv(const Tabela& t, const std::vector<QStringList>& linhas);

// A CSV file checked line by line as the record panel checks a record: what would be saved.
struct Importacao {
    std::vector<LinhaRecusada> recusadas;
    std::vector<Registo> registos;
    std::vector<bool> actualiza; // the code exists and is to be updated
};

// Reads and checks a file for the active company. existentes are its codes (chave_codigo);
// with actualizar an existing code is updated instead of refused. A code twice in the file
// is refused the second time.
Importacao le_importacao(const Tabela& t, const QByteArray& bytes, bool actualizar,
                         const QSet<QString>& existentes);

} // namespace quorvel::parties
