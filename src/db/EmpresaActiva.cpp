/*
 * Decides by the connection's engine where the active company is kept, then reads and writes it
 * there: each user's configuration on PostgreSQL, the Activa column of empresas otherwise.
 * condicao_activa turns that decision into a WHERE fragment with its bound values, which
 * le_empresa_activa uses to read the company row; aplica_empresa_activa copies the result into the
 * program state, and empresa_dos_ecras reads it back from there.
 */
#include "db/EmpresaActiva.h"

#include "app/Config.h"
#include "app/Estado.h"
#include "app/Log.h"
#include "app/Mensagens.h"
#include "db/clsBaseDados.h"
#include "db/Motor.h"

namespace quorvel::db {

namespace {

const QString chave_empresa = QStringLiteral("Empresa");

} // namespace

GuardaEmpresa guarda_empresa_activa(const clsBaseDados& bd) {
    // A server is where several workstations meet; a local file has one.
    return bd.motor() == Motor::PostgreSQL ? GuardaEmpresa::Utilizador : GuardaEmpresa::Coluna;
}

qint64 empresa_do_utilizador() {
    bool ok = false;
    const qint64 codigo = app::le_config_utilizador(chave_empresa).trimmed().toLongLong(&ok);
    // A blank, non-numeric or non-positive entry reads as 0: "  12 " gives 12, "-3" gives 0.
    return ok && codigo > 0 ? codigo : 0;
}

bool grava_empresa_do_utilizador(qint64 codigo, bool avisa) {
    // A code of 0 or less writes an empty value, which empresa_do_utilizador then reads as 0.
    if (app::grava_config_utilizador(chave_empresa, codigo > 0 ? QString::number(codigo) : QString()))
        return true;
    const QString texto = QStringLiteral("Não foi possível guardar a empresa activa em ") +
                          app::ficheiro_config_utilizador() + u'.';
    app::regista_log(texto);
    if (avisa)
        app::mostra_mensagem(0, texto, 1);
    return false;
}

CondicaoActiva condicao_activa(const clsBaseDados& bd) {
    if (guarda_empresa_activa(bd) == GuardaEmpresa::Coluna)
        return {QStringLiteral("activa=TRUE"), {}};
    const qint64 codigo = empresa_do_utilizador();
    return {QStringLiteral("codigoEmpr=?"),
            {codigo > 0 ? QVariant(codigo) : QVariant(QMetaType::fromType<qint64>())}};
}

EmpresaActiva le_empresa_activa(clsBaseDados& bd) {
    EmpresaActiva e;
    const CondicaoActiva c = condicao_activa(bd);
    const auto rs = bd.AbreRecordSet(QStringLiteral("Select * from empresas where ") + c.sql, c.valores);
    // A failed query and no matching row both leave existe false; only the first row is read.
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
