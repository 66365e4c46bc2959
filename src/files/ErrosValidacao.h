#pragma once

#include <QString>

namespace quorvel::files {

// Records one failure of the record being validated (estado().registo_corrente): a
// heading "Registo :  n" whenever the record changes, then "   ERRO : " + mensagem. After
// more than 990 lines one "   EXCEDEU O LIMITE DE ERROS" line ends the list and later
// calls do nothing until reinicia_erros(). Lines are counted always but kept in
// erros_validacao and passed to observador_erros only during a validation started from
// the validation screen (operacao_corrente beginning with "V").
void acrescenta_erro(const QString& mensagem);

// Starts a new list: no record headed yet, no lines counted, the shown lines cleared.
void reinicia_erros();

} // namespace quorvel::files
