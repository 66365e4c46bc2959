/*
 * Drives the file editor window as a user would. It opens the window on a generated PS2 file,
 * clicks buttons and types into fields found by object name, and checks grid cells, header fields,
 * messages shown and the files left on disk. The fixture writes the file, makes it the current
 * file and runs format recognition first, as the main window's file choice does. Reports go to a
 * PDF destination whose documents the print test counts. Answers to questions are queued before
 * the click that asks them, so the order of queued answers must follow the order of questions.
 */
#include "db/BaseEmpresas.h"
#include "support/Ecras.h"
#include "support/FicheirosTeste.h"

#include "app/CodigosEcra.h"
#include "app/Texto.h"
#include "banking/Nib.h"
#include "files/EdicaoPS2.h"
#include "files/Reconhecimento.h"
#include "orders/ui/frm_manut_ficheiros.h"
#include "reports/Relatorios.h"
#include "reports/Renderizador.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>

using namespace quorvel;
using app::Resposta;

namespace {

class FileEditorScreen : public testes::BaseEmpresas {
protected:
    void SetUp() override {
        BaseEmpresas::SetUp();
        // The report table is reset for every test.
        reports::reinicia_tabela_report();
    }
    void TearDown() override {
        // m_w is a guarded pointer and is null once the window has deleted itself; delete on null
        // does nothing.
        delete m_w.data();
        BaseEmpresas::TearDown();
    }

    // Chooses the file as the main window's file choice does and opens the editor on it.
    orders::frm_manut_ficheiros*
    abre(const QByteArray& bytes, orders::TipoOrdem tipo = orders::TipoOrdem::Fornecedores,
         const QString& relativo = QStringLiteral("TRANSFER/FORNECED/26121001.for")) {
        m_ficheiro = app(relativo);
        escreve(m_ficheiro, bytes);
        files::define_ficheiro_corrente(m_ficheiro);
        // The file must be recognised before the window is asked to open it.
        EXPECT_EQ(files::pesquisa_ref(), files::formato_reconhecido);
        // Returns null when the file cannot be edited, as the cheque test shows.
        m_w = orders::abre_frm_manut_ficheiros(tipo, m_ficheiro);
        // Only an opened window gets the report destination and is made active, so key and mouse
        // events reach it.
        if (m_w) {
            m_w->usa_destino_relatorio(m_pdf);
            QApplication::setActiveWindow(m_w);
        }
        return m_w;
    }
    // Finds a child of the window by object name. Each helper below depends on the window's names.
    template <class T = QWidget> T* filho(const char* nome) const {
        return testes::filho<T>(m_w.data(), nome);
    }
    QLineEdit* campo(const char* nome) const { return filho<QLineEdit>(nome); }
    void clica(const char* nome) const { filho<QPushButton>(nome)->click(); }
    // The page shown in the panel stack tells which panel is open: grid, record form or save.
    QWidget* painel() const { return filho<QStackedWidget>("pnl_paineis")->currentWidget(); }
    QTableView* grelha() const { return filho<QTableView>("grd_registos"); }
    QString celula(int linha, int coluna) const {
        return grelha()->model()->index(linha, coluna).data().toString();
    }
    // Scrolls to column 1 of the row and clicks the centre of that cell, so selection goes through
    // the view's own mouse handling.
    void clica_linha(int linha) const {
        grelha()->scrollTo(grelha()->model()->index(linha, 1));
        const QRect r = grelha()->visualRect(grelha()->model()->index(linha, 1));
        QTest::mouseClick(grelha()->viewport(), Qt::LeftButton, {}, r.center());
    }
    // Leaves a field as the user does after typing into it.
    static void escreve_campo(QLineEdit* c, const QString& texto) {
        c->setText(texto);
        // setText alone does not emit editingFinished, so it is emitted here to run the field's
        // check.
        emit c->editingFinished();
    }
    void preenche_registo(const char* banco, const char* balcao, const char* conta, const char* importancia) {
        campo("txt_banco")->setText(QString::fromUtf8(banco));
        campo("txt_balcao")->setText(QString::fromUtf8(balcao));
        campo("txt_conta_registo")->setText(QString::fromUtf8(conta));
        // Check digits are computed from the padded parts, so a record is refused only by the
        // check under test.
        campo("txt_ckdg")
            ->setText(banking::calcula_nib(app::lpad(QString::fromUtf8(banco), 4, u"0") +
                                           app::lpad(QString::fromUtf8(balcao), 4, u"0") +
                                           app::lpad(QString::fromUtf8(conta), 11, u"0")));
        campo("txt_importancia_registo")->setText(QString::fromUtf8(importancia));
    }

