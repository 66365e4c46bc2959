/*
 * Drives the companies maintenance screen (db::frm_ManutEmpr) through real clicks and key presses,
 * then checks the visible tree, the hidden list, the database rows and the shared application
 * state that result. Each test seeds companies with empresa, opens the screen with abre, and acts
 * through static helpers that find widgets by object name, while lista and em_frente read back
 * what a user would see. Answers queued on ui.respostas are consumed by the screen's questions in
 * order, and ui.mensagens records every message it showed. The last test opens the screen from the
 * main window and checks how leaving it changes the caption and menus.
 */
#include "db/BaseEmpresas.h"
#include "support/Ecras.h"

#include "db/EmpresaActiva.h"
#include "banking/ui/frm_ManutConta.h"
#include "db/ui/frm_ManutEmpr.h"
#include "main/frm_Utilitarios.h"

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

using namespace quorvel;
using namespace quorvel::testes;

namespace {

// Each test gets a fresh fixture; the helpers locate widgets by object name through filho, so
// renaming a widget in the screen breaks them here.
class CompaniesScreen : public BaseEmpresas {
protected:
    // Sends a real left click to the named push button, so the screen's own click handling runs as
    // it would for a user.
    static void clica(QWidget* w, const char* nome) {
        QTest::mouseClick(filho<QPushButton>(w, nome), Qt::LeftButton);
    }
    // Clears first so the typed text replaces the old value, then types key by key so the field's
    // input filtering applies: typing 12a345 into txt_id_cred leaves 12345.
    static void escreve_campo(QWidget* w, const char* nome, const QString& texto) {
        auto* c = filho<QLineEdit>(w, nome);
        c->clear();
        testes::escreve_teclas(c, texto);
    }
    // Clicks the text of a line (not its check box).
    static void clica_linha(QWidget* w, int linha) {
        auto* lista = filho<QTreeWidget>(w, "lst_empresas");
        // Clicks a quarter of the row's width to the right of its centre, away from the check box
        // at the left; for a row 400 wide starting at x 0, the click lands near x 299.
        const QRect r = lista->visualItemRect(lista->topLevelItem(linha));
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {},
                          QPoint(r.center().x() + r.width() / 4, r.center().y()));
    }
    // The visible list: "[x] id|designation".
    static QStringList lista(QWidget* w) {
        // Builds one string per top-level row from the tick state of column 0 and the texts of
        // columns 0 and 1; a company whose id is Null shows blank padding in column 0, as the
        // expected lines show.
        QStringList out;
        auto* l = filho<QTreeWidget>(w, "lst_empresas");
        for (int i = 0; i < l->topLevelItemCount(); ++i) {
            const auto* it = l->topLevelItem(i);
            out << (it->checkState(0) == Qt::Checked ? QStringLiteral("[x] ") : QStringLiteral("[ ] ")) +
                       it->text(0) + u'|' + it->text(1);
        }
        return out;
    }
    // Returns an owning pointer so the screen is destroyed when the test's scope ends;
    // defineEspera(200) is set before show, as the main-window test also does on the screen it
    // opens.
    std::unique_ptr<db::frm_ManutEmpr> abre() {
        auto w = std::make_unique<db::frm_ManutEmpr>();
        w->defineEspera(200);
        w->show();
        return w;
    }
    // Object name of the page in front: pnl_empresas for the list, fram_empresa for the insert or
    // change form.
    QString em_frente(QWidget* w) {
        return filho<QStackedWidget>(w, "stk_paineis")->currentWidget()->objectName();
    }
};

TEST_F(CompaniesScreen, OpensWithTheActiveLineTicked) {
    // Alfa is seeded inactive and the second company active; code 2 passed to
    // aplica_empresa_activa matches the second row, as the hidden list confirms.
    empresa(QStringLiteral("Alfa"), QStringLiteral("Null"), false);
    empresa(QStringLiteral("Sapataria D'Almeida"), QStringLiteral("123456"), true);
    db::aplica_empresa_activa(
        {true, QStringLiteral("2"), QStringLiteral("Sapataria D'Almeida"), QStringLiteral("123456")});
    auto w = abre();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Manutenção de Empresas"));
    // Opening takes nothing away: a data screen opened meanwhile still gets the active company.
    EXPECT_EQ(app::estado().designacao_empresa, QStringLiteral("Sapataria D'Almeida"));
    EXPECT_EQ(lista(w.get()), (QStringList{QStringLiteral("[ ]             |Alfa"),
                                           QStringLiteral("[x] 123456|Sapataria D'Almeida")}));
    EXPECT_FALSE(filho(w.get(), "lst_empresas_invisivel")->isVisible());
    // The hidden list keeps code, id, designation and an active flag for each row, separated by
    // tabs, with Sim for the active company.
    EXPECT_EQ(filho<QListWidget>(w.get(), "lst_empresas_invisivel")->item(1)->text(),
              QStringLiteral("2\t123456\tSapataria D'Almeida\tSim"));
    EXPECT_TRUE(filho(w.get(), "cmd_alterar")->isEnabled());
    EXPECT_EQ(filho(w.get(), "cmd_inserir")->toolTip(), QStringLiteral("Inserir novas Empresas"));
    captura(w.get(), QStringLiteral("frm_ManutEmpr_lista"));
}

