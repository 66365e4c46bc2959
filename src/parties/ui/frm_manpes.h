#pragma once

#include "parties/ui/EcraTerceiros.h"

namespace quorvel::parties {

// "Manutenção de Pessoal": the active company's staff.
class frm_manpes final : public EcraTerceiros {
    Q_OBJECT
public:
    explicit frm_manpes(QWidget* parent = nullptr);
};

// Opens the screen as a window of its own, deleted when closed; null when the database
// could not be opened (the user was told).
frm_manpes* abre_frm_manpes();

} // namespace quorvel::parties
