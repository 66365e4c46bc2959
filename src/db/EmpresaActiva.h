#pragma once

#include <QString>

namespace quorvel::db {

class clsBaseDados;

struct EmpresaActiva {
    bool existe = false;
    QString codigo;
    QString designacao;
    QString id_cred; // "" when the company has no creditor identification
};

// The first company marked active, read on an open connection. existe is false when there
// is none or the query failed (the failure is logged by the connection).
EmpresaActiva le_empresa_activa(clsBaseDados& bd);

// Puts the active company into the program state (codigo_empresa, designacao_empresa,
// id_cred_empresa, empresa_activa).
void aplica_empresa_activa(const EmpresaActiva& e);

} // namespace quorvel::db
