/*
 * Tests copying data from old databases (Jet .mdb/.accdb files or older SQLite databases of the
 * application) into the terminal database. le_jet reads named tables into recordsets.
 * reconhece_base_antiga classifies a file by its content. TransferenciaBD is built from a source
 * path and the active company, run by executa on a connection with the terminal path, and copies
 * table by table. It keeps per-table results, the path of a backup made first, and an error text.
 * The fixture helpers (copia, jet, app, linhas, conta, linhas_log) prepare files and read the
 * outcome back, so each test checks rows, counts, log lines and progress.
 */
#include "db/TransferenciaTeste.h"

#include "app/Estado.h"
#include "db/LeitorJet.h"
#include "db/TransferenciaBD.h"

#include <QDir>

using namespace quorvel;
using namespace quorvel::testes;

namespace {

// Expected rows, "{50}" standing for the 50 blanks of an empty filler.
QStringList lista(std::initializer_list<const char*> linhas) {
    QStringList out;
    for (const char* l : linhas)
        out << QString::fromUtf8(l).replace(QStringLiteral("{50}"), QString(50, u' '));
    return out;
}

class DatabaseTransfer : public TransferenciaTest {
protected:
    // Opens a fresh connection for each run and targets the terminal database path held in the
    // application state.
    db::FimTransferenciaBD transfere(db::TransferenciaBD& t) {
        auto bd = ligacao();
        return t.executa(*bd, app::estado().base_dados_terminal);
    }
    // "tabela:copiados/existentes/recusados" per table, or "tabela:falhou".
    static QStringList contagens(const db::TransferenciaBD& t) {
        // Entries follow the order of resultados(), which the expected lists take as the order the
        // tables are copied in.
        QStringList out;
        for (const auto& r : t.resultados())
            out << r.tabela + u':' +
                       (r.falhou
                            ? QStringLiteral("falhou")
                            : QStringLiteral("%1/%2/%3").arg(r.copiados).arg(r.existentes).arg(r.recusados));
        return out;
    }
};

db::EmpresaActiva activa(const QString& codigo) {
    // Active company with the given code and the name "Empresa Actual", as created in the
    // destination by the tests that use it, with an empty last field.
    return {true, codigo, QStringLiteral("Empresa Actual"), QString()};
}

TEST(JetReader, TellsNullFromEmptyAndReadsNumbersExactly) {
    const db::LeituraJet l =
        db::le_jet(jet("TERMINAL.MDB"), {QStringLiteral("clientes"), QStringLiteral("nada")});
    ASSERT_TRUE(l.lida) << l.erro.toStdString();
    // A requested table the file lacks is left out of the map rather than given an empty
    // recordset.
    EXPECT_FALSE(l.tabelas.contains(QStringLiteral("nada")));
    db::Recordset rs = l.tabelas.value(QStringLiteral("clientes"));
    ASSERT_EQ(rs.count(), 4);
    EXPECT_EQ(rs.texto(QStringLiteral("nome")), QStringLiteral("Maria D'Assunção Simões"));
    // First row: referencia2 is present and the amount reads back as the exact double 25.5; the
    // second row has both NULL and an integer company code as qint64.
    EXPECT_FALSE(rs.isNull(QStringLiteral("referencia2")));
    EXPECT_EQ(rs.field(QStringLiteral("importancia")), QVariant(25.5));
    rs.moveNext();
    EXPECT_TRUE(rs.isNull(QStringLiteral("referencia2")));
    EXPECT_TRUE(rs.isNull(QStringLiteral("importancia")));
    EXPECT_EQ(rs.field(QStringLiteral("CodigoEmpr")), QVariant(qint64(1)));
    rs.moveNext();
    rs.moveNext();
    // Fourth row: an empty text is kept distinct from NULL.
    EXPECT_FALSE(rs.isNull(QStringLiteral("referenciaNormalizada")));
    EXPECT_EQ(rs.texto(QStringLiteral("referenciaNormalizada")), QString());
}

TEST_F(DatabaseTransfer, RecognisesTheFileByItsContent) {
    // The SQLite copy gets an .MDB name and the text file a TERMINAL.MDB name, so the extension
    // cannot decide the type; the ACE file is only a header with its marker at offset 4, and a
    // missing file is unknown.
    const QString sqlite = copia(app::estado().base_dados_terminal, QStringLiteral("QTL.MDB"));
    const QString texto = app(QStringLiteral("antigas/TERMINAL.MDB"));
    escreve(texto, "Codigo;nome\r\n1;Ana\r\n");
    const QString ace = app(QStringLiteral("antigas/novo.accdb"));
    escreve(ace, QByteArray(4, '\0') + "Standard ACE DB" + QByteArray(100, '\0'));
    const struct {
        QString ficheiro;
        db::TipoBaseAntiga tipo;
    } casos[] = {
        {jet("TERMINAL.MDB"), db::TipoBaseAntiga::Jet},
        {sqlite, db::TipoBaseAntiga::SQLite},
        {ace, db::TipoBaseAntiga::Jet},
        {texto, db::TipoBaseAntiga::Desconhecida},
        {app(QStringLiteral("antigas/nada.mdb")), db::TipoBaseAntiga::Desconhecida},
    };
    for (const auto& c : casos)
        EXPECT_EQ(db::reconhece_base_antiga(c.ficheiro), c.tipo) << c.ficheiro.toStdString();
}

TEST_F(DatabaseTransfer, FromTerminalMdbRowByRowThenAgain) {
    const QString e = empresa(QStringLiteral("Empresa Actual"), QStringLiteral("Null"), true);
    ASSERT_EQ(e, QStringLiteral("1"));
    // A RAD file of this database holds the number one of the old files has.
    executa(QStringLiteral("insert into FicheirosRAD (Codigo, nomefich, data) values (4, 'daqui.RAD', "
                           "'2026-12-01 08:00:00')"));
    // The same copied source is used again for the second run below.
    const QString origem = copia(jet("TERMINAL.MDB"), QStringLiteral("TERMINAL.MDB"));
    db::TransferenciaBD t(origem, activa(e));
    ASSERT_EQ(transfere(t), db::FimTransferenciaBD::Concluida) << t.erro().toStdString();
    // A file named TERMINAL.MDB is read with the current table names; the QTL.MDB test shows the
    // other case.
    EXPECT_FALSE(t.nomes_qtl());
    // empresas 1/0/1: one company copied and company 1 refused because the destination has it.
    // clientes 3/1/0: the second source row with code 1001 is found as existing once the first was
    // written into the active company.
    EXPECT_EQ(texto(contagens(t)),
              texto(lista({"empresas:1/0/1", "clientes:3/1/0", "pessoal:3/0/0", "fornecedores:3/0/0",
                           "contas:2/0/0", "FicheirosRAD:2/0/0", "rad:5/0/0"})));
    EXPECT_TRUE(t.algum_escrito());
    // Index 0 is empresas, following the table order above.
    EXPECT_EQ(t.resultados()[0].resultado, db::copia_escrita);

    // Company 1 exists: refused and logged; company 2 keeps its "Null" text and its flag.
    EXPECT_EQ(texto(linhas(QStringLiteral(
                  "select CodigoEmpr, DesignacaoEmpr, Id_Cred, Activa from empresas order by 1"))),
              texto(lista({"1|Empresa Actual|Null|1", "2|Confecções Sant'Ana, Lda.|Null|0"})));
    // Every client goes to the active company; the second 1001 is then present. A NULL text
    // arrives as "", the postal code's second part as "000" and the amount as 0.
    EXPECT_EQ(texto(linhas(QStringLiteral(
                  "select codigo, nome, cpostal2, pais, referencia1, referencia2, referenciaNormalizada, "
                  "importancia, "
                  "act_economica, typeof(referencia2), CodigoEmpr from clientes order by codigo"))),
              texto(lista({"1001|Maria D'Assunção Simões|000|Portugal|000004711||00000471149|0|Comércio a "
                           "retalho|text|1",
                           "1002|José Araújo Magalhães|000|Portugal|000004712|||0||text|1",
                           "1003|Padaria Pão Quente, Lda.|000||000123456|CONTRATO 88/2005|00012345695|0|"
                           "Panificação|text|1"})));
    // Banking fields keep their leading zeros as text, and the filler keeps its 50 blanks.
    EXPECT_EQ(texto(linhas(QStringLiteral(
                  "select morada, localidade, banco, balcao, conta, chdgt, filler from clientes "
                  "where codigo='1001'"))),
              texto(QStringList{
                  QStringLiteral("Rua da Conceição, nº 45, 2º Esq.|Lisboa|0035|0697|00098765432|51|") +
                  QString(50, u' ')}));
    // The second staff row keeps its date in the form it had in the file.
    EXPECT_EQ(texto(linhas(
                  QStringLiteral("select codigo, nome, cpostal2, data_admissao, funcao, vencimento, chdgt, "
                                 "CodigoEmpr from pessoal order by codigo"))),
              texto(lista({"001|Ana Conceição Falcão|000|1998-03-02|Técnica de contas|1234.5|44|1",
                           "002|Sebastião Lourenço|000|01-01-1900|Motorista|850|98|1",
                           "003|Célia Gonçalves D'Orey|000|2003-11-17|Costureira|2310.75|51|1"})));
    EXPECT_EQ(
        texto(linhas(QStringLiteral("select codigo, nome, morada, referencia1, referencia2, importancia, "
                                    "act_economica, filler, CodigoEmpr from fornecedores order by codigo"))),
        texto(lista({"F01|Gráfica D'Almeida & Filhos, Lda.|Rua Cândido dos Reis, 112|FORN-2006-01||0|Artes "
                     "gráficas|{50}|1",
                     "F02|Transportes Estêvão & Gusmão, S.A.|Estrada Nacional 10, km 3|||0|Transportes "
                     "rodoviários||1",
                     "F03|Fábrica de Açúcar Conceição||||0||{50}|1"})));
    // Accounts keep their own company codes, 1 and 2, unlike clients and staff, which all go to
    // the active company.
    EXPECT_EQ(texto(linhas(QStringLiteral("select Id, CodigoEmpr from contas order by Id"))),
              texto(lista({"1|1", "3|2"})));
    // The old files get numbers of this database...
    EXPECT_EQ(
        texto(linhas(QStringLiteral("select Codigo, nomefich, data from FicheirosRAD order by Codigo"))),
        texto(lista({"4|daqui.RAD|2026-12-01 08:00:00", "5|06031501.RAD|2006-03-15 10:42:17",
                     "6|06041201.RAD|2006-04-12 09:05:51"})));
    // ...and the authorisations name their own files by them.
    EXPECT_EQ(
        texto(linhas(QStringLiteral("select f.nomefich, count(*), min(ID_CRED), min(CODOPER), min(CODMOEDA), "
                                    "count(distinct NIBDEV) from RAD r join FicheirosRAD f on f.Codigo = "
                                    "r.CODIGOFICH group by 1 order by 1"))),
        texto(lista({"06031501.RAD|3|104213|1|EUR|3", "06041201.RAD|2|104213|1|EUR|2"})));
    // Joins authorisations to clients by account (11 characters from position 9 of NIBDEV) and
    // normalised reference; two rows match.
    EXPECT_EQ(texto(linhas(QStringLiteral(
                  "select count(*) from RAD r join clientes c on c.conta = substr(r.NIBDEV, 9, "
                  "11) and r.NUM_AUT = c.referenciaNormalizada"))),
              texto(QStringList{QStringLiteral("2")}));
    const QStringList log = linhas_log();
    // A refused company is logged with its full INSERT statement, and an existing client with the
    // lookup that found it.
    EXPECT_TRUE(log.contains(QStringLiteral("Erro na inserção de empresas:<INSERT INTO empresas (CodigoEmpr, "
                                            "DesignacaoEmpr, Id_Cred, Activa) VALUES "
                                            "(1, 'Cooperativa Agrícola de São Brás, CRL', '104213', 0)>")))
        << log.join(u'\n').toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral(
        "Existe registo na table clientes:<Select * from Clientes where codigo='1001' and codigoempr=1>")));

    // Again: nothing but the authorisations is written, and the companies are tried again.
    db::TransferenciaBD outra(origem, activa(e));
    // Second run: every table except rad finds its rows already present, both companies are
    // refused again, and the five authorisations are written once more.
    ASSERT_EQ(transfere(outra), db::FimTransferenciaBD::Concluida);
    EXPECT_EQ(texto(contagens(outra)),
              texto(lista({"empresas:0/0/2", "clientes:0/4/0", "pessoal:0/3/0", "fornecedores:0/3/0",
                           "contas:0/2/0", "FicheirosRAD:0/2/0", "rad:5/0/0"})));
    // Ten rows: five from each run.
    EXPECT_EQ(conta(QStringLiteral("RAD")), 10);
    EXPECT_TRUE(linhas_log().contains(QStringLiteral(
        "Existe registo na tabela pessoal:<Select * from pessoal where codigo='002' and codigoempr=1>")));
}

