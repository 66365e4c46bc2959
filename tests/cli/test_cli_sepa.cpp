/*
 * Runs the sepa command of quorvel-cli on committed PS2 order files and checks its exit status,
 * its standard output and error, and the XML message it writes. CliSepa gives each test a runner
 * bound to the command and a helper that copies a fixture to a chosen path under the application
 * folder. The suppliers and the creditor identification the command needs are set up before the
 * run, through the database or through TerceirosTest. The run's output is then compared with
 * committed expectations.
 */
#include "app/Config.h"
#include "parties/TerceirosTeste.h"
#include "support/FicheirosTeste.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

using namespace quorvel;
using quorvel::testes::TerceirosTest;

namespace {

// Reads a file under the QUORVEL_TEST_DATA folder. A file that cannot be opened yields an empty
// array, so a missing fixture shows up as failed comparisons.
QByteArray fixture(const QString& relativo) {
    QFile f(QStringLiteral(QUORVEL_TEST_DATA) + u'/' + relativo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The message without what changes from run to run: the identifiers and the creation time.
QByteArray sem_identificadores(QByteArray xml) {
    // Each element's text is blanked by a pattern that stops at the first '<', so
    // <MsgId>ABC</MsgId> becomes <MsgId/> and neighbouring elements stay untouched. Both sides of
    // a comparison go through the same three passes.
    for (const char* e : {"MsgId", "PmtInfId", "CreDtTm"}) {
        const QString padrao = QStringLiteral("<%1>[^<]*</%1>").arg(QLatin1String(e));
        xml = QString::fromUtf8(xml)
                  .replace(QRegularExpression(padrao), QStringLiteral("<%1/>").arg(QLatin1String(e)))
                  .toUtf8();
    }
    return xml;
}

class CliSepa : public TerceirosTest {
protected:
    static Saida corre(const QStringList& args) { return corre_cli(QStringLiteral("sepa"), args); }
    // Writes the named fixture to the given path under the application folder and returns that
    // full path, so the command is handed exactly the file written.
    QString copia(const char* fixture_relativo, const QString& destino) {
        const QString f = app(destino);
        escreve(f, fixture(QLatin1String(fixture_relativo)));
        return f;
    }
};

// The command writes beside the file the message the core makes (the committed one, but for
// its identifiers and creation time), and prints the report and what it wrote.
TEST_F(CliSepa, WritesTheMessageBesideTheFileAndPrintsTheReport) {
    {
        // The supplier F1 is saved for company 1 in a scope of its own, so the database object is
        // gone before the command runs.
        db::clsBaseDados bd;
        ASSERT_TRUE(abre(bd));
        ASSERT_TRUE(parties::grava_registo(
                        bd, parties::tabela_fornecedores(), 1,
                        registo(QStringLiteral("F1"), QStringLiteral("Conceição & Irmã, Lda")), QString())
                        .gravado);
    }
    const QString ps2 = copia("ordens/fornecedores.for", QStringLiteral("TRANSFER/FORNECED/261214001.for"));
    // The BIC is given in lower case and still accepted.
    const Saida s = corre({ps2, QStringLiteral("--bic"), QStringLiteral("bankptpl")});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    EXPECT_TRUE(s.out.contains(
        QStringLiteral("  Registo 2, nome: «ç» passou a «c»; «ã» passou a «a»; «&» passou a espaço\n")))
        << s.out.toStdString();
    // The report ends with the message type, the count, the total with a decimal comma and the
    // output path, which is the input path with .xml appended.
    EXPECT_TRUE(s.out.endsWith(QStringLiteral("Mensagem: pain.001.001.03\nTransacções: 2\nTotal: 1000012,51\n"
                                              "Ficheiro SEPA: ") +
                               ps2 + QStringLiteral(".xml\n")))
        << s.out.toStdString();
    EXPECT_EQ(sem_identificadores(le(ps2 + QStringLiteral(".xml"))),
              sem_identificadores(fixture(QStringLiteral("sepa/fornecedores.xml"))));
}

// Collections need the creditor identification and the signature date; the statuses tell a
// faulty file (2), an unreadable one (3), a company that cannot (4), bad arguments (64) and an
// output that cannot be written (74); nothing is written on any of them.
TEST_F(CliSepa, StatusesAndRefusals) {
    const QString cob = copia("ordens/cobrancas.cob", QStringLiteral("TRANSFER/COBRANCA/261214001.cob"));
    QByteArray errado = fixture(QStringLiteral("ordens/fornecedores.for"));
    // One byte of the record that starts at byte 82 is overwritten, which is enough for the file
    // to fail PS2 validation with status 2.
    errado[82 + 28] = '9';
    const QString mau = app(QStringLiteral("TRANSFER/FORNECED/mau.for"));
    escreve(mau, errado);
    const QString pasta = app(QStringLiteral("TRANSFER"));
    const QString data = QStringLiteral("--data-assinatura=2020-05-04");
    struct Caso {
        const char* nome;
        QStringList args;
        int codigo;
        const char* erro;
    };
    // These cases run before define_id_cred, so the first one, which has the signature date, fails
    // only on the missing creditor identification. Every case must leave standard output empty.
    const Caso casos[] = {
        {"sem identificação de credor", {cob, data}, 4, "não tem identificação de credor"},
        {"ficheiro com erros", {mau}, 2, "não passa a validação PS2"},
        {"ficheiro que não existe", {app(QStringLiteral("x.for"))}, 3, "não existe"},
        {"opção desconhecida", {cob, QStringLiteral("--nada")}, 64, "opção desconhecida em sepa: --nada"},
        {"BIC inválido", {cob, QStringLiteral("--bic"), QStringLiteral("X1")}, 64, "BIC inválido: X1"},
        {"sequência inválida", {cob, QStringLiteral("--sequencia=ABCD")}, 64, "--sequencia deve ser"},
        {"data inválida",
         {cob, QStringLiteral("--data-execucao"), QStringLiteral("2026-02-30")},
         64,
         "--data-execucao precisa de uma data"},
        {"dois ficheiros", {cob, mau}, 64, "sepa precisa de um FICHEIRO PS2"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const Saida s = corre(c.args);
        EXPECT_EQ(s.codigo, c.codigo) << s.err.toStdString();
        EXPECT_TRUE(s.err.contains(QString::fromUtf8(c.erro))) << s.err.toStdString();
        EXPECT_TRUE(s.out.isEmpty()) << s.out.toStdString();
    }
    // With a creditor identification now set, a collection run without --data-assinatura is
    // refused with 64.
    define_id_cred(QStringLiteral("123456"));
    const Saida sem_data = corre({cob});
    EXPECT_EQ(sem_data.codigo, 64);
    EXPECT_TRUE(sem_data.err.contains(QStringLiteral("Indique a data de assinatura dos mandatos")));
    // A folder as the output is refused, never replaced.
    const Saida pasta_saida = corre({cob, data, QStringLiteral("--saida"), pasta});
    // Checking for cob.xml as well shows the refusal did not fall back to writing beside the
    // input.
    EXPECT_EQ(pasta_saida.codigo, 74) << pasta_saida.err.toStdString();
    EXPECT_TRUE(QFileInfo(pasta).isDir());
    EXPECT_FALSE(QFileInfo::exists(cob + QStringLiteral(".xml")));

    const QString saida = app(QStringLiteral("saida/cobrancas.xml"));
    // The output's folder is created beforehand.
    QDir().mkpath(app(QStringLiteral("saida")));
    // The sequence is given in lower case and before the file, and comes out upper case in SeqTp.
    // The signature date reaches DtOfSgntr unchanged.
    const Saida s = corre(
        {QStringLiteral("--sequencia"), QStringLiteral("frst"), cob, data, QStringLiteral("--saida"), saida});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    const QByteArray xml = le(saida);
    EXPECT_TRUE(xml.contains("<SeqTp>FRST</SeqTp>"));
    EXPECT_TRUE(xml.contains("<DtOfSgntr>2020-05-04</DtOfSgntr>"));
    EXPECT_TRUE(s.out.contains(QStringLiteral("Mensagem: pain.008.001.02\nTransacções: 2\nTotal: 12,25\n")));
}

} // namespace
