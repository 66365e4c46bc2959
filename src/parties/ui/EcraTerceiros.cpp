/*
 * Builds and drives a list screen for one parties table from a DescricaoEcra. The constructor
 * copies each field's limit and kind from the table's columns, lays out three stacked panels
 * (list, record and bank selection), then loads the list. An action goes from the list to the
 * record panel and ends in confirma, which opens its own connection and runs antes_da_verificacao,
 * verifica, antes_da_gravacao and grava_registo in that order, then reloads the list. Fields,
 * their lines and their captions are kept in hashes under chave, so one member always finds the
 * same widgets. Every database action opens the connection through abre, which closes the screen
 * when it fails.
 */
#include "parties/ui/EcraTerceiros.h"

#include "app/Estado.h"
#include "app/Mensagens.h"
#include "app/ui/Campos.h"
#include "app/ui/CamposNib.h"
#include "app/ui/GrelhaMarcavel.h"
#include "app/ui/PainelSelBanco.h"
#include "app/ui/Servicos.h"
#include "db/Gravacao.h"
#include "db/clsBaseDados.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace quorvel::parties {

namespace {

// autoDefault off keeps a button from becoming the default just because it has the focus; only the
// explicit setDefault calls decide what Enter presses.
QPushButton* botao(QWidget* pai, const QString& nome, const QString& texto) {
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    return b;
}

// The four NIB parts get their digit handling from CamposNib rather than aplica_so_digitos, and
// their captions go to m_etiquetas_nib, which are painted with the title colour as background.
bool e_nib(QString Registo::*m) {
    return m == &Registo::banco || m == &Registo::balcao || m == &Registo::conta || m == &Registo::chdgt;
}

} // namespace

// r is a fresh default record on every call, so a member always yields the same offset and two
// different members yield different keys.
QString EcraTerceiros::chave(QString Registo::*membro) {
    // Pointers to members have no hash; the field's offset in the record names it.
    const Registo r{};
    return QString::number(reinterpret_cast<quintptr>(&(r.*membro)) - reinterpret_cast<quintptr>(&r));
}

namespace {

// The screen's fields take their limits and kinds from the table's columns.
DescricaoEcra com_colunas(DescricaoEcra d) {
    // Taking limit and kind from coluna_de means the screen's entry limits and key filters follow
    // the same column rules that verifica and verifica_entrada apply.
    for (CampoEcra& c : d.campos) {
        const Coluna& coluna = coluna_de(*d.tabela, c.campo);
        c.limite = coluna.limite;
        c.tipo = coluna.tipo;
    }
    return d;
}

} // namespace

// m_empresa is captured once here, so every later action works on this company. The screen
// registers before the list loads, because carrega_lista may close the screen again.
EcraTerceiros::EcraTerceiros(DescricaoEcra descricao, QWidget* parent)
    : QWidget(parent), m_d(com_colunas(std::move(descricao))), m_empresa(db::empresa_dos_ecras()) {
    // For example, sufixo "manforn" gives "frm_manforn".
    setObjectName(QStringLiteral("frm_") + m_d.sufixo);
    setWindowTitle(m_d.titulo);
    monta();
    configura_cores();
    // These defaults show only until the first action: inserir clears every field, including these
    // two.
    campo(&Registo::cpostal2)->setText(QStringLiteral("000"));
    campo(&Registo::importancia)->setText(QStringLiteral("0,00"));
    app::regista_ecra_dados(m_d.codigo_ecra, this);
    m_aberto = carrega_lista();
    app::cursor_normal();
    mostra_lista();
}

EcraTerceiros::~EcraTerceiros() = default;

