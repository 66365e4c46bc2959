/*
 * Drives the supplier payment screen (frm_rec_ord_pag) and the salary screen (frm_rec_ord_sal)
 * through their stacked panels the way a user would, then checks the PS2 files they write. SetUp
 * registers the ordering account. Each test opens one screen with abre_ecra, which sets the suffix
 * m_s that every control-name helper appends. Dialog answers are queued on ui.respostas and
 * ui.ficheiros before the click that raises the dialog. A typical run adds lines with nova_linha
 * or the "all" option, fills the ordering panel with ordenante, and writes with ok_gravar or
 * browse. The written file is then split by registos, read with files::le_cabecalho_ps2,
 * le_detalhe_ps2 and le_total_ps2, and checked with VALIDA_PS2.
 */
#include "parties/TerceirosTeste.h"
#include "support/Ecras.h"

#include "app/ContextoValidacao.h"
#include "app/Texto.h"
#include "app/ui/GrelhaMarcavel.h"
#include "db/Contas.h"
#include "files/RegistoPS2.h"
#include "files/ValidaPS2.h"
#include "orders/ui/frm_rec_ord_pag.h"
#include "orders/ui/frm_rec_ord_sal.h"
#include "reports/Relatorios.h"
#include "reports/Renderizador.h"

#include <QApplication>
#include <QDir>
#include <QFile>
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

// Texts the screens show, compared against ui.textos() or a message's texto. sem_linha_alterar is
// the supplier screen's wording; the salary screen's version ends with a full stop, as the salary
// test shows.
const QString sem_linha_alterar = QStringLiteral("Posicione o cursor no registo a alterar");
const QString ja_eliminado = QStringLiteral("Registo já eliminado previamente");
const QString montante_zero = QStringLiteral("Importâncias com montante a zero.");
const QString pergunta_gravar = QStringLiteral("Pretende gravar ?");
const QString pergunta_imprimir = QStringLiteral("Pretende imprimir?");
const QString sucesso = QStringLiteral("Ficheiro gravado com sucesso!");

// The ordering account every test uses: the network's bank.
const QString conta_ordenante = QStringLiteral("00012345678");

// Check digits that the ordering account does not have.
QString ckdg_errado() {
    // Computes the right check digits, then returns "11" unless those are "11", in which case it
    // returns "12". The result therefore differs from the right digits in every case.
    const QString certo = banking::calcula_nib(QStringLiteral("09010000") + conta_ordenante);
    return certo == u"11" ? QStringLiteral("12") : QStringLiteral("11");
}

// A PS2 file split into its records (without CR LF).
QList<QByteArray> registos(const QByteArray& ficheiro) {
    // Splitting on '\n' leaves an empty last element when the file ends with a newline, and that
    // element is dropped. chop(1) then removes the '\r' of each record. Example: "H\r\nD\r\n"
    // splits to "H\r", "D\r", "" and ends as "H", "D". A record lacking the CR would lose its last
    // real character instead.
    QList<QByteArray> r = ficheiro.split('\n');
    if (!r.isEmpty() && r.last().isEmpty())
        r.removeLast();
    for (QByteArray& x : r)
        x.chop(1);
    return r;
}

// Fixture for both order screens. It owns at most one open screen at a time, and its helpers find
// controls by objectName, built from the suffix of the screen kind.
class OrderScreens : public testes::TerceirosTest {
protected:
    void SetUp() override {
        // The base setup runs first. The report table is then reset so report state from earlier
        // tests does not carry over, and the ordering account is inserted with check digits
        // computed from "09010000" plus the account, so the account is valid. The accounts panel
        // in AllSuppliersToAPrintedFile lists exactly this one row.
        TerceirosTest::SetUp();
        reports::reinicia_tabela_report();
        db::clsBaseDados bd;
        ASSERT_TRUE(abre(bd));
        const QString ck = banking::calcula_nib(QStringLiteral("09010000") + conta_ordenante);
        ASSERT_EQ(db::GRAVA_CONTA(bd, QStringLiteral("INSERIR"), QStringLiteral("1"),
                                  {QStringLiteral("0901"), QStringLiteral("0000"), conta_ordenante, ck}),
                  1);
    }
    void TearDown() override {
        // The screen is destroyed first, before the base teardown runs.
        m_w.reset();
        TerceirosTest::TearDown();
    }

    // Opens the screen of that kind, as the active window.
    template <class E> E* abre_ecra() {
        // Assigning to m_w destroys any screen opened earlier, so tests that loop can call this
        // once per pass. m_s becomes "recsal2" for the salary screen and "recpag" otherwise. Every
        // name helper below reads m_s, so this must be called before them, and before terceiro,
        // which picks its table by m_s. Reports go to m_pdf, whose documentos() the print checks
        // count.
        m_w = std::make_unique<E>();
        m_w->usa_destino_relatorio(m_pdf);
        m_s = QLatin1String(std::is_same_v<E, orders::frm_rec_ord_sal> ? "recsal2" : "recpag");
        m_w->show();
        // The screen is made the active window so that the QApplication::focusWidget() checks see
        // its focus moves.
        QApplication::setActiveWindow(m_w.get());
        return static_cast<E*>(m_w.get());
    }
    orders::EcraOrdem* w() const { return m_w.get(); }

    // Looks a child up by objectName under the open screen; it depends on abre_ecra having run.
    template <class T = QWidget> T* filho(const QString& nome) const { return testes::filho<T>(m_w.get(), nome); }
    // Controls by what their name holds around the screen's suffix.
    QPushButton* botao(const char* nome) const {
        // Buttons are "cmd_<name>_<suffix>", so clica("gravar") on the supplier screen clicks
        // cmd_gravar_recpag. The selection list's "cmd_ok_sel" and "list_sel" carry no suffix.
        return filho<QPushButton>(QStringLiteral("cmd_") + QLatin1String(nome) + u'_' + m_s);
    }
    void clica(const char* nome) const { botao(nome)->click(); }
    void clica_sel() const { filho<QPushButton>(QStringLiteral("cmd_ok_sel"))->click(); }
    QLineEdit* campo(const char* nome) const {
        // Line-panel fields are "slb_<suffix>_<name>", for example slb_recpag_codigo. The ordering
        // fields below use "sdit_<suffix>_<name>" and the text boxes "txt_<name>_<suffix>".
        return filho<QLineEdit>(QStringLiteral("slb_") + m_s + u'_' + QLatin1String(nome));
    }
    QLineEdit* ord(const char* nome) const {
        return filho<QLineEdit>(QStringLiteral("sdit_") + m_s + u'_' + QLatin1String(nome));
    }
    QLineEdit* txt(const char* nome) const {
        return filho<QLineEdit>(QStringLiteral("txt_") + QLatin1String(nome) + u'_' + m_s);
    }
    QListWidget* sel() const { return filho<QListWidget>(QStringLiteral("list_sel")); }
    app::GrelhaMarcavel* grelha(const char* nome = "gd") const {
        // The default "gd" gives the main grid gd_recpag. "gd_contas" and "tbl" name the accounts
        // grid and the supplier list grid.
        return filho<app::GrelhaMarcavel>(QLatin1String(nome) + u'_' + m_s);
    }
    QString painel() const {
        // Returns the objectName of the stack's current page, or an empty string when the stack or
        // its current page is not found.
        auto* p = filho<QStackedWidget>(QStringLiteral("stk_") + m_s);
        return p && p->currentWidget() ? p->currentWidget()->objectName() : QString();
    }
    QString em_frente(const char* painel_) const {
        // Builds the expected panel name for either screen: "fram_linha" becomes
        // "fram_linha_recpag", and an empty name gives the bare suffix. This lets nova_linha and
        // ordenante serve both screens.
        return QLatin1String(painel_) + (QLatin1String(painel_).isEmpty() ? QString() : QStringLiteral("_")) +
               m_s;
    }
    // isVisibleTo checks the button against the screen as ancestor, so the answer depends only on
    // the button's own hidden state within the screen.
    bool visivel(const char* nome) const { return botao(nome)->isVisibleTo(m_w.get()); }
    QStringList coluna(int c, app::GrelhaMarcavel* g = nullptr) const {
        // Reads column c of every row as displayed text; without a grid it reads the main one.
        g = g ? g : grelha();
        QStringList l;
        for (int i = 0; i < g->linhas(); ++i)
            l << g->valor(i, c);
        return l;
    }
    // A click on a row, as the user makes it.
    static void clica_linha(app::GrelhaMarcavel* g, int linha) {
        // The click aims at column 1 of the row. scrollTo comes first because visualRect of a row
        // outside the viewport would put the click off the grid; this matters for row 9997 in the
        // ten-thousand test.
        const QModelIndex i = g->model()->index(linha, 1);
        g->scrollTo(i);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
    }
    // Screenshot name: the screen's objectName, "_", then the given name.
    void captura_ecra(const QString& nome) const { captura(m_w.get(), m_w->objectName() + u'_' + nome); }

