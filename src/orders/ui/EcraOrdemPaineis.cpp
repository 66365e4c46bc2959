// The order screens' panels and their wiring; the behaviour is in EcraOrdem.cpp and
// EcraOrdemGravacao.cpp.

#include "orders/ui/EcraOrdem.h"

#include "app/Estado.h"
#include "app/ui/Icones.h"
#include "app/ui/CamposNib.h"
#include "app/ui/GrelhaMarcavel.h"
#include "app/ui/PainelSelBanco.h"
#include "app/ui/Servicos.h"
#include "parties/Terceiros.h"
#include "sdd/ui/GrelhaRad.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace quorvel::orders {

namespace {

// The width that a field of that many characters needs.
int largura_campo(const QWidget* w, int caracteres) {
    // Two extra characters of '0' plus 8 pixels. A 4-character field measures "000000" in the
    // widget's own font, then adds 8.
    return w->fontMetrics().horizontalAdvance(QString(caracteres + 2, u'0')) + 8;
}

// The leading stretch pushes the buttons to the right, in the order given. The layout has no
// parent until the caller adds it.
QHBoxLayout* linha_botoes(std::initializer_list<QPushButton*> botoes) {
    auto* l = new QHBoxLayout;
    l->addStretch();
    for (QPushButton* b : botoes)
        l->addWidget(b);
    return l;
}

} // namespace

QPushButton* EcraOrdem::botao(QWidget* pai, const QString& nome, const QString& texto) {
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    // With auto-default off, a focused button does not take Enter. The only default is the one
    // liga sets on "&Alterar" while a line is marked.
    b->setAutoDefault(false);
    if (texto == u"?")
        b->setFixedWidth(28);
    return b;
}

QLineEdit* EcraOrdem::campo(QWidget* pai, const QString& nome, int limite) {
    auto* c = new QLineEdit(pai);
    c->setObjectName(nome);
    // The limit caps both what can be typed and, through largura_campo, the field's width.
    c->setMaxLength(limite);
    c->setFixedWidth(largura_campo(c, limite));
    // Every field's events pass through EcraOrdem::eventFilter before the field's own handling.
    c->installEventFilter(this);
    return c;
}

QLabel* EcraOrdem::etiqueta(QWidget* pai, const QString& nome, const QString& texto, bool de_nib) {
    auto* l = new QLabel(texto, pai);
    l->setObjectName(nome);
    // The NIB captions are painted on a coloured ground: their text keeps off its edges.
    if (de_nib)
        l->setMargin(3);
    (de_nib ? m_etiquetas_nib : m_etiquetas) << l;
    return l;
}

void EcraOrdem::monta() {
    m_paineis = new QStackedWidget(this);
    m_paineis->setObjectName(QStringLiteral("stk_") + m_d.sufixo);
    (new QVBoxLayout(this))->addWidget(m_paineis);
    // A braced list is evaluated left to right, so the panels enter the stack in this order: base
    // first, then line, list, selection, ordering account, accounts and destination.
    for (QGroupBox* p : {monta_base(), monta_linha(), monta_lista(), monta_sel(), monta_ordenante(),
                         monta_contas(), monta_gravar()}) {
        m_paineis->addWidget(p);
        m_paineis_titulo << p;
    }
    // Only direct-debit kinds get the RAD panel. Otherwise m_painel_rad and m_rad stay null, which
    // liga and cfg respect.
    if (m_o.debito_directo) {
        m_painel_rad = painel_grelha(QStringLiteral("rad"), QStringLiteral("Base de Dados RAD"), m_rad, m_ok_rad,
                                     m_cancelar_rad);
        m_rad->setObjectName(QStringLiteral("gd_rad_") + m_d.sufixo);
        m_paineis->addWidget(m_painel_rad);
        m_paineis_titulo << m_painel_rad;
    }
    // liga must run after every panel exists, since it connects their buttons and grids.
    liga();
    // Wide enough for every column of the order list, as far as the screen allows.
    int largura = 80;
    for (int c = 0; c < m_grelha->model()->columnCount(); ++c)
        largura += m_grelha->columnWidth(c);
    if (const QScreen* ecra = QGuiApplication::primaryScreen())
        largura = std::min(largura, ecra->availableGeometry().width() - 40);
    resize(std::max(940, largura), 560);
}