TEST_F(DatabaseTransfer, FromQtlMdbWithTheOlderNamesAndNoActiveCompany) {
    const QString origem = copia(jet("QTL.MDB"), QStringLiteral("QTL.MDB"));
    // No active company is given: companies keep their Activa flags from the file and clients get
    // company code 0.
    db::TransferenciaBD t(origem, db::EmpresaActiva{});
    ASSERT_EQ(transfere(t), db::FimTransferenciaBD::Concluida) << t.erro().toStdString();
    // The QTL.MDB name selects the older table names.
    EXPECT_TRUE(t.nomes_qtl());
    EXPECT_EQ(texto(contagens(t)),
              texto(lista({"empresas:2/0/0", "clientes:3/1/0", "pessoal:3/0/0", "fornecedores:2/1/0",
                           "contas:2/0/0", "FicheirosRAD:2/0/0", "rad:5/0/0"})));
    // Id_Cred is stored as text, empty when the file has none.
    EXPECT_EQ(texto(linhas(
                  QStringLiteral("select CodigoEmpr, DesignacaoEmpr, Id_Cred, typeof(Id_Cred), Activa from "
                                 "empresas order by 1"))),
              texto(lista({"1|Padaria Pão d'Ouro, Lda.|208815|text|1",
                           "2|Construções Gonçalves & Simões, S.A.||text|0"})));
    // No reference columns in the old table: all empty; company code 0.
    EXPECT_EQ(
        texto(linhas(
            QStringLiteral("select codigo, nome, morada, cpostal, cpostal2, localidade, pais, referencia1, "
                           "referencia2, referenciaNormalizada, importancia, act_economica, filler, "
                           "CodigoEmpr from clientes where codigo in ('C0002', 'C0003') order by codigo"))),
        texto(lista({"C0002|Lúcia Guimarães Sá|||000||||||0|||0",
                     "C0003|Vítor Gião|Avenida Almirante Gago Coutinho, 151 - 4º Esq.|3700|000|São João da "
                     "Madeira|Portugal||||0||{50}|0"})));
    EXPECT_EQ(texto(linhas(QStringLiteral("select nome from clientes where codigo='C0001'"))),
              texto(QStringList{QStringLiteral("Restaurante D'Assunção & Irmãos")}));
    // An empty reference is stored as text rather than NULL, and the amount as a real.
    EXPECT_EQ(texto(linhas(QStringLiteral(
                  "select referencia1, typeof(referencia1), typeof(pais), typeof(importancia) from "
                  "fornecedores where codigo='F002'"))),
              texto(QStringList{QStringLiteral("|text|text|real")}));
    // The wider staff columns are cut to the current widths; a day-first date is kept as written.
    EXPECT_EQ(
        texto(linhas(
            QStringLiteral("select nome, length(morada), vencimento from pessoal where codigo='0001'"))),
        texto(QStringList{QStringLiteral("Maria da Conceição Gonçalves Magalhães de Sant'Ana|90|1234.5")}));
    // A day-first date stays as written; the filler holds either 50 blanks or nothing.
    EXPECT_EQ(texto(linhas(QStringLiteral(
                  "select codigo, data_admissao, cpostal2, filler from pessoal order by codigo"))),
              texto(lista({"0001|2001-09-03|000|{50}", "0002|01-01-1900|000|{50}", "0003|15-06-1999|000|"})));
    EXPECT_EQ(texto(linhas(QStringLiteral("select morada from pessoal where codigo='0001'"))),
              texto(QStringList{
                  QStringLiteral("Urbanização Quinta da Conceição, Rua Professor Doutor Egas Moniz, Lote 27, "
                                 "Bloco B, 3º Esq")}));
    // With no RAD files in the destination, the old files keep their codes 1 and 2.
    EXPECT_EQ(texto(linhas(QStringLiteral("select Codigo, nomefich from FicheirosRAD order by 1"))),
              texto(lista({"1|05110301.RAD", "2|06020701.RAD"})));
    EXPECT_EQ(texto(linhas(QStringLiteral(
                  "select TIP_ACT, count(*) from RAD where CODIGOFICH = 1 group by 1 order by 1"))),
              texto(lista({"A|2", "C|1"})));
}

