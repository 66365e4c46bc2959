/*
 * Tests how a database that cannot take changes is detected and reported. A write probe
 * (sondaEscrita) runs on an opened database. Its error number, together with whether the file and
 * its folder can be written, is turned into a reason by motivo_so_leitura, and avisa_so_leitura
 * gathers one notice for the probed files into the fixture's message list and the log. Tests that
 * need a file or folder that really refuses writes first check that the modes are enforced, and
 * skip when the running user can write anyway. The reason table itself is checked on given
 * numbers.
 */
#include "support/Fixture.h"

#include "app/Estado.h"
#include "db/clsBaseDados.h"
#include "db/Esquema.h"

#include <QFile>

using namespace quorvel;
using quorvel::testes::QuorvelTest;

namespace {

// Fixture that runs schema maintenance after the base setup, so each test opens a database with
// the expected tables; terminal() reads the terminal database path from the application state.
class ReadOnlyDatabase : public QuorvelTest {
protected:
    void SetUp() override {
        QuorvelTest::SetUp();
        db::manutencaodeBD();
    }
    QString terminal() const { return app::estado().base_dados_terminal; }
};

// Root writes files whatever their mode says: there a read-only file cannot be made.
bool modos_respeitados(const QString& ficheiro) {
    // The mode is set before the check and never restored here, so after a true result the file
    // stays read-only and the caller must give the owner write mode back, as the read-only test
    // does at its end.
    QFile::setPermissions(ficheiro, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    QFile f(ficheiro);
    // A successful read-write open means this user ignores the modes; the QFile closes when it
    // goes out of scope.
    const bool recusado = !f.open(QIODevice::ReadWrite);
    return recusado;
}

TEST_F(ReadOnlyDatabase, WritableDatabasePassesTheProbeUnchanged) {
    db::clsBaseDados bd;
    ASSERT_TRUE(bd.AbrirSemAviso(terminal()));
    // Counts the schema entries as text (empty if the query cannot be opened); the counts before
    // and after show the probe leaves no table behind.
    const auto tabelas = [&] {
        auto rs = bd.AbreRecordSet(QStringLiteral("select count(*) as n from sqlite_master"));
        return rs ? rs->texto(QStringLiteral("n")) : QString();
    };
    const QString antes = tabelas();
    const db::SondaEscrita s = bd.sondaEscrita();
    EXPECT_EQ(s.numero, 0) << s.descricao.toStdString();
    EXPECT_EQ(tabelas(), antes);
    // Nothing stays locked: an ordinary change goes through.
    EXPECT_TRUE(bd.ExecutarCmd(QStringLiteral("insert into empresas (DesignacaoEmpr) values (?)"),
                               {QStringLiteral("D'Almeida")}));
    // A probe numbered zero gives no notice: false is returned and no message is added.
    EXPECT_FALSE(db::avisa_so_leitura({{terminal(), bd.sondaEscrita()}}));
    EXPECT_TRUE(ui.mensagens.empty());
}

TEST_F(ReadOnlyDatabase, ReadOnlyFileIsFoundByTheProbe) {
    if (!modos_respeitados(terminal()))
        GTEST_SKIP() << "this user (root) may write read-only files, so a read-only database cannot be made";
    db::clsBaseDados bd;
    ASSERT_TRUE(bd.AbrirSemAviso(terminal()));
    const db::SondaEscrita s = bd.sondaEscrita();
    // Only the low byte is compared, so an extended code built on 8, such as 8 | (6 << 8) in the
    // reason table, also passes.
    EXPECT_EQ(s.numero & 0xff, 8) << s.descricao.toStdString(); // SQLITE_READONLY
    EXPECT_TRUE(db::avisa_so_leitura({{terminal(), s}}));
    ASSERT_EQ(ui.mensagens.size(), 1u);
    EXPECT_TRUE(ui.mensagens[0].texto.endsWith(
        QStringLiteral("Motivo: o ficheiro está protegido contra escrita (só de leitura).")));
    // Gives owner read and write back so later use of the file is not blocked.
    QFile::setPermissions(terminal(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(ReadOnlyDatabase, FolderThatCannotBeWrittenIsFoundByTheProbe) {
    const QFileDevice::Permissions leitura =
        QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup;
    // Write permission is dropped on the folder; a file created in it next shows whether the mode
    // is enforced for this user.
    QFile::setPermissions(bd(), leitura);
    QFile sonda(bd("sonda"));
    const bool pasta_protegida = !sonda.open(QIODevice::WriteOnly);
    sonda.remove();
    if (!pasta_protegida) {
        QFile::setPermissions(bd(), leitura | QFileDevice::WriteOwner);
        GTEST_SKIP() << "this user (root) may write in read-only folders";
    }
    db::clsBaseDados bd_;
    ASSERT_TRUE(bd_.AbrirSemAviso(terminal()));
    const db::SondaEscrita s = bd_.sondaEscrita();
    // Write mode is restored right after the probe and before any expectation, so a failing check
    // cannot leave the folder locked.
    QFile::setPermissions(bd(), leitura | QFileDevice::WriteOwner);
    EXPECT_NE(s.numero, 0);
    EXPECT_TRUE(db::motivo_so_leitura(s, true, false, bd())
                    .startsWith(QStringLiteral("não é possível criar ficheiros na directoria ")));
}

// The decision from what the probe met, with every answer given here, so that it holds for
// any user (root included).
TEST(ReadOnlyReason, FromTheProbeOutcome) {
    // Each case is a probe number with file and folder writability and the expected reason, where
    // empty means none. Number 8 with an unwritable file gives the file reason even when the
    // folder is also unwritable. With the file writable and the folder not, it gives the folder
    // reason. With both writable it falls back to the system text. Zero never gives a reason,
    // whatever the modes.
    const QString pasta = QStringLiteral("/dados/bd");
    const QString pasta_protegida =
        QStringLiteral("não é possível criar ficheiros na directoria /dados/bd, onde "
                       "a Base de Dados guarda temporariamente as alterações em curso.");
    const QString ficheiro_protegido =
        QStringLiteral("o ficheiro está protegido contra escrita (só de leitura).");
    const struct {
        int numero;
        bool ficheiro_gravavel, pasta_gravavel;
        QString motivo;
    } casos[] = {
        {0, true, true, {}},
        {0, false, false, {}}, // the change was taken: whatever the modes say, it can be saved
        {5, true, true, {}},   // busy with another program: statements wait for it
        {6, true, true, {}},
        {1, true, true, {}}, // a statement error says nothing about writing
        {8, false, true, ficheiro_protegido},
        {8, false, false, ficheiro_protegido},
        {8 | (6 << 8), true, true, pasta_protegida}, // SQLITE_READONLY_DIRECTORY
        {14, true, false, pasta_protegida},
        {8, true, false, pasta_protegida},
        {13, true, true, QStringLiteral("o disco está cheio.")},
        {8, true, true,
         QStringLiteral("o sistema recusou a escrita (attempt to write a readonly database).")},
        {10, true, true,
         QStringLiteral("o sistema recusou a escrita (attempt to write a readonly database).")},
    };
    // Every case passes the same description, which the generic reason shows in parentheses.
    for (const auto& c : casos)
        EXPECT_EQ(db::motivo_so_leitura({c.numero, QStringLiteral("attempt to write a readonly database")},
                                        c.ficheiro_gravavel, c.pasta_gravavel, pasta),
                  c.motivo)
            << c.numero << ' ' << c.ficheiro_gravavel << c.pasta_gravavel;
}

// What the user is told, from a probe answer given here (the same for root and everyone else).
TEST_F(ReadOnlyDatabase, OneMessageNamesEveryFileThatCannotBeWritten) {
    SO_FICHEIRO("a database file that can only be read");
    const QString report = app::estado().base_dados_report;
    const db::SondaEscrita cheio{13, QStringLiteral("database or disk is full")};
    // The report path is listed twice, once with an empty probe and once with a full disk, but the
    // expected text names it only once, after the terminal.
    EXPECT_TRUE(db::avisa_so_leitura({{terminal(), cheio}, {report, {}}, {report, cheio}}));
    ASSERT_EQ(ui.mensagens.size(), 1u);
    EXPECT_EQ(ui.mensagens[0].titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(ui.mensagens[0].icone, app::Icone::Informacao);
    // Each file's paragraph ends with its reason, and paragraphs are separated by a blank line.
    const QString aviso = QStringLiteral(" só pode ser lida: as alterações não poderão ser gravadas.\n"
                                         "Motivo: o disco está cheio.");
    EXPECT_EQ(ui.mensagens[0].texto, QStringLiteral("A Base de Dados ") + terminal() + aviso +
                                         QStringLiteral("\n\nA Base de Dados ") + report + aviso);
    // The log line carries the error number and the probe description instead of the reason text.
    const QStringList log = linhas_log();
    EXPECT_TRUE(
        log.contains(QStringLiteral("A Base de Dados ") + terminal() +
                     QStringLiteral(" só pode ser lida: as alterações não poderão ser gravadas. (Erro "
                                    "nr.13 - database or disk is full)")));
}

} // namespace