QGroupBox* EcraOrdem::monta_base() {
    const QString s = m_d.sufixo;
    m_base = new QGroupBox(m_d.titulo_base, m_paineis);
    m_base->setObjectName(QStringLiteral("fram_") + s);
    m_todos = new QRadioButton(m_d.opcao_todos, m_base);
    m_todos->setObjectName(QStringLiteral("opt_todos_") + s);
    m_grelha = new app::GrelhaMarcavel(m_base);
    m_grelha->setObjectName(QStringLiteral("gd_") + s);
    // The grid is numbered, so column 0 holds the line number and the kind's field c sits in
    // column c + 1. Hence the heading at c - 1 below and the hidden column int(c) + 1.
    m_grelha->define_numerada(true);
    const QStringList cabecalhos = m_o.cabecalhos();
    m_grelha->define_colunas(cabecalhos);
    // Columns as wide as what they hold: the line number, then the fields.
    QList<int> limites{4};
    for (const CampoLinha& c : m_o.campos)
        limites << c.largura;
    for (int c = 0; c < limites.size(); ++c) {
        const QString cabecalho = c == 0 ? QString() : cabecalhos.value(c - 1);
        // Each column takes the larger of its heading's text plus 24 pixels and the width its
        // character count needs.
        const int texto = m_grelha->fontMetrics().horizontalAdvance(cabecalho) + 24;
        m_grelha->setColumnWidth(c, std::max(texto, largura_campo(m_grelha, limites[c])));
    }
    // The normalised reference means nothing to a company without a creditor identification.
    if (m_o.debito_directo && m_credor.isEmpty())
        for (size_t c = 0; c < m_o.campos.size(); ++c)
            if (m_o.campos[c].campo == &LinhaOrdem::referencia_normalizada)
                m_grelha->setColumnHidden(int(c) + 1, true);
    // Only the insertion button's text varies by kind. The other four are the same on every
    // screen.
    m_inserir = botao(m_base, QStringLiteral("cmd_inserir_") + s, m_d.texto_inserir);
    m_alterar = botao(m_base, QStringLiteral("cmd_alterar_") + s, QStringLiteral("&Alterar"));
    m_eliminar = botao(m_base, QStringLiteral("cmd_eliminar_") + s, QStringLiteral("&Eliminar"));
    m_gravar = botao(m_base, QStringLiteral("cmd_gravar_") + s, QStringLiteral("&Gravar"));
    m_sair = botao(m_base, QStringLiteral("cmd_sair_") + s, QStringLiteral("&Sair"));
    auto* l = new QVBoxLayout(m_base);
    l->addWidget(m_todos);
    l->addWidget(m_grelha, 1);
    l->addLayout(linha_botoes({m_inserir, m_alterar, m_eliminar, m_gravar, m_sair}));
    return m_base;
}