void EcraTerceiros::monta() {
    const QString s = m_d.sufixo;
    m_paineis = new QStackedWidget(this);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(m_paineis);

    // List panel.
    m_painel_lista = new QGroupBox(m_d.titulo, m_paineis);
    // An empty name in the description falls back to the default name given with it.
    const auto nome = [](const QString& dado, const QString& omissao) { return dado.isEmpty() ? omissao : dado; };
    m_painel_lista->setObjectName(nome(m_d.nome_painel_lista, QStringLiteral("fram_") + s));
    m_grelha = new app::GrelhaMarcavel(m_painel_lista);
    m_grelha->setObjectName(QStringLiteral("tbl_") + s);
    m_grelha->define_colunas(m_d.tabela->cabecalhos);
    m_inserir = botao(m_painel_lista, QStringLiteral("cmd_inserir_") + s, QStringLiteral("&Inserir"));
    m_alterar = botao(m_painel_lista, QStringLiteral("cmd_alterar_") + s, QStringLiteral("&Alterar"));
    m_eliminar = botao(m_painel_lista, QStringLiteral("cmd_eliminar_") + s, QStringLiteral("&Eliminar"));
    m_sair = botao(m_painel_lista, QStringLiteral("cmd_sair_") + s, QStringLiteral("&Sair"));
    auto* lista = new QVBoxLayout(m_painel_lista);
    lista->addWidget(m_grelha, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    for (QPushButton* b : {m_inserir, m_alterar, m_eliminar, m_sair})
        botoes->addWidget(b);
    lista->addLayout(botoes);
    m_paineis->addWidget(m_painel_lista);

    // Record panel: caption and field on a grid, the town beside the postal code.
    m_painel_registo = new QGroupBox(m_d.legenda_insercao, m_paineis);
    m_painel_registo->setObjectName(nome(m_d.nome_painel_registo, QStringLiteral("Frame3D3")));
    // One line per field, the postal boxes and town together and the bank, branch, account and check digits together;
    // the first caption of each line in a column of its own.
    auto* linhas = new QVBoxLayout;
    // The line being filled: a field in the continua list joins it, and any other field starts a
    // new one. The first field always starts one because linha is still null.
    QHBoxLayout* linha = nullptr;
    for (const CampoEcra& c : m_d.campos) {
        auto* campo = new QLineEdit(m_painel_registo);
        campo->setObjectName(QStringLiteral("slb_") + s + u'_' + c.nome);
        campo->setMaxLength(c.limite);
        // As wide as what it takes, so the panel reads like a form.
        campo->setFixedWidth(campo->fontMetrics().horizontalAdvance(QString(c.limite + 2, u'0')) + 8);
        m_campos.insert(chave(c.campo), campo);
        campo->installEventFilter(this);
        // Amount fields only filter to digits, ',' and '.'; eventFilter rewrites them into the
        // two-decimal form when the focus leaves.
        if (c.tipo == TipoCampo::Digitos && !e_nib(c.campo))
            app::aplica_so_digitos(campo);
        if (c.tipo == TipoCampo::Montante)
            campo->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,.]*")), campo));
        // These fields join the line of the field before them in m_d.campos: the second postal box
        // and the town join the postal code, and the branch, account and check digits join the
        // bank.
        const bool continua = c.campo == &Registo::cpostal2 || c.campo == &Registo::localidade ||
                              c.campo == &Registo::balcao || c.campo == &Registo::conta ||
                              c.campo == &Registo::chdgt || c.campo == &Registo::referencia_normalizada;
        if (!continua || !linha) {
            if (linha)
                linha->addStretch();
            linha = new QHBoxLayout;
            linhas->addLayout(linha);
        }
        if (!c.legenda.isEmpty()) {
            auto* e = new QLabel(c.legenda, m_painel_registo);
            e->setObjectName(QStringLiteral("lbl_") + s + u'_' + c.nome);
            e->setBuddy(campo);
            m_legendas.insert(chave(c.campo), e);
            // Only a caption that opens a line gets the fixed 130-pixel width, so the first
            // captions of all lines line up in one column.
            if (!continua)
                e->setFixedWidth(130);
            (e_nib(c.campo) ? m_etiquetas_nib : m_etiquetas) << e;
            linha->addWidget(e);
        }
        linha->addWidget(campo);
        m_linhas.insert(chave(c.campo), linha);
        // The "?" button after the bank field opens the bank selection panel.
        if (c.campo == &Registo::banco) {
            m_banco_sel = botao(m_painel_registo, QStringLiteral("cmd_banco_") + s, QStringLiteral("?"));
            m_banco_sel->setFixedWidth(28);
            linha->addWidget(m_banco_sel);
        }
        if (!c.dica.isEmpty()) {
            auto* d = new QLabel(c.dica, m_painel_registo);
            d->setObjectName(QStringLiteral("lbl_") + s + u'_' + c.nome + QStringLiteral("_dica"));
            m_etiquetas << d;
            linha->addWidget(d);
        }
    }
    if (linha)
        linha->addStretch();
    // The same Ok and Cancel buttons serve insertion and alteration; m_operacao tells them apart.
    m_ok = botao(m_painel_registo, QStringLiteral("cmd_ok_inser_") + s, QStringLiteral("&Ok"));
    m_cancelar =
        botao(m_painel_registo, QStringLiteral("cmd_cancelar_inser_") + s, QStringLiteral("&Cancelar"));
    auto* registo = new QVBoxLayout(m_painel_registo);
    registo->addLayout(linhas);
    registo->addStretch();
    auto* botoes_registo = new QHBoxLayout;
    botoes_registo->addStretch();
    botoes_registo->addWidget(m_ok);
    botoes_registo->addWidget(m_cancelar);
    registo->addLayout(botoes_registo);
    m_paineis->addWidget(m_painel_registo);

    // CamposNib ties the four NIB fields together; preenche_balcao makes it pad the branch when
    // the focus leaves it.
    app::OpcoesNib opcoes;
    opcoes.preenche_balcao = m_d.preenche_balcao;
    new app::CamposNib(campo(&Registo::banco), campo(&Registo::balcao), campo(&Registo::conta),
                       campo(&Registo::chdgt), opcoes, this);

    // Bank selection panel.
    m_painel_sel = new QGroupBox(QStringLiteral("Selecção de Código"), m_paineis);
    m_painel_sel->setObjectName(nome(m_d.nome_painel_sel, QStringLiteral("fram_sel_") + s));
    m_sel = new app::PainelSelBanco(QStringLiteral("Codigo   Descrição"), m_painel_sel);
    (new QVBoxLayout(m_painel_sel))->addWidget(m_sel);
    m_paineis->addWidget(m_painel_sel);

    connect(m_inserir, &QPushButton::clicked, this, &EcraTerceiros::inserir);
    connect(m_alterar, &QPushButton::clicked, this, &EcraTerceiros::alterar);
    connect(m_eliminar, &QPushButton::clicked, this, &EcraTerceiros::eliminar);
    connect(m_sair, &QPushButton::clicked, this, &EcraTerceiros::sair);
    connect(m_ok, &QPushButton::clicked, this, &EcraTerceiros::confirma);
    connect(m_cancelar, &QPushButton::clicked, this, &EcraTerceiros::cancela);
    connect(m_banco_sel, &QPushButton::clicked, this, &EcraTerceiros::abre_bancos);
    // While a row is marked, Enter on the list presses Alterar; activada opens the marked row
    // directly.
    connect(m_grelha, &app::GrelhaMarcavel::linhaMarcada, this, [this] { m_alterar->setDefault(true); });
    connect(m_grelha, &app::GrelhaMarcavel::linhaDesmarcada, this, [this] { m_alterar->setDefault(false); });
    connect(m_grelha, &app::GrelhaMarcavel::activada, this, [this] { alterar(); });
    connect(m_sel, &app::PainelSelBanco::escolhido, this, &EcraTerceiros::banco_escolhido);
    // Cancelling the bank choice goes back to the record panel under its current title, so the
    // insertion or alteration caption stays.
    connect(m_sel, &app::PainelSelBanco::cancelado, this,
            [this] { mostra_registo(m_painel_registo->title()); });
    // Without a creditor identification the fields that only serve direct debits are not shown.
    if (m_empresa.id_cred.trimmed().isEmpty())
        for (QString Registo::*m : m_d.so_com_credor) {
            campo(m)->hide();
            if (QLabel* e = m_legendas.value(chave(m)))
                e->hide();
        }
    resize(900, 600);
}

