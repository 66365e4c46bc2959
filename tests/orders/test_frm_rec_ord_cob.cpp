/*
 * Tests the collection-order screen by driving its widgets as a user would. Each test opens the
 * screen, types lines on the line panel, queues answers for the questions it will ask, and checks
 * the recorded messages, grid columns, current panel and the PS2 file written under
 * TRANSFER/COBRANCA. The fixture seeds the company's ordering account in SetUp. It can also set a
 * creditor identification and insert received authorisations (RAD rows). Answers must be pushed
 * into ui.respostas before the click that asks the question, and ui.mensagens is cleared before
 * each step whose messages are checked.
 */
#include "parties/TerceirosTeste.h"
#include "support/Ecras.h"

#include "app/ContextoValidacao.h"
#include "app/Texto.h"
#include "app/ui/GrelhaMarcavel.h"
#include "db/Contas.h"
#include "files/RegistoPS2.h"
#include "files/ValidaPS2.h"
#include "orders/ui/frm_rec_ord_cob.h"
#include "reports/Relatorios.h"
#include "reports/Renderizador.h"
#include "sdd/Referencias.h"
#include "sdd/VerificaAdc.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>

#include <optional>

using namespace quorvel;

namespace {

using app::Resposta;

// Creditor identification used by com_credor by default and by every RAD row; the expected
// normalised references are computed with it, and it is what appears after the reference in the
// grid (333 shows as 333123456).
const QString credor = QStringLiteral("123456");
// Same 11-digit account that SetUp records under bank 0901, branch 0000, and that ordenante types
// on the ordering panel.
const QString conta_ordenante = QStringLiteral("00012345678");
// Asked when a line's client code is not in the database; Sim creates the client, and the line is
// added whichever answer is given.
const QString pergunta_novo = QStringLiteral("Pretende gravar este novo registo na sua Base de Dados "
                                             "(sabendo que a informação sobre este ficará incompleta)?");
const QString repetida = QStringLiteral("O Número de Autorização já existe associado a outro registo.");

// Splits the file on '\n', drops the empty piece a final newline leaves, then removes the last
// byte of each record; e.g. "AB\r\nC\r\n" gives "AB" and "C".
QList<QByteArray> registos(const QByteArray& ficheiro) {
    QList<QByteArray> r = ficheiro.split('\n');
    if (!r.isEmpty() && r.last().isEmpty())
        r.removeLast();
    for (QByteArray& x : r)
        x.chop(1);
    return r;
}

// Check digits for bank 0035, branch 0001 and the account left-padded with zeros to 11 digits;
// e.g. "1" gives calcula_nib("0035000100000000001").
QString ck(const QString& conta) {
    return banking::calcula_nib(QStringLiteral("00350001") + app::lpad(conta, 11, u"0"));
}

class OrderCollectionScreen : public testes::TerceirosTest {
protected:
    // Records account 0901/0000/conta_ordenante with its computed check digits and requires
    // GRAVA_CONTA to report 1; the ordering panel later types exactly this account, so it must
    // exist.
    void SetUp() override {
        TerceirosTest::SetUp();
        reports::reinicia_tabela_report();
        db::clsBaseDados bd;
        ASSERT_TRUE(abre(bd));
        ASSERT_EQ(db::GRAVA_CONTA(bd, QStringLiteral("INSERIR"), QStringLiteral("1"),
                                  {QStringLiteral("0901"), QStringLiteral("0000"), conta_ordenante,
                                   banking::calcula_nib(QStringLiteral("09010000") + conta_ordenante)}),
                  1);
    }
    // Destroys the screen before the base fixture tears down.
    void TearDown() override {
        m_w.reset();
        TerceirosTest::TearDown();
    }

