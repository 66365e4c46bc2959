#include "app/Destino.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace quorvel::testes {
namespace {

using namespace app;

QByteArray le(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ilegível>");
}

void escreve(const QString& caminho, const QByteArray& bytes) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file the user names is written at a new name or over a regular file; a link is followed
// and its target written, the link kept; what is neither is refused and left as it was; no
// temporary file stays behind.
TEST(DestinoFicheiro, WhatAUserGivenPathMayBe) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto p = [&](const char* nome) { return dir.filePath(QString::fromLatin1(nome)); };
    escreve(p("antigo"), "velho");
    escreve(p("alvo"), "velho");
    ASSERT_TRUE(QFile::link(p("alvo"), p("ligacao")));
    ASSERT_TRUE(QFile::link(p("ligacao"), p("ligacao2")));
    ASSERT_TRUE(QFile::link(p("novo-alvo"), p("pendente")));
    ASSERT_TRUE(QDir().mkdir(p("pasta")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(p("canal")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(p("canal"), p("ligacao-canal")));

    const struct {
        const char* nome;
        const char* escrito; // the file that gets the bytes; "" when refused
        const char* erro;
    } casos[] = {
        {"novo", "novo", ""},
        {"antigo", "antigo", ""},
        {"ligacao", "alvo", ""},
        {"ligacao2", "alvo", ""},
        {"pendente", "novo-alvo", ""},
        {"pasta", "", "é uma pasta"},
        {"canal", "", "não é um ficheiro normal"},
        {"ligacao-canal", "", "não é um ficheiro normal"},
        {"sem-pasta/f", "", "não existe"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QString erro;
        const bool ok = grava_destino(p(c.nome), QByteArray("novo conteúdo"), erro);
        EXPECT_EQ(ok, *c.escrito != 0) << erro.toStdString();
        if (ok)
            EXPECT_EQ(le(p(c.escrito)), QByteArray("novo conteúdo"));
        else
            EXPECT_TRUE(erro.contains(QString::fromUtf8(c.erro))) << erro.toStdString();
    }
    EXPECT_TRUE(QFileInfo(p("ligacao")).isSymLink());
    EXPECT_TRUE(QFileInfo(p("pendente")).isSymLink());
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(p("canal")).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden).isEmpty());
    // A device is never replaced.
    QString erro;
    EXPECT_FALSE(grava_destino(QStringLiteral("/dev/null"), QByteArray("x"), erro));
    EXPECT_TRUE(erro.contains(QStringLiteral("não é um ficheiro normal"))) << erro.toStdString();
}

// A writer that fails leaves the old file as it was and nothing beside it.
TEST(DestinoFicheiro, AFailedWriteKeepsTheOldFile) {
    QTemporaryDir dir;
    const QString f = dir.filePath(QStringLiteral("f.pdf"));
    escreve(f, "velho");
    QString erro;
    EXPECT_FALSE(grava_destino(
        f,
        [](QFile& ficheiro, QString& e) {
            ficheiro.write("metade");
            e = QStringLiteral("falhou a meio");
            return false;
        },
        erro));
    EXPECT_EQ(erro, QStringLiteral("falhou a meio"));
    EXPECT_EQ(le(f), QByteArray("velho"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("f.pdf")});
}

// A name the program chose is taken only when free: a file (or a dangling link) that took it
// meanwhile stays as it was, the caller is told to try the next name, nothing is left behind.
TEST(DestinoFicheiro, ANewFileNeverReplacesOneThatTookItsName) {
    QTemporaryDir dir;
    const QString livre = dir.filePath(QStringLiteral("a.ean"));
    const QString tomado = dir.filePath(QStringLiteral("b.ean"));
    const QString ligacao = dir.filePath(QStringLiteral("c.ean"));
    escreve(tomado, "do outro programa");
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("nada")), ligacao));
    QString erro;
    bool ocupado = true;
    EXPECT_TRUE(grava_novo(livre, "novo", erro, ocupado)) << erro.toStdString();
    EXPECT_FALSE(ocupado);
    EXPECT_EQ(le(livre), QByteArray("novo"));
    for (const QString& nome : {tomado, ligacao}) {
        EXPECT_FALSE(grava_novo(nome, "novo", erro, ocupado));
        EXPECT_TRUE(ocupado);
    }
    EXPECT_EQ(le(tomado), QByteArray("do outro programa"));
    EXPECT_TRUE(QFileInfo(ligacao).isSymLink());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 3);
}

TEST(DestinoFicheiro, SystemReasonsInPortugueseFirst) {
    EXPECT_TRUE(texto_erro_sistema(ENOSPC).startsWith(QStringLiteral("disco cheio (")));
    EXPECT_TRUE(texto_erro_sistema(EROFS).startsWith(QStringLiteral("o sistema de ficheiros só pode ser lido (")));
    EXPECT_TRUE(texto_erro_sistema(ENAMETOOLONG).startsWith(QStringLiteral("nome demasiado comprido (")));
    EXPECT_TRUE(texto_erro_sistema(EACCES).startsWith(QStringLiteral("sem permissão (")));
    EXPECT_TRUE(texto_erro_sistema(ENOENT).startsWith(QStringLiteral("não existe (")));
    // Qt's error texts are the system's English words, perhaps inside more text.
    EXPECT_EQ(em_portugues(QStringLiteral("Falhou: ") + QString::fromLocal8Bit(std::strerror(ENOSPC))),
              QStringLiteral("Falhou: ") + texto_erro_sistema(ENOSPC));
    EXPECT_EQ(em_portugues(QStringLiteral("Unknown error")), QStringLiteral("Unknown error"));
}

} // namespace
} // namespace quorvel::testes