TEST_F(DatabaseTransfer, QtlInLowerCaseIsReadWithTheCurrentNames) {
    // Same file as above, but a lower-case name reads the current names: clients find no table and
    // all three staff rows are refused.
    const QString origem = copia(jet("QTL.MDB"), QStringLiteral("qtl.mdb"));
    db::TransferenciaBD t(origem, db::EmpresaActiva{});
    ASSERT_EQ(transfere(t), db::FimTransferenciaBD::Concluida);
    EXPECT_FALSE(t.nomes_qtl());
    // No "Clientes" or "Fornecedores" table there; pessoal has no "codigo" column.
    EXPECT_EQ(texto(contagens(t).mid(0, 4)),
              texto(lista({"empresas:2/0/0", "clientes:0/0/0", "pessoal:0/0/3", "fornecedores:0/0/0"})));
    EXPECT_EQ(conta(QStringLiteral("clientes")), 0);
}

TEST_F(DatabaseTransfer, FromAnOlderQuorvelDatabaseRowByRow) {
    const QString e = empresa(QStringLiteral("Empresa Actual"), QStringLiteral("123456"), true);
    // A copy of the terminal database plays the older database; it is filled in the block below
    // and closed before the transfer.
    const QString origem = copia(app::estado().base_dados_terminal, QStringLiteral("antiga.db"));
    {
        db::clsBaseDados velha;
        ASSERT_TRUE(velha.AbrirSemAviso(origem));
        ASSERT_TRUE(velha.ExecutarCmd(QStringLiteral("delete from empresas")));
        ASSERT_TRUE(velha.ExecutarCmd(
            QStringLiteral("insert into empresas values (7, 'Irmãos D''Ávila & C.ª', '654321', 1)")));
        const QString sql = QStringLiteral(
            "insert into clientes (Codigo, nome, morada, cpostal, cpostal2, localidade, pais, referencia1, "
            "referencia2, referenciaNormalizada, importancia, banco, balcao, conta, chdgt, act_economica, "
            "filler, "
            "CodigoEmpr) values (?, ?, ?, '4000', '123', 'Porto', ?, ?, ?, ?, 12.5, '0035', '0001', ?, '57', "
            "?, ?, 7)");
        // Wraps a UTF-8 literal as a text variant; QVariant() binds NULL.
        const auto t = [](const char* c) { return QVariant(QString::fromUtf8(c)); };
        ASSERT_TRUE(velha.ExecutarCmd(sql, {t("A1"), t("João D'Oliveira"), t("Rua d'Além, 1"), t("Portugal"),
                                            t(" 0012 "), t(""), t("00000001289"), t("00000000001"),
                                            t("Comércio"), t("x")}));
        // The second client binds NULL for most of its columns, so NULL handling is compared next
        // to the filled row.
        ASSERT_TRUE(
            velha.ExecutarCmd(sql, {t("A2"), t("Zé Ninguém"), QVariant(), QVariant(), QVariant(), QVariant(),
                                    QVariant(), t("00000000002"), QVariant(), QVariant()}));
        ASSERT_TRUE(velha.ExecutarCmd(QStringLiteral("insert into pessoal (Codigo, nome, data_admissao, "
                                                     "vencimento, CodigoEmpr) values ('P1', 'Inês Sá', "
                                                     "'2001-02-03', 999.99, 7)")));
        ASSERT_TRUE(velha.ExecutarCmd(QStringLiteral(
            "insert into contas (Id, Banco, Balcao, Conta, ChCkd, CodigoEmpr) values (12, '0035', '0001', "
            "'00000000001', '57', 7)")));
        ASSERT_TRUE(velha.ExecutarCmd(
            QStringLiteral("insert into FicheirosRAD values (9, '26120101.RAD', '2026-12-01 08:00:00')")));
    }
    db::TransferenciaBD t(origem, activa(e));
    ASSERT_EQ(transfere(t), db::FimTransferenciaBD::Concluida) << t.erro().toStdString();
    // Each seeded row is copied once; the source has no fornecedores or RAD rows.
    EXPECT_EQ(texto(contagens(t)),
              texto(lista({"empresas:1/0/0", "clientes:2/0/0", "pessoal:1/0/0", "fornecedores:0/0/0",
                           "contas:1/0/0", "FicheirosRAD:1/0/0", "rad:0/0/0"})));

    // Compared with the source, column by column, with what the transfer sets itself.
    const QString colunas = QStringLiteral(
        "Codigo, nome, ifnull(morada, ''), cpostal, localidade, ifnull(pais, ''), trim(ifnull(referencia1, "
        "'')), "
        "ifnull(referencia2, ''), ifnull(referenciaNormalizada, ''), banco, balcao, conta, chdgt, "
        "ifnull(act_economica, ''), ifnull(filler, '')");
    QStringList esperadas;
    {
        db::clsBaseDados velha;
        ASSERT_TRUE(velha.AbrirSemAviso(origem));
        auto rs = velha.AbreRecordSet(QStringLiteral("select ") + colunas +
                                      QStringLiteral(" from clientes order by 1"));
        ASSERT_TRUE(rs);
        for (; !rs->eof(); rs->moveNext()) {
            QStringList c;
            for (int i = 0; i < rs->fieldCount(); ++i)
                c << rs->field(i).toString();
            // The source columns are followed by what the transfer sets itself: cpostal2 "000",
            // amount 0 and the active company code, in place of the seeded '123', 12.5 and 7.
            esperadas << c.join(u'|') + QStringLiteral("|000|0|") + e;
        }
    }
    // Guards against an empty source read making the comparison trivially pass.
    ASSERT_EQ(esperadas.size(), 2);
    EXPECT_EQ(texto(linhas(QStringLiteral("select ") + colunas +
                           QStringLiteral(", cpostal2, importancia, CodigoEmpr from clientes order by 1"))),
              texto(esperadas));
    // Active in the old file, but this database has its active company already.
    EXPECT_EQ(texto(linhas(QStringLiteral("select * from empresas where CodigoEmpr = 7"))),
              texto(QStringList{QStringLiteral("7|Irmãos D'Ávila & C.ª|654321|0")}));
    EXPECT_EQ(
        texto(linhas(QStringLiteral("select nome, data_admissao, vencimento, CodigoEmpr from pessoal"))),
        texto(QStringList{QStringLiteral("Inês Sá|2001-02-03|999.99|") + e}));
    // The account keeps Id 12 and company 7, while staff moves to the active company.
    EXPECT_EQ(texto(linhas(QStringLiteral("select * from contas"))),
              texto(QStringList{QStringLiteral("12|0035|0001|00000000001|57|7")}));
    // The RAD file is renumbered from 9 to 1 in the destination.
    EXPECT_EQ(texto(linhas(QStringLiteral("select * from FicheirosRAD"))),
              texto(QStringList{QStringLiteral("1|26120101.RAD|2026-12-01 08:00:00")}));
}

