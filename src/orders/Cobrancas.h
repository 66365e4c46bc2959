#pragma once

#include "orders/OrdemPS2.h"
#include "sdd/VerificaAdc.h"

#include <QDate>
#include <QString>

namespace quorvel::orders {

// What collection orders add to the other kinds when the company collects by direct debit
// (it has a creditor identification, id_cred, trimmed; "" when it has none).

// The references of a collection line under id_cred: the internal reference must be at most
// 11 digits and the normalised one is computed from it ("" for a blank one). Without id_cred
// nothing changes. Returns the refusal ("" when none); avisa makes a failed normalisation
// tell the user (sdd::NormalizaReferenciaSDD) as well.
QString prepara_referencias(LinhaOrdem& l, const QString& id_cred, bool avisa = false);

// What two lines may not share: the normalised reference under id_cred (it is what the file
// carries), else the trimmed internal reference. "" for a blank reference.
QString chave_referencia(const LinhaOrdem& l, const QString& id_cred);

// verifica_autorizacao_repetida: the index of another live line (excepto, the line being
// altered, aside) with l's reference; -1 when there is none or l's reference is blank.
int referencia_repetida(const ListaOrdem& lista, const LinhaOrdem& l, const QString& id_cred,
                        int excepto = -1);

inline const QString msg_referencia_repetida =
    QStringLiteral("O Número de Autorização já existe associado a outro registo.");

// The authorisation check's view of a line; hoje is the month an authorisation must cover.
sdd::LinhaAdc linha_adc(const LinhaOrdem& l, const QDate& hoje);

// The internal reference as an inserted line keeps it when its debtor was found among the
// company's authorisations: followed by id_cred (at most 20 characters in all) unless it
// already holds it.
QString referencia_com_credor(const QString& referencia, const QString& id_cred);

// The internal reference a line's column gives back to the line panel: "" when it is only
// id_cred, without the id_cred that referencia_com_credor added, at most 20 characters.
QString referencia_da_coluna(const QString& coluna, const QString& id_cred);

// PROCESSA_CLIENTES: appends one line per client of the company to an empty list. With
// id_cred each client is checked against the company's authorisations (read once) with the
// load's questions; a No leaves the client out. When the company has no authorisation at
// all, aviso_rad_vazia is told once before the first question.
Carregamento carrega_clientes(db::clsBaseDados& bd, const DescricaoOrdem& d, qint64 empresa,
                              const QString& id_cred, ListaOrdem& lista, sdd::PerguntasAdc& perguntas,
                              const QDate& hoje);

} // namespace quorvel::orders