QGroupBox* EcraOrdem::monta_linha() {
    const QString s = m_d.sufixo;
    const QString p = QStringLiteral("slb_") + s + u'_';
    const QString e = QStringLiteral("lbl_") + s + u'_';
    m_painel_linha = new QGroupBox(QStringLiteral("Inserção de registos"), m_paineis);
    m_painel_linha->setObjectName(QStringLiteral("fram_linha_") + s);
    QWidget* w = m_painel_linha;

    // Each field takes what the kind's line field takes.
    const auto limite = [this](const char* nome) { return m_o.campo(QLatin1String(nome))->limite; };
    // The code field is named after m_d.nome_codigo: slb_reccob_cliente for collections,
    // slb_<s>_codigo otherwise.
    m_codigo = campo(w, p + m_d.nome_codigo, limite("codigo"));
    m_codigo_sel = botao(w, QStringLiteral("cmd_codigo_") + s, QStringLiteral("?"));
    // m_nome exists only for kinds with the name on the line. It stays null otherwise, and the
    // layout below checks it.
    if (m_o.nome_na_linha) {
        // The employee code reads "0" while nothing is typed.
        m_codigo->setPlaceholderText(QStringLiteral("0"));
        m_nome = campo(w, p + QStringLiteral("nome"), limite("nome"));
    }
    m_banco = campo(w, p + QStringLiteral("banco"), limite("banco"));
    m_banco_sel = botao(w, QStringLiteral("cmd_banco_") + s, QStringLiteral("?"));
    m_balcao = campo(w, p + QStringLiteral("balcao"), limite("balcao"));
    m_conta = campo(w, p + QStringLiteral("conta"), limite("conta"));
    // The check-digit field takes the limit of the line's chdgt field.
    m_ckdg = campo(w, p + QStringLiteral("ckdg"), limite("chdgt"));
    m_ref1 = campo(w, p + QStringLiteral("ref1"), limite("referencia1"));
    if (m_o.debito_directo) {
        // Under a creditor identification the internal reference is the debtor's reference in
        // the scheme: 11 digits, shown beside it in its normalised form.
        if (!m_credor.isEmpty()) {
            // The limit and width set by campo are overridden here, so the kind's referencia1
            // limit no longer applies.
            m_ref1->setMaxLength(11);
            m_ref1->setFixedWidth(largura_campo(m_ref1, 11));
            // "[0-9]*" accepts only digits and allows an empty field.
            m_ref1->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_ref1));
        }
        // Created for every direct-debit kind, even without a creditor identification, so
        // m_ref_norm is non-null exactly when debito_directo holds.
        m_ref_norm = campo(w, p + QStringLiteral("ref_norm"), 11);
        m_ref_norm->setReadOnly(true);
        m_ref_norm->setFocusPolicy(Qt::NoFocus);
        m_ref_norm->setToolTip(QStringLiteral("Referência normalizada para SDD"));
        // The button has no text, only an icon, so it does not get the 28-pixel width that botao
        // gives "?" buttons.
        m_rad_sel = botao(w, QStringLiteral("cmd_rad_") + s, QString());
        m_rad_sel->setIcon(app::icone(app::FormaIcone::BaseDados, u'R'));
        m_rad_sel->setToolTip(
            QStringLiteral("Permite visualizar Base de Dados RAD, para selecção da Referência e do NIB do Devedor"));
        // Without a creditor identification both stay hidden but still exist, and liga connects
        // them all the same.
        m_ref_norm->setVisible(!m_credor.isEmpty());
        m_rad_sel->setVisible(!m_credor.isEmpty());
    }
    m_ref2 = campo(w, p + QStringLiteral("ref2"), limite("referencia2"));
    m_importancia = campo(w, p + QStringLiteral("importancia"), limite("importancia"));
    // Only the characters are restricted, not their arrangement. "1.2,3" passes the validator.
    m_importancia->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,.]*")), m_importancia));
    // The currency is read from the application state once, when the panel is built.
    m_moeda = etiqueta(w, QStringLiteral("lbl_moeda_") + s, app::estado().moeda);
    // Parented to the screen, so it lives as long as the four fields it ties together.
    new app::CamposNib(m_banco, m_balcao, m_conta, m_ckdg, app::OpcoesNib{true, false}, this);

    auto* g = new QGridLayout;
    int r = 0;
    // Each call fills one row: the caption in column 0, the widgets packed left in column 1 by the
    // trailing stretch, then r moves on.
    const auto poe = [&](QLabel* legenda, std::initializer_list<QWidget*> ws) {
        g->addWidget(legenda, r, 0, Qt::AlignLeft);
        auto* h = new QHBoxLayout;
        for (QWidget* x : ws)
            h->addWidget(x);
        h->addStretch();
        g->addLayout(h, r++, 1);
    };
    poe(etiqueta(w, e + QStringLiteral("codigo"), m_d.legenda_codigo), {m_codigo, m_codigo_sel});
    if (m_nome)
        poe(etiqueta(w, e + QStringLiteral("nome"), QStringLiteral("Nome")), {m_nome});
    poe(etiqueta(w, e + QStringLiteral("banco"), QStringLiteral("Banco"), true),
        {m_banco, m_banco_sel, etiqueta(w, e + QStringLiteral("balcao"), QStringLiteral("Balcão"), true),
         m_balcao, etiqueta(w, e + QStringLiteral("conta"), QStringLiteral("Conta"), true), m_conta,
         etiqueta(w, e + QStringLiteral("ckdg"), QStringLiteral("Ck.Dg."), true), m_ckdg});
    // The reference captions come from the kind's field definitions, like the limits above.
    const auto legenda = [this](const char* nome) { return m_o.campo(QLatin1String(nome))->legenda; };
    // A non-null m_ref_norm means a direct-debit kind, whose reference row also carries the
    // normalised reference and the RAD button.
    if (m_ref_norm)
        poe(etiqueta(w, e + QStringLiteral("ref1"), legenda("referencia1")), {m_ref1, m_ref_norm, m_rad_sel});
    else
        poe(etiqueta(w, e + QStringLiteral("ref1"), legenda("referencia1")), {m_ref1});
    poe(etiqueta(w, e + QStringLiteral("ref2"), legenda("referencia2")), {m_ref2});
    poe(etiqueta(w, e + QStringLiteral("importancia"), QStringLiteral("Importância")),
        {m_importancia, m_moeda});
    // 150 pixels, the same minimum as the ordering panel's caption column.
    g->setColumnMinimumWidth(0, 150);

    m_ok_linha = botao(w, QStringLiteral("cmd_ok_linha_") + s, QStringLiteral("&Ok"));
    m_cancelar_linha = botao(w, QStringLiteral("cmd_cancelar_linha_") + s, QStringLiteral("&Cancelar"));
    auto* l = new QVBoxLayout(w);
    l->addLayout(g);
    l->addStretch();
    l->addLayout(linha_botoes({m_ok_linha, m_cancelar_linha}));
    return m_painel_linha;
}