    // A supplier (or employee) of the active company.
    void terceiro(const QString& codigo, const QString& nome, const QString& montante,
                  const QString& ref1 = {}, const QString& ref2 = {}) {
        // The bank account is the code without its first character, left-padded with zeros to 11:
        // "F3" gives "00000000003", as AllSuppliersToAPrintedFile checks. Check digits come from
        // the record's bank, branch and that account, so each record's NIB is consistent.
        parties::Registo r = registo(codigo, nome);
        r.importancia = montante;
        r.referencia1 = ref1;
        r.referencia2 = ref2;
        r.conta = app::lpad(codigo.mid(1), 11, u"0");
        r.chdgt = banking::calcula_nib(r.banco + r.balcao + r.conta);
        db::clsBaseDados bd;
        ASSERT_TRUE(abre(bd));
        // Employees go to the staff table and suppliers to the supplier table, chosen by the open
        // screen's suffix.
        const auto& t = m_s == u"recsal2" ? parties::tabela_pessoal() : parties::tabela_fornecedores();
        ASSERT_TRUE(parties::grava_registo(bd, t, 1, r, QString()).gravado);
    }

    // A line typed on the line panel (bank 0035, branch 0001, right check digits). The
    // write-back question, when one is expected, gets that answer.
    void nova_linha(const QString& codigo, const QString& conta, const QString& montante,
                    const QString& ref1 = {}, std::optional<Resposta> pergunta = Resposta::Nao) {
        // Opens the line panel and fills it. The name field is filled only on the salary screen,
        // and the check digits are computed from "00350001" plus the padded account, so the NIB
        // check passes. With pergunta set to std::nullopt no reply is queued. The helper expects
        // to end back on the base panel.
        clica("inserir");
        ASSERT_EQ(painel(), em_frente("fram_linha"));
        campo("codigo")->setText(codigo);
        if (m_s == u"recsal2")
            campo("nome")->setText(QStringLiteral("Nome de ") + codigo);
        campo("banco")->setText(QStringLiteral("0035"));
        campo("balcao")->setText(QStringLiteral("0001"));
        campo("conta")->setText(conta);
        campo("ckdg")->setText(banking::calcula_nib(QStringLiteral("00350001") + app::lpad(conta, 11, u"0")));
        campo("ref1")->setText(ref1);
        campo("importancia")->setText(montante);
        if (pergunta)
            ui.respostas.push_back(*pergunta);
        clica("ok_linha");
        EXPECT_EQ(painel(), em_frente("fram"));
    }

    // The ordering-account panel filled with the company's account and that date, confirmed
    // unless asked not to.
    void ordenante(const QString& data, bool confirma = true) {
        // The "gravar" button opens the ordering panel. On the supplier screen the operation code
        // comes from the first row of the "?" list, which is "01"; the salary screen has no such
        // choice.
        clica("gravar");
        ASSERT_EQ(painel(), em_frente("fram_ordenante"));
        if (m_s == u"recpag") {
            clica("codope");
            sel()->setCurrentRow(0);
            clica_sel();
        }
        ord("banco")->setText(QStringLiteral("0901"));
        ord("balc")->setText(QStringLiteral("0000"));
        ord("cont")->setText(conta_ordenante);
        ord("ck")->setText(banking::calcula_nib(QStringLiteral("09010000") + conta_ordenante));
        txt("data")->setText(data);
        // Passing confirma as false leaves the panel open, so the date checks can press
        // "ok_ordenante" themselves.
        if (confirma)
            clica("ok_ordenante");
    }

    QString pasta_tipo() const { return app(m_s == u"recsal2" ? "TRANSFER/SALARIOS" : "TRANSFER/FORNECED"); }
    QStringList ficheiros(const QString& pasta) const {
        // Lists only files ending .for or .sal, sorted by name.
        return QDir(pasta).entryList({QStringLiteral("*.for"), QStringLiteral("*.sal")}, QDir::Files,
                                     QDir::Name);
    }

    // A written file passes the PS2 validation without a faulty record.
    static void valida(const QString& caminho) {
        // Passes only when VALIDA_PS2 returns validacao_valida, no record is counted faulty, and
        // the correct-record count equals every record in the file, header and trailer included.
        app::ContextoValidacao ctx;
        ctx.mostrada = true; // the error list kept, to say what failed
        EXPECT_EQ(files::VALIDA_PS2(ctx, caminho), app::validacao_valida)
            << ctx.erros.join(u'|').toStdString();
        EXPECT_EQ(ctx.registos_errados, 0) << ctx.erros.join(u'|').toStdString();
        EXPECT_EQ(ctx.registos_correctos, registos(le(caminho)).size());
    }

    // Owns the open screen; TearDown and the next abre_ecra release it.
    std::unique_ptr<orders::EcraOrdem> m_w;
    // Suffix of the open screen's control names: "recpag" or "recsal2".
    QString m_s;
    // Collects what the screens print; documentos() gives how many documents were rendered.
    reports::DestinoPdf m_pdf;
};

// On a fresh supplier screen: window code "047", the base panel in front, a nine-column grid with
// an unlabelled first column for line numbers, and only "inserir" visible. Loading all suppliers
// of a company with none leaves the grid empty, hides the option, and shows no message.
TEST_F(OrderScreens, OpensOnTheBasePanelAndACompanyWithoutSuppliersLoadsNothing) {
    abre_ecra<orders::frm_rec_ord_pag>();
    EXPECT_EQ(w()->windowTitle(), QStringLiteral("Pagamento a Fornecedores"));
    EXPECT_EQ(app::estado().janela_activa, QStringLiteral("047"));
    EXPECT_EQ(painel(), QStringLiteral("fram_recpag"));
    EXPECT_EQ(filho<QGroupBox>(QStringLiteral("fram_recpag"))->title(),
              QStringLiteral("Pagamento a Fornecedores - Formato PS2"));
    QStringList cabecalhos;
    for (int c = 0; c < grelha()->model()->columnCount(); ++c)
        cabecalhos << grelha()->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(
        cabecalhos,
        (QStringList{QString(), QStringLiteral("Fornecedor"), QStringLiteral("Referência 1"),
                     QStringLiteral("Referência 2"), QStringLiteral("Importância"), QStringLiteral("Banco"),
                     QStringLiteral("Balcão"), QStringLiteral("Conta"), QStringLiteral("Cd")}));
    for (const char* b : {"alterar", "eliminar", "gravar"})
        EXPECT_FALSE(visivel(b)) << b;
    EXPECT_TRUE(visivel("inserir"));
    auto* todos = filho<QRadioButton>(QStringLiteral("opt_todos_recpag"));
    EXPECT_EQ(todos->text(), QStringLiteral("Processamento de todos os fornecedores"));
    EXPECT_TRUE(todos->isVisibleTo(w()));
    EXPECT_EQ(filho<QLabel>(QStringLiteral("lbl_moeda_recpag"))->text(), QStringLiteral("EUR"));
    EXPECT_EQ(filho<QLabel>(QStringLiteral("lbl_recomendado_recpag"))->text(),
              QStringLiteral("Local recomendado ") + app() + QStringLiteral("/TRANSFER/FORNECED:"));
    captura_ecra(QStringLiteral("base_vazia"));

    todos->click();
    EXPECT_EQ(grelha()->linhas(), 0);
    EXPECT_FALSE(todos->isVisibleTo(w()));
    EXPECT_FALSE(visivel("gravar"));
    EXPECT_TRUE(ui.mensagens.empty()) << ui.textos().join(u'|').toStdString();

    // Nothing to lose: closing asks nothing.
    w()->close();
    EXPECT_FALSE(w()->isVisible());
    // Closing clears the active-window code that opening set.
    EXPECT_EQ(app::estado().janela_activa, QString());
}

