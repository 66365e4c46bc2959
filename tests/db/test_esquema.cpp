/*
 * Tests db::manutencaodeBD and the CreateDataBase functions, which create the terminal and report
 * database files and bring their tables, columns and indexes up to date. Each test points
 * app::estado() at a directory, or at the names CONFIG.INI gives, and runs maintenance. It then
 * inspects the result through the files' own SQLite catalogue, the rows, the log lines and the ui
 * state. coluna and its wrappers read through clsBaseDados, while cria_base_antiga writes
 * older-layout files through a separate Qt connection that it removes afterwards. Maintenance logs
 * expected failures, such as tables that already exist, instead of showing them, so most tests
 * compare the log line by line.
 */
#include "app/Config.h"
#include "app/Estado.h"
#include "db/clsBaseDados.h"
#include "db/Esquema.h"
#include "support/Fixture.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace quorvel::testes {
namespace {

using db::clsBaseDados;

// One column of a query over a file, read through the access class.
QStringList coluna(const QString& ficheiro, const QString& sql, const QVariantList& valores = {}) {
    // Each call opens its own connection, so the result reflects what the file holds at that
    // moment.
    clsBaseDados bd;
    EXPECT_TRUE(bd.AbrirSemAviso(ficheiro)) << ficheiro.toStdString();
    QStringList out;
    auto rs = bd.AbreRecordSet(sql, valores);
    EXPECT_TRUE(rs.has_value()) << sql.toStdString();
    // When the query fails, the EXPECT has already recorded the failure and an empty list is
    // returned, so the caller's comparison fails instead of the test crashing.
    if (!rs)
        return out;
    // Only the first column of each row is taken, by the name the record set reports for it.
    for (; !rs->eof(); rs->moveNext())
        out << rs->texto(rs->colunas().value(0));
    return out;
}

// Lists the user tables in creation order, which the rowid order of sqlite_master follows. Names
// starting with sqlite are excluded to skip internal tables such as sqlite_sequence.
QStringList tabelas(const QString& ficheiro) {
    return coluna(
        ficheiro,
        QStringLiteral("select name from sqlite_master where type = ? and name not like ? order by rowid"),
        {QStringLiteral("table"), QStringLiteral("sqlite%")});
}

QStringList colunas(const QString& ficheiro, const QString& tabela) {
    return coluna(ficheiro, QStringLiteral("select name from pragma_table_info(?)"), {tabela});
}

// Builds a file the way an older version left it, through a private connection: each
// statement runs once per row of values (once when it has none).
struct Comando {
    QString sql;
    // Positional values for each run of the statement; an empty vector means a single run with
    // nothing bound.
    std::vector<QVariantList> linhas;
};

void cria_base_antiga(const QString& ficheiro, const std::vector<Comando>& comandos) {
    const QString nome = QStringLiteral("teste_base_antiga");
    {
        // The connection lives inside its own scope, so no QSqlDatabase handle survives when
        // removeDatabase runs. Qt warns if a connection is removed while still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        db.setDatabaseName(ficheiro);
        ASSERT_TRUE(db.open());
        for (const Comando& c : comandos) {
            QSqlQuery q(db);
            ASSERT_TRUE(q.prepare(c.sql)) << c.sql.toStdString();
            // An empty row list becomes one empty row, so CREATE statements run exactly once.
            const std::vector<QVariantList> linhas =
                c.linhas.empty() ? std::vector<QVariantList>{{}} : c.linhas;
            for (const QVariantList& valores : linhas) {
                // The same prepared query is reused; each row of an insert supplies a value for
                // every placeholder.
                for (qsizetype i = 0; i < valores.size(); ++i)
                    q.bindValue(static_cast<int>(i), valores[i]);
                ASSERT_TRUE(q.exec()) << c.sql.toStdString();
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
}

// terminal() and report() are the default file paths inside the test folder. directoria() is the
// prefix that the log messages quote.
class Schema : public QuorvelTest {
protected:
    QString terminal() const { return bd(QStringLiteral("terminal.mdb")); }
    QString report() const { return bd(QStringLiteral("report.mdb")); }
    QString directoria() const { return app::estado().path_base_dados; }
    // Another database directory, with the file names CONFIG.INI gives (as LeConfig sets them).
    static void muda_directoria(const QString& pasta) {
        // The folder must end with a separator, because the file names are appended to it
        // directly.
        auto& e = app::estado();
        e.path_base_dados = pasta;
        e.base_dados_terminal = pasta + QStringLiteral("terminal.mdb");
        e.base_dados_report = pasta + QStringLiteral("report.mdb");
    }

    // The lines a maintenance run logs on a database that is already current.
    QStringList linhas_base_actual() const {
        // On a database that is already current, each table create is retried and logs its
        // failure. The column additions and the Pessoal index are retried as well, giving these
        // lines in this order.
        return {
            QStringLiteral("A Base de Dados terminal.mdb já existe na directoria ") + directoria(),
            QStringLiteral("Encontrado erro na criação da Tabela Empresas:1->table empresas already exists"),
            QStringLiteral("Erro na criação da Tabela Clientes: 1->table clientes already exists"),
            QStringLiteral("Erro na criação da Tabela Fornecedores: 1->table fornecedores already exists"),
            QStringLiteral("Erro na criação da tabela Pessoal:1->table pessoal already exists"),
            QStringLiteral("Erro na Criação da Tabela RAD :1->table RAD already exists"),
            QStringLiteral("Erro na criação da tabela FicheirosRAD: 1->table FicheirosRAD already exists"),
            QStringLiteral("Encontrado erro na criação da Tabela Contas:1->table contas already exists"),
            QStringLiteral("Encontrado erro na criação da Tabela Clientes:1->duplicate column name: "
                           "referenciaNormalizada"),
            QStringLiteral("Erro na criação da Tabela Fornecedores: 1->duplicate column name: importancia"),
            QStringLiteral(
                "Encontrado erro na criação de Indices na TabelaPessoalErro Nº:1->index Pessoal_NumIndex "
                "already exists"),
            QStringLiteral("A Base de Dados report.mdb já existe na directoria ") + directoria(),
            QStringLiteral("Encontrado erro na criação da Tabela Tmpdet1:1->table tmpdet1 already exists"),
            QStringLiteral("Encontrado erro na criação da Tabela Tmpcab1:1->table tmpcab1 already exists"),
        };
    }
};

// A missing folder two levels deep is created, followed by both files and all their tables. Even
// on new files, the upgrade steps run and log duplicate-column and existing-index errors, because
// the tables were just created with those columns and that index.
TEST_F(Schema, MissingFolderCreatesFilesTablesAndColumns) {
    SO_FICHEIRO("reads the database file's own catalogue");
    const QString nova = bd(QStringLiteral("nova/sub"));
    muda_directoria(nova + u'/');
    // The connection names are kept so the test can check that maintenance leaves no extra named
    // connection registered.
    const QStringList ligacoes = QSqlDatabase::connectionNames();

    // Takes no arguments; it reads the paths from app::estado(), which muda_directoria has just
    // changed.
    db::manutencaodeBD();

    const QString t = nova + QStringLiteral("/terminal.mdb");
    const QString r = nova + QStringLiteral("/report.mdb");
    EXPECT_EQ(tabelas(t),
              (QStringList{QStringLiteral("empresas"), QStringLiteral("clientes"),
                           QStringLiteral("fornecedores"), QStringLiteral("pessoal"), QStringLiteral("RAD"),
                           QStringLiteral("FicheirosRAD"), QStringLiteral("contas")}));
    EXPECT_EQ(tabelas(r), (QStringList{QStringLiteral("tmpdet1"), QStringLiteral("tmpcab1")}));

    // The log quotes the folder with its trailing separator, as muda_directoria stored it.
    const QString dir = nova + u'/';
    EXPECT_EQ(
        linhas_log(),
        (QStringList{
            QStringLiteral("Base de Dados terminal.mdb criada na directoria ") + dir,
            QStringLiteral("Criada Tabela Empresas!"),
            QStringLiteral("Criação da Tabela Clientes!"),
            QStringLiteral("Criação da tabela Fornecedores!"),
            QStringLiteral("Criação da Tabela Pessoal!"),
            QStringLiteral("Criação da Tabela RAD!"),
            QStringLiteral("Criação da tabela FicheirosRAD!"),
            QStringLiteral("Criada Tabela Contas!"),
            QStringLiteral("Encontrado erro na criação da Tabela Clientes:1->duplicate column name: "
                           "referenciaNormalizada"),
            QStringLiteral("Erro na criação da Tabela Fornecedores: 1->duplicate column name: importancia"),
            QStringLiteral("Encontrado erro na criação de Indices na TabelaPessoalErro Nº:1->index "
                           "Pessoal_NumIndex already exists"),
            QStringLiteral("Base de Dados report.mdb criada na directoria ") + dir,
            QStringLiteral("Criada Tabela tmpdet1!"),
            QStringLiteral("Criada Tabela tmpcab1!"),
        }));

    // Every column by name and in order: the other screens read and write them by these names.
    const QString terceiros =
        QStringLiteral("Codigo nome morada cpostal cpostal2 localidade pais referencia1 "
                       "referencia2 %1importancia banco balcao conta chdgt act_economica "
                       "filler CodigoEmpr");
    // The expected columns as spelled and ordered at creation. clientes and fornecedores share the
    // third-party layout, and %1 places referenciaNormalizada before importancia in clientes only.
    const struct {
        QString ficheiro, tabela, colunas;
    } esperadas[] = {
        {t, QStringLiteral("empresas"), QStringLiteral("CodigoEmpr DesignacaoEmpr Id_Cred Activa")},
        {t, QStringLiteral("contas"), QStringLiteral("Id Banco Balcao Conta ChCkd CodigoEmpr")},
        {t, QStringLiteral("clientes"), terceiros.arg(QStringLiteral("referenciaNormalizada "))},
        {t, QStringLiteral("fornecedores"), terceiros.arg(QString())},
        {t, QStringLiteral("pessoal"),
         QStringLiteral(
             "Codigo nome morada cpostal cpostal2 localidade data_admissao funcao vencimento banco "
             "balcao conta chdgt referencia1 referencia2 filler CodigoEmpr")},
        {t, QStringLiteral("RAD"),
         QStringLiteral(
             "HDT TIP_ACT DES_ACT ORIG_ACT ID_CRED CODBAN NUM_AUT SEQ_ACT CODOPER MONT_MAX CODMOEDA "
             "DT_LIM NIBDEV INDESTR MODENV DHMSG CODRESP NRIDRESP CODIGOFICH")},
        {t, QStringLiteral("FicheirosRAD"), QStringLiteral("Codigo nomefich data")},
        {r, QStringLiteral("tmpdet1"), QStringLiteral("nlinha detalhe")},
        {r, QStringLiteral("tmpcab1"),
         QStringLiteral("cab1 cab2 cab3 cab4 cab5 cab6 cab7 cab8 cab9 cab10 rod1 rod2")},
    };
    // Joined with spaces, so a mismatch shows the whole column list at once.
    for (const auto& e : esperadas)
        EXPECT_EQ(colunas(e.ficheiro, e.tabela).join(u' '), e.colunas) << e.tabela.toStdString();

    EXPECT_TRUE(ui.mensagens.empty());
    // Maintenance sets the busy cursor once and clears it before returning.
    EXPECT_EQ(ui.cursores_ocupados, 1);
    EXPECT_FALSE(ui.ocupado);
    // No named connection is left behind.
    EXPECT_EQ(QSqlDatabase::connectionNames(), ligacoes);
    // The folder holds only the two database files.
    EXPECT_EQ(QDir(nova).entryList(QDir::Files),
              (QStringList{QStringLiteral("report.mdb"), QStringLiteral("terminal.mdb")}));
}

// A row is added between the two runs so that the byte comparison would catch any table being
// recreated or data being changed.
TEST_F(Schema, SecondStartChangesNothingAndLogsTheUsualFailures) {
    SO_FICHEIRO("reads the database file's own catalogue");
    db::manutencaodeBD();
    {
        clsBaseDados bd;
        ASSERT_TRUE(bd.AbrirSemAviso(terminal()));
        ASSERT_TRUE(bd.ExecutarCmd(QStringLiteral("insert into empresas (DesignacaoEmpr) values (?)"),
                                   {QStringLiteral("D'Almeida & Filhos")}));
    }
    // Byte snapshots of both files. The log length marks where the second run's lines begin.
    const QByteArray antes_t = le(terminal());
    const QByteArray antes_r = le(report());
    const auto inicio = linhas_log().size();

    db::manutencaodeBD();

    EXPECT_EQ(linhas_log().mid(inicio), linhas_base_actual());
    EXPECT_EQ(le(terminal()), antes_t);
    EXPECT_EQ(le(report()), antes_r);
    // The CreateDataBase functions return -1 when the file already exists and 1 when they create
    // it.
    EXPECT_EQ(db::CreateDataBaseTerminal(), -1);
    EXPECT_EQ(db::CreateDataBaseReport(), -1);
    EXPECT_TRUE(ui.mensagens.empty());
}

TEST_F(Schema, CreatesTheFileOnlyWhenMissing) {
    SO_FICHEIRO("reads the database file's own catalogue");
    // Called directly, the first call creates the file and the second finds it.
    EXPECT_EQ(db::CreateDataBaseTerminal(), 1);
    EXPECT_EQ(db::CreateDataBaseTerminal(), -1);
    EXPECT_EQ(db::CreateDataBaseReport(), 1);
    EXPECT_EQ(linhas_log(),
              (QStringList{
                  QStringLiteral("Base de Dados terminal.mdb criada na directoria ") + directoria(),
                  QStringLiteral("A Base de Dados terminal.mdb já existe na directoria ") + directoria(),
                  QStringLiteral("Base de Dados report.mdb criada na directoria ") + directoria(),
              }));
    // Creating the file adds no tables; those come from manutencaodeBD.
    EXPECT_TRUE(tabelas(terminal()).isEmpty());
    // No temporary file stays behind.
    EXPECT_EQ(QDir(bd()).entryList(QDir::Files),
              (QStringList{QStringLiteral("report.mdb"), QStringLiteral("terminal.mdb")}));
}

// The program opens the files CONFIG.INI names, so those are the ones made and kept up to date.
TEST_F(Schema, FilesNamedInConfigIni) {
    SO_FICHEIRO("reads the database file's own catalogue");
    // In section [Base Dados Access], NomeT and NomeR name the terminal and report files relative
    // to the database folder. The terminal file sits in a subfolder that must be created.
    escreve(app("CONFIG.INI"), "[Base Dados Access]\r\nNomeT=dados/outro.mdb\r\nNomeR=listagens.db\r\n");
    app::LeConfig();

    db::manutencaodeBD();

    EXPECT_EQ(tabelas(bd("dados/outro.mdb")),
              (QStringList{QStringLiteral("empresas"), QStringLiteral("clientes"),
                           QStringLiteral("fornecedores"), QStringLiteral("pessoal"), QStringLiteral("RAD"),
                           QStringLiteral("FicheirosRAD"), QStringLiteral("contas")}));
    EXPECT_EQ(tabelas(bd("listagens.db")),
              (QStringList{QStringLiteral("tmpdet1"), QStringLiteral("tmpcab1")}));
    // Only files are listed, so the dados subfolder is absent. Neither default name, terminal.mdb
    // nor report.mdb, was created.
    EXPECT_EQ(QDir(bd()).entryList(QDir::Files), QStringList{QStringLiteral("listagens.db")});
    const QStringList log = linhas_log();
    ASSERT_FALSE(log.isEmpty());
    // The log quotes the configured relative name together with the database folder.
    EXPECT_EQ(log.first(),
              QStringLiteral("Base de Dados dados/outro.mdb criada na directoria ") + directoria());
    EXPECT_TRUE(
        log.contains(QStringLiteral("Base de Dados listagens.db criada na directoria ") + directoria()));

    // The next start finds them.
    db::manutencaodeBD();
    // The second run finds the configured terminal file rather than creating a default one.
    EXPECT_TRUE(linhas_log().contains(
        QStringLiteral("A Base de Dados dados/outro.mdb já existe na directoria ") + directoria()));
    EXPECT_TRUE(ui.mensagens.empty());
}

TEST_F(Schema, NoNameInConfigIniCreatesNothing) {
    SO_FICHEIRO("reads the database file's own catalogue");
    // NomeT is present but empty, and NomeR is absent.
    escreve(app("CONFIG.INI"), "[Base Dados Access]\r\nNomeT=\r\n");
    app::LeConfig();

    db::manutencaodeBD();

    // Nothing is created at all, neither a file nor a folder.
    EXPECT_TRUE(QDir(bd()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    const QStringList log = linhas_log();
    // Both create functions log error -1; the report line gives the reason that CONFIG.INI names
    // no file, and no message is shown.
    ASSERT_GE(log.size(), 2);
    EXPECT_TRUE(
        log[0].startsWith(QStringLiteral("Function Frm_utilitarios.CreateDataBaseTerminal( Erro nr.-1 - ")))
        << log[0].toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Function Frm_utilitarios.CreateDataBaseReport( Erro nr.-1 - o "
                                            "CONFIG.INI não indica o nome do ficheiro)")));
    EXPECT_TRUE(ui.mensagens.empty());
}

TEST_F(Schema, FileThatIsNotADatabaseStaysIntact) {
    SO_FICHEIRO("reads the database file's own catalogue");
    QByteArray lixo;
    for (int i = 0; i < 40; ++i)
        lixo += "1PS2 linha de ordem que nao e uma base de dados\r\n";
    // A text file takes the place of terminal.mdb before maintenance runs.
    escreve(terminal(), lixo);

    db::manutencaodeBD();

    // The file is treated as existing and is left byte for byte as it was.
    EXPECT_EQ(le(terminal()), lixo);
    const QStringList log = linhas_log();
    ASSERT_GE(log.size(), 2);
    EXPECT_EQ(log[0], QStringLiteral("A Base de Dados terminal.mdb já existe na directoria ") + directoria());
    // Each table step logs the driver's error code, 26 here, and its text, then carries on.
    EXPECT_EQ(log[1],
              QStringLiteral("Encontrado erro na criação da Tabela Empresas:26->file is not a database"));
    EXPECT_TRUE(log.contains(
        QStringLiteral("Encontrado erro na criação da Tabela Clientes:26->file is not a database")));
    // The report file does not depend on the main one.
    EXPECT_EQ(tabelas(report()), (QStringList{QStringLiteral("tmpdet1"), QStringLiteral("tmpcab1")}));
    EXPECT_TRUE(ui.mensagens.empty());
}

TEST_F(Schema, FolderThatCannotBeCreatedOnlyLogs) {
    SO_FICHEIRO("reads the database file's own catalogue");
    // A plain file stands where a folder is needed, so the database folder below it cannot be
    // made.
    escreve(bd(QStringLiteral("ficheiro")), "conteudo");
    muda_directoria(bd(QStringLiteral("ficheiro/sub/")));

    db::manutencaodeBD();

    // The prefixes fix the order of the failures and the code 14 that each table step reports; the
    // rest of each line is not compared.
    const QStringList prefixos{
        QStringLiteral("Function Frm_utilitarios.CreateDataBaseTerminal( Erro nr."),
        QStringLiteral("Encontrado erro na criação da Tabela Empresas:14->"),
        QStringLiteral("Erro na criação da Tabela Clientes: 14->"),
        QStringLiteral("Erro na criação da Tabela Fornecedores: 14->"),
        QStringLiteral("Erro na criação da tabela Pessoal:14->"),
        QStringLiteral("Erro na Criação da Tabela RAD :14->"),
        QStringLiteral("Erro na criação da tabela FicheirosRAD: 14->"),
        QStringLiteral("Encontrado erro na criação da Tabela Contas:14->"),
        QStringLiteral("Encontrado erro na criação da Tabela Clientes:14->"),
        QStringLiteral("Erro na criação da Tabela Fornecedores: 14->"),
        QStringLiteral("Erro na criação da tabela Pessoal:14->"),
        QStringLiteral("Function Frm_utilitarios.CreateDataBaseReport( Erro nr."),
        QStringLiteral("Encontrado erro na criação da Tabela Tmpdet1:14->"),
        QStringLiteral("Encontrado erro na criação da Tabela Tmpcab1:14->"),
    };
    const QStringList log = linhas_log();
    ASSERT_EQ(log.size(), prefixos.size()) << log.join(u'\n').toStdString();
    for (qsizetype i = 0; i < log.size(); ++i)
        EXPECT_TRUE(log[i].startsWith(prefixos[i])) << log[i].toStdString();
    // The blocking file keeps its contents.
    EXPECT_EQ(le(bd(QStringLiteral("ficheiro"))), QByteArray("conteudo"));
    EXPECT_TRUE(ui.mensagens.empty());
    // Even with every step failing, no message is shown and the busy state is cleared.
    EXPECT_FALSE(ui.ocupado);
}

// The old tables lack the two new columns and the unique keys. fornecedores holds F1 and f1 for
// the same company, which clash under the case-insensitive key, so that key cannot be added and
// all three rows must stay.
TEST_F(Schema, OldTablesGainColumnsAndKeysWithoutLosingRows) {
    SO_FICHEIRO("reads the database file's own catalogue");
    // The previous version: no referenciaNormalizada / importancia, no keys.
    const auto s = [](const char* texto) { return QString::fromUtf8(texto); };
    cria_base_antiga(
        terminal(),
        {{QStringLiteral("CREATE TABLE clientes (Codigo TEXT, nome TEXT, morada TEXT, cpostal TEXT, cpostal2 "
                         "TEXT, localidade TEXT, pais TEXT, referencia1 TEXT, referencia2 TEXT, banco TEXT, "
                         "balcao TEXT, conta TEXT, chdgt TEXT, act_economica TEXT, filler TEXT, CodigoEmpr "
                         "INTEGER)"),
          {}},
         {QStringLiteral("INSERT INTO clientes (Codigo, nome, morada, CodigoEmpr) VALUES (?, ?, ?, ?)"),
          {{s("C1"), s("D'Almeida, Lda."), s("Rua do Sol"), 1},
           {s("C2"), s("Conceição & Filhos"), s(""), 1}}},
         {QStringLiteral(
              "CREATE TABLE fornecedores (Codigo TEXT, nome TEXT, morada TEXT, cpostal TEXT, cpostal2 "
              "TEXT, localidade TEXT, pais TEXT, referencia1 TEXT, referencia2 TEXT, banco TEXT, "
              "balcao TEXT, conta TEXT, chdgt TEXT, act_economica TEXT, filler TEXT, CodigoEmpr "
              "INTEGER)"),
          {}},
         // Two rows with the same key: the key cannot be added, the rows must stay.
         {QStringLiteral("INSERT INTO fornecedores (Codigo, nome, CodigoEmpr) VALUES (?, ?, ?)"),
          {{s("F1"), s("Primeiro"), 1}, {s("f1"), s("Repetido"), 1}, {s("F2"), s("Outro"), 1}}},
         {QStringLiteral(
              "CREATE TABLE pessoal (Codigo TEXT, nome TEXT, morada TEXT, cpostal TEXT, cpostal2 TEXT, "
              "localidade TEXT, data_admissao TEXT, funcao TEXT, vencimento REAL, banco TEXT, balcao "
              "TEXT, conta TEXT, chdgt TEXT, referencia1 TEXT, referencia2 TEXT, filler TEXT, "
              "CodigoEmpr INTEGER)"),
          {}},
         {QStringLiteral("INSERT INTO pessoal (Codigo, nome, vencimento, CodigoEmpr) VALUES (?, ?, ?, ?)"),
          {{s("P1"), s("Ana"), 950.5, 1}, {s("P1"), s("Rui"), 1200.0, 2}}}});

    db::manutencaodeBD();

    const QStringList log = linhas_log();
    // The first eight lines are the creates: empresas, RAD, FicheirosRAD and contas are new, while
    // clientes, fornecedores and pessoal already exist.
    EXPECT_EQ(
        log.mid(0, 5),
        (QStringList{QStringLiteral("A Base de Dados terminal.mdb já existe na directoria ") + directoria(),
                     QStringLiteral("Criada Tabela Empresas!"),
                     QStringLiteral("Erro na criação da Tabela Clientes: 1->table clientes already exists"),
                     QStringLiteral("Erro na criação da Tabela Fornecedores: 1->table fornecedores already "
                                    "exists"),
                     QStringLiteral("Erro na criação da tabela Pessoal:1->table pessoal already exists")}));
    EXPECT_EQ(log.mid(5, 3), (QStringList{QStringLiteral("Criação da Tabela RAD!"),
                                          QStringLiteral("Criação da tabela FicheirosRAD!"),
                                          QStringLiteral("Criada Tabela Contas!")}));
    // The clientes and pessoal upgrades succeed silently; fornecedores fails only on its key.
    ASSERT_EQ(log.size(), 12) << log.join(u'\n').toStdString();
    EXPECT_TRUE(
        log[8].startsWith(QStringLiteral("Encontrado erro na criação de Indices na TabelaFornecedoresErro "
                                         "Nº:")))
        << log[8].toStdString();
    EXPECT_TRUE(log[8].contains(QStringLiteral("UNIQUE constraint failed"))) << log[8].toStdString();

    // clientes had 16 columns, with CodigoEmpr last at index 15. The two new columns follow it:
    // referenciaNormalizada, then importancia.
    EXPECT_EQ(colunas(terminal(), QStringLiteral("clientes")).mid(15),
              (QStringList{QStringLiteral("CodigoEmpr"), QStringLiteral("referenciaNormalizada"),
                           QStringLiteral("importancia")}));
    EXPECT_TRUE(colunas(terminal(), QStringLiteral("fornecedores")).contains(QStringLiteral("importancia")));

    clsBaseDados bd;
    ASSERT_TRUE(bd.AbrirSemAviso(terminal()));
    auto rs = bd.AbreRecordSet(QStringLiteral("select * from clientes order by Codigo"));
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->count(), 2);
    EXPECT_EQ(rs->texto(QStringLiteral("nome")), QStringLiteral("D'Almeida, Lda."));
    EXPECT_EQ(rs->texto(QStringLiteral("morada")), QStringLiteral("Rua do Sol"));
    // Existing rows get NULL in the added columns.
    EXPECT_TRUE(rs->isNull(QStringLiteral("referenciaNormalizada")));
    EXPECT_TRUE(rs->isNull(QStringLiteral("importancia")));
    rs->moveNext();
    EXPECT_EQ(rs->texto(QStringLiteral("nome")), QStringLiteral("Conceição & Filhos"));

    auto forn = bd.AbreRecordSet(QStringLiteral("select nome from fornecedores order by nome"));
    ASSERT_TRUE(forn);
    // All three supplier rows survive, even though the key could not be added.
    EXPECT_EQ(forn->count(), 3);
    auto pess = bd.AbreRecordSet(QStringLiteral("select nome, vencimento from pessoal order by CodigoEmpr"));
    ASSERT_TRUE(pess);
    ASSERT_EQ(pess->count(), 2);
    // Ordered by CodigoEmpr, Ana comes first, and her REAL salary keeps its fraction through the
    // upgrade.
    EXPECT_EQ(pess->field(QStringLiteral("vencimento")).toDouble(), 950.5);

    // The upgraded keys behave as the new ones: per company, without regard to case.
    const QString insere_cliente =
        QStringLiteral("insert into clientes (Codigo, nome, CodigoEmpr) values (?, ?, ?)");
    // The key is per company and ignores case: c1 clashes with C1 in company 1, while C1 is
    // accepted in company 2. P1 already exists in company 2 for Rui, so Eva is refused.
    EXPECT_FALSE(bd.ExecutarCmd(insere_cliente, {QStringLiteral("c1"), QStringLiteral("Outro"), 1}));
    EXPECT_TRUE(bd.ExecutarCmd(insere_cliente, {QStringLiteral("C1"), QStringLiteral("Outro"), 2}));
    EXPECT_FALSE(
        bd.ExecutarCmd(QStringLiteral("insert into pessoal (Codigo, nome, CodigoEmpr) values (?, ?, ?)"),
                       {QStringLiteral("P1"), QStringLiteral("Eva"), 2}));

    // The next start finds everything current and logs the usual lines.
    const auto inicio = linhas_log().size();
    // After the upgrade, a further run logs exactly what it logs on a database created new.
    db::manutencaodeBD();
    EXPECT_EQ(linhas_log().mid(inicio), linhas_base_actual());
}

// Runs maintenance, then tries inserts one by one in table order, so rows accepted earlier shape
// later cases. chave repetida clashes with the C1 of the first case, and linha repetida clashes
// with nlinha 1 from linha de listagem vazia.
TEST_F(Schema, ColumnRules) {
    SO_FICHEIRO("reads the database file's own catalogue");
    db::manutencaodeBD();
    // Fifty ç are accepted while 51 ASCII letters are refused, so the name limit of 50 counts
    // characters, not bytes.
    const QString cinquenta_c = QString(50, u'ç');
    const QString insere_cliente =
        QStringLiteral("insert into clientes (Codigo, nome, morada, CodigoEmpr) values (?, ?, ?, ?)");
    const QString insere_conta =
        QStringLiteral("insert into contas (Banco, Balcao, Conta, ChCkd, CodigoEmpr) values (?, ?, ?, ?, ?)");
    // nlinha is unique in tmpdet1, and detalhe may be empty but holds at most 150 characters.
    const QString insere_det = QStringLiteral("insert into tmpdet1 (nlinha, detalhe) values (?, ?)");
    const struct {
        const char* caso;
        bool report;
        QString sql;
        QVariantList valores;
        bool aceite;
    } casos[] = {
        {"cliente normal",
         false,
         insere_cliente,
         {QStringLiteral("C1"), QStringLiteral("D'Almeida"), QString(), 1},
         true},
        {"nome vazio",
         false,
         insere_cliente,
         {QStringLiteral("C2"), QStringLiteral(""), QStringLiteral("x"), 1},
         false},
        {"nome com 51",
         false,
         insere_cliente,
         {QStringLiteral("C3"), QString(51, u'a'), QString(), 1},
         false},
        {"nome com 50 acentuados",
         false,
         insere_cliente,
         {QStringLiteral("C4"), cinquenta_c, QString(), 1},
         true},
        {"morada vazia",
         false,
         insere_cliente,
         {QStringLiteral("C5"), QStringLiteral("Ana"), QStringLiteral(""), 1},
         true},
        {"codigo vazio",
         false,
         insere_cliente,
         {QStringLiteral(""), QStringLiteral("Ana"), QString(), 1},
         false},
        {"codigo nulo", false, insere_cliente, {QVariant(), QStringLiteral("Ana"), QString(), 1}, false},
        {"codigo com 11",
         false,
         insere_cliente,
         {QString(11, u'9'), QStringLiteral("Ana"), QString(), 1},
         false},
        {"chave repetida",
         false,
         insere_cliente,
         {QStringLiteral("C1"), QStringLiteral("Rui"), QString(), 1},
         false},
        {"chave noutra caixa",
         false,
         insere_cliente,
         {QStringLiteral("c1"), QStringLiteral("Rui"), QString(), 1},
         false},
        {"mesmo codigo noutra empresa",
         false,
         insere_cliente,
         {QStringLiteral("C1"), QStringLiteral("Rui"), QString(), 2},
         true},
        {"empresa sem designacao",
         false,
         QStringLiteral("insert into empresas (DesignacaoEmpr, Id_Cred) values (?, ?)"),
         {QStringLiteral(""), QStringLiteral("123456")},
         false},
        {"empresa sem id de credor",
         false,
         QStringLiteral("insert into empresas (DesignacaoEmpr, Id_Cred) values (?, ?)"),
         {QStringLiteral("Sol, Lda."), QStringLiteral("")},
         true},
        {"conta normal",
         false,
         insere_conta,
         {QStringLiteral("0901"), QStringLiteral("0000"), QStringLiteral("12345678901"), QStringLiteral("55"),
          1},
         true},
        {"conta sem banco",
         false,
         insere_conta,
         {QStringLiteral(""), QStringLiteral("0000"), QStringLiteral("12345678901"), QStringLiteral("55"), 1},
         false},
        {"banco com 5",
         false,
         insere_conta,
         {QStringLiteral("09011"), QStringLiteral("0000"), QStringLiteral("12345678901"),
          QStringLiteral("55"), 1},
         false},
        {"data de admissao",
         false,
         QStringLiteral("insert into pessoal (Codigo, nome, data_admissao, CodigoEmpr) values (?, ?, ?, ?)"),
         {QStringLiteral("P1"), QStringLiteral("Eva"), QStringLiteral("2026-12-10"), 1},
         true},
        {"linha de listagem vazia", true, insere_det, {1, QStringLiteral("")}, true},
        {"linha repetida", true, insere_det, {1, QStringLiteral("x")}, false},
        {"linha com 151", true, insere_det, {2, QString(151, u'x')}, false},
        {"cabecalho vazio",
         true,
         QStringLiteral("insert into tmpcab1 (cab1) values (?)"),
         {QStringLiteral("")},
         false},
    };
    // One connection per file, because tmpdet1 and tmpcab1 exist only in the report file.
    clsBaseDados principal;
    clsBaseDados listagens;
    ASSERT_TRUE(principal.AbrirSemAviso(terminal()));
    ASSERT_TRUE(listagens.AbrirSemAviso(report()));
    // A false result from ExecutarCmd is the refusal being tested.
    for (const auto& c : casos)
        EXPECT_EQ((c.report ? listagens : principal).ExecutarCmd(c.sql, c.valores), c.aceite) << c.caso;

    // A company inserted without Activa is not active; numbering starts at 1.
    auto rs =
        principal.AbreRecordSet(QStringLiteral("select CodigoEmpr, Activa from empresas where activa=FALSE"));
    ASSERT_TRUE(rs);
    // Among the company inserts only Sol, Lda. succeeded, so it holds code 1 with Activa stored as
    // 0.
    ASSERT_EQ(rs->count(), 1);
    EXPECT_EQ(rs->field(QStringLiteral("CodigoEmpr")).toInt(), 1);
    EXPECT_EQ(rs->field(QStringLiteral("Activa")).toInt(), 0);

    // Texts compare without regard to (ASCII) case.
    auto cli =
        principal.AbreRecordSet(QStringLiteral("select Codigo from clientes where nome = ? and codigo = ?"),
                                {QStringLiteral("D'ALMEIDA"), QStringLiteral("c1")});
    // D'ALMEIDA and c1 match the stored D'Almeida and C1 from the first case.
    ASSERT_TRUE(cli);
    EXPECT_EQ(cli->count(), 1);
}

} // namespace
} // namespace quorvel::testes
