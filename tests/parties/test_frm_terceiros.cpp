/*
 * Drives the supplier screen (frm_manforn) and the staff screen (frm_manpes) as a user would, on
 * the TerceirosTest database with company 1 active. PartiesScreens opens a screen, finds its
 * children by object name, and fills or clicks them. Each test then checks the panel in front of
 * the stacked widget, the grid rows, the messages raised and the stored rows read back through
 * linhas. The insert button has to be clicked before preenche fills the record panel, because that
 * click is what brings the panel to the front. The last test goes through the main window instead
 * and checks that only one data screen stays open.
 */
#include "parties/TerceirosTeste.h"
#include "support/Ecras.h"

#include "app/ui/GrelhaMarcavel.h"
#include "app/ui/Servicos.h"
#include "main/frm_Utilitarios.h"
#include "parties/ui/frm_manforn.h"
#include "parties/ui/frm_manpes.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

using namespace quorvel;
using quorvel::testes::TerceirosTest;
using quorvel::testes::filho;

namespace {

class PartiesScreens : public TerceirosTest {
protected:
    // Shows the screen and makes it the active window, so that focus checks through
    // QApplication::focusWidget and simulated key clicks reach it. The unique_ptr destroys the
    // screen when the test ends.
    template <class E> std::unique_ptr<E> abre_ecra() {
        auto w = std::make_unique<E>();
        w->show();
        QApplication::setActiveWindow(w.get());
        return w;
    }
    static QLineEdit* campo(QWidget* w, const char* nome) { return filho<QLineEdit>(w, QLatin1String(nome)); }
    static void clica(QWidget* w, const char* nome) { filho<QPushButton>(w, QLatin1String(nome))->click(); }
    // The panel in front.
    static QString painel(QWidget* w) {
        // Takes the first QStackedWidget among the descendants. The result is empty when there is
        // none or when it has no current page, so a comparison fails rather than crashes.
        auto* p = w->findChild<QStackedWidget*>();
        return p && p->currentWidget() ? p->currentWidget()->objectName() : QString();
    }
    // The title of the Frame3D3 group box, which the tests use to tell an insertion from an
    // alteration.
    static QString legenda(QWidget* w) { return filho<QGroupBox>(w, QStringLiteral("Frame3D3"))->title(); }
    // Collects column c of every grid row, top to bottom, so that a whole column can be compared
    // in one expectation.
    static QStringList coluna(app::GrelhaMarcavel* g, int c) {
        QStringList l;
        for (int i = 0; i < g->linhas(); ++i)
            l << g->valor(i, c);
        return l;
    }

