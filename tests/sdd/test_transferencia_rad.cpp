/*
 * Runs TransferenciaRad end to end, against the test database and, in the server fixture, against
 * a prepared server connection. Each test writes a RAD text file under the application's RAD
 * folder and calls TransfereDados for a chosen company. It then checks the FimTransferencia
 * result, the four line counters, the messages shown and the rows left in RAD and FicheirosRAD.
 * Every file line gets its own FicheirosRAD row, numbered in line order, and RAD keeps one row per
 * NIB that points at it. Progress callbacks set with define_progresso let tests cancel a run or
 * append to the file while it is being read. TrataLinha and linhas_rad are checked for the two
 * listing paths.
 */
#include "sdd/TransferenciaRad.h"

#include "db/Empresas.h"
#include "db/Resultados.h"
#include "sdd/LinhaRad.h"
#include "sdd/Rad.h"
#include "sdd/RadTeste.h"
#include "support/Servidor.h"

#include <QFile>

#include <gtest/gtest.h>

namespace quorvel::sdd {
namespace {

using testes::ficheiro_rad;
using testes::linha_rad;
using testes::nib_a;
using testes::nib_b;
using testes::nib_c;

// Fixture whose helpers write the file, build a run and keep it in m_run, so the counters stay
// readable after TransfereDados returns. Each transfer replaces the run kept from the one before.
class RadTransfer : public testes::RadTest {
protected:
    // Writes the bytes as RAD/<nome> and transfers that same path. Company A is used unless
    // another active company is passed.
    FimTransferencia transfere(const QString& nome, const QByteArray& conteudo, db::EmpresaActiva e = {}) {
        escreve(app("RAD/") + nome, conteudo);
        // Returns the run's end state, so callers can ASSERT on it before reading counters or
        // rows.
        return transfere_caminho(app("RAD/") + nome, e);
    }
    FimTransferencia transfere_caminho(const QString& caminho, db::EmpresaActiva e = {}) {
        // An EmpresaActiva is used only when its existe is set; otherwise the run is made for
        // empresa_a(). Tests pass empresa_b(), or a copy with another designation, to test the
        // creditor check.
        m_run = std::make_unique<TransferenciaRad>(caminho, e.existe ? e : empresa_a());
        auto bd = testes::ligacao();
        // A fresh connection is opened for each run; TransfereDados works on it by reference.
        return m_run->TransfereDados(*bd);
    }
    // counters as "lines/new/altered/not transferred"
    QString contadores() const {
        const auto& c = m_run->contadores();
        // Joined with slashes so that one comparison checks all four counters, e.g. "3/0/3/0" when
        // three lines all replace rows already stored.
        return QStringLiteral("%1/%2/%3/%4")
            .arg(c.linhas)
            .arg(c.novos)
            .arg(c.alterados)
            .arg(c.nao_transferidos);
    }
    // Holds the last run made by transfere or transfere_caminho. contadores() reads it, so it may
    // only be called after one of them.
    std::unique_ptr<TransferenciaRad> m_run;
};

// Three lines of creditor 123456 with distinct NIBs go in as 3 new rows with FicheirosRAD codes 1,
// 2 and 3. A second run of the same file alters those rows instead of adding any.
TEST_F(RadTransfer, NewLinesThenTheSameFileAgainAltersThem) {
    const QByteArray f =
        ficheiro_rad({linha_rad("123456", nib_a), linha_rad("123456", nib_b), linha_rad("123456", nib_c)});
    ASSERT_EQ(transfere(QStringLiteral("R1.txt"), f), FimTransferencia::Concluida);
    EXPECT_EQ(contadores(), QStringLiteral("3/3/0/0"));
    // A clean run shows no message at all.
    EXPECT_TRUE(ui.mensagens.empty());
    // Each line gets its own FicheirosRAD row, and all of them share the file name and one
    // timestamp.
    EXPECT_EQ(linhas(QStringLiteral("select Codigo, nomefich, data from FicheirosRAD order by Codigo")),
              QStringList({QStringLiteral("1|R1.txt|2026-12-10 10:30:00"),
                           QStringLiteral("2|R1.txt|2026-12-10 10:30:00"),
                           QStringLiteral("3|R1.txt|2026-12-10 10:30:00")}));
    // Every row refers to the FicheirosRAD row written for its own line.
    EXPECT_EQ(linhas(QStringLiteral("select NIBDEV, CODIGOFICH from RAD order by NIBDEV")),
              QStringList({QString::fromLatin1(nib_a) + QStringLiteral("|1"),
                           QString::fromLatin1(nib_b) + QStringLiteral("|2"),
                           QString::fromLatin1(nib_c) + QStringLiteral("|3")}));
    // Fields are stored as cut; CODOPER takes its integer column's form.
    EXPECT_EQ(linhas(QStringLiteral(
                         "select HDT, TIP_ACT, DES_ACT, ORIG_ACT, ID_CRED, CODBAN, NUM_AUT, SEQ_ACT, "
                         "CODOPER, MONT_MAX, CODMOEDA, DT_LIM, INDESTR, MODENV, DHMSG, CODRESP, NRIDRESP "
                         "from RAD where NIBDEV=?"),
                     {QString::fromLatin1(nib_a)}),
              QStringList({QStringLiteral("1|A|D|O|123456|0035|00000012348|01|5|0000000010000|EUR|202712|I|M|"
                                          "20261201120000|R|00000000000001")}));

    // A number once given is not given again, even when its row is gone.
    executa(QStringLiteral("delete from FicheirosRAD where Codigo = 3"));
    ASSERT_EQ(transfere(QStringLiteral("R1.txt"), f), FimTransferencia::Concluida);
    // All three NIBs are already in RAD, so every line counts as altered and none as new.
    EXPECT_EQ(contadores(), QStringLiteral("3/0/3/0"));
    // Codes 1 and 2 remain and 4, 5 and 6 are added, which makes 5 rows. Each RAD row is
    // re-pointed to the code of its line in this run.
    EXPECT_EQ(linhas(QStringLiteral("select count(*) from FicheirosRAD")), QStringList{QStringLiteral("5")});
    EXPECT_EQ(linhas(QStringLiteral("select CODIGOFICH from RAD order by NIBDEV")),
              QStringList({QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")}));
}

// In each pass the middle line is cut to nothing or padded with 'X' to the given length. That line
// is reported once as incomplete and counted both in linhas and in nao_transferidos. The run still
// ends Concluida with the lines around it stored.
TEST_F(RadTransfer, LineOfAnotherLengthIsToldAndTheOthersAreTransferred) {
    for (int tamanho : {0, 102, 104}) {
        SCOPED_TRACE(tamanho);
        QByteArray meio = linha_rad("123456", nib_b);
        // resize truncates for 0 and pads with 'X' for longer sizes, so only the length of the
        // line changes.
        meio.resize(tamanho, 'X');
        // Messages are cleared in each pass so that textos() holds only this pass's warning.
        ui.mensagens.clear();
        ASSERT_EQ(transfere(QStringLiteral("R.txt"),
                            ficheiro_rad({linha_rad("123456", nib_a), meio, linha_rad("123456", nib_c)})),
                  FimTransferencia::Concluida);
        EXPECT_EQ(ui.textos(), QStringList{QStringLiteral("LINHA 2 INCOMPLETA. NÃO VAI SER TRANSFERIDA!")});
        EXPECT_EQ(m_run->contadores().nao_transferidos, 1);
        EXPECT_EQ(m_run->contadores().linhas, 3);
    }
    // After all three passes nib_b was never stored, because its line was rejected every time.
    EXPECT_EQ(linhas(QStringLiteral("select count(*) from RAD where NIBDEV=?"), {QString::fromLatin1(nib_b)}),
              QStringList{QStringLiteral("0")});
}

TEST_F(RadTransfer, LineOfAnotherCreditorStopsKeepingTheLinesBefore) {
    const QByteArray f = ficheiro_rad({linha_rad("123456", nib_a), linha_rad("654321", nib_b),
                                       linha_rad("123456", nib_c), QByteArray("curta")});
    // CredorAlheio is its own end state, different from a database failure; the single message
    // names the creditor and the line.
    EXPECT_EQ(transfere(QStringLiteral("R.txt"), f), FimTransferencia::CredorAlheio);
    EXPECT_EQ(ui.textos(),
              QStringList{QStringLiteral("IDENTIFICAÇÃO DO CREDOR 654321 NA LINHA 2 NÃO PERTENCE À SUA "
                                         "EMPRESA. LOGO NÃO É POSSÍVEL FAZER A TRANSFERÊNCIA PARA A BASE "
                                         "DE DADOS.")});
    // The alien line is counted as read but neither as new nor as not transferred: 2 lines, 1 new.
    EXPECT_EQ(contadores(), QStringLiteral("2/1/0/0"));
    // Only nib_a is in RAD: the line before the stop stays.
    EXPECT_EQ(linhas(QStringLiteral("select NIBDEV from RAD")), QStringList{QString::fromLatin1(nib_a)});

    // The run checks the company it was given, not the one active in the program.
    ui.mensagens.clear();
    // Creditor 654321 belongs to empresa_b(), so the same kind of line goes through when that
    // company is passed to the run.
    EXPECT_EQ(transfere(QStringLiteral("B.txt"), ficheiro_rad({linha_rad("654321", nib_b)}), empresa_b()),
              FimTransferencia::Concluida);
    EXPECT_TRUE(ui.mensagens.empty());
    // The same creditor under another designation is not that company.
    auto outra = empresa_b();
    outra.designacao = QStringLiteral("Empresa A");
    // The creditor matches, but the altered designation still makes the run stop as CredorAlheio.
    EXPECT_EQ(transfere(QStringLiteral("B.txt"), ficheiro_rad({linha_rad("654321", nib_b)}), outra),
              FimTransferencia::CredorAlheio);
}

// Two lines with the same nib_a: the first is new and the second alters it. One row remains,
// holding the second line's action 'C', its NRIDRESP and its own FicheirosRAD code 2.
TEST_F(RadTransfer, SameNibTwiceKeepsTheSecondLine) {
    const QByteArray f = ficheiro_rad(
        {linha_rad("123456", nib_a, "PRIMEIRA000001"), linha_rad("123456", nib_a, "SEGUNDA0000002", 'C')});
    ASSERT_EQ(transfere(QStringLiteral("R.txt"), f), FimTransferencia::Concluida);
    EXPECT_EQ(contadores(), QStringLiteral("2/1/1/0"));
    EXPECT_EQ(linhas(QStringLiteral("select TIP_ACT, NRIDRESP, CODIGOFICH from RAD")),
              QStringList{QStringLiteral("C|SEGUNDA0000002|2")});
}

// Apostrophes in the file name and in the field text, and text shaped like SQL, must reach the
// tables unchanged. The expected strings are the file's bytes read as Windows-1252.
TEST_F(RadTransfer, ApostrophesAndWindows1252BytesAreStoredAsReceived) {
    // "ç" is the byte 0xE7; 0x81 has no character in Windows-1252 and keeps its code.
    const QByteArray f = ficheiro_rad(
        {linha_rad("123456", nib_a, "D'ALMEIDA \xE7\x81  "), linha_rad("123456", nib_b, "'; DROP TABLE ")});
    // The path itself holds an apostrophe, so the name stored in FicheirosRAD is checked as well.
    escreve(app("RAD/O'Neil.txt"), f);
    // transfere_caminho is used so the same apostrophe path written above is the one read.
    ASSERT_EQ(transfere_caminho(app("RAD/O'Neil.txt")), FimTransferencia::Concluida);
    EXPECT_EQ(
        linhas(QStringLiteral("select NRIDRESP, nomefich from RAD, FicheirosRAD where CODIGOFICH=Codigo "
                              "order by NIBDEV")),
        QStringList(
            {QStringLiteral("D'ALMEIDA ç\u0081  |O'Neil.txt"), QStringLiteral("'; DROP TABLE |O'Neil.txt")}));
}

TEST_F(RadTransfer, AnyLineEndWillDo) {
    // LF, CR and CR LF each split the two lines: every pass reads 2 lines and rejects none.
    for (const QByteArray& fim : {QByteArray("\n"), QByteArray("\r"), QByteArray("\r\n")}) {
        ASSERT_EQ(transfere(QStringLiteral("R.txt"),
                            ficheiro_rad({linha_rad("123456", nib_a), linha_rad("123456", nib_b)}, fim)),
                  FimTransferencia::Concluida);
        // Each pass transfers the same NIBs again, so only the line counts are compared, not new
        // against altered.
        EXPECT_EQ(m_run->contadores().linhas, 2);
        EXPECT_EQ(m_run->contadores().nao_transferidos, 0);
    }
    // None of the three line ends raises a message.
    EXPECT_TRUE(ui.mensagens.empty());
    // The last line may have no end at all.
    ASSERT_EQ(transfere(QStringLiteral("R.txt"), linha_rad("123456", nib_c)), FimTransferencia::Concluida);
    // A single line with no line end is still read, and it goes in as one new row.
    EXPECT_EQ(contadores(), QStringLiteral("1/1/0/0"));
}

TEST_F(RadTransfer, BinaryFileIsRefusedWhole) {
    QByteArray binaria = linha_rad("123456", nib_b);
    // Assigning one byte keeps the line's length, so only the control character marks it.
    binaria[50] = '\0';
    // The short third line "x" raises no message, because the file is refused as a whole.
    EXPECT_EQ(transfere(QStringLiteral("R.bin"), ficheiro_rad({linha_rad("123456", nib_a), binaria, "x"})),
              FimTransferencia::FicheiroInvalido);
    EXPECT_EQ(ui.textos(),
              QStringList{QStringLiteral("O ficheiro R.bin não é um ficheiro de texto: a linha 2 tem "
                                         "caracteres de controlo. Nada foi transferido.")});
    EXPECT_EQ(linhas(QStringLiteral("select count(*) from RAD")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(linhas(QStringLiteral("select count(*) from FicheirosRAD")), QStringList{QStringLiteral("0")});
}

TEST_F(RadTransfer, MissingFileDoesNothing) {
    // A path with no file ends SemFicheiro without a message box.
    EXPECT_EQ(transfere_caminho(app("RAD/nada.txt")), FimTransferencia::SemFicheiro);
    EXPECT_TRUE(ui.mensagens.empty());
}

TEST_F(RadTransfer, DatabaseFailureTakesBackTheWholeRun) {
    // The database refuses the third line: nothing of the run stays, and the user is told it
    // was the database, not the file.
    recusa(QStringLiteral("INSERT"), QStringLiteral("RAD"),
           QStringLiteral("NEW.NIBDEV = '") + QString::fromLatin1(nib_c) + u'\'');
    EXPECT_EQ(transfere(QStringLiteral("R.txt"),
                        ficheiro_rad({linha_rad("123456", nib_a), linha_rad("123456", nib_b),
                                      linha_rad("123456", nib_c)})),
              FimTransferencia::FalhaBaseDados);
    // The message gives the database's own reason in brackets and says that no line of the run
    // stayed.
    EXPECT_EQ(ui.textos(),
              QStringList{QStringLiteral("Não foi possível transferir o ficheiro R.txt para a Base de "
                                         "Dados: os dados não foram aceites (recusado). Nenhuma linha "
                                         "desta transferência ficou na Base de Dados.")});
    EXPECT_EQ(linhas(QStringLiteral("select count(*) from RAD")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(linhas(QStringLiteral("select count(*) from FicheirosRAD")), QStringList{QStringLiteral("0")});
    // The log line keeps the function name, the error number and the database's text; on failure
    // all log lines are printed joined.
    EXPECT_TRUE(linhas_log().contains(QStringLiteral("FUNÇÃO TransfereDados ( Erro nr.1811 - recusado)")))
        << linhas_log().join(u'\n').toStdString();
}

TEST_F(RadTransfer, DatabaseHeldByAnotherProgramIsToldAsSuch) {
    // After bloqueia the run ends FalhaBaseDados with the message for a database used by another
    // program, still stating that no line stayed.
    bloqueia();
    EXPECT_EQ(transfere(QStringLiteral("R.txt"), ficheiro_rad({linha_rad("123456", nib_a)})),
              FimTransferencia::FalhaBaseDados);
    EXPECT_EQ(ui.textos(),
              QStringList{QStringLiteral("Não foi possível transferir o ficheiro R.txt para a Base de "
                                         "Dados: a Base de Dados está a ser utilizada por outro programa. "
                                         "Nenhuma linha desta transferência ficou na Base de Dados.")})
        << ui.textos().join(u'|').toStdString();
}

// 300 lines whose NIBs are 0 to 299 padded with zeros to 21 digits, enough for the run to call
// progress before it ends.
TEST_F(RadTransfer, CancelKeepsWhatWasTransferred) {
    QList<QByteArray> l;
    for (int i = 0; i < 300; ++i)
        l << linha_rad("123456", QByteArray::number(i).rightJustified(21, '0'));
    escreve(app("RAD/R.txt"), ficheiro_rad(l));
    // A local run is used instead of m_run, so the callback can capture it and cancel it.
    TransferenciaRad run(app("RAD/R.txt"), empresa_a());
    int chamadas = 0;
    // The callback counts its calls and cancels the run from inside the first one; 0 is passed as
    // define_progresso's second argument.
    run.define_progresso(
        [&](const ContadoresRad&) {
            ++chamadas;
            run.cancela();
        },
        0);
    auto bd = testes::ligacao();
    // Cancelada keeps the lines already done: their count is above 0 and below 300, all of them
    // new, and RAD holds exactly that many rows.
    EXPECT_EQ(run.TransfereDados(*bd), FimTransferencia::Cancelada);
    const qint64 feitas = run.contadores().linhas;
    EXPECT_GT(feitas, 0);
    EXPECT_LT(feitas, 300);
    EXPECT_EQ(run.contadores().novos, feitas);
    EXPECT_EQ(linhas(QStringLiteral("select count(*) from RAD")), QStringList{QString::number(feitas)});
    EXPECT_EQ(chamadas, 2); // once when asked, once at the end
}

// --- the file list and the table list -----------------------------------------------------

TEST_F(RadTransfer, FileListNamesTheShortLineAndListsTheOthers) {
    escreve(app("RAD/R.txt"),
            ficheiro_rad({linha_rad("123456", nib_a), "curta", linha_rad("654321", nib_b)}));
    const ListagemRad l = TrataLinha(app("RAD/R.txt"));
    EXPECT_EQ(ui.textos(), QStringList{QStringLiteral("LINHA 2 INCOMPLETA. NÃO VAI SER LISTADA!")});
    EXPECT_EQ(l.lidas, 3);
    ASSERT_EQ(l.linhas.size(), 2u);
    // Index 1 is the file's third line, because the short line was dropped.
    EXPECT_EQ(l.linhas[1].size(), 18);
    EXPECT_EQ(l.linhas[1][campo_rad::id_cred], QStringLiteral("654321"));
    EXPECT_EQ(l.linhas[1][campo_rad::nibdev], QString::fromLatin1(nib_b));
}

// linhas_rad reads back the rows of both companies, not only those of the active one. Each row has
// 20 values; index 4 holds the creditor and index 18 the file name.
TEST_F(RadTransfer, TableListHoldsEveryCompanysRows) {
    ASSERT_EQ(transfere(QStringLiteral("A.txt"), ficheiro_rad({linha_rad("123456", nib_a)})),
              FimTransferencia::Concluida);
    ASSERT_EQ(transfere(QStringLiteral("B.txt"), ficheiro_rad({linha_rad("654321", nib_b)}), empresa_b()),
              FimTransferencia::Concluida);
    auto bd = testes::ligacao();
    bool ok = false;
    // linhas_rad reports through ok whether the read succeeded.
    const auto l = linhas_rad(*bd, &ok);
    EXPECT_TRUE(ok);
    ASSERT_EQ(l.size(), 2u);
    QStringList credores;
    for (const QStringList& r : l) {
        ASSERT_EQ(r.size(), 20);
        credores << r[4] + u'|' + r[18];
    }
    // Sorted, so the test does not depend on the order linhas_rad returns.
    credores.sort();
    EXPECT_EQ(credores, QStringList({QStringLiteral("123456|A.txt"), QStringLiteral("654321|B.txt")}));
}

// The same runs on a server: each row refers to the FicheirosRAD row the server numbered for
// its line, and a creditor of another company still stops the run.
class ServerRadTransfer : public testes::BaseServidorPreparada {
protected:
    // Setup stops early when the server fixture is skipped or already failed. Otherwise it inserts
    // company A with creditor 123456 for the runs to match.
    void SetUp() override {
        BaseServidorPreparada::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_EQ(db::InsereEmpresas(m_bd, QStringLiteral("Empresa A"), QStringLiteral("123456")),
                  db::dados_feito);
    }
    // Company A as the run's active company: existe set, code "1", and the designation and
    // creditor of the inserted row.
    const db::EmpresaActiva a{true, QStringLiteral("1"), QStringLiteral("Empresa A"),
                              QStringLiteral("123456")};
};

TEST_F(ServerRadTransfer, NewLinesThenTheSameFileAgainAltersThem) {
    escreve(app("RAD/R1.txt"), ficheiro_rad({linha_rad("123456", nib_a), linha_rad("123456", nib_b)}));
    // Lists NIBDEV|CODIGOFICH in NIB order; a recordset that did not open gives an empty list.
    const auto codigos = [&] {
        QStringList out;
        auto rs = m_bd.AbreRecordSet(QStringLiteral("select NIBDEV, CODIGOFICH from RAD order by NIBDEV"));
        for (; rs && !rs->eof(); rs->moveNext())
            out << rs->texto(QStringLiteral("NIBDEV")) + u'|' + rs->texto(QStringLiteral("CODIGOFICH"));
        return out;
    };
    for (const char* esperado : {"1", "3"}) {
        TransferenciaRad run(app("RAD/R1.txt"), a);
        ASSERT_EQ(run.TransfereDados(m_bd), FimTransferencia::Concluida);
        // For "3", nib_a points at 3 and nib_b at 4.
        const qint64 primeiro = QByteArray(esperado).toLongLong();
        EXPECT_EQ(codigos(),
                  QStringList({QString::fromLatin1(nib_a) + u'|' + QString::number(primeiro),
                               QString::fromLatin1(nib_b) + u'|' + QString::number(primeiro + 1)}));
    }
    // A line whose operation code is not a number still goes in, without it.
    QByteArray sem_codigo = linha_rad("123456", nib_c);
    // Blanks the two bytes from 0-based offset 27, the field the comment above calls the operation
    // code.
    sem_codigo.replace(27, 2, "  ");
    escreve(app("RAD/R2.txt"), ficheiro_rad({sem_codigo}));
    TransferenciaRad segunda(app("RAD/R2.txt"), a);
    ASSERT_EQ(segunda.TransfereDados(m_bd), FimTransferencia::Concluida);
    const auto rs = m_bd.AbreRecordSet(QStringLiteral("select CODOPER from RAD where NIBDEV=?"),
                                       {QString::fromLatin1(nib_c)});
    ASSERT_TRUE(rs && !rs->eof());
    // The row exists and its CODOPER is null.
    EXPECT_TRUE(rs->isNull(QStringLiteral("CODOPER")));
    // Creditor 654321 under company A's designation does not match the inserted company.
    TransferenciaRad alheia(app("RAD/R1.txt"), {true, QStringLiteral("1"), QStringLiteral("Empresa A"),
                                                QStringLiteral("654321")});
    escreve(app("RAD/R1.txt"), ficheiro_rad({linha_rad("654321", nib_c)}));
    EXPECT_EQ(alheia.TransfereDados(m_bd), FimTransferencia::CredorAlheio);
    // The alien run adds nothing: the three rows from before remain.
    EXPECT_EQ(codigos().size(), 3);
}

// On a server the lines go in batches: across batch ends, with a NIB met again in the same
// batch and in a later one, each line keeps its own FicheirosRAD row, in the order of the
// lines, and the last line of a NIB is the one that stays.
TEST_F(ServerRadTransfer, ManyLinesInBatchesKeepTheirOrder) {
    const auto nib = [](int i) { return QByteArray("0035") + QByteArray::number(i).rightJustified(17, '0'); };
    QList<QByteArray> linhas;
    for (int i = 0; i < 4500; ++i) {
        const bool repetida = i == 4 || i == 2700 || i == 4499;
        linhas << linha_rad("123456", repetida ? nib(3) : nib(i),
                            i == 10 ? QByteArray("\"\\,{}NULL'x   ")
                                    : QByteArray::number(i).rightJustified(14, '0'));
    }
    escreve(app("RAD/R1.txt"), ficheiro_rad(linhas));
    TransferenciaRad run(app("RAD/R1.txt"), a);
    ASSERT_EQ(run.TransfereDados(m_bd), FimTransferencia::Concluida);
    // 4500 lines minus the 3 repeats of NIB 3 give 4497 new rows.
    EXPECT_EQ(run.contadores().novos, 4497);
    EXPECT_EQ(run.contadores().alterados, 3);
    const auto valor = [&](const QString& sql, const QVariantList& v = {}) {
        auto rs = m_bd.AbreRecordSet(sql, v);
        return rs && !rs->eof() ? rs->field(0).toString() : QStringLiteral("?");
    };
    // Every line keeps its own FicheirosRAD row, numbered 1 to 4500 in line order, even the three
    // that altered a row.
    EXPECT_EQ(valor(QStringLiteral(
                  "select count(*) || ' ' || min(codigo) || ' ' || max(codigo) from FicheirosRAD")),
              QStringLiteral("4500 1 4500"));
    EXPECT_EQ(valor(QStringLiteral("select count(*) from RAD")), QStringLiteral("4497"));
    // Line i (0-based) points at code i + 1; this is checked at the start, around index 2000 and
    // near the end.
    for (const int i : {0, 1999, 2000, 2001, 4498})
        EXPECT_EQ(valor(QStringLiteral("select codigofich || ' ' || nridresp from RAD where nibdev = ?"),
                        {QString::fromLatin1(nib(i))}),
                  QString::number(i + 1) + u' ' + QString::number(i).rightJustified(14, u'0'));
    // Whatever a field holds arrives as it was.
    EXPECT_EQ(
        valor(QStringLiteral("select nridresp from RAD where nibdev = ?"), {QString::fromLatin1(nib(10))}),
        QStringLiteral("\"\\,{}NULL'x   "));
    // The last of NIB 3's lines, 4499, wins: code 4500, its NRIDRESP, and operation code 5 as
    // linha_rad writes it.
    EXPECT_EQ(valor(QStringLiteral(
                        "select codigofich || ' ' || nridresp || ' ' || codoper from RAD where nibdev = ?"),
                    {QString::fromLatin1(nib(3))}),
              QStringLiteral("4500 00000000004499 5"));
}

// Lines of creditor 123456 from number primeiro on: each its own NIB, its NRIDRESP its number.
QList<QByteArray> linhas_numeradas(int n, int primeiro = 0) {
    QList<QByteArray> l;
    // NIBs are "0035" followed by the number padded to 17 digits (21 characters), and NRIDRESP is
    // the number padded to 14. From primeiro 0, a line's number is its FicheirosRAD code minus 1.
    for (int i = primeiro; i < primeiro + n; ++i)
        l << linha_rad("123456", QByteArray("0035") + QByteArray::number(i).rightJustified(17, '0'),
                       QByteArray::number(i).rightJustified(14, '0'));
    return l;
}

// Past the first blocks the new rows have already streamed to the server: a line of another
// creditor still keeps every line before it, a row the server refuses still takes back the whole
// run, and the connection takes the next run.
TEST_F(ServerRadTransfer, TheStreamStopsAtAnotherCreditorOrARefusedRow) {
    // One string of three counts: RAD rows, FicheirosRAD rows, and RAD rows whose CODIGOFICH finds
    // a FicheirosRAD row.
    const auto contagens = [&] {
        auto rs = m_bd.AbreRecordSet(QStringLiteral(
            "select (select count(*) from RAD) || ' ' || (select count(*) from FicheirosRAD) || ' ' || "
            "(select count(*) from RAD r join FicheirosRAD f on f.codigo = r.codigofich)"));
        return rs && !rs->eof() ? rs->field(0).toString() : QStringLiteral("?");
    };
    // 2000 good lines, then creditor 654321, then 10 more from number 5000 that are never reached.
    QList<QByteArray> l = linhas_numeradas(2000);
    l << linha_rad("654321", nib_c) << linhas_numeradas(10, 5000);
    escreve(app("RAD/R1.txt"), ficheiro_rad(l));
    TransferenciaRad alheia(app("RAD/R1.txt"), a);
    EXPECT_EQ(alheia.TransfereDados(m_bd), FimTransferencia::CredorAlheio);
    // All 2000 lines before the alien one stay, each joined to its FicheirosRAD row.
    EXPECT_EQ(alheia.contadores().novos, 2000);
    EXPECT_EQ(contagens(), QStringLiteral("2000 2000 2000"));

    ASSERT_TRUE(
        m_bd.ExecutarCmd(QStringLiteral("create function recusa() returns trigger language plpgsql as "
                                        "$$ begin raise exception 'recusado'; end $$")));
    ASSERT_TRUE(
        m_bd.ExecutarCmd(QStringLiteral("create trigger recusa before insert on RAD for each row "
                                        "when (new.nridresp = '00000000011500') execute function recusa()")));
    escreve(app("RAD/R2.txt"), ficheiro_rad(linhas_numeradas(3000, 10000)));
    TransferenciaRad recusada(app("RAD/R2.txt"), a);
    EXPECT_EQ(recusada.TransfereDados(m_bd), FimTransferencia::FalhaBaseDados);
    // motivo() holds the reason shown to the user, with the database's text in brackets.
    EXPECT_EQ(recusada.motivo(), QStringLiteral("os dados não foram aceites (recusado)."));
    // The refusal deep in the file takes back all of R2: the counts are those left by the first
    // run.
    EXPECT_EQ(contagens(), QStringLiteral("2000 2000 2000"));

    ASSERT_TRUE(m_bd.ExecutarCmd(QStringLiteral("drop trigger recusa on RAD")));
    TransferenciaRad outra(app("RAD/R2.txt"), a);
    // With the trigger dropped, the same connection and file give 3000 more rows, 5000 in each
    // count.
    EXPECT_EQ(outra.TransfereDados(m_bd), FimTransferencia::Concluida);
    EXPECT_EQ(contagens(), QStringLiteral("5000 5000 5000"));
}

// The FicheirosRAD numbers are taken for the lines the file held when the run began; lines
// written to it meanwhile get numbers too, still in the order of the lines.
TEST_F(ServerRadTransfer, LinesWrittenToTheFileWhileItIsReadGetNumbersToo) {
    const QString caminho = app("RAD/R1.txt");
    // 1000 lines are in the file when the run starts.
    escreve(caminho, ficheiro_rad(linhas_numeradas(1000)));
    TransferenciaRad run(caminho, a);
    bool juntou = false;
    // On the first progress call only, 6000 more lines numbered 1000 to 6999 are appended; juntou
    // stops later calls from appending again.
    run.define_progresso(
        [&](const ContadoresRad&) {
            if (juntou)
                return;
            QFile f(caminho);
            ASSERT_TRUE(f.open(QIODevice::Append));
            f.write(ficheiro_rad(linhas_numeradas(6000, 1000)));
            juntou = true;
        },
        0);
    ASSERT_EQ(run.TransfereDados(m_bd), FimTransferencia::Concluida);
    // All 7000 lines, the appended ones included, go in as new.
    EXPECT_EQ(run.contadores().novos, 7000);
    // Codes run from 1 to 7000 and every RAD row has CODIGOFICH = NRIDRESP + 1, so the numbering
    // follows line order across the appended part.
    auto rs = m_bd.AbreRecordSet(QStringLiteral(
        "select (select count(*) || ' ' || min(codigo) || ' ' || max(codigo) from FicheirosRAD) || ' ' || "
        "(select count(*) from RAD where codigofich = cast(nridresp as bigint) + 1)"));
    ASSERT_TRUE(rs && !rs->eof());
    EXPECT_EQ(rs->field(0).toString(), QStringLiteral("7000 1 7000 7000"));
}

} // namespace
} // namespace quorvel::sdd
