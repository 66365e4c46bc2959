#include "support/FicheirosTeste.h"
#include "support/Fixture.h"

#include <QProcess>
#include <QProcessEnvironment>

using quorvel::testes::QuorvelTest;

namespace {

class CliValidar : public QuorvelTest {
protected:
    struct Saida {
        int codigo;
        QString out, err;
    };
    Saida corre(const QStringList& args) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        escreve(m_raiz->path() + QStringLiteral("/config/Quorvel/Quorvel.conf"), "[Config]\nRede=VRZ\n");
        QProcess p;
        p.setProcessEnvironment(env); // the fixture's QUORVEL_HOME, QUORVEL_DBPATH and XDG folders
        p.start(QStringLiteral(QUORVEL_CLI_PATH), QStringList{QStringLiteral("validar")} + args);
        EXPECT_TRUE(p.waitForFinished(60000));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }
};

TEST_F(CliValidar, ValidFile) {
    escreve(app("TRANSFER/ok.for"), quorvel::testes::ficheiro_ps2(2));
    const auto s = corre({app("TRANSFER/ok.for")});
    EXPECT_EQ(s.codigo, 0) << s.err.toStdString();
    EXPECT_EQ(s.out, QStringLiteral("Ficheiro: ") + app("TRANSFER/ok.for") +
                         QStringLiteral("\nTipo: PS2\nCorrectos: 4\nErrados: 0\nRegistos: 4\n"
                                        "Importância Total: 24,68\nSoma das Importâncias: 24,68\nReg.: 2\n"
                                        "Resultado: 1\n"));
}

TEST_F(CliValidar, FaultyDetailListsTheErrorsFirst) {
    QByteArray f = quorvel::testes::ficheiro_ps2(2);
    f[82 + 17] = 'X';
    escreve(app("TRANSFER/erro.for"), f);
    const auto s = corre({app("TRANSFER/erro.for")});
    EXPECT_EQ(s.codigo, 1);
    EXPECT_TRUE(s.out.startsWith(QStringLiteral("Registo :  2\n   ERRO : "))) << s.out.toStdString();
    EXPECT_TRUE(s.out.contains(QStringLiteral("Errados: 1\n")));
}

TEST_F(CliValidar, RefusalsAndUsage) {
    escreve(app("TRANSFER/lixo.txt"), "sem formato nenhum\r\n");
    for (const QString& f : {app("TRANSFER/lixo.txt"), app("TRANSFER/nao-existe"), app("TRANSFER")}) {
        const auto s = corre({f});
        EXPECT_EQ(s.codigo, 3) << f.toStdString();
        EXPECT_TRUE(s.err.contains(QStringLiteral("O ficheiro seleccionado tem um formato que não pode ser validado")));
    }
    EXPECT_EQ(corre({}).codigo, 64);
    EXPECT_EQ(corre({QStringLiteral("--credor")}).codigo, 64);
    EXPECT_EQ(corre({QStringLiteral("a"), QStringLiteral("b")}).codigo, 64);
}

// One detail three bytes short and one three bytes long: the length still adds up, so the
// repaired working copy may be saved over the file, but only when asked to.
TEST_F(CliValidar, RepairIsSavedOnlyWhenAsked) {
    QByteArray f = quorvel::testes::ficheiro_ps2(2);
    f.insert(164 + 80, "XYZ");
    f.remove(82 + 77, 3);
    escreve(app("TRANSFER/reparar.for"), f);
    auto s = corre({app("TRANSFER/reparar.for")});
    EXPECT_EQ(s.codigo, 2);
    EXPECT_TRUE(s.err.contains(QStringLiteral("A validação alterou o seu ficheiro.Pretende gravar?")));
    EXPECT_EQ(le(app("TRANSFER/reparar.for")), f);

    s = corre({QStringLiteral("--gravar-reparado"), app("TRANSFER/reparar.for")});
    EXPECT_EQ(s.codigo, 2);
    const QByteArray reparado = le(app("TRANSFER/reparar.for"));
    ASSERT_EQ(reparado.size(), 4 * 82);
    EXPECT_EQ(reparado.mid(82, 82), f.mid(82, 77) + " 00\r\n");
    EXPECT_EQ(reparado.mid(164, 82), f.mid(161, 80) + "\r\n");
    EXPECT_EQ(le(app("TMP/PS2.DAT")), reparado);
}

TEST_F(CliValidar, TooFewRecordsIsGrave) {
    escreve(app("TRANSFER/curto.for"), quorvel::testes::ficheiro_ps2(0).left(82));
    const auto s = corre({app("TRANSFER/curto.for")});
    EXPECT_EQ(s.codigo, 2);
    EXPECT_TRUE(s.err.contains(QStringLiteral("O ficheiro não tem no minimo 3 registos")));
    EXPECT_TRUE(s.out.endsWith(QStringLiteral("Resultado: 9\n")));
}

} // namespace
