#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

namespace quorvel::files {

// An editing run's own copy of a PS2 file: created exclusively under a unique name in the
// working folder (two editors, or an editor and a validation, never share one), read and
// written record by record (82 bytes each, record 1 first) and removed when the run ends.
// Records are read on demand through a small block cache, never all at once.
class CopiaEdicao final {
public:
    explicit CopiaEdicao(const QString& pasta);
    ~CopiaEdicao();
    CopiaEdicao(const CopiaEdicao&) = delete;
    CopiaEdicao& operator=(const CopiaEdicao&) = delete;

    // Copies origem into a new unique file of the folder and keeps it open. False, with the
    // reason in motivo(), when the folder cannot be written or origem cannot be read.
    bool abre(const QString& origem);
    void fecha();
    bool aberta() const { return m_ficheiro.isOpen(); }

    // Whole records in the copy (a short last piece does not count).
    qint64 registos() const { return m_registos; }
    // Bytes of the copy.
    qint64 tamanho() const { return m_tamanho; }
    // The 80 characters of record n (1-based), without CR LF; empty when n is out of range
    // or the read failed.
    QByteArray le(qint64 n) const;
    // Writes record n (80 bytes and CR LF); n may be one past the last record (the copy
    // grows). False on a write error (motivo()).
    bool escreve(qint64 n, QByteArrayView registo);

    QString caminho() const { return m_ficheiro.fileName(); }
    QString motivo() const { return m_motivo; }

private:
    QString m_pasta;
    mutable QFile m_ficheiro;
    qint64 m_tamanho = 0;
    qint64 m_registos = 0;
    QString m_motivo;
    // Records m_cache_inicio .. m_cache_inicio + m_cache.size() / 82 - 1, as read.
    mutable QByteArray m_cache;
    mutable qint64 m_cache_inicio = 0;
};

} // namespace quorvel::files
