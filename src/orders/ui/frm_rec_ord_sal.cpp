/*
 * Builds the salary order screen by handing EcraOrdem a description of itself: the order kind from
 * ordem_salarios(), the screen's names and code, and its titles and labels.
 */
#include "orders/ui/frm_rec_ord_sal.h"

#include "app/CodigosEcra.h"

namespace quorvel::orders {

namespace {

DescricaoEcraOrdem descricao() {
    // Positional members only, in declaration order; the remaining members keep their default
    // initialisation.
    return {
        &ordem_salarios(),
        QStringLiteral("frm_rec_ord_sal"),
        QStringLiteral("recsal2"),
        app::codigo_ecra::ordens_salarios,
        QStringLiteral("Ordens de Salários"),
        QStringLiteral("Ordens de Salários - Formato PS2"),
        QStringLiteral("Processamento de todos os Empregados"),
        QStringLiteral("Empregado"),
        QStringLiteral("Empregados"),
        QStringLiteral("Posicione o cursor no registo a alterar."),
        QStringLiteral(" :"),
    };
}

} // namespace

frm_rec_ord_sal::frm_rec_ord_sal(QWidget* parent) : EcraOrdem(descricao(), parent) {}

frm_rec_ord_sal* abre_frm_rec_ord_sal() {
    // No parent, so the screen is a top-level window.
    auto* ecra = new frm_rec_ord_sal;
    mostra_ecra_ordem(ecra);
    return ecra;
}

} // namespace quorvel::orders
