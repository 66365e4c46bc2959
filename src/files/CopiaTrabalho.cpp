/*
 * Gives each validation a private working copy in the working folder. abre() creates a uniquely
 * named file and moves any earlier PS2.DAT aside to be deleted on another thread. The validator
 * writes through dispositivo(), and fecha() flushes and closes the file. After that, grava_sobre()
 * can copy its bytes over another file, while publica() renames the copy to PS2.DAT or deletes it.
 * The file is kept after closing so its name stays valid between these steps, and the destructor
 * deletes a copy that was never published.
 */
#include "files/CopiaTrabalho.h"

#include "app/Destino.h"
#include "app/ContextoValidacao.h"
#include "app/Estado.h"
#include "app/Log.h"
#include "app/Mensagens.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cstdio>

namespace quorvel::files {

namespace {

constexpr qint64 bloco_copia = 256 * 1024;
constexpr int erro_pasta = 75;

// Compares resolved paths, so a relative path, a link or another spelling of the same file still
// matches; a missing file never matches anything.
bool mesmo_ficheiro(const QString& a, const QString& b) {
    const QFileInfo fa(a), fb(b);
    if (!fa.exists() || !fb.exists())
        return false;
    return fa.canonicalFilePath() == fb.canonicalFilePath();
}

} // namespace

QString pasta_trabalho() {
    return app::estado().path_aplicacao + QStringLiteral("/TMP");
}

QString texto_pasta_sem_escrita(const QString& pasta, const QString& motivo) {
    return QStringLiteral("Não é possível escrever na pasta de trabalho ") + QDir::toNativeSeparators(pasta) +
           QStringLiteral(" (") + motivo + QStringLiteral("). O ficheiro não foi validado.");
}

void avisa_pasta_sem_escrita(app::ContextoValidacao& contexto, const QString& rotina, const QString& pasta,
                             const QString& motivo) {
    const QString texto = texto_pasta_sem_escrita(pasta, motivo);
    contexto.falhou(app::FalhaValidacao::Ambiente, texto);
    app::regista_log(app::texto_erro(rotina, erro_pasta, texto));
    app::mostra_mensagem(0, texto, 1);
}

CopiaTrabalho::CopiaTrabalho(const QString& pasta) : m_pasta(pasta) {}

// A copy still held here was never published, so it is deleted. The join is required because
// destroying a joinable std::thread ends the program.
CopiaTrabalho::~CopiaTrabalho() {
    if (m_ficheiro) {
        m_ficheiro->close();
        QFile::remove(m_ficheiro->fileName());
    }
    if (m_remocao.joinable())
        m_remocao.join();
}

QString CopiaTrabalho::publicado() const {
    return m_pasta + QStringLiteral("/PS2.DAT");
}

QString CopiaTrabalho::caminho() const {
    return m_ficheiro ? m_ficheiro->fileName() : QString();
}

bool CopiaTrabalho::abre(const QString& validado) {
    m_validado = validado;
    if (!QDir().mkpath(m_pasta)) {
        m_motivo = QStringLiteral("a pasta não pode ser criada");
        return false;
    }
    // The six X are replaced by a unique suffix. Autoremove is off so the file outlives close()
    // and publica() can still rename it.
    m_ficheiro = std::make_unique<QTemporaryFile>(m_pasta + QStringLiteral("/PS2.DAT.XXXXXX"));
    m_ficheiro->setAutoRemove(false);
    if (!m_ficheiro->open()) {
        m_motivo = app::em_portugues(m_ficheiro->errorString());
        m_ficheiro.reset();
        return false;
    }
    // A unique file is created for its owner alone; the copy left as PS2.DAT is read like
    // any other file of the working tree.
    m_ficheiro->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                               QFileDevice::ReadOther);
    // Freeing a large previous copy takes the file system a while: move it aside under a
    // name of this run's own and let it go on the other core while the file is read.
    const QString anterior = publicado();
    // An earlier PS2.DAT that is the very file about to be validated is left alone, since it must
    // still be read; if the rename fails, the old file simply stays.
    if (!mesmo_ficheiro(anterior, validado) && QFileInfo::exists(anterior)) {
        const QString aparte = m_ficheiro->fileName() + QStringLiteral(".velho");
        if (std::rename(QFile::encodeName(anterior).constData(), QFile::encodeName(aparte).constData()) == 0)
            m_remocao = std::thread([nome = QFile::encodeName(aparte)] { std::remove(nome.constData()); });
    }
    return true;
}

QIODevice* CopiaTrabalho::dispositivo() {
    return m_ficheiro.get();
}

// Closes even after a failed flush; the object is kept, so caminho() still names the file for
// grava_sobre() and publica().
bool CopiaTrabalho::fecha() {
    if (!m_ficheiro)
        return false;
    const bool ok = m_ficheiro->flush() && m_ficheiro->error() == QFileDevice::NoError;
    if (!ok)
        m_motivo = app::em_portugues(m_ficheiro->errorString());
    m_ficheiro->close();
    return ok;
}

bool CopiaTrabalho::grava_sobre(const QString& destino, QString* motivo) const {
    QFile origem(caminho());
    QSaveFile saida(destino);
    bool ok = m_ficheiro && origem.open(QIODevice::ReadOnly) && saida.open(QIODevice::WriteOnly);
    if (ok) {
        QByteArray bloco(bloco_copia, Qt::Uninitialized);
        // read() gives 0 at the end and -1 on error; a short write also counts as a failure.
        for (;;) {
            const qint64 n = origem.read(bloco.data(), bloco.size());
            if (n < 0 || (n > 0 && saida.write(bloco.constData(), n) != n)) {
                ok = false;
                break;
            }
            if (n == 0)
                break;
        }
    }
    if (ok)
        ok = saida.commit();
    else
        saida.cancelWriting();
    if (!ok && motivo)
        *motivo = !saida.errorString().isEmpty() && saida.error() != QFileDevice::NoError
                      ? app::em_portugues(saida.errorString())
                      : app::em_portugues(origem.errorString());
    return ok;
}

void CopiaTrabalho::publica() {
    if (!m_ficheiro)
        return;
    const QString proprio = m_ficheiro->fileName();
    // When the file validated was PS2.DAT itself, or the rename fails, the copy is deleted
    // instead. After a successful rename only the object is dropped, which with autoremove off
    // leaves the renamed file in place.
    if (!mesmo_ficheiro(publicado(), m_validado) &&
        std::rename(QFile::encodeName(proprio).constData(), QFile::encodeName(publicado()).constData()) ==
            0) {
        m_ficheiro.reset();
        return;
    }
    QFile::remove(proprio);
    m_ficheiro.reset();
}

} // namespace quorvel::files
