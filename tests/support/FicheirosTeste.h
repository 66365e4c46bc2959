#pragma once

#include <QByteArray>

namespace quorvel::testes {

// A PS2 file built field by field for tests: one header, `detalhes` details of 12,34 each
// (bank 0035, other accounts), and the trailer; records of 80 bytes + CR LF.
QByteArray ficheiro_ps2(int detalhes, const QByteArray& operacao = "01");

} // namespace quorvel::testes
