#pragma once

#include "parties/ui/EcraTerceiros.h"

namespace quorvel::parties {

// "Manutenção de Fornecedores": the active company's suppliers.
class frm_manforn final : public EcraTerceiros {
    Q_OBJECT
public:
    explicit frm_manforn(QWidget* parent = nullptr);
};

// Opens the screen as a window of its own, deleted when closed; null when the database
// could not be opened (the user was told).
frm_manforn* abre_frm_manforn();

} // namespace quorvel::parties
