/*
 * Tests for clsBaseDados, with one case for ComandoDirecto. They cover opening files, warnings and
 * log lines when an open fails, waiting for another copy's lock, comparisons that ignore case,
 * transactions, prepared statements, reopening on another file, and binding through the engine's
 * own interface. The Database fixture records how long the log is and which connections exist at
 * SetUp. novas_linhas_log then returns only the lines written during the test, and TearDown fails
 * the test if a connection was left behind. Bloqueio stands in for a second copy of the program
 * that holds the file in the middle of a write.
 */
#include "app/Estado.h"
#include "db/clsBaseDados.h"
#include "db/ComandoDirecto.h"
#include "db/Esquema.h"
#include "support/Fixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <limits>
#include <string>
#include <thread>

namespace quorvel::testes {
namespace {

using db::clsBaseDados;

// Holds an exclusive lock on a database file through a connection of its own, as a second
// copy of the program in the middle of a write would.
class Bloqueio final {
public:
    // Opens a connection of its own under a fixed name and starts an exclusive transaction.
    // activo() is true only if both the open and the BEGIN succeeded. Because the name is fixed,
    // only one Bloqueio should exist at a time.
    explicit Bloqueio(const QString& ficheiro) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_nome);
        db.setDatabaseName(ficheiro);
        m_activo = db.open() && QSqlQuery(db).exec(QStringLiteral("BEGIN EXCLUSIVE"));
    }
    // The ROLLBACK ends the exclusive transaction and frees the file. The handle lives in an inner
    // block so it is destroyed before removeDatabase, which Qt expects to find the connection no
    // longer in use.
    ~Bloqueio() {
        {
            // The false keeps Qt from reopening a connection that failed to open in the
            // constructor.
            QSqlDatabase db = QSqlDatabase::database(m_nome, false);
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            db.close();
        }
        QSqlDatabase::removeDatabase(m_nome);
    }
    Bloqueio(const Bloqueio&) = delete;
    Bloqueio& operator=(const Bloqueio&) = delete;
    bool activo() const { return m_activo; }

private:
    QString m_nome = QStringLiteral("teste_bloqueio");
    bool m_activo = false;
};

class Database : public QuorvelTest {
protected:
    // manutencaodeBD prepares the databases before each test. The log size and connection names
    // taken after it are the baseline that novas_linhas_log and TearDown compare against.
    void SetUp() override {
        QuorvelTest::SetUp();
        db::manutencaodeBD();
        m_inicio_log = linhas_log().size();
        m_ligacoes = QSqlDatabase::connectionNames();
    }
    void TearDown() override {
        EXPECT_EQ(QSqlDatabase::connectionNames(), m_ligacoes) << "a connection was left behind";
        QuorvelTest::TearDown();
    }

    QString terminal() const { return app::estado().base_dados_terminal; }
    QString report() const { return app::estado().base_dados_report; }
    QStringList novas_linhas_log() const { return linhas_log().mid(m_inicio_log); }

    // Opens through the full entry point with the state's server, user and password. The server
    // type is "ACCESS", and OpensQuietlyOnAnyPath checks strTipoServidor against that text.
    static bool abre(clsBaseDados& bd, const QString& ficheiro) {
        const auto& e = app::estado();
        return bd.AbrirBaseDados(e.servidor, ficheiro, e.utilizador, e.password, false,
                                 QStringLiteral("ACCESS"));
    }

    qsizetype m_inicio_log = 0;
    QStringList m_ligacoes;
};

