/*
 * Drives the EAN screen frm_FichEAN through its widgets, against a DocumentoEAN shared with the
 * fixture so that records can be checked after the window closes. Helpers open the screen to
 * create or consult a file, fill the insert panel's NIB and origin, type references into fields,
 * mark grid rows by emitting clicked, and save through the save panel. TearDown closes a screen
 * that is still open and flushes deferred deletions before the base teardown. The tests cover
 * inserting per origin, check-digit prompts, repeated numbers, saving and daily names, printing,
 * and refusing faulty, missing or binary files.
 */
#include "sdd/EANTeste.h"
#include "support/Ecras.h"
#include "support/FicheirosTeste.h"

#include "app/ui/GrelhaMarcavel.h"
#include "reports/Renderizador.h"
#include "sdd/DocumentoEAN.h"
#include "sdd/FicheiroEAN.h"
#include "sdd/OrigemEAN.h"
#include "sdd/ui/frm_FichEAN.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace quorvel::sdd {
namespace {

using testes::filho;

class FrmFichEAN : public testes::EANTest {
protected:
    // The screen is closed and deleted first, so it is gone before the base fixture tears down.
    void TearDown() override {
        if (m_ecra)
            m_ecra->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EANTest::TearDown();
    }

    // Opens the screen in create mode on m_doc; the shared document keeps its records when the
    // window closes.
    frm_FichEAN* novo() {
        m_ecra = abre_ean_criar(m_doc, empresa);
        return m_ecra;
    }
    void clica(const char* nome) {
        auto* b = filho<QPushButton>(m_ecra, nome);
        // A disabled button would ignore click(), so the helper fails instead of clicking
        // silently.
        ASSERT_TRUE(b->isEnabled()) << nome;
        b->click();
    }
    void texto(const char* nome, const QString& t) { filho<QLineEdit>(m_ecra, nome)->setText(t); }
    QString texto(const char* nome) const { return filho<QLineEdit>(m_ecra, nome)->text(); }
    // Chooses an origin in a panel's list as a user would.
    void origem(const char* lista, const QString& codigo) {
        auto* c = filho<QComboBox>(m_ecra, lista);
        const int i = c->findText(descricao_origem(codigo));
        ASSERT_GE(i, 0);
        c->setCurrentIndex(i);
        // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
        // signal is emitted by hand to run the screen's handler.
        emit c->activated(i);
    }
    // Opens the insert panel and fills the NIB 0035 0001 12345678901 48 and the origin.
    void comeca_insercao(const QString& codigo) {
        clica("cmd_inserir");
        // The screen pads the short NIB parts: the alter panel later shows "0035".
        texto("txt_Nib1", QStringLiteral("35"));
        texto("Txt_Nib2", QStringLiteral("1"));
        texto("Txt_Nib3", QStringLiteral("12345678901"));
        texto("Txt_Nib4", QStringLiteral("48"));
        origem("cbo_origem", codigo);
    }
    void insere_E(const QString& referencia, const QString& codigo = QStringLiteral("E")) {
        comeca_insercao(codigo);
        testes::escreve_teclas(filho<QLineEdit>(m_ecra, "txt_referencia"), referencia);
        clica("cmd_inserir_registo");
    }
    // Clicks a row of the list, as the user marks it.
    void marca(int linha) { emit grelha()->clicked(grelha()->model()->index(linha, 1)); }
    app::GrelhaMarcavel* grelha() const { return filho<app::GrelhaMarcavel>(m_ecra, "FG_EAN"); }
    void grava() {
        clica("cmd_gravar");
        clica("cmd_ok");
    }

