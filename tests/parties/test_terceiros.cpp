/*
 * Tests the record logic behind the supplier and staff screens without any widget.
 * parties::verifica checks a Registo and rewrites it in place in the form the panel shows.
 * grava_registo, grava_registos, le_registo, lista_registos and elimina_registo then write, read,
 * list and delete records for the company whose code they are given. Each test builds records with
 * registo, runs verifica before saving as the screens do, and reads the table back with linhas,
 * which orders rows by company and code. Existence checks reach verifica as a callback, either a
 * fixed rule or existe_codigo on the open database. The last test covers the amount conversions to
 * and from cents.
 */
#include "parties/TerceirosTeste.h"

#include "db/Gravacao.h"
#include "parties/Terceiros.h"

#include <limits>

using namespace quorvel;
using parties::CampoFoco;
using parties::Registo;
using quorvel::testes::TerceirosTest;

namespace {

class PartiesCore : public TerceirosTest {};

// The record panel's checks in their order, each failure with its message and field.
TEST_F(PartiesCore, ChecksInOrderWithTheirMessages) {
    // One case: a change made to a passing record, the table it is checked against, and the
    // message and field that the first failing check must report.
    struct Caso {
        const char* caso;
        bool pessoal;
        std::function<void(Registo&)> muda;
        QString mensagem;
        CampoFoco foco;
    };
    const QString montante = QStringLiteral("Importância não preenchida ou incorrecta!");
    const Caso casos[] = {
        {"no code before no name", false,
         [](Registo& r) {
             // A code of spaces counts as missing. The code is checked before the name, so the
             // empty name is not the one reported.
             r.codigo = QStringLiteral("  ");
             r.nome.clear();
         },
         QStringLiteral("Introduza o código do Fornecedor."), CampoFoco::Codigo},
        {"no code, staff", true, [](Registo& r) { r.codigo.clear(); },
         QStringLiteral("Introduza o código do Pessoal."), CampoFoco::Codigo},
        {"code taken", false, [](Registo& r) { r.codigo = QStringLiteral("F1"); },
         QStringLiteral("Código já existente, atribua um código novo."), CampoFoco::Codigo},
        {"code taken whatever the case", false, [](Registo& r) { r.codigo = QStringLiteral("f1"); },
         QStringLiteral("Código já existente, atribua um código novo."), CampoFoco::Codigo},
        {"no name", false, [](Registo& r) { r.nome = QStringLiteral(" "); },
         QStringLiteral("Introduza o nome."), CampoFoco::Nome},
        {"impossible date", true, [](Registo& r) { r.data_admissao = QStringLiteral("2003-02-30"); },
         QStringLiteral("Data de admissão inválida."), CampoFoco::DataAdmissao},
        {"date with slashes", true, [](Registo& r) { r.data_admissao = QStringLiteral("2003/02/03"); },
         QStringLiteral("Data de admissão inválida."), CampoFoco::DataAdmissao},
        {"date before amount", true,
         [](Registo& r) {
             // "2003-2-3" lacks zero padding. It is reported before the missing amount, because
             // the date is checked first.
             r.data_admissao = QStringLiteral("2003-2-3");
             r.importancia.clear();
         },
         QStringLiteral("Data de admissão inválida."), CampoFoco::DataAdmissao},
        {"no amount", false, [](Registo& r) { r.importancia = QStringLiteral(" "); }, montante,
         CampoFoco::Importancia},
        {"negative amount", false, [](Registo& r) { r.importancia = QStringLiteral("-1"); }, montante,
         CampoFoco::Importancia},
        {"two decimal marks", false, [](Registo& r) { r.importancia = QStringLiteral("1.234,56"); }, montante,
         CampoFoco::Importancia},
        {"amount beyond the bank file's field", false,
         [](Registo& r) { r.importancia = QStringLiteral("100000000000"); },
         QStringLiteral("Importância superior ao máximo permitido (99 999 999 999,99)."),
         CampoFoco::Importancia},
        {"letters in the salary", true, [](Registo& r) { r.importancia = QStringLiteral("12a"); }, montante,
         CampoFoco::Importancia},
        {"no bank", false, [](Registo& r) { r.banco.clear(); }, QStringLiteral("Introduza código do banco"),
         CampoFoco::Banco},
        {"unknown bank", false, [](Registo& r) { r.banco = QStringLiteral("9998"); },
         QStringLiteral("Não existe o código de banco"), CampoFoco::Banco},
        {"account of zeros", false, [](Registo& r) { r.conta = QStringLiteral("0"); },
         QStringLiteral("Introduza o número da conta"), CampoFoco::Conta},
        {"wrong check digits", false,
         [](Registo& r) {
             // Always changes the check digits: "11" becomes "12" and anything else becomes "11".
             // This failure has no field to focus.
             r.chdgt = r.chdgt == QStringLiteral("11") ? QStringLiteral("12") : QStringLiteral("11");
         },
         QStringLiteral("NIB incorrecto."), CampoFoco::Nenhum},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        // Staff cases are checked against the staff table, so the missing-code message names
        // Pessoal and the salary is checked as the amount.
        const parties::Tabela& t = c.pessoal ? parties::tabela_pessoal() : parties::tabela_fornecedores();
        // Each case starts from a fresh record that passes every check, so only that case's own
        // change can fail.
        Registo r = registo(QStringLiteral("NOVO"));
        c.muda(r);
        // The callback treats F1 as taken in any letter case, which covers both code-taken cases.
        const auto v = parties::verifica(t, r, parties::op_inserir, QString(), [](const QString& codigo) {
            return codigo.toUpper() == QStringLiteral("F1");
        });
        EXPECT_EQ(v.mensagem, c.mensagem);
        EXPECT_EQ(v.foco, c.foco);
    }
}

// What passes is written back as the panel shows it.
TEST_F(PartiesCore, AcceptedRecordIsNormalised) {
    struct Caso {
        QString importancia, esperada;
    };
    // Amounts are rewritten with a comma and two decimals. "12,5" gives "12,50" and "0" gives
    // "0,00". "1 000.456" loses the space, has its point read as the decimal mark and is rounded
    // to "1000,46".
    for (const Caso& c : {Caso{QStringLiteral("12,5"), QStringLiteral("12,50")},
                          Caso{QStringLiteral("0"), QStringLiteral("0,00")},
                          Caso{QStringLiteral("1 000.456"), QStringLiteral("1000,46")}}) {
        // The name loses its accents and "º" becomes ".", so "Conceição º1" ends as "Conceicao
        // .1".
        Registo r = registo(QStringLiteral("A1"), QStringLiteral("Conceição º1"));
        r.importancia = c.importancia;
        // The bank and branch are given short. The check digits that registo computed from
        // "0035"+"0001" still match once verifica pads them.
        r.banco = QStringLiteral("35");
        r.balcao = QStringLiteral("1");
        r.conta = QStringLiteral("12345678901");
        const auto v =
            parties::verifica(parties::tabela_fornecedores(), r, parties::op_inserir, QString(), nullptr);
        EXPECT_TRUE(v.ok()) << v.mensagem.toStdString();
        EXPECT_EQ(r.importancia, c.esperada);
        EXPECT_EQ(r.nome, QStringLiteral("Conceicao .1"));
        EXPECT_EQ(r.banco + r.balcao, QStringLiteral("00350001"));
    }
}

// Stored exactly as typed (apostrophes, leading zeros), amount as a number, the second
// postal box "000" for a supplier and empty for an employee; read back as the panel shows it.
TEST_F(PartiesCore, SaveAndReadBack) {
    db::clsBaseDados bd;
    ASSERT_TRUE(abre(bd));
    for (const parties::Tabela* t : {&parties::tabela_fornecedores(), &parties::tabela_pessoal()}) {
        SCOPED_TRACE(t->nome.toStdString());
        // verifica trims the spaces around the code, so the row is stored and later found as
        // "007".
        Registo r = registo(QStringLiteral(" 007 "));
        ASSERT_TRUE(parties::verifica(*t, r, parties::op_inserir, QString(), nullptr).ok());
        EXPECT_TRUE(parties::grava_registo(bd, *t, 1, r, QString()).gravado);
        const bool fornecedor = t == &parties::tabela_fornecedores();
        // The amount column reads 12.5 in both tables. cpostal2 holds "000" for a supplier but is
        // empty for an employee.
        EXPECT_EQ(linhas(t->nome, QStringLiteral("nome || '|' || morada || '|' || cpostal2 || '|' || ") +
                                      t->coluna_montante),
                  QStringList{QStringLiteral("007|1|D'Almeida & Filhos|Rua d'Ouro, 5|") +
                              (fornecedor ? QStringLiteral("000") : QString()) + QStringLiteral("|12.5")});
        Registo lido;
        // Reading back gives the panel's forms: the amount as "12,50" and the stored check digits
        // unchanged.
        ASSERT_EQ(parties::le_registo(bd, *t, 1, QStringLiteral("007"), lido), parties::resultado_ok);
        EXPECT_EQ(lido.nome, QStringLiteral("D'Almeida & Filhos"));
        EXPECT_EQ(lido.importancia, QStringLiteral("12,50"));
        EXPECT_EQ(lido.chdgt, r.chdgt);
        // Lookup matches the code's text exactly, so "7" does not find "007". The failed read also
        // clears the record it was given.
        EXPECT_EQ(parties::le_registo(bd, *t, 1, QStringLiteral("7"), lido), parties::resultado_inexistente);
        EXPECT_TRUE(lido.nome.isEmpty());
    }
}

// A change of code leaves one row under the new code; a code already taken is refused and the
// old row stays as it was.
TEST_F(PartiesCore, ChangeOfCode) {
    db::clsBaseDados bd;
    ASSERT_TRUE(abre(bd));
    const parties::Tabela& t = parties::tabela_fornecedores();
    for (const char* c : {"A", "B"}) {
        Registo r = registo(QLatin1String(c), QStringLiteral("Nome ") + QLatin1String(c));
        ASSERT_TRUE(parties::verifica(t, r, parties::op_inserir, QString(), nullptr).ok());
        ASSERT_TRUE(parties::grava_registo(bd, t, 1, r, QString()).gravado);
    }
    Registo r = registo(QStringLiteral("C"), QStringLiteral("Nome A"));
    // op_alterar with the old code "A" saves the record under C and removes the A row, leaving two
    // rows.
    ASSERT_TRUE(parties::verifica(t, r, parties::op_alterar, QStringLiteral("A"), nullptr).ok());
    EXPECT_TRUE(parties::grava_registo(bd, t, 1, r, QStringLiteral("A")).gravado);
    EXPECT_EQ(linhas(t.nome), (QStringList{QStringLiteral("B|1|Nome B"), QStringLiteral("C|1|Nome A")}));

    // The screen refuses a taken code before saving; the save itself keeps the old row too.
    Registo tomado = registo(QStringLiteral("b"), QStringLiteral("Outro"));
    // existe_codigo finds B when asked for "b", so verifica refuses the change.
    const auto v = parties::verifica(t, tomado, parties::op_alterar, QStringLiteral("C"),
                                     [&](const QString& c) { return parties::existe_codigo(bd, t, 1, c); });
    EXPECT_EQ(v.mensagem, QStringLiteral("Código já existente, atribua um código novo."));
    // Saving anyway is refused by the write itself and no row changes. The last log line names the
    // failed insert.
    const parties::Escrita e = parties::grava_registo(bd, t, 1, tomado, QStringLiteral("C"));
    EXPECT_FALSE(e.gravado);
    EXPECT_EQ(e.motivo, QStringLiteral("Código já existente, atribua um código novo."));
    EXPECT_EQ(linhas(t.nome), (QStringList{QStringLiteral("B|1|Nome B"), QStringLiteral("C|1|Nome A")}));
    EXPECT_TRUE(ultimo_de(linhas_log())
                    .startsWith(QStringLiteral("Erro ao inserir o registo! <insert into fornecedores")));

    // A change of the letters' case only keeps the row and takes the new spelling.
    Registo caixa = registo(QStringLiteral("c"), QStringLiteral("Nome A"));
    // The old code C and the new code c differ only in case. verifica lets this pass and the save
    // keeps a single row, now spelled c.
    ASSERT_TRUE(parties::verifica(t, caixa, parties::op_alterar, QStringLiteral("C"), [&](const QString& c) {
                    return parties::existe_codigo(bd, t, 1, c);
                }).ok());
    EXPECT_TRUE(parties::grava_registo(bd, t, 1, caixa, QStringLiteral("C")).gravado);
    EXPECT_EQ(linhas(t.nome), (QStringList{QStringLiteral("B|1|Nome B"), QStringLiteral("c|1|Nome A")}));
}

// Every query stays inside the company it is given, found by its code, whichever company is
// active: the same code may live under two companies of the same designation.
TEST_F(PartiesCore, SameCodeUnderTwoCompanies) {
    {
        db::clsBaseDados bd;
        ASSERT_TRUE(abre(bd));
        // Both companies get the designation Alfa, so only the company code can tell their rows
        // apart.
        ASSERT_TRUE(bd.ExecutarCmd(QStringLiteral("update empresas set DesignacaoEmpr = 'Alfa'")));
    }
    const parties::Tabela& t = parties::tabela_pessoal();
    // X1 is inserted once under each company. The existence check runs per company, so the second
    // insertion passes too.
    for (int empresa : {1, 2}) {
        db::clsBaseDados bd;
        ASSERT_TRUE(abre(bd));
        Registo r = registo(QStringLiteral("X1"), QStringLiteral("Empregado ") + QString::number(empresa));
        ASSERT_TRUE(parties::verifica(t, r, parties::op_inserir, QString(), [&](const QString& c) {
                        return parties::existe_codigo(bd, t, empresa, c);
                    }).ok());
        ASSERT_TRUE(parties::grava_registo(bd, t, empresa, r, QString()).gravado);
    }
    db::clsBaseDados bd;
    ASSERT_TRUE(abre(bd));
    // Company 1 stays active while company 2 is listed, so the list follows the code passed in and
    // not the active company.
    ASSERT_EQ(app::estado().codigo_empresa, QStringLiteral("1"));
    const auto lista = parties::lista_registos(bd, t, 2);
    ASSERT_EQ(lista.size(), 1u);
    // In a listed row the name is value 1, the amount is value 8 already formatted as "12,50", and
    // the company designation is value 15.
    EXPECT_EQ(lista[0].value(1), QStringLiteral("Empregado 2"));
    EXPECT_EQ(lista[0].value(8), QStringLiteral("12,50"));
    EXPECT_EQ(lista[0].value(15), QStringLiteral("Alfa"));
    // Deleting X1 under company 2 leaves company 1's X1 in place.
    EXPECT_TRUE(parties::elimina_registo(bd, t, 2, QStringLiteral("X1")).gravado);
    EXPECT_EQ(linhas(t.nome), QStringList{QStringLiteral("X1|1|Empregado 1")});
}

// A database another copy of the program holds locked: nothing is written, the reason is
// given, the statement logged with its values.
TEST_F(PartiesCore, LockedDatabaseIsReported) {
    SO_FICHEIRO("the lock is taken on the file");
    db::clsBaseDados bd;
    bd.defineEspera(50);
    ASSERT_TRUE(abre(bd));
    const parties::Tabela& t = parties::tabela_fornecedores();
    // BEGIN EXCLUSIVE shuts out readers as well as writers, unlike the lock in the screen test.
    testes::BloqueioEscrita bloqueio(app::estado().base_dados_terminal, "BEGIN EXCLUSIVE");
    ASSERT_TRUE(bloqueio.activo());
    Registo r = registo(QStringLiteral("L1"));
    // The insert fails while resultado stays resultado_ok. The cause is carried in motivo, which
    // texto_falha_gravacao turns into the message for the user.
    const parties::Escrita e = parties::grava_registo(bd, t, 1, r, QString());
    EXPECT_FALSE(e.gravado);
    EXPECT_EQ(e.resultado, parties::resultado_ok);
    EXPECT_EQ(
        db::texto_falha_gravacao(e.motivo),
        QStringLiteral("Não foi possível gravar as alterações na Base de Dados: a Base de Dados está a ser "
                       "utilizada por outro programa."));
    // A delete under the same lock is not written either.
    const parties::Escrita apagado = parties::elimina_registo(bd, t, 1, QStringLiteral("L1"));
    EXPECT_FALSE(apagado.gravado);
}

// A write that fails says the failed statement's own cause: a code another program took
// after the checks is a refusal of that record; a full database is a full disk.
TEST_F(PartiesCore, AFailedWriteSaysItsOwnCause) {
    db::clsBaseDados bd;
    ASSERT_TRUE(abre(bd));
    const parties::Tabela& t = parties::tabela_fornecedores();
    std::vector<Registo> registos;
    // Three valid records are built. TOMADO is then saved on its own, so saving all three runs
    // into its code.
    for (const char* codigo : {"N1", "TOMADO", "N3"}) {
        registos.push_back(registo(QLatin1String(codigo)));
        ASSERT_TRUE(parties::verifica(t, registos.back(), parties::op_inserir, QString(), nullptr).ok());
    }
    // Taken by someone else after the file was checked.
    ASSERT_TRUE(parties::grava_registo(bd, t, 1, registos[1], QString()).gravado);
    // The batch stops at index 1 and marks it a refusal. Nothing else is kept: the table still
    // holds only the TOMADO row.
    parties::Escrita e = parties::grava_registos(bd, t, 1, registos, {false, false, false});
    EXPECT_FALSE(e.gravado);
    EXPECT_TRUE(e.recusado);
    EXPECT_EQ(e.registo, 1);
    EXPECT_EQ(e.motivo, QStringLiteral("Código já existente, atribua um código novo."));
    EXPECT_EQ(linhas(t.nome).size(), 1);

    // No room for another page: SQLite's own "full" answer (a local file only).
    if (em_servidor())
        return;
    for (int i = 0; i < 400; ++i) {
        registos.push_back(registo(QStringLiteral("C%1").arg(i)));
        registos.back().morada = QString(50, u'x');
        ASSERT_TRUE(parties::verifica(t, registos.back(), parties::op_inserir, QString(), nullptr).ok());
    }
    // The first three records are dropped, so no code clash can happen before the database fills
    // up.
    registos.erase(registos.begin(), registos.begin() + 3);
    auto rs = bd.AbreRecordSet(QStringLiteral("PRAGMA page_count"), {});
    ASSERT_TRUE(rs && !rs->eof());
    // Caps the file at its current page count, so any write that needs a new page fails with
    // SQLite's full error.
    ASSERT_TRUE(bd.ExecutarCmd(
        QStringLiteral("PRAGMA max_page_count = ") + rs->texto(QStringLiteral("page_count")), {}));
    // This failure is not a refusal: recusado is false, motivo gives the disk-full text, and none
    // of the 400 records is kept.
    e = parties::grava_registos(bd, t, 1, registos, std::vector<bool>(registos.size(), false));
    EXPECT_FALSE(e.gravado);
    EXPECT_FALSE(e.recusado);
    EXPECT_EQ(e.motivo, QStringLiteral("o disco está cheio."));
    EXPECT_EQ(linhas(t.nome).size(), 1);
}

TEST_F(PartiesCore, StatementsInTheLogCarryTheirValues) {
    // The values replace the placeholders in order. The apostrophe is doubled inside quotes, and
    // the double and the integer appear as bare numbers.
    EXPECT_EQ(db::texto_comando(QStringLiteral("insert into t (a,b,c) Values (?,?,?)"),
                                {QStringLiteral("D'Almeida"), 12.5, qint64(3)}),
              QStringLiteral("insert into t (a,b,c) Values ('D''Almeida',12.5,3)"));
}

} // namespace