TEST_F(DatabaseTransfer, ATableThatFailsIsTakenBackAloneAndTheBackupOpens) {
    const QString e = empresa(QStringLiteral("Empresa Actual"), QStringLiteral("Null"), true);
    // The trigger aborts only the insert of staff '003', so pessoal fails partway through while
    // the other tables still run.
    executa(QStringLiteral("CREATE TRIGGER recusa BEFORE INSERT ON pessoal WHEN NEW.Codigo = '003' "
                           "BEGIN SELECT RAISE(ABORT, 'pessoal fechado'); END"));
    db::TransferenciaBD t(copia(jet("TERMINAL.MDB"), QStringLiteral("TERMINAL.MDB")), activa(e));
    QStringList progresso;
    // Called for each step; rows for one table are counted as done out of total.
    t.define_progresso([&](const QString& tabela, qint64 feitos, qint64 total) {
        if (tabela.isEmpty())
            return; // the old file being read
        progresso << QStringLiteral("%1 %2/%3").arg(tabela).arg(feitos).arg(total);
        // The backup is there before any row is written.
        EXPECT_TRUE(QFile::exists(t.copia()));
    });
    ASSERT_EQ(transfere(t), db::FimTransferenciaBD::Concluida);
    EXPECT_EQ(texto(contagens(t)),
              texto(lista({"empresas:1/0/1", "clientes:3/1/0", "pessoal:falhou", "fornecedores:3/0/0",
                           "contas:2/0/0", "FicheirosRAD:2/0/0", "rad:5/0/0"})));
    EXPECT_TRUE(t.alguma_falhou());
    // Index 2 is pessoal, following the table order.
    EXPECT_EQ(t.resultados()[2].resultado, db::copia_falhou);
    EXPECT_EQ(db::texto_resultado(t.resultados()[2]),
              QStringLiteral("pessoal: a cópia falhou e foi desfeita (pessoal fechado)"));
    EXPECT_EQ(db::texto_resultado(t.resultados()[1]),
              QStringLiteral("clientes: 3 copiados, 1 já existentes, 0 recusados"));
    // The staff rows written before the failure were undone with the table, so none remain.
    EXPECT_EQ(conta(QStringLiteral("pessoal")), 0);
    EXPECT_EQ(conta(QStringLiteral("fornecedores")), 3);
    EXPECT_TRUE(
        linhas_log().contains(QStringLiteral("Function InsPessoal( Erro nr.1811 - pessoal fechado)")));
    // The second reported entry covers all four source clients, three copied and one existing;
    // value() gives an empty string if there are fewer entries.
    EXPECT_EQ(progresso.value(1), QStringLiteral("clientes 4/4"));

    // The copy made before: named after the moment, in the database folder, a database as it was.
    EXPECT_EQ(t.copia(), bd(QStringLiteral("terminal_20261210_103000.mdb")));
    db::clsBaseDados copia;
    ASSERT_TRUE(copia.AbrirSemAviso(t.copia()));
    auto rs = copia.AbreRecordSet(QStringLiteral("select count(*) as n from clientes"));
    ASSERT_TRUE(rs);
    // The backup holds no clients, so it was taken before any row was written.
    EXPECT_EQ(rs->texto(QStringLiteral("n")), QStringLiteral("0"));
    EXPECT_TRUE(
        linhas_log().contains(QStringLiteral("Cópia da Base de Dados antes da transferência: ") + t.copia()));

    // A second copy in the same second gets a name of its own.
    db::TransferenciaBD outra(jet("TERMINAL.MDB"), activa(e));
    ASSERT_EQ(transfere(outra), db::FimTransferenciaBD::Concluida);
    EXPECT_EQ(outra.copia(), bd(QStringLiteral("terminal_20261210_103000_2.mdb")));
}

