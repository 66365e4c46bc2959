/*
 * Drives the account maintenance form frm_ManutConta through its real widgets, found by object
 * name, against the test database from BaseEmpresas. The form switches between stacked panels: the
 * account list, the create/edit panel and the bank-code selection. Tests press buttons, type NIB
 * parts and then read the panel in front, the grid rows, the messages recorded in ui and the
 * database rows. The fixture creates two companies with the same designation and gives an account
 * to the one that is not current. This lets the tests check that the grid and its edits stay
 * within the current company.
 */
#include "db/BaseEmpresas.h"
#include "support/Ecras.h"

#include "app/ui/GrelhaMarcavel.h"
#include "banking/Nib.h"
#include "banking/ui/frm_ManutConta.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

using namespace quorvel;
using namespace quorvel::testes;

namespace {

class AccountsScreen : public BaseEmpresas {
protected:
    void SetUp() override {
        BaseEmpresas::SetUp();
        // Two companies of one designation: the screen shows only the active one's accounts.
        const QString outra = empresa(QStringLiteral("Sapataria D'Almeida"), QStringLiteral("Null"), false);
        // The company created here becomes the current one in the global state. The pre-existing
        // account belongs to outra.
        m_empresa = empresa(QStringLiteral("Sapataria D'Almeida"), QStringLiteral("Null"), true);
        executa(QStringLiteral(
                    "insert into contas (Banco, Balcao, Conta, ChCkd, CodigoEmpr) values ('0902', '0000', "
                    "'00000000009', '99', ?)"),
                {outra.toInt()});
        // The form reads the current company from the global state, so this must be set before
        // abre builds the form.
        app::estado().codigo_empresa = m_empresa;
        app::estado().designacao_empresa = QStringLiteral("Sapataria D'Almeida");
    }
    static void clica(QWidget* w, const char* nome) {
        QTest::mouseClick(filho<QPushButton>(w, nome), Qt::LeftButton);
    }
    static void escreve_nib(QWidget* w, const char* banco, const char* balcao, const char* conta,
                            const char* ckdg) {
        const char* nomes[] = {"txt_banco", "txt_balcao", "txt_conta", "txt_ckdgt"};
        const char* valores[] = {banco, balcao, conta, ckdg};
        // Each field is cleared before typing so text from an earlier attempt does not build up.
        // Values go in exactly as given, and any padding is left to the form.
        for (int i = 0; i < 4; ++i) {
            auto* c = filho<QLineEdit>(w, nomes[i]);
            c->clear();
            QTest::keyClicks(c, QLatin1String(valores[i]));
        }
    }
    // Names the panel in front by the objectName of the current page of stk_paineis.
    static QString em_frente(QWidget* w) {
        return filho<QStackedWidget>(w, "stk_paineis")->currentWidget()->objectName();
    }
    static QStringList grelha(QWidget* w) {
        auto* g = filho<app::GrelhaMarcavel>(w, "grd_contas");
        QStringList out;
        // Each row becomes "bank|branch|account|check digits" from columns 1 to 4; column 0 is
        // left out.
        for (int l = 0; l < g->linhas(); ++l)
            out << QStringList{g->valor(l, 1), g->valor(l, 2), g->valor(l, 3), g->valor(l, 4)}.join(u'|');
        return out;
    }
    std::unique_ptr<banking::frm_ManutConta> abre() {
        auto w = std::make_unique<banking::frm_ManutConta>();
        w->defineEspera(200);
        w->show();
        return w;
    }
    QString m_empresa;
};

// The form starts with an empty grid even though an account exists under the other company.
TEST_F(AccountsScreen, InsertPadsChecksGroupFirstAndRefusesDuplicates) {
    auto w = abre();
    EXPECT_TRUE(grelha(w.get()).isEmpty());
    clica(w.get(), "cmd_inserir");
    EXPECT_EQ(em_frente(w.get()), QStringLiteral("pnl_criar_contas"));
    EXPECT_EQ(filho<QGroupBox>(w.get(), "pnl_criar_contas")->title(), QStringLiteral("Inserção de Contas"));
    // A bank outside the group, with wrong check digits: the group check speaks first.
    escreve_nib(w.get(), "35", "1", "3", "00");
    clica(w.get(), "cmd_ok");
    // This is the only message: the NIB check digits are not reported while the bank fails the
    // group check.
    EXPECT_EQ(ui.textos(), QStringList{QStringLiteral("O Banco que inseriu não pertence ao Grupo VRZ.")});
    // The expected check digits are computed for the padded base, which is what the form builds
    // from "901", "1" and "3".
    const QString ck = banking::calcula_nib(QStringLiteral("0901000100000000003"));
    escreve_nib(w.get(), "901", "1", "3", "1");
    clica(w.get(), "cmd_ok");
    EXPECT_EQ(ultimo_de(ui.textos()), QStringLiteral("NIB incorrecto."));
    // The bank field is left-padded to four digits even when the save is refused.
    EXPECT_EQ(filho<QLineEdit>(w.get(), "txt_banco")->text(), QStringLiteral("0901"));
    escreve_nib(w.get(), "901", "1", "3", ck.toLatin1().constData());
    captura(w.get(), QStringLiteral("frm_ManutConta_insercao"));
    clica(w.get(), "cmd_ok");
    // A successful insert goes back to the list, and the grid shows every part padded.
    EXPECT_EQ(em_frente(w.get()), QStringLiteral("pnl_contas"));
    EXPECT_EQ(grelha(w.get()), QStringList{QStringLiteral("0901|0001|00000000003|") + ck});
    // The same NIB again for this company.
    clica(w.get(), "cmd_inserir");
    // The parts are typed already padded, so they match the stored record exactly.
    escreve_nib(w.get(), "0901", "0001", "00000000003", ck.toLatin1().constData());
    clica(w.get(), "cmd_ok");
    EXPECT_EQ(ultimo_de(ui.textos()), QStringLiteral("NIB já existente."));
    // The three messages are the group refusal, the wrong NIB and the duplicate; the successful
    // insert added none.
    EXPECT_EQ(ui.mensagens.size(), 3u);
    captura(w.get(), QStringLiteral("frm_ManutConta_lista"));
}

TEST_F(AccountsScreen, ChangeIntoAnExistingAccountAndRemove) {
    const QString ck1 = banking::calcula_nib(QStringLiteral("0901000000000000001"));
    const QString ck2 = banking::calcula_nib(QStringLiteral("0901000000000000002"));
    // Two accounts of the current company are inserted directly, so the grid starts with two rows.
    for (const auto& [conta, ck] :
         {std::pair{QStringLiteral("00000000001"), ck1}, std::pair{QStringLiteral("00000000002"), ck2}})
        executa(QStringLiteral(
                    "insert into contas (Banco, Balcao, Conta, ChCkd, CodigoEmpr) values ('0901', '0000', ?, "
                    "?, ?)"),
                {conta, ck, m_empresa.toInt()});
    auto w = abre();
    ASSERT_EQ(grelha(w.get()).size(), 2);
    clica(w.get(), "cmd_alterar");
    EXPECT_EQ(ui.textos(), QStringList{QStringLiteral("Seleccione primeiro o registo a alterar")});
    auto* g = filho<app::GrelhaMarcavel>(w.get(), "grd_contas");
    // Row 0 is account 00000000001; the edit panel loads its parts.
    g->MarcaLinha(0);
    clica(w.get(), "cmd_alterar");
    EXPECT_EQ(filho<QGroupBox>(w.get(), "pnl_criar_contas")->title(), QStringLiteral("Alteração de Contas"));
    EXPECT_EQ(filho<QLineEdit>(w.get(), "txt_conta")->text(), QStringLiteral("00000000001"));
    // Changing the account to 2 with valid check digits collides with the second record, so the
    // change is refused and row 0 keeps its values.
    escreve_nib(w.get(), "0901", "0000", "2", ck2.toLatin1().constData());
    clica(w.get(), "cmd_ok");
    EXPECT_EQ(ultimo_de(ui.textos()), QStringLiteral("O NIB que colocou já existe."));
    EXPECT_EQ(grelha(w.get()).value(0), QStringLiteral("0901|0000|00000000001|") + ck1);

    g->MarcaLinha(1);
    // The answer is queued before the click because the confirmation question takes the next
    // scripted answer.
    ui.respostas.push_back(app::Resposta::Sim);
    clica(w.get(), "cmd_remover");
    EXPECT_EQ(ui.mensagens.back().texto, QStringLiteral("Confirma a eliminação do registo?"));
    EXPECT_EQ(ui.mensagens.back().titulo, QStringLiteral("Quorvel"));
    EXPECT_EQ(grelha(w.get()), QStringList{QStringLiteral("0901|0000|00000000001|") + ck1});
    // The other company's account was never shown nor touched.
    EXPECT_EQ(linhas(QStringLiteral("select count(*) from contas")), QStringList{QStringLiteral("2")});
}

TEST_F(AccountsScreen, BankSelectionFromTheGroupTable) {
    auto w = abre();
    clica(w.get(), "cmd_inserir");
    clica(w.get(), "cmd_sel_banco");
    EXPECT_EQ(em_frente(w.get()), QStringLiteral("pnl_sel_codigo"));
    EXPECT_EQ(filho<QGroupBox>(w.get(), "pnl_sel_codigo")->title(), QStringLiteral("Selecção de Código"));
    // The OK button of the selection panel is enabled as soon as the panel opens.
    EXPECT_TRUE(filho(w.get(), "cmd_ok_sel")->isEnabled());
    auto* lista = filho<QListWidget>(w.get(), "list_sel");
    // The list has one entry per row of the group bank table in the global state.
    EXPECT_EQ(lista->count(), app::estado().tabela_bancos_grupo.size());
    captura(w.get(), QStringLiteral("frm_ManutConta_selecao"));
    // Row 2 of the group table carries bank 0903, which the form copies into txt_banco.
    lista->setCurrentRow(2);
    clica(w.get(), "cmd_ok_sel");
    EXPECT_EQ(em_frente(w.get()), QStringLiteral("pnl_criar_contas"));
    EXPECT_EQ(filho<QLineEdit>(w.get(), "txt_banco")->text(), QStringLiteral("0903"));
    clica(w.get(), "cmd_sel_banco");
    // Cancelling the selection returns without touching the bank already chosen.
    clica(w.get(), "cmd_cancelar_sel");
    EXPECT_EQ(filho<QLineEdit>(w.get(), "txt_banco")->text(), QStringLiteral("0903"));
}

TEST_F(AccountsScreen, LockedDatabaseKeepsThePanelAndTells) {
    auto w = abre();
    clica(w.get(), "cmd_inserir");
    const QString ck = banking::calcula_nib(QStringLiteral("0901000000000000007"));
    escreve_nib(w.get(), "901", "0", "7", ck.toLatin1().constData());
    // With the database locked, the save fails. The form shows only the save warning and keeps the
    // create panel with its typed fields.
    bloqueia();
    clica(w.get(), "cmd_ok");
    EXPECT_EQ(ui.textos(), QStringList{aviso_gravacao});
    EXPECT_EQ(em_frente(w.get()), QStringLiteral("pnl_criar_contas"));
    liberta();
    // Once the lock is released, pressing OK again saves without retyping, because the panel kept
    // its fields.
    clica(w.get(), "cmd_ok");
    EXPECT_EQ(grelha(w.get()).size(), 1);
}

} // namespace