    // Becomes null when the window deletes itself on closing.
    QPointer<orders::frm_manut_ficheiros> m_w;
    QString m_ficheiro;
    reports::DestinoPdf m_pdf;
};

TEST_F(FileEditorScreen, EditsAFileAndSavesItAsANewOne) {
    const QByteArray original = testes::ficheiro_ps2(3);
    ASSERT_NE(abre(original), nullptr);
    EXPECT_EQ(app::estado().janela_activa, app::codigo_ecra::editor);
    EXPECT_EQ(campo("txt_ficheiro")->text(), m_ficheiro);
    EXPECT_EQ(campo("txt_tipo")->text(), QStringLiteral("PS2"));
    EXPECT_EQ(campo("txt_operacao")->text(), QStringLiteral("01"));
    EXPECT_EQ(campo("txt_registos")->text(), QStringLiteral("3"));
    // The header shows the file's total, 37,02 across three details.
    EXPECT_EQ(campo("txt_importancia")->text(), QStringLiteral("37,02"));
    EXPECT_EQ(campo("txt_data_processamento")->text(), QStringLiteral("2026-12-10"));
    EXPECT_EQ(campo("txt_nome_ordenante")->text(), QStringLiteral("EMPRESA TESTE"));
    EXPECT_TRUE(campo("txt_conta")->text().startsWith(QStringLiteral("0901.0001.00012345678.")));
    ASSERT_EQ(grelha()->model()->rowCount(), 3);
    // Column 0 holds the record number, column 10 the amount as 13 digits in cents (12,34 appears
    // as 0000000001234), and column 11 reference 1.
    EXPECT_EQ(grelha()->model()->headerData(10, Qt::Horizontal).toString(), QStringLiteral("IMPORTÂNCIA"));
    EXPECT_EQ(celula(1, 0), QStringLiteral("2"));
    EXPECT_EQ(celula(1, 11), QStringLiteral("REF 1"));
    EXPECT_EQ(celula(1, 10), QStringLiteral("0000000001234"));
    // Alter stays disabled until a row is selected.
    EXPECT_FALSE(filho<QPushButton>("cmd_alterar")->isEnabled());
    testes::QuorvelTest::captura(m_w, QStringLiteral("editor_grelha"));

    // Delete the second detail: it keeps its row and number.
    clica_linha(1);
    ASSERT_TRUE(filho<QPushButton>("cmd_eliminar")->isEnabled());
    clica("cmd_eliminar");
    // The deleted row stays in the grid, marked *** in column 1 and keeping its number. The totals
    // drop from 3 to 2 records and from 37,02 − 12,34 to 24,68.
    EXPECT_EQ(celula(1, 1), QStringLiteral("***"));
    EXPECT_EQ(celula(1, 0), QStringLiteral("2"));
    EXPECT_EQ(campo("txt_registos")->text(), QStringLiteral("2"));
    EXPECT_EQ(campo("txt_importancia")->text(), QStringLiteral("24,68"));
    EXPECT_FALSE(filho<QPushButton>("cmd_imprimir")->isEnabled());
    // Deleting the same row again only shows a message.
    clica("cmd_eliminar");
    EXPECT_EQ(ultimo_de(ui.textos()), QStringLiteral("Registo já eliminado previamente"));

    // Insert a detail: a branch 0000 outside the group is refused, the form stays open.
    clica("cmd_inserir");
    EXPECT_EQ(painel()->objectName(), QStringLiteral("pnl_registo"));
    EXPECT_EQ(filho<QGroupBox>("pnl_registo")->title(), QStringLiteral("Inserção de registos"));
    // Branch 0 is refused, and the form stays open so it can be corrected.
    preenche_registo("35", "0", "777", "10,05");
    // Typed keys go through the field's own handling, which turns them into capitals.
    testes::escreve_teclas(campo("txt_referencia1"), QStringLiteral("nova"));
    EXPECT_EQ(campo("txt_referencia1")->text(), QStringLiteral("NOVA"));
    clica("cmd_registo_ok");
    EXPECT_EQ(ultimo_de(ui.textos()), QStringLiteral("Introduza código do balcão"));
    EXPECT_EQ(painel()->objectName(), QStringLiteral("pnl_registo"));
    preenche_registo("35", "2", "777", "10,05");
    testes::QuorvelTest::captura(m_w, QStringLiteral("editor_registo"));
    clica("cmd_registo_ok");
    // The accepted record is appended as row 3 with its bank padded. The totals become 3 records
    // and 24,68 + 10,05 = 34,73.
    EXPECT_EQ(painel()->objectName(), QStringLiteral("pnl_grelha"));
    ASSERT_EQ(grelha()->model()->rowCount(), 4);
    EXPECT_EQ(celula(3, 6), QStringLiteral("0035"));
    EXPECT_EQ(campo("txt_registos")->text(), QStringLiteral("3"));
    EXPECT_EQ(campo("txt_importancia")->text(), QStringLiteral("34,73"));

    // Search by record number.
    clica("cmd_pesquisar");
    testes::QuorvelTest::captura(m_w, QStringLiteral("editor_pesquisa"));
    // There are only four rows, so 9 is refused and the field is reset to 0. Number 4 selects the
    // inserted row, which enables Alter.
    escreve_campo(campo("txt_pesquisa"), QStringLiteral("9"));
    clica("cmd_pesquisa_ok");
    EXPECT_EQ(ultimo_de(ui.textos()), QStringLiteral("Registo Inexistente"));
    EXPECT_EQ(campo("txt_pesquisa")->text(), QStringLiteral("0"));
    campo("txt_pesquisa")->setText(QStringLiteral("4"));
    clica("cmd_pesquisa_ok");
    EXPECT_EQ(painel()->objectName(), QStringLiteral("pnl_grelha"));
    EXPECT_TRUE(filho<QPushButton>("cmd_alterar")->isEnabled());

    // Operation codes: 55 belongs to collections, 07 to suppliers.
    escreve_campo(campo("txt_operacao"), QStringLiteral("55"));
    EXPECT_EQ(ui.mensagens.back().titulo, QStringLiteral("Código de Operação"));
    EXPECT_EQ(ui.mensagens.back().texto, QStringLiteral("Código de Operação inválido"));
    EXPECT_TRUE(campo("txt_operacao")->text().isEmpty());
    escreve_campo(campo("txt_operacao"), QStringLiteral("07"));

    // Save in the recommended folder.
    ui.mensagens.clear();
    clica("cmd_gravar");
    EXPECT_EQ(painel()->objectName(), QStringLiteral("pnl_gravar"));
    EXPECT_EQ(filho<QLabel>("lbl_local_recomendado")->text(),
              QStringLiteral("Local Recomendado: ") + app("TRANSFER/FORNECED") + u':');
    testes::QuorvelTest::captura(m_w, QStringLiteral("editor_gravar"));
    // The user is warned that a new file is made, then told of the save. 26121001.for is the
    // opened file, so the new one is 26121002.for.
    clica("cmd_gravar_ok");
    EXPECT_EQ(
        ui.textos(),
        (QStringList{
            QStringLiteral("Nesta operação será criado um novo ficheiro, mantendo o actual sem alterações!"),
            QStringLiteral("Ficheiro gravado com sucesso!")}));
    const QString novo = app("TRANSFER/FORNECED/26121002.for");
    testes::compara_com_esperado(QStringLiteral("editor/ecra.for"), le(novo));
    EXPECT_EQ(le(m_ficheiro), original);
    EXPECT_EQ(campo("txt_ficheiro")->text(), novo);
    // The window now shows the new file, and its grid holds three rows without the deleted one.
    EXPECT_EQ(grelha()->model()->rowCount(), 3);

    // Closing right after a save asks nothing and removes the working copy.
    const QString copia = m_w->edicao()->copia().caminho();
    ui.mensagens.clear();
    m_w->close();
    EXPECT_TRUE(ui.mensagens.empty());
    // The working copy is removed on closing, and the active window is cleared.
    EXPECT_FALSE(QFileInfo::exists(copia));
    EXPECT_TRUE(app::estado().janela_activa.isEmpty());
}

TEST_F(FileEditorScreen, LeavingAsksToSaveOnlyAfterAnEdit) {
    ASSERT_NE(abre(testes::ficheiro_ps2(2)), nullptr);
    clica("cmd_sair");
    EXPECT_TRUE(ui.mensagens.empty());
    // Runs the pending deferred deletions, after which the guarded pointer must be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m_w.isNull());

    ASSERT_NE(abre(testes::ficheiro_ps2(2)), nullptr);
    clica_linha(0);
    clica("cmd_eliminar");
    // After a deletion, leaving asks whether to save; answering no closes the window without
    // writing a new file.
    ui.respostas.push_back(Resposta::Nao);
    clica("cmd_sair");
    EXPECT_EQ(ui.mensagens.back().texto, QStringLiteral("Pretende gravar ?"));
    EXPECT_EQ(ui.mensagens.back().titulo, QStringLiteral("ATENÇÃO"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m_w.isNull());
    EXPECT_EQ(QDir(app("TRANSFER/FORNECED")).entryList(QDir::Files),
              QStringList{QStringLiteral("26121001.for")});
}

TEST_F(FileEditorScreen, FilesThatCannotBeEditedNeverOpen) {
    QByteArray cheques = testes::ficheiro_ps2(1);
    // The altered file is refused with a single message. No window is opened and nothing is left
    // in TMP.
    cheques.replace(4, 3, "493");
    EXPECT_EQ(abre(cheques), nullptr);
    EXPECT_EQ(ui.textos(),
              QStringList{QStringLiteral("Não é possivel editar ficheiros de emissão de cheques")});
    EXPECT_TRUE(app::estado().janela_activa.isEmpty());
    EXPECT_TRUE(QDir(app("TMP")).entryList(QDir::Files).isEmpty());
}

TEST_F(FileEditorScreen, HeaderDateAndAccountChangesWaitForTheSave) {
    ASSERT_NE(abre(testes::ficheiro_ps2(1)), nullptr);
    // Clicking the date field asks first; the yes opens the new-date field.
    ui.respostas.push_back(Resposta::Sim);
    QTest::mouseClick(campo("txt_data_processamento"), Qt::LeftButton);
    EXPECT_EQ(ui.mensagens.back().texto, QStringLiteral("Pretende alterar a data de processamento?"));
    ASSERT_FALSE(campo("txt_nova_data")->isHidden());
    ASSERT_TRUE(filho<QPushButton>("cmd_nova_data")->isEnabled());
    // 2027-01-30 falls after the last date allowed from 2026-12-10, which is 2027-01-29.
    campo("txt_nova_data")->setText(QStringLiteral("2027-01-30"));
    clica("cmd_nova_data");
    EXPECT_EQ(
        ultimo_de(ui.textos()),
        QStringLiteral("Data de Processamento não válida.\nA data de processamento não pode ser posterior a "
                       "2027-01-29."));
    campo("txt_nova_data")->setText(QStringLiteral("2026-12-12"));
    clica("cmd_nova_data");
    EXPECT_EQ(ultimo_de(ui.textos()), QStringLiteral("A data de processamento só é alterada quando gravar."));
    // 2026-12-12 is accepted, but the header date keeps 2026-12-10 until the save.
    EXPECT_EQ(campo("txt_data_processamento")->text(), QStringLiteral("2026-12-10"));

    ui.respostas.push_back(Resposta::Sim);
    QTest::mouseClick(campo("txt_conta"), Qt::LeftButton);
    EXPECT_EQ(ui.mensagens.back().titulo, QStringLiteral("Alteração Nº Conta"));
    // Wrong check digits are refused. The right account shows at once in the header but, as the
    // message says, is applied on saving.
    campo("txt_nova_conta")->setText(QStringLiteral("0035.0002.00000012345.19"));
    clica("cmd_alterar_conta");
    EXPECT_EQ(ultimo_de(ui.textos()), QStringLiteral("NIB incorrecto."));
    campo("txt_nova_conta")->setText(QStringLiteral("0035.0002.00000012345.18"));
    clica("cmd_alterar_conta");
    EXPECT_EQ(ultimo_de(ui.textos()), QStringLiteral("O nº de conta só é alterada quando gravar."));
    EXPECT_EQ(campo("txt_conta")->text(), QStringLiteral("0035.0002.00000012345.18"));
    testes::QuorvelTest::captura(m_w, QStringLiteral("editor_cabecalho"));

    // The new date is a Saturday: the user is asked before the save panel opens.
    ui.respostas.push_back(Resposta::Nao);
    // The answer no keeps the grid. After yes, the save panel opens and the folder chosen through
    // browse receives the file.
    clica("cmd_gravar");
    EXPECT_EQ(ui.mensagens.back().texto,
              QStringLiteral("A data de processamento é respeitante a um Sábado.\nPretende continuar?"));
    EXPECT_EQ(painel()->objectName(), QStringLiteral("pnl_grelha"));
    ui.respostas.push_back(Resposta::Sim);
    clica("cmd_gravar");
    ui.ficheiros.push_back(app("TRANSFER"));
    clica("cmd_browse");
    const QString novo = app("TRANSFER/26121002.for");
    EXPECT_EQ(ultimo_de(ui.textos()), QStringLiteral("Gravação efectuada.\n\nFicheiro : ") + novo);
    const QByteArray bytes = le(novo);
    // The saved header carries the new account with its currency and the new date at the offsets
    // checked.
    EXPECT_EQ(bytes.mid(9, 24), "003500020000001234518EUR");
    EXPECT_EQ(bytes.mid(33, 8), "20261212");
    // Saved elsewhere: a copy goes to the standard folder too.
    EXPECT_EQ(le(app("TRANSFER/FORNECED/26121002.for")), bytes);
}

TEST_F(FileEditorScreen, PrintsTheLetterAndTheListing) {
    ASSERT_NE(abre(testes::ficheiro_ps2(2)), nullptr);
    ui.respostas.push_back(Resposta::Sim);
    clica("cmd_imprimir");
    // The question is answered yes and two documents are produced.
    EXPECT_EQ(ui.mensagens.back().texto, QStringLiteral("Atenção - Pretende imprimir o ficheiro?"));
    EXPECT_EQ(ui.mensagens.back().titulo, QStringLiteral("Imprimir Report"));
    EXPECT_EQ(m_pdf.documentos().size(), 2u);
    EXPECT_FALSE(ultimo_de(ui.textos()).startsWith(QStringLiteral("Erro")));

    // After a change of operation code the user is told the file was not saved.
    escreve_campo(campo("txt_operacao"), QStringLiteral("07"));
    ui.respostas.push_back(Resposta::Nao);
    // After a change of operation code the question mentions the unsaved file. The answer no
    // produces no more documents.
    clica("cmd_imprimir");
    EXPECT_EQ(ui.mensagens.back().texto, QStringLiteral("Atenção - Pretende imprimir o ficheiro sem gravar?"));
    EXPECT_EQ(m_pdf.documentos().size(), 2u);
}

TEST_F(FileEditorScreen, ASalaryFileKeepsItsOperationCode) {
    ASSERT_NE(abre(testes::ficheiro_ps2(1, "08"), orders::TipoOrdem::Salarios,
                   QStringLiteral("TRANSFER/SALARIOS/26121001.sal")),
              nullptr);
    // Salary files keep their code: the field and its button are disabled.
    EXPECT_FALSE(campo("txt_operacao")->isEnabled());
    EXPECT_FALSE(filho<QPushButton>("cmd_codope")->isEnabled());
    EXPECT_EQ(grelha()->model()->headerData(11, Qt::Horizontal).toString(), QStringLiteral("REFERÊNCIA 1"));
}

// A collection file of a company that collects by direct debit: reference 1 takes digits and
// shows its normalised form, and a debtor without an authorisation is put to the user.
TEST_F(FileEditorScreen, CollectionRecordsAreCheckedAgainstTheAuthorisations) {
    // The company's creditor identification is set before opening, so records are checked for
    // direct debit.
    app::estado().id_cred_empresa = QStringLiteral("123456");
    ASSERT_NE(abre(testes::ficheiro_ps2(1, "51"), orders::TipoOrdem::Cobrancas,
                   QStringLiteral("TRANSFER/COBRANCA/26121001.cob")),
              nullptr);
    EXPECT_EQ(grelha()->model()->headerData(11, Qt::Horizontal).toString(),
              QStringLiteral("REFERÊNCIA NORMALIZADA"));
    // The working copy is read first so a refused insert can be shown to leave it unchanged.
    const QByteArray antes = le(m_w->edicao()->copia().caminho());
    clica("cmd_inserir");
    EXPECT_EQ(filho<QLabel>("lbl_referencia1")->text(), QStringLiteral("Referência Interna"));
    preenche_registo("35", "1", "4321", "5,00");
    // Letters are dropped from reference 1, and its normalised form of 11 characters is shown
    // beside it.
    testes::escreve_teclas(campo("txt_referencia1"), QStringLiteral("12a3"));
    EXPECT_EQ(campo("txt_referencia1")->text(), QStringLiteral("123"));
    EXPECT_EQ(campo("txt_referencia_normalizada")->text().size(), 11);
    testes::QuorvelTest::captura(m_w, QStringLiteral("editor_registo_cobranca"));
    ui.respostas.push_back(Resposta::Nao);
    // The answer no to the debtor question refuses the record and keeps the form open with the
    // working copy untouched.
    clica("cmd_registo_ok");
    EXPECT_TRUE(ui.textos().join(u'|').contains(
        QStringLiteral("Devedor inexistente na Base de Dados de Cobranças RAD.")))
        << ui.textos().join(u'|').toStdString();
    EXPECT_EQ(ultimo_de(ui.textos()), QStringLiteral("Registo não inserido."));
    EXPECT_EQ(painel()->objectName(), QStringLiteral("pnl_registo"));
    EXPECT_EQ(le(m_w->edicao()->copia().caminho()), antes);

    ui.respostas.push_back(Resposta::Sim);
    // The answer yes inserts the record, and column 11 holds the normalised reference.
    clica("cmd_registo_ok");
    EXPECT_EQ(painel()->objectName(), QStringLiteral("pnl_grelha"));
    ASSERT_EQ(grelha()->model()->rowCount(), 2);
    // The file carries the normalised reference.
    EXPECT_EQ(celula(1, 11), campo("txt_referencia_normalizada")->text());
    EXPECT_EQ(campo("txt_registos")->text(), QStringLiteral("2"));
}

TEST_F(FileEditorScreen, EnterOnARowAltersItInPlace) {
    ASSERT_NE(abre(testes::ficheiro_ps2(2)), nullptr);
    grelha()->setCurrentIndex(grelha()->model()->index(1, 1));
    // Enter on a row opens the form in alteration mode, filled with that row's values.
    QTest::keyClick(grelha(), Qt::Key_Return);
    EXPECT_EQ(filho<QGroupBox>("pnl_registo")->title(), QStringLiteral("Alteração de registos"));
    EXPECT_EQ(campo("txt_conta_registo")->text(), QStringLiteral("00000001001"));
    EXPECT_EQ(campo("txt_importancia_registo")->text(), QStringLiteral("12,34"));
    EXPECT_EQ(campo("txt_referencia1")->text(), QStringLiteral("REF 1"));
    campo("txt_importancia_registo")->setText(QStringLiteral("100"));
    clica("cmd_registo_ok");
    EXPECT_EQ(painel()->objectName(), QStringLiteral("pnl_grelha"));
    ASSERT_EQ(grelha()->model()->rowCount(), 2);
    // An amount of 100 is stored as 10000 cents. The row count does not change, and the total
    // moves by the difference, 100,00 − 12,34.
    EXPECT_EQ(celula(1, 10), QStringLiteral("0000000010000"));
    EXPECT_EQ(campo("txt_registos")->text(), QStringLiteral("2"));
    EXPECT_EQ(campo("txt_importancia")->text(), QStringLiteral("112,34"));
}

} // namespace
