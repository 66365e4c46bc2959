#pragma once

#include "orders/ui/EcraOrdem.h"

namespace quorvel::orders {

// "Ordens de Cobrança": one collection file in the PS2 layout, its lines checked against the
// received debit authorisations when the company has a creditor identification.
class frm_rec_ord_cob final : public EcraOrdem {
    Q_OBJECT
public:
    explicit frm_rec_ord_cob(QWidget* parent = nullptr);
};

// Opens the screen as a window of its own, deleted when closed.
frm_rec_ord_cob* abre_frm_rec_ord_cob();

} // namespace quorvel::orders