// Opens the terminal file, then a copy of it under a path full of blanks, an apostrophe, '#', '?',
// '%20' and 'ç'. A row inserted through the copy must not show up in the original, which proves
// each connection reached its own file.
TEST_F(Database, OpensQuietlyOnAnyPath) {
    SO_FICHEIRO("copies of the database file");
    clsBaseDados base;
    EXPECT_TRUE(abre(base, terminal()));
    EXPECT_TRUE(base.blnServidorOK);
    EXPECT_EQ(base.strTipoServidor, QStringLiteral("ACCESS"));

    // Blanks, apostrophes and characters that mean something in a URI must reach the right file.
    const QString estranho = bd(QStringLiteral("D'Almeida #1 ?%20 ç/terminal.mdb"));
    // QFile::copy does not create folders, so the folder with the odd name is made first.
    QDir().mkpath(QFileInfo(estranho).path());
    ASSERT_TRUE(QFile::copy(terminal(), estranho));
    clsBaseDados copia;
    ASSERT_TRUE(abre(copia, estranho));
    EXPECT_TRUE(copia.ExecutarCmd(QStringLiteral("insert into empresas (DesignacaoEmpr) values (?)"),
                                  {QStringLiteral("Cópia")}));
    const auto rs = base.AbreRecordSet(QStringLiteral("select count(*) as n from empresas"));
    ASSERT_TRUE(rs);
    // Zero rows: the table starts empty and the insert landed in the copy, not in the terminal
    // file.
    EXPECT_EQ(rs->field(QStringLiteral("n")).toInt(), 0);

    // A successful open neither shows a message nor writes to the log.
    EXPECT_TRUE(ui.mensagens.empty());
    EXPECT_TRUE(novas_linhas_log().isEmpty());
}

// The open only tells and fails: ending the program is the start-up's, its caller.
TEST_F(Database, OpenFailureWarnsAndLogsWithoutTouchingTheFile) {
    // Four files that cannot be opened: a missing one, a text file, a folder and a locked copy.
    // Each must give exactly one critical message with an OK button and exactly one log line
    // carrying its error number. Each must also leave the file as it was, with no journal beside
    // it.
    SO_FICHEIRO("database files that cannot be opened");
    const QString inexistente = bd(QStringLiteral("inexistente.mdb"));
    const QString texto = bd(QStringLiteral("texto.mdb"));
    QByteArray bytes;
    // Thirty lines of plain text make a file of some size that is not a database; its bytes are
    // kept to check it was not rewritten.
    for (int i = 0; i < 30; ++i)
        bytes += "1PS2 registo de um ficheiro de ordens, nao uma base de dados\r\n";
    escreve(texto, bytes);
    const QString pasta = bd(QStringLiteral("pasta.mdb"));
    // A folder whose name looks like a database file.
    QDir().mkpath(pasta);
    const QString bloqueada = bd(QStringLiteral("bloqueada.mdb"));
    ASSERT_TRUE(QFile::copy(terminal(), bloqueada));
    // The bytes are read before the lock is taken, so the comparison at the end shows the failed
    // open wrote nothing.
    const QByteArray bytes_bloqueada = le(bloqueada);
    // The lock stays held for the whole loop, which is what the "bloqueada" case depends on.
    Bloqueio bloqueio(bloqueada);
    ASSERT_TRUE(bloqueio.activo());

    const struct {
        const char* caso;
        QString ficheiro;
        int numero;
        QString motivo;
        QByteArray conteudo; // what the file must still hold afterwards ("" = must not exist)
    } casos[] = {
        {"ficheiro inexistente", inexistente, 14, QStringLiteral("O ficheiro não existe."), {}},
        {"nao e base de dados", texto, 26,
         QStringLiteral("O ficheiro não é uma Base de Dados da Quorvel ou está danificado."), bytes},
        {"pasta", pasta, 14, QStringLiteral("O caminho indicado não é um ficheiro."), {}},
        {"bloqueada por outro programa", bloqueada, 5,
         QStringLiteral("A Base de Dados está a ser utilizada por outro programa."), bytes_bloqueada},
    };
    // Messages are cleared and the log position is taken again per case, so each case sees only
    // its own output.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ui.mensagens.clear();
        const auto inicio = linhas_log().size();

        clsBaseDados bd;
        // A short wait keeps the locked case from stalling the test.
        bd.defineEspera(200);
        EXPECT_FALSE(abre(bd, c.ficheiro));
        EXPECT_FALSE(bd.blnServidorOK);

        ASSERT_EQ(ui.mensagens.size(), 1u);
        const auto& m = ui.mensagens[0];
        EXPECT_EQ(m.titulo, QStringLiteral("Quorvel"));
        EXPECT_EQ(m.icone, app::Icone::Critico);
        EXPECT_EQ(m.botoes, app::Botoes::Ok);
        // The message is split into lines, so the Ficheiro and Motivo lines may appear anywhere
        // after the first.
        const QStringList linhas = m.texto.split(u'\n');
        EXPECT_EQ(linhas.value(0), QStringLiteral("Erro de acesso a Base de Dados!"));
        EXPECT_TRUE(linhas.contains(QStringLiteral("Ficheiro: ") + c.ficheiro)) << m.texto.toStdString();
        EXPECT_TRUE(linhas.contains(QStringLiteral("Motivo: ") + c.motivo)) << m.texto.toStdString();

        const QStringList log = linhas_log().mid(inicio);
        ASSERT_EQ(log.size(), 1);
        // Only the prefix with the case's number and the closing ')' are fixed; the description
        // between them is not checked.
        EXPECT_TRUE(log[0].startsWith(QStringLiteral("ERRO NA LIGAÇÃO À BASE DE DADOS! (Erro nr.") +
                                      QString::number(c.numero) + QStringLiteral(" - ")))
            << log[0].toStdString();
        EXPECT_TRUE(log[0].endsWith(u')'));

        // An empty conteudo means the path must not be a regular file afterwards. The missing file
        // must not have been created, and the folder must still be a folder.
        if (c.conteudo.isEmpty())
            EXPECT_FALSE(QFileInfo(c.ficheiro).isFile());
        else
            EXPECT_EQ(le(c.ficheiro), c.conteudo);
        // A failed open must not leave a journal file behind either.
        EXPECT_FALSE(QFileInfo::exists(c.ficheiro + QStringLiteral("-journal")));
    }
}

