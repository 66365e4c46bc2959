#pragma once

#include "files/LeitorPS2.h"

#include <QByteArrayView>
#include <QString>

class QIODevice;

namespace quorvel::app {
class ContextoValidacao;
}

namespace quorvel::files {

// Validates a PS2 file into the validation given: error list, counters and screen fields
// as it goes, this run's own working copy (left as <app>/TMP/PS2.DAT), and the offer to
// save the repaired records over the file. 1 valid, 9 errors (a file that cannot be read
// included), -18 cancelled. A working folder that cannot be written is told to the user
// and leaves 9 with the validation marked as not carried out.
int VALIDA_PS2(app::ContextoValidacao& contexto, const QString& caminho);

// The validation of bytes held in memory, the records kept going to copia when given.
ResultadoValidacaoPS2 valida_ps2_memoria(app::ContextoValidacao& contexto, QByteArrayView dados,
                                         QIODevice* copia = nullptr, qsizetype bloco = bloco_leitura_ps2);

} // namespace quorvel::files
