#include "sdd/ContaRegistos.h"

#include "support/Fixture.h"

#include <gtest/gtest.h>

namespace quorvel::sdd {
namespace {

TEST(ContaRegistos, CountsLinesOfMoreThanTwoCharacters) {
    struct Caso {
        const char* conteudo;
        qint64 esperado;
    };
    const Caso casos[] = {
        {"", 0},
        {"abc\r\ndef\r\n", 2},
        {"abc\r\rdef\r\r", 2},          // records built on a screen: two carriage returns each
        {"abc\ndef\nghi", 3},           // LF ends, the last line without one
        {"abc\rdef", 2},                // CR alone
        {"ab\r\nabc\r\n\r\n  \r\n", 1}, // 2 characters or fewer is no record
        {"abc\n\r\ndef", 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.conteudo);
        EXPECT_EQ(conta_registos_em(QByteArrayView(c.conteudo)), c.esperado);
    }
}

class ContaRegistosFicheiro : public testes::QuorvelTest {};

TEST_F(ContaRegistosFicheiro, ReadsTheFileAcrossBlocks) {
    // A CR LF split across the 64 KiB block boundary still ends one line only.
    QByteArray linha(65535, 'x');
    linha += "\r\nabc\r\n";
    escreve(app("ficheiro.txt"), linha);
    EXPECT_EQ(Conta_Registos(app("ficheiro.txt")), 2);
}

TEST_F(ContaRegistosFicheiro, UnreadableFileGivesZeroAndIsLogged) {
    EXPECT_EQ(Conta_Registos(app("nao_existe.txt")), 0);
    EXPECT_EQ(Conta_Registos(app()), 0); // a folder
    const QStringList log = linhas_log();
    ASSERT_EQ(log.size(), 2);
    for (const QString& l : log)
        EXPECT_TRUE(l.startsWith(QStringLiteral("Function Conta_Registos( Erro nr."))) << l.toStdString();
}

} // namespace
} // namespace quorvel::sdd