// Another connection, on its own thread, holds the terminal file exclusively with an uncommitted
// row for about 400 ms. The open and query here must wait for it rather than fail, then see that
// row. abre sets no wait, so the default wait has to outlast the hold.
TEST_F(Database, SecondCopyWaitsForTheLock) {
    SO_FICHEIRO("the lock is taken on the file");
    // The other copy holds the file for a moment on its own thread and then lets it go.
    std::promise<void> bloqueado;
    std::thread outra([&] {
        // The connection is created, used and removed on the thread that owns it, under a name
        // other than the fixture's. The inner block lets its handle go before removeDatabase.
        const QString nome = QStringLiteral("teste_outra_copia");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
            db.setDatabaseName(terminal());
            db.open();
            QSqlQuery q(db);
            q.exec(QStringLiteral("BEGIN EXCLUSIVE"));
            q.prepare(QStringLiteral("INSERT INTO empresas (DesignacaoEmpr) VALUES (?)"));
            q.addBindValue(QStringLiteral("Outra cópia"));
            q.exec();
            // The signal comes only after the row is inserted, so the lock is certainly held when
            // the main thread starts timing.
            bloqueado.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            q.exec(QStringLiteral("COMMIT"));
            q.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(nome);
    });
    bloqueado.get_future().wait();

    QElapsedTimer relogio;
    relogio.start();
    clsBaseDados bd;
    const bool aberta = abre(bd, terminal());
    const auto rs = bd.AbreRecordSet(QStringLiteral("select DesignacaoEmpr from empresas"));
    // The time is read before join, so it measures the wait of the open and the query, not the end
    // of the thread.
    const auto decorrido = relogio.elapsed();
    outra.join();

    EXPECT_TRUE(aberta);
    ASSERT_TRUE(rs);
    // One row: the table starts empty, and the other copy's row became visible once it committed.
    EXPECT_EQ(rs->count(), 1);
    // At least 200 ms shows the query waited for the lock rather than running through it.
    EXPECT_GE(decorrido, 200);
}

