#include "orders/GravaOrdem.h"

#include "app/Destino.h"
#include "app/Estado.h"
#include "orders/NomesFicheiro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace quorvel::orders {

namespace {

constexpr qsizetype tamanho_buffer = 64 * 1024;
// Order files are read by anyone on the workstation, like those the bank sends.
constexpr mode_t modo_ordem = 0644;

QString com_barra(const QString& pasta) {
    return pasta.endsWith(u'/') || pasta.endsWith(u'\\') ? pasta : pasta + u'/';
}

bool escreve_tudo(int fd, const char* dados, qsizetype n) {
    while (n > 0) {
        const ssize_t feito = ::write(fd, dados, static_cast<size_t>(n));
        if (feito < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        dados += feito;
        n -= feito;
    }
    return true;
}

// Gives the file at `origem` the name `destino` unless that name exists; errno as link(2).
bool liga_exclusivo(const QByteArray& origem, const QByteArray& destino) {
    if (::link(origem.constData(), destino.constData()) == 0)
        return true;
    // File systems without hard links (FAT, some shares) still refuse to replace here.
    if (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS) {
        if (::renameat2(AT_FDCWD, origem.constData(), AT_FDCWD, destino.constData(), RENAME_NOREPLACE) == 0)
            return true;
        if (errno == EINVAL || errno == ENOSYS)
            errno = EOPNOTSUPP;
    }
    return false;
}

} // namespace

QString texto_erro_escrita(int erro) {
    switch (erro) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("disco cheio");
    case EACCES:
    case EPERM:
        return QStringLiteral("sem permissão de escrita na pasta");
    case EROFS:
        return QStringLiteral("a pasta só pode ser lida");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("pasta inexistente");
    case EFBIG:
        return QStringLiteral("ficheiro demasiado grande para a pasta");
    case EOPNOTSUPP:
        return QStringLiteral("a pasta não permite criar o ficheiro com segurança");
    default:
        // The program's one reading of the other causes, Portuguese first.
        return app::texto_erro_sistema(erro);
    }
}

bool cria_pasta(const QString& pasta, QString& motivo) {
    if (QFileInfo(pasta).isDir())
        return true;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(pasta).toStdString()), ec);
    if (!ec && QFileInfo(pasta).isDir())
        return true;
    const int erro = ec ? ec.value() : EEXIST;
    // A file where the folder, or one above it, should be.
    motivo = erro == EEXIST || erro == ENOTDIR ? QStringLiteral("existe um ficheiro com esse nome no caminho")
                                               : texto_erro_escrita(erro);
    return false;
}

GravaOrdem::GravaOrdem(const QString& pasta, const QString& extensao, const QString& pasta_copia)
    : m_extensao(extensao) {
    m_destino.pasta = com_barra(pasta);
    m_com_copia = !pasta_copia.isEmpty() && !mesma_pasta(pasta, pasta_copia);
    if (m_com_copia)
        m_copia.pasta = com_barra(pasta_copia);
}

GravaOrdem::~GravaOrdem() {
    abandona();
}

bool GravaOrdem::falha(const QString& pasta, int erro) {
    m_motivo = texto_erro_escrita(erro) + QStringLiteral(" (") + QDir::toNativeSeparators(pasta) + u')';
    return false;
}

bool GravaOrdem::cria(Saida& s) {
    QByteArray modelo = QFile::encodeName(s.pasta + QStringLiteral(".ordem-XXXXXX.tmp"));
    const int fd = ::mkostemps(modelo.data(), 4, O_CLOEXEC);
    if (fd < 0)
        return falha(s.pasta, errno);
    s.fd = fd;
    s.temporario = QFile::decodeName(modelo);
    ::fchmod(fd, modo_ordem);
    return true;
}

bool GravaOrdem::abre() {
    abandona();
    m_motivo.clear();
    m_falhou = false;
    m_destino.final.clear();
    m_copia.final.clear();
    if (!cria(m_destino) || (m_com_copia && !cria(m_copia))) {
        abandona();
        return false;
    }
    return true;
}

bool GravaOrdem::despeja(Saida& s) {
    if (m_falhou)
        return false;
    if (s.fd < 0 || escreve_tudo(s.fd, m_buffer.constData(), m_buffer.size()))
        return true;
    m_falhou = true;
    return falha(s.pasta, errno);
}

bool GravaOrdem::escreve(const QByteArray& bytes) {
    if (m_destino.fd < 0) {
        m_motivo = QStringLiteral("o ficheiro não está aberto");
        return false;
    }
    if (m_falhou)
        return false;
    m_buffer += bytes;
    if (m_buffer.size() < tamanho_buffer)
        return true;
    const bool ok = despeja(m_destino) && despeja(m_copia);
    m_buffer.clear();
    return ok;
}

bool GravaOrdem::coloca(Saida& s, const QDate& dia) {
    const QByteArray origem = QFile::encodeName(s.temporario);
    for (int n = 1;; ++n) {
        const QString nome = s.pasta + nome_ordem(dia, n, m_extensao);
        if (liga_exclusivo(origem, QFile::encodeName(nome))) {
            s.final = nome;
            ::unlink(origem.constData());
            s.temporario.clear();
            return true;
        }
        // Taken by an earlier file or by another program right now: the next number.
        if (errno != EEXIST)
            return falha(s.pasta, errno);
    }
}

bool GravaOrdem::conclui() {
    if (m_destino.fd < 0) {
        m_motivo = QStringLiteral("o ficheiro não está aberto");
        return false;
    }
    bool ok = despeja(m_destino) && despeja(m_copia);
    m_buffer.clear();
    // On disk before it gets its name: a crash right after never leaves a short order file.
    for (Saida* s : {&m_destino, &m_copia}) {
        if (s->fd < 0)
            continue;
        if (ok && ::fsync(s->fd) != 0)
            ok = falha(s->pasta, errno);
        if (::close(s->fd) != 0 && ok)
            ok = falha(s->pasta, errno);
        s->fd = -1;
    }
    // One day for both names, even when they are placed on either side of midnight.
    const QDate dia = app::hoje();
    if (ok && coloca(m_destino, dia) && (!m_com_copia || coloca(m_copia, dia)))
        return true;
    // Both or neither: a copy that could not be placed takes the target away again.
    if (!m_destino.final.isEmpty()) {
        QFile::remove(m_destino.final);
        m_destino.final.clear();
    }
    abandona();
    return false;
}

void GravaOrdem::larga(Saida& s) {
    if (s.fd >= 0) {
        ::close(s.fd);
        s.fd = -1;
    }
    if (!s.temporario.isEmpty()) {
        ::unlink(QFile::encodeName(s.temporario).constData());
        s.temporario.clear();
    }
}

void GravaOrdem::abandona() {
    larga(m_destino);
    larga(m_copia);
    m_buffer.clear();
}

} // namespace quorvel::orders