// Every supplier at once, one without an amount, one with 12,5 and references that hold
// "ç", "ã" and an apostrophe; the zero line deleted; the file written to the recommended
// folder through the "?" lists and the accounts panel, then printed.
TEST_F(OrderScreens, AllSuppliersToAPrintedFile) {
    // Three suppliers. F1 carries accented and apostrophe references, F2 has no amount, and F3 has
    // 12,5 with a first reference only.
    abre_ecra<orders::frm_rec_ord_pag>();
    terceiro(QStringLiteral("F1"), QStringLiteral("Conceição Lda"), QStringLiteral("100"),
             QStringLiteral("Fact. çã 17"), QStringLiteral("D'Avó"));
    terceiro(QStringLiteral("F2"), QStringLiteral("Sem Montante"), QString());
    terceiro(QStringLiteral("F3"), QStringLiteral("Doze"), QStringLiteral("12,5"), QStringLiteral("R3"));
    {
        db::clsBaseDados bd;
        ASSERT_TRUE(abre(bd));
        // The amount is forced to NULL in the table, beyond the empty string terceiro stores. The
        // load then reports montante_zero once and shows 0,00.
        ASSERT_TRUE(
            bd.ExecutarCmd(QStringLiteral("update fornecedores set importancia = NULL where codigo = ?"),
                           {QStringLiteral("F2")}));
    }
    filho<QRadioButton>(QStringLiteral("opt_todos_recpag"))->click();
    EXPECT_EQ(ui.textos(), QStringList{montante_zero});
    // Line numbers are zero-padded to three digits and follow the load order.
    EXPECT_EQ(coluna(0), (QStringList{QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("003")}));
    EXPECT_EQ(coluna(1), (QStringList{QStringLiteral("F1"), QStringLiteral("F2"), QStringLiteral("F3")}));
    EXPECT_EQ(coluna(4),
              (QStringList{QStringLiteral("100,00"), QStringLiteral("0,00"), QStringLiteral("12,50")}));
    // References as the bank takes them: accents dropped, apostrophes kept.
    EXPECT_EQ(grelha()->valor(0, 2), QStringLiteral("Fact. ca 17"));
    EXPECT_EQ(grelha()->valor(0, 3), QStringLiteral("D'Avo"));
    EXPECT_EQ(grelha()->valor(2, 7), QStringLiteral("00000000003"));
    for (const char* b : {"alterar", "eliminar", "gravar"})
        EXPECT_TRUE(visivel(b)) << b;
    EXPECT_FALSE(w()->sem_alteracoes());
    captura_ecra(QStringLiteral("base_carregada"));

    // Deleting row 1 keeps its number 002, shows "***" for the code, and blanks the amount. The
    // row stays in the grid.
    clica_linha(grelha(), 1);
    clica("eliminar");
    EXPECT_EQ(grelha()->valor(1, 0), QStringLiteral("002"));
    EXPECT_EQ(grelha()->valor(1, 1), QStringLiteral("***"));
    EXPECT_EQ(grelha()->valor(1, 4), QString());

    ui.mensagens.clear();
    clica("gravar");
    EXPECT_EQ(painel(), QStringLiteral("fram_ordenante_recpag"));
    EXPECT_EQ(txt("nome")->text(), QStringLiteral("Alfa"));
    EXPECT_TRUE(txt("codope")->isReadOnly());
    clica("codope");
    EXPECT_EQ(painel(), QStringLiteral("fram_sel_recpag"));
    // The payment operations only: the codes below 51.
    ASSERT_EQ(sel()->count(), 12);
    // The list's first and last entries start with "01" and "12", so the twelve codes run in
    // order.
    EXPECT_TRUE(sel()->item(0)->text().startsWith(QStringLiteral("01")));
    EXPECT_TRUE(sel()->item(11)->text().startsWith(QStringLiteral("12")));
    captura_ecra(QStringLiteral("codigos_operacao"));
    sel()->setCurrentRow(0);
    clica_sel();
    EXPECT_EQ(txt("codope")->text(), QStringLiteral("01"));
    EXPECT_EQ(QApplication::focusWidget(), ord("banco"));

    // "nibs" opens the accounts panel. Its single row is the account SetUp inserted; choosing it
    // fills bank, branch and account, then puts the focus on the name.
    clica("nibs");
    EXPECT_EQ(painel(), QStringLiteral("fram_contas_recpag"));
    ASSERT_EQ(grelha("gd_contas")->linhas(), 1);
    captura_ecra(QStringLiteral("contas"));
    clica_linha(grelha("gd_contas"), 0);
    clica("ok_contas");
    EXPECT_EQ(painel(), QStringLiteral("fram_ordenante_recpag"));
    EXPECT_EQ(ord("banco")->text() + ord("balc")->text() + ord("cont")->text(),
              QStringLiteral("09010000") + conta_ordenante);
    EXPECT_EQ(QApplication::focusWidget(), txt("nome"));
    // The processing date is typed as yyyy-mm-dd; the header holds it as "20261211".
    txt("data")->setText(QStringLiteral("2026-12-11"));
    captura_ecra(QStringLiteral("ordenante"));
    clica("ok_ordenante");
    EXPECT_EQ(painel(), QStringLiteral("fram_gravar_recpag"));
    captura_ecra(QStringLiteral("gravar"));
    EXPECT_TRUE(ui.mensagens.empty()) << ui.textos().join(u'|').toStdString();

    // Sim answers the print question that follows the success message. Printing renders two
    // documents into m_pdf, and the screen then closes.
    ui.respostas.push_back(Resposta::Sim);
    clica("ok_gravar");
    ASSERT_EQ(ui.mensagens.size(), 2u);
    EXPECT_EQ(ui.mensagens[0].texto, sucesso);
    EXPECT_EQ(ui.mensagens[1].texto, pergunta_imprimir);
    EXPECT_EQ(ui.mensagens[1].titulo, QStringLiteral("Imprimir Report"));
    EXPECT_FALSE(w()->isVisible());
    // The supplier file lands in the recommended folder TRANSFER/FORNECED, with the .for
    // extension.
    const QString ficheiro = app("TRANSFER/FORNECED/26121001.for");
    EXPECT_EQ(ficheiros(app("TRANSFER/FORNECED")), QStringList{QStringLiteral("26121001.for")});
    EXPECT_EQ(app::estado().ficheiro_corrente, ficheiro);
    EXPECT_EQ(m_pdf.documentos().size(), 2u);

    // Four records: a header, two details and a trailer. The deleted F2 line is left out, leaving
    // F1 at 100,00 and F3 at 12,50. Amounts are in cents, zero-padded to 13 digits, so 100,00 is
    // 0000000010000. Name and first reference are padded to 20, the second reference to 15.
    const QList<QByteArray> r = registos(le(ficheiro));
    ASSERT_EQ(r.size(), 4);
    const auto cab = files::le_cabecalho_ps2(r[0]);
    EXPECT_EQ(cab.codope.toByteArray(), "01");
    EXPECT_EQ(cab.banco.toByteArray() + cab.balcao.toByteArray() + cab.conta.toByteArray(),
              "09010000" + conta_ordenante.toLatin1());
    EXPECT_EQ(cab.data.toByteArray(), "20261211");
    EXPECT_EQ(cab.nome.toByteArray(), QByteArray("Alfa").leftJustified(20, ' '));
    const auto d1 = files::le_detalhe_ps2(r[1]);
    EXPECT_EQ(d1.importancia.toByteArray(), "0000000010000");
    EXPECT_EQ(d1.referencia1.toByteArray(), QByteArray("Fact. ca 17").leftJustified(20, ' '));
    EXPECT_EQ(d1.referencia2.toByteArray(), QByteArray("D'Avo").leftJustified(15, ' '));
    EXPECT_EQ(files::le_detalhe_ps2(r[2]).importancia.toByteArray(), "0000000001250");
    const auto tot = files::le_total_ps2(r[3]);
    // The trailer counts detail records only: 2. Its total is 10000 + 1250 = 11250 cents.
    EXPECT_EQ(tot.quantidade.toByteArray().toLongLong(), 2);
    EXPECT_EQ(tot.total.toByteArray(), "0000000011250");
    valida(ficheiro);
}

