/*
 * Exercises the client maintenance screen through its widgets. Each test opens a fresh frm_mancli,
 * clicks buttons by object name and types into its slb_mancli_ fields. It then reads back the
 * stacked panel shown, the grid, the messages gathered in ui and the rows of the clientes table.
 * The creditor identification that credor() writes, both to the empresas row and to app::estado(),
 * decides which behaviour is under test. With one, the internal reference accepts digits only and
 * a normalised reference is computed and shown in grid column 9. Without one, the reference is
 * free text and that column stays hidden.
 */
#include "parties/TerceirosTeste.h"
#include "support/Ecras.h"

#include "app/ui/GrelhaMarcavel.h"
#include "app/ui/Servicos.h"
#include "db/EmpresaActiva.h"
#include "sdd/ui/frm_mancli.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

using namespace quorvel;
using quorvel::testes::filho;
using quorvel::testes::TerceirosTest;

namespace {

// The creditor identification most tests give company 1; when the client's code changes, it is
// stored after the reference.
const QString id_alfa = QStringLiteral("123456");
const QString ja_existe = QStringLiteral("Código já existente, atribua um código novo.");

class ClientsScreen : public TerceirosTest {
protected:
    // Gives the active company (Alfa) a creditor identification.
    void credor(const QString& id) {
        db::clsBaseDados bd;
        ASSERT_TRUE(abre(bd));
        ASSERT_TRUE(
            bd.ExecutarCmd(QStringLiteral("update empresas set Id_Cred = ? where CodigoEmpr = 1"), {id}));
        // Sets the stored row and the in-memory state together, so both agree when the screen
        // opens.
        app::estado().id_cred_empresa = id;
    }
    std::unique_ptr<sdd::frm_mancli> abre_ecra() {
        auto w = std::make_unique<sdd::frm_mancli>();
        w->show();
        // Shown and made active so that focus moves and key clicks reach its fields; later checks
        // of QApplication::focusWidget depend on this.
        QApplication::setActiveWindow(w.get());
        return w;
    }
    static QLineEdit* campo(QWidget* w, const char* nome) {
        return filho<QLineEdit>(w, QStringLiteral("slb_mancli_") + QLatin1String(nome));
    }
    static void clica(QWidget* w, const char* nome) { filho<QPushButton>(w, nome)->click(); }
    static QString painel(QWidget* w) {
        // The object name of the stacked widget's current page identifies which panel is showing.
        return w->findChild<QStackedWidget*>()->currentWidget()->objectName();
    }
    static app::GrelhaMarcavel* lista(QWidget* w) { return filho<app::GrelhaMarcavel>(w, "tbl_mancli"); }

