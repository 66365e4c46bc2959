/*
 * Writes files so that a target appears whole or not at all, and turns errno values into
 * Portuguese reasons. resolve_destino decides where a user's path really leads. grava makes a
 * hidden temporary file beside that target and lets the caller fill it. It then puts the file in
 * place with rename(2), or for grava_novo with a link that will not replace an existing name. Each
 * failure comes back as a sentence built by motivo from texto_erro_sistema, and the temporary file
 * is then removed.
 */
#include "app/Destino.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel::app {

namespace {

// Links followed before a path is taken for a loop.
constexpr int maximo_ligacoes = 40;

QString nativo(const QString& caminho) {
    return QDir::toNativeSeparators(caminho);
}

QString motivo(const QString& caminho, int erro) {
    return QStringLiteral("Não é possível gravar o ficheiro ") + nativo(caminho) + QStringLiteral(": ") +
           texto_erro_sistema(erro) + u'.';
}

} // namespace

QString texto_erro_sistema(int erro) {
    QString pt;
    // Only the causes listed get Portuguese words, with the system's text after them in brackets;
    // any other errno returns the strerror text alone.
    switch (erro) {
    case ENOSPC:
    case EDQUOT:
        pt = QStringLiteral("disco cheio");
        break;
    case EACCES:
    case EPERM:
        pt = QStringLiteral("sem permissão");
        break;
    case ENOENT:
        pt = QStringLiteral("não existe");
        break;
    case ENOTDIR:
        pt = QStringLiteral("um nome do caminho não é uma pasta");
        break;
    case EROFS:
        pt = QStringLiteral("o sistema de ficheiros só pode ser lido");
        break;
    case ENAMETOOLONG:
        pt = QStringLiteral("nome demasiado comprido");
        break;
    case EFBIG:
        pt = QStringLiteral("ficheiro demasiado grande");
        break;
    case EISDIR:
        pt = QStringLiteral("é uma pasta");
        break;
    case EIO:
        pt = QStringLiteral("erro de leitura ou escrita no disco");
        break;
    case ELOOP:
        pt = QStringLiteral("ligações simbólicas em ciclo");
        break;
    default:
        return QString::fromLocal8Bit(std::strerror(erro));
    }
    return pt + QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(erro)) + u')';
}

QString em_portugues(const QString& texto_sistema) {
    // Lists the same errno values as the switch in texto_erro_sistema. The first value whose
    // strerror text occurs, ignoring case, is replaced once; any other English text stays as it
    // is.
    static const int comuns[] = {ENOSPC, EDQUOT, EACCES, EPERM, ENOENT, ENOTDIR, EROFS, ENAMETOOLONG,
                                 EFBIG,  EISDIR, EIO,    ELOOP};
    for (const int erro : comuns) {
        const QString ingles = QString::fromLocal8Bit(std::strerror(erro));
        const qsizetype i = texto_sistema.indexOf(ingles, 0, Qt::CaseInsensitive);
        if (i >= 0)
            return QString(texto_sistema).replace(i, ingles.size(), texto_erro_sistema(erro));
    }
    return texto_sistema;
}

Destino resolve_destino(const QString& caminho) {
    QString atual = QFileInfo(caminho).absoluteFilePath();
    // The path itself and then up to 40 links are examined with lstat, which does not follow
    // links, so each hop is seen. Once that limit is used up, the path is refused with ELOOP.
    for (int i = 0; i <= maximo_ligacoes; ++i) {
        struct stat st {};
        if (::lstat(QFile::encodeName(atual).constData(), &st) != 0) {
            if (errno == ENOENT)
                return {atual, {}}; // a new name: the folder is checked when the file is made
            return {atual, motivo(atual, errno)};
        }
        if (S_ISREG(st.st_mode))
            return {atual, {}};
        if (S_ISDIR(st.st_mode))
            return {atual, motivo(atual, EISDIR)};
        if (!S_ISLNK(st.st_mode))
            return {atual, QStringLiteral("Não é possível gravar o ficheiro ") + nativo(atual) +
                               QStringLiteral(": não é um ficheiro normal (um dispositivo, canal ou socket), "
                                              "que não é substituído.")};
        const QString alvo = QFile::symLinkTarget(atual);
        // An empty target means the link could not be read; errno is used when it is set, ENOENT
        // otherwise.
        if (alvo.isEmpty())
            return {atual, motivo(atual, errno ? errno : ENOENT)};
        atual = QFileInfo(alvo).absoluteFilePath();
    }
    return {atual, motivo(caminho, ELOOP)};
}

