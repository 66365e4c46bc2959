/*
 * Drives the listar and importar actions of the fornecedores and pessoal subcommands of
 * quorvel-cli as separate processes against the fixture's database. It checks the stored records,
 * the text and CSV printed, the per-line refusal messages and the exit statuses. CliTerceiros
 * supplies the runner, a builder of supplier CSV lines with correct check digits, and a helper
 * that writes CSV into TMP/entrada.csv. Records a test needs beforehand are written directly with
 * parties functions, in their own scope, before any command runs. The round trips rely on importar
 * accepting unchanged the CSV that listar --csv produces.
 */
#include "app/Config.h"
#include "parties/TerceirosTeste.h"

#include "app/Encoding.h"

#include <QProcess>
#include <QProcessEnvironment>

using namespace quorvel;
using quorvel::testes::TerceirosTest;

namespace {

// Header of a supplier CSV: 15 column names separated by ';' and ended by CRLF. It is the same
// header listar --csv writes after its byte order mark.
const QByteArray cabecalho_fornecedores = "Codigo;nome;morada;cpostal;cpostal2;localidade;pais;referencia1;"
                                          "referencia2;importancia;banco;balcao;conta;"
                                          "chdgt;act_economica\r\n";

class CliTerceiros : public TerceirosTest {
protected:
    // Standard output stays as raw bytes so that CSV exports can be compared byte for byte, while
    // standard error is decoded from UTF-8.
    struct Saida {
        int codigo;
        QByteArray out;
        QString err;
    };
    Saida corre(const QStringList& args) {
        // The network user is saved before every run. Each run inherits the test's environment and
        // gets two minutes to finish.
        EXPECT_TRUE(quorvel::app::grava_rede_utilizador(QStringLiteral("VRZ")));
        QProcess p;
        p.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        p.start(QStringLiteral(QUORVEL_CLI_PATH), args);
        EXPECT_TRUE(p.waitForFinished(120000));
        return {p.exitCode(), p.readAllStandardOutput(), QString::fromUtf8(p.readAllStandardError())};
    }
    // A supplier line with a right NIB (bank 0035, branch 0001).
    static QByteArray linha(const QByteArray& codigo, const QByteArray& nome,
                            const QByteArray& importancia = "12,5", const QByteArray& conta = "12345678901") {
        // The account is zero-padded on the left to 11 digits before the check digits are computed
        // over bank, branch and account; conta "0" gives 00350001 followed by eleven zeros. A
        // longer account is not cut, so the 13-digit one in the refusal test stays 13 digits.
        const QByteArray cd = banking::calcula_nib(QStringLiteral("00350001") +
                                                   QString::fromLatin1(conta).rightJustified(11, u'0'))
                                  .toLatin1();
        // Fields are in the order of cabecalho_fornecedores. cpostal2 is left empty, and the
        // amount defaults to 12,5 with a decimal comma.
        return codigo + ";" + nome + ";Rua 1;1100;;Lisboa;Portugal;R1;R2;" + importancia + ";0035;0001;" +
               conta + ";" + cd + ";Comércio\r\n";
    }
    QString ficheiro(const QByteArray& bytes) {
        // Every call overwrites the same file, so each import reads only the bytes given last.
        const QString f = app(QStringLiteral("TMP/entrada.csv"));
        escreve(f, bytes);
        return f;
    }
};

TEST_F(CliTerceiros, ImportListAndRoundTripByteForByte) {
    // The first name is a quoted field holding ';' and doubled quotes. The trailing empty line is
    // not counted as a record, as the two inserts show.
    const QByteArray csv = cabecalho_fornecedores + linha("F1", "\"D'Almeida; Filhos \"\"Lda\"\"\"") +
                           linha("007", "Conceição", "0") + "\r\n";
    auto s = corre({QStringLiteral("fornecedores"), QStringLiteral("importar"), ficheiro(csv)});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    EXPECT_EQ(s.out, QByteArray("Inseridos: 2\nActualizados: 0\n"));
    // Traced from the input: the doubled quotes come back single and the empty cpostal2 is stored
    // as 000. The amounts 12,5 and 0 become 12.5 and 0.0, and Conceição loses its accents in the
    // name.
    EXPECT_EQ(linhas(QStringLiteral("fornecedores"),
                     QStringLiteral("nome || '|' || cpostal2 || '|' || importancia")),
              (QStringList{QStringLiteral("007|1|Conceicao|000|0.0"),
                           QStringLiteral("F1|1|D'Almeida; Filhos \"Lda\"|000|12.5")}));

    s = corre({QStringLiteral("fornecedores"), QStringLiteral("listar")});
    EXPECT_EQ(s.codigo, 0);
    const QStringList tabela = QString::fromUtf8(s.out).split(u'\n');
    // The plain listing starts with a header row and then the records, with 007 first.
    EXPECT_TRUE(primeiro_de(tabela).startsWith(QStringLiteral("Código  Nome ")));
    EXPECT_TRUE(tabela.value(1).startsWith(QStringLiteral("007     Conceicao ")));

    const auto exportado =
        corre({QStringLiteral("fornecedores"), QStringLiteral("listar"), QStringLiteral("--csv")});
    ASSERT_EQ(exportado.codigo, 0);
    // The export starts with the UTF-8 byte order mark, then the same header the import read. It
    // writes the amount with two decimals (12,50) and cpostal2 as 000.
    EXPECT_TRUE(exportado.out.startsWith("\xEF\xBB\xBF" + cabecalho_fornecedores));
    EXPECT_TRUE(exportado.out.contains(
        "F1;\"D'Almeida; Filhos \"\"Lda\"\"\";Rua 1;1100;000;Lisboa;Portugal;R1;R2;12,50;"));

    // Into the other company, and out again: the same bytes.
    activa(2);
    // After activa(2) the two codes are inserted afresh for the other company, and that company's
    // export must equal the first one byte for byte.
    s = corre({QStringLiteral("fornecedores"), QStringLiteral("importar"), ficheiro(exportado.out)});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    const auto de_novo =
        corre({QStringLiteral("fornecedores"), QStringLiteral("listar"), QStringLiteral("--csv")});
    EXPECT_EQ(de_novo.out, exportado.out);

    // Read back over itself with --actualizar: nothing changes.
    s = corre({QStringLiteral("fornecedores"), QStringLiteral("importar"), QStringLiteral("--actualizar"),
               ficheiro(exportado.out)});
    // With --actualizar the existing codes are matched, so both lines count as updates and a new
    // export is unchanged.
    EXPECT_EQ(s.out, QByteArray("Inseridos: 0\nActualizados: 2\n"));
    EXPECT_EQ(corre({QStringLiteral("fornecedores"), QStringLiteral("listar"), QStringLiteral("--csv")}).out,
              exportado.out);
}

// An address with line breaks goes out as one quoted field spanning lines and comes back
// the same: the rows are left as they were.
TEST_F(CliTerceiros, LineBreaksInAFieldSurviveTheRoundTrip) {
    {
        db::clsBaseDados bd;
        ASSERT_TRUE(abre(bd));
        // One address has a bare LF and the other CRLF; both must be stored as given.
        for (const auto& [codigo, morada] :
             {std::pair{"M1", "Rua 1\nAndar 2"}, std::pair{"M2", "Rua 2\r\n3.º Esq."}}) {
            parties::Registo r = registo(QLatin1String(codigo));
            r.morada = QString::fromUtf8(morada);
            // Each record is checked with verifica as an insert before it is saved directly.
            ASSERT_TRUE(
                parties::verifica(parties::tabela_fornecedores(), r, parties::op_inserir, QString(), nullptr)
                    .ok());
            ASSERT_TRUE(parties::grava_registo(bd, parties::tabela_fornecedores(), 1, r, QString()).gravado);
        }
    }
    // Every column is wrapped in quote() on SQLite or quote_nullable() on the server, so a row's
    // text shows NULLs and line breaks exactly. Two snapshots can then be compared as plain
    // strings.
    QStringList colunas;
    for (const parties::Coluna& c : parties::tabela_fornecedores().colunas)
        colunas << (em_servidor() ? QStringLiteral("quote_nullable(") : QStringLiteral("quote(")) + c.nome +
                       u')';
    const QStringList antes =
        linhas(QStringLiteral("fornecedores"), colunas.join(QStringLiteral(" || '|' || ")));
    ASSERT_EQ(antes.size(), 2);
    // The second row must hold the CRLF address literally, which shows the snapshot keeps the line
    // break.
    ASSERT_TRUE(antes[1].contains(QStringLiteral("'Rua 2\r\n3.º Esq.'"))) << antes[1].toStdString();

    const auto exportado =
        corre({QStringLiteral("fornecedores"), QStringLiteral("listar"), QStringLiteral("--csv")});
    ASSERT_EQ(exportado.codigo, 0);
    // The bare-LF address is exported as one quoted field spanning two lines.
    EXPECT_TRUE(exportado.out.contains(";\"Rua 1\nAndar 2\";"));
    const auto s = corre({QStringLiteral("fornecedores"), QStringLiteral("importar"),
                          QStringLiteral("--actualizar"), ficheiro(exportado.out)});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    EXPECT_EQ(s.out, QByteArray("Inseridos: 0\nActualizados: 2\n"));
    // After the re-import every column of both rows is unchanged, the CRLF and LF addresses alike.
    EXPECT_EQ(linhas(QStringLiteral("fornecedores"), colunas.join(QStringLiteral(" || '|' || "))), antes);
}

// A supplier written back from an order line has no name: what listar --csv writes of it
// is read back by importar --actualizar, the record still without a name; a name is still
// required of a new code.
TEST_F(CliTerceiros, AnIncompleteSupplierMakesTheRoundTrip) {
    {
        db::clsBaseDados bd;
        ASSERT_TRUE(abre(bd));
        // INC1 is accepted through insere_incompleto with an empty name, while C1 goes through
        // verifica and grava_registo as usual.
        parties::Registo r = registo(QStringLiteral("INC1"));
        r.nome.clear();
        ASSERT_TRUE(parties::insere_incompleto(bd, parties::tabela_fornecedores(), 1, r, false));
        parties::Registo completo = registo(QStringLiteral("C1"));
        ASSERT_TRUE(parties::verifica(parties::tabela_fornecedores(), completo, parties::op_inserir,
                                      QString(), nullptr)
                        .ok());
        ASSERT_TRUE(
            parties::grava_registo(bd, parties::tabela_fornecedores(), 1, completo, QString()).gravado);
    }
    const auto exportado =
        corre({QStringLiteral("fornecedores"), QStringLiteral("listar"), QStringLiteral("--csv")});
    ASSERT_EQ(exportado.codigo, 0);
    const auto s = corre({QStringLiteral("fornecedores"), QStringLiteral("importar"),
                          QStringLiteral("--actualizar"), ficheiro(exportado.out)});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    EXPECT_EQ(s.out, QByteArray("Inseridos: 0\nActualizados: 2\n"));
    // coalesce turns a null name into '', so INC1 ends with an empty last field whether its name
    // is null or empty.
    EXPECT_EQ(linhas(QStringLiteral("fornecedores"), QStringLiteral("codigo || '|' || coalesce(nome, '')")),
              (QStringList{QStringLiteral("C1|1|C1|D'Almeida & Filhos"), QStringLiteral("INC1|1|INC1|")}));
    // A complete record keeps needing its name, and so does a new code.
    QByteArray sem_nomes = exportado.out;
    // Blanking that name changes only C1's line, since INC1 had no name. The import is then
    // refused with status 1 because a complete record lacks its name.
    sem_nomes.replace("D'Almeida & Filhos", "");
    const auto recusado = corre({QStringLiteral("fornecedores"), QStringLiteral("importar"),
                                 QStringLiteral("--actualizar"), ficheiro(sem_nomes)});
    EXPECT_EQ(recusado.codigo, 1);
    EXPECT_TRUE(recusado.err.contains(QStringLiteral("Introduza o nome."))) << recusado.err.toStdString();
}

// Each refused line is named with the screen's message; nothing is written unless every line passes.
TEST_F(CliTerceiros, RefusedLinesWriteNothing) {
    struct Caso {
        const char* caso;
        QByteArray csv;
        QString erros;
    };
    const Caso casos[] = {
        {"unknown column", "Codigo;nome;xpto\r\n", QStringLiteral("linha 1: coluna desconhecida: xpto.\n")},
        {"missing column",
         cabecalho_fornecedores.left(cabecalho_fornecedores.indexOf(";act_economica")) + "\r\n",
         QStringLiteral("linha 1: falta a coluna act_economica.\n")},
        {"too many fields",
         cabecalho_fornecedores + linha("A", "Um") + linha("B", "Dois").replace("\r\n", ";x\r\n"),
         QStringLiteral("linha 3: a linha tem 16 campos e o cabeçalho 15.\n")},
        {"byte of no encoding", cabecalho_fornecedores + linha("A", "Um") + linha("B", "Dois\x81"),
         QStringLiteral("linha 3: o byte 0x81 não é UTF-8 nem Windows-1252.\n")},
        {"the screen's checks",
         cabecalho_fornecedores + linha("A", "Um") + linha("", "Dois") + linha("C", "") +
             linha("D", "Quatro", "") + linha("E", "Cinco", "1", "0") + linha("A", "Outra vez") +
             linha("F", "Seis", "1", "1234567890123"),
         QStringLiteral(
             "linha 3: Introduza o código do Fornecedor.\nlinha 4: Introduza o nome.\n"
             "linha 5: Importância não preenchida ou incorrecta!\nlinha 6: Introduza o número da conta\n"
             "linha 7: Código já existente, atribua um código novo.\nlinha 8: Conta: no máximo 11 "
             "caracteres.\n")},
        // Control characters never reach the database, the address's line break aside;
        // an amount must fit the bank file's field.
        {"control characters and amounts",
         cabecalho_fornecedores + linha(QByteArray("A\0B", 3), "Um") + linha("T", "Dois\tTabs") +
             linha("E", "Tr\x1b[2Js") + linha("M", "Morada", "100000000000") +
             linha("Q", "Quebra").replace("Rua 1", "\"Rua 1\r\nAndar 2\""),
         QStringLiteral("linha 2: Código: não são aceites caracteres de controlo.\n"
                        "linha 3: Nome: não são aceites caracteres de controlo.\n"
                        "linha 4: Nome: não são aceites caracteres de controlo.\n"
                        "linha 5: Importância superior ao máximo permitido (99 999 999 999,99).\n"
                        "Nada foi gravado: 4 linha(s) recusada(s).")},
        {"code of the company", cabecalho_fornecedores + linha("X9", "Um"),
         QStringLiteral("linha 2: Código já existente, atribua um código novo.\n")},
    };
    {
        // X9 is stored before the cases, so it is the one row every refused import must leave
        // behind, and the last case clashes with it.
        db::clsBaseDados bd;
        ASSERT_TRUE(abre(bd));
        parties::Registo r = registo(QStringLiteral("X9"));
        ASSERT_TRUE(
            parties::verifica(parties::tabela_fornecedores(), r, parties::op_inserir, QString(), nullptr)
                .ok());
        ASSERT_TRUE(parties::grava_registo(bd, parties::tabela_fornecedores(), 1, r, QString()).gravado);
    }
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        // Each import must fail with status 1, print nothing on standard output and leave the
        // table at its one prior row.
        const auto s = corre({QStringLiteral("fornecedores"), QStringLiteral("importar"), ficheiro(c.csv)});
        EXPECT_EQ(s.codigo, 1);
        // Messages are matched as a prefix of standard error. In the control-characters case, the
        // line whose quoted address spans CRLF passes, so 4 of its 5 lines are refused.
        EXPECT_TRUE(s.err.startsWith(c.erros)) << s.err.toStdString();
        EXPECT_TRUE(s.out.isEmpty());
        EXPECT_EQ(linhas(QStringLiteral("fornecedores")).size(), 1);
    }
}