    // The record panel filled with a client that passes every check; the internal reference
    // typed key by key, as the user types it.
    static void preenche(QWidget* w, const QString& codigo, const QString& referencia) {
        const parties::Registo r = registo(codigo);
        campo(w, "codigo")->setText(r.codigo);
        campo(w, "nome")->setText(r.nome);
        campo(w, "morada")->setText(r.morada);
        campo(w, "importancia")->setText(r.importancia);
        campo(w, "banco")->setText(r.banco);
        campo(w, "balcao")->setText(r.balcao);
        campo(w, "conta")->setText(r.conta);
        campo(w, "ckdg")->setText(r.chdgt);
        // Cleared first so the typed keys do not append to a reference left from an earlier
        // record.
        campo(w, "ref1")->clear();
        // Typed rather than set: setText emits no textEdited and bypasses key handling, while key
        // clicks go through the same filtering and normalisation a user's typing does.
        QTest::keyClicks(campo(w, "ref1"), referencia);
    }
    static void insere(QWidget* w, const QString& codigo, const QString& referencia) {
        clica(w, "cmd_inserir_mancli");
        preenche(w, codigo, referencia);
        clica(w, "cmd_ok_inser_mancli");
    }
    // Code, company, internal and normalised references of every client.
    static QStringList clientes() {
        // coalesce turns a NULL column into the word NULL, which tells it apart from an empty
        // string stored in that column.
        return linhas(QStringLiteral("clientes"),
                      QStringLiteral("referencia1 || '|' || coalesce(referenciaNormalizada, 'NULL')"));
    }
};

TEST_F(ClientsScreen, ACompanyWithoutClients) {
    credor(id_alfa);
    auto w = abre_ecra();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Manutenção de Clientes"));
    // Opening records the screen's window code; closing clears it again.
    EXPECT_EQ(app::estado().janela_activa, QStringLiteral("040"));
    EXPECT_EQ(painel(w.get()), QStringLiteral("frameListaClientes"));
    // Column 9, the normalised reference, is visible because a creditor identification is set.
    EXPECT_EQ(lista(w.get())->model()->columnCount(), 18);
    EXPECT_EQ(lista(w.get())->linhas(), 0);
    EXPECT_FALSE(lista(w.get())->isColumnHidden(9));
    // Alter and delete stay hidden while the list is empty.
    EXPECT_FALSE(filho(w.get(), "cmd_alterar_mancli")->isVisibleTo(w.get()));
    EXPECT_FALSE(filho(w.get(), "cmd_eliminar_mancli")->isVisibleTo(w.get()));
    captura(w.get(), QStringLiteral("frm_mancli_vazio"));
    // Nothing to send to the bank: "&Sair" asks nothing (an unexpected question fails the test).
    clica(w.get(), "cmd_sair_mancli");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(app::estado().janela_activa, QString());
    EXPECT_TRUE(ui.mensagens.empty());
}

TEST_F(ClientsScreen, TheInternalReferenceUnderACreditorIdentification) {
    credor(id_alfa);
    auto w = abre_ecra();
    clica(w.get(), "cmd_inserir_mancli");
    EXPECT_EQ(painel(w.get()), QStringLiteral("frameInserirAlterar"));
    EXPECT_EQ(filho<QGroupBox>(w.get(), "frameInserirAlterar")->title(),
              QStringLiteral("Inserção de Clientes"));
    QLineEdit* ref1 = campo(w.get(), "ref1");
    QLineEdit* normalizada = campo(w.get(), "refNormalizada");
    EXPECT_TRUE(normalizada->isVisibleTo(w.get()));
    EXPECT_TRUE(normalizada->isReadOnly());
    EXPECT_EQ(normalizada->toolTip(), QStringLiteral("Referência normalizada para SDD"));
    EXPECT_TRUE(filho(w.get(), "picOpenRADClientesRef")->isVisibleTo(w.get()));

    QTest::keyClicks(ref1, QStringLiteral("5"));
    // One digit already yields a full 11-digit normalised reference.
    EXPECT_EQ(normalizada->text(), QStringLiteral("00000000514"));
    // Letters, the dash and the space are all rejected while a creditor identification is set, so
    // only "5" remains.
    QTest::keyClicks(ref1, QStringLiteral("a-X "));
    EXPECT_EQ(ref1->text(), QStringLiteral("5"));
    // Deleting the only digit empties the normalised reference too.
    QTest::keyClick(ref1, Qt::Key_Backspace);
    EXPECT_EQ(normalizada->text(), QString());
    // Input stops at 11 digits; the normalised value computed from the 11 digits kept is
    // "12345678909".
    QTest::keyClicks(ref1, QStringLiteral("123456789012345"));
    EXPECT_EQ(ref1->text(), QStringLiteral("12345678901"));
    EXPECT_EQ(normalizada->text(), QStringLiteral("12345678909"));
    captura(w.get(), QStringLiteral("frm_mancli_insercao"));

    // Opens the bank picker panel; cancelling it returns to the record panel.
    clica(w.get(), "cmd_banco_mancli");
    EXPECT_EQ(painel(w.get()), QStringLiteral("fre_mancli_2"));
    captura(w.get(), QStringLiteral("frm_mancli_bancos"));
    clica(w.get(), "cmd_cancelar_sel");
    EXPECT_EQ(painel(w.get()), QStringLiteral("frameInserirAlterar"));

    // Leaving the economic activity always tells what the reference is for.
    QLineEdit* actividade = campo(w.get(), "actividade");
    actividade->setFocus();
    // Return on the activity field sends focus to ref1 and shows the hint; processEvents lets the
    // focus change settle before it is read.
    QTest::keyClick(actividade, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), ref1);
    EXPECT_EQ(ui.textos(),
              QStringList{QStringLiteral(
                  "Colocar referência interna (9 dígitos) para que seja possível efectuar o cálculo "
                  "da referência normalizada do devedor.")});
}