// Values with an apostrophe are bound, not spliced into the text. The lower-case search text still
// finds the mixed-case row, so '=' here ignores case.
TEST_F(Database, ApostrophesAndCaseInsensitiveComparison) {
    clsBaseDados bd;
    ASSERT_TRUE(abre(bd, terminal()));
    const QString nome = QStringLiteral("D'Almeida & Filhos, Lda.");
    ASSERT_TRUE(bd.ExecutarCmd(QStringLiteral("insert into empresas (designacaoempr, id_cred) values (?, ?)"),
                               {nome, QVariant()}));

    auto rs = bd.AbreRecordSet(QStringLiteral("Select * from empresas where designacaoEmpr = ?"),
                               {QStringLiteral("d'almeida & filhos, lda.")});
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->count(), 1);
    // Four columns is what "select *" on empresas returns.
    EXPECT_EQ(rs->fieldCount(), 4);
    // Callers spell column names in any case.
    EXPECT_EQ(rs->texto(QStringLiteral("DESIGNACAOEMPR")), nome);
    // A NULL column is reported by isNull, and texto turns it into an empty text.
    EXPECT_TRUE(rs->isNull(QStringLiteral("Id_Cred")));
    EXPECT_EQ(rs->texto(QStringLiteral("Id_Cred")), QString());
    EXPECT_FALSE(rs->field(QStringLiteral("nao_existe")).isValid());
    // Past the last row, eof is set and fields come back invalid until moveFirst goes back to the
    // start.
    rs->moveNext();
    EXPECT_TRUE(rs->eof());
    EXPECT_FALSE(rs->field(QStringLiteral("DesignacaoEmpr")).isValid());
    rs->moveFirst();
    EXPECT_EQ(rs->texto(QStringLiteral("designacaoempr")), nome);

    // The literals TRUE and FALSE of the SQL texts used all over the program.
    EXPECT_EQ(bd.AbreRecordSet(QStringLiteral("Select * from empresas where activa=TRUE"))->count(), 0);
    EXPECT_TRUE(
        bd.ExecutarCmd(QStringLiteral("UPDATE empresas set activa=TRUE where designacaoEmpr = ?"), {nome}));
    EXPECT_EQ(bd.AbreRecordSet(QStringLiteral("Select * from empresas where activa=TRUE"))->count(), 1);
    EXPECT_TRUE(novas_linhas_log().isEmpty());
}

// A query on a missing table returns no recordset, clears blnServidorOK and logs exactly one line:
// the engine's number and text, then the query. The same object still runs the next query.
TEST_F(Database, FailedQueryLogsOneLineAndTheConnectionGoesOn) {
    SO_FICHEIRO("SQLite's own error numbers and texts");
    clsBaseDados bd;
    ASSERT_TRUE(abre(bd, terminal()));
    const QString sql = QStringLiteral("select * from inexistente where nome = ?");
    EXPECT_FALSE(bd.AbreRecordSet(sql, {QStringLiteral("D'Almeida")}).has_value());
    EXPECT_FALSE(bd.blnServidorOK);
    // The two blanks before "query-->" are part of the expected line.
    EXPECT_EQ(novas_linhas_log(),
              (QStringList{QStringLiteral("FUNÇÃO AbreRecordSet ( Erro nr.1 - no such table: "
                                          "inexistente  query--> ") +
                           sql + QStringLiteral(" )")}));
    EXPECT_TRUE(ui.mensagens.empty());

    EXPECT_TRUE(bd.AbreRecordSet(QStringLiteral("select * from empresas")).has_value());
}

