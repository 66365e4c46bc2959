/*
 * Applies a company's creditor identification to clients' internal references. It gives the shown
 * form of a stored reference, the normalised cell of the clients list, and the checks on a client
 * read from a file. The limits of 11 and 20 characters separate references kept under an
 * identification from those without one, and normaliza_referencia does the normalising.
 */
#include "sdd/Clientes.h"

#include "app/Texto.h"
#include "parties/Terceiros.h"
#include "sdd/Referencias.h"

namespace quorvel::sdd {

namespace {

constexpr int limite_com_credor = 11;
constexpr int limite_sem_credor = 20;
constexpr int coluna_referencia1 = 7; // of a list row (0-based, without the marker)
constexpr int coluna_normalizada = 8;

const QString legenda_referencia = QStringLiteral("Referência Interna");

} // namespace

// Example: with identification "123456", the stored "123456" gives "", and the stored
// "00000000042123456" gives "00000000042".
QString referencia_interna_lida(const QString& referencia1, const QString& id_cred) {
    const QString r = referencia1.trimmed();
    const QString id = id_cred.trimmed();
    if (id.isEmpty())
        return r.left(limite_sem_credor);
    return r == id ? QString() : r.left(limite_com_credor);
}

QString normalizada_para_lista(const QString& referencia1, const QString& guardada, const QString& id_cred) {
    // The reference's first 9 characters are trimmed and left-padded with zeros; for example, "
    // 42" gives "000000042".
    const QString r9 = referencia1.trimmed().left(9).trimmed().rightJustified(9, u'0');
    if (guardada.size() == limite_com_credor || r9 == QStringLiteral("000000000"))
        return guardada;
    return normaliza_referencia(r9, id_cred);
}

void completa_linhas_clientes(std::vector<QStringList>& linhas, const QString& id_cred) {
    if (id_cred.trimmed().isEmpty())
        return;
    for (QStringList& l : linhas)
        if (l.size() > coluna_normalizada)
            l[coluna_normalizada] =
                normalizada_para_lista(l[coluna_referencia1], l[coluna_normalizada], id_cred);
}

QString completa_cliente(parties::Registo& r, const QString& id_cred) {
    const QString id = id_cred.trimmed();
    if (id.isEmpty())
        return {};
    const QString ref = r.referencia1.trimmed();
    // The stored form of a client whose code was changed: the reference, then the identification.
    const bool com_identificacao =
        ref.size() > limite_com_credor && ref.endsWith(id) && ref.size() - id.size() <= limite_com_credor;
    const QString erro = app::verifica_valor_campo(
        legenda_referencia, ref, com_identificacao ? int(ref.size()) : limite_com_credor, true, false);
    if (!erro.isEmpty())
        return erro;
    const QString visivel = referencia_interna_lida(ref, id);
    r.referencia_normalizada = visivel.isEmpty() ? QString() : normaliza_referencia(visivel, id);
    // A non-empty visible reference that normalises to "" is refused. A reference equal to the
    // identification leaves the normalised reference null and passes.
    if (!visivel.isEmpty() && r.referencia_normalizada.isEmpty())
        return QStringLiteral("Não foi possível normalizar a referência introduzida.");
    return {};
}

} // namespace quorvel::sdd