// Used by screens that add their own widgets; nothing happens when the member has no field on the
// record panel.
void EcraTerceiros::acrescenta_ao_lado(QString Registo::*membro, QWidget* w) {
    QHBoxLayout* linha = m_linhas.value(chave(membro));
    QLineEdit* c = campo(membro);
    if (!linha || !c)
        return;
    w->setParent(m_painel_registo);
    linha->insertWidget(linha->indexOf(c) + 1, w);
}

void EcraTerceiros::configura_cores() {
    const auto& e = app::estado();
    const QColor titulos = app::cor_windows(e.cor_titulos);
    const QColor etiquetas = app::cor_windows(e.cor_etiquetas);
    for (QGroupBox* g : {m_painel_lista, m_painel_registo, m_painel_sel})
        app::pinta_texto(g, titulos);
    m_grelha->define_cor_cabecalho(titulos);
    for (QLabel* l : m_etiquetas_nib)
        app::pinta_fundo(l, titulos);
    for (QLabel* l : m_etiquetas)
        app::pinta_texto(l, etiquetas);
}

// Alterar receives the default only when a row is marked. Alterar and Eliminar are hidden while
// the list has no rows.
void EcraTerceiros::mostra_lista() {
    app::activa_painel(m_painel_lista, m_grelha->linha_marcada() >= 0 ? m_alterar : nullptr, m_grelha);
    const bool com_linhas = m_grelha->linhas() > 0;
    m_alterar->setVisible(com_linhas);
    m_eliminar->setVisible(com_linhas);
}