// A spreadsheet's Windows-1252 export is read as such; an address keeps its accents.
TEST_F(CliTerceiros, StaffFromWindows1252) {
    const QString texto = QStringLiteral(
        "codigo;NOME;morada;cpostal;cpostal2;localidade;data_admissao;funcao;vencimento;banco;balcao;conta;"
        "chdgt;"
        "referencia1;referencia2\r\n"
        "P1;João;Praça da Conceição;1000;;Lisboa;2003-02-28;Técnico;1250,75;0035;0001;12345678901;%1;;\r\n"
        "P2;Ana;;;;;2003-02-30;;1;0035;0001;12345678901;%1;;\r\n");
    // Both staff lines use the same bank, branch and account, so one check-digit string fills both
    // %1.
    const QString cd = banking::calcula_nib(QStringLiteral("0035000112345678901"));
    // para_cp1252 turns the text into Windows-1252 bytes before it is written, so the import must
    // recognise that encoding to keep the accents.
    auto s = corre(
        {QStringLiteral("pessoal"), QStringLiteral("importar"), ficheiro(app::para_cp1252(texto.arg(cd)))});
    EXPECT_EQ(s.codigo, 1);
    EXPECT_EQ(s.err.section(u'\n', 0, 0), QStringLiteral("linha 3: Data de admissão inválida."));

    // section keeps only the header and the P1 line. The CRLF is added back so the last line ends
    // like the others.
    s = corre({QStringLiteral("pessoal"), QStringLiteral("importar"),
               ficheiro(app::para_cp1252(texto.arg(cd).section(QStringLiteral("\r\n"), 0, 1) +
                                         QStringLiteral("\r\n")))});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    // The name loses its accents (João becomes Joao) while the address keeps them. The empty
    // cpostal2 stays empty here, and 1250,75 is stored as 1250.75.
    EXPECT_EQ(
        linhas(QStringLiteral("pessoal"),
               QStringLiteral(
                   "nome || '|' || morada || '|' || cpostal2 || '|' || data_admissao || '|' || vencimento")),
        QStringList{QStringLiteral("P1|1|Joao|Praça da Conceição||2003-02-28|1250.75")});
}