TEST_F(DatabaseTransfer, BadFilesWriteNothing) {
    // The full size is used to cut a copy short inside its last page.
    const qint64 inteiro = QFileInfo(jet("TERMINAL.MDB")).size();
    const QString texto = app(QStringLiteral("antigas/texto.mdb"));
    escreve(texto, "isto não é uma base de dados\r\n");
    // The third argument of copia truncates the copy to that many bytes.
    const QString cortado = copia(jet("TERMINAL.MDB"), QStringLiteral("cortado.mdb"), 73728); // whole pages
    const QString meio =
        copia(jet("TERMINAL.MDB"), QStringLiteral("meio.mdb"), inteiro - 824); // part of a page
    const QString cabeca = copia(jet("TERMINAL.MDB"), QStringLiteral("cabeca.mdb"), 4096);
    const QString sqlite_cortado = copia(app::estado().base_dados_terminal, QStringLiteral("s.db"), 2000);
    const struct {
        QString ficheiro;
        db::FimTransferenciaBD fim;
    } casos[] = {
        {texto, db::FimTransferenciaBD::Ilegivel},
        {cortado, db::FimTransferenciaBD::Ilegivel},
        {meio, db::FimTransferenciaBD::Ilegivel},
        {cabeca, db::FimTransferenciaBD::Ilegivel},
        {sqlite_cortado, db::FimTransferenciaBD::Ilegivel},
        {app(QStringLiteral("antigas/nada.mdb")), db::FimTransferenciaBD::Ilegivel},
        {app::estado().base_dados_terminal, db::FimTransferenciaBD::MesmaBase},
    };
    // Every bad source ends without results or backup and leaves an error text; the terminal
    // database itself is refused as the same database.
    for (const auto& c : casos) {
        db::TransferenciaBD t(c.ficheiro, db::EmpresaActiva{});
        EXPECT_EQ(transfere(t), c.fim) << c.ficheiro.toStdString();
        EXPECT_FALSE(t.erro().isEmpty());
        EXPECT_TRUE(t.resultados().empty());
        EXPECT_TRUE(t.copia().isEmpty());
    }
    // No company reached the destination from any of the cases.
    EXPECT_EQ(conta(QStringLiteral("empresas")), 0);
    // No backup file is left behind by any refused transfer.
    EXPECT_TRUE(QDir(bd()).entryList({QStringLiteral("terminal_*")}, QDir::Files).isEmpty());
}

} // namespace
