#pragma once

#include <QString>

namespace quorvel::db {

class clsBaseDados;

// A company as the screens work for it: its code (CodigoEmpr), designation and creditor
// identification.
struct EmpresaActiva {
    bool existe = false;
    QString codigo;
    QString designacao;
    QString id_cred; // "" when the company has no creditor identification

    // The code as the tables keep it (0 when there is none).
    qint64 numero() const { return codigo.toLongLong(); }
};

// The first company marked active, read on an open connection. existe is false when there
// is none or the query failed (the failure is logged by the connection).
EmpresaActiva le_empresa_activa(clsBaseDados& bd);

// Makes e the active company the main window opens data screens for (codigo_empresa,
// designacao_empresa, id_cred_empresa, empresa_activa of the program state): the only writer
// of those fields.
void aplica_empresa_activa(const EmpresaActiva& e);

// The active company as the program state holds it: what a data screen takes when it opens
// and keeps until it closes, whatever company is made active meanwhile.
EmpresaActiva empresa_dos_ecras();

} // namespace quorvel::db
