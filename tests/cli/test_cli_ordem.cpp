/*
 * Drives the ordem subcommand of the command-line program with CSV files of lines, then checks the
 * PS2 file it writes, its status codes and its messages on standard error. Inputs are built from a
 * header plus lines made by linha, each with check digits worked out by cd, so only the fault
 * under test is wrong. The written file is read back at fixed offsets within 82-byte records and
 * then passed to the PS2 validator. Collection tests first store a creditor identification and
 * authorisations in the database, which the command then consults. Dates come from the real clock
 * so they stay in the accepted window.
 */
#include "app/Config.h"
#include "parties/TerceirosTeste.h"

#include "app/ContextoValidacao.h"
#include "files/ValidaPS2.h"
#include "orders/NomesFicheiro.h"
#include "sdd/Referencias.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <sys/stat.h>

using namespace quorvel;
using quorvel::testes::TerceirosTest;

namespace {

// The command runs on the real clock: a working day a week from now.
QString dia_util() {
    // Starts a week ahead and moves past Saturday (6) and Sunday (7), giving a weekday 7 to 9 days
    // away. For example, if +7 lands on a Saturday, the loop moves on to Monday at +9.
    QDate d = QDate::currentDate().addDays(7);
    while (d.dayOfWeek() >= 6)
        d = d.addDays(1);
    return d.toString(Qt::ISODate);
}

// A Saturday between one and two weeks from now.
QString sabado() {
    // Stops on the first Saturday from a week ahead, so the date is 7 to 13 days away.
    QDate d = QDate::currentDate().addDays(7);
    while (d.dayOfWeek() != 6)
        d = d.addDays(1);
    return d.toString(Qt::ISODate);
}

// Joins bank, branch and account and returns what calcula_nib gives for them; linha and
// conta_ordenante append this as the check digits.
QByteArray cd(const QByteArray& banco, const QByteArray& balcao, const QByteArray& conta) {
    return banking::calcula_nib(QString::fromLatin1(banco + balcao + conta)).toLatin1();
}

// The ordering account 0035.0002.98765432109 with its right check digits.
QString conta_ordenante() {
    return QStringLiteral("0035.0002.98765432109.") + QString::fromLatin1(cd("0035", "0002", "98765432109"));
}

class CliOrdem : public TerceirosTest {
protected:
    static Saida corre(const QStringList& args) { return corre_cli(QStringLiteral("ordem"), args); }
    // Each call writes a new numbered file under TMP, so several inputs in one test do not
    // overwrite each other.
    QString csv(const QByteArray& bytes) {
        const QString f = app(QStringLiteral("TMP/linhas%1.csv").arg(++m_ficheiros));
        escreve(f, bytes);
        return f;
    }
    // Builds one CRLF-terminated line in the column order of cabecalho. The second reference is
    // fixed, and the check digits are right for the account given.
    static QByteArray linha(const QByteArray& codigo, const QByteArray& importancia,
                            const QByteArray& ref1 = "Fact. Conceição",
                            const QByteArray& conta = "12345678901") {
        return codigo + ";" + ref1 + ";D'Ávila;" + importancia + ";0035;0001;" + conta + ";" +
               cd("0035", "0001", conta) + "\r\n";
    }
    // The usual supplier command line. Extra options go at the end, so a repeated --data, --conta
    // or --codigo-operacao follows the default one, and the refusal cases expect the later value
    // to be the one judged.
    static QStringList fornecedores(const QString& ficheiro, const QStringList& mais = {}) {
        return QStringList{QStringLiteral("fornecedores"),
                           ficheiro,
                           QStringLiteral("--conta"),
                           conta_ordenante(),
                           QStringLiteral("--data"),
                           dia_util(),
                           QStringLiteral("--codigo-operacao"),
                           QStringLiteral("4")} +
               mais;
    }
    static QStringList conteudo(const QString& pasta) {
        // Hidden files are listed too, so any file left in the folder, visible or hidden, makes
        // the list non-empty.
        return QDir(pasta).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    static void valida(const QString& caminho) {
        app::ContextoValidacao ctx;
        // The validator must return 1 and count no wrong records; its error text is shown when it
        // does not.
        EXPECT_EQ(files::VALIDA_PS2(ctx, caminho), 1);
        EXPECT_EQ(ctx.registos_errados, 0) << ctx.erros.join(u'\n').toStdString();
    }
    int m_ficheiros = 0;
    static constexpr const char* cabecalho =
        "codigo;referencia1;referencia2;importancia;banco;balcao;conta;chdgt\r\n";
};

TEST_F(CliOrdem, WritesTheSupplierOrderTheScreenWouldWriteAndPrintsItsName) {
    const QString entrada =
        csv(QByteArray(cabecalho) + linha("F1", "12,5") + linha("\"F;2\"", "1000") + "\r\n");
    const Saida s = corre(fornecedores(entrada));
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    const QString destino = s.out.trimmed();
    EXPECT_EQ(QFileInfo(destino).absolutePath() + u'/',
              orders::pasta_recomendada(orders::TipoOrdem::Fornecedores));
    EXPECT_TRUE(QFileInfo(destino).fileName().endsWith(QStringLiteral("01.for")));
    const QByteArray bytes = le(destino);
    // Four 82-byte records: the two lines plus two more. The same rule gives 10000 records for
    // 9998 lines later on.
    ASSERT_EQ(bytes.size(), 4 * 82);
    // Bytes 4 and 5 carry the operation code: --codigo-operacao 4 gives "04" here, salarios gives
    // "08", and collections with 51 give "51".
    EXPECT_EQ(bytes.left(6), "PS2104");
    EXPECT_EQ(bytes.mid(41, 20), "Alfa                "); // the company's designation
    // The second record holds the first line. At offset 30 come 13 digits of cents (12,5 becomes
    // 1250), then the reference padded to 20 characters with its accents dropped.
    EXPECT_EQ(bytes.mid(82 + 30, 33), "0000000001250Fact. Conceicao     ");
    // 1000 euros are 100000 cents.
    EXPECT_EQ(bytes.mid(164 + 30, 13), "0000000100000");
    valida(destino);
}

TEST_F(CliOrdem, SalariesToAnotherFolderWithTheLetterAndListing) {
    const QString outra = app(QStringLiteral("Envios/"));
    ASSERT_TRUE(QDir().mkpath(outra));
    const QString entrada = csv("codigo;nome;referencia1;referencia2;importancia;banco;balcao;conta;chdgt\r\n"
                                "7;João D'Almeida;Salário;DEZ;950,00;0035;0001;12345678901;" +
                                cd("0035", "0001", "12345678901") + "\r\n");
    const QString pdf = app(QStringLiteral("TMP/ordem.pdf"));
    const Saida s = corre({QStringLiteral("salarios"), entrada, QStringLiteral("--conta"), conta_ordenante(),
                           QStringLiteral("--data"), dia_util(), QStringLiteral("--nome"),
                           QStringLiteral("Irmãos Conceição"), QStringLiteral("--pasta"), outra,
                           QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    const QString destino = s.out.trimmed();
    EXPECT_TRUE(destino.startsWith(QDir(outra).absolutePath()));
    // Besides the chosen folder, exactly one copy goes to the recommended salaries folder, byte
    // for byte the same.
    const QStringList copias = conteudo(orders::pasta_recomendada(orders::TipoOrdem::Salarios));
    ASSERT_EQ(copias.size(), 1);
    EXPECT_EQ(le(orders::pasta_recomendada(orders::TipoOrdem::Salarios) + copias.first()), le(destino));
    const QByteArray bytes = le(destino);
    EXPECT_EQ(bytes.mid(4, 2), "08");
    EXPECT_EQ(bytes.mid(41, 20), "Irmaos Conceicao    ");
    // The name column is not written into the file.
    EXPECT_FALSE(bytes.contains("Jo"));
    valida(destino);
    EXPECT_TRUE(le(pdf).startsWith("%PDF"));
}

TEST_F(CliOrdem, RefusedLinesAreNamedAndNothingIsWritten) {
    // A line with check digits 00 for an account that needs others, so only its NIB is wrong.
    const QByteArray mau_nib = "F3;R;;5;0035;0001;12345678901;00\r\n";
    const QString entrada = csv(QByteArray(cabecalho) + linha("F1", "1.234,56") + linha("F2", "-5") +
                                mau_nib + linha("F4", "abc") + linha("", "1") + linha("F6", "7") +
                                linha("F7", "1", "Uma referência longa demais"));
    const Saida s = corre(fornecedores(entrada));
    EXPECT_EQ(s.codigo, 1);
    EXPECT_EQ(s.out, QString());
    const QStringList linhas = s.err.split(u'\n');
    EXPECT_EQ(linhas.mid(0, 6),
              (QStringList{
                  QStringLiteral("linha 2: Importância incorrecta: use só algarismos e uma vírgula decimal."),
                  QStringLiteral("linha 3: Importância não preenchida ou de valor negativo!"),
                  QStringLiteral("linha 4: NIB incorrecto."),
                  QStringLiteral("linha 5: Importância incorrecta: use só algarismos e uma vírgula decimal."),
                  QStringLiteral("linha 6: Preencha o código do fornecedor."),
                  QStringLiteral("linha 8: Referência 1: no máximo 20 caracteres."),
              }));
    // One bad line is enough for no file to be written.
    EXPECT_TRUE(conteudo(orders::pasta_recomendada(orders::TipoOrdem::Fornecedores)).isEmpty());
}

TEST_F(CliOrdem, OrdersTheScreenWouldRefuse) {
    const QString boa = csv(QByteArray(cabecalho) + linha("F1", "1"));
    // A FIFO stands in the PDF's place, for the case that must stop before the order is written.
    ASSERT_EQ(::mkfifo(QFile::encodeName(app(QStringLiteral("canal.pdf"))).constData(), 0600), 0);
    // Each case pairs a command line with the status and a piece of standard error it must give.
    // Status 64 marks refused options, 4 a place to write that does not exist, 1 refused content,
    // and 74 a PDF that cannot be written.
    const struct {
        QStringList args;
        int codigo;
        const char* erro;
    } casos[] = {
        {fornecedores(boa, {QStringLiteral("--codigo-operacao"), QStringLiteral("51")}), 64,
         "código de operação 51 não existe"},
        {{QStringLiteral("fornecedores"), boa, QStringLiteral("--conta"), conta_ordenante(),
          QStringLiteral("--data"), dia_util()},
         64,
         "ordem fornecedores precisa de --codigo-operacao"},
        {fornecedores(boa, {QStringLiteral("--conta"), QStringLiteral("0035.0002.98765432109.00")}), 64,
         "--conta: NIB incorrecto."},
        {fornecedores(boa,
                      {QStringLiteral("--data"), QDate::currentDate().addDays(60).toString(Qt::ISODate)}),
         64, "A data de processamento não pode ser posterior a "},
        {fornecedores(boa, {QStringLiteral("--pasta"), app(QStringLiteral("nao-existe"))}), 4,
         "Não é possível gravar o ficheiro, local escolhido inexistente!"},
        {fornecedores(csv(QByteArray(cabecalho) + linha("F1", "0"))), 1, "O valor total dos registos é 0€."},
        {fornecedores(csv(QByteArray(cabecalho))), 1, "Ficheiro sem registos de movimento"},
        {fornecedores(csv(QByteArray(cabecalho) + linha("F1", "99999999999,9") + linha("F2", "0,1"))), 1,
         "Total de importâncias maior que o permitido."},
        {fornecedores(csv("codigo;importancia\r\nF1;1\r\n")), 1, "linha 1: falta a coluna banco."},
        // 13 characters of whole euros fit the field but not the record's 13 digits of cents.
        {fornecedores(csv(QByteArray(cabecalho) + linha("F1", "1") + linha("F2", "9999999999999"))), 1,
         "linha 3: Importância superior ao máximo permitido (99 999 999 999,99)."},
        // What a file holds reaches the terminal escaped.
        {fornecedores(csv("codigo;x\x1b[2J\r\nF1;1\r\n")), 1, "linha 1: coluna desconhecida: x\\x1b[2J."},
        // A PDF that could not be written stops the order before its file is written.
        {fornecedores(boa, {QStringLiteral("--pdf"), app(QStringLiteral("canal.pdf"))}), 74,
         "não é um ficheiro normal"},
        // A command cannot answer the screen's weekend question: it is told how to ask.
        {fornecedores(boa, {QStringLiteral("--data"), sabado()}), 64,
         "é um sábado; para gravar com essa data acrescente --fim-de-semana."},
    };
    // The total case adds 99 999 999 999,90 and 0,10 to reach 100 000 000 000,00. That is one cent
    // above the largest amount a single line may carry, and the order is refused.
    for (const auto& c : casos) {
        const Saida s = corre(c.args);
        EXPECT_EQ(s.codigo, c.codigo) << c.erro << "\n" << s.err.toStdString();
        EXPECT_TRUE(s.err.contains(QString::fromUtf8(c.erro))) << c.erro << "\n" << s.err.toStdString();
        // No case may stop at a question for the user. No raw escape character may reach standard
        // error, even when the input held one.
        EXPECT_FALSE(s.err.contains(QStringLiteral("Pretende continuar"))) << s.err.toStdString();
        EXPECT_FALSE(s.err.contains(QChar(0x1b)));
    }
    // After every case, the FIFO one included, the suppliers folder is still empty.
    EXPECT_TRUE(conteudo(orders::pasta_recomendada(orders::TipoOrdem::Fornecedores)).isEmpty());
}

TEST_F(CliOrdem, NineThousandNineHundredNinetyEightLinesAndOneMore) {
    QByteArray bytes = cabecalho;
    // 9998 lines of 1,01 each, all accepted.
    for (int i = 0; i < 9998; ++i)
        bytes += linha("F" + QByteArray::number(i), "1,01");
    const QString entrada = csv(bytes);
    const Saida s = corre(fornecedores(entrada));
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    // 9998 lines plus the two extra records make 10000 records of 82 bytes.
    EXPECT_EQ(le(s.out.trimmed()).size(), 10000 * 82);

    escreve(entrada, bytes + linha("F9999", "1"));
    const Saida mais = corre(fornecedores(entrada));
    EXPECT_EQ(mais.codigo, 1);
    EXPECT_TRUE(mais.err.startsWith(QStringLiteral("linha 10000: uma ordem leva no máximo 9998 linhas.")))
        << mais.err.toStdString();
}

// Collections of a company without a creditor identification: the internal reference as
// typed (apostrophe kept) and no authorisation question; the operation code above 50.
TEST_F(CliOrdem, CollectionsWithoutCreditorIdentification) {
    const QString entrada =
        csv(QByteArray(cabecalho) + linha("C1", "5", "Ref D'Ávila") + linha("C2", "1", "Outra"));
    // Without --codigo-operacao the command is refused. 04 is refused because collections take a
    // code above 50; 51 is accepted.
    QStringList args{QStringLiteral("cobrancas"), entrada,   QStringLiteral("--conta"), conta_ordenante(),
                     QStringLiteral("--data"),    dia_util()};
    const Saida sem_codigo = corre(args);
    EXPECT_EQ(sem_codigo.codigo, 64);
    EXPECT_TRUE(sem_codigo.err.contains(
        QStringLiteral("ordem cobrancas precisa de --codigo-operacao NN (um código acima de 50)")))
        << sem_codigo.err.toStdString();
    const Saida pagamento =
        corre(args + QStringList{QStringLiteral("--codigo-operacao"), QStringLiteral("04")});
    EXPECT_EQ(pagamento.codigo, 64);
    EXPECT_TRUE(
        pagamento.err.contains(QStringLiteral("não existe na tabela de códigos de cobrança (acima de 50)")));

    const Saida s = corre(args + QStringList{QStringLiteral("--codigo-operacao"), QStringLiteral("51")});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    // With no creditor identification nothing is asked, and standard error stays empty.
    EXPECT_EQ(s.err, QString());
    const QString destino = s.out.trimmed();
    EXPECT_TRUE(destino.endsWith(QStringLiteral(".cob")));
    EXPECT_EQ(QFileInfo(destino).absolutePath() + u'/',
              orders::pasta_recomendada(orders::TipoOrdem::Cobrancas));
    const QByteArray bytes = le(destino);
    EXPECT_EQ(bytes.left(6), "PS2151");
    // Only the accent is dropped from "Ref D'Ávila", and 5 euros are written as 500 cents.
    EXPECT_EQ(bytes.mid(82 + 30, 33), "0000000000500Ref D'Avila         ");
    valida(destino);
}

// Under a creditor identification each line is checked against the received authorisations:
// every question goes to standard error; No (the default) refuses the line and nothing is
// written, --aceitar-avisos answers Yes.
TEST_F(CliOrdem, CollectionsAskTheAuthorisationQuestionsOnStandardError) {
    const QString credor = QStringLiteral("123456");
    {
        // The block closes this connection when it ends, before any command runs.
        db::clsBaseDados bd;
        ASSERT_TRUE(abre(bd));
        ASSERT_TRUE(
            bd.ExecutarCmd(QStringLiteral("update empresas set Id_Cred = ? where CodigoEmpr = 1"), {credor}));
        // Two authorisations: the first account with MONT_MAX "0", the second with 200 cents.
        for (const auto& [conta, mont_max] :
             {std::pair{"00000000001", "0"}, std::pair{"00000000002", "0000000000200"}})
            ASSERT_TRUE(bd.ExecutarCmd(
                QStringLiteral(
                    "insert into RAD (ID_CRED, NIBDEV, TIP_ACT, MONT_MAX, DT_LIM) values (?,?,?,?,?)"),
                {credor,
                 QStringLiteral("00350001") + QLatin1String(conta) +
                     QString::fromLatin1(cd("0035", "0001", conta)),
                 QStringLiteral("A"), QLatin1String(mont_max), QStringLiteral("000000")}));
    }
    const QString entrada = csv(QByteArray(cabecalho) + linha("C1", "500", "111", "00000000001") +
                                linha("C2", "2,01", "222", "00000000002"));
    const QStringList args{
        QStringLiteral("cobrancas"), entrada,    QStringLiteral("--conta"),           conta_ordenante(),
        QStringLiteral("--data"),    dia_util(), QStringLiteral("--codigo-operacao"), QStringLiteral("51")};
    const QString pergunta =
        QStringLiteral("linha 3: ATENÇÃO: Foi ultrapassado o limite da ADC do devedor com a "
                       "referência 222. Deseja continuar? Atenção - se continuar esta cobrança "
                       "poderá não ser bem sucedida. -> ");
    const Saida nao = corre(args);
    EXPECT_EQ(nao.codigo, 1);
    // The answer is printed on the same line as the question, right after the arrow.
    EXPECT_EQ(nao.err.split(u'\n').mid(0, 3),
              (QStringList{pergunta + QStringLiteral("Não"),
                           QStringLiteral("linha 3: O registo não vai ser inserido."),
                           QStringLiteral("quorvel-cli: nada foi gravado.")}));
    EXPECT_TRUE(conteudo(orders::pasta_recomendada(orders::TipoOrdem::Cobrancas)).isEmpty());

    // A reference that cannot be the debtor's under an identification is refused as well.
    const Saida letras = corre(
        QStringList(args).replaceInStrings(entrada, csv(QByteArray(cabecalho) + linha("C1", "1", "A1"))));
    EXPECT_EQ(letras.codigo, 1);
    EXPECT_TRUE(
        letras.err.startsWith(QStringLiteral("linha 2: Referência Interna: no máximo 11 algarismos.")))
        << letras.err.toStdString();

    const Saida sim = corre(args + QStringList{QStringLiteral("--aceitar-avisos")});
    ASSERT_EQ(sim.codigo, 0) << sim.err.toStdString();
    EXPECT_EQ(sim.err, pergunta + QStringLiteral("Sim\n"));
    const QByteArray bytes = le(sim.out.trimmed());
    // Under the identification, the reference at offset 43 of the first line's record is the
    // normalised form of 111, not the text as typed.
    EXPECT_EQ(bytes.mid(82 + 43, 20),
              sdd::normaliza_referencia(QStringLiteral("111"), credor).toLatin1().leftJustified(20));
    EXPECT_EQ(bytes.mid(164 + 30, 13), "0000000000201");
    valida(sim.out.trimmed());
}

} // namespace

namespace {

TEST_F(CliOrdem, AHomeWithoutDatabaseIsToldWhatToDo) {
    SO_FICHEIRO("a missing database file");
    const QString entrada = csv(QByteArray(cabecalho) + linha("F1", "1"));
    // Removes the database file the state points at, after the fixture made it, so the command
    // meets a home without one.
    ASSERT_TRUE(QFile::remove(app::estado().base_dados_terminal));
    const Saida s = corre(fornecedores(entrada));
    EXPECT_EQ(s.codigo, 4);
    EXPECT_TRUE(s.err.contains(QStringLiteral("ainda não existe: inicie o programa e crie uma empresa")))
        << s.err.toStdString();
}

} // namespace
