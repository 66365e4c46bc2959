#pragma once

#include "app/Csv.h"
#include "orders/OrdemPS2.h"

#include <QByteArray>

#include <functional>

#include <vector>

namespace quorvel::orders {

// An order's lines read from a CSV file whose header names the kind's fields (any order,
// any case): the lines every check passed, and the refused ones with their line numbers in
// the file's order. Each line goes through what its fields admit, in the file's column
// order, then the line panel's checks, then verifica when given (the file's line number, the
// line, the lines taken so far: a refusal, or "" to take the line); reading stops at the line
// that overflows the list.
struct LeituraLinhas {
    ListaOrdem lista;
    std::vector<app::LinhaRecusada> recusadas;
};
using VerificaLinhaCsv = std::function<QString(int linha, LinhaOrdem& l, const ListaOrdem& lista)>;
LeituraLinhas le_linhas_csv(const DescricaoOrdem& d, const QByteArray& bytes, const VerificaLinhaCsv& verifica = {});

} // namespace quorvel::orders
