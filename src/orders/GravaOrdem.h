#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

namespace quorvel::orders {

// Writes one order file, and when asked a copy of it in a second folder, so that both appear
// whole or neither does. The bytes go to a temporary file created exclusively in each folder;
// conclui() then gives each the first free name of the day by an exclusive link, trying the
// next number when another program took a name in the meantime. Abandoned (or destroyed
// before conclui()), it leaves nothing behind.
class GravaOrdem final {
public:
    // pasta_copia empty, or the same folder as pasta: no copy is made.
    GravaOrdem(const QString& pasta, const QString& extensao, const QString& pasta_copia = QString());
    ~GravaOrdem();
    GravaOrdem(const GravaOrdem&) = delete;
    GravaOrdem& operator=(const GravaOrdem&) = delete;

    // Creates the temporary files. False when a folder is missing or cannot be written
    // (motivo() says why); nothing is left behind then.
    bool abre();
    // Appends bytes to the file (and its copy). False on a write error (motivo()); after one,
    // every later call and conclui() fail too.
    bool escreve(const QByteArray& bytes);
    // Puts the file (and its copy) in place under their names. False when either cannot be
    // placed (motivo()): then neither is left.
    bool conclui();
    // Drops what was written; files already put in place by conclui() stay.
    void abandona();

    // Full names chosen by conclui(); "" before, and for the copy when none was made.
    QString destino() const { return m_destino.final; }
    QString copia() const { return m_copia.final; }
    QString motivo() const { return m_motivo; }

private:
    struct Saida {
        QString pasta;
        QString temporario;
        QString final;
        int fd = -1;
    };

    bool cria(Saida& s);
    bool despeja(Saida& s);
    bool coloca(Saida& s, const QDate& dia);
    void larga(Saida& s);
    bool falha(const QString& pasta, int erro);

    QString m_extensao;
    Saida m_destino;
    Saida m_copia;
    bool m_com_copia = false;
    // A write that failed once leaves a hole: the order can then only be abandoned.
    bool m_falhou = false;
    QByteArray m_buffer;
    QString m_motivo;
};

// The user's words for a system error number met while writing in a folder.
QString texto_erro_escrita(int erro);

// Creates a folder and the folders above it that are missing. True when it is there
// afterwards; false with the reason, in the user's words, in motivo.
bool cria_pasta(const QString& pasta, QString& motivo);

} // namespace quorvel::orders