TEST_F(ClientsScreen, WithoutACreditorIdentificationTheReferenceIsFreeText) {
    auto w = abre_ecra();
    // Without credor(), the normalised column is hidden.
    EXPECT_TRUE(lista(w.get())->isColumnHidden(9));
    clica(w.get(), "cmd_inserir_mancli");
    EXPECT_FALSE(campo(w.get(), "refNormalizada")->isVisibleTo(w.get()));
    EXPECT_FALSE(filho(w.get(), "picOpenRADClientesRef")->isVisibleTo(w.get()));
    // Free text is kept up to 20 characters: 23 are typed and "AB-12/x 345678901234" remains.
    preenche(w.get(), QStringLiteral("C1"), QStringLiteral("AB-12/x 345678901234567"));
    EXPECT_EQ(campo(w.get(), "ref1")->text(), QStringLiteral("AB-12/x 345678901234"));
    EXPECT_EQ(campo(w.get(), "refNormalizada")->text(), QString());

    QLineEdit* actividade = campo(w.get(), "actividade");
    actividade->setFocus();
    // Moving focus off the activity field shows the hint, with its leading space, and returns
    // focus to ref1.
    filho(w.get(), "slb_mancli_ref2")->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(ui.textos(), QStringList{QStringLiteral(" Indicar a referência do devedor.")});
    EXPECT_EQ(QApplication::focusWidget(), campo(w.get(), "ref1"));
    captura(w.get(), QStringLiteral("frm_mancli_sem_credor"));

    ui.mensagens.clear();
    clica(w.get(), "cmd_ok_inser_mancli");
    EXPECT_TRUE(ui.mensagens.empty()) << ui.textos().join(u'|').toStdString();
    // The normalised column is stored as an empty string, not NULL; coalesce would otherwise show
    // the word NULL.
    EXPECT_EQ(clientes(), QStringList{QStringLiteral("C1|1|AB-12/x 345678901234|")});
    EXPECT_TRUE(lista(w.get())->isColumnHidden(9));
}

// Values with apostrophes are stored and shown as typed; a reference another client has is
// refused (both fields emptied), the client's own is not; a code in use is refused.
TEST_F(ClientsScreen, RepeatedReferenceAndCodeInUse) {
    credor(id_alfa);
    auto w = abre_ecra();
    clica(w.get(), "cmd_inserir_mancli");
    preenche(w.get(), QStringLiteral("D'1"), QStringLiteral("123"));
    campo(w.get(), "ref2")->setText(QStringLiteral("R'2"));
    clica(w.get(), "cmd_ok_inser_mancli");
    EXPECT_TRUE(ui.mensagens.empty()) << ui.textos().join(u'|').toStdString();
    EXPECT_EQ(
        linhas(QStringLiteral("clientes"), QStringLiteral("nome || '|' || morada || '|' || referencia2")),
        QStringList{QStringLiteral("D'1|1|D'Almeida & Filhos|Rua d'Ouro, 5|R'2")});
    ASSERT_EQ(lista(w.get())->linhas(), 1);
    EXPECT_EQ(lista(w.get())->valor(0, 1), QStringLiteral("D'1"));
    // Column 9 shows the reference "123" normalised.
    EXPECT_EQ(lista(w.get())->valor(0, 9), QStringLiteral("00000012348"));
    captura(w.get(), QStringLiteral("frm_mancli_lista"));

    // C2 reuses "123": the save is refused, the record panel stays open, and both reference fields
    // are emptied.
    insere(w.get(), QStringLiteral("C2"), QStringLiteral("123"));
    EXPECT_EQ(ui.textos(), QStringList{parties::msg_autorizacao_repetida});
    EXPECT_EQ(painel(w.get()), QStringLiteral("frameInserirAlterar"));
    EXPECT_EQ(campo(w.get(), "ref1")->text(), QString());
    EXPECT_EQ(campo(w.get(), "refNormalizada")->text(), QString());
    captura(w.get(), QStringLiteral("frm_mancli_repetida"));

    ui.mensagens.clear();
    clica(w.get(), "cmd_cancelar_inser_mancli");
    // A fresh reference, but the code D'1 is already in use.
    insere(w.get(), QStringLiteral("D'1"), QStringLiteral("777"));
    EXPECT_EQ(ui.textos(), QStringList{ja_existe});
    clica(w.get(), "cmd_cancelar_inser_mancli");

    ui.mensagens.clear();
    lista(w.get())->MarcaLinha(0);
    // Altering the client that owns "123" keeps it without refusal, since no other client has it.
    clica(w.get(), "cmd_alterar_mancli");
    EXPECT_EQ(filho<QGroupBox>(w.get(), "frameInserirAlterar")->title(),
              QStringLiteral("Alteração de Clientes"));
    EXPECT_EQ(campo(w.get(), "ref1")->text(), QStringLiteral("123"));
    campo(w.get(), "nome")->setText(QStringLiteral("Outro Nome"));
    clica(w.get(), "cmd_ok_inser_mancli");
    EXPECT_TRUE(ui.mensagens.empty()) << ui.textos().join(u'|').toStdString();
    EXPECT_EQ(clientes(), QStringList{QStringLiteral("D'1|1|123|00000012348")});
    EXPECT_EQ(lista(w.get())->valor(0, 2), QStringLiteral("Outro Nome"));
}

