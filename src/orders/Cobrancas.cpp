/*
 * Implements the direct-debit side of collection orders. prepara_referencias checks and normalises
 * a line's internal reference under the creditor identification. chave_referencia turns a line
 * into the key that referencia_repetida looks for across the list. referencia_com_credor appends
 * id_cred to a reference, and referencia_da_coluna strips it off again. carrega_clientes reads the
 * company's authorisations once, then hands carrega_terceiros a filter that checks each client
 * against them, so refused clients never reach the list.
 */
#include "orders/Cobrancas.h"

#include "app/Texto.h"
#include "db/clsBaseDados.h"
#include "sdd/Referencias.h"

namespace quorvel::orders {

QString prepara_referencias(LinhaOrdem& l, const QString& id_cred, bool avisa) {
    const QString id = id_cred.trimmed();
    if (id.isEmpty())
        return {};
    // The trimmed reference is stored back in the line, so the keys compared later never differ
    // only by spaces.
    l.referencia1 = l.referencia1.trimmed();
    // A blank reference also clears the normalised one, so no value computed from an earlier
    // reference survives.
    if (l.referencia1.isEmpty()) {
        l.referencia_normalizada.clear();
        return {};
    }
    // Twelve digits, or any letter, is refused here, and the normalised reference keeps its old
    // value.
    if (l.referencia1.size() > 11 || !app::e_numerico(l.referencia1))
        return QStringLiteral("Referência Interna: no máximo 11 algarismos.");
    l.referencia_normalizada =
        avisa ? sdd::NormalizaReferenciaSDD(l.referencia1, id) : sdd::normaliza_referencia(l.referencia1, id);
    if (l.referencia_normalizada.isEmpty())
        return QStringLiteral("Não foi possível normalizar a referência introduzida.");
    return {};
}

QString chave_referencia(const LinhaOrdem& l, const QString& id_cred) {
    const QString ref = l.referencia1.trimmed();
    if (ref.isEmpty())
        return {};
    if (id_cred.trimmed().isEmpty())
        return ref;
    // A line of a found debtor shows the identification after its reference.
    const QString n = l.referencia_normalizada.trimmed();
    // A line with no normalised reference falls back to its column value with the trailing id
    // stripped. For example "4567C01" under "C01" gives "4567".
    return n.isEmpty() ? referencia_da_coluna(ref, id_cred) : n;
}

int referencia_repetida(const ListaOrdem& lista, const LinhaOrdem& l, const QString& id_cred, int excepto) {
    const QString chave = chave_referencia(l, id_cred);
    if (chave.isEmpty())
        return -1;
    // This is a linear scan that returns the first live match. Deleted lines never count, because
    // their code is "***".
    for (int i = 0; i < lista.tamanho(); ++i)
        if (i != excepto && !lista.linha(i).eliminada() && chave_referencia(lista.linha(i), id_cred) == chave)
            return i;
    return -1;
}

sdd::LinhaAdc linha_adc(const LinhaOrdem& l, const QDate& hoje) {
    sdd::LinhaAdc a;
    a.nib = sdd::nib_da_linha(l.banco, l.balcao, l.conta, l.chdgt);
    // An unreadable amount gives -1 cents, which the check sees as 0.
    a.centimos = std::max<qint64>(l.centimos(), 0);
    a.referencia = l.referencia1.trimmed();
    a.numero = l.numero;
    a.cliente = l.codigo.trimmed();
    a.hoje = hoje;
    return a;
}

QString referencia_com_credor(const QString& referencia, const QString& id_cred) {
    const QString ref = referencia.trimmed();
    const QString id = id_cred.trimmed();
    // Example: "4567" under "C01" gives "4567C01", while "4567C01" stays as it is. The
    // 20-character cut can drop the end of the id when the reference is long.
    if (id.isEmpty() || ref.contains(id))
        return ref.left(20);
    return (ref + id).left(20);
}

QString referencia_da_coluna(const QString& coluna, const QString& id_cred) {
    const QString ref = coluna.trimmed();
    const QString id = id_cred.trimmed();
    if (id.isEmpty())
        return ref.left(20);
    // A column holding nothing but the id gives "".
    if (ref == id)
        return {};
    // The reference must be strictly longer than the id, so a column equal to the id never reaches
    // this strip.
    if (ref.size() > id.size() && ref.endsWith(id))
        return ref.left(ref.size() - id.size()).left(20);
    return ref.left(20);
}

Carregamento carrega_clientes(db::clsBaseDados& bd, const DescricaoOrdem& d, qint64 empresa,
                              const QString& id_cred, ListaOrdem& lista, sdd::PerguntasAdc& perguntas,
                              const QDate& hoje) {
    const QString id = id_cred.trimmed();
    sdd::AutorizacoesRad autorizacoes;
    bool avisado = false;
    // Authorisations are read only once for the whole load. When they cannot be read, the user is
    // told and the list is left untouched, with falhou set and resultado 0.
    if (!id.isEmpty() && !autorizacoes.le(bd, id)) {
        perguntas.informa(sdd::rad_ilegivel());
        Carregamento c;
        c.resultado = 0;
        c.falhou = true;
        return c;
    }
    const auto admite = [&](LinhaOrdem& l) {
        if (id.isEmpty())
            return true;
        // The stored normalised reference stands unless it cannot be one.
        if (!l.referencia1.trimmed().isEmpty() && l.referencia_normalizada.trimmed().size() != 11)
            l.referencia_normalizada = sdd::normaliza_referencia(l.referencia1, id);
        // When the company has no authorisations, avisado makes sure the warning is shown once
        // rather than for every client.
        if (autorizacoes.vazia() && !avisado) {
            avisado = true;
            perguntas.informa(sdd::aviso_rad_vazia());
        }
        const sdd::LinhaAdc a = linha_adc(l, hoje);
        // The Carregamento variant of the check is used here. A result that is not aceite makes
        // the filter return false, and the client is left out.
        return sdd::verifica_adc(a, id, autorizacoes.consulta(a.nib), sdd::VarianteAdc::Carregamento,
                                 perguntas)
            .aceite;
    };
    return carrega_terceiros(bd, d, empresa, lista, admite);
}

} // namespace quorvel::orders