    // The active company collects by direct debit under that identification.
    void com_credor(const QString& id = credor) {
        // Writes the identification both to company 1 in the database and to the in-memory state;
        // tests call it before abre_ecra because the screen's layout (column 3, ref1 length, RAD
        // button) is checked right after opening.
        db::clsBaseDados bd;
        ASSERT_TRUE(abre(bd));
        ASSERT_TRUE(
            bd.ExecutarCmd(QStringLiteral("update empresas set Id_Cred = ? where CodigoEmpr = 1"), {id}));
        app::estado().id_cred_empresa = id;
    }
    // A received authorisation of the company for the debtor of that account (bank 0035,
    // branch 0001).
    static void rad(const QString& conta, const char* tip_act, const char* mont_max,
                    const char* num_aut = "") {
        // Each call adds a FicheirosRAD row and a RAD row tied to CODIGOFICH 1. The debtor NIB is
        // built like ck's input, so a line typed with the same account matches it. The tests use
        // tip_act "C" for a cancelled authorisation and "A" with mont_max in cents, e.g.
        // "0000000000200" for a 2,00 limit.
        db::clsBaseDados bd;
        ASSERT_TRUE(abre(bd));
        ASSERT_TRUE(bd.ExecutarCmd(QStringLiteral("insert into FicheirosRAD (nomefich, data) values (?, ?)"),
                                   {QStringLiteral("R1.RAD"), QStringLiteral("2026-12-01 10:00:00")}));
        ASSERT_TRUE(
            bd.ExecutarCmd(QStringLiteral("insert into RAD (ID_CRED, NIBDEV, TIP_ACT, MONT_MAX, DT_LIM, "
                                          "NUM_AUT, CODIGOFICH) values (?,?,?,?,?,?,1)"),
                           {credor, QStringLiteral("00350001") + app::lpad(conta, 11, u"0") + ck(conta),
                            QLatin1String(tip_act), QLatin1String(mont_max), QStringLiteral("000000"),
                            QLatin1String(num_aut)}));
    }
    // Stores a client with the given reference, amount 3 (shown as "3,00" when read back), the
    // account padded to 11 digits and its check digits; grava_registo must report it saved.
    void cliente(const QString& codigo, const QString& ref1, const QString& conta) {
        parties::Registo r = registo(codigo);
        r.referencia1 = ref1;
        r.importancia = QStringLiteral("3");
        r.conta = app::lpad(conta, 11, u"0");
        r.chdgt = ck(conta);
        db::clsBaseDados bd;
        ASSERT_TRUE(abre(bd));
        ASSERT_TRUE(parties::grava_registo(bd, parties::tabela_clientes(), 1, r, QString()).gravado);
    }

    // Replaces any screen already open, sends its reports to m_pdf so printed documents can be
    // counted, then shows and activates it so key clicks reach it.
    orders::EcraOrdem* abre_ecra() {
        m_w = std::make_unique<orders::frm_rec_ord_cob>();
        m_w->usa_destino_relatorio(m_pdf);
        m_w->show();
        QApplication::setActiveWindow(m_w.get());
        return m_w.get();
    }
    orders::EcraOrdem* w() const { return m_w.get(); }
    template <class T = QWidget> T* filho(const QString& nome) const {
        return testes::filho<T>(m_w.get(), nome);
    }
    // Buttons are named "cmd_<nome>_reccob", e.g. "inserir" finds cmd_inserir_reccob.
    QPushButton* botao(const char* nome) const {
        return filho<QPushButton>(QStringLiteral("cmd_") + QLatin1String(nome) + QStringLiteral("_reccob"));
    }
    void clica(const char* nome) const { botao(nome)->click(); }
    // Line-panel fields are named "slb_reccob_<nome>".
    QLineEdit* campo(const char* nome) const {
        return filho<QLineEdit>(QStringLiteral("slb_reccob_") + QLatin1String(nome));
    }
    // Grids are named "<nome>_reccob": the main grid by default, "gd_rad" for the authorisations
    // panel.
    app::GrelhaMarcavel* grelha(const char* nome = "gd") const {
        return filho<app::GrelhaMarcavel>(QLatin1String(nome) + QStringLiteral("_reccob"));
    }
    // Object name of the stacked widget's current page, or an empty string when the stack or page
    // is missing, so comparisons simply fail.
    QString painel() const {
        auto* p = filho<QStackedWidget>(QStringLiteral("stk_reccob"));
        return p && p->currentWidget() ? p->currentWidget()->objectName() : QString();
    }
    // Clicks column 1 of the row in the viewport; scrollTo comes first so visualRect gives a point
    // that is actually visible.
    static void clica_linha(app::GrelhaMarcavel* g, int linha) {
        const QModelIndex i = g->model()->index(linha, 1);
        g->scrollTo(i);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
    }
    // Values of column c for every grid row, deleted rows included; column 1 is the client, 2 the
    // internal reference, 3 the normalised one, 5 the amount.
    QStringList coluna(int c) const {
        QStringList l;
        for (int i = 0; i < grelha()->linhas(); ++i)
            l << grelha()->valor(i, c);
        return l;
    }
    void captura_ecra(const QString& nome) const { captura(m_w.get(), m_w->objectName() + u'_' + nome); }

