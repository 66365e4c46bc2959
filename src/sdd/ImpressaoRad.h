#pragma once

#include <QByteArrayView>
#include <QString>

namespace quorvel::reports {
class DestinoRelatorio;
}

namespace quorvel::sdd {

// The listing line of a RAD line (1 to 103 characters): two blanks, then ORIG_ACT, ID_CRED,
// CODBAN, NUM_AUT, SEQ_ACT, CODOPER, MONT_MAX, CODMOEDA, DT_LIM and NIBDEV, each followed by
// two blanks (91 characters for a full line).
QString linha_listagem_rad(QByteArrayView linha);

// Stages the detail listing of the RAD file at caminho (transferred or not) in the report
// database and prints it on destino with the network's listing template. 1 when printed, or
// when the report database could not be opened (already told); 0 after any other failure
// (shown and logged).
int imprime_detlh_rad(const QString& caminho, reports::DestinoRelatorio& destino);

} // namespace quorvel::sdd
