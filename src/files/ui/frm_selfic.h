#pragma once

#include <QString>

namespace quorvel::files {

// The kinds of file the editor keeps, one per "Manut. Ficheiros" entry of the main window.
enum class FicheiroManutencao { Pagamentos, Cobrancas, Salarios };

// The editor's file choice: asks for a file in the folder of that kind (TRANSFER/FORNECED,
// TRANSFER/COBRANCA or TRANSFER/SALARIOS), recognises it and says why it cannot be opened.
// Returns the chosen, recognised file (also made the file in hand) for the caller to open in
// the editor; "" when none was chosen or it cannot be edited.
QString frm_selfic(FicheiroManutencao tipo);

} // namespace quorvel::files