    // Fills the supplier panel with a record that passes every check.
    static void preenche(QWidget* w, const char* prefixo, const QString& codigo) {
        // Each field's name is the prefix plus a fixed suffix: "slb_manforn_" plus "codigo" gives
        // "slb_manforn_codigo". The values come from registo, so they pass every check.
        const parties::Registo r = registo(codigo);
        const QString p = QLatin1String(prefixo);
        filho<QLineEdit>(w, p + QStringLiteral("codigo"))->setText(r.codigo);
        filho<QLineEdit>(w, p + QStringLiteral("nome"))->setText(r.nome);
        filho<QLineEdit>(w, p + QStringLiteral("morada"))->setText(r.morada);
        // The staff panel calls its amount field vencimento and the supplier panel calls it
        // importancia; the prefix decides which, so "slb_manpes_" picks vencimento. The postal
        // code, place and date fields are left as they are.
        filho<QLineEdit>(w, p + (p.contains(QStringLiteral("manpes")) ? QStringLiteral("vencimento")
                                                                      : QStringLiteral("importancia")))
            ->setText(r.importancia);
        filho<QLineEdit>(w, p + QStringLiteral("banco"))->setText(r.banco);
        filho<QLineEdit>(w, p + QStringLiteral("balcao"))->setText(r.balcao);
        filho<QLineEdit>(w, p + QStringLiteral("conta"))->setText(r.conta);
        filho<QLineEdit>(w, p + QStringLiteral("ckdg"))->setText(r.chdgt);
    }
    // Inserts one supplier through the screen.
    void insere(QWidget* w, const QString& codigo) {
        // The insert click must come first, since it brings the record panel to the front before
        // its fields are filled.
        clica(w, "cmd_inserir_manforn");
        preenche(w, "slb_manforn_", codigo);
        clica(w, "cmd_ok_inser_manforn");
    }
};

TEST_F(PartiesScreens, EmptyCompanyAndNothingMarked) {
    auto w = abre_ecra<parties::frm_manforn>();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Manutenção de Fornecedores"));
    EXPECT_EQ(app::estado().janela_activa, QStringLiteral("041"));
    EXPECT_EQ(painel(w.get()), QStringLiteral("fram_manforn"));
    auto* grelha = filho<app::GrelhaMarcavel>(w.get(), QStringLiteral("tbl_manforn"));
    EXPECT_EQ(grelha->linhas(), 0);
    EXPECT_EQ(grelha->model()->columnCount(), 17);
    // With no rows, the alter and delete buttons are hidden. One insertion further down makes them
    // visible.
    EXPECT_FALSE(filho(w.get(), QStringLiteral("cmd_alterar_manforn"))->isVisibleTo(w.get()));
    EXPECT_FALSE(filho(w.get(), QStringLiteral("cmd_eliminar_manforn"))->isVisibleTo(w.get()));
    captura(w.get(), QStringLiteral("frm_manforn_vazio"));

    insere(w.get(), QStringLiteral("F1"));
    EXPECT_TRUE(filho(w.get(), QStringLiteral("cmd_alterar_manforn"))->isVisibleTo(w.get()));
    // A row now exists but none is marked, so both buttons refuse with a message each and the list
    // panel stays in front.
    clica(w.get(), "cmd_alterar_manforn");
    clica(w.get(), "cmd_eliminar_manforn");
    EXPECT_EQ(ui.textos(), (QStringList{QStringLiteral("Seleccione primeiro o registo a alterar"),
                                        QStringLiteral("Seleccione primeiro o registo a eliminar")}));
    EXPECT_EQ(painel(w.get()), QStringLiteral("fram_manforn"));
    w->close();
    // Closing the screen clears the active-window code that opening it had set to "041".
    EXPECT_EQ(app::estado().janela_activa, QString());
}

TEST_F(PartiesScreens, InsertAlterWithChangeOfCodeAndDelete) {
    auto w = abre_ecra<parties::frm_manforn>();
    auto* grelha = filho<app::GrelhaMarcavel>(w.get(), QStringLiteral("tbl_manforn"));
    clica(w.get(), "cmd_inserir_manforn");
    EXPECT_EQ(legenda(w.get()), QStringLiteral("Inserção de Fornecedores"));
    // Insert brings Frame3D3 to the front, with focus on the code field and the amount field
    // empty.
    EXPECT_EQ(painel(w.get()), QStringLiteral("Frame3D3"));
    EXPECT_EQ(QApplication::focusWidget(), campo(w.get(), "slb_manforn_codigo"));
    EXPECT_EQ(campo(w.get(), "slb_manforn_importancia")->text(), QString());
    preenche(w.get(), "slb_manforn_", QStringLiteral("F1"));
    captura(w.get(), QStringLiteral("frm_manforn_insercao"));
    clica(w.get(), "cmd_ok_inser_manforn");
    EXPECT_TRUE(ui.mensagens.empty()) << ui.textos().join(u'|').toStdString();
    EXPECT_EQ(painel(w.get()), QStringLiteral("fram_manforn"));
    ASSERT_EQ(grelha->linhas(), 1);
    EXPECT_EQ(grelha->valor(0, 2), QStringLiteral("D'Almeida & Filhos"));
    // Column 5 holds "000", the second postal part stored for a supplier when none is typed. The
    // amount "12,5" comes back as "12,50", and column 16 names the active company.
    EXPECT_EQ(grelha->valor(0, 5), QStringLiteral("000"));
    EXPECT_EQ(grelha->valor(0, 10), QStringLiteral("12,50"));
    EXPECT_EQ(grelha->valor(0, 16), QStringLiteral("Alfa"));

    // A second F1 is refused and the panel stays open, so it has to be cancelled before the next
    // insertion.
    insere(w.get(), QStringLiteral("F1"));
    EXPECT_EQ(ui.textos(), QStringList{QStringLiteral("Código já existente, atribua um código novo.")});
    EXPECT_EQ(painel(w.get()), QStringLiteral("Frame3D3"));
    clica(w.get(), "cmd_cancelar_inser_manforn");
    insere(w.get(), QStringLiteral("F2"));
    ASSERT_EQ(grelha->linhas(), 2);

    // Alteration of the first row under a new code: one row, the new code.
    grelha->MarcaLinha(0);
    // Emitting activada on a marked row opens the alteration panel filled from that row, just as
    // the alter button does.
    emit grelha->activada(0);
    EXPECT_EQ(legenda(w.get()), QStringLiteral("Alteração de Fornecedores"));
    EXPECT_EQ(campo(w.get(), "slb_manforn_importancia")->text(), QStringLiteral("12,50"));
    campo(w.get(), "slb_manforn_codigo")->setText(QStringLiteral("F3"));
    clica(w.get(), "cmd_ok_inser_manforn");
    // The rows are ordered by code, so F3 now follows F2 and F1 no longer exists.
    EXPECT_EQ(coluna(grelha, 1), (QStringList{QStringLiteral("F2"), QStringLiteral("F3")}));

    // To a code already taken: refused, both rows as they were.
    ui.mensagens.clear();
    grelha->MarcaLinha(1);
    clica(w.get(), "cmd_alterar_manforn");
    campo(w.get(), "slb_manforn_codigo")->setText(QStringLiteral("F2"));
    clica(w.get(), "cmd_ok_inser_manforn");
    EXPECT_EQ(ui.textos(), QStringList{QStringLiteral("Código já existente, atribua um código novo.")});
    clica(w.get(), "cmd_cancelar_inser_manforn");
    // Read straight from the database, the table still holds exactly two suppliers after the
    // refused change.
    EXPECT_EQ(linhas(QStringLiteral("fornecedores")).size(), 2);

    ui.mensagens.clear();
    grelha->MarcaLinha(0);
    // The queued answers are used in order. The first confirmation is declined and leaves both
    // rows; the second is accepted and deletes the marked row, F2.
    ui.respostas = {app::Resposta::Nao, app::Resposta::Sim};
    clica(w.get(), "cmd_eliminar_manforn");
    EXPECT_EQ(grelha->linhas(), 2);
    grelha->MarcaLinha(0);
    clica(w.get(), "cmd_eliminar_manforn");
    EXPECT_EQ(coluna(grelha, 1), QStringList{QStringLiteral("F3")});
    // Each confirmation asked counts as one message, two in all, and both share the same text and
    // title.
    ASSERT_EQ(ui.mensagens.size(), 2u);
    EXPECT_EQ(ui.mensagens[0].texto, QStringLiteral("Confirma a eliminação do registo?"));
    EXPECT_EQ(ui.mensagens[0].titulo, QStringLiteral("Quorvel"));
}

// Typing as a user would: filters, Enter moving on, zero-filling, the amount rewritten.
TEST_F(PartiesScreens, FieldBehaviour) {
    auto w = abre_ecra<parties::frm_manforn>();
    clica(w.get(), "cmd_inserir_manforn");
    QLineEdit* codigo = campo(w.get(), "slb_manforn_codigo");
    // Enter in the code field moves focus on to the name field.
    QTest::keyClicks(codigo, QStringLiteral("A1"));
    QTest::keyClick(codigo, Qt::Key_Return);
    QLineEdit* nome = campo(w.get(), "slb_manforn_nome");
    EXPECT_EQ(QApplication::focusWidget(), nome);
    // The accented name is typed key by key; on Enter the accents are stripped, so "Conceição
    // d'Ávila" becomes "Conceicao d'Avila".
    testes::escreve_teclas(nome, QStringLiteral("Conceição d'Ávila"));
    QTest::keyClick(nome, Qt::Key_Return);
    EXPECT_EQ(nome->text(), QStringLiteral("Conceicao d'Avila"));
    EXPECT_EQ(QApplication::focusWidget(), campo(w.get(), "slb_manforn_morada"));

    QLineEdit* cpostal = campo(w.get(), "slb_manforn_cpostal");
    cpostal->setFocus();
    // The postal code keeps only digits and at most four of them: from "1a2-3b45" the letters and
    // dash are dropped and the fifth digit, 5, is not taken.
    QTest::keyClicks(cpostal, QStringLiteral("1a2-3b45"));
    EXPECT_EQ(cpostal->text(), QStringLiteral("1234"));
    QLineEdit* montante = campo(w.get(), "slb_manforn_importancia");
    montante->setFocus();
    // The letter is filtered out. Leaving the field, here by focusing the bank, rewrites "12,5" as
    // "12,50".
    QTest::keyClicks(montante, QStringLiteral("1x2,5"));
    EXPECT_EQ(montante->text(), QStringLiteral("12,5"));
    QLineEdit* banco = campo(w.get(), "slb_manforn_banco");
    banco->setFocus();
    EXPECT_EQ(montante->text(), QStringLiteral("12,50"));
    // On losing focus the bank code is zero-filled to four digits, so "10" becomes "0010".
    QTest::keyClicks(banco, QStringLiteral("10"));
    montante->setFocus();
    EXPECT_EQ(banco->text(), QStringLiteral("0010"));

    // The "?" list: sorted for suppliers; a group bank sets the branch.
    clica(w.get(), "cmd_banco_manforn");
    EXPECT_EQ(painel(w.get()), QStringLiteral("fram_sel_manforn"));
    auto* lista = filho<QListWidget>(w.get(), QStringLiteral("list_sel"));
    // The supplier list is sorted, so the test sorts the first 499 bank-table entries and expects
    // the list to start with the first of them.
    QStringList ordenada = app::estado().tabela_bancos.mid(0, 499);
    ordenada.sort();
    ASSERT_GT(lista->count(), 0);
    EXPECT_EQ(lista->item(0)->text(), primeiro_de(ordenada));
    // Picking the entry that starts with "0901" sets the bank to 0901 and fills the branch with
    // "0000".
    const auto grupo = lista->findItems(QStringLiteral("0901"), Qt::MatchStartsWith);
    ASSERT_FALSE(grupo.isEmpty());
    lista->setCurrentItem(grupo.first());
    captura(w.get(), QStringLiteral("frm_manforn_bancos"));
    clica(w.get(), "cmd_ok_sel");
    EXPECT_EQ(painel(w.get()), QStringLiteral("Frame3D3"));
    EXPECT_EQ(banco->text(), QStringLiteral("0901"));
    EXPECT_EQ(campo(w.get(), "slb_manforn_balcao")->text(), QStringLiteral("0000"));
    EXPECT_TRUE(ui.mensagens.empty());
}

TEST_F(PartiesScreens, StaffDateSalaryAndUnsortedBanks) {
    auto w = abre_ecra<parties::frm_manpes>();
    EXPECT_EQ(app::estado().janela_activa, QStringLiteral("042"));
    clica(w.get(), "cmd_inserir_manpes");
    EXPECT_EQ(legenda(w.get()), QStringLiteral("Inserção de Pessoal"));
    preenche(w.get(), "slb_manpes_", QStringLiteral("007"));
    QLineEdit* data = campo(w.get(), "slb_manpes_data_admissao");
    // An impossible date, 30 February, is refused and focus is put back on the date field.
    data->setText(QStringLiteral("2003-02-30"));
    clica(w.get(), "cmd_ok_inser_manpes");
    EXPECT_EQ(ui.textos(), QStringList{QStringLiteral("Data de admissão inválida.")});
    EXPECT_EQ(QApplication::focusWidget(), data);
    data->clear();
    // With the date cleared and a salary of "0", the insert goes through. The stored row has an
    // empty second postal part and date and a salary of 0.0, unlike a supplier's "000".
    campo(w.get(), "slb_manpes_vencimento")->setText(QStringLiteral("0"));
    clica(w.get(), "cmd_ok_inser_manpes");
    EXPECT_EQ(linhas(QStringLiteral("pessoal"),
                     QStringLiteral("cpostal2 || '|' || data_admissao || '|' || vencimento")),
              QStringList{QStringLiteral("007|1|||0.0")});

    auto* grelha = filho<app::GrelhaMarcavel>(w.get(), QStringLiteral("tbl_manpes"));
    grelha->MarcaLinha(0);
    clica(w.get(), "cmd_alterar_manpes");
    // Altering a staff record shows a different title from the supplier screen's "Alteração de
    // Fornecedores".
    EXPECT_EQ(legenda(w.get()), QStringLiteral("Alteração de Registo"));
    EXPECT_EQ(campo(w.get(), "slb_manpes_codigo")->text(), QStringLiteral("007"));
    clica(w.get(), "cmd_banco_manpes");
    auto* lista = filho<QListWidget>(w.get(), QStringLiteral("list_sel"));
    ASSERT_GT(lista->count(), 0);
    // Unlike the supplier list, the staff bank list keeps the table's own order, so its first
    // entry is the table's first.
    EXPECT_EQ(lista->item(0)->text(), primeiro_de(app::estado().tabela_bancos));
    // Cancelling the selection brings the record panel back to the front, with the alteration
    // still open.
    clica(w.get(), "cmd_cancelar_sel");
    EXPECT_EQ(painel(w.get()), QStringLiteral("Frame3D3"));
    captura(w.get(), QStringLiteral("frm_manpes_alteracao"));
}

// Another copy of the program holds the database: the user is told, and the list shows what
// the database really holds.
TEST_F(PartiesScreens, LockedDatabaseIsToldAndTheListReloaded) {
    SO_FICHEIRO("the lock is taken on the file");
    auto w = abre_ecra<parties::frm_manforn>();
    w->define_espera(50);
    clica(w.get(), "cmd_inserir_manforn");
    preenche(w.get(), "slb_manforn_", QStringLiteral("L1"));
    {
        // BEGIN IMMEDIATE blocks writes but still lets the screen read, so it can reload its list
        // after the failed insert. The lock is released when this block ends.
        testes::BloqueioEscrita bloqueio(app::estado().base_dados_terminal, "BEGIN IMMEDIATE");
        ASSERT_TRUE(bloqueio.activo());
        clica(w.get(), "cmd_ok_inser_manforn");
    }
    // The message is shown once, under the title "Atenção". The list panel returns, and the grid
    // is empty because the list is read again from the database and not kept from the form.
    EXPECT_EQ(ui.textos(),
              QStringList{QStringLiteral("Não foi possível gravar as alterações na Base de Dados: a Base "
                                         "de Dados está a ser utilizada por outro programa.")});
    EXPECT_EQ(ui.mensagens.at(0).titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(painel(w.get()), QStringLiteral("fram_manforn"));
    EXPECT_EQ(filho<app::GrelhaMarcavel>(w.get(), QStringLiteral("tbl_manforn"))->linhas(), 0);
    // The log holds exactly one line for the failed insert, and that line carries the statement.
    EXPECT_TRUE(
        linhas_log().filter(QStringLiteral("Erro ao inserir o registo! <insert into fornecedores")).size() ==
        1);
    captura(w.get(), QStringLiteral("frm_manforn_bloqueada"));
}

// The main window's entries open the screens, one data screen at a time.
TEST_F(PartiesScreens, MainWindowOpensOneScreenAtATime) {
    arranque::frm_Utilitarios principal;
    ASSERT_TRUE(principal.carrega());
    // The menu entry and the toolbar action are found by object name. Triggering one opens its
    // data screen, which app::ecra_dados finds again by window code.
    principal.findChild<QAction*>(QStringLiteral("mnu_fornecedores"))->trigger();
    QPointer<QWidget> fornecedores = app::ecra_dados(QStringLiteral("041"));
    ASSERT_TRUE(fornecedores);
    EXPECT_EQ(app::estado().janela_activa, QStringLiteral("041"));
    principal.findChild<QAction*>(QStringLiteral("tlb_pessoal"))->trigger();
    // Opening the staff screen deletes the supplier one only once deferred deletes run. They are
    // flushed here before the QPointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(fornecedores.isNull());
    QPointer<QWidget> pessoal = app::ecra_dados(QStringLiteral("042"));
    ASSERT_TRUE(pessoal);
    EXPECT_EQ(app::estado().janela_activa, QStringLiteral("042"));
    // Closing the staff screen likewise deletes it once deferred deletes are flushed. No message
    // is raised anywhere in the sequence.
    pessoal->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pessoal.isNull());
    EXPECT_TRUE(ui.mensagens.empty()) << ui.textos().join(u'|').toStdString();
}

} // namespace
