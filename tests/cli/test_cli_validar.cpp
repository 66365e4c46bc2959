/*
 * Runs quorvel-cli validar, and a few other commands, on PS2 and EAN files written into the
 * fixture's TRANSFER folder. It checks the verdict in text and JSON, the exit statuses, the repair
 * of misaligned records and the working copy TMP/PS2.DAT. CliValidar keeps a copy of the
 * environment, taken in SetUp, that a case may change before inicia starts a process. inicia and
 * termina are separate so that processes can run side by side, while corre does both in one call.
 * Several tests rebuild the fixture with TearDown and SetUp between cases so one case's damage
 * does not reach the next.
 */
#include "app/Config.h"
#include "support/FicheirosTeste.h"
#include "support/Fixture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>

#include <functional>
#include <memory>
#include <vector>

using quorvel::testes::QuorvelTest;

namespace {

class CliValidar : public QuorvelTest {
protected:
    // The environment is copied after the base SetUp, so it holds whatever the fixture sets, and
    // every SetUp call renews it.
    void SetUp() override {
        QuorvelTest::SetUp();
        m_ambiente = QProcessEnvironment::systemEnvironment();
    }
    struct Saida {
        int codigo;
        QString out, err;
    };
    // A quorvel-cli run with the fixture's QUORVEL_HOME, QUORVEL_DBPATH and XDG folders.
    std::unique_ptr<QProcess> inicia(const QStringList& args, const QString& saida = QString()) {
        // The network user is saved before each start. When a file is named, standard output goes
        // to that file instead of the pipe.
        EXPECT_TRUE(quorvel::app::grava_rede_utilizador(QStringLiteral("VRZ")));
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(m_ambiente);
        if (!saida.isEmpty())
            p->setStandardOutputFile(saida);
        p->start(QStringLiteral(QUORVEL_CLI_PATH), args);
        // The process is returned still running; termina must be called on it to get its result.
        return p;
    }
    static Saida termina(QProcess& p) {
        // Waits up to two minutes, then returns the status and both streams decoded as UTF-8.
        EXPECT_TRUE(p.waitForFinished(120000));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }
    Saida corre(const QStringList& args) {
        return termina(*inicia(QStringList{QStringLiteral("validar")} + args));
    }
    // The one JSON object a --json run writes: a single line of UTF-8.
    static QJsonObject json_de(const Saida& s) {
        // Exactly one newline, at the very end, is required. A parse error or a non-object fails
        // the test but an object is still returned.
        EXPECT_TRUE(s.out.endsWith(u'\n') && s.out.count(u'\n') == 1) << s.out.toStdString();
        QJsonParseError erro;
        const QJsonDocument d = QJsonDocument::fromJson(s.out.toUtf8(), &erro);
        EXPECT_EQ(erro.error, QJsonParseError::NoError) << s.out.toStdString();
        EXPECT_TRUE(d.isObject());
        return d.object();
    }

