#include "support/Copias.h"
#include "support/Fixture.h"

#include "orders/GravaOrdem.h"
#include "orders/NomesFicheiro.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <vector>

using namespace quorvel;
using namespace quorvel::orders;
using quorvel::testes::QuorvelTest;

namespace {

// Enough orders that names are contested: a writer that probes and then renames loses orders here.
constexpr int ordens_por_copia = 60;

QStringList conteudo(const QString& pasta) {
    return QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// An order of a few records larger than the writer's buffer, so that the bytes reach the disk
// in several writes.
QByteArray registos(const QByteArray& marca, int n) {
    QByteArray out;
    for (int i = 0; i < n; ++i)
        out += marca + QByteArray(150 - marca.size() - 2, 'A' + char(i % 26)) + "\r\n";
    return out;
}

class OrderWriter : public QuorvelTest {
protected:
    void SetUp() override {
        QuorvelTest::SetUp();
        outra = app("outra/");
        recomendada = pasta_recomendada(TipoOrdem::Fornecedores);
        QDir().mkpath(outra);
    }
    QString outra;
    QString recomendada;
};

TEST_F(OrderWriter, TargetAndCopyGetTheirOwnNumbersAndTheSameBytes) {
    escreve(outra + QStringLiteral("26121001.for"), "antigo");
    escreve(outra + QStringLiteral("26121002.for"), "antigo");
    escreve(recomendada + QStringLiteral("26120901.for"), "de ontem");
    const QByteArray bytes = registos("C", 1000);

    GravaOrdem g(outra, QStringLiteral(".for"), recomendada);
    ASSERT_TRUE(g.abre()) << g.motivo().toStdString();
    for (qsizetype i = 0; i < bytes.size(); i += 150)
        ASSERT_TRUE(g.escreve(bytes.mid(i, 150)));
    ASSERT_TRUE(g.conclui()) << g.motivo().toStdString();

    EXPECT_EQ(g.destino(), outra + QStringLiteral("26121003.for"));
    EXPECT_EQ(g.copia(), recomendada + QStringLiteral("26121001.for"));
    EXPECT_EQ(le(g.destino()), bytes);
    EXPECT_EQ(le(g.copia()), bytes);
    EXPECT_EQ(le(outra + QStringLiteral("26121001.for")), QByteArray("antigo"));
    EXPECT_EQ(conteudo(outra), (QStringList{QStringLiteral("26121001.for"), QStringLiteral("26121002.for"),
                                            QStringLiteral("26121003.for")}));
    EXPECT_EQ(conteudo(recomendada),
              (QStringList{QStringLiteral("26120901.for"), QStringLiteral("26121001.for")}));
    EXPECT_TRUE(QFileInfo(g.destino()).permissions() & QFileDevice::ReadOther);
}

TEST_F(OrderWriter, NoCopyWhenTheTargetIsTheRecommendedFolder) {
    for (const QString& copia : {QString(), recomendada, app("TRANSFER/../TRANSFER/FORNECED")}) {
        SCOPED_TRACE(copia.toStdString());
        GravaOrdem g(recomendada, QStringLiteral(".for"), copia);
        ASSERT_TRUE(g.abre());
        ASSERT_TRUE(g.escreve("x\r\n"));
        ASSERT_TRUE(g.conclui());
        EXPECT_EQ(g.copia(), QString());
    }
    EXPECT_EQ(conteudo(recomendada),
              (QStringList{QStringLiteral("26121001.for"), QStringLiteral("26121002.for"),
                           QStringLiteral("26121003.for")}));
}

// Another program creates the name between the moment the writer started and its end.
TEST_F(OrderWriter, NameTakenMeanwhileGivesTheNextNumber) {
    GravaOrdem g(outra, QStringLiteral(".for"));
    ASSERT_TRUE(g.abre());
    ASSERT_TRUE(g.escreve("meu\r\n"));
    ASSERT_EQ(gera_nome_ficheiro(outra, QStringLiteral(".for")), QStringLiteral("26121001.for"));
    escreve(outra + QStringLiteral("26121001.for"), "do outro");
    ASSERT_TRUE(g.conclui());
    EXPECT_EQ(g.destino(), outra + QStringLiteral("26121002.for"));
    EXPECT_EQ(le(outra + QStringLiteral("26121001.for")), QByteArray("do outro"));
    EXPECT_EQ(le(g.destino()), QByteArray("meu\r\n"));
}

TEST_F(OrderWriter, AbandonedOrderLeavesNothing) {
    for (const bool pelo_destrutor : {false, true}) {
        SCOPED_TRACE(pelo_destrutor ? "destroyed" : "abandoned");
        {
            GravaOrdem g(outra, QStringLiteral(".for"), recomendada);
            ASSERT_TRUE(g.abre());
            ASSERT_TRUE(g.escreve(registos("A", 600)));
            // The temporaries exist while the order is written.
            EXPECT_EQ(conteudo(outra).size(), 1);
            EXPECT_EQ(conteudo(recomendada).size(), 1);
            if (!pelo_destrutor)
                g.abandona();
        }
        EXPECT_EQ(conteudo(outra), QStringList());
        EXPECT_EQ(conteudo(recomendada), QStringList());
    }
}

TEST_F(OrderWriter, FolderThatCannotBeWrittenIsRefusedAndLeavesNothing) {
    // Root ignores file modes: a "folder" under a regular file fails for everyone.
    escreve(app("ficheiro"), "x");
    for (const bool na_copia : {false, true}) {
        SCOPED_TRACE(na_copia ? "copy folder" : "target folder");
        const QString ma = app("ficheiro/sub/");
        GravaOrdem g(na_copia ? outra : ma, QStringLiteral(".for"), na_copia ? ma : recomendada);
        EXPECT_FALSE(g.abre());
        EXPECT_EQ(g.motivo(), QStringLiteral("pasta inexistente (") + QDir::toNativeSeparators(ma) + u')');
        EXPECT_FALSE(g.escreve("x"));
        EXPECT_FALSE(g.conclui());
        EXPECT_EQ(g.destino(), QString());
        EXPECT_EQ(conteudo(outra), QStringList());
        EXPECT_EQ(conteudo(recomendada), QStringList());
    }
}

TEST_F(OrderWriter, CopyThatCannotBePlacedTakesTheTargetAway) {
    const QString copia = app("copia/");
    GravaOrdem g(outra, QStringLiteral(".for"), copia);
    QDir().mkpath(copia);
    ASSERT_TRUE(g.abre());
    ASSERT_TRUE(g.escreve(registos("B", 10)));
    // The copy's folder goes away while the order is written.
    ASSERT_TRUE(QDir(copia).removeRecursively());
    escreve(app("copia"), "agora um ficheiro");
    EXPECT_FALSE(g.conclui());
    EXPECT_FALSE(g.motivo().isEmpty());
    EXPECT_EQ(g.destino(), QString());
    EXPECT_EQ(g.copia(), QString());
    EXPECT_EQ(conteudo(outra), QStringList());
}

// A file size limit makes the system refuse bytes as a full disk does, in the buffered writes
// during the order and in the last one at its end.
TEST_F(OrderWriter, WriteRefusedMidwayLeavesNothing) {
    for (const int tamanho : {200 * 1024, 8 * 1024}) {
        SCOPED_TRACE(tamanho);
        GravaOrdem g(outra, QStringLiteral(".for"), recomendada);
        ASSERT_TRUE(g.abre());
        rlimit antes{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &antes), 0);
        const auto sinal_antes = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limite = antes;
        limite.rlim_cur = 4096;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limite), 0);
        bool escrito = true;
        const QByteArray bytes = registos("D", tamanho / 150);
        for (qsizetype i = 0; i < bytes.size(); i += 1500)
            escrito = g.escreve(bytes.mid(i, 1500)) && escrito;
        // Once a write failed, room found again later must not let a file with a hole through.
        if (!escrito)
            ::setrlimit(RLIMIT_FSIZE, &antes);
        const bool concluido = g.conclui();
        ::setrlimit(RLIMIT_FSIZE, &antes);
        std::signal(SIGXFSZ, sinal_antes);
        EXPECT_EQ(escrito, tamanho < 64 * 1024);
        EXPECT_FALSE(concluido);
        EXPECT_EQ(g.motivo(), QStringLiteral("ficheiro demasiado grande para a pasta (") +
                                  QDir::toNativeSeparators(outra) + u')');
        g.abandona();
        EXPECT_EQ(conteudo(outra), QStringList());
        EXPECT_EQ(conteudo(recomendada), QStringList());
    }
}

