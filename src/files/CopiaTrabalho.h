#pragma once

#include <QString>

#include <memory>
#include <thread>

class QIODevice;
class QTemporaryFile;

namespace quorvel::app {
class ContextoValidacao;
}

namespace quorvel::files {

// A validation's own working copy of the records it checked. It is created exclusively
// under a unique name in the working folder, so that two validations (two programs, or the
// program and the command line) never write into the same file; at the end it is put in
// place as PS2.DAT by rename, or removed.
class CopiaTrabalho final {
public:
    explicit CopiaTrabalho(const QString& pasta);
    ~CopiaTrabalho();
    CopiaTrabalho(const CopiaTrabalho&) = delete;
    CopiaTrabalho& operator=(const CopiaTrabalho&) = delete;

    // Creates the file; `validado` is the file about to be validated. False when the
    // working folder cannot be written (motivo() says why).
    bool abre(const QString& validado);
    // Where the validator writes; valid between abre() and fecha().
    QIODevice* dispositivo();
    // Writes what is buffered and closes the file. False on a write error (motivo()).
    bool fecha();
    // Replaces destino with this copy's bytes through a temporary file beside it: the file
    // is either wholly the copy or untouched. False (with the reason) when it cannot.
    bool grava_sobre(const QString& destino, QString* motivo) const;
    // Puts the copy in place as PS2.DAT of the working folder; when the file validated was
    // that PS2.DAT itself, it stays as it was and the copy is dropped.
    void publica();

    QString caminho() const;
    QString motivo() const { return m_motivo; }
    QString pasta() const { return m_pasta; }
    QString publicado() const;

private:
    QString m_pasta;
    QString m_validado;
    QString m_motivo;
    std::unique_ptr<QTemporaryFile> m_ficheiro;
    std::thread m_remocao;
};

// The working folder of the validations: <application directory>/TMP.
QString pasta_trabalho();

// What the user is told when the working folder cannot be written: the file was not
// checked.
QString texto_pasta_sem_escrita(const QString& pasta, const QString& motivo);

// Marks the validation as not carried out, logs the fault under the routine's name and
// tells the user.
void avisa_pasta_sem_escrita(app::ContextoValidacao& contexto, const QString& rotina, const QString& pasta,
                             const QString& motivo);

} // namespace quorvel::files