QGroupBox* EcraOrdem::painel_grelha(const QString& nome, const QString& titulo, app::GrelhaMarcavel*& grelha,
                                    QPushButton*& ok, QPushButton*& cancelar) {
    const QString s = m_d.sufixo;
    auto* painel = new QGroupBox(titulo, m_paineis);
    painel->setObjectName(QStringLiteral("fram_") + nome + u'_' + s);
    grelha = new app::GrelhaMarcavel(painel);
    ok = botao(painel, QStringLiteral("cmd_ok_") + nome + u'_' + s, QStringLiteral("&Ok"));
    cancelar = botao(painel, QStringLiteral("cmd_cancelar_") + nome + u'_' + s, QStringLiteral("&Cancelar"));
    auto* l = new QVBoxLayout(painel);
    l->addWidget(grelha, 1);
    l->addLayout(linha_botoes({ok, cancelar}));
    return painel;
}

QGroupBox* EcraOrdem::monta_lista() {
    m_painel_lista =
        painel_grelha(QStringLiteral("lista"), m_d.titulo_lista, m_terceiros, m_ok_lista, m_cancelar_lista);
    m_terceiros->setObjectName(QStringLiteral("tbl_") + m_d.sufixo);
    // The master screen's columns; the company is not shown here.
    const parties::Tabela& t = *m_o.tabela;
    // Only kinds with the name on the line drop the table's last heading. The others show every
    // heading.
    m_terceiros->define_colunas(m_o.nome_na_linha ? t.cabecalhos.mid(0, t.cabecalhos.size() - 1) : t.cabecalhos);
    return m_painel_lista;
}

// One selection panel serves the line's bank, the ordering bank and the operation code. m_selecao
// records which one opened it.
QGroupBox* EcraOrdem::monta_sel() {
    m_painel_sel = new QGroupBox(QStringLiteral("Selecção"), m_paineis);
    m_painel_sel->setObjectName(QStringLiteral("fram_sel_") + m_d.sufixo);
    m_sel = new app::PainelSelBanco(QStringLiteral("Código   Descrição"), m_painel_sel);
    (new QVBoxLayout(m_painel_sel))->addWidget(m_sel);
    return m_painel_sel;
}

