#pragma once

#include <QString>
#include <QVariantList>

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

// Where the active company is kept. On a local file, used by one workstation, it is the Activa
// flag of the rows of empresas. On a server several clerks share, it is each user's own
// choice, in [Config] Empresa of his Quorvel.conf: one clerk's choice never changes another's.
enum class GuardaEmpresa { Coluna, Utilizador };

// Where the active company is kept for the database bd is open on (the one place that decides,
// by the connection's engine).
GuardaEmpresa guarda_empresa_activa(const clsBaseDados& bd);

// The code of the company this user chose ([Config] Empresa of his Quorvel.conf); 0 when none
// is written or it is not a number.
qint64 empresa_do_utilizador();

// Writes this user's choice (0: none). False when the file could not be written: then logged,
// and the user told when avisa is true.
bool grava_empresa_do_utilizador(qint64 codigo, bool avisa = true);

// The rows of empresas active for this user as a condition of a query on that table, with the
// values it binds: the Activa flag on a local file; on a server, the code this user chose (a
// null, which matches no row, when there is none).
struct CondicaoActiva {
    QString sql;
    QVariantList valores;
};
CondicaoActiva condicao_activa(const clsBaseDados& bd);

// The first company active for this user, read on an open connection. existe is false when
// there is none (a chosen code no company has any more included) or the query failed (the
// failure is logged by the connection).
EmpresaActiva le_empresa_activa(clsBaseDados& bd);

// Makes e the active company the main window opens data screens for (codigo_empresa,
// designacao_empresa, id_cred_empresa, empresa_activa of the program state): the only writer
// of those fields.
void aplica_empresa_activa(const EmpresaActiva& e);

// The active company as the program state holds it: what a data screen takes when it opens
// and keeps until it closes, whatever company is made active meanwhile.
EmpresaActiva empresa_dos_ecras();

} // namespace quorvel::db