// Statements that touch no rows still succeed and log nothing. Each failing one returns false and
// logs one line with the number and text shown.
TEST_F(Database, StatementsWithoutAffectedRowsAndFailedStatements) {
    SO_FICHEIRO("SQLite's own error numbers and texts");
    clsBaseDados bd;
    ASSERT_TRUE(abre(bd, terminal()));
    EXPECT_TRUE(
        bd.ExecutarCmd(QStringLiteral("update empresas set activa=FALSE where codigoEmpr = ?"), {999}));
    EXPECT_TRUE(bd.ExecutarCmd(QStringLiteral("DELETE FROM clientes where codigoempr = ?"), {999}));
    EXPECT_TRUE(novas_linhas_log().isEmpty());

    const struct {
        const char* caso;
        QString sql;
        QVariantList valores;
        QString erro; // number and description as logged
    } casos[] = {
        {"tabela inexistente",
         QStringLiteral("delete from inexistente"),
         {},
         QStringLiteral("1 - no such table: inexistente")},
        {"texto vazio recusado",
         QStringLiteral("insert into empresas (DesignacaoEmpr) values (?)"),
         {QStringLiteral("")},
         QStringLiteral("275 - CHECK constraint failed: length(DesignacaoEmpr) > 0")},
        {"valores a menos",
         QStringLiteral("insert into empresas (DesignacaoEmpr, Id_Cred) values (?, ?)"),
         {QStringLiteral("Só um")},
         QStringLiteral("-1 - Parameter count mismatch")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const auto inicio = linhas_log().size();
        EXPECT_FALSE(bd.ExecutarCmd(c.sql, c.valores));
        EXPECT_EQ(linhas_log().mid(inicio),
                  (QStringList{QStringLiteral("FUNÇÃO ExecutarCmd ( Erro nr.") + c.erro +
                               QStringLiteral(" a executar o comando:( ") + c.sql + QStringLiteral(" )")}));
    }
    // Failed ExecutarCmd calls leave blnServidorOK set; only AbreRecordSet failures cleared it
    // above.
    EXPECT_TRUE(bd.blnServidorOK); // only failed queries clear it
    EXPECT_TRUE(ui.mensagens.empty());
}

TEST_F(Database, NeverOpenedInstanceFailsWithoutCrashing) {
    clsBaseDados bd;
    EXPECT_FALSE(bd.AbreRecordSet(QStringLiteral("select 1")).has_value());
    EXPECT_FALSE(bd.ExecutarCmd(QStringLiteral("delete from empresas")));
    EXPECT_FALSE(bd.Prepara(QStringLiteral("delete from empresas")));
    EXPECT_FALSE(bd.ExecutaPreparado({}));
    bd.BeginTrans();
    bd.CommitTrans();
    const QStringList log = novas_linhas_log();
    ASSERT_EQ(log.size(), 6);
    EXPECT_TRUE(log[0].startsWith(QStringLiteral("FUNÇÃO AbreRecordSet ( Erro nr.")));
    EXPECT_TRUE(log[1].startsWith(QStringLiteral("FUNÇÃO ExecutarCmd ( Erro nr.")));
    EXPECT_TRUE(log[4].startsWith(QStringLiteral("SUB BeginTrans ( Erro nr.")));
    EXPECT_TRUE(log[5].startsWith(QStringLiteral("SUB CommitTrans ( Erro nr.")));
}

// On the report file, a rolled-back row is gone and a committed row stays. A transaction still
// open when the object is destroyed keeps nothing either.
TEST_F(Database, Transactions) {
    const QString insere = QStringLiteral("insert into tmpdet1 (nlinha, detalhe) values (?, ?)");
    // Reads through a separate connection, so it only sees what was committed.
    const auto linhas = [&] {
        clsBaseDados leitura;
        EXPECT_TRUE(leitura.AbrirSemAviso(report()));
        QStringList out;
        for (auto rs = leitura.AbreRecordSet(QStringLiteral("select detalhe from tmpdet1 order by nlinha"));
             rs && !rs->eof(); rs->moveNext())
            out << rs->texto(QStringLiteral("detalhe"));
        return out;
    };
    {
        clsBaseDados bd;
        ASSERT_TRUE(abre(bd, report()));
        bd.BeginTrans();
        EXPECT_TRUE(bd.ExecutarCmd(insere, {1, QStringLiteral("desfeita")}));
        bd.RollbackTrans();
        bd.BeginTrans();
        EXPECT_TRUE(bd.ExecutarCmd(insere, {2, QStringLiteral("confirmada")}));
        bd.CommitTrans();
        bd.BeginTrans();
        EXPECT_TRUE(bd.ExecutarCmd(insere, {3, QStringLiteral("abandonada")}));
    }
    EXPECT_EQ(linhas(), (QStringList{QStringLiteral("confirmada")}));
    EXPECT_TRUE(novas_linhas_log().isEmpty());

    clsBaseDados bd;
    ASSERT_TRUE(abre(bd, report()));
    // Committing with nothing open and beginning twice each log the engine's own text. The first
    // BeginTrans succeeds, so there are only two lines.
    bd.CommitTrans();
    bd.BeginTrans();
    bd.BeginTrans();
    const QStringList log = novas_linhas_log();
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0],
              QStringLiteral("SUB CommitTrans ( Erro nr.1 - cannot commit - no transaction is active)"));
    EXPECT_EQ(log[1], QStringLiteral(
                          "SUB BeginTrans ( Erro nr.1 - cannot start a transaction within a transaction)"));
}

