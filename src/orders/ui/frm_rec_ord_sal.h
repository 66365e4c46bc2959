#pragma once

#include "orders/ui/EcraOrdem.h"

namespace quorvel::orders {

// "Ordens de Salários": one salary file in the PS2 layout, operation code 08.
class frm_rec_ord_sal final : public EcraOrdem {
    Q_OBJECT
public:
    explicit frm_rec_ord_sal(QWidget* parent = nullptr);
};

// Opens the screen as a window of its own, deleted when closed.
frm_rec_ord_sal* abre_frm_rec_ord_sal();

} // namespace quorvel::orders
