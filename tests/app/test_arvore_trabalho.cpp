#include "support/Copias.h"
#include "support/Fixture.h"

#include "app/Config.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>
#include <vector>

using namespace quorvel;
using quorvel::testes::QuorvelTest;

namespace {

// Trees each copy makes one after the other: the copies race on every one of them.
constexpr int rondas = 20;

const QString entregues = QStringLiteral(QUORVEL_SOURCE_DATA);

QStringList ficheiros_entregues() {
    QStringList out;
    QDirIterator it(entregues, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(entregues).relativeFilePath(it.next());
    out.sort();
    return out;
}

// What a finished tree must hold: every delivered file byte for byte, the working folders,
// and no temporary copy left behind.
void confere_arvore(const QString& arvore) {
    const QStringList entregues_ = ficheiros_entregues();
    ASSERT_FALSE(entregues_.isEmpty());
    for (const QString& f : entregues_)
        EXPECT_EQ(QuorvelTest::le(arvore + u'/' + f), QuorvelTest::le(entregues + u'/' + f))
            << f.toStdString();
    for (const char* d : {"LOG", "TMP", "BMP", "TRANSFER/FORNECED", "TRANSFER/COBRANCA", "TRANSFER/SALARIOS"})
        EXPECT_TRUE(QFileInfo(arvore + u'/' + QLatin1String(d)).isDir()) << d;
    QStringList restos;
    QDirIterator it(arvore, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        if (f.endsWith(QStringLiteral(".part")))
            restos << f;
    }
    EXPECT_TRUE(restos.isEmpty()) << restos.join(u' ').toStdString();
}

// On its own: a tree made in a new folder. As one of the copies started below: a series of
// shared folders, from the moment the starting signal appears, in step with the other copies.
TEST(WorkingTree, NewTreeHoldsEveryDeliveredFile) {
    QTemporaryDir propria;
    QStringList arvores{propria.path() + QStringLiteral("/arvore")};
    const QString partilhada = testes::pasta_das_copias();
    ASSERT_FALSE(::testing::Test::HasFailure());
    if (!partilhada.isEmpty()) {
        arvores.clear();
        for (int i = 0; i < rondas; ++i)
            arvores << partilhada + u'/' + QString::number(i);
    }
    for (const QString& arvore : arvores)
        ASSERT_TRUE(app::prepara_arvore_trabalho(arvore, entregues)) << arvore.toStdString();
    for (const QString& arvore : arvores)
        confere_arvore(arvore);
}

TEST(WorkingTree, SeveralProgramsMakingOneTreeAtOnceAllSucceed) {
    constexpr int copias = 6;
    QTemporaryDir raiz;
    const QString arvores = raiz.path() + QStringLiteral("/arvores");
    testes::corre_copias(QStringLiteral("WorkingTree.NewTreeHoldsEveryDeliveredFile"), arvores, copias);
    for (int i = 0; i < rondas; ++i)
        confere_arvore(arvores + u'/' + QString::number(i));
}

// A tree left half-made (a start cut short, or files the user deleted) is completed, and what
// is already there is kept as it is.
TEST(WorkingTree, HalfMadeTreeIsCompleted) {
    QTemporaryDir raiz;
    const QString arvore = raiz.path() + QStringLiteral("/arvore");
    ASSERT_TRUE(app::prepara_arvore_trabalho(arvore, entregues));
    ASSERT_TRUE(QDir(arvore + QStringLiteral("/BMP")).removeRecursively());
    ASSERT_TRUE(QDir(arvore + QStringLiteral("/TRANSFER/COBRANCA")).removeRecursively());
    ASSERT_TRUE(QFile::remove(arvore + QStringLiteral("/tbcodban.dat")));
    // A copy interrupted at that point: the file never got its name.
    QuorvelTest::escreve(arvore + QStringLiteral("/BANCOS.INI.1234.0badf00d.part"), "VRZ|Banco");
    QFile::remove(arvore + QStringLiteral("/BANCOS.INI"));
    QuorvelTest::escreve(arvore + QStringLiteral("/CONFIG.INI"), "[ARDENET]\nNormal=meu\n");

    ASSERT_TRUE(app::prepara_arvore_trabalho(arvore, entregues));

    for (const QString& f : ficheiros_entregues()) {
        if (f == QStringLiteral("CONFIG.INI"))
            continue;
        EXPECT_EQ(QuorvelTest::le(arvore + u'/' + f), QuorvelTest::le(entregues + u'/' + f))
            << f.toStdString();
    }
    EXPECT_EQ(QuorvelTest::le(arvore + QStringLiteral("/CONFIG.INI")), QByteArray("[ARDENET]\nNormal=meu\n"));
    EXPECT_TRUE(QFileInfo(arvore + QStringLiteral("/TRANSFER/COBRANCA")).isDir());
}

} // namespace
