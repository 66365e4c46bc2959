/*
 * Runs the built quorvel-cli as a child process and checks its exit status and output for the nib
 * command, for malformed arguments and for --help, each case going through corre.
 */
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

struct Saida {
    int codigo;
    QString out, err;
};

// Waits at most 30 seconds; a timeout is recorded as a failure, but the status and whatever output
// arrived are still returned.
Saida corre(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(QUORVEL_CLI_PATH), args);
    EXPECT_TRUE(p.waitForFinished(30000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

TEST(Cli, NibCheckDigits) {
    struct Caso {
        QStringList args;
        int codigo;
        const char* saida;
    };
    // Short fields are zero-padded: 901, 1 and 12345678 give the digits 77, the same as 0901, 0001
    // and 00012345678, so 77 is accepted and 76 refused with status 1.
    const Caso casos[] = {
        {{QStringLiteral("nib"), QStringLiteral("901"), QStringLiteral("1"), QStringLiteral("12345678")}, 0, "77\n"},
        {{QStringLiteral("nib"), QStringLiteral("0901"), QStringLiteral("0001"), QStringLiteral("00012345678"),
          QStringLiteral("77")},
         0, "NIB correcto\n"},
        {{QStringLiteral("nib"), QStringLiteral("901"), QStringLiteral("1"), QStringLiteral("12345678"),
          QStringLiteral("76")},
         1, "NIB incorrecto.\n"},
    };
    for (const auto& c : casos) {
        const auto s = corre(c.args);
        EXPECT_EQ(s.codigo, c.codigo) << c.args.join(u' ').toStdString();
        EXPECT_EQ(s.out, QString::fromUtf8(c.saida));
    }
}

TEST(Cli, BadArgumentsGiveUsageAnd64) {
    // Each of these gets status 64: no command, an unknown one, too few fields, a letter O in the
    // bank code, a five-digit bank and a twelve-digit account.
    const QStringList casos[] = {
        {},
        {QStringLiteral("nada")},
        {QStringLiteral("nib"), QStringLiteral("901")},
        {QStringLiteral("nib"), QStringLiteral("9O1"), QStringLiteral("1"), QStringLiteral("2")},
        {QStringLiteral("nib"), QStringLiteral("90100"), QStringLiteral("1"), QStringLiteral("2")},
        {QStringLiteral("nib"), QStringLiteral("901"), QStringLiteral("1"), QStringLiteral("123456789012")},
    };
    for (const auto& args : casos) {
        const auto s = corre(args);
        EXPECT_EQ(s.codigo, 64) << args.join(u' ').toStdString();
        EXPECT_TRUE(s.out.isEmpty());
        EXPECT_TRUE(s.err.contains(QStringLiteral("Utilização: quorvel-cli")));
    }
}

TEST(Cli, HelpListsTheCommands) {
    const auto s = corre({QStringLiteral("--help")});
    EXPECT_EQ(s.codigo, 0);
    EXPECT_TRUE(s.out.contains(QStringLiteral("nib BANCO BALCAO CONTA")));
}

} // namespace