TEST_F(OrderWriter, ReasonsInTheUsersWords) {
    EXPECT_EQ(texto_erro_escrita(ENOSPC), QStringLiteral("disco cheio"));
    EXPECT_EQ(texto_erro_escrita(EACCES), QStringLiteral("sem permissão de escrita na pasta"));
    EXPECT_EQ(texto_erro_escrita(EROFS), QStringLiteral("a pasta só pode ser lida"));
}

// On its own: orders written one after another into a folder of its own. As one of the copies
// started below: into shared folders, from the moment the starting signal appears, racing
// the other copies for every name.
TEST_F(OrderWriter, WritesAnOrderSeries) {
    QString alvo = outra, copia = recomendada;
    const QString partilhada = testes::pasta_das_copias();
    ASSERT_FALSE(HasFailure());
    if (!partilhada.isEmpty()) {
        alvo = partilhada + QStringLiteral("/alvo/");
        copia = partilhada + QStringLiteral("/copia/");
    }
    const QByteArray marca = QByteArray::number(QCoreApplication::applicationPid());
    for (int i = 0; i < ordens_por_copia; ++i) {
        GravaOrdem g(alvo, QStringLiteral(".for"), copia);
        ASSERT_TRUE(g.abre()) << g.motivo().toStdString();
        ASSERT_TRUE(g.escreve(registos(marca + '-' + QByteArray::number(i) + '-', 3)));
        ASSERT_TRUE(g.conclui()) << g.motivo().toStdString();
    }
    if (partilhada.isEmpty()) {
        EXPECT_EQ(conteudo(alvo).size(), ordens_por_copia);
        EXPECT_EQ(conteudo(copia).size(), ordens_por_copia);
    }
}