void EcraTerceiros::mostra_registo(const QString& legenda) {
    m_painel_registo->setTitle(legenda);
    app::activa_painel(m_painel_registo, m_ok, campo(&Registo::codigo));
}

// Opens the terminal database for one action. When it cannot be opened the user is told why
// and the screen closes: nothing it shows could be trusted or saved.
bool EcraTerceiros::abre(db::clsBaseDados& bd) {
    // The wait is set before opening, so it governs every statement of this action.
    bd.defineEspera(m_espera_ms);
    if (db::abre_terminal(bd))
        return true;
    // aberto() then reports false to whoever built the screen.
    m_aberto = false;
    close();
    return false;
}

bool EcraTerceiros::carrega_lista() {
    // Each load uses a connection of its own, released when the function returns.
    db::clsBaseDados bd;
    if (!abre(bd))
        return false;
    m_grelha->setUpdatesEnabled(false);
    std::vector<QStringList> linhas = lista_registos(bd, *m_d.tabela, m_empresa.numero());
    // completa_linhas fills cells computed for display before the grid takes the rows.
    if (m_d.completa_linhas)
        m_d.completa_linhas(m_empresa, linhas);
    // define_linhas resets the grid, so the so_com_credor columns are hidden again below, each at
    // its index in colunas plus one, because the headings start at grid column 1.
    m_grelha->define_linhas(std::move(linhas));
    // A reset list shows every column again.
    if (m_empresa.id_cred.trimmed().isEmpty())
        for (QString Registo::*m : m_d.so_com_credor)
            for (size_t i = 0; i < m_d.tabela->colunas.size(); ++i)
                if (m_d.tabela->colunas[i].campo == m)
                    m_grelha->setColumnHidden(static_cast<int>(i) + 1, true);
    m_grelha->setUpdatesEnabled(true);
    // After a reload, Enter does not open a record until a row is marked again.
    m_alterar->setDefault(false);
    const bool com_linhas = m_grelha->linhas() > 0;
    m_alterar->setVisible(com_linhas);
    m_eliminar->setVisible(com_linhas);
    return true;
}

QString EcraTerceiros::codigo_marcado() const {
    const int l = m_grelha->linha_marcada();
    // Grid column 1 holds the first table column, the code; the result is "" when no row is
    // marked.
    return l < 0 ? QString() : m_grelha->valor(l, 1);
}

void EcraTerceiros::limpa_campos() {
    for (QLineEdit* c : std::as_const(m_campos))
        c->clear();
}

// Only members shown on the screen are filled; the others stay empty.
Registo EcraTerceiros::registo_dos_campos() const {
    Registo r;
    for (const CampoEcra& c : m_d.campos)
        r.*c.campo = campo(c.campo)->text();
    return r;
}

void EcraTerceiros::poe_nos_campos(const Registo& r) {
    for (const CampoEcra& c : m_d.campos)
        campo(c.campo)->setText(r.*c.campo);
}

