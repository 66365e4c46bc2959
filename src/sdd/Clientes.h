#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace quorvel::parties {
struct Registo;
}

namespace quorvel::sdd {

// The internal reference of a stored client as the clients screen shows it for a company:
// without a creditor identification its first 20 characters; with one, "" when the stored value
// is the identification alone, else its first 11 characters (a change of code stores the
// reference followed by the identification).
QString referencia_interna_lida(const QString& referencia1, const QString& id_cred);

// The "Referência Normalizada" cell of the clients list under a creditor identification: the
// stored value when it has 11 characters or the reference's first 9 are all zeros, else the
// normalised form of those 9 computed for display ("" when it cannot be).
QString normalizada_para_lista(const QString& referencia1, const QString& guardada, const QString& id_cred);

// Completes rows of the clients list (lista_registos of tabela_clientes) for display.
void completa_linhas_clientes(std::vector<QStringList>& linhas, const QString& id_cred);

// A client read from a file, checked as the clients screen lets its internal reference be typed
// under the company's creditor identification (digits only, at most 11; the stored form
// followed by the identification is kept as it is), its normalised reference computed.
// Without an identification nothing is checked or computed. "" when it passes, else the
// message.
QString completa_cliente(parties::Registo& r, const QString& id_cred);

} // namespace quorvel::sdd
