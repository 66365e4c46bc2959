/*
 * Keeps a private working copy of a record file. abre copies the source in blocks into a uniquely
 * named file and keeps it open for reading and writing. le serves records through a window of up
 * to 256 records that is read around the one asked for. escreve writes a record straight to the
 * copy and empties that window. fecha, also called by the destructor, deletes the copy and resets
 * the counts, and abre calls it first, so one object can hold only one copy at a time.
 */
#include "files/CopiaEdicao.h"

#include "app/Destino.h"
#include "files/RegistoPS2.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace quorvel::files {

namespace {

// Records read at a time while the list scrolls: a screenful and then some.
constexpr qint64 registos_por_bloco = 256;
// The copy is read and written 262144 bytes per pass.
constexpr qint64 bloco_copia = 256 * 1024;

} // namespace

CopiaEdicao::CopiaEdicao(const QString& pasta) : m_pasta(pasta) {}

CopiaEdicao::~CopiaEdicao() {
    fecha();
}

// An empty file name means that no copy exists, so calling fecha twice is harmless; m_motivo is
// kept.
void CopiaEdicao::fecha() {
    if (!m_ficheiro.fileName().isEmpty()) {
        m_ficheiro.close();
        QFile::remove(m_ficheiro.fileName());
        m_ficheiro.setFileName(QString());
    }
    m_cache.clear();
    m_tamanho = m_registos = 0;
}

bool CopiaEdicao::abre(const QString& origem) {
    fecha();
    QFile entrada(origem);
    if (!entrada.open(QIODevice::ReadOnly)) {
        m_motivo = app::em_portugues(entrada.errorString());
        return false;
    }
    if (!QDir().mkpath(m_pasta)) {
        m_motivo = QStringLiteral("a pasta de trabalho não pode ser criada");
        return false;
    }
    // The unique name is created exclusively; the file is kept (and removed by fecha()).
    QTemporaryFile unico(m_pasta + u'/' + QFileInfo(origem).fileName() + QStringLiteral(".XXXXXX"));
    // Without this, the file would be deleted when unico goes out of scope; fecha deletes it
    // instead.
    unico.setAutoRemove(false);
    if (!unico.open()) {
        m_motivo = app::em_portugues(unico.errorString());
        return false;
    }
    const QString nome = unico.fileName();
    QByteArray bloco(bloco_copia, Qt::Uninitialized);
    bool ok = true;
    // Ends when read returns 0. A negative read, or a write shorter than what was read, marks a
    // failure.
    for (;;) {
        const qint64 n = entrada.read(bloco.data(), bloco.size());
        if (n < 0 || (n > 0 && unico.write(bloco.constData(), n) != n)) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
    }
    ok = ok && unico.flush();
    if (!ok) {
        // Reports the write error when there is one, and otherwise the read error.
        m_motivo =
            app::em_portugues(unico.errorString().isEmpty() ? entrada.errorString() : unico.errorString());
        unico.close();
        QFile::remove(nome);
        return false;
    }
    unico.close();
    m_ficheiro.setFileName(nome);
    if (!m_ficheiro.open(QIODevice::ReadWrite)) {
        m_motivo = app::em_portugues(m_ficheiro.errorString());
        QFile::remove(nome);
        m_ficheiro.setFileName(QString());
        return false;
    }
    m_tamanho = m_ficheiro.size();
    // Integer division, so a short piece at the end is not counted as a record.
    m_registos = m_tamanho / tamanho_linha_ps2;
    return true;
}

QByteArray CopiaEdicao::le(qint64 n) const {
    if (n < 1 || n > m_registos || !m_ficheiro.isOpen())
        return {};
    const qint64 em_cache = m_cache.size() / tamanho_linha_ps2;
    // A miss happens when n lies outside the window; after a failed read the cache is empty, so
    // the next call tries again.
    if (n < m_cache_inicio || n >= m_cache_inicio + em_cache) {
        // The block around n, so that scrolling either way reads from the cache.
        const qint64 inicio = qMax<qint64>(1, n - registos_por_bloco / 4);
        const qint64 quantos = qMin(registos_por_bloco, m_registos - inicio + 1);
        m_cache.resize(quantos * tamanho_linha_ps2);
        if (!m_ficheiro.seek((inicio - 1) * tamanho_linha_ps2) ||
            m_ficheiro.read(m_cache.data(), m_cache.size()) != m_cache.size()) {
            m_cache.clear();
            return {};
        }
        m_cache_inicio = inicio;
    }
    // Takes only the record's own bytes from the start of its line, leaving out the CR LF.
    return m_cache.mid((n - m_cache_inicio) * tamanho_linha_ps2, tamanho_registo_ps2);
}

bool CopiaEdicao::escreve(qint64 n, QByteArrayView registo) {
    // Only one past the last record may be written, so the copy grows one record at a time and
    // never has gaps.
    if (n < 1 || n > m_registos + 1 || registo.size() != tamanho_registo_ps2 || !m_ficheiro.isOpen()) {
        m_motivo = QStringLiteral("registo fora do ficheiro");
        return false;
    }
    QByteArray linha(registo.data(), registo.size());
    linha.append("\r\n");
    // The cache is emptied before writing, so a later le reads the changed record from the file.
    m_cache.clear();
    if (!m_ficheiro.seek((n - 1) * tamanho_linha_ps2) || m_ficheiro.write(linha) != linha.size() ||
        !m_ficheiro.flush()) {
        m_motivo = app::em_portugues(m_ficheiro.errorString());
        return false;
    }
    if (n > m_registos) {
        m_registos = n;
        m_tamanho = qMax(m_tamanho, n * tamanho_linha_ps2);
    }
    return true;
}

} // namespace quorvel::files