void EcraTerceiros::foca(CampoFoco f) {
    QString Registo::*m = nullptr;
    switch (f) {
    case CampoFoco::Nenhum:
        return;
    case CampoFoco::Codigo:
        m = &Registo::codigo;
        break;
    case CampoFoco::Nome:
        m = &Registo::nome;
        break;
    case CampoFoco::DataAdmissao:
        m = &Registo::data_admissao;
        break;
    case CampoFoco::Importancia:
        m = &Registo::importancia;
        break;
    case CampoFoco::Banco:
        m = &Registo::banco;
        break;
    case CampoFoco::Conta:
        m = &Registo::conta;
        break;
    }
    app::foca_controlo(campo(m));
}

void EcraTerceiros::inserir() {
    // An empty m_codigo_antigo makes verifica treat the code as new, so it must not already be in
    // use.
    m_operacao = op_inserir;
    m_codigo_antigo.clear();
    limpa_campos();
    mostra_registo(m_d.legenda_insercao);
    app::foca_controlo(campo(&Registo::codigo));
}

void EcraTerceiros::alterar() {
    m_operacao = op_alterar;
    const QString codigo = codigo_marcado();
    // An empty code means no row is marked: the user is told and the focus goes back to the list.
    if (codigo.isEmpty()) {
        app::mostra_mensagem(0, QStringLiteral("Seleccione primeiro o registo a alterar"), 1);
        app::foca_controlo(m_grelha);
        return;
    }
    db::clsBaseDados bd;
    if (!abre(bd))
        return;
    Registo r;
    // A record that has gone opens an empty panel under its own caption. A read error leaves
    // m_codigo_antigo as it was and keeps the list shown.
    const int lido = le_registo(bd, *m_d.tabela, m_empresa.numero(), codigo, r);
    if (lido == resultado_ok) {
        depois_da_leitura(r);
        poe_nos_campos(r);
        mostra_registo(m_d.legenda_alteracao);
    } else if (lido == resultado_inexistente) {
        limpa_campos();
        mostra_registo(m_d.legenda_alteracao_inexistente);
    } else {
        app::mostra_mensagem(0, QStringLiteral("Erro na leitura."), 1);
        app::foca_controlo(m_grelha);
        return;
    }
    m_codigo_antigo = codigo;
}

void EcraTerceiros::eliminar() {
    const QString codigo = codigo_marcado();
    if (codigo.isEmpty()) {
        app::mostra_mensagem(0, QStringLiteral("Seleccione primeiro o registo a eliminar"), 1);
        return;
    }
    if (app::pergunta(QStringLiteral("Confirma a eliminação do registo?"), QStringLiteral("Quorvel")) !=
        app::Resposta::Sim)
        return;
    // The connection lives in an inner block, so it is closed before carrega_lista opens its own.
    Escrita e;
    {
        db::clsBaseDados bd;
        if (!abre(bd))
            return;
        e = elimina_registo(bd, *m_d.tabela, m_empresa.numero(), codigo);
    }
    // A result other than resultado_ok ends the action without reloading. A statement that did not
    // take is reported, and the list is then reloaded in either case.
    if (e.resultado != resultado_ok)
        return;
    if (!e.gravado)
        app::mostra_mensagem(0, db::texto_falha_gravacao(e.motivo), 1);
    if (carrega_lista())
        mostra_lista();
}

void EcraTerceiros::confirma() {
    Escrita e;
    {
        db::clsBaseDados bd;
        if (!abre(bd))
            return;
        if (!antes_da_verificacao(bd))
            return;
        // verifica normalises r (padded NIB parts, amount with two decimals), and poe_nos_campos
        // shows those values even when a check refuses the record.
        Registo r = registo_dos_campos();
        const Verificacao v =
            verifica(*m_d.tabela, r, m_operacao, m_codigo_antigo, [&](const QString& codigo) {
                return existe_codigo(bd, *m_d.tabela, m_empresa.numero(), codigo);
            });
        poe_nos_campos(r);
        if (!v.ok()) {
            app::mostra_mensagem(0, v.mensagem, 1);
            foca(v.foco);
            return;
        }
        // Only an alteration passes the old code on. A code change is judged through chave_codigo,
        // so changing "ab1" to "AB1" gives the same key and is not a change of code.
        const QString antigo = m_operacao == op_alterar ? m_codigo_antigo : QString();
        antes_da_gravacao(r, !antigo.trimmed().isEmpty() && chave_codigo(antigo) != chave_codigo(r.codigo));
        e = grava_registo(bd, *m_d.tabela, m_empresa.numero(), r, antigo);
    }
    if (e.resultado != resultado_ok)
        return;
    // Whatever happened, the list shows what the database holds now.
    if (!e.gravado)
        app::mostra_mensagem(0, db::texto_falha_gravacao(e.motivo), 1);
    if (carrega_lista())
        mostra_lista();
}

