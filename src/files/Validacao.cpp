#include "files/Validacao.h"

#include "app/Estado.h"

namespace quorvel::files {

// Hands out the application state's observer, or a static do-nothing one when none is installed.
ObservadorValidacao& observador_validacao() {
    static ObservadorValidacao silencioso;
    auto* o = app::estado().observador_validacao;
    return o ? *o : silencioso;
}

} // namespace quorvel::files
