/*
 * Tests the bank-account functions of db::Contas against a database that the BaseEmpresas fixture
 * prepares. The tests cover normalising an account's fields, inserting, reading, changing and
 * deleting rows of the contas table, keeping companies apart, and behaviour while the database is
 * locked. Each fixture test first creates a company with empresa(), then opens a connection with
 * ligacao() and passes that company's code to every db call. contas_de reads the stored rows back
 * with plain SQL, so the assertions check what was really written without going through the
 * functions under test.
 */
#include "db/BaseEmpresas.h"

#include "banking/Nib.h"
#include "db/Contas.h"
#include "db/Resultados.h"

using namespace quorvel;
using namespace quorvel::testes;

namespace {

class Accounts : public BaseEmpresas {
protected:
    // Builds an account the way the screens hand it over. The raw fields are normalised first, so
    // the check pair is computed over the zero-filled bank, branch and number. Passing ckdg stores
    // that value as given instead of computing it.
    db::Conta conta(const char* banco, const char* balcao, const char* numero, const char* ckdg = nullptr) {
        db::Conta c{QString::fromLatin1(banco), QString::fromLatin1(balcao), QString::fromLatin1(numero), {}};
        c = db::normaliza_conta(c);
        c.chckd = ckdg ? QString::fromLatin1(ckdg) : banking::calcula_nib(c.banco + c.balcao + c.conta);
        return c;
    }
    // Reads a company's accounts straight from the table in insertion order (by Id), one
    // Banco|Balcao|Conta|ChCkd string per row. The code is bound as an integer to match the
    // numeric CodigoEmpr column.
    QStringList contas_de(const QString& codigo) {
        return linhas(
            QStringLiteral("select Banco, Balcao, Conta, ChCkd from contas where CodigoEmpr=? order by Id"),
            {codigo.toInt()});
    }
};

// Normalisation trims spaces and left-pads with zeros to fixed widths: bank and branch to 4,
// account number to 11 and check pair to 2. So " 1" becomes "0001", "3" becomes "00000000003" and
// "7" becomes "07".
TEST(AccountNormalisation, TrimsAndZeroFills) {
    const db::Conta c = db::normaliza_conta(
        {QStringLiteral(" 1"), QStringLiteral("2 "), QStringLiteral("3"), QStringLiteral("7")});
    EXPECT_EQ(c.banco, QStringLiteral("0001"));
    EXPECT_EQ(c.balcao, QStringLiteral("0002"));
    EXPECT_EQ(c.conta, QStringLiteral("00000000003"));
    EXPECT_EQ(c.chckd, QStringLiteral("07"));
}

TEST_F(Accounts, InsertReadChangeDelete) {
    const QString e = empresa(QStringLiteral("Firma"), QStringLiteral("Null"), true);
    auto bd = ligacao();
    // The normalised fields 0901, 0001 and 00012345678 give the check pair 77, which the lookup
    // below repeats by hand.
    const db::Conta c = conta("901", "1", "12345678");
    EXPECT_EQ(c.chckd, QStringLiteral("77"));
    // Before the insert, the lookup reports not found rather than failing.
    EXPECT_EQ(db::LE_CONTA(*bd, e, c), db::dados_nao_encontrado);
    EXPECT_EQ(db::GRAVA_CONTA(*bd, QStringLiteral("INSERIR"), e, c), db::dados_feito);
    EXPECT_EQ(contas_de(e), QStringList{QStringLiteral("0901|0001|00012345678|77")});
    db::Conta lida;
    // The lookup passes raw, unpadded fields and still finds the row, so LE_CONTA normalises its
    // key itself. The stored row, including its generated Id, is copied into lida.
    EXPECT_EQ(db::LE_CONTA(*bd, e,
                           {QStringLiteral("901"), QStringLiteral("1"), QStringLiteral("12345678"),
                            QStringLiteral("77")},
                           &lida),
              db::dados_feito);
    EXPECT_EQ(lida, c);
    EXPECT_GT(lida.id, 0);

    const db::Conta nova = conta("902", "0", "1");
    // ALTERAR takes the new account and then the one it replaces. Afterwards the table holds only
    // the new values.
    EXPECT_EQ(db::GRAVA_CONTA(*bd, QStringLiteral("ALTERAR"), e, nova, c), db::dados_feito);
    EXPECT_EQ(contas_de(e),
              QStringList{nova.banco + u'|' + nova.balcao + u'|' + nova.conta + u'|' + nova.chckd});
    EXPECT_EQ(db::ELIMINA_CONTA(*bd, e, nova), db::dados_feito);
    EXPECT_TRUE(contas_de(e).isEmpty());
    // An account that is not there is no error.
    EXPECT_EQ(db::ELIMINA_CONTA(*bd, e, nova), db::dados_feito);
    // None of these steps shows a message to the user.
    EXPECT_TRUE(ui.mensagens.empty());
}

// Changing b into a, which the company already has, warns once that the NIB exists. The call still
// returns dados_feito and leaves both rows as they were, with a still stored first.
TEST_F(Accounts, ChangingIntoAnExistingAccountLeavesTheFormerOne) {
    const QString e = empresa(QStringLiteral("Firma"), QStringLiteral("Null"), true);
    auto bd = ligacao();
    const db::Conta a = conta("901", "0", "1"), b = conta("901", "0", "2");
    ASSERT_EQ(db::GRAVA_CONTA(*bd, QStringLiteral("INSERIR"), e, a), db::dados_feito);
    ASSERT_EQ(db::GRAVA_CONTA(*bd, QStringLiteral("INSERIR"), e, b), db::dados_feito);
    EXPECT_EQ(db::GRAVA_CONTA(*bd, QStringLiteral("ALTERAR"), e, b, a), db::dados_feito);
    EXPECT_EQ(ui.textos(), QStringList{QStringLiteral("O NIB que colocou já existe.")});
    EXPECT_EQ(contas_de(e).size(), 2);
    EXPECT_EQ(primeiro_de(contas_de(e)), QStringLiteral("0901|0000|00000000001|") + a.chckd);
}

// Companies are told apart by code, not by designation. The same account can be stored under each
// one, and deleting it from b leaves a's copy.
TEST_F(Accounts, TwoCompaniesOfTheSameDesignationKeepTheirAccountsApart) {
    const QString a = empresa(QStringLiteral("Sapataria D'Almeida"), QStringLiteral("Null"), false);
    const QString b = empresa(QStringLiteral("Sapataria D'Almeida"), QStringLiteral("Null"), true);
    auto bd = ligacao();
    const db::Conta c = conta("901", "0", "5");
    // The same NIB under both companies.
    EXPECT_EQ(db::GRAVA_CONTA(*bd, QStringLiteral("INSERIR"), a, c), db::dados_feito);
    EXPECT_EQ(db::GRAVA_CONTA(*bd, QStringLiteral("INSERIR"), b, c), db::dados_feito);
    EXPECT_EQ(db::GRAVA_CONTA(*bd, QStringLiteral("INSERIR"), b, conta("902", "0", "6")), db::dados_feito);
    EXPECT_EQ(db::carregaGridContas(*bd, a)->size(), 1u);
    EXPECT_EQ(db::carregaGridContas(*bd, b)->size(), 2u);
    EXPECT_EQ(db::ELIMINA_CONTA(*bd, b, c), db::dados_feito);
    EXPECT_EQ(db::carregaGridContas(*bd, a)->size(), 1u);
    EXPECT_EQ(db::carregaGridContas(*bd, b)->size(), 1u);
}

// While the database is locked, each write returns dados_falha, shows the save warning once and
// logs the SQL it tried. After liberta(), only the first insert remains.
TEST_F(Accounts, LockedDatabaseRefusesAndLogsTheStatement) {
    const QString e = empresa(QStringLiteral("Firma"), QStringLiteral("Null"), true);
    auto bd = ligacao();
    const db::Conta c = conta("901", "0", "1");
    ASSERT_EQ(db::GRAVA_CONTA(*bd, QStringLiteral("INSERIR"), e, c), db::dados_feito);
    bloqueia();
    EXPECT_EQ(db::GRAVA_CONTA(*bd, QStringLiteral("INSERIR"), e, conta("901", "0", "2")), db::dados_falha);
    EXPECT_EQ(db::GRAVA_CONTA(*bd, QStringLiteral("ALTERAR"), e, conta("901", "0", "3"), c), db::dados_falha);
    EXPECT_EQ(db::ELIMINA_CONTA(*bd, e, c), db::dados_falha);
    EXPECT_EQ(ui.textos(), QStringList(3, aviso_gravacao));
    const QStringList log = linhas_log();
    // The delete is logged by row id. c was the first account inserted, so its id is 1.
    EXPECT_TRUE(log.contains(QStringLiteral("Erro ao eliminar o registo: <Delete from contas where id=1 >")))
        << log.join(u'\n').toStdString();
    // The failed insert is logged with the values quoted inline and the company code written
    // unquoted.
    EXPECT_TRUE(log.contains(
        QStringLiteral("Erro ao inserir o registo! <insert into contas (banco, balcao, conta, chckd, "
                       "codigoempr ) Values ('0901', '0000', '00000000002', '") +
        conta("901", "0", "2").chckd + QStringLiteral("', ") + e + QStringLiteral(")>")))
        << log.join(u'\n').toStdString();
    liberta();
    EXPECT_EQ(contas_de(e).size(), 1);
}

} // namespace