TEST_F(CompaniesScreen, EmptyListDisablesChangeAndDelete) {
    // No company is seeded, so there is no row for change or delete to act on.
    auto w = abre();
    EXPECT_TRUE(lista(w.get()).isEmpty());
    EXPECT_FALSE(filho(w.get(), "cmd_alterar")->isEnabled());
    EXPECT_FALSE(filho(w.get(), "cmd_eliminar")->isEnabled());
}

TEST_F(CompaniesScreen, ClickingALineActivatesItAtOnce) {
    // Skips unless the database is a local file, the only case where the Activa column reflects
    // the active company.
    SO_FICHEIRO("the Activa flags are the active company only on a local file");
    const QString a = empresa(QStringLiteral("Alfa"), QStringLiteral("Null"), true);
    const QString b = empresa(QStringLiteral("Beta"), QStringLiteral("Null"), false);
    auto w = abre();
    // Clicking Beta's text ticks it and unticks Alfa, writes Activa 0 and 1 in code order, and
    // makes Beta the application's active company.
    clica_linha(w.get(), 1);
    EXPECT_EQ(lista(w.get()), (QStringList{QStringLiteral("[ ]             |Alfa"),
                                           QStringLiteral("[x]             |Beta")}));
    EXPECT_EQ(linhas(QStringLiteral("select Activa from empresas order by CodigoEmpr")),
              (QStringList{QStringLiteral("0"), QStringLiteral("1")}));
    EXPECT_EQ(app::estado().codigo_empresa, b);
    // Clicking the ticked line leaves it ticked.
    clica_linha(w.get(), 1);
    EXPECT_EQ(lista(w.get()), (QStringList{QStringLiteral("[ ]             |Alfa"),
                                           QStringLiteral("[x]             |Beta")}));
    // Space on a line ticks it, as a click does.
    auto* empresas = filho<QTreeWidget>(w.get(), "lst_empresas");
    // Space acts on the current item, so Alfa is made current first.
    empresas->setCurrentItem(empresas->topLevelItem(0));
    QTest::keyClick(empresas, Qt::Key_Space);
    EXPECT_EQ(app::estado().codigo_empresa, a);
    EXPECT_EQ(linhas(QStringLiteral("select Activa from empresas order by CodigoEmpr")),
              (QStringList{QStringLiteral("1"), QStringLiteral("0")}));
    // Switching companies this way shows no message; if one appears, the joined texts are printed.
    EXPECT_TRUE(ui.mensagens.empty()) << ui.textos().join(u'|').toStdString();
}

TEST_F(CompaniesScreen, InsertChecksAndSaves) {
    empresa(QStringLiteral("Alfa"), QStringLiteral("Null"), true);
    auto w = abre();
    clica(w.get(), "cmd_inserir");
    EXPECT_EQ(em_frente(w.get()), QStringLiteral("fram_empresa"));
    EXPECT_EQ(filho<QGroupBox>(w.get(), "fram_empresa")->title(), QStringLiteral("Inserção de Empresas"));
    // Confirming the empty form gives the first message, about the missing name.
    clica(w.get(), "cmd_ok");
    escreve_campo(w.get(), "txt_designacao", QStringLiteral("Conceição D'Almeida"));
    escreve_campo(w.get(), "txt_id_cred", QStringLiteral("12a345"));
    EXPECT_EQ(filho<QLineEdit>(w.get(), "txt_id_cred")->text(),
              QStringLiteral("12345")); // the letter is dropped
    captura(w.get(), QStringLiteral("frm_ManutEmpr_insercao"));
    // The five digits left after the letter is dropped give the second message, so the two
    // expected texts come from two clicks, and the form stays in front.
    clica(w.get(), "cmd_ok");
    EXPECT_EQ(ui.textos(), (QStringList{QStringLiteral("Introduza o nome da Empresa."),
                                        QStringLiteral("O nº de identificação tem de ter 6 dígitos.")}));
    EXPECT_EQ(em_frente(w.get()), QStringLiteral("fram_empresa"));
    // An empty id is accepted: the save goes through, the list returns, the new company is ticked
    // in Alfa's place, and its id is stored as Null.
    escreve_campo(w.get(), "txt_id_cred", QString());
    clica(w.get(), "cmd_ok");
    EXPECT_EQ(em_frente(w.get()), QStringLiteral("pnl_empresas"));
    EXPECT_EQ(lista(w.get()), (QStringList{QStringLiteral("[ ]             |Alfa"),
                                           QStringLiteral("[x]             |Conceição D'Almeida")}));
    EXPECT_EQ(linhas(QStringLiteral("select Id_Cred from empresas where Activa")),
              QStringList{QStringLiteral("Null")});
}