// Line numbers stay with their rows: a deleted row keeps its number and new lines follow
// the last row in use.
TEST_F(OrderScreens, DeletedLinesKeepTheirNumbersAndAreLeftOutOfTheFile) {
    // Three typed lines, A, B and C, numbered 001 to 003.
    abre_ecra<orders::frm_rec_ord_pag>();
    nova_linha(QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("UM"));
    nova_linha(QStringLiteral("B"), QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("DOIS"));
    nova_linha(QStringLiteral("C"), QStringLiteral("3"), QStringLiteral("3"), QStringLiteral("TRES"));
    // No row marked yet.
    ui.mensagens.clear();
    // With no row marked, both buttons refuse, each with its own message.
    clica("alterar");
    clica("eliminar");
    EXPECT_EQ(ui.textos(),
              (QStringList{sem_linha_alterar, QStringLiteral("Posicione o cursor no registo a eliminar")}));
    clica_linha(grelha(), 1);
    clica("eliminar");
    // After row 1 is deleted, two lines are still live.
    EXPECT_EQ(w()->lista().vivas(), 2);
    ui.mensagens.clear();
    // A deleted row cannot be deleted or altered again; both refusals keep the base panel in
    // front.
    clica("eliminar");
    clica("alterar");
    EXPECT_EQ(ui.textos(), (QStringList{ja_eliminado, ja_eliminado}));
    EXPECT_EQ(painel(), QStringLiteral("fram_recpag"));
    ui.mensagens.clear();

    // The new line gets 004, after the last row in use, rather than reusing 002.
    nova_linha(QStringLiteral("D"), QStringLiteral("4"), QStringLiteral("4"), QStringLiteral("QUATRO"));
    EXPECT_EQ(coluna(0), (QStringList{QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("003"),
                                      QStringLiteral("004")}));
    EXPECT_EQ(coluna(1), (QStringList{QStringLiteral("A"), QStringLiteral("***"), QStringLiteral("C"),
                                      QStringLiteral("D")}));

    ordenante(QStringLiteral("2026-12-11"));
    // Nao to the print question, so only the file is written.
    ui.respostas.push_back(Resposta::Nao);
    clica("ok_gravar");
    const QList<QByteArray> r = registos(le(app("TRANSFER/FORNECED/26121001.for")));
    // Header, three details and a trailer. The details hold UM, TRES and QUATRO in grid order,
    // with B left out.
    ASSERT_EQ(r.size(), 5);
    QByteArrayList refs;
    for (int i = 1; i <= 3; ++i)
        refs << files::le_detalhe_ps2(r[i]).referencia1.toByteArray().trimmed();
    EXPECT_EQ(refs, (QByteArrayList{"UM", "TRES", "QUATRO"}));
    valida(app("TRANSFER/FORNECED/26121001.for"));
}

// A click marks a row light grey and bold; a second click on it takes the mark off.
TEST_F(OrderScreens, ClickedRowIsHighlighted) {
    abre_ecra<orders::frm_rec_ord_pag>();
    nova_linha(QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("1"));
    nova_linha(QStringLiteral("B"), QStringLiteral("2"), QStringLiteral("2"));
    // Both helpers read column 3 of a row: its background colour and whether its font is bold.
    const auto cor = [&](int linha) {
        return grelha()->model()->index(linha, 3).data(Qt::BackgroundRole).value<QColor>();
    };
    const auto negrito = [&](int linha) {
        return grelha()->model()->index(linha, 3).data(Qt::FontRole).value<QFont>().bold();
    };
    clica_linha(grelha(), 0);
    // A marked row is (221,221,221) and bold. Marking another row returns the first to
    // (192,192,192), not bold.
    EXPECT_EQ(cor(0), QColor(221, 221, 221));
    EXPECT_TRUE(negrito(0));
    clica_linha(grelha(), 1);
    EXPECT_EQ(cor(0), QColor(192, 192, 192));
    EXPECT_FALSE(negrito(0));
    EXPECT_EQ(cor(1), QColor(221, 221, 221));
    clica_linha(grelha(), 1);
    EXPECT_EQ(cor(1), QColor(192, 192, 192));
    // A second click on the marked row unmarks it, leaving no marked row (-1).
    EXPECT_EQ(grelha()->linha_marcada(), -1);
}

