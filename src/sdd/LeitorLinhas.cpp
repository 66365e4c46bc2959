/*
 * Splits a device's bytes into lines while reading it 64 KiB at a time. proxima scans the current
 * block for the next CR or LF, and enche refills the block when it runs out. m_depois_cr carries a
 * CR seen at the end of one call, so an LF starting the next call is skipped as part of the same
 * CR LF.
 */
#include "sdd/LeitorLinhas.h"

#include "app/Destino.h"

#include <QIODevice>

namespace quorvel::sdd {

namespace {
constexpr qsizetype tamanho_bloco = 1 << 16;
}

LeitorLinhas::LeitorLinhas(QIODevice& dispositivo, qsizetype guarda)
    : m_dispositivo(dispositivo), m_guarda(guarda), m_bloco(tamanho_bloco, Qt::Uninitialized) {
    m_linha.reserve(guarda);
}

bool LeitorLinhas::enche() {
    if (m_acabou)
        return false;
    const qint64 lidos = m_dispositivo.read(m_bloco.data(), tamanho_bloco);
    if (lidos < 0) {
        m_erro = app::em_portugues(m_dispositivo.errorString());
        if (m_erro.isEmpty())
            m_erro = QStringLiteral("erro de leitura");
    }
    if (lidos <= 0) {
        m_acabou = true;
        return false;
    }
    m_pos = 0;
    m_fim = lidos;
    return true;
}

bool LeitorLinhas::proxima() {
    m_linha.resize(0); // keeps its memory for the next line
    m_comprimento = 0;
    m_controlo = false;
    bool algo = false;
    for (;;) {
        if (m_pos >= m_fim && !enche())
            return algo && m_erro.isEmpty();
        const char* dados = m_bloco.constData();
        if (m_depois_cr) {
            m_depois_cr = false;
            if (dados[m_pos] == '\n') {
                ++m_pos;
                continue;
            }
        }
        algo = true;
        qsizetype i = m_pos;
        while (i < m_fim && dados[i] != '\r' && dados[i] != '\n') {
            m_controlo = m_controlo || byte_controlo(dados[i]);
            ++i;
        }
        const qsizetype n = i - m_pos;
        // Only the room left under m_guarda is copied: with guarda 104, a 200-byte line keeps 104
        // bytes and comprimento is 200.
        const qsizetype cabe = qMin(n, m_guarda - m_linha.size());
        if (cabe > 0)
            m_linha.append(dados + m_pos, cabe);
        m_comprimento += n;
        m_pos = i;
        if (i < m_fim) {
            m_depois_cr = dados[i] == '\r';
            ++m_pos;
            return true;
        }
    }
}

} // namespace quorvel::sdd
