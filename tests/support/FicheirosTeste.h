#pragma once

#include <QByteArray>
#include <QString>

namespace quorvel::testes {

// A PS2 file built field by field for tests: one header, `detalhes` details of 12,34 each
// (bank 0035, other accounts), and the trailer; records of 80 bytes + CR LF.
QByteArray ficheiro_ps2(int detalhes, const QByteArray& operacao = "01");

} // namespace quorvel::testes

namespace quorvel::testes {

// Compares bytes with the committed file tests/data/<relativo>, byte for byte. A missing
// file fails the test with the command that writes it; with QUORVEL_REGENERAR=1 in the
// environment the file is (re)written from what the code gives now, for review.
void compara_com_esperado(const QString& relativo, const QByteArray& obtido);

} // namespace quorvel::testes
