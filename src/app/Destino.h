#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QFile;

namespace quorvel::app {

// The system's reason for a failed file operation in Portuguese for the common causes, the
// system's own text after it: "disco cheio (No space left on device)". erro is an errno value.
QString texto_erro_sistema(int erro);

// A file's error text as Qt gives it (the system's English words, "No space left on
// device", possibly inside more text) with the common causes put in Portuguese first, as
// texto_erro_sistema puts them; other texts as they are.
QString em_portugues(const QString& texto_sistema);

// Where a file the user named by its path is written.
struct Destino {
    QString caminho; // the path itself or, for a symbolic link, the file it finally points to
    QString erro;    // why nothing may be written there; "" when it may
};

// A new name or a regular file is written where it stands; a symbolic link is followed to
// its final target, which is written the same way (the link stays a link); anything else (a
// folder, a FIFO, a device, a socket) is refused, never replaced.
Destino resolve_destino(const QString& caminho);

// Writes a file at a path the user gave: resolve_destino, then a temporary file created
// exclusively beside the target, filled by escreve, and renamed over the target, so the file
// appears whole or not at all and an old one stays until the new one is complete. False with
// the reason in erro (escreve sets its own); the temporary file is then removed.
bool grava_destino(const QString& caminho, const std::function<bool(QFile&, QString&)>& escreve, QString& erro);
bool grava_destino(const QString& caminho, const QByteArray& bytes, QString& erro);

// Writes a new file of a name the program chose (a day's series): as grava_destino, but the
// file takes the name only when nothing holds it, so two programs saving at the same moment
// never replace each other's file. False with ocupado set when the name was taken meanwhile
// (the caller tries the next name), or with the reason in erro.
bool grava_novo(const QString& caminho, const QByteArray& bytes, QString& erro, bool& ocupado);

} // namespace quorvel::app
