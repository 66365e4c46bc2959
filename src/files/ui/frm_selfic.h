#pragma once

namespace quorvel::files {

// The editor's file choice: asks for a file in the folder of the operation under way
// (estado().operacao_corrente "MP", "MC" or "MS"), recognises it and says why it cannot be
// opened. True when a recognised file is in hand for the editor.
bool frm_selfic();

} // namespace quorvel::files
