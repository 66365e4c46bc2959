/*
 * Reads the memory source by copying from the held view and advancing its own position.
 */
#include "files/FonteValidacao.h"

#include <algorithm>

namespace quorvel::files {

qint64 FonteMemoria::le(char* destino, qint64 maximo) {
    // At the end of the data this gives 0.
    const qint64 n = std::max<qint64>(0, std::min<qint64>(maximo, m_dados.size() - m_posicao));
    std::copy_n(m_dados.data() + m_posicao, n, destino);
    m_posicao += n;
    return n;
}

bool FonteMemoria::posiciona(qint64 posicao) {
    if (posicao < 0 || posicao > m_dados.size())
        return false;
    m_posicao = posicao;
    return true;
}

} // namespace quorvel::files