TEST_F(ClientsScreen, AnEmptyNormalisedReferenceAsksFirst) {
    credor(id_alfa);
    auto w = abre_ecra();
    // Answering Nao leaves the record panel open and saves nothing.
    ui.respostas = {app::Resposta::Nao};
    insere(w.get(), QStringLiteral("C1"), QString());
    ASSERT_EQ(ui.mensagens.size(), 1u);
    EXPECT_EQ(ui.mensagens[0].texto,
              QStringLiteral("A referência Normalizada não foi calculada.\nPretende continuar?"));
    EXPECT_EQ(ui.mensagens[0].titulo, QStringLiteral("Informação"));
    EXPECT_EQ(painel(w.get()), QStringLiteral("frameInserirAlterar"));
    EXPECT_TRUE(clientes().isEmpty());

    // Answering Sim saves the client with an empty normalised reference and returns to the list.
    ui.respostas = {app::Resposta::Sim};
    clica(w.get(), "cmd_ok_inser_mancli");
    EXPECT_EQ(clientes(), QStringList{QStringLiteral("C1|1||")});
    EXPECT_EQ(painel(w.get()), QStringLiteral("frameListaClientes"));
}

TEST_F(ClientsScreen, AMissingStoredNormalisedReferenceIsRecomputed) {
    credor(id_alfa);
    {
        db::clsBaseDados bd;
        ASSERT_TRUE(abre(bd));
        parties::Registo r = registo(QStringLiteral("C1"));
        r.referencia1 = QStringLiteral("123");
        ASSERT_TRUE(
            parties::verifica(parties::tabela_clientes(), r, parties::op_inserir, QString(), nullptr).ok());
        ASSERT_TRUE(parties::grava_registo(bd, parties::tabela_clientes(), 1, r, QString()).gravado);
        // The client is saved through the normal check and save, then its normalised column is set
        // to NULL.
        ASSERT_TRUE(bd.ExecutarCmd(QStringLiteral("update clientes set referenciaNormalizada = NULL")));
    }
    auto w = abre_ecra();
    // Shown in the list, not written by loading it.
    EXPECT_EQ(lista(w.get())->valor(0, 9), QStringLiteral("00000012348"));
    EXPECT_EQ(clientes(), QStringList{QStringLiteral("C1|1|123|NULL")});
    lista(w.get())->MarcaLinha(0);
    clica(w.get(), "cmd_alterar_mancli");
    EXPECT_EQ(campo(w.get(), "refNormalizada")->text(), QStringLiteral("00000012348"));
    clica(w.get(), "cmd_ok_inser_mancli");
    EXPECT_EQ(clientes(), QStringList{QStringLiteral("C1|1|123|00000012348")});
}