TEST_F(CompaniesScreen, ChangeShowsTheTakenCompany) {
    empresa(QStringLiteral("Alfa"), QStringLiteral("654321"), true);
    auto w = abre();
    // The line is selected first so that change works on Alfa.
    clica_linha(w.get(), 0);
    clica(w.get(), "cmd_alterar");
    EXPECT_EQ(filho<QGroupBox>(w.get(), "fram_empresa")->title(), QStringLiteral("Alteração da Empresa"));
    EXPECT_EQ(filho<QLineEdit>(w.get(), "txt_designacao")->text(), QStringLiteral("Alfa"));
    EXPECT_EQ(filho<QLineEdit>(w.get(), "txt_id_cred")->text(), QStringLiteral("654321"));
    escreve_campo(w.get(), "txt_designacao", QStringLiteral("Alfa Lda"));
    clica(w.get(), "cmd_ok");
    // The id is unchanged, so only the designation differs in the refreshed row.
    EXPECT_EQ(lista(w.get()), QStringList{QStringLiteral("[x] 654321|Alfa Lda")});
    clica(w.get(), "cmd_alterar");
    // Cancelling returns to the list without saving.
    clica(w.get(), "cmd_cancelar");
    EXPECT_EQ(em_frente(w.get()), QStringLiteral("pnl_empresas"));
}

TEST_F(CompaniesScreen, DeleteAsksAndLeavingWithoutCompanyKeepsTheScreen) {
    const QString a = empresa(QStringLiteral("Alfa"), QStringLiteral("Null"), true);
    // A client linked to the company shows that deleting the company also deletes its clients.
    executa(QStringLiteral("insert into clientes (Codigo, nome, CodigoEmpr) values ('C1', 'Cliente', ?)"),
            {a.toInt()});
    auto w = abre();
    // Records each emission of menus together with its three boolean arguments.
    QSignalSpy menus(w.get(), &db::frm_ManutEmpr::menus);
    // The queued No answers the confirmation, so the first delete leaves the company in place.
    ui.respostas.push_back(app::Resposta::Nao);
    clica(w.get(), "cmd_eliminar");
    EXPECT_EQ(lista(w.get()).size(), 1);
    ASSERT_EQ(ui.mensagens.size(), 1u);
    EXPECT_EQ(ui.mensagens[0].titulo, QStringLiteral("Eliminação de Empresa"));
    EXPECT_EQ(
        ui.mensagens[0].texto,
        QStringLiteral(
            "Está a tentar eliminar a empresa que se encontra activa na aplicação!\rSe prosseguir serão "
            "eliminados as bases de dados de colaboradores, fornecedores e clientes associados a esta "
            "empresa!\rDeseja continuar?"));
    // With Yes the company and its client are removed, menus is emitted once with true, true,
    // false, and the active company code is emptied.
    ui.respostas.push_back(app::Resposta::Sim);
    clica(w.get(), "cmd_eliminar");
    EXPECT_TRUE(lista(w.get()).isEmpty());
    EXPECT_TRUE(linhas(QStringLiteral("select * from clientes")).isEmpty());
    ASSERT_EQ(menus.count(), 1);
    EXPECT_EQ(menus[0], (QVariantList{true, true, false}));
    EXPECT_TRUE(app::estado().codigo_empresa.isEmpty());
    // Cleared so the next check counts only what leaving shows.
    ui.mensagens.clear();
    // Leaving with no active company keeps the screen open, shows an information message and sets
    // all three menu flags to false.
    clica(w.get(), "cmd_sair");
    EXPECT_TRUE(w->isVisible());
    ASSERT_EQ(ui.mensagens.size(), 1u);
    EXPECT_EQ(ui.mensagens[0].texto, QStringLiteral("Seleccione uma Empresa"));
    EXPECT_EQ(ui.mensagens[0].titulo, QStringLiteral("Selecção de Empresas"));
    EXPECT_EQ(ui.mensagens[0].icone, app::Icone::Informacao);
    EXPECT_EQ(menus.last(), (QVariantList{false, false, false}));
    captura(w.get(), QStringLiteral("frm_ManutEmpr_sem_empresa"));
}