TEST_F(CliTerceiros, ArgumentsAndEnvironmentFaults) {
    struct Caso {
        QStringList args;
        int codigo;
        QString erro;
    };
    // Argument faults give 64 and an unreadable file gives 3. Each message starts with the program
    // name and is matched as a prefix of standard error.
    const Caso casos[] = {
        {{QStringLiteral("pessoal")},
         64,
         QStringLiteral("quorvel-cli: pessoal precisa de listar ou importar\n")},
        {{QStringLiteral("pessoal"), QStringLiteral("apagar")},
         64,
         QStringLiteral("quorvel-cli: acção desconhecida: apagar\n")},
        {{QStringLiteral("pessoal"), QStringLiteral("importar")},
         64,
         QStringLiteral("quorvel-cli: pessoal importar precisa de FICHEIRO.csv\n")},
        {{QStringLiteral("fornecedores"), QStringLiteral("listar"), QStringLiteral("--actualizar")},
         64,
         QStringLiteral("quorvel-cli: opção desconhecida: --actualizar\n")},
        {{QStringLiteral("fornecedores"), QStringLiteral("listar"), QStringLiteral("x")},
         64,
         QStringLiteral("quorvel-cli: argumento a mais: x\n")},
        {{QStringLiteral("fornecedores"), QStringLiteral("importar"), QStringLiteral("/nao/existe.csv")},
         3,
         QStringLiteral("quorvel-cli: não foi possível ler /nao/existe.csv")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const auto s = corre(c.args);
        EXPECT_EQ(s.codigo, c.codigo);
        EXPECT_TRUE(s.err.startsWith(c.erro)) << s.err.toStdString();
    }
    {
        db::clsBaseDados bd;
        ASSERT_TRUE(abre(bd));
        // Deactivating every company and choosing 0 leaves no active company, so the next command
        // must stop with 4 and this exact message.
        ASSERT_TRUE(bd.ExecutarCmd(QStringLiteral("update empresas set Activa = FALSE")));
        escolhe_empresa(0);
    }
    const auto s = corre({QStringLiteral("fornecedores"), QStringLiteral("listar")});
    EXPECT_EQ(s.codigo, 4);
    EXPECT_EQ(s.err, QStringLiteral("quorvel-cli: não há empresa activa: escolha uma em \"Selecção de "
                                    "Empresas\" ou com quorvel-cli empresas activar CODIGO\n"));
}

} // namespace