TEST_F(ClientsScreen, ReferenceAndNibFromTheReceivedAuthorisations) {
    credor(id_alfa);
    const QString nib = QStringLiteral("0035000112345678901");
    // nibdev is the 19-digit nib with its computed check digits appended, so it splits into bank,
    // branch, account and check fields.
    const QString nibdev = nib + banking::calcula_nib(nib);
    {
        db::clsBaseDados bd;
        ASSERT_TRUE(abre(bd));
        ASSERT_TRUE(bd.ExecutarCmd(QStringLiteral("insert into FicheirosRAD (nomefich, data) values (?, ?)"),
                                   {QStringLiteral("RAD0001.TXT"), QStringLiteral("2026-12-01 10:00:00")}));
        // The first RAD row has no debtor NIB; the second has nibdev.
        for (const auto& [numero, nibdev_linha] : {std::pair{QStringLiteral("00000012348"), QString()},
                                                   std::pair{QStringLiteral("12345678909"), nibdev}})
            ASSERT_TRUE(bd.ExecutarCmd(
                QStringLiteral(
                    "insert into RAD (TIP_ACT, ID_CRED, NUM_AUT, NIBDEV, CODIGOFICH) values (?, ?, ?, ?, 1)"),
                {QStringLiteral("A"), id_alfa, numero, nibdev_linha}));
    }
    auto w = abre_ecra();
    clica(w.get(), "cmd_inserir_mancli");
    auto* rad = filho<app::GrelhaMarcavel>(w.get(), "FG_RADClientes");
    // ASSERT inside a lambda returns only from the lambda, so a failed check here does not stop
    // the test.
    const auto abre_rad = [&] {
        filho<QToolButton>(w.get(), "picOpenRADClientesRef")->click();
        ASSERT_EQ(painel(w.get()), QStringLiteral("frameListaRAD"));
        ASSERT_EQ(rad->linhas(), 2);
    };

    abre_rad();
    EXPECT_EQ(rad->model()->columnCount(), 21);
    captura(w.get(), QStringLiteral("frm_mancli_rad"));
    rad->MarcaLinha(0);
    // Sim answers "import NIB?"; because row 0 has no NIB, a second message reports it and the
    // bank field stays empty.
    ui.respostas = {app::Resposta::Sim};
    clica(w.get(), "cmd_ok_rad_mancli");
    EXPECT_EQ(painel(w.get()), QStringLiteral("frameInserirAlterar"));
    EXPECT_EQ(campo(w.get(), "ref1")->text(), QStringLiteral("00000012348"));
    EXPECT_EQ(campo(w.get(), "refNormalizada")->text(), QStringLiteral("00000012348"));
    ASSERT_EQ(ui.mensagens.size(), 2u);
    EXPECT_EQ(ui.mensagens[0].texto, QStringLiteral("Pretende importar NIB do devedor?"));
    EXPECT_EQ(ui.mensagens[1].texto,
              QStringLiteral("O NIB do devedor não está preenchido na Base de Dados RAD."));
    for (const auto& m : ui.mensagens)
        EXPECT_EQ(m.titulo, QStringLiteral("Gestão de Base de Dados - Clientes"));
    EXPECT_EQ(campo(w.get(), "banco")->text(), QString());
    // The RAD grid is emptied when its panel is left.
    EXPECT_EQ(rad->linhas(), 0);

    abre_rad();
    ui.respostas = {app::Resposta::Sim};
    // With Sim queued, choosing the second row fills bank, branch, account and check fields whose
    // concatenation equals nibdev.
    emit rad->activada(1); // a double click on the second row
    EXPECT_EQ(campo(w.get(), "ref1")->text(), QStringLiteral("12345678909"));
    EXPECT_EQ(campo(w.get(), "banco")->text() + campo(w.get(), "balcao")->text() +
                  campo(w.get(), "conta")->text() + campo(w.get(), "ckdg")->text(),
              nibdev);

    abre_rad();
    // Cancelling the RAD panel keeps the reference chosen earlier.
    clica(w.get(), "cmd_cancelar_rad_mancli");
    EXPECT_EQ(painel(w.get()), QStringLiteral("frameInserirAlterar"));
    EXPECT_EQ(campo(w.get(), "ref1")->text(), QStringLiteral("12345678909"));
}