TEST_F(CompaniesScreen, LockedDatabaseTellsAndShowsTheRealState) {
    SO_FICHEIRO("the Activa flags are the active company only on a local file");
    empresa(QStringLiteral("Alfa"), QStringLiteral("Null"), true);
    empresa(QStringLiteral("Beta"), QStringLiteral("Null"), false);
    auto w = abre();
    // bloqueia holds the database so writes fail until liberta is called.
    bloqueia();
    // The failed activation shows the save warning once.
    clica_linha(w.get(), 1);
    EXPECT_EQ(ui.textos(), QStringList{aviso_gravacao});
    // The invisible list, which the screen reads back, holds the database's state.
    EXPECT_EQ(filho<QListWidget>(w.get(), "lst_empresas_invisivel")->item(0)->text(),
              QStringLiteral("1\t            \tAlfa\tSim"));
    clica(w.get(), "cmd_inserir");
    escreve_campo(w.get(), "txt_designacao", QStringLiteral("Gama"));
    escreve_campo(w.get(), "txt_id_cred", QStringLiteral("111111"));
    clica(w.get(), "cmd_ok");
    // There are now two warnings, one from the click and one from the failed save; the form stays
    // in front with the typed values kept.
    EXPECT_EQ(ui.textos(), QStringList(2, aviso_gravacao));
    EXPECT_EQ(em_frente(w.get()), QStringLiteral("fram_empresa"));
    EXPECT_EQ(filho<QLineEdit>(w.get(), "txt_designacao")->text(), QStringLiteral("Gama"));
    liberta();
    // Releasing the lock adds nothing by itself; only the next OK saves Gama, giving three rows.
    EXPECT_EQ(lista(w.get()).size(), 2);
    clica(w.get(), "cmd_ok");
    EXPECT_EQ(lista(w.get()).size(), 3);
}

// The main window opens both screens from their entries; leaving the companies screen sets its
// caption and menus.
TEST_F(CompaniesScreen, MainWindowOpensBothScreensAndFollowsTheLeaving) {
    // Loaded before any company exists, and neither seeded company is active.
    arranque::frm_Utilitarios principal;
    ASSERT_TRUE(principal.carrega());
    empresa(QStringLiteral("Sem Credor"), QStringLiteral("Null"), false);
    empresa(QStringLiteral("Com Credor"), QStringLiteral("123456"), false);
    principal.show();
    principal.findChild<QAction*>(QStringLiteral("mnu_manut_empresas"))->trigger();
    auto* ecra = principal.findChild<db::frm_ManutEmpr*>();
    ASSERT_NE(ecra, nullptr);
    ecra->defineEspera(200);
    EXPECT_TRUE(ecra->isVisible());
    auto* menu_ean = principal.findChild<QMenu*>(QStringLiteral("mnu_ean"))->menuAction();
    auto* contas = principal.findChild<QAction*>(QStringLiteral("mnu_manut_contas"));

    // Picking Sem Credor, whose id is Null, and leaving sets that caption, keeps mnu_ean disabled
    // and enables the accounts entry.
    clica_linha(ecra, 0);
    clica(ecra, "cmd_sair");
    // Runs pending deleteLater calls, so a screen closed on leaving is gone before findChild looks
    // for it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(principal.windowTitle(), QStringLiteral("Quorvel - Sem Credor"));
    EXPECT_FALSE(menu_ean->isEnabled());
    EXPECT_TRUE(contas->isEnabled());
    EXPECT_EQ(principal.findChild<db::frm_ManutEmpr*>(), nullptr);

    principal.findChild<QAction*>(QStringLiteral("mnu_manut_empresas"))->trigger();
    ecra = principal.findChild<db::frm_ManutEmpr*>();
    ASSERT_NE(ecra, nullptr);
    // Com Credor carries id 123456, which enables mnu_ean and reaches the shared state.
    clica_linha(ecra, 1);
    clica(ecra, "cmd_sair");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(principal.windowTitle(), QStringLiteral("Quorvel - Com Credor"));
    EXPECT_TRUE(menu_ean->isEnabled());
    EXPECT_EQ(app::estado().id_cred_empresa, QStringLiteral("123456"));

    // The accounts screen opens from its entry and is deleted on leaving in the same way.
    contas->trigger();
    auto* ecra_contas = principal.findChild<banking::frm_ManutConta*>();
    ASSERT_NE(ecra_contas, nullptr);
    EXPECT_TRUE(ecra_contas->isVisible());
    EXPECT_EQ(ecra_contas->windowTitle(), QStringLiteral("Manutenção de Contas"));
    clica(ecra_contas, "cmd_sair");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(principal.findChild<banking::frm_ManutConta*>(), nullptr);
    EXPECT_TRUE(ui.mensagens.empty()) << ui.textos().join(u'|').toStdString();
}

} // namespace