QGroupBox* EcraOrdem::monta_ordenante() {
    const QString s = m_d.sufixo;
    const QString e = QStringLiteral("lbl_ord_") + s + u'_';
    m_painel_ordenante = new QGroupBox(QStringLiteral("Selecção de Conta Ordenante"), m_paineis);
    m_painel_ordenante->setObjectName(QStringLiteral("fram_ordenante_") + s);
    QWidget* w = m_painel_ordenante;

    // Fixed limits follow: 2 for the operation code, then 4, 4 and 11 for the ordering NIB base
    // that verifica_ckdg_ordenante pads, and 2 for its check digits.
    m_codope = campo(w, QStringLiteral("txt_codope_") + s, 2);
    // Filled only through its "?" (salaries: always "08").
    m_codope->setReadOnly(true);
    m_codope_sel = botao(w, QStringLiteral("cmd_codope_") + s, QStringLiteral("?"));
    m_nibs = botao(w, QStringLiteral("cmd_nibs_") + s, QStringLiteral("NIB's:"));
    const QString p = QStringLiteral("sdit_") + s + u'_';
    m_ord_banco = campo(w, p + QStringLiteral("banco"), 4);
    m_ord_banco_sel = botao(w, QStringLiteral("cmd_banco_ord_") + s, QStringLiteral("?"));
    m_ord_balcao = campo(w, p + QStringLiteral("balc"), 4);
    m_ord_conta = campo(w, p + QStringLiteral("cont"), 11);
    m_ord_ckdg = campo(w, p + QStringLiteral("ck"), 2);
    // 20 characters for the ordering name, 10 for a date written as yyyy-mm-dd.
    m_ord_nome = campo(w, QStringLiteral("txt_nome_") + s, 20);
    m_data = campo(w, QStringLiteral("txt_data_") + s, 10);
    new app::CamposNib(m_ord_banco, m_ord_balcao, m_ord_conta, m_ord_ckdg, app::OpcoesNib{false, false},
                       this);

    auto* g = new QGridLayout;
    g->addWidget(etiqueta(w, e + QStringLiteral("codope"), QStringLiteral("Código Operativo")), 0, 0);
    auto* h = new QHBoxLayout;
    h->addWidget(m_codope);
    h->addWidget(m_codope_sel);
    h->addStretch();
    g->addLayout(h, 0, 1);
    // "NIB's:" stands in the caption column and opens the accounts panel in place of a caption.
    g->addWidget(m_nibs, 1, 0, Qt::AlignLeft);
    h = new QHBoxLayout;
    for (QWidget* x : std::initializer_list<QWidget*>{
             etiqueta(w, e + QStringLiteral("banco"), QStringLiteral("Banco"), true), m_ord_banco,
             m_ord_banco_sel, etiqueta(w, e + QStringLiteral("balcao"), QStringLiteral("Balcão"), true),
             m_ord_balcao, etiqueta(w, e + QStringLiteral("conta"), QStringLiteral("Conta"), true),
             m_ord_conta, etiqueta(w, e + QStringLiteral("ckdg"), QStringLiteral("Ck.Dg."), true),
             m_ord_ckdg})
        h->addWidget(x);
    h->addStretch();
    g->addLayout(h, 1, 1);
    g->addWidget(etiqueta(w, e + QStringLiteral("nome"), QStringLiteral("Nome Ordenante")), 2, 0);
    g->addWidget(m_ord_nome, 2, 1, Qt::AlignLeft);
    g->addWidget(etiqueta(w, e + QStringLiteral("data"), QStringLiteral("Data de Processamento")), 3, 0);
    h = new QHBoxLayout;
    h->addWidget(m_data);
    h->addWidget(etiqueta(w, e + QStringLiteral("dica_data"), QStringLiteral("(yyyy-mm-dd)")));
    h->addStretch();
    g->addLayout(h, 3, 1);
    g->setColumnMinimumWidth(0, 150);

    m_ok_ordenante = botao(w, QStringLiteral("cmd_ok_ordenante_") + s, QStringLiteral("&Ok"));
    m_cancelar_ordenante =
        botao(w, QStringLiteral("cmd_cancelar_ordenante_") + s, QStringLiteral("&Cancelar"));
    auto* l = new QVBoxLayout(w);
    l->addLayout(g);
    l->addStretch();
    l->addLayout(linha_botoes({m_ok_ordenante, m_cancelar_ordenante}));
    return m_painel_ordenante;
}

