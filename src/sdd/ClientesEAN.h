#pragma once

#include <QString>

#include <vector>

namespace quorvel::db {
class clsBaseDados;
struct EmpresaActiva;
} // namespace quorvel::db

namespace quorvel::sdd {

// A client as the creation screen lists it.
struct ClienteEAN {
    QString codigo; // trimmed
    QString nome;
    QString nib;        // bank, branch, account, check digits, each zero-filled, joined
    QString referencia; // the normalised reference; "" when the internal one holds a non-digit
};

// The company's clients in the table's order, with their NIB and normalised reference
// under the company's creditor identification. ok (when given) turns false when the query
// failed (logged as "SUB frm_geraean.CarregaGridClientes ( Erro nr.").
std::vector<ClienteEAN> clientes_ean(db::clsBaseDados& bd, const db::EmpresaActiva& empresa,
                                     bool* ok = nullptr);

// The EAN record of a client for an origin code ("E", "P", "T", "C"): the company's
// identification, the client's NIB and normalised reference, and the reference's 9 digits
// as the debtor's reference ("T" and "C": twenty zeros). "" when the client has no
// normalised reference of 11 digits: such a client cannot be written.
QString registo_cliente_ean(const ClienteEAN& cliente, const QString& id_cred, const QString& origem);

} // namespace quorvel::sdd