    QProcessEnvironment m_ambiente;
};

// A file whose second detail lost its last three bytes to the third: the length still adds
// up, so the working copy repairs both records and may be saved over the file.
QByteArray reparavel(int detalhes) {
    // The insert comes first, at byte 80 of the record starting at 164, so its offset is taken on
    // the unchanged file. Removing 3 bytes at 159 then shifts all that follows back by 3, and the
    // total length stays the same.
    QByteArray f = quorvel::testes::ficheiro_ps2(detalhes);
    f.insert(164 + 80, "XYZ");
    f.remove(82 + 77, 3);
    return f;
}

// What the repair makes of it.
QByteArray reparado(int detalhes) {
    const QByteArray f = reparavel(detalhes);
    // Rebuilt from the damaged bytes in four parts. First the header, then the record at 82 with
    // its 77 surviving bytes, ' 00' and CRLF. Then the 80 bytes now starting at 161 with CRLF.
    // Then everything from 246 on, which skips the 3 inserted bytes and the old CRLF (161+80+3+2).
    return f.left(82) + f.mid(82, 77) + " 00\r\n" + f.mid(161, 80) + "\r\n" + f.mid(161 + 80 + 3 + 2);
}

TEST_F(CliValidar, ValidFile) {
    escreve(app("TRANSFER/ok.for"), quorvel::testes::ficheiro_ps2(2));
    // Two details make four records in all; the total and the sum agree at 24,68, and the result
    // is 1.
    const auto s = corre({app("TRANSFER/ok.for")});
    EXPECT_EQ(s.codigo, 0) << s.err.toStdString();
    EXPECT_EQ(s.out, QStringLiteral("Ficheiro: ") + app("TRANSFER/ok.for") +
                         QStringLiteral("\nTipo: PS2\nCorrectos: 4\nErrados: 0\nRegistos: 4\n"
                                        "Importância Total: 24,68\nSoma das Importâncias: 24,68\nReg.: 2\n"
                                        "Resultado: 1\n"));
}

TEST_F(CliValidar, FaultyDetailListsTheErrorsFirst) {
    QByteArray f = quorvel::testes::ficheiro_ps2(2);
    // Byte 17 of the record at 82 becomes a letter. The JSON test shows this is reported as an
    // account with characters in record 2, so the status is 1 and the error list comes before the
    // summary.
    f[82 + 17] = 'X';
    escreve(app("TRANSFER/erro.for"), f);
    const auto s = corre({app("TRANSFER/erro.for")});
    EXPECT_EQ(s.codigo, 1);
    EXPECT_TRUE(s.out.startsWith(QStringLiteral("Registo :  2\n   ERRO : "))) << s.out.toStdString();
    EXPECT_TRUE(s.out.contains(QStringLiteral("Errados: 1\n")));
}

TEST_F(CliValidar, RefusalsAndUsage) {
    escreve(app("TRANSFER/lixo.txt"), "sem formato nenhum\r\n");
    // A file of no known format, a path that does not exist and a folder all give 3 with the same
    // message.
    for (const QString& f : {app("TRANSFER/lixo.txt"), app("TRANSFER/nao-existe"), app("TRANSFER")}) {
        const auto s = corre({f});
        EXPECT_EQ(s.codigo, 3) << f.toStdString();
        EXPECT_TRUE(s.err.contains(
            QStringLiteral("O ficheiro seleccionado tem um formato que não pode ser validado")));
    }
}

// Each fault in the arguments is named; an option is never taken as a value.
TEST_F(CliValidar, ArgumentFaultsAreNamed) {
    const QString f = app("TRANSFER/ok.for");
    escreve(f, quorvel::testes::ficheiro_ps2(1));
    escreve(app("TRANSFER/-x.for"), quorvel::testes::ficheiro_ps2(1));
    const QString credor = QStringLiteral("--credor");
    struct Caso {
        QStringList args;
        int codigo;
        const char* erro;
    };
    // A value after an option may not look like an option, and a flag may not take '=value'. After
    // '--' every argument is a file, so -x.for is an unknown option before '--' and a file after
    // it.
    const Caso casos[] = {
        {{}, 64, "quorvel-cli: validar precisa de FICHEIRO\n"},
        {{f, QStringLiteral("x")}, 64, "quorvel-cli: argumento a mais: x\n"},
        {{f, QStringLiteral("--xpto")}, 64, "quorvel-cli: opção desconhecida: --xpto\n"},
        {{f, credor}, 64, "quorvel-cli: a opção --credor precisa de um valor (--credor ID)\n"},
        {{f, credor, QStringLiteral("--gravar-reparado")},
         64,
         "quorvel-cli: a opção --credor precisa de um valor (--credor ID)\n"},
        {{f, QStringLiteral("--gravar-reparado=sim")},
         64,
         "quorvel-cli: a opção --gravar-reparado não leva valor\n"},
        {{f, QStringLiteral("--json=sim")}, 64, "quorvel-cli: a opção --json não leva valor\n"},
        {{QStringLiteral("-x.for")}, 64, "quorvel-cli: opção desconhecida: -x.for\n"},
        {{QStringLiteral("--"), f, QStringLiteral("x")}, 64, "quorvel-cli: argumento a mais: x\n"},
        {{QStringLiteral("--"), app("TRANSFER/-x.for")}, 0, ""},
        {{QStringLiteral("--credor=123456"), f}, 0, ""},
        {{credor, QStringLiteral("123456"), QStringLiteral("--"), f}, 0, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const auto s = corre(c.args);
        EXPECT_EQ(s.codigo, c.codigo) << s.err.toStdString();
        // Only the 64 cases check the message. They also print the usage text and nothing on
        // standard output.
        if (c.codigo == 64) {
            EXPECT_TRUE(s.err.startsWith(QString::fromUtf8(c.erro))) << s.err.toStdString();
            EXPECT_TRUE(s.err.contains(QStringLiteral("Utilização: quorvel-cli")));
            EXPECT_TRUE(s.out.isEmpty());
        }
    }
}

// A line break in a file name cannot forge a line of the summary.
TEST_F(CliValidar, ControlCharactersInAFileNameAreEscaped) {
    const QString f = app("TRANSFER/a\nResultado: 1\rb.for");
    escreve(f, quorvel::testes::ficheiro_ps2(1));
    const auto s = corre({f});
    EXPECT_EQ(s.codigo, 0) << s.err.toStdString();
    const QStringList linhas = s.out.split(u'\n');
    EXPECT_EQ(linhas.count(QStringLiteral("Resultado: 1")), 1);
    // The newline and carriage return in the name are printed as backslash escapes, so the summary
    // stays one line per field and no CR reaches the output.
    EXPECT_TRUE(linhas.contains(QStringLiteral("Ficheiro: ") + app("TRANSFER/a\\nResultado: 1\\rb.for")))
        << s.out.toStdString();
    EXPECT_FALSE(s.out.contains(u'\r'));
}

// Output that cannot be written is a failure of its own, whatever the command found.
TEST_F(CliValidar, OutputThatCannotBeWrittenGives74) {
    // /dev/full accepts no writes, so every write to standard output fails; the test is skipped
    // where the device is missing.
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full on this machine";
    escreve(app("TRANSFER/ok.for"), quorvel::testes::ficheiro_ps2(1));
    // A validation, a nib run and --help must all give 74 on a failed write, whatever their own
    // result would have been.
    const QStringList comandos[] = {
        {QStringLiteral("validar"), app("TRANSFER/ok.for")},
        {QStringLiteral("nib"), QStringLiteral("901"), QStringLiteral("1"), QStringLiteral("12345678")},
        {QStringLiteral("--help")},
    };
    for (const QStringList& args : comandos) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        // Standard output goes to /dev/full instead of the pipe, and standard error still arrives.
        const auto s = termina(*inicia(args, QStringLiteral("/dev/full")));
        EXPECT_EQ(s.codigo, 74);
        EXPECT_TRUE(s.err.contains(QStringLiteral("não foi possível escrever a saída")))
            << s.err.toStdString();
    }
}

// When the program's own folders or tables cannot be used the file is not judged: 4, the
// reason on standard error and no verdict on standard output.
TEST_F(CliValidar, EnvironmentFaultsAreNotVerdicts) {
    const QString f = app("TRANSFER/ok.for");
    escreve(f, quorvel::testes::ficheiro_ps2(1));
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        const char* erro;
    };
    // Each prepara breaks one thing the fixture set up: the home folder, the TMP folder (replaced
    // by a file), the bank table or the database file.
    const Caso casos[] = {
        {"application directory missing",
         [&] { m_ambiente.insert(QStringLiteral("QUORVEL_HOME"), app("nao-existe")); },
         "Directoria da aplicação não definida"},
        {"working folder is a file",
         [&] {
             QDir(app("TMP")).removeRecursively();
             escreve(app("TMP"), "não é uma pasta");
         },
         "Não é possível escrever na pasta de trabalho"},
        {"bank table missing", [&] { QFile::remove(app("tbcodban.dat")); }, "não puderam ser carregadas"},
        {"database not a database", [&] { escreve(bd("terminal.mdb"), QByteArray(4096, 'x')); },
         "não foi possível abrir a Base de Dados"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Only a local database file can be something else than a database.
        if (em_servidor() && QByteArray(c.nome) == "database not a database")
            continue;
        // TearDown then SetUp rebuild the fixture and m_ambiente, so each case starts from a
        // working setup, and the input is written anew.
        TearDown();
        SetUp();
        escreve(f, quorvel::testes::ficheiro_ps2(1));
        c.prepara();
        const auto s = corre({f});
        EXPECT_EQ(s.codigo, 4) << s.err.toStdString();
        EXPECT_TRUE(s.err.contains(QString::fromUtf8(c.erro))) << s.err.toStdString();
        EXPECT_FALSE(s.out.contains(QStringLiteral("Resultado:"))) << s.out.toStdString();
        // In every case the input is left exactly as it was.
        EXPECT_EQ(le(f), quorvel::testes::ficheiro_ps2(1));
    }
}

// Runs at the same moment never share a working file: every user's file ends up as its own
// repaired copy, whole. Whether the runs overlap is up to the machine; the outcome must not be.
TEST_F(CliValidar, ConcurrentRepairsKeepEachFileItsOwn) {
    // A file of 60000 details makes a run long enough that two runs started together are likely to
    // overlap; b has two details.
    const int grande = 60000;
    const QString a = app("TRANSFER/a.for"), b = app("TRANSFER/b.for");
    escreve(a, reparavel(grande));
    escreve(b, reparavel(2));
    const QStringList gravar{QStringLiteral("validar"), QStringLiteral("--gravar-reparado")};

    // Two files, then one file twice.
    for (const bool mesmo : {false, true}) {
        SCOPED_TRACE(mesmo ? "same file" : "two files");
        auto pa = inicia(gravar + QStringList{a});
        // Both runs are started before either is waited for.
        auto pb = inicia(gravar + QStringList{mesmo ? a : b});
        // The second run on the same file may start after the first saved its repair, and
        // then finds the file valid.
        const int codigo_b = termina(*pb).codigo;
        if (mesmo) {
            EXPECT_TRUE(codigo_b == 2 || codigo_b == 0) << codigo_b;
        } else {
            EXPECT_EQ(codigo_b, 2);
        }
        // The first run always repairs, and a must end as the repair of its own bytes, whole.
        EXPECT_EQ(termina(*pa).codigo, 2);
        EXPECT_TRUE(le(a) == reparado(grande));
        if (!mesmo) {
            EXPECT_TRUE(le(b) == reparado(2));
        }
        // a is damaged again for the next round and for the EAN loop.
        escreve(a, reparavel(grande));
    }

    // EAN files validated over and over while a PS2 file is repaired.
    escreve(app("TRANSFER/aut.ean"), "11234560035000112345678901480000007772600000000000000000000T\r\n");
    auto pa = inicia(gravar + QStringList{a});
    int ean = 0;
    // EAN validations run one after another, at most 50, while the repair of a is still running,
    // and each must end with 0 or 1.
    do {
        EXPECT_LE(
            corre({QStringLiteral("--credor"), QStringLiteral("123456"), app("TRANSFER/aut.ean")}).codigo, 1);
        ++ean;
    } while (pa->state() != QProcess::NotRunning && ean < 50);
    // The repairing run still ends with 2 and leaves a fully repaired.
    EXPECT_EQ(termina(*pa).codigo, 2);
    EXPECT_TRUE(le(a) == reparado(grande));
    // Nothing but the last run's copy is left in the working folder.
    EXPECT_EQ(QDir(app("TMP")).entryList(QDir::Files), QStringList{QStringLiteral("PS2.DAT")});
}

// One detail three bytes short and one three bytes long: the length still adds up, so the
// repaired working copy may be saved over the file, but only when asked to.
TEST_F(CliValidar, RepairIsSavedOnlyWhenAsked) {
    // The damage is the one reparavel makes, applied here by hand.
    QByteArray f = quorvel::testes::ficheiro_ps2(2);
    f.insert(164 + 80, "XYZ");
    f.remove(82 + 77, 3);
    escreve(app("TRANSFER/reparar.for"), f);
    // Without --gravar-reparado the status is 2 and the question goes to standard error, while the
    // file stays damaged.
    auto s = corre({app("TRANSFER/reparar.for")});
    EXPECT_EQ(s.codigo, 2);
    EXPECT_TRUE(s.err.contains(QStringLiteral("A validação alterou o seu ficheiro.Pretende gravar?")));
    EXPECT_EQ(le(app("TRANSFER/reparar.for")), f);

    // With the flag the file is replaced by its repair, and the status is still 2.
    s = corre({QStringLiteral("--gravar-reparado"), app("TRANSFER/reparar.for")});
    EXPECT_EQ(le(app("TRANSFER/reparar.for")), reparado(2));
    EXPECT_EQ(s.codigo, 2);
    // From here the name reparado is this local array, not the function. The file is four 82-byte
    // records, and the working copy TMP/PS2.DAT holds the same bytes.
    const QByteArray reparado = le(app("TRANSFER/reparar.for"));
    ASSERT_EQ(reparado.size(), 4 * 82);
    EXPECT_EQ(reparado.mid(82, 82), f.mid(82, 77) + " 00\r\n");
    EXPECT_EQ(reparado.mid(164, 82), f.mid(161, 80) + "\r\n");
    EXPECT_EQ(le(app("TMP/PS2.DAT")), reparado);
}

// The error list, the summary, the messages and the repaired file of committed inputs,
// against committed expected outputs.
TEST_F(CliValidar, OutputsMatchTheCommittedOnes) {
    struct Caso {
        const char* nome;
        QStringList opcoes;
        int codigo;
        bool reparado;
    };
    const Caso casos[] = {
        {"erros", {}, 2, false},
        {"reparavel", {QStringLiteral("--gravar-reparado")}, 2, true},
    };
    for (const Caso& c : casos) {
        const QString nome = QString::fromLatin1(c.nome);
        SCOPED_TRACE(c.nome);
        // Inputs come from the committed validar folder and are copied under TRANSFER/FORNECED
        // before each run.
        const QString entrada = QStringLiteral(QUORVEL_TEST_DATA "/validar/") + nome + QStringLiteral(".for");
        ASSERT_TRUE(QFileInfo::exists(entrada)) << entrada.toStdString();
        const QString f = app("TRANSFER/FORNECED/") + nome + QStringLiteral(".for");
        escreve(f, le(entrada));
        const auto s = corre(c.opcoes + QStringList{f});
        EXPECT_EQ(s.codigo, c.codigo);
        // The file's place differs from run to run.
        const auto sem_caminho = [&f](QString t) {
            return t.replace(f, QStringLiteral("FICHEIRO")).toUtf8();
        };
        // Standard output, standard error and the working copy are compared with their committed
        // .saida, .mensagens and .copia files.
        quorvel::testes::compara_com_esperado(QStringLiteral("validar/") + nome + QStringLiteral(".saida"),
                                              sem_caminho(s.out));
        quorvel::testes::compara_com_esperado(
            QStringLiteral("validar/") + nome + QStringLiteral(".mensagens"), sem_caminho(s.err));
        quorvel::testes::compara_com_esperado(QStringLiteral("validar/") + nome + QStringLiteral(".copia"),
                                              le(app("TMP/PS2.DAT")));
        // Only with --gravar-reparado does the input end equal to the working copy; otherwise it
        // keeps its committed bytes.
        if (c.reparado)
            EXPECT_EQ(le(f), le(app("TMP/PS2.DAT")));
        else
            EXPECT_EQ(le(f), le(entrada));
    }
}

// --json anywhere among the arguments: one object with the file's counters, totals in cents,
// result and errors as data; the exit status is the one of the text output.
TEST_F(CliValidar, JsonOfPS2Files) {
    const QString ok = app("TRANSFER/ok.for"), conta = app("TRANSFER/conta.for"),
                  total = app("TRANSFER/total.for");
    escreve(ok, quorvel::testes::ficheiro_ps2(2));
    // The conta file breaks an account character of record 2. The total file changes one byte of
    // the fourth record, which starts at 246.
    QByteArray f = quorvel::testes::ficheiro_ps2(2);
    f[82 + 17] = 'X';
    escreve(conta, f);
    f = quorvel::testes::ficheiro_ps2(2);
    f[246 + 41] = '9'; // the trailer's total 24,69
    escreve(total, f);
    const QString json = QStringLiteral("--json");
    struct Caso {
        QStringList args;
        int codigo;
        QString ficheiro;
        qint64 correctos, errados, soma, importancia_total;
        int resultado;
        QJsonArray erros;
    };
    // Builds one expected error entry from a record number, a message and a field name.
    const auto erro = [](int registo, const QString& mensagem, const char* campo) {
        return QJsonObject{{QStringLiteral("registo"), registo},
                           {QStringLiteral("mensagem"), mensagem},
                           {QStringLiteral("campo"), QString::fromLatin1(campo)}};
    };
    // Amounts are in cents, so 24,68 is 2468. A record error gives status 1 and result 1. A
    // trailer total that differs from the sum gives status 2 and result 9, with record 4 counted
    // wrong.
    const Caso casos[] = {
        {{json, ok}, 0, ok, 4, 0, 2468, 2468, 1, {}},
        {{ok, QStringLiteral("--credor=123456"), json}, 0, ok, 4, 0, 2468, 2468, 1, {}},
        {{conta, json},
         1,
         conta,
         3,
         1,
         2468,
         2468,
         1,
         {erro(2, QStringLiteral("Conta com caracteres"), "conta")}},
        {{json, QStringLiteral("--"), total},
         2,
         total,
         3,
         1,
         2468,
         2469,
         9,
         {erro(4, QStringLiteral("A importancia total é diferente da calculada."), "total")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const auto s = corre(c.args);
        EXPECT_EQ(s.codigo, c.codigo) << s.err.toStdString();
        const QJsonObject o = json_de(s);
        EXPECT_EQ(o.value(QStringLiteral("ficheiro")).toString(), c.ficheiro);
        EXPECT_EQ(o.value(QStringLiteral("tipo")).toString(), QStringLiteral("PS2"));
        const QJsonObject registos = o.value(QStringLiteral("registos")).toObject();
        EXPECT_EQ(registos.value(QStringLiteral("correctos")).toInteger(), c.correctos);
        EXPECT_EQ(registos.value(QStringLiteral("errados")).toInteger(), c.errados);
        // esperados is 4 in every case, the record count of a file with two details.
        EXPECT_EQ(registos.value(QStringLiteral("esperados")).toInteger(), 4);
        const QJsonObject totais = o.value(QStringLiteral("totais")).toObject();
        EXPECT_EQ(totais.value(QStringLiteral("soma_importancias")).toInteger(-1), c.soma);
        EXPECT_EQ(totais.value(QStringLiteral("importancia_total")).toInteger(-1), c.importancia_total);
        EXPECT_EQ(o.value(QStringLiteral("resultado")).toInteger(0), c.resultado);
        EXPECT_EQ(o.value(QStringLiteral("erros")).toArray(), c.erros)
            << QJsonDocument(o.value(QStringLiteral("erros")).toArray()).toJson().toStdString();
        EXPECT_EQ(o.value(QStringLiteral("erros_cortados")), QJsonValue(false));
    }
}

// An EAN file has no totals; an accented message comes out as plain UTF-8 text, not escaped.
TEST_F(CliValidar, JsonOfAnEANFile) {
    const QString f = app("TRANSFER/aut.ean");
    escreve(f, "11234560035000112345678901480000007772600000000000000000000T\r\n");
    // The creditor given differs from the active company's, so the one record is in error and the
    // status is 1.
    const auto s = corre({QStringLiteral("--json"), QStringLiteral("--credor"), QStringLiteral("654321"), f});
    EXPECT_EQ(s.codigo, 1) << s.err.toStdString();
    const QString mensagem = QStringLiteral(
        "A identificação do Credor não corresponde à identificação de Credor da empresa activa.");
    // Finding the accented message in the raw text shows it is written unescaped.
    EXPECT_TRUE(s.out.contains(mensagem)) << s.out.toStdString();
    const QJsonObject o = json_de(s);
    EXPECT_EQ(o.value(QStringLiteral("tipo")).toString(), QStringLiteral("EAN"));
    EXPECT_FALSE(o.contains(QStringLiteral("totais")));
    EXPECT_EQ(o.value(QStringLiteral("resultado")).toInteger(0), 1);
    EXPECT_EQ(o.value(QStringLiteral("registos")).toObject().value(QStringLiteral("errados")).toInteger(), 1);
    EXPECT_EQ(o.value(QStringLiteral("erros")).toArray(),
              (QJsonArray{QJsonObject{{QStringLiteral("registo"), 1},
                                      {QStringLiteral("mensagem"), mensagem},
                                      {QStringLiteral("campo"), QStringLiteral("credor")}}}));
}

// A file given no verdict still gives one object, with the message of standard error and no
// result; the status stays.
TEST_F(CliValidar, JsonWithoutAVerdict) {
    const QString lixo = app("TRANSFER/lixo.txt"), ok = app("TRANSFER/ok.for");
    struct Caso {
        const char* nome;
        QString ficheiro;
        std::function<void()> prepara;
        int codigo;
        const char* erro;
    };
    // An unknown format gives 3 and a missing bank table gives 4. In both, the object holds only
    // ficheiro, erro and a null resultado, and erro is also on standard error.
    const Caso casos[] = {
        {"unknown format", lixo, [] {}, 3,
         "O ficheiro seleccionado tem um formato que não pode ser validado"},
        {"bank table missing", ok, [&] { QFile::remove(app("tbcodban.dat")); }, 4,
         "as tabelas de bancos e de códigos de operação de "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The fixture is rebuilt each time so that one case's removed bank table does not carry
        // over.
        TearDown();
        SetUp();
        escreve(lixo, "sem formato nenhum\r\n");
        escreve(ok, quorvel::testes::ficheiro_ps2(1));
        c.prepara();
        const auto s = corre({c.ficheiro, QStringLiteral("--json")});
        EXPECT_EQ(s.codigo, c.codigo);
        const QJsonObject o = json_de(s);
        EXPECT_EQ(o.value(QStringLiteral("ficheiro")).toString(), c.ficheiro);
        EXPECT_TRUE(o.value(QStringLiteral("erro")).toString().startsWith(QString::fromUtf8(c.erro)))
            << s.out.toStdString();
        EXPECT_TRUE(s.err.contains(o.value(QStringLiteral("erro")).toString())) << s.err.toStdString();
        EXPECT_TRUE(o.value(QStringLiteral("resultado")).isNull());
        EXPECT_EQ(o.size(), 3);
    }
}

TEST_F(CliValidar, TooFewRecordsIsGrave) {
    // Only the first 82 bytes of a file without details are kept, one record short of the three
    // required. It is graded 9 with status 2.
    escreve(app("TRANSFER/curto.for"), quorvel::testes::ficheiro_ps2(0).left(82));
    const auto s = corre({app("TRANSFER/curto.for")});
    EXPECT_EQ(s.codigo, 2);
    EXPECT_TRUE(s.err.contains(QStringLiteral("O ficheiro não tem no minimo 3 registos")));
    EXPECT_TRUE(s.out.endsWith(QStringLiteral("Resultado: 9\n")));
}

} // namespace