    std::shared_ptr<DocumentoEAN> m_doc = std::make_shared<DocumentoEAN>();
    QPointer<frm_FichEAN> m_ecra;
};

// A new screen shows one empty row, and the insert panel shows the active company's creditor.
TEST_F(FrmFichEAN, InsertOriginE) {
    novo();
    EXPECT_EQ(grelha()->linhas(), 1); // one empty row
    clica("cmd_inserir");
    EXPECT_EQ(texto("txt_idcred"), QStringLiteral("123456"));
    testes::QuorvelTest::captura(m_ecra, QStringLiteral("frm_FichEAN_inserir"));
    clica("cmd_voltar");
    insere_E(QStringLiteral("123"));
    ASSERT_EQ(m_doc->registos(), QStringList{testes::reg_ean_E});
    EXPECT_EQ(testes::reg_ean_E.size(), 60);
    EXPECT_EQ(grelha()->linhas(), 1);
    // Column 3 holds the authorisation number and column 5 the origin code.
    EXPECT_EQ(grelha()->valor(0, 3), QStringLiteral("00000012348"));
    EXPECT_EQ(grelha()->valor(0, 5), QStringLiteral("E"));
    // Before any save the document still reports reload as true, and printing stays disabled until
    // the file has been saved.
    EXPECT_TRUE(m_doc->reload());
    EXPECT_FALSE(filho<QPushButton>(m_ecra, "cmd_imprimir")->isEnabled());
    EXPECT_TRUE(ui.mensagens.empty()) << ui.textos().join(u'|').toStdString();
    testes::QuorvelTest::captura(m_ecra, QStringLiteral("frm_FichEAN_lista"));
}

TEST_F(FrmFichEAN, InsertOriginTFromTheReferenceWithoutCheckDigits) {
    novo();
    comeca_insercao(QStringLiteral("T"));
    // Choosing origin T shows an information message, fills the reference with 20 zeros and shows
    // the field for the reference without check digits.
    EXPECT_EQ(ui.textos(),
              QStringList{QStringLiteral(" Com o sistema de Origem da Referência: ADC's Truncadas,tem de "
                                         "inserir a Referência do devedor sem CheckDigit.")});
    EXPECT_EQ(ui.mensagens[0].titulo, QStringLiteral("Informação"));
    EXPECT_EQ(texto("txt_referencia"), QString(20, u'0'));
    EXPECT_TRUE(filho<QLineEdit>(m_ecra, "txt_ref_sem_ck")->isVisibleTo(m_ecra));
    testes::escreve_teclas(filho<QLineEdit>(m_ecra, "txt_ref_sem_ck"), QStringLiteral("777"));
    // Typing 777 there fills the authorisation number: the nine digits padded on the left with
    // zeros, then their check digits. The record inserted this way equals reg_ean_T.
    EXPECT_EQ(texto("txt_autorizacao"), QStringLiteral("00000077726"));
    clica("cmd_inserir_registo");
    EXPECT_EQ(m_doc->registos(), QStringList{testes::reg_ean_T});
}

// With origin C the reference field is hidden. A ten-digit authorisation number makes the screen
// ask whether to keep it.
TEST_F(FrmFichEAN, OriginCWithTenDigitsAsksAndPads) {
    novo();
    comeca_insercao(QStringLiteral("C"));
    EXPECT_FALSE(filho<QLineEdit>(m_ecra, "txt_referencia")->isVisibleTo(m_ecra));
    texto("txt_autorizacao", QStringLiteral("9876543213"));
    ui.respostas.push_back(app::Resposta::Sim);
    emit filho<QLineEdit>(m_ecra, "txt_autorizacao")->editingFinished();
    EXPECT_EQ(ui.textos(),
              QStringList{QStringLiteral("A referência do devedor que colocou não tem 11 Dígitos, logo "
                                         "não é para um sistema SDD! Deseja manter esta referência?")});
    clica("cmd_inserir_registo");
    ASSERT_EQ(m_doc->registos().size(), 1);
    // After "Sim" the number is padded on the left to 11 digits; the reference is 20 zeros,
    // followed by C.
    EXPECT_EQ(m_doc->registos()[0].mid(28, 11), QStringLiteral("09876543213"));
    EXPECT_EQ(m_doc->registos()[0].mid(39), QString(20, u'0') + u'C');
}

TEST_F(FrmFichEAN, WrongCheckDigitsOfferTheRightOnes) {
    novo();
    comeca_insercao(QStringLiteral("C"));
    texto("txt_autorizacao", QStringLiteral("98765432100"));
    // The queued button answers the check-digit dialog; cmd_alterar puts the right check digits in
    // place of "00".
    clica_no_dialogo(QStringLiteral("cmd_alterar"));
    emit filho<QLineEdit>(m_ecra, "txt_autorizacao")->editingFinished();
    EXPECT_EQ(texto("txt_autorizacao"), QStringLiteral("98765432136"));
    // Right check digits ask nothing; "&Confirmar" keeps a wrong number.
    emit filho<QLineEdit>(m_ecra, "txt_autorizacao")->editingFinished();
    texto("txt_autorizacao", QStringLiteral("98765432100"));
    clica_no_dialogo(QStringLiteral("cmd_confirmar"));
    emit filho<QLineEdit>(m_ecra, "txt_autorizacao")->editingFinished();
    EXPECT_EQ(texto("txt_autorizacao"), QStringLiteral("98765432100"));
    // These dialogs are not recorded as messages.
    EXPECT_TRUE(ui.mensagens.empty());
}

TEST_F(FrmFichEAN, RepeatedAuthorisationNumbers) {
    novo();
    insere_E(QStringLiteral("123"));
    // The same number and origin again is refused with the "mesma" text; with origin P it is
    // refused with the "outra" text, so one record remains.
    insere_E(QStringLiteral("123"));
    EXPECT_EQ(ui.textos(),
              QStringList{QStringLiteral("Já existe um registo com o mesmo Número de Autorização e o "
                                         "mesmo Sistema de Origem.")});
    clica("cmd_voltar");
    ui.mensagens.clear();
    insere_E(QStringLiteral("123"), QStringLiteral("P"));
    EXPECT_EQ(ui.textos(),
              QStringList{QStringLiteral("O Número de Autorização já existe associado a outro registo.")});
    clica("cmd_voltar");
    EXPECT_EQ(m_doc->registos().size(), 1);

    // Altering the record without changing its number says nothing; its origin changes.
    ui.mensagens.clear();
    marca(0);
    // Marking row 0 updates the counter label with the row number and the row count.
    EXPECT_EQ(filho<QLabel>(m_ecra, "lbl_contador")->text(),
              QStringLiteral("Registo seleccionado nº 1 de 1"));
    clica("cmd_alterar");
    // The alter panel shows the stored values padded: NIB part "0035", reference "000000123" and
    // the full authorisation number.
    EXPECT_EQ(texto("txt_nib1Alt"), QStringLiteral("0035"));
    EXPECT_EQ(texto("txt_referenciaAlt"), QStringLiteral("000000123"));
    EXPECT_EQ(texto("txt_autorizacaoAlt"), QStringLiteral("00000012348"));
    testes::QuorvelTest::captura(m_ecra, QStringLiteral("frm_FichEAN_alterar"));
    origem("cbo_origemAlt", QStringLiteral("P"));
    testes::escreve_teclas(filho<QLineEdit>(m_ecra, "txt_referenciaAlt"), QStringLiteral("123"));
    ui.respostas.push_back(app::Resposta::Sim);
    // The change is confirmed through the queued "Sim"; only the origin letter of the record
    // changes.
    clica("cmd_alterar_registo");
    EXPECT_EQ(ui.textos(), QStringList{QStringLiteral("Tem a certeza que pretende alterar o registo?")});
    EXPECT_EQ(m_doc->registos(), QStringList{testes::reg_ean_E.left(59) + u'P'});
}

TEST_F(FrmFichEAN, NoOriginChosenInsertsNothing) {
    novo();
    clica("cmd_inserir");
    texto("txt_Nib1", QStringLiteral("35"));
    texto("Txt_Nib2", QStringLiteral("1"));
    texto("Txt_Nib3", QStringLiteral("12345678901"));
    texto("Txt_Nib4", QStringLiteral("48"));
    // With no origin chosen, nothing is inserted and an error is shown.
    clica("cmd_inserir_registo");
    EXPECT_EQ(ui.textos(),
              QStringList{QStringLiteral("Tem que seleccionar um sistema de Origem da Referência!")});
    EXPECT_EQ(ui.mensagens[0].titulo, QStringLiteral("Erro"));
    EXPECT_TRUE(m_doc->vazio());
}

TEST_F(FrmFichEAN, EmptyListSavesAndPrintsNothing) {
    novo();
    // Saving and printing an empty list both warn, and no file is written to the EAN folder.
    clica("cmd_gravar");
    clica("cmd_imprimir");
    EXPECT_EQ(ui.textos(), (QStringList{QStringLiteral("Ficheiro sem registos!"),
                                        QStringLiteral("Ficheiro sem registos para impressão!")}));
    EXPECT_EQ(ui.mensagens[0].titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(ui.mensagens[1].titulo, QStringLiteral("Atenção"));
    EXPECT_FALSE(QDir(pasta_ean()).exists() && !QDir(pasta_ean()).isEmpty());
}

TEST_F(FrmFichEAN, SavingTwiceADayCountsFromZero) {
    novo();
    insere_E(QStringLiteral("123"));
    clica("cmd_gravar");
    testes::QuorvelTest::captura(m_ecra, QStringLiteral("frm_FichEAN_gravar"));
    // The screen's first save uses counter 000. The document then points at that file and reload
    // is false, and printing becomes enabled.
    clica("cmd_ok");
    const QString primeiro = pasta_ean() + QStringLiteral("26121000.ean");
    EXPECT_EQ(ui.textos(), QStringList{QStringLiteral("Ficheiro gravado com sucesso!")});
    EXPECT_EQ(ui.mensagens[0].titulo, QStringLiteral("Gravar"));
    EXPECT_EQ(m_doc->ficheiro_corrente(), primeiro);
    EXPECT_FALSE(m_doc->reload());
    EXPECT_TRUE(filho<QPushButton>(m_ecra, "cmd_imprimir")->isEnabled());
    testes::compara_com_esperado(QStringLiteral("ean/ecra.ean"), le(primeiro));
    EXPECT_TRUE(valido(primeiro));
    // Saving again takes the next counter, 001, with the same bytes.
    grava();
    EXPECT_TRUE(QFile::exists(pasta_ean() + QStringLiteral("26121001.ean")));
    EXPECT_EQ(le(pasta_ean() + QStringLiteral("26121001.ean")), le(primeiro));

    // Printing the saved file: the letter and the listing.
    reports::DestinoPdf pdf;
    // Printing is sent to a PDF destination, so the documents produced can be counted.
    m_ecra->define_destino([&pdf]() -> reports::DestinoRelatorio& { return pdf; });
    ui.respostas.push_back(app::Resposta::Sim);
    clica("cmd_imprimir");
    EXPECT_EQ(ultimo_de(ui.textos()), QStringLiteral("Pretende imprimir o ficheiro ") + pasta_ean() +
                                          QStringLiteral("26121001.ean?"));
    EXPECT_EQ(pdf.documentos().size(), 2u);
}

TEST_F(FrmFichEAN, SavingAnOpenedFileMakesANewOne) {
    const QString aberto = app("TRANSFER/EAN/antigo.ean");
    const QByteArray bytes = (testes::reg_ean_T + QStringLiteral("\r\n")).toLatin1();
    escreve(aberto, bytes);
    // Consult mode opens an existing file on the shared document; its T record appears in the
    // grid.
    m_ecra = abre_ean_consulta(m_doc, aberto, empresa);
    ASSERT_TRUE(m_ecra);
    EXPECT_EQ(grelha()->valor(0, 5), QStringLiteral("T"));
    insere_E(QStringLiteral("123"));
    grava();
    // Saving an opened file warns that a new file is made. The old file keeps its bytes, and the
    // new one holds the opened record followed by the inserted one.
    EXPECT_EQ(ui.textos(),
              (QStringList{QStringLiteral("Nesta operação será criado um novo ficheiro, mantendo o "
                                          "actual sem alterações!"),
                           QStringLiteral("Ficheiro gravado com sucesso!")}));
    EXPECT_EQ(le(aberto), bytes);
    EXPECT_EQ(le(pasta_ean() + QStringLiteral("26121000.ean")),
              bytes + (testes::reg_ean_E + QStringLiteral("\r\n")).toLatin1());

    // Deleting the only record leaves an empty list; the file stays.
    ui.mensagens.clear();
    marca(0);
    ui.respostas.push_back(app::Resposta::Sim);
    // Row 0, the T record, is deleted after confirmation; the document keeps reg_ean_E, and the
    // opened file is unchanged.
    clica("cmd_eliminar");
    EXPECT_EQ(m_doc->registos(), QStringList{testes::reg_ean_E});
    EXPECT_EQ(le(aberto), bytes);
}

TEST_F(FrmFichEAN, FaultyRecordsOfAnOpenedFileAreNotWritten) {
    // A record with an apostrophe and a short one, as a hand-edited file may hold.
    const QString aberto = app("TRANSFER/EAN/mau.ean");
    escreve(aberto,
            (testes::reg_ean_E.left(40) + QStringLiteral("'0000000000000000123E\r\n12345\r\n")).toLatin1());
    m_ecra = abre_ean_consulta(m_doc, aberto, empresa);
    ASSERT_TRUE(m_ecra);
    EXPECT_EQ(grelha()->linhas(), 2);
    grava();
    // The second message reports record 1 as faulty, and only the opened file stays in the folder.
    ASSERT_EQ(ui.mensagens.size(), 2u);
    EXPECT_TRUE(
        ui.mensagens[1].texto.startsWith(QStringLiteral("O ficheiro não foi gravado porque tem registos com "
                                                        "erros:\nRegisto :  1\n   ERRO : ")))
        << ui.mensagens[1].texto.toStdString();
    EXPECT_EQ(ui.mensagens[1].titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(QDir(pasta_ean()).entryList(QDir::Files), QStringList{QStringLiteral("mau.ean")});
}

TEST_F(FrmFichEAN, BrowseToAnotherFolder) {
    novo();
    insere_E(QStringLiteral("123"));
    clica("cmd_gravar");
    ui.ficheiros.push_back(app("nao_existe"));
    // The queued folder answers the browse dialog. A missing folder is refused; an existing one is
    // saved into with counter 000 and becomes the current file.
    clica("cmd_browse");
    EXPECT_EQ(ui.textos(),
              QStringList{QStringLiteral("Não é possível gravar o ficheiro, local escolhido inexistente!")});
    QDir().mkpath(app("outra"));
    ui.ficheiros.push_back(app("outra"));
    clica("cmd_browse");
    EXPECT_EQ(ultimo_de(ui.textos()), QStringLiteral("Ficheiro gravado com sucesso!"));
    EXPECT_TRUE(valido(app("outra/26121000.ean")));
    EXPECT_EQ(m_doc->ficheiro_corrente(), app("outra/26121000.ean"));
}

TEST_F(FrmFichEAN, RecordsOutliveAClosedWindowButNotSair) {
    novo();
    insere_E(QStringLiteral("123"));
    bool fechado = false;
    // fechado is emitted on close, and the records stay in the shared document, so a new screen
    // shows them again.
    QObject::connect(m_ecra, &frm_FichEAN::fechado, [&] { fechado = true; });
    m_ecra->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(fechado);
    EXPECT_EQ(m_doc->registos().size(), 1);
    novo();
    EXPECT_EQ(grelha()->valor(0, 3), QStringLiteral("00000012348"));
    // cmd_sair empties the document as well as closing the screen.
    clica("cmd_sair");
    EXPECT_TRUE(m_doc->vazio());
}

TEST_F(FrmFichEAN, OpeningAMissingOrBinaryFileOpensNothing) {
    // A missing file opens no screen and points the user to the Criar option. A binary file also
    // opens none and shows a second message.
    EXPECT_EQ(abre_ean_consulta(m_doc, app("TRANSFER/EAN/nao.ean"), empresa), nullptr);
    EXPECT_EQ(ui.textos(),
              QStringList{QStringLiteral("Para criar o ficheiro EAN, seleccione a opção Criar do menu "
                                         "EAN.")});
    escreve(app("TRANSFER/EAN/bin.ean"), QByteArray("\0\1\2", 3));
    EXPECT_EQ(abre_ean_consulta(m_doc, app("TRANSFER/EAN/bin.ean"), empresa), nullptr);
    EXPECT_EQ(ui.mensagens.size(), 2u);
}

} // namespace
} // namespace quorvel::sdd
