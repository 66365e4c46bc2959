#pragma once

#include "app/Csv.h"
#include "orders/OrdemPS2.h"

#include <QByteArray>

#include <vector>

namespace quorvel::orders {

// An order's lines read from a CSV file whose header names the kind's fields (any order,
// any case): the lines every check passed, and the refused ones with their line numbers in
// the file's order. Each line goes through what its fields admit, in the file's column
// order, then the line panel's checks; reading stops at the line that overflows the list.
struct LeituraLinhas {
    ListaOrdem lista;
    std::vector<app::LinhaRecusada> recusadas;
};
LeituraLinhas le_linhas_csv(const DescricaoOrdem& d, const QByteArray& bytes);

} // namespace quorvel::orders
