#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QIODevice;

namespace quorvel::sdd {

// Reads a text file of bank records line by line, in blocks: a line ends at CR LF, LF or CR
// (the last line may have no end). Only the first `guarda` bytes of a line are kept, so a
// file without line ends cannot fill the memory; comprimento() still tells the full length.
class LeitorLinhas final {
public:
    explicit LeitorLinhas(QIODevice& dispositivo, qsizetype guarda = 1024);

    // Moves to the next line. False at the end of the file or after a read error (erro()).
    bool proxima();
    // The current line's first bytes (at most `guarda`), without its end.
    QByteArrayView linha() const { return m_linha; }
    // The current line's full length in bytes.
    qint64 comprimento() const { return m_comprimento; }
    // Whether the current line holds a control byte other than its end (NUL, a tab, ...):
    // bank records never do, a binary file nearly always does. Looked at in every byte,
    // kept ones or not.
    bool tem_controlo() const { return m_controlo; }
    // The system's reason (in Portuguese) after a read error; "" otherwise.
    const QString& erro() const { return m_erro; }

private:
    bool enche();

    QIODevice& m_dispositivo;
    qsizetype m_guarda;
    QByteArray m_bloco;
    qsizetype m_pos = 0;
    qsizetype m_fim = 0;
    QByteArray m_linha;
    qint64 m_comprimento = 0;
    bool m_controlo = false;
    bool m_depois_cr = false;
    bool m_acabou = false;
    QString m_erro;
};

// Whether a byte is a control character that no record of a bank file holds.
inline bool byte_controlo(char c) {
    const auto b = static_cast<unsigned char>(c);
    return (b < 0x20 && b != '\r' && b != '\n') || b == 0x7F;
}

} // namespace quorvel::sdd
