/*
 * Builds the supplier payment screen by handing EcraOrdem a description of itself: the order kind
 * from ordem_fornecedores(), the screen's names and code, and its titles and labels.
 */
#include "orders/ui/frm_rec_ord_pag.h"

#include "app/CodigosEcra.h"

namespace quorvel::orders {

namespace {

DescricaoEcraOrdem descricao() {
    // Only the positional members are given, in the order DescricaoEcraOrdem declares them; the
    // others keep their default initialisation.
    return {
        &ordem_fornecedores(),
        QStringLiteral("frm_rec_ord_pag"),
        QStringLiteral("recpag"),
        app::codigo_ecra::ordens_fornecedores,
        QStringLiteral("Pagamento a Fornecedores"),
        QStringLiteral("Pagamento a Fornecedores - Formato PS2"),
        QStringLiteral("Processamento de todos os fornecedores"),
        QStringLiteral("Código do Fornecedor"),
        QStringLiteral("Fornecedores"),
        QStringLiteral("Posicione o cursor no registo a alterar"),
        QStringLiteral(":"),
    };
}

} // namespace

frm_rec_ord_pag::frm_rec_ord_pag(QWidget* parent) : EcraOrdem(descricao(), parent) {}

frm_rec_ord_pag* abre_frm_rec_ord_pag() {
    // No parent, so the screen is a top-level window.
    auto* ecra = new frm_rec_ord_pag;
    mostra_ecra_ordem(ecra);
    return ecra;
}

} // namespace quorvel::orders
