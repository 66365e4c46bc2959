#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace quorvel::db {

class clsBaseDados;

// One company as the two lists of the companies screen show it: every value as text, a
// creditor identification reading "Null" (or null) as twelve blanks, the active flag as
// "Sim" or "Não".
struct LinhaEmpresa {
    QString codigo;
    QString id_cred;
    QString designacao;
    QString activa;
};

// The companies in the order of their codes (the order they were made in); nullopt when
// they could not be read (logged).
std::optional<std::vector<LinhaEmpresa>> lista_empresas(clsBaseDados& bd);

// A line of the invisible list (the four values tab-separated) and back.
QString linha_invisivel(const LinhaEmpresa& e);
LinhaEmpresa le_linha_invisivel(const QString& linha);

// What the edit panel's "&Ok" checks before saving.
enum class VerificacaoEmpresa { Correcta, SemDesignacao, IdCredIncompleta };
// Both values trimmed: an empty designation is refused, and a creditor identification that is
// neither empty nor six digits.
VerificacaoEmpresa verifica_empresa(const QString& designacao, const QString& id_cred);
// The message of a refusal ("" when correct).
QString mensagem_empresa(VerificacaoEmpresa v);

// The stored creditor identification of a field: the trimmed text, or "Null" when blank.
QString valor_id_cred(const QString& campo);

// Makes that company the only active one, in one transaction. 1 done; -9 for an empty code
// (after the message "codigo de empresa vazio") or a company that is not there; 9 when the
// database refused the change (logged, the user told, nothing changed).
int ActivaEmpresa(clsBaseDados& bd, const QString& codigo);

// "INSERIR" runs InsereEmpresas, "ALTERAR" AlteraEmpresas (of company codigo). 1 done; 9 when
// the change was refused (logged, the user told, nothing changed) or the operation unknown.
int GRAVA_EMPRESA(clsBaseDados& bd, const QString& operacao, const QString& codigo, const QString& designacao,
                  const QString& id_cred);
// A new company, made the only active one; one transaction. 1 or 9 as GRAVA_EMPRESA.
int InsereEmpresas(clsBaseDados& bd, const QString& designacao, const QString& id_cred);
// New designation and creditor identification of company codigo. 1 or 9 as GRAVA_EMPRESA.
int AlteraEmpresas(clsBaseDados& bd, const QString& codigo, const QString& designacao,
                   const QString& id_cred);

// Deletes the company with its clients, suppliers and staff, all or nothing; its accounts
// stay. 1 done, -9 no such company, 9 refused (logged per statement, the user told, nothing
// deleted).
int EliminarEmpresas(clsBaseDados& bd, const QString& codigo);

// The creditor identification of company codigo when it has one (not null, not "Null" in any
// case, not blank); "" when it has none, is not there or could not be read.
QString id_cred_empresa(clsBaseDados& bd, const QString& codigo);

} // namespace quorvel::db