// Prepara once, then ExecutaPreparado for each row inside one transaction. The repeated nlinha 2
// fails. A row with too few values fails instead of reusing the last binding, while an explicit
// null value is accepted.
TEST_F(Database, PreparedStatementPerRow) {
    clsBaseDados bd;
    ASSERT_TRUE(abre(bd, report()));
    bd.BeginTrans();
    const QString sql = QStringLiteral("insert into tmpdet1 (nlinha, detalhe) values (?, ?)");
    ASSERT_TRUE(bd.Prepara(sql));
    EXPECT_TRUE(bd.ExecutaPreparado({1, QStringLiteral("D'Almeida")}));
    EXPECT_TRUE(bd.ExecutaPreparado({2, QStringLiteral("Conceição")}));
    EXPECT_FALSE(bd.ExecutaPreparado({2, QStringLiteral("repetida")}));
    // A row with a value missing must not take the previous row's value.
    EXPECT_FALSE(bd.ExecutaPreparado({3}));
    EXPECT_TRUE(bd.ExecutaPreparado({3, QVariant()}));
    bd.CommitTrans();

    const auto rs = bd.AbreRecordSet(QStringLiteral("select nlinha, detalhe from tmpdet1 order by nlinha"));
    ASSERT_TRUE(rs);
    // Three rows: nlinha 1, 2 and 3; the two failed calls added nothing.
    EXPECT_EQ(rs->count(), 3);
    EXPECT_EQ(rs->texto(QStringLiteral("detalhe")), QStringLiteral("D'Almeida"));

    // Each failure is logged under ExecutarCmd with the prepared text.
    const QStringList log = novas_linhas_log();
    ASSERT_EQ(log.size(), 2);
    for (const QString& l : log)
        EXPECT_TRUE(l.startsWith(QStringLiteral("FUNÇÃO ExecutarCmd ( Erro nr.")) &&
                    l.endsWith(QStringLiteral(" a executar o comando:( ") + sql + QStringLiteral(" )")))
            << l.toStdString();
}