// Amount columns are read and written through one conversion in cents, exact for every
// amount a field admits, whatever form an older row stored it in.
TEST(PartiesAmounts, StoredAmountsInCents) {
    const struct {
        QVariant valor;
        qint64 centimos;
    } casos[] = {
        {QVariant(), 0},
        {QVariant(12.5), 1250},
        {QVariant(0.1 + 0.2), 30},
        {QVariant(99999999999.99), 9999999999999},
        {QVariant(qint64(7)), 700},
        {QVariant(QStringLiteral("12,5")), 1250},
        {QVariant(QStringLiteral("-3,10")), -310},
        {QVariant(QStringLiteral("abc")), 0},
        {QVariant(1e300), std::numeric_limits<qint64>::max()},
    };
    // Every stored form maps to cents. Null and "abc" give 0, and 0.1+0.2 gives 30 despite binary
    // error. Comma text is parsed, so "-3,10" gives -310, and 1e300 is capped at the qint64
    // maximum.
    for (const auto& c : casos)
        EXPECT_EQ(parties::centimos_montante(c.valor), c.centimos) << c.valor.toString().toStdString();
    // valor_montante and centimos_montante round-trip exactly from 0 up to 9999999999999 cents,
    // the largest amount a field admits.
    for (const qint64 c : {0LL, 1LL, 1250LL, 123456789LL, 9999999999999LL})
        EXPECT_EQ(parties::centimos_montante(parties::valor_montante(c)), c);
    // texto_montante writes a comma and two decimals, so 1234.5 becomes "1234,50".
    EXPECT_EQ(parties::texto_montante(QVariant(1234.5)), QStringLiteral("1234,50"));
}
