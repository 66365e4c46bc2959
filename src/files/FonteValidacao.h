#pragma once

#include <QByteArrayView>
#include <QFile>
#include <QString>

namespace quorvel::files {

// Where a validator reads from: a file, or memory (tests, fuzzing).
class FonteValidacao {
public:
    virtual ~FonteValidacao() = default;
    // Total length in bytes (decides the expected record count).
    virtual qint64 tamanho() const = 0;
    // Up to maximo bytes into destino: the count read, 0 at the end, -1 on a read error.
    virtual qint64 le(char* destino, qint64 maximo) = 0;
    // Where the next read starts, and moving there (false when it cannot).
    virtual qint64 posicao() const = 0;
    virtual bool posiciona(qint64 posicao) = 0;
};

class FonteFicheiro final : public FonteValidacao {
public:
    explicit FonteFicheiro(const QString& caminho) : m_ficheiro(caminho) {}
    bool abre() { return m_ficheiro.open(QIODevice::ReadOnly | QIODevice::Unbuffered); }
    QString motivo() const { return m_ficheiro.errorString(); }
    qint64 tamanho() const override { return m_ficheiro.size(); }
    qint64 le(char* destino, qint64 maximo) override { return m_ficheiro.read(destino, maximo); }
    qint64 posicao() const override { return m_ficheiro.pos(); }
    bool posiciona(qint64 posicao) override { return m_ficheiro.seek(posicao); }

private:
    QFile m_ficheiro;
};

// Reads bytes that the caller keeps alive.
class FonteMemoria final : public FonteValidacao {
public:
    explicit FonteMemoria(QByteArrayView dados) : m_dados(dados) {}
    qint64 tamanho() const override { return m_dados.size(); }
    qint64 le(char* destino, qint64 maximo) override;
    qint64 posicao() const override { return m_posicao; }
    bool posiciona(qint64 posicao) override;

private:
    QByteArrayView m_dados;
    qint64 m_posicao = 0;
};

} // namespace quorvel::files