    // A line typed on the line panel (bank 0035, branch 0001, right check digits); the
    // questions it asks get these answers.
    void nova_linha(const QString& codigo, const QString& conta, const QString& montante, const QString& ref1,
                    std::initializer_list<Resposta> respostas) {
        // Answers are queued before ok_linha because the questions are asked during that click.
        clica("inserir");
        ASSERT_EQ(painel(), QStringLiteral("fram_linha_reccob"));
        poe_linha(codigo, conta, montante, ref1);
        for (Resposta r : respostas)
            ui.respostas.push_back(r);
        clica("ok_linha");
    }
    // Bank, branch and check digits are filled so the account is valid; ref2 carries an apostrophe
    // and an accent.
    void poe_linha(const QString& codigo, const QString& conta, const QString& montante,
                   const QString& ref1) {
        campo("cliente")->setText(codigo);
        campo("banco")->setText(QStringLiteral("0035"));
        campo("balcao")->setText(QStringLiteral("0001"));
        campo("conta")->setText(conta);
        campo("ckdg")->setText(ck(conta));
        campo("ref1")->setText(ref1);
        // Other reference carries an apostrophe and an accented letter.
        campo("ref2")->setText(QStringLiteral("D'Ávila"));
        campo("importancia")->setText(montante);
    }

    // The ordering-account panel: the first collection code, the company's account, a date.
    void ordenante() {
        // Picks the first row of the operation-code list; without a creditor that row gives code
        // 51. The screen must end on the save panel.
        clica("gravar");
        ASSERT_EQ(painel(), QStringLiteral("fram_ordenante_reccob"));
        clica("codope");
        auto* sel = filho<QListWidget>(QStringLiteral("list_sel"));
        sel->setCurrentRow(0);
        filho<QPushButton>(QStringLiteral("cmd_ok_sel"))->click();
        filho<QLineEdit>(QStringLiteral("sdit_reccob_banco"))->setText(QStringLiteral("0901"));
        filho<QLineEdit>(QStringLiteral("sdit_reccob_balc"))->setText(QStringLiteral("0000"));
        filho<QLineEdit>(QStringLiteral("sdit_reccob_cont"))->setText(conta_ordenante);
        filho<QLineEdit>(QStringLiteral("txt_data_reccob"))->setText(QStringLiteral("2026-12-11"));
        clica("ok_ordenante");
        ASSERT_EQ(painel(), QStringLiteral("fram_gravar_reccob"));
    }

    // Runs the PS2 validation with ctx.mostrada set; on failure the collected errors are printed
    // joined by '|'.
    static void valida(const QString& caminho) {
        app::ContextoValidacao ctx;
        ctx.mostrada = true;
        EXPECT_EQ(files::VALIDA_PS2(ctx, caminho), app::validacao_valida)
            << ctx.erros.join(u'|').toStdString();
    }

