/*
 * Builds the collection-order screen by handing EcraOrdem a description of itself: the order kind
 * from ordem_cobrancas(), the screen's names and code, and its titles and labels.
 */
#include "orders/ui/frm_rec_ord_cob.h"

#include "app/CodigosEcra.h"

namespace quorvel::orders {

namespace {

DescricaoEcraOrdem descricao() {
    DescricaoEcraOrdem d{
        &ordem_cobrancas(),
        QStringLiteral("frm_rec_ord_cob"),
        QStringLiteral("reccob"),
        app::codigo_ecra::ordens_cobranca,
        QStringLiteral("Ordens de Cobrança"),
        QStringLiteral("Ordens de cobrança - Formato PS2"),
        QStringLiteral("Processamento de todos os Clientes"),
        QStringLiteral("Cliente"),
        QStringLiteral("Clientes"),
        QStringLiteral("Posicione o cursor no registo a alterar."),
        QStringLiteral(" :"),
    };
    // These three members are set by name after the positional list; the supplier and salary
    // descriptions leave them as the type initialises them.
    d.nome_codigo = QStringLiteral("cliente");
    d.texto_inserir = QStringLiteral("Inserir");
    d.texto_escolha = QStringLiteral("Por favor,escolha onde pretende gravar o ficheiro:");
    return d;
}

} // namespace

frm_rec_ord_cob::frm_rec_ord_cob(QWidget* parent) : EcraOrdem(descricao(), parent) {}

frm_rec_ord_cob* abre_frm_rec_ord_cob() {
    // Created without a parent, so it is a top-level window of its own.
    auto* ecra = new frm_rec_ord_cob;
    mostra_ecra_ordem(ecra);
    return ecra;
}

} // namespace quorvel::orders