namespace {

// Gives the file at origem the name destino unless that name is taken; errno as link(2).
bool liga_sem_substituir(const QByteArray& origem, const QByteArray& destino) {
    // link(2) fails with EEXIST when destino exists, which is how a taken name is noticed. On
    // success the temporary name is removed, leaving the one file under destino.
    if (::link(origem.constData(), destino.constData()) == 0) {
        ::unlink(origem.constData());
        return true;
    }
    // File systems without hard links still refuse to replace here.
    if (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS)
        return ::renameat2(AT_FDCWD, origem.constData(), AT_FDCWD, destino.constData(), RENAME_NOREPLACE) == 0;
    return false;
}

bool grava(const QString& caminho, const std::function<bool(QFile&, QString&)>& escreve, QString& erro,
           bool* ocupado) {
    if (ocupado)
        *ocupado = false;
    // grava_novo passes a name the program chose, so resolve_destino is skipped and the path is
    // used as given.
    const Destino d = ocupado ? Destino{caminho, QString()} : resolve_destino(caminho);
    if (!d.erro.isEmpty()) {
        erro = d.erro;
        return false;
    }
    const QFileInfo alvo(d.caminho);
    // The temporary file sits in the target's folder so the final rename stays within one file
    // system. The leading dot hides it, 16 random hex digits keep concurrent writers apart, and
    // NewOnly refuses a name that already exists.
    const QString temporario =
        alvo.absolutePath() + QStringLiteral("/.") + alvo.fileName() +
        QStringLiteral(".%1.tmp").arg(static_cast<qulonglong>(QRandomGenerator::global()->generate64()), 16, 16,
                                      QChar(u'0'));
    QFile f(temporario);
    // errno is cleared so that a value left by earlier calls is not reported; EACCES is reported
    // when open sets none.
    errno = 0;
    if (!f.open(QIODevice::NewOnly | QIODevice::WriteOnly)) {
        erro = motivo(d.caminho, errno ? errno : EACCES);
        return false;
    }
    bool ok = escreve(f, erro);
    if (ok) {
        errno = 0;
        if (!f.flush() || f.error() != QFileDevice::NoError) {
            erro = motivo(d.caminho, errno ? errno : EIO);
            ok = false;
        }
    }
    // close can report an error of its own, so the file's error is checked again after it.
    f.close();
    if (ok && f.error() != QFileDevice::NoError) {
        erro = motivo(d.caminho, errno ? errno : EIO);
        ok = false;
    }
    // rename(2) puts the new file in place in one step; the old one stays until then. A new
    // file takes its name only when nothing holds it.
    if (ok) {
        const QByteArray de = QFile::encodeName(temporario), para = QFile::encodeName(d.caminho);
        // errno from the failed call is read at once, before QFile::remove below can change it.
        const bool posto = ocupado ? liga_sem_substituir(de, para) : std::rename(de.constData(), para.constData()) == 0;
        if (!posto) {
            if (ocupado && errno == EEXIST)
                *ocupado = true;
            erro = motivo(d.caminho, errno);
            ok = false;
        }
    }
    if (!ok)
        QFile::remove(temporario);
    return ok;
}

} // namespace

bool grava_destino(const QString& caminho, const std::function<bool(QFile&, QString&)>& escreve, QString& erro) {
    return grava(caminho, escreve, erro, nullptr);
}

namespace {

std::function<bool(QFile&, QString&)> escreve_bytes(const QByteArray& bytes, const QString& caminho) {
    // The lambda holds references to bytes and caminho, which stay valid because grava runs it
    // before grava_destino or grava_novo returns.
    return [&bytes, &caminho](QFile& f, QString& e) {
        errno = 0;
        if (f.write(bytes) == bytes.size() && f.flush())
            return true;
        e = motivo(caminho, errno ? errno : EIO);
        return false;
    };
}

} // namespace

bool grava_destino(const QString& caminho, const QByteArray& bytes, QString& erro) {
    return grava(caminho, escreve_bytes(bytes, caminho), erro, nullptr);
}

bool grava_novo(const QString& caminho, const QByteArray& bytes, QString& erro, bool& ocupado) {
    return grava(caminho, escreve_bytes(bytes, caminho), erro, &ocupado);
}

} // namespace quorvel::app
