#include "db/EmpresaActiva.h"

#include "app/Estado.h"
#include "db/clsBaseDados.h"

namespace quorvel::db {

EmpresaActiva le_empresa_activa(clsBaseDados& bd) {
    EmpresaActiva e;
    const auto rs = bd.AbreRecordSet(QStringLiteral("Select * from empresas where activa=TRUE"));
    if (!rs || rs->eof())
        return e;
    e.existe = true;
    e.codigo = rs->texto(QStringLiteral("CodigoEmpr"));
    e.designacao = rs->texto(QStringLiteral("DesignacaoEmpr"));
    // A creditor identification that is null, the text "Null" or blank means none: the
    // direct-debit functions need a real one.
    const QString id = rs->texto(QStringLiteral("Id_Cred"));
    if (!rs->isNull(QStringLiteral("Id_Cred")) && id != QStringLiteral("Null") && !id.trimmed().isEmpty())
        e.id_cred = id;
    return e;
}

void aplica_empresa_activa(const EmpresaActiva& e) {
    auto& s = app::estado();
    s.empresa_activa = e.existe;
    s.codigo_empresa = e.codigo;
    s.designacao_empresa = e.designacao;
    s.id_cred_empresa = e.id_cred;
}

EmpresaActiva empresa_dos_ecras() {
    const auto& s = app::estado();
    return {s.empresa_activa, s.codigo_empresa, s.designacao_empresa, s.id_cred_empresa};
}

} // namespace quorvel::db