// The default accepts every confirmation; a table's screen overrides this hook to add checks of
// its own.
bool EcraTerceiros::antes_da_verificacao(db::clsBaseDados&) {
    return true;
}

void EcraTerceiros::depois_da_leitura(Registo&) {}

void EcraTerceiros::antes_da_gravacao(Registo&, bool) {}

void EcraTerceiros::antes_de_sair() {}

void EcraTerceiros::sair() {
    antes_de_sair();
    close();
}

void EcraTerceiros::cancela() {
    mostra_lista();
}

void EcraTerceiros::abre_bancos() {
    // The panel is filled from the bank table each time it opens, sorted when bancos_ordenados is
    // set.
    m_sel->carrega(app::estado().tabela_bancos, m_d.bancos_ordenados);
    m_paineis->setCurrentWidget(m_painel_sel);
    app::activa_painel(m_sel, nullptr, m_sel->lista());
    // The frame around the panel was switched off with the other panels.
    m_painel_sel->setEnabled(true);
}

void EcraTerceiros::banco_escolhido(const QString& linha) {
    // The first four characters of the chosen line are the bank code; a line whose code reads as
    // zero or as no number is refused.
    const QString banco = linha.left(4);
    if (banco.toInt() <= 0) {
        app::mostra_mensagem(0, QStringLiteral("Seleccione o banco"), 1);
        return;
    }
    campo(&Registo::banco)->setText(banco);
    // For a bank of the group, the branch is set to "0000".
    if (app::banco_do_grupo(banco))
        campo(&Registo::balcao)->setText(QStringLiteral("0000"));
    mostra_registo(m_painel_registo->title());
    app::foca_controlo(campo(&Registo::balcao));
}

bool EcraTerceiros::eventFilter(QObject* o, QEvent* e) {
    auto* c = qobject_cast<QLineEdit*>(o);
    if (!c)
        return QWidget::eventFilter(o, e);
    const CampoEcra* d = nullptr;
    // The field's description is found by scanning m_d.campos for the widget; a line edit that is
    // not one of the fields is left to the base class.
    for (const CampoEcra& x : m_d.campos)
        if (campo(x.campo) == c)
            d = &x;
    if (!d)
        return QWidget::eventFilter(o, e);
    if (e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        // Enter moves to the next field and is consumed. On a field without proximo, Enter passes
        // on to the dialog.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && d->proximo) {
            if (d->limpa_no_enter) {
                QString t = c->text();
                c->setText(limpa_texto(t));
            }
            app::foca_controlo(campo(d->proximo));
            return true;
        }
    } else if (e->type() == QEvent::FocusOut && d->tipo == TipoCampo::Montante &&
               !c->text().trimmed().isEmpty()) {
        const QString n = normaliza_montante(c->text());
        if (!n.isEmpty())
            c->setText(n);
    }
    // The event is still passed on, so the field handles focus changes and unconsumed keys as
    // usual.
    return QWidget::eventFilter(o, e);
}

void EcraTerceiros::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // Becoming the active window registers this screen again under codigo_ecra, as it did when it
    // opened.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        app::regista_ecra_dados(m_d.codigo_ecra, this);
}

void EcraTerceiros::closeEvent(QCloseEvent* e) {
    // The registration is released on every close, whether through Sair, a failed abre or the
    // window being closed.
    app::larga_ecra_dados(m_d.codigo_ecra, this);
    QWidget::closeEvent(e);
}

} // namespace quorvel::parties