TEST(OrderWriterRace, SeveralProgramsWritingAtOnceNeverShareAName) {
    constexpr int copias = 6;
    QTemporaryDir raiz;
    const QString partilhada = raiz.path() + QStringLiteral("/ordens");
    QDir().mkpath(partilhada + QStringLiteral("/alvo"));
    QDir().mkpath(partilhada + QStringLiteral("/copia"));
    testes::corre_copias(QStringLiteral("OrderWriter.WritesAnOrderSeries"), partilhada, copias);
    // Every order whole, under a name of its own, the numbers without a gap; the copies too.
    for (const char* sub : {"/alvo", "/copia"}) {
        SCOPED_TRACE(sub);
        const QString pasta = partilhada + QLatin1String(sub);
        QStringList esperados;
        for (int n = 1; n <= copias * ordens_por_copia; ++n)
            esperados << nome_ordem(QDate(2026, 12, 10), n, QStringLiteral(".for"));
        esperados.sort();
        QStringList presentes = conteudo(pasta);
        presentes.sort();
        EXPECT_EQ(presentes, esperados);
        QSet<QByteArray> vistos;
        for (const QString& f : conteudo(pasta)) {
            const QByteArray bytes = QuorvelTest::le(pasta + u'/' + f);
            EXPECT_EQ(bytes.size(), 3 * 150) << f.toStdString();
            // "<pid>-<order>-" opens each record: no two writers' bytes are mixed in one file.
            const QByteArray marca = bytes.left(bytes.indexOf('-', bytes.indexOf('-') + 1) + 1);
            EXPECT_TRUE(bytes.mid(150).startsWith(marca) && bytes.mid(300).startsWith(marca))
                << f.toStdString();
            vistos.insert(bytes);
        }
        EXPECT_EQ(vistos.size(), copias * ordens_por_copia);
    }
}

} // namespace