// A new code moves the client; the stored reference carries the creditor identification after
// it, and reading the client back shows the 11-digit reference.
TEST_F(ClientsScreen, AChangeOfCodeStoresTheIdentifierAfterTheReference) {
    credor(id_alfa);
    auto w = abre_ecra();
    insere(w.get(), QStringLiteral("C1"), QStringLiteral("12345678901"));
    lista(w.get())->MarcaLinha(0);
    clica(w.get(), "cmd_alterar_mancli");
    campo(w.get(), "codigo")->setText(QStringLiteral("C9"));
    clica(w.get(), "cmd_ok_inser_mancli");
    EXPECT_TRUE(ui.mensagens.empty()) << ui.textos().join(u'|').toStdString();
    // referencia1 is stored as the 11 digits followed by id_alfa: "12345678901" + "123456"; the
    // normalised value comes from the 11 digits alone.
    EXPECT_EQ(clientes(), QStringList{QStringLiteral("C9|1|12345678901123456|12345678909")});

    lista(w.get())->MarcaLinha(0);
    clica(w.get(), "cmd_alterar_mancli");
    EXPECT_EQ(campo(w.get(), "codigo")->text(), QStringLiteral("C9"));
    // Reading the client back shows only the 11-digit reference.
    EXPECT_EQ(campo(w.get(), "ref1")->text(), QStringLiteral("12345678901"));
    EXPECT_EQ(campo(w.get(), "refNormalizada")->text(), QStringLiteral("12345678909"));
}

// Another company made active while the screen is open: the screen keeps saving for, and
// offering the EAN file of, the company it opened for.
TEST_F(ClientsScreen, TheScreenKeepsItsCompanyWhenAnotherIsMadeActive) {
    credor(id_alfa);
    // Both passes share one database, so C1 is inserted only in the Nao pass and already exists in
    // the Sim pass.
    for (const app::Resposta resposta : {app::Resposta::Nao, app::Resposta::Sim}) {
        SCOPED_TRACE(resposta == app::Resposta::Sim ? "Sim" : "Nao");
        activa(1);
        app::estado().id_cred_empresa = id_alfa;
        auto w = abre_ecra();
        std::vector<db::EmpresaActiva> pedidos;
        // The callback records EAN requests instead of opening the EAN screen.
        w->define_criacao_ean([&](const db::EmpresaActiva& e) { pedidos.push_back(e); });
        // Company 2 becomes active and the identification is cleared after the screen has opened.
        activa(2);
        app::estado().id_cred_empresa.clear();

        if (resposta == app::Resposta::Nao)
            insere(w.get(), QStringLiteral("C1"), QStringLiteral("123"));
        // The client is still saved for company 1 with a normalised reference, although the active
        // state no longer has an identification.
        EXPECT_EQ(clientes(), QStringList{QStringLiteral("C1|1|123|00000012348")});
        ui.respostas = {resposta};
        clica(w.get(), "cmd_sair_mancli");
        ASSERT_EQ(ui.mensagens.size(), 1u);
        // With clients present, leaving asks about the EAN file; the empty company in the first
        // test was asked nothing.
        EXPECT_EQ(ui.mensagens.back().texto, QStringLiteral("Pretende criar agora o ficheiro EAN?"));
        EXPECT_EQ(ui.mensagens.back().titulo, QStringLiteral("Ficheiro EAN"));
        ui.mensagens.clear();
        if (resposta == app::Resposta::Nao) {
            EXPECT_TRUE(pedidos.empty());
            continue;
        }
        ASSERT_EQ(pedidos.size(), 1u);
        // The request carries the company the screen opened for, not the one now active.
        EXPECT_EQ(pedidos[0].codigo, QStringLiteral("1"));
        EXPECT_EQ(pedidos[0].designacao, QStringLiteral("Alfa"));
        EXPECT_EQ(pedidos[0].id_cred, id_alfa);
    }
}

} // namespace
