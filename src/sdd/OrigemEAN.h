#pragma once

#include <QString>
#include <QStringList>

namespace quorvel::sdd {

// The origin list's text before a choice; Valor_Combo gives it back unchanged.
inline const QString seleccionar_origem = QStringLiteral("Seleccionar");

// The four origins of a reference as the lists show them, in the insert panel's order:
// "E", "P", "T", "C".
const QStringList& descricoes_origem();

// The code stored for a description ("E", "P", "T", "C"); "Seleccionar" for
// "Seleccionar"; "" for any other text.
QString Valor_Combo(const QString& descricao);

// The description of a code; "" for an unknown code.
QString descricao_origem(const QString& codigo);

// The alter panel's list for a record of that origin: its own description first; for an
// unknown code the "P" order.
QStringList descricoes_para_alterar(const QString& codigo);

// Whether a code is one an EAN record may carry.
bool origem_escolhida(const QString& codigo);

} // namespace quorvel::sdd