// A single supplier with amount 0 makes the total 0. "gravar" refuses with a warning titled
// "Atenção" before the ordering panel opens, and the button stays enabled for a later try.
TEST_F(OrderScreens, ZeroTotalIsNotWritten) {
    abre_ecra<orders::frm_rec_ord_pag>();
    terceiro(QStringLiteral("F1"), QStringLiteral("Zero"), QStringLiteral("0"));
    filho<QRadioButton>(QStringLiteral("opt_todos_recpag"))->click();
    ui.mensagens.clear();
    clica("gravar");
    ASSERT_EQ(ui.mensagens.size(), 1u);
    EXPECT_EQ(ui.mensagens[0].texto,
              QStringLiteral("O valor total dos registos é 0€.\nO Ficheiro só pode ser "
                             "gravado quando corrigir as importâncias."));
    EXPECT_EQ(ui.mensagens[0].titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(painel(), QStringLiteral("fram_recpag"));
    EXPECT_TRUE(botao("gravar")->isEnabled());
}

// Two lines of 99 999 999 999,90 do not fit the trailer: neither the file nor its copy
// is left, and the lines are back in front.
TEST_F(OrderScreens, TotalAboveTheLimitLeavesNoFile) {
    abre_ecra<orders::frm_rec_ord_pag>();
    // An amount typed with a dot is shown with a comma and two decimals.
    nova_linha(QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("99999999999.9"));
    EXPECT_EQ(grelha()->valor(0, 4), QStringLiteral("99999999999,90"));
    nova_linha(QStringLiteral("B"), QStringLiteral("2"), QStringLiteral("99999999999.9"));
    // Two lines of 99 999 999 999,90 add up to 19999999999980 cents: 14 digits, one more than the
    // 13-digit trailer total.
    ordenante(QStringLiteral("2026-12-11"));
    ui.mensagens.clear();
    // An existing folder is queued as the answer to the folder dialog that "browse" opens.
    const QString outra = bd("outra");
    QDir().mkpath(outra);
    ui.ficheiros.push_back(outra);
    clica("browse");
    EXPECT_EQ(ui.textos(), (QStringList{QStringLiteral("Total de importâncias maior que o permitido."),
                                        QStringLiteral("Gravação não efectuada.")}));
    EXPECT_EQ(painel(), QStringLiteral("fram_recpag"));
    EXPECT_TRUE(botao("inserir")->isEnabled());
    // Both the chosen folder and the recommended folder are left empty, hidden files included. The
    // screen stays open with its lines.
    EXPECT_TRUE(QDir(outra).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(QDir(app("TRANSFER/FORNECED")).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(w()->isVisible());
}

// The processing date: at most 50 days ahead, and a weekend only when the user agrees.
TEST_F(OrderScreens, ProcessingDateWindow) {
    abre_ecra<orders::frm_rec_ord_pag>();
    nova_linha(QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("5"));
    // Lines and account are filled, but the panel is left open, without a date, for the cases
    // below.
    ordenante(QString(), false);
    const QString sabado = QStringLiteral("A data é respeitante a um Sábado.\nPretende continuar?");
    const QString domingo = QStringLiteral("A data é respeitante a um Domingo.\nPretende continuar?");
    // Each case gives the date typed, the optional answer to the weekend question, the messages
    // expected, and the panel expected after "ok_ordenante". Every case but the last keeps the
    // ordering panel in front, so the loop can keep pressing the same button; the last, accepted
    // date moves on to the save panel.
    const struct {
        const char* data;
        std::optional<Resposta> fim_de_semana;
        QStringList mensagens;
        const char* painel;
    } casos[] = {
        // 51 days ahead, a Saturday: agreed to, then refused.
        {"2027-01-30",
         Resposta::Sim,
         {sabado, QStringLiteral("Data de Processamento não válida.\nA data de processamento não pode ser "
                                 "posterior a 2027-01-29.")},
         "fram_ordenante"},
        {"2026-12-13", Resposta::Nao, {domingo}, "fram_ordenante"},
        {"2026-13-01", std::nullopt, {QStringLiteral("Data inválida.")}, "fram_ordenante"},
        {"", std::nullopt, {QStringLiteral("A data de processamento não pode ser vazia!")}, "fram_ordenante"},
        // 50 days ahead, a Friday.
        {"2027-01-29", std::nullopt, {}, "fram_gravar"},
    };
    // Messages are cleared on each pass, so each case is compared only with its own messages.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.data);
        ui.mensagens.clear();
        if (c.fim_de_semana)
            ui.respostas.push_back(*c.fim_de_semana);
        txt("data")->setText(QLatin1String(c.data));
        clica("ok_ordenante");
        EXPECT_EQ(ui.textos(), c.mensagens);
        EXPECT_EQ(painel(), em_frente(c.painel));
    }
}

// "Browse": cancelling changes nothing, a folder that is not there is refused, and the file
// goes to the chosen folder with an identical copy, numbered on its own, in TRANSFER/FORNECED.
TEST_F(OrderScreens, AnotherFolderGetsTheFileAndTheRecommendedFolderACopy) {
    abre_ecra<orders::frm_rec_ord_pag>();
    // The reference holds an apostrophe, and the amount is typed with a comma.
    nova_linha(QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("12,5"),
               QStringLiteral("Conta d'Ouro"));
    ordenante(QStringLiteral("2026-12-11"));
    // A file already holding the first name takes its place in the recommended folder, so the copy
    // made there must get the next number.
    escreve(app("TRANSFER/FORNECED/26121001.for"), "outro");
    ui.mensagens.clear();

    // An empty answer is a cancelled dialog: no message, the save panel stays, and the dialog
    // opened on the application folder.
    ui.ficheiros.push_back(QString());
    clica("browse");
    EXPECT_TRUE(ui.mensagens.empty());
    EXPECT_EQ(painel(), QStringLiteral("fram_gravar_recpag"));
    ASSERT_EQ(ui.dialogos.size(), 1u);
    EXPECT_EQ(ui.dialogos[0].pasta, app());

    // A folder that does not exist is refused with a message, and the save panel stays in front.
    ui.ficheiros.push_back(bd("nao_existe"));
    clica("browse");
    EXPECT_EQ(ui.textos(),
              QStringList{QStringLiteral("Não é possível gravar o ficheiro, local escolhido inexistente!")});
    EXPECT_EQ(painel(), QStringLiteral("fram_gravar_recpag"));

    ui.mensagens.clear();
    const QString outra = bd("outra");
    QDir().mkpath(outra);
    ui.ficheiros.push_back(outra);
    ui.respostas.push_back(Resposta::Nao);
    clica("browse");
    // The file keeps its name in the chosen folder. Its copy in TRANSFER/FORNECED becomes
    // 26121002.for because 26121001.for is taken, and the two hold the same bytes.
    const QString destino = outra + QStringLiteral("/26121001.for");
    EXPECT_EQ(ui.textos(), (QStringList{QStringLiteral("Gravação efectuada.\n\nFicheiro : ") + destino,
                                        pergunta_imprimir}));
    EXPECT_FALSE(w()->isVisible());
    // Nao to printing, so nothing is rendered.
    EXPECT_TRUE(m_pdf.documentos().empty());
    const QByteArray bytes = le(destino);
    EXPECT_EQ(le(app("TRANSFER/FORNECED/26121002.for")), bytes);
    // 12,5 is written as 1250 cents.
    EXPECT_EQ(files::le_detalhe_ps2(registos(bytes).value(1)).importancia.toByteArray(), "0000000001250");
    valida(destino);
}

// "OK" with the recommended folder missing creates it; when it cannot be created the user is
// told which folder and why, and nothing is written.
TEST_F(OrderScreens, MissingRecommendedFolder) {
    // Two passes: the recommended folder simply missing, or replaced by a plain file of the same
    // name. Each pass opens its own screen.
    const struct {
        const char* caso;
        bool ficheiro_no_lugar;
    } casos[] = {{"missing", false}, {"file in the way", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        abre_ecra<orders::frm_rec_ord_pag>();
        nova_linha(QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("1"));
        ordenante(QStringLiteral("2026-12-11"));
        // The folder is removed after the ordering panel is done, so only the save step meets its
        // absence.
        QDir(app("TRANSFER/FORNECED")).removeRecursively();
        if (c.ficheiro_no_lugar)
            escreve(app("TRANSFER/FORNECED"), "não é uma pasta");
        ui.mensagens.clear();
        // Only the missing-folder pass reaches the print question, so only it queues an answer.
        if (!c.ficheiro_no_lugar)
            ui.respostas.push_back(Resposta::Nao);
        clica("ok_gravar");
        if (c.ficheiro_no_lugar) {
            EXPECT_EQ(ui.textos(), QStringList{QStringLiteral("Não é possível gravar o ficheiro: a pasta ") +
                                               app("TRANSFER/FORNECED/") +
                                               QStringLiteral(" não existe e não pôde ser criada (existe um "
                                                              "ficheiro com esse nome no caminho).")});
            EXPECT_EQ(painel(), QStringLiteral("fram_gravar_recpag"));
            // The plain file is removed, leaving the folder path free once this pass ends.
            QFile::remove(app("TRANSFER/FORNECED"));
        } else {
            // The folder was created and the file written there.
            EXPECT_EQ(ui.textos(), (QStringList{sucesso, pergunta_imprimir}));
            EXPECT_EQ(ficheiros(app("TRANSFER/FORNECED")), QStringList{QStringLiteral("26121001.for")});
        }
    }
}

// A letter that cannot be printed is told; the file stays written and the screen closes.
TEST_F(OrderScreens, PrintFailureIsTold) {
    abre_ecra<orders::frm_rec_ord_pag>();
    nova_linha(QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("1"));
    ordenante(QStringLiteral("2026-12-11"));
    // Every .RPT file in the application folder is removed, so printing has no model to use.
    for (const QString& modelo : QDir(app()).entryList({QStringLiteral("*.RPT")}, QDir::Files))
        ASSERT_TRUE(QFile::remove(app(modelo)));
    ui.mensagens.clear();
    ui.respostas.push_back(Resposta::Sim);
    clica("ok_gravar");
    // The success message comes first, and the print error last, with its trailing space. The file
    // stays written.
    EXPECT_EQ(primeiro_de(ui.textos()), sucesso);
    EXPECT_EQ(ultimo_de(ui.textos()), QStringLiteral("Erro na impressão das cartas. "));
    EXPECT_TRUE(m_pdf.documentos().empty());
    EXPECT_FALSE(w()->isVisible());
    EXPECT_EQ(ficheiros(app("TRANSFER/FORNECED")), QStringList{QStringLiteral("26121001.for")});
}

TEST_F(OrderScreens, ClosingWithUnsavedLinesAsks) {
    // Nao closes the screen without writing. Sim keeps the screen open on the ordering panel.
    // Neither writes a file.
    for (const Resposta r : {Resposta::Nao, Resposta::Sim}) {
        // The answer's integer value labels each pass.
        SCOPED_TRACE(static_cast<int>(r));
        abre_ecra<orders::frm_rec_ord_pag>();
        nova_linha(QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("1"));
        ui.mensagens.clear();
        ui.respostas.push_back(r);
        clica("sair");
        ASSERT_EQ(ui.mensagens.size(), 1u);
        EXPECT_EQ(ui.mensagens[0].texto, pergunta_gravar);
        EXPECT_EQ(ui.mensagens[0].titulo, QStringLiteral("ATENÇÃO"));
        // Yes goes on to "&Gravar" with the screen open.
        EXPECT_EQ(w()->isVisible(), r == Resposta::Sim);
        if (r == Resposta::Sim) {
            EXPECT_EQ(painel(), QStringLiteral("fram_ordenante_recpag"));
        }
        EXPECT_TRUE(ficheiros(app("TRANSFER/FORNECED")).isEmpty());
    }
    // Asked once: closing again does not ask.
    w()->close();
    // The screen left open by the Sim pass closes on this call without a further question.
    EXPECT_FALSE(w()->isVisible());
}

// The confirmed line written back into the suppliers: a new supplier, a changed amount, a
// change of code that moves the record, and an unchanged line that asks nothing.
TEST_F(OrderScreens, LinesWrittenBackToTheSuppliers) {
    abre_ecra<orders::frm_rec_ord_pag>();
    // F1 is a supplier whose name holds an apostrophe, with 12,50 and a first reference.
    terceiro(QStringLiteral("F1"), QStringLiteral("D'Almeida"), QStringLiteral("12,5"),
             QStringLiteral("Ref F1"));
    const QString novo =
        QStringLiteral("Pretende gravar este novo fornecedor na sua Base de Dados (sabendo que a "
                       "informação sobre este ficará incompleta)?");
    const QString altera =
        QStringLiteral("Pretende alterar o registo deste fornecedor na sua Base de Dados?");
    // SQL concatenating name, amount, full NIB and first reference with '|'. Rows are searched by
    // their starting code, for example "F9|".
    const QString colunas =
        QStringLiteral("coalesce(nome, '') || '|' || importancia || '|' || banco || balcao || "
                       "conta || chdgt || '|' || referencia1");

    // A code not in the table asks whether to save a new supplier; Sim stores it with an empty
    // name and 5.5 written with a dot.
    nova_linha(QStringLiteral("N1"), QStringLiteral("77"), QStringLiteral("5,5"), QStringLiteral("Nova"),
               Resposta::Sim);
    ASSERT_FALSE(ui.mensagens.empty());
    EXPECT_EQ(ui.mensagens.back().texto, novo);
    EXPECT_EQ(ui.mensagens.back().titulo, QStringLiteral("Gravar Fornecedor"));
    const QString nib_n1 =
        QStringLiteral("0035000100000000077") + banking::calcula_nib(QStringLiteral("0035000100000000077"));
    EXPECT_TRUE(linhas(QStringLiteral("fornecedores"), colunas)
                    .contains(QStringLiteral("N1|1||5.5|") + nib_n1 + QStringLiteral("|Nova")))
        << linhas(QStringLiteral("fornecedores"), colunas).join(u' ').toStdString();

    // The code read with Enter fills the panel from the supplier.
    ui.mensagens.clear();
    // Typing F1 and pressing Enter reads the supplier. The amount shows as 12,50, and the account
    // as the padded value terceiro stored, "00000000001". The focus moves to the bank.
    clica("inserir");
    QTest::keyClicks(campo("codigo"), QStringLiteral("F1"));
    QTest::keyClick(campo("codigo"), Qt::Key_Return);
    EXPECT_EQ(campo("ref1")->text(), QStringLiteral("Ref F1"));
    EXPECT_EQ(campo("importancia")->text(), QStringLiteral("12,50"));
    EXPECT_EQ(campo("conta")->text(), QStringLiteral("00000000001"));
    EXPECT_EQ(QApplication::focusWidget(), campo("banco"));
    captura_ecra(QStringLiteral("linha"));
    // Changing the amount on a line read from a supplier asks whether to update it, and Sim is
    // queued for that question. The new line is row 1, after N1.
    campo("importancia")->setText(QStringLiteral("20"));
    ui.respostas.push_back(Resposta::Sim);
    clica("ok_linha");
    EXPECT_EQ(ui.textos(), QStringList{altera});
    EXPECT_EQ(grelha()->valor(1, 4), QStringLiteral("20,00"));

    // Unchanged: nothing asked.
    ui.mensagens.clear();
    // Altering row 1 and confirming without changes asks nothing.
    clica_linha(grelha(), 1);
    clica("alterar");
    EXPECT_EQ(filho<QGroupBox>(QStringLiteral("fram_linha_recpag"))->title(),
              QStringLiteral("Alteração de registos"));
    EXPECT_EQ(campo("importancia")->text(), QStringLiteral("20,00"));
    clica("ok_linha");
    EXPECT_TRUE(ui.mensagens.empty()) << ui.textos().join(u'|').toStdString();

    // A change of code moves the record, its name kept. The row is still marked.
    clica("alterar");
    // The code changes from F1 to F9. Afterwards no row starts "F1|", and exactly one starts
    // "F9|", keeping the name D'Almeida and the amount 20.0.
    campo("codigo")->setText(QStringLiteral("F9"));
    ui.respostas.push_back(Resposta::Sim);
    clica("ok_linha");
    EXPECT_EQ(ui.textos(), QStringList{altera});
    EXPECT_EQ(grelha()->valor(1, 1), QStringLiteral("F9"));
    const QStringList depois = linhas(QStringLiteral("fornecedores"), colunas);
    EXPECT_EQ(depois.filter(QStringLiteral("F1|")), QStringList());
    ASSERT_EQ(depois.filter(QStringLiteral("F9|")).size(), 1);
    EXPECT_TRUE(depois.filter(QStringLiteral("F9|"))[0].startsWith(QStringLiteral("F9|1|D'Almeida|20.0|")))
        << depois.join(u' ').toStdString();
}

// Typing on the line panel as a user does.
TEST_F(OrderScreens, LinePanelFieldRules) {
    abre_ecra<orders::frm_rec_ord_pag>();
    // While the line panel is open, all four base buttons are disabled, and the focus starts on
    // the code.
    clica("inserir");
    EXPECT_EQ(filho<QGroupBox>(QStringLiteral("fram_linha_recpag"))->title(),
              QStringLiteral("Inserção de registos"));
    EXPECT_EQ(QApplication::focusWidget(), campo("codigo"));
    for (const char* b : {"inserir", "alterar", "eliminar", "gravar"})
        EXPECT_FALSE(botao(b)->isEnabled()) << b;

    // An unknown code with Enter: the NIB and references are emptied, the bank comes next.
    campo("ref1")->setText(QStringLiteral("velha"));
    campo("conta")->setText(QStringLiteral("123"));
    QTest::keyClicks(campo("codigo"), QStringLiteral("X1"));
    QTest::keyClick(campo("codigo"), Qt::Key_Return);
    EXPECT_EQ(campo("ref1")->text(), QString());
    EXPECT_EQ(campo("conta")->text(), QString());
    EXPECT_EQ(QApplication::focusWidget(), campo("banco"));

    // Digits only, the focus moving on when a field is full.
    QTest::keyClicks(campo("banco"), QStringLiteral("0a03x5"));
    EXPECT_EQ(campo("banco")->text(), QStringLiteral("0035"));
    EXPECT_EQ(QApplication::focusWidget(), campo("balcao"));
    QTest::keyClicks(campo("balcao"), QStringLiteral("0001"));
    EXPECT_EQ(QApplication::focusWidget(), campo("conta"));

    // The bank "?": the bank table; the limit row cannot be chosen.
    clica("banco");
    EXPECT_EQ(painel(), QStringLiteral("fram_sel_recpag"));
    // The "?" list holds one row per entry of the bank table.
    EXPECT_EQ(sel()->count(), app::estado().tabela_bancos.size());
    captura_ecra(QStringLiteral("bancos"));
    // With nothing current, confirming the list is refused with "Seleccione o banco".
    sel()->clearSelection();
    sel()->setCurrentItem(nullptr);
    ui.mensagens.clear();
    clica_sel();
    EXPECT_EQ(ui.textos(), QStringList{QStringLiteral("Seleccione o banco")});
    // Choosing 0902 fills the bank, sets the branch to 0000 and puts the focus on the branch.
    const auto grupo = sel()->findItems(QStringLiteral("0902"), Qt::MatchStartsWith);
    ASSERT_FALSE(grupo.isEmpty());
    sel()->setCurrentItem(grupo.first());
    clica_sel();
    EXPECT_EQ(painel(), QStringLiteral("fram_linha_recpag"));
    EXPECT_EQ(campo("banco")->text(), QStringLiteral("0902"));
    EXPECT_EQ(campo("balcao")->text(), QStringLiteral("0000"));
    EXPECT_EQ(QApplication::focusWidget(), campo("balcao"));

    // A bank that is not in the table is named when the branch is reached.
    ui.mensagens.clear();
    // The bank is checked when the focus leaves it: 0999 is reported on moving to the branch.
    campo("banco")->setText(QStringLiteral("0999"));
    campo("banco")->setFocus();
    campo("balcao")->setFocus();
    EXPECT_EQ(ui.textos(), QStringList{QStringLiteral("O Banco que inseriu não é válido.")});

    // Enter in the references moves on; the amount is rewritten on leaving.
    campo("ref1")->setFocus();
    QTest::keyClick(campo("ref1"), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), campo("ref2"));
    QTest::keyClick(campo("ref2"), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), campo("importancia"));
    // "1a2,5" keeps 12,5, and leaving the field rewrites it as 12,50.
    QTest::keyClicks(campo("importancia"), QStringLiteral("1a2,5"));
    campo("ref1")->setFocus();
    EXPECT_EQ(campo("importancia")->text(), QStringLiteral("12,50"));

    // The checks of "&Ok", each sending the focus to its field.
    const struct {
        const char* codigo;
        const char* banco;
        const char* conta;
        const char* montante;
        QString mensagem;
        const char* foco;
    } casos[] = {
        {"", "0035", "1", "1", QStringLiteral("Preencha o código do fornecedor."), "codigo"},
        {"X1", "0999", "1", "1", QStringLiteral("Não existe o código de banco"), "banco"},
        {"X1", "0035", "", "1", QStringLiteral("Introduza o número da conta"), "conta"},
        {"X1", "0035", "1", "", QStringLiteral("Importância não preenchida ou de valor negativo!"),
         "importancia"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        campo("codigo")->setText(QLatin1String(c.codigo));
        campo("banco")->setText(QLatin1String(c.banco));
        campo("balcao")->setText(QStringLiteral("0001"));
        campo("conta")->setText(QLatin1String(c.conta));
        campo("ckdg")->setText(
            banking::calcula_nib(QStringLiteral("00350001") + app::lpad(QLatin1String(c.conta), 11, u"0")));
        campo("importancia")->setText(QLatin1String(c.montante));
        campo("ref2")->setFocus();
        ui.mensagens.clear();
        clica("ok_linha");
        EXPECT_EQ(ui.textos(), QStringList{c.mensagem});
        EXPECT_EQ(painel(), QStringLiteral("fram_linha_recpag"));
        EXPECT_EQ(QApplication::focusWidget(), campo(c.foco));
    }
    // Cancelling returns to the base panel, re-enables "inserir" and adds no line.
    clica("cancelar_linha");
    EXPECT_EQ(painel(), QStringLiteral("fram_recpag"));
    EXPECT_TRUE(botao("inserir")->isEnabled());
    EXPECT_EQ(grelha()->linhas(), 0);
}

// The supplier list behind the code's "?": a chosen supplier fills the line panel.
TEST_F(OrderScreens, SupplierChosenFromTheList) {
    abre_ecra<orders::frm_rec_ord_pag>();
    terceiro(QStringLiteral("F1"), QStringLiteral("Primeiro"), QStringLiteral("1"));
    terceiro(QStringLiteral("F2"), QStringLiteral("Segundo"), QStringLiteral("7,25"), QStringLiteral("R2"));
    clica("inserir");
    // The code's "?" opens the supplier list of the company, F1 and F2. Column 16 of that list is
    // headed "Empresa".
    clica("codigo");
    EXPECT_EQ(painel(), QStringLiteral("fram_lista_recpag"));
    EXPECT_EQ(coluna(1, grelha("tbl")), (QStringList{QStringLiteral("F1"), QStringLiteral("F2")}));
    EXPECT_EQ(grelha("tbl")->model()->headerData(16, Qt::Horizontal).toString(), QStringLiteral("Empresa"));
    captura_ecra(QStringLiteral("fornecedores"));
    // Confirming with no row clicked returns with the code left empty.
    clica("ok_lista");
    EXPECT_EQ(painel(), QStringLiteral("fram_linha_recpag"));
    EXPECT_EQ(campo("codigo")->text(), QString());

    clica("codigo");
    // Row 1 is F2. Choosing it fills code, reference, amount and padded account from the record.
    clica_linha(grelha("tbl"), 1);
    clica("ok_lista");
    EXPECT_EQ(campo("codigo")->text(), QStringLiteral("F2"));
    EXPECT_EQ(campo("ref1")->text(), QStringLiteral("R2"));
    EXPECT_EQ(campo("importancia")->text(), QStringLiteral("7,25"));
    EXPECT_EQ(campo("conta")->text(), QStringLiteral("00000000002"));
    // Read already: confirming asks nothing.
    clica("ok_linha");
    EXPECT_TRUE(ui.mensagens.empty()) << ui.textos().join(u'|').toStdString();
    EXPECT_EQ(grelha()->valor(0, 1), QStringLiteral("F2"));
}

TEST_F(OrderScreens, OrderingAccountPanelRules) {
    abre_ecra<orders::frm_rec_ord_pag>();
    nova_linha(QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("1"));
    clica("gravar");
    ui.mensagens.clear();
    // Confirming before an operation code is chosen is refused.
    clica("ok_ordenante");
    EXPECT_EQ(ui.textos(), QStringList{QStringLiteral("Especifique um código operativo.")});

    // The bank "?" lists the group's banks.
    clica("banco_ord");
    EXPECT_EQ(sel()->count(), app::estado().tabela_bancos_grupo.size());
    sel()->setCurrentRow(2);
    clica_sel();
    EXPECT_EQ(ord("banco")->text(), QStringLiteral("0903"));
    EXPECT_EQ(ord("balc")->text(), QStringLiteral("0000"));
    EXPECT_EQ(QApplication::focusWidget(), ord("balc"));

    ui.mensagens.clear();
    // 0035 is outside the group and is reported when the focus leaves the bank.
    ord("banco")->setText(QStringLiteral("0035"));
    ord("banco")->setFocus();
    ord("balc")->setFocus();
    EXPECT_EQ(ui.textos(), QStringList{QStringLiteral("O Banco que inseriu não pertence ao Grupo VRZ.")});

    // Leaving wrong check digits names them; right ones say nothing.
    ui.mensagens.clear();
    ord("banco")->setText(QStringLiteral("0901"));
    ord("balc")->setText(QStringLiteral("0000"));
    ord("cont")->setText(conta_ordenante);
    // Wrong check digits are reported when the focus leaves them. After they are corrected,
    // leaving again adds no message, so the count stays at one.
    ord("ck")->setText(ckdg_errado());
    ord("ck")->setFocus();
    txt("nome")->setFocus();
    EXPECT_EQ(ui.textos(), QStringList{QStringLiteral("NIB incorrecto.")});
    ord("ck")->setText(banking::calcula_nib(QStringLiteral("09010000") + conta_ordenante));
    ord("ck")->setFocus();
    txt("nome")->setFocus();
    EXPECT_EQ(ui.mensagens.size(), 1u);

    // Enter in the name goes to the date, Enter in the date confirms.
    clica("codope");
    // The eighth row of the operation list gives code "08".
    sel()->setCurrentRow(7);
    clica_sel();
    EXPECT_EQ(txt("codope")->text(), QStringLiteral("08"));
    txt("nome")->setFocus();
    // With the name empty, Enter in the name moves to the date. Enter in the date confirms the
    // panel, which refuses the empty name and returns the focus to it.
    txt("nome")->setText(QString());
    ui.mensagens.clear();
    QTest::keyClick(txt("nome"), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), txt("data"));
    QTest::keyClick(txt("data"), Qt::Key_Return);
    EXPECT_EQ(ui.textos(), QStringList{QStringLiteral("Especifique o nome do ordenante.")});
    EXPECT_EQ(QApplication::focusWidget(), txt("nome"));

    // "&Cancelar" empties the bank and the check digits.
    clica("cancelar_ordenante");
    EXPECT_EQ(painel(), QStringLiteral("fram_recpag"));
    EXPECT_EQ(ord("banco")->text(), QString());
    EXPECT_EQ(ord("ck")->text(), QString());
    EXPECT_TRUE(botao("gravar")->isEnabled());
}

// Salaries: every record carries 08, the employee's name never reaches the file, and names
// longer than 27 characters are cut when all employees are loaded.
TEST_F(OrderScreens, SalaryFile) {
    // Salary screen: window code "049" and a ten-column grid. The employee's name is shown in
    // column 2, and the amount in column 5.
    abre_ecra<orders::frm_rec_ord_sal>();
    EXPECT_EQ(w()->windowTitle(), QStringLiteral("Ordens de Salários"));
    EXPECT_EQ(app::estado().janela_activa, QStringLiteral("049"));
    EXPECT_EQ(filho<QRadioButton>(QStringLiteral("opt_todos_recsal2"))->text(),
              QStringLiteral("Processamento de todos os Empregados"));
    EXPECT_EQ(filho<QLabel>(QStringLiteral("lbl_recomendado_recsal2"))->text(),
              QStringLiteral("Local recomendado ") + app() + QStringLiteral("/TRANSFER/SALARIOS :"));
    EXPECT_EQ(grelha()->model()->columnCount(), 10);
    const QString longo = QStringLiteral("Maria da Conceição Gonçalves d'Oliveira");
    // A name of more than 27 characters is cut to 27 when all employees are loaded. Amounts 1500
    // and 900,5 show as 1500,00 and 900,50.
    terceiro(QStringLiteral("E1"), longo, QStringLiteral("1500"), QStringLiteral("Salário Dezembro"));
    terceiro(QStringLiteral("E2"), QStringLiteral("João"), QStringLiteral("900,5"), QStringLiteral("Sal"));
    filho<QRadioButton>(QStringLiteral("opt_todos_recsal2"))->click();
    EXPECT_TRUE(ui.mensagens.empty()) << ui.textos().join(u'|').toStdString();
    EXPECT_EQ(coluna(2), (QStringList{longo.left(27), QStringLiteral("João")}));
    EXPECT_EQ(coluna(5), (QStringList{QStringLiteral("1500,00"), QStringLiteral("900,50")}));
    captura_ecra(QStringLiteral("base_carregada"));

    // A new employee written back with the name.
    nova_linha(QStringLiteral("E3"), QStringLiteral("3"), QStringLiteral("10"), QStringLiteral("Extra"),
               Resposta::Sim);
    EXPECT_EQ(ui.mensagens.back().titulo, QStringLiteral("Gravar Funcionário"));
    EXPECT_TRUE(linhas(QStringLiteral("pessoal")).contains(QStringLiteral("E3|1|Nome de E3")));
    clica("inserir");
    // On the salary screen the code field shows "0" as its placeholder, and the name field takes
    // up to 35 characters.
    EXPECT_EQ(campo("codigo")->placeholderText(), QStringLiteral("0"));
    EXPECT_EQ(campo("nome")->maxLength(), 35);
    captura_ecra(QStringLiteral("linha"));
    ui.mensagens.clear();
    // An empty code gets the salary wording of the message.
    clica("ok_linha");
    EXPECT_EQ(ui.textos(), QStringList{QStringLiteral("Introduza o código do Pessoal.")});
    clica("cancelar_linha");
    ui.mensagens.clear();
    clica("alterar");
    EXPECT_EQ(ui.textos(), QStringList{QStringLiteral("Posicione o cursor no registo a alterar.")});

    // The operation code is 08 and cannot be chosen; an empty account is refused; wrong
    // check digits pass once "NIB incorrecto." was shown on leaving them.
    clica("gravar");
    EXPECT_EQ(txt("codope")->text(), QStringLiteral("08"));
    EXPECT_FALSE(botao("codope")->isVisibleTo(w()));
    EXPECT_EQ(QApplication::focusWidget(), ord("banco"));
    ord("banco")->setText(QStringLiteral("0901"));
    ord("balc")->setText(QStringLiteral("0000"));
    ord("ck")->setText(ckdg_errado());
    txt("data")->setText(QStringLiteral("2026-12-11"));
    ui.mensagens.clear();
    // The account is still empty, so confirming is refused and the focus goes to the account.
    clica("ok_ordenante");
    EXPECT_EQ(ui.textos(), QStringList{QStringLiteral("Especifique a conta.")});
    EXPECT_EQ(QApplication::focusWidget(), ord("cont"));
    ord("cont")->setText(conta_ordenante);
    // Leaving the wrong check digits shows "NIB incorrecto.". Once that message has been shown,
    // the next "ok_ordenante" goes on to the save panel. Messages were not cleared, so both texts
    // are listed.
    ord("ck")->setFocus();
    txt("nome")->setFocus();
    captura_ecra(QStringLiteral("ordenante"));
    clica("ok_ordenante");
    EXPECT_EQ(ui.textos(),
              (QStringList{QStringLiteral("Especifique a conta."), QStringLiteral("NIB incorrecto.")}));
    EXPECT_EQ(painel(), QStringLiteral("fram_gravar_recsal2"));

    ui.respostas.push_back(Resposta::Nao);
    clica("ok_gravar");
    const QString ficheiro = app("TRANSFER/SALARIOS/26121001.sal");
    const QByteArray bytes = le(ficheiro);
    const QList<QByteArray> r = registos(bytes);
    // Header, three details (E1, E2, E3) and a trailer, each carrying operation code 08.
    ASSERT_EQ(r.size(), 5);
    EXPECT_EQ(files::le_cabecalho_ps2(r[0]).codope.toByteArray(), "08");
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(files::le_detalhe_ps2(r[i]).codope.toByteArray(), "08");
    EXPECT_EQ(files::le_total_ps2(r[4]).codope.toByteArray(), "08");
    // Accents are dropped from the reference. No employee name reaches the file.
    EXPECT_EQ(files::le_detalhe_ps2(r[1]).referencia1.toByteArray(),
              QByteArray("Salario Dezembro").leftJustified(20, ' '));
    EXPECT_FALSE(bytes.contains("Maria")) << bytes.toStdString();
    EXPECT_FALSE(bytes.contains("Nome de"));
    // 1500,00 + 900,50 + 10,00 = 2410,50, that is 241050 cents padded to 13 digits.
    EXPECT_EQ(files::le_total_ps2(r[4]).total.toByteArray(), "0000000241050");
    // The header's check digits are computed from the ordering account, never taken as typed.
    valida(ficheiro);
}

// 10 000 suppliers: 9 998 lines, the limit told once, and no room for another line.
TEST_F(OrderScreens, TenThousandSuppliersFillTheList) {
    {
        // 10 000 supplier records of amount 1, written in a single grava_registos call.
        std::vector<parties::Registo> rs;
        for (int i = 1; i <= 10000; ++i) {
            parties::Registo r =
                registo(QStringLiteral("F%1").arg(i), QStringLiteral("Fornecedor %1").arg(i));
            r.importancia = QStringLiteral("1");
            rs.push_back(r);
        }
        db::clsBaseDados bd;
        ASSERT_TRUE(abre(bd));
        ASSERT_TRUE(parties::grava_registos(bd, parties::tabela_fornecedores(), 1, rs,
                                            std::vector<bool>(rs.size(), false))
                        .gravado);
    }
    abre_ecra<orders::frm_rec_ord_pag>();
    filho<QRadioButton>(QStringLiteral("opt_todos_recpag"))->click();
    // The load stops at 9998 rows and reports the limit once. The last row is numbered "9998", so
    // numbers grow past three digits.
    EXPECT_EQ(ui.textos(), QStringList{QStringLiteral("Excedeu o limite de fornecedores.")});
    ASSERT_EQ(grelha()->linhas(), 9998);
    EXPECT_EQ(grelha()->valor(9997, 0), QStringLiteral("9998"));
    EXPECT_TRUE(visivel("gravar"));

    ui.mensagens.clear();
    // With the list full, "inserir" is refused, naming the maximum, and the base panel stays in
    // front.
    clica("inserir");
    EXPECT_EQ(ui.textos(), QStringList{QStringLiteral("A lista já tem o número máximo de linhas (9998).")});
    EXPECT_EQ(painel(), QStringLiteral("fram_recpag"));

    // The last row alters like any other.
    clica_linha(grelha(), 9997);
    clica("alterar");
    EXPECT_EQ(campo("codigo")->text(), grelha()->valor(9997, 1));
    campo("importancia")->setText(QStringLiteral("2"));
    ui.respostas.push_back(Resposta::Nao);
    clica("ok_linha");
    EXPECT_EQ(grelha()->valor(9997, 4), QStringLiteral("2,00"));
    // 9997 lines of 100 cents plus one of 200: 999700 + 200 = 999900 cents.
    EXPECT_EQ(w()->lista().total_centimos(), 9997 * 100 + 200);
}

} // namespace
