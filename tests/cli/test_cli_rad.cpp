/*
 * Runs the program's rad importar and referencia subcommands as child processes and checks their
 * status, standard output and standard error. Here corre passes its arguments unchanged, so each
 * call names the subcommand itself. importa writes the given content to RAD/R.txt and imports that
 * file. contadores builds the exact four counter lines expected on standard output, so wording and
 * spacing must match byte for byte. After imports, the rows in the RAD table are counted to see
 * what was stored.
 */
#include "sdd/RadTeste.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace quorvel {
namespace {

using testes::ficheiro_rad;
using testes::linha_rad;

struct Saida {
    int codigo;
    QByteArray out;
    QString err;
};

// Standard output is kept as raw bytes so it can be compared exactly with contadores and with the
// referencia results.
Saida corre(const QStringList& args) {
    QProcess p;
    p.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    p.start(QStringLiteral(QUORVEL_CLI_PATH), args);
    EXPECT_TRUE(p.waitForFinished(120000));
    return {p.exitCode(), p.readAllStandardOutput(), QString::fromUtf8(p.readAllStandardError())};
}

class CliRad : public testes::RadTest {
protected:
    Saida importa(const QByteArray& conteudo) {
        escreve(app("RAD/R.txt"), conteudo);
        return corre({QStringLiteral("rad"), QStringLiteral("importar"), app("RAD/R.txt")});
    }
};

// The double spaces before "BD" are part of the expected text.
QByteArray contadores(int linhas, int novos, int alterados, int nao) {
    return QStringLiteral("Nº linhas no ficheiro: %1\nNº de Registos Novos Transferidos para a  BD: %2\n"
                          "Nº de Registos Alterados na  BD: %3\nNº de Registos Não Transferidos: %4\n")
        .arg(linhas)
        .arg(novos)
        .arg(alterados)
        .arg(nao)
        .toUtf8();
}

TEST_F(CliRad, TransfersLikeTheScreenAndTellsTheCounters) {
    const QByteArray f =
        ficheiro_rad({linha_rad("123456", testes::nib_a), linha_rad("123456", testes::nib_b)});
    auto s = importa(f);
    EXPECT_EQ(s.codigo, 0) << s.err.toStdString();
    EXPECT_EQ(s.out, contadores(2, 2, 0, 0));
    EXPECT_EQ(s.err, QString()); // nothing on the way when standard error is not a terminal
    // The same file again: both lines already exist, so both count as altered and the table still
    // holds two rows.
    s = importa(f);
    EXPECT_EQ(s.out, contadores(2, 0, 2, 0));
    EXPECT_EQ(linhas(QStringLiteral("select count(*) from RAD")), QStringList{QStringLiteral("2")});
}

TEST_F(CliRad, RefusedLinesAndAnotherCreditorGiveOne) {
    auto s = importa(ficheiro_rad({linha_rad("123456", testes::nib_a), "curta"}));
    EXPECT_EQ(s.codigo, 1);
    // The valid line is stored even though the other is refused, and the refusal makes the status
    // 1.
    EXPECT_EQ(s.out, contadores(2, 1, 0, 1));
    EXPECT_EQ(s.err, QStringLiteral("LINHA 2 INCOMPLETA. NÃO VAI SER TRANSFERIDA!\n"));

    s = importa(ficheiro_rad({linha_rad("123456", testes::nib_b), linha_rad("654321", testes::nib_c)}));
    EXPECT_EQ(s.codigo, 1);
    // The other creditor's line counts neither as new nor as not transferred. The table holds
    // nib_a from the first import and nib_b from this one.
    EXPECT_EQ(s.out, contadores(2, 1, 0, 0));
    EXPECT_TRUE(s.err.startsWith(QStringLiteral("IDENTIFICAÇÃO DO CREDOR 654321 NA LINHA 2 NÃO PERTENCE")))
        << s.err.toStdString();
    EXPECT_EQ(linhas(QStringLiteral("select count(*) from RAD")), QStringList{QStringLiteral("2")});
}

TEST_F(CliRad, UnreadableFileGivesThreeAndEnvironmentFour) {
    auto s = corre({QStringLiteral("rad"), QStringLiteral("importar"), app("RAD/nada.txt")});
    EXPECT_EQ(s.codigo, 3);
    EXPECT_TRUE(s.err.contains(QStringLiteral("não existe"))) << s.err.toStdString();

    // The explicit length of 10 keeps the leading NUL: three control bytes followed by "binario".
    s = importa(QByteArray("\0\1\2binario", 10));
    EXPECT_EQ(s.codigo, 3);
    EXPECT_TRUE(s.err.contains(QStringLiteral("não é um ficheiro de texto"))) << s.err.toStdString();

    // The active company collects nothing by direct debit.
    executa(QStringLiteral("update empresas set Id_Cred=null"));
    s = importa(ficheiro_rad({linha_rad("123456", testes::nib_a)}));
    EXPECT_EQ(s.codigo, 4);
    EXPECT_TRUE(s.err.contains(QStringLiteral("não tem identificação de credor"))) << s.err.toStdString();

    // A missing subcommand, a missing file and a second file are each refused with 64.
    EXPECT_EQ(corre({QStringLiteral("rad")}).codigo, 64);
    EXPECT_EQ(corre({QStringLiteral("rad"), QStringLiteral("importar")}).codigo, 64);
    EXPECT_EQ(
        corre({QStringLiteral("rad"), QStringLiteral("importar"), QStringLiteral("a"), QStringLiteral("b")})
            .codigo,
        64);
}

TEST(CliReferencia, PrintsTheNormalisedReference) {
    struct Caso {
        QStringList args;
        int codigo;
        QByteArray out;
    };
    // A valid reference comes back as 11 digits and a newline: 123 is padded, and 13 digits come
    // back as 11. Letters in the reference give 1. A creditor with a letter or with seven digits,
    // or no reference at all, gives 64 with nothing on standard output.
    const Caso casos[] = {
        {{QStringLiteral("123456"), QStringLiteral("123")}, 0, "00000012348\n"},
        {{QStringLiteral("123456"), QStringLiteral("1234567890123")}, 0, "12345678909\n"},
        {{QStringLiteral("123456"), QStringLiteral("12A")}, 1, ""},
        {{QStringLiteral("12345A"), QStringLiteral("123")}, 64, ""},
        {{QStringLiteral("1234567"), QStringLiteral("123")}, 64, ""},
        {{QStringLiteral("123456")}, 64, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const Saida s = corre(QStringList{QStringLiteral("referencia")} + c.args);
        EXPECT_EQ(s.codigo, c.codigo);
        EXPECT_EQ(s.out, c.out);
        if (c.codigo == 1) {
            EXPECT_TRUE(
                s.err.contains(QStringLiteral("Não foi possível normalizar a referência introduzida.")));
        }
    }
}

} // namespace
} // namespace quorvel
