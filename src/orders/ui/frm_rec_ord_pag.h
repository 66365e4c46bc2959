#pragma once

#include "orders/ui/EcraOrdem.h"

namespace quorvel::orders {

// "Pagamento a Fornecedores": one supplier payment file in the PS2 layout.
class frm_rec_ord_pag final : public EcraOrdem {
    Q_OBJECT
public:
    explicit frm_rec_ord_pag(QWidget* parent = nullptr);
};

// Opens the screen as a window of its own, deleted when closed.
frm_rec_ord_pag* abre_frm_rec_ord_pag();

} // namespace quorvel::orders
