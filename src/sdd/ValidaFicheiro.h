#pragma once

namespace quorvel::app {
class ContextoValidacao;
}

namespace quorvel::sdd {

// Runs the validator of the recognised format (estado().formato_ficheiro) on the file in
// hand, into the validation given: 1, 9 or -18. It lives here, above both validators,
// because the EAN one belongs to the direct-debit files.
int VALIDA_FIC(app::ContextoValidacao& contexto);

} // namespace quorvel::sdd