    // Owns the screen; reset in TearDown and replaced on each abre_ecra.
    std::unique_ptr<orders::EcraOrdem> m_w;
    // Collects the documents rendered when printing is accepted.
    reports::DestinoPdf m_pdf;
};

// A company without a creditor identification: no authorisation question, the normalised
// reference nowhere, the detail carries the internal reference (an apostrophe kept); the
// unknown client is created; a repeated reference is refused, a line's own is not.
TEST_F(OrderCollectionScreen, WithoutCreditorIdentification) {
    abre_ecra();
    EXPECT_EQ(w()->windowTitle(), QStringLiteral("Ordens de Cobrança"));
    EXPECT_EQ(app::estado().janela_activa, QStringLiteral("044"));
    EXPECT_EQ(filho<QGroupBox>(QStringLiteral("fram_reccob"))->title(),
              QStringLiteral("Ordens de cobrança - Formato PS2"));
    EXPECT_EQ(botao("inserir")->text(), QStringLiteral("Inserir"));
    EXPECT_EQ(filho<QRadioButton>(QStringLiteral("opt_todos_reccob"))->text(),
              QStringLiteral("Processamento de todos os Clientes"));
    // Column 0 is skipped; the headers start at the client column.
    QStringList cabecalhos;
    for (int c = 1; c < grelha()->model()->columnCount(); ++c)
        cabecalhos << grelha()->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(cabecalhos,
              (QStringList{QStringLiteral("Cliente"), QStringLiteral("Referência Interna"),
                           QStringLiteral("Referência Normalizada"), QStringLiteral("Outra Referência"),
                           QStringLiteral("Importância"), QStringLiteral("Banco"), QStringLiteral("Balcão"),
                           QStringLiteral("Conta"), QStringLiteral("Cd")}));
    // Without a creditor, the normalised reference column, field and the RAD button are hidden,
    // and ref1 allows 20 characters.
    EXPECT_TRUE(grelha()->isColumnHidden(3));
    EXPECT_TRUE(campo("ref_norm")->isHidden());
    EXPECT_TRUE(botao("rad")->isHidden());
    EXPECT_EQ(campo("ref1")->maxLength(), 20);
    EXPECT_EQ(filho<QLabel>(QStringLiteral("lbl_recomendado_reccob"))->text(),
              QStringLiteral("Local recomendado ") + app() + QStringLiteral("/TRANSFER/COBRANCA :"));
    EXPECT_EQ(filho<QLabel>(QStringLiteral("lbl_escolha_reccob"))->text(),
              QStringLiteral("Por favor,escolha onde pretende gravar o ficheiro:"));

    // C1 is an unknown client, so the only question is pergunta_novo, answered Sim.
    nova_linha(QStringLiteral("C1"), QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("Ref D'Ávila"),
               {Resposta::Sim});
    EXPECT_EQ(ui.textos(), QStringList{pergunta_novo});
    EXPECT_EQ(ui.mensagens[0].titulo, QStringLiteral("Gravar Cliente"));
    // The stored reference drops the accent but keeps the apostrophe, the account is padded to 11
    // digits and 5 is stored as 5.0.
    EXPECT_EQ(linhas(QStringLiteral("clientes"),
                     QStringLiteral("referencia1 || '|' || conta || '|' || importancia")),
              QStringList{QStringLiteral("C1|1|Ref D'Avila|00000000001|5.0")});
    EXPECT_EQ(painel(), QStringLiteral("fram_reccob"));

    // The same reference again: refused, the reference emptied, the panel stays.
    ui.mensagens.clear();
    clica("inserir");
    poe_linha(QStringLiteral("C2"), QStringLiteral("2"), QStringLiteral("7"), QStringLiteral("Ref D'Avila"));
    clica("ok_linha");
    EXPECT_EQ(ui.textos(), QStringList{repetida});
    EXPECT_EQ(campo("ref1")->text(), QString());
    EXPECT_EQ(painel(), QStringLiteral("fram_linha_reccob"));
    // With a fresh reference the line is taken; Nao to the new-client question still adds it,
    // giving two live lines.
    campo("ref1")->setText(QStringLiteral("R2"));
    ui.respostas.push_back(Resposta::Nao);
    clica("ok_linha");
    EXPECT_EQ(w()->lista().vivas(), 2);

    // Line 1 altered with its own reference is accepted.
    ui.mensagens.clear();
    clica_linha(grelha(), 0);
    clica("alterar");
    EXPECT_EQ(campo("ref1")->text(), QStringLiteral("Ref D'Avila"));
    campo("importancia")->setText(QStringLiteral("5,00"));
    clica("ok_linha");
    EXPECT_TRUE(ui.mensagens.empty()) << ui.textos().join(u'|').toStdString();

    // Line 2 deleted, twice.
    clica_linha(grelha(), 1);
    // The second delete of the same row is refused with a message; the deleted row stays in the
    // grid with "***" as its client.
    clica("eliminar");
    clica("eliminar");
    EXPECT_EQ(ui.textos(), QStringList{QStringLiteral("Registo já eliminado previamente")});
    EXPECT_EQ(coluna(1), (QStringList{QStringLiteral("C1"), QStringLiteral("***")}));
    captura_ecra(QStringLiteral("sem_credor"));

    ui.mensagens.clear();
    ordenante();
    EXPECT_EQ(filho<QLineEdit>(QStringLiteral("txt_codope_reccob"))->text(), QStringLiteral("51"));
    ui.respostas.push_back(Resposta::Nao);
    // Nao answers the print question that follows the success message.
    clica("ok_gravar");
    EXPECT_EQ(ui.textos(), (QStringList{QStringLiteral("Ficheiro gravado com sucesso!"),
                                        QStringLiteral("Pretende imprimir?")}));
    const QString ficheiro = app("TRANSFER/COBRANCA/26121001.cob");
    const QList<QByteArray> r = registos(le(ficheiro));
    // Three records: one header, the single live detail (the deleted line is not written) and the
    // total.
    ASSERT_EQ(r.size(), 3);
    const auto d = files::le_detalhe_ps2(r[1]);
    // The amount "5,00" is written as 13 digits in cents.
    EXPECT_EQ(d.importancia.toByteArray(), "0000000000500");
    EXPECT_EQ(d.referencia1.toByteArray(), QByteArray("Ref D'Avila").leftJustified(20));
    EXPECT_EQ(files::le_total_ps2(r[2]).quantidade.toByteArray().toLongLong(), 1);
    valida(ficheiro);
}

// A total of 0 blocks saving: the message is shown and the screen stays on the main panel instead
// of moving to the ordering panel.
TEST_F(OrderCollectionScreen, ZeroTotalIsRefused) {
    abre_ecra();
    nova_linha(QStringLiteral("C1"), QStringLiteral("1"), QStringLiteral("0"), QString(), {Resposta::Nao});
    ui.mensagens.clear();
    clica("gravar");
    EXPECT_EQ(ui.textos(),
              QStringList{QStringLiteral("O valor total dos registos é 0€.\nO Ficheiro só pode ser "
                                         "gravado quando corrigir as importâncias.")});
    EXPECT_EQ(painel(), QStringLiteral("fram_reccob"));
}

// A company with a creditor identification: the normalised reference follows the internal
// one; each line is checked against the received authorisations.
TEST_F(OrderCollectionScreen, LinesAreCheckedAgainstTheAuthorisations) {
    com_credor();
    abre_ecra();
    EXPECT_FALSE(grelha()->isColumnHidden(3));
    // With a creditor, ref1 is limited to 11 characters and the normalised column, field and RAD
    // button appear.
    EXPECT_EQ(campo("ref1")->maxLength(), 11);
    EXPECT_FALSE(campo("ref_norm")->isHidden());
    EXPECT_FALSE(botao("rad")->isHidden());
    EXPECT_EQ(campo("ref_norm")->toolTip(), QStringLiteral("Referência normalizada para SDD"));

    // No authorisation at all: the four-line question; Yes takes the line.
    clica("inserir");
    poe_linha(QStringLiteral("C1"), QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("111"));
    // The normalised reference is filled as the internal one is typed.
    EXPECT_EQ(campo("ref_norm")->text(), sdd::normaliza_referencia(QStringLiteral("111"), credor));
    captura_ecra(QStringLiteral("linha_credor"));
    // With no RAD rows, Sim answers the four-line notice and Nao the new-client question; the line
    // is still added.
    ui.respostas = {Resposta::Sim, Resposta::Nao};
    clica("ok_linha");
    ASSERT_EQ(ui.mensagens.size(), 2u);
    EXPECT_TRUE(
        ui.mensagens[0].texto.startsWith(QStringLiteral("ATENÇÃO: \n1) A Base de Dados RAD não tem dados")));
    EXPECT_EQ(ui.mensagens[0].titulo, QStringLiteral("Inserção de Clientes"));
    EXPECT_EQ(ui.mensagens[1].texto, pergunta_novo);
    EXPECT_EQ(coluna(2), QStringList{QStringLiteral("111")});
    EXPECT_EQ(coluna(3), QStringList{sdd::normaliza_referencia(QStringLiteral("111"), credor)});

    // A cancelled authorisation, answered No: nothing added.
    rad(QStringLiteral("2"), "C", "0");
    ui.mensagens.clear();
    nova_linha(QStringLiteral("C2"), QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("222"),
               {Resposta::Nao});
    EXPECT_EQ(ui.textos(),
              (QStringList{QStringLiteral(
                               "O devedor cancelou a sua ADC. Deseja continuar? Atenção - se continuar esta "
                               "cobrança poderá não ser bem sucedida."),
                           QStringLiteral("O registo não vai ser inserido")}));
    EXPECT_EQ(w()->lista().tamanho(), 1);
    EXPECT_EQ(painel(), QStringLiteral("fram_reccob"));

    // An authorisation of 2,00: 2,00 passes without a question and the column shows the
    // identification after the reference; 2,01 on alteration asks and No keeps the line.
    rad(QStringLiteral("3"), "A", "0000000000200");
    ui.mensagens.clear();
    nova_linha(QStringLiteral("C3"), QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("333"),
               {Resposta::Nao});
    EXPECT_EQ(ui.textos(), QStringList{pergunta_novo});
    EXPECT_EQ(grelha()->valor(1, 2), QStringLiteral("333123456"));
    clica_linha(grelha(), 1);
    clica("alterar");
    EXPECT_EQ(campo("ref1")->text(), QStringLiteral("333"));
    // 2,01 exceeds the limit; the message names the line as 002, and Nao leaves the amount at
    // 2,00.
    campo("importancia")->setText(QStringLiteral("2,01"));
    ui.mensagens.clear();
    ui.respostas.push_back(Resposta::Nao);
    clica("ok_linha");
    EXPECT_EQ(ui.textos(),
              (QStringList{QStringLiteral(
                               "Foi ultrapassado o limite da ADC do devedor do registo 002 com a referência "
                               "333. Deseja continuar? Atenção - se continuar esta cobrança poderá não ser "
                               "bem sucedida."),
                           QStringLiteral("O registo não vai ser alterado.")}));
    EXPECT_EQ(grelha()->valor(1, 5), QStringLiteral("2,00"));
    captura_ecra(QStringLiteral("linhas_credor"));

    // Written to another folder: a copy stays in the recommended one; the details carry the
    // normalised references.
    const QString outra = bd("outra");
    ASSERT_TRUE(QDir().mkpath(outra));
    ui.mensagens.clear();
    ordenante();
    // The folder to choose is queued for browse and Sim answers the print question, which renders
    // two documents.
    ui.ficheiros.push_back(outra);
    ui.respostas.push_back(Resposta::Sim);
    clica("browse");
    ASSERT_EQ(ui.mensagens.size(), 2u) << ui.textos().join(u'|').toStdString();
    EXPECT_TRUE(ui.mensagens[0].texto.startsWith(QStringLiteral("Gravação efectuada.")));
    EXPECT_EQ(m_pdf.documentos().size(), 2u); // the letter and the listing
    const QByteArray bytes = le(outra + QStringLiteral("/26121001.cob"));
    EXPECT_EQ(le(app("TRANSFER/COBRANCA/26121001.cob")), bytes);
    const QList<QByteArray> r = registos(bytes);
    ASSERT_EQ(r.size(), 4);
    EXPECT_EQ(files::le_detalhe_ps2(r[2]).referencia1.toByteArray(),
              sdd::normaliza_referencia(QStringLiteral("333"), credor).toLatin1().leftJustified(20));
    EXPECT_EQ(files::le_detalhe_ps2(r[2]).importancia.toByteArray(), "0000000000200");
    valida(outra + QStringLiteral("/26121001.cob"));
}

// Every client, no authorisation received: the notice once, then a question per client.
TEST_F(OrderCollectionScreen, LoadingEveryClientWithAnEmptyRadTable) {
    com_credor();
    cliente(QStringLiteral("C1"), QStringLiteral("111"), QStringLiteral("1"));
    cliente(QStringLiteral("C2"), QStringLiteral("222"), QStringLiteral("2"));
    abre_ecra();
    // The empty-RAD notice takes no answer: Sim goes to C1 and Nao to C2, so only C1 is loaded,
    // with its normalised reference.
    ui.respostas = {Resposta::Sim, Resposta::Nao};
    filho<QRadioButton>(QStringLiteral("opt_todos_reccob"))->click();
    const QStringList t = ui.textos();
    ASSERT_EQ(t.size(), 3);
    EXPECT_EQ(t[0], sdd::aviso_rad_vazia());
    EXPECT_TRUE(t[1].startsWith(QStringLiteral("Devedor C1 inexistente")));
    EXPECT_TRUE(t[2].startsWith(QStringLiteral("Devedor C2 inexistente")));
    EXPECT_EQ(coluna(1), QStringList{QStringLiteral("C1")});
    EXPECT_EQ(coluna(3), QStringList{sdd::normaliza_referencia(QStringLiteral("111"), credor)});
    // After loading every client the option is no longer visible.
    EXPECT_FALSE(filho<QRadioButton>(QStringLiteral("opt_todos_reccob"))->isVisibleTo(w()));
}

// A client read into the line panel under a creditor identification: a stored reference that
// is only the identification gives none, a longer one its first 11 characters; both show their
// normalised form. Passing the check digits by with no reference asks for one.
TEST_F(OrderCollectionScreen, ClientReadIntoTheLinePanel) {
    com_credor();
    // C1's stored reference is exactly the creditor identification, so it is read as no reference;
    // C2's 15 characters are cut to their first 11.
    cliente(QStringLiteral("C1"), credor, QStringLiteral("1"));
    cliente(QStringLiteral("C2"), QStringLiteral("987654321012345"), QStringLiteral("2"));
    abre_ecra();
    clica("inserir");
    clica("codigo");
    EXPECT_EQ(painel(), QStringLiteral("fram_lista_reccob"));
    ASSERT_EQ(filho<app::GrelhaMarcavel>(QStringLiteral("tbl_reccob"))->linhas(), 2);
    clica_linha(filho<app::GrelhaMarcavel>(QStringLiteral("tbl_reccob")), 0);
    clica("ok_lista");
    EXPECT_EQ(campo("cliente")->text(), QStringLiteral("C1"));
    EXPECT_EQ(campo("ref1")->text(), QString());
    EXPECT_EQ(campo("ref_norm")->text(), QString());
    EXPECT_EQ(campo("importancia")->text(), QStringLiteral("3,00"));

    campo("ckdg")->setFocus();
    // Tabbing out of the check-digit field with no reference triggers the request for one.
    QTest::keyClick(campo("ckdg"), Qt::Key_Tab);
    EXPECT_EQ(ui.textos(), QStringList{QStringLiteral("Colocar referência interna (9 dígitos) para que seja possível "
                                                      "efectuar o cálculo da referência normalizada do devedor.")});

    campo("cliente")->setText(QStringLiteral("C2"));
    campo("cliente")->setFocus();
    // Return on the client field reads C2: ref1 gets "98765432101", the normalised reference is
    // built from its first 9 digits, and the account is padded to 11.
    QTest::keyClick(campo("cliente"), Qt::Key_Return);
    EXPECT_EQ(campo("ref1")->text(), QStringLiteral("98765432101"));
    EXPECT_EQ(campo("ref_norm")->text(), sdd::normaliza_referencia(QStringLiteral("987654321"), credor));
    EXPECT_EQ(campo("conta")->text(), QStringLiteral("00000000002"));
}

// The authorisations panel gives the debtor's reference and, on request, its NIB.
TEST_F(OrderCollectionScreen, ReferenceAndNibFromAReceivedAuthorisation) {
    com_credor();
    // The authorisation carries NUM_AUT "00000044478", which becomes both the internal and the
    // normalised reference.
    rad(QStringLiteral("4"), "A", "0", "00000044478");
    abre_ecra();
    clica("inserir");
    clica("rad");
    EXPECT_EQ(painel(), QStringLiteral("fram_rad_reccob"));
    ASSERT_EQ(grelha("gd_rad")->linhas(), 1);
    captura_ecra(QStringLiteral("rad"));
    clica_linha(grelha("gd_rad"), 0);
    // Sim to the import question copies the debtor NIB into bank, branch, account and check
    // digits.
    ui.respostas.push_back(Resposta::Sim);
    clica("ok_rad");
    ASSERT_EQ(ui.mensagens.size(), 1u);
    EXPECT_EQ(ui.mensagens[0].texto, QStringLiteral("Pretende importar NIB do devedor?"));
    EXPECT_EQ(ui.mensagens[0].titulo, QStringLiteral("Manutenção de Ficheiros - Cobranças"));
    EXPECT_EQ(painel(), QStringLiteral("fram_linha_reccob"));
    EXPECT_EQ(campo("ref1")->text(), QStringLiteral("00000044478"));
    EXPECT_EQ(campo("ref_norm")->text(), QStringLiteral("00000044478"));
    EXPECT_EQ(campo("banco")->text() + campo("balcao")->text() + campo("conta")->text() +
                  campo("ckdg")->text(),
              QStringLiteral("0035000100000000004") + ck(QStringLiteral("4")));
}

} // namespace