// Calling abre again on the same object moves it to the report file. A recordset taken earlier
// keeps its rows, and a query on empresas now fails because the report file has no such table.
TEST_F(Database, ReopeningSwitchesFileAndKeepsSnapshots) {
    clsBaseDados bd;
    ASSERT_TRUE(abre(bd, terminal()));
    ASSERT_TRUE(bd.ExecutarCmd(QStringLiteral("insert into empresas (DesignacaoEmpr) values (?)"),
                               {QStringLiteral("Antiga")}));
    auto empresas = bd.AbreRecordSet(QStringLiteral("select * from empresas"));
    ASSERT_TRUE(empresas);

    ASSERT_TRUE(abre(bd, report()));
    EXPECT_EQ(bd.ficheiro(), report());
    EXPECT_TRUE(bd.ExecutarCmd(QStringLiteral("insert into tmpdet1 (nlinha, detalhe) values (?, ?)"),
                               {1, QStringLiteral("nova")}));
    EXPECT_EQ(empresas->texto(QStringLiteral("DesignacaoEmpr")), QStringLiteral("Antiga"));
    EXPECT_FALSE(bd.AbreRecordSet(QStringLiteral("select * from empresas")).has_value());
}

// Bulk statements through the engine's own interface: text bound as it is (an empty text is
// not a missing value), the row's number, and a refusal or a statement that cannot be prepared
// told with the same number and words as through QtSql.
TEST_F(Database, DirectStatementBindsTextAndTellsRefusals) {
    SO_FICHEIRO("the engine's own interface is the local file's");
    clsBaseDados bd;
    ASSERT_TRUE(bd.AbrirSemAviso(app::estado().base_dados_terminal));
    ASSERT_TRUE(bd.ExecutarCmd(
        QStringLiteral("create table directo (id integer primary key, t text unique, n integer)")));
    // Prepared directly on the connection's handle from dbC, outside the QtSql query layer.
    db::ComandoDirecto c(bd.dbC(), QStringLiteral("insert into directo (t, n) values (?, ?)"));
    ASSERT_TRUE(c.preparado()) << c.descricao_erro().toStdString();
    // A text with quote, semicolon and comment marks and an empty text. Both must be stored as
    // written, the empty one as text rather than NULL.
    const std::string textos[] = {"Conceição '; --", ""};
    for (const std::string& t : textos) {
        c.texto(0, t);
        // The smallest 64-bit value checks that the integer round-trips without loss.
        c.inteiro(1, std::numeric_limits<qint64>::min());
        ASSERT_TRUE(c.corre()) << c.descricao_erro().toStdString();
    }
    // Two rows in a table just created give the last id 2.
    EXPECT_EQ(c.ultimo_id(), 2);
    auto rs = bd.AbreRecordSet(QStringLiteral("select t, t is null, n from directo order by id"));
    ASSERT_TRUE(rs && !rs->eof());
    EXPECT_EQ(rs->field(0).toString(), QStringLiteral("Conceição '; --"));
    rs->moveNext();
    EXPECT_EQ(rs->field(0).toString(), QString());
    EXPECT_EQ(rs->field(1).toInt(), 0) << "an empty text stays a text";
    EXPECT_EQ(rs->field(2).toLongLong(), std::numeric_limits<qint64>::min());

    // Repeating the first row's text breaks the UNIQUE column, so corre fails and reports the
    // matching number and a text naming UNIQUE.
    c.texto_copia(0, QStringLiteral("Conceição '; --"));
    EXPECT_FALSE(c.corre());
    EXPECT_EQ(c.numero_erro(), db::sqlite_constraint_unique);
    EXPECT_TRUE(c.descricao_erro().contains(QStringLiteral("UNIQUE"))) << c.descricao_erro().toStdString();
    // The statement runs again after a refusal.
    c.texto_copia(0, QStringLiteral("outro"));
    EXPECT_TRUE(c.corre());

    // A statement on a missing table is not prepared, and its error names the table.
    db::ComandoDirecto mau(bd.dbC(), QStringLiteral("insert into nada values (?)"));
    EXPECT_FALSE(mau.preparado());
    EXPECT_EQ(mau.numero_erro(), db::sqlite_error);
    EXPECT_TRUE(mau.descricao_erro().contains(QStringLiteral("nada"))) << mau.descricao_erro().toStdString();
}

} // namespace
} // namespace quorvel::testes