QGroupBox* EcraOrdem::monta_contas() {
    m_painel_contas = painel_grelha(QStringLiteral("contas"), QStringLiteral("Contas"), m_contas, m_ok_contas,
                                    m_cancelar_contas);
    m_contas->setObjectName(QStringLiteral("gd_contas_") + m_d.sufixo);
    // These are the four headings of the accounts panel. abre_contas fills one row of bank,
    // branch, account and check digits per account.
    m_contas->define_colunas({QStringLiteral("Banco"), QStringLiteral("Balcão"), QStringLiteral("Conta"),
                              QStringLiteral("Ck.Dgt.")});
    return m_painel_contas;
}

QGroupBox* EcraOrdem::monta_gravar() {
    const QString s = m_d.sufixo;
    m_painel_gravar = new QGroupBox(QStringLiteral("Gravar Ficheiro"), m_paineis);
    m_painel_gravar->setObjectName(QStringLiteral("fram_gravar_") + s);
    QWidget* w = m_painel_gravar;
    QLabel* escolha = etiqueta(w, QStringLiteral("lbl_escolha_") + s, m_d.texto_escolha);
    // Built empty and word-wrapped, since a long folder path must fit beside "OK". Its text is set
    // outside this builder.
    m_recomendado = etiqueta(w, QStringLiteral("lbl_recomendado_") + s, QString());
    m_recomendado->setWordWrap(true);
    m_ok_gravar = botao(w, QStringLiteral("cmd_ok_gravar_") + s, QStringLiteral("OK"));
    QLabel* outro = etiqueta(w, QStringLiteral("lbl_outro_") + s, QStringLiteral(" Outro Local :"));
    m_browse = botao(w, QStringLiteral("cmd_browse_") + s, QStringLiteral("Browse"));
    m_cancelar_gravar = botao(w, QStringLiteral("cmd_cancelar_gravar_") + s, QStringLiteral("&Cancelar"));

    auto* g = new QGridLayout;
    g->addWidget(escolha, 0, 0, 1, 2);
    g->addWidget(m_recomendado, 1, 0);
    g->addWidget(m_ok_gravar, 1, 1);
    g->addWidget(outro, 2, 0);
    g->addWidget(m_browse, 2, 1);
    // Column 0 stretches, which keeps "OK" and "Browse" in a narrow column at the right.
    g->setColumnStretch(0, 1);
    g->setVerticalSpacing(14);
    auto* l = new QVBoxLayout(w);
    l->addLayout(g);
    l->addStretch();
    l->addLayout(linha_botoes({m_cancelar_gravar}));
    return m_painel_gravar;
}

