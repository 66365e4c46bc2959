#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace quorvel::sdd {

// Results of VerificaNumAutorizacao.
inline constexpr int autorizacoes_distintas = -1;
inline constexpr int autorizacoes_repetidas = 0;

// Whether two rows of a list share an authorisation number (values trimmed; empty values
// count like any other). numeros holds the list's column of numbers, one per row; when
// marcadas is given only rows marked there take part. For every pair of equal numbers
// "Existem registos diferentes com números de autorização iguais." + "Antes de " + accao +
// ", corrija os números de autorização" is shown. autorizacoes_distintas when there is no
// pair (an empty list included), autorizacoes_repetidas otherwise.
int VerificaNumAutorizacao(const QStringList& numeros, const QString& accao,
                           const std::vector<bool>* marcadas = nullptr);

} // namespace quorvel::sdd
