#pragma once

#include "files/FonteValidacao.h"

#include <QtGlobal>

class QIODevice;

namespace quorvel::app {
class ContextoValidacao;
}

namespace quorvel::files {

// Bytes read per block while validating.
inline constexpr qsizetype bloco_leitura_ps2 = 256 * 1024;

struct ResultadoValidacaoPS2 {
    int resultado = 9;         // 1 valid, 9 errors, -18 cancelled
    bool alterado = false;     // records were dropped or repaired in the working copy
    bool erro_tamanho = false; // records too short, records after the trailer, wrong length
    bool copia_falhou = false; // the working copy could not be written: nothing was decided
};

// Reads a PS2 file block by block, finds its records, checks and counts them into the
// validation given (which runs meanwhile), and writes the records kept (repaired when
// needed), 80 bytes and CR LF each, to copia when it is given. No question is asked here.
// A copy that cannot be written ends the reading (copia_falhou).
ResultadoValidacaoPS2 valida_ps2(app::ContextoValidacao& contexto, FonteValidacao& fonte, QIODevice* copia,
                                 qsizetype bloco = bloco_leitura_ps2);

} // namespace quorvel::files