void EcraOrdem::liga() {
    connect(m_todos, &QRadioButton::clicked, this, &EcraOrdem::processa_todos);
    connect(m_inserir, &QPushButton::clicked, this, &EcraOrdem::inserir);
    connect(m_alterar, &QPushButton::clicked, this, &EcraOrdem::alterar);
    connect(m_eliminar, &QPushButton::clicked, this, &EcraOrdem::eliminar);
    connect(m_gravar, &QPushButton::clicked, this, &EcraOrdem::gravar);
    connect(m_sair, &QPushButton::clicked, this, &QWidget::close);
    // A marked line switches the base buttons on and makes "&Alterar" the default, so Enter alters
    // the marked line.
    connect(m_grelha, &app::GrelhaMarcavel::linhaMarcada, this, [this] {
        activa_botoes(true);
        m_alterar->setDefault(true);
    });
    // Unmarking only drops the default. The buttons stay as they are.
    connect(m_grelha, &app::GrelhaMarcavel::linhaDesmarcada, this, [this] { m_alterar->setDefault(false); });
    // Activating a line, as a double-click does, alters it just as the button would.
    connect(m_grelha, &app::GrelhaMarcavel::activada, this, &EcraOrdem::alterar);

    connect(m_ok_linha, &QPushButton::clicked, this, &EcraOrdem::confirma_linha);
    // Cancelling the line panel and cancelling the destination panel both switch the base buttons
    // back on before the base panel returns.
    connect(m_cancelar_linha, &QPushButton::clicked, this, [this] {
        activa_botoes(true);
        mostra_base();
    });
    connect(m_codigo_sel, &QPushButton::clicked, this, &EcraOrdem::abre_lista);
    connect(m_banco_sel, &QPushButton::clicked, this, [this] { abre_sel(Selecao::BancoLinha); });
    connect(m_ok_lista, &QPushButton::clicked, this, &EcraOrdem::lista_escolhida);
    connect(m_terceiros, &app::GrelhaMarcavel::activada, this, &EcraOrdem::lista_escolhida);
    // The line panel returns under its current title, so the insertion or alteration caption
    // survives a visit to the party list or the RAD panel.
    connect(m_cancelar_lista, &QPushButton::clicked, this, [this] { mostra_linha(m_painel_linha->title()); });
    // The selection panel answers with one of three signals: a chosen line, nothing to choose, or
    // cancel.
    connect(m_sel, &app::PainelSelBanco::escolhido, this, &EcraOrdem::sel_escolhida);
    connect(m_sel, &app::PainelSelBanco::sem_escolha, this, &EcraOrdem::sel_vazia);
    connect(m_sel, &app::PainelSelBanco::cancelado, this, &EcraOrdem::volta_da_sel);

    connect(m_codope_sel, &QPushButton::clicked, this, [this] { abre_sel(Selecao::Codope); });
    connect(m_ord_banco_sel, &QPushButton::clicked, this, [this] { abre_sel(Selecao::BancoOrdenante); });
    connect(m_nibs, &QPushButton::clicked, this, &EcraOrdem::abre_contas);
    connect(m_ok_ordenante, &QPushButton::clicked, this, &EcraOrdem::confirma_ordenante);
    connect(m_cancelar_ordenante, &QPushButton::clicked, this, &EcraOrdem::cancela_ordenante);
    connect(m_ok_contas, &QPushButton::clicked, this, &EcraOrdem::conta_escolhida);
    connect(m_contas, &app::GrelhaMarcavel::activada, this, &EcraOrdem::conta_escolhida);
    // Cancelling the accounts returns to the ordering panel with the focus on "NIB's:", as an
    // unmarked "&Ok" does.
    connect(m_cancelar_contas, &QPushButton::clicked, this, [this] { mostra_ordenante(m_nibs); });

    connect(m_ok_gravar, &QPushButton::clicked, this, &EcraOrdem::grava_recomendado);
    connect(m_browse, &QPushButton::clicked, this, &EcraOrdem::grava_outro);
    connect(m_cancelar_gravar, &QPushButton::clicked, this, [this] {
        activa_botoes(true);
        mostra_base();
    });

    // These widgets exist only for direct-debit kinds, so they are connected under the same
    // condition monta used to build them.
    if (m_o.debito_directo) {
        // Any change of the text, including rad_escolhida's setText, refreshes the normalised
        // reference.
        connect(m_ref1, &QLineEdit::textChanged, this, &EcraOrdem::normaliza_referencia);
        connect(m_rad_sel, &QPushButton::clicked, this, &EcraOrdem::abre_rad);
        connect(m_ok_rad, &QPushButton::clicked, this, &EcraOrdem::rad_escolhida);
        connect(m_rad, &app::GrelhaMarcavel::activada, this, &EcraOrdem::rad_escolhida);
        connect(m_cancelar_rad, &QPushButton::clicked, this, [this] { mostra_linha(m_painel_linha->title()); });
    }
}

// cfg_recpag / cfg_recsal2: the network's colours on captions, headings and labels.
void EcraOrdem::cfg() {
    const auto& e = app::estado();
    // Both colours go through cor_windows before use. Panel captions and grid headings take the
    // titles colour.
    const QColor titulos = app::cor_windows(e.cor_titulos);
    const QColor etiquetas = app::cor_windows(e.cor_etiquetas);
    for (QGroupBox* g : std::as_const(m_paineis_titulo))
        app::pinta_texto(g, titulos);
    // These three grids exist on every screen. The optional RAD grid is reformatted through
    // formata_grid_rad instead.
    for (app::GrelhaMarcavel* g : {m_grelha, m_terceiros, m_contas})
        g->define_cor_cabecalho(titulos);
    if (m_rad)
        sdd::formata_grid_rad(m_rad);
    for (QLabel* l : std::as_const(m_etiquetas_nib))
        app::pinta_fundo(l, titulos);
    for (QLabel* l : std::as_const(m_etiquetas))
        app::pinta_texto(l, etiquetas);
}

} // namespace quorvel::orders
