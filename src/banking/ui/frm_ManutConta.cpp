/*
 * Account maintenance screen for the company active when it opened: a grid of accounts
 * (pnl_contas), an edit panel (pnl_criar_contas) and a list of group banks to pick from
 * (pnl_sel_codigo). inserir or alterar sets m_operacao, and alterar also sets m_anterior, before
 * the panel opens. ok then normalises the typed account, requires a group bank, refuses a
 * duplicate on insertion, runs validanib and saves with GRAVA_CONTA. Each database action opens
 * its own clsBaseDados through abre, closed at the end of its block, and the grid is reloaded
 * after every write.
 */
#include "banking/ui/frm_ManutConta.h"

#include "ui_frm_ManutConta.h"

#include "app/Estado.h"
#include "app/Mensagens.h"
#include "app/ui/Campos.h"
#include "app/ui/CamposNib.h"
#include "app/ui/PainelSelBanco.h"
#include "app/ui/Servicos.h"
#include "banking/Tabelas.h"
#include "banking/ui/ValidaNib.h"
#include "db/clsBaseDados.h"
#include "db/EmpresaActiva.h"
#include "db/Gravacao.h"
#include "db/Resultados.h"

#include <QFocusEvent>
#include <QListWidget>

namespace quorvel::banking {

// The accounts are the database layer's; this screen only shows and checks them.
using namespace quorvel::db;

namespace {

const QString inserir_op = QStringLiteral("INSERIR");
const QString alterar_op = QStringLiteral("ALTERAR");
const QString mensagem_grupo = QStringLiteral("O Banco que inseriu não pertence ao Grupo VRZ.");

} // namespace

// m_empresa is taken once here, so a later change of active company does not reach this screen.
frm_ManutConta::frm_ManutConta(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::frm_ManutConta>()), m_empresa(empresa_dos_ecras()) {
    setWindowFlag(Qt::Window);
    m_ui->setupUi(this);
    // Only the network's own bank gets its branch filled in (balcao_banco_rede below), not
    // every bank of the group: the others' branches are real and must be typed.
    m_nib = new app::CamposNib(m_ui->txt_banco, m_ui->txt_balcao, m_ui->txt_conta, m_ui->txt_ckdgt,
                               app::OpcoesNib{false, false}, this);
    connect(m_ui->txt_banco, &QLineEdit::editingFinished, this,
            [this] { app::balcao_banco_rede(m_ui->txt_banco, m_ui->txt_balcao); });
    // Lets eventFilter warn as soon as the focus enters the branch field after a bank outside the
    // group was typed.
    m_ui->txt_balcao->installEventFilter(this);

    m_sel = new app::PainelSelBanco(QStringLiteral("Código      Descrição"), m_ui->pnl_sel_codigo);
    m_ui->lay_sel_codigo->addWidget(m_sel);
    connect(m_sel, &app::PainelSelBanco::escolhido, this, &frm_ManutConta::banco_escolhido);
    connect(m_sel, &app::PainelSelBanco::cancelado, this,
            [this] { app::activa_painel(m_ui->pnl_criar_contas, m_ui->cmd_ok, m_ui->txt_banco); });

    auto* grelha = m_ui->grd_contas;
    // While a row is marked, Alterar is the default button, so Enter changes that row.
    connect(grelha, &app::GrelhaMarcavel::linhaMarcada, this,
            [this] { m_ui->cmd_alterar->setDefault(true); });
    connect(grelha, &app::GrelhaMarcavel::linhaDesmarcada, this,
            [this] { m_ui->cmd_alterar->setDefault(false); });
    connect(grelha, &app::GrelhaMarcavel::activada, this, [this] { alterar(); });
    connect(m_ui->cmd_inserir, &QPushButton::clicked, this, &frm_ManutConta::inserir);
    connect(m_ui->cmd_alterar, &QPushButton::clicked, this, &frm_ManutConta::alterar);
    connect(m_ui->cmd_remover, &QPushButton::clicked, this, &frm_ManutConta::remover);
    connect(m_ui->cmd_sair, &QPushButton::clicked, this, &QWidget::close);
    connect(m_ui->cmd_ok, &QPushButton::clicked, this, &frm_ManutConta::ok);
    connect(m_ui->cmd_cancelar, &QPushButton::clicked, this, &frm_ManutConta::mostra_grelha);
    connect(m_ui->cmd_sel_banco, &QPushButton::clicked, this, &frm_ManutConta::mostra_selecao);

    // Opening the screen.
    const QColor titulos = app::cor_windows(app::estado().cor_titulos);
    for (QWidget* w : {static_cast<QWidget*>(m_ui->pnl_contas), static_cast<QWidget*>(m_ui->pnl_criar_contas),
                       static_cast<QWidget*>(m_ui->pnl_sel_codigo), static_cast<QWidget*>(m_ui->lbl_banco),
                       static_cast<QWidget*>(m_ui->lbl_balcao), static_cast<QWidget*>(m_ui->lbl_conta),
                       static_cast<QWidget*>(m_ui->lbl_ckdgt)})
        app::pinta_texto(w, titulos);
    grelha->define_cor_cabecalho(titulos);
    carregaGridContas();
    mostra_grelha();
    app::cursor_normal();
}

frm_ManutConta::~frm_ManutConta() = default;

bool frm_ManutConta::abre(clsBaseDados& bd) {
    // Set on every new connection, because each action uses a fresh clsBaseDados.
    bd.defineEspera(m_espera_ms);
    return abre_terminal(bd);
}

void frm_ManutConta::carregaGridContas() {
    m_ui->grd_contas->define_colunas({QStringLiteral("Banco"), QStringLiteral("Balcão"),
                                      QStringLiteral("Conta"), QStringLiteral("Ck.Dgt.")});
    std::vector<QStringList> linhas;
    clsBaseDados bd;
    // If the database cannot be opened or the load fails, the grid is left with its columns and no
    // rows.
    if (abre(bd))
        if (const auto contas = db::carregaGridContas(bd, m_empresa.codigo))
            for (const Conta& c : *contas)
                linhas.push_back({c.banco, c.balcao, c.conta, c.chckd});
    m_ui->grd_contas->define_linhas(std::move(linhas));
    // The reload leaves no row marked, so Alterar stops being the default button.
    m_ui->cmd_alterar->setDefault(false);
}

Conta frm_ManutConta::painel() const {
    return {m_ui->txt_banco->text(), m_ui->txt_balcao->text(), m_ui->txt_conta->text(),
            m_ui->txt_ckdgt->text()};
}

void frm_ManutConta::mostra_painel(const Conta& c) {
    m_ui->txt_banco->setText(c.banco);
    m_ui->txt_balcao->setText(c.balcao);
    m_ui->txt_conta->setText(c.conta);
    m_ui->txt_ckdgt->setText(c.chckd);
}

Conta frm_ManutConta::linha_escolhida() const {
    const auto* g = m_ui->grd_contas;
    const int l = g->linha_marcada();
    // With no row marked, the bank comes back empty; alterar and remover take that as "nothing
    // chosen".
    return {g->valor(l, 1), g->valor(l, 2), g->valor(l, 3), g->valor(l, 4)};
}

void frm_ManutConta::mostra_grelha() {
    app::activa_painel(m_ui->pnl_contas, nullptr, m_ui->grd_contas);
}

void frm_ManutConta::inserir() {
    m_operacao = inserir_op;
    mostra_painel({});
    m_ui->pnl_criar_contas->setTitle(QStringLiteral("Inserção de Contas"));
    app::activa_painel(m_ui->pnl_criar_contas, m_ui->cmd_ok, m_ui->txt_banco);
}

void frm_ManutConta::alterar() {
    m_operacao = alterar_op;
    // Kept so that ok can hand GRAVA_CONTA the row being changed.
    m_anterior = linha_escolhida();
    if (m_anterior.banco.isEmpty()) {
        app::mostra_mensagem(0, QStringLiteral("Seleccione primeiro o registo a alterar"), 1);
        return;
    }
    // The panel is filled first because painel() supplies the key that LE_CONTA reads with.
    mostra_painel(m_anterior);
    int r = dados_falha;
    Conta lida;
    {
        clsBaseDados bd;
        if (abre(bd))
            r = LE_CONTA(bd, m_empresa.codigo, painel(), &lida);
    }
    if (r == dados_feito) {
        mostra_painel(lida);
        m_ui->pnl_criar_contas->setTitle(QStringLiteral("Alteração de Contas"));
    } else if (r == dados_nao_encontrado) {
        mostra_painel({});
        m_ui->pnl_criar_contas->setTitle(QStringLiteral("Inserção de Contas"));
    } else {
        app::mostra_mensagem(0, QStringLiteral("Erro na leitura."), 1);
        mostra_grelha();
        return;
    }
    app::activa_painel(m_ui->pnl_criar_contas, m_ui->cmd_ok, m_ui->txt_banco);
}

void frm_ManutConta::remover() {
    const Conta escolhida = linha_escolhida();
    if (escolhida.banco.isEmpty()) {
        app::mostra_mensagem(0, QStringLiteral("Seleccione primeiro o registo a eliminar"), 1);
        return;
    }
    // Any answer other than Sim cancels the removal.
    if (app::pergunta(QStringLiteral("Confirma a eliminação do registo?"), QStringLiteral("Quorvel")) !=
        app::Resposta::Sim)
        return;
    {
        clsBaseDados bd;
        if (abre(bd))
            ELIMINA_CONTA(bd, m_empresa.codigo, escolhida);
    }
    // Reloaded also after a refusal: the grid shows what the database holds.
    carregaGridContas();
}

int frm_ManutConta::validanib() {
    banking::EcraNib ecra;
    ecra.banco = m_ui->txt_banco;
    ecra.balcao = m_ui->txt_balcao;
    ecra.conta = m_ui->txt_conta;
    ecra.ckdg = m_ui->txt_ckdgt;
    ecra.foco_banco_vazio = banking::FocoNib::Banco;
    ecra.foco_banco_inexistente = banking::FocoNib::Banco;
    ecra.foco_conta_vazia = banking::FocoNib::Conta;
    ecra.rotina = QStringLiteral("frm_ManutConta.validanib");
    return banking::validaNib(ecra) ? 1 : 0;
}

void frm_ManutConta::ok() {
    // The normalised values are shown back in the panel, so the user sees what will be checked and
    // saved.
    const Conta c = normaliza_conta(painel());
    mostra_painel(c);
    const QString& operacao = m_operacao;
    const QString& codigo = m_empresa.codigo;
    // The group check comes before any other.
    if (banking::valida_bancoVRZ(c.banco) != 1) {
        app::mostra_mensagem(0, mensagem_grupo, 1);
        app::foca_controlo(m_ui->txt_banco);
        app::cursor_normal();
        return;
    }
    if (operacao == inserir_op) {
        int existe = dados_falha;
        {
            clsBaseDados bd;
            // If the database cannot be opened, ok returns with no message.
            if (!abre(bd))
                return;
            existe = LE_CONTA(bd, codigo, c);
        }
        // Only dados_feito counts as a duplicate; a row that is not found, or a failed read, lets
        // the insertion go on.
        if (existe == dados_feito) {
            app::mostra_mensagem(0, QStringLiteral("NIB já existente."), 1);
            app::cursor_normal();
            return;
        }
    }
    // validanib shows its own message and moves the focus, so only the cursor is restored here.
    if (validanib() != 1) {
        app::cursor_normal();
        return;
    }
    int r = dados_falha;
    {
        clsBaseDados bd;
        if (abre(bd))
            r = GRAVA_CONTA(bd, operacao, codigo, c, m_anterior);
    }
    // Reloaded whatever r is, so the grid reflects the database even after a refused save.
    carregaGridContas();
    // A refused change leaves the panel open with what was typed.
    if (r == dados_feito)
        mostra_grelha();
    app::cursor_normal();
}

void frm_ManutConta::mostra_selecao() {
    // The list holds the group bank table, the same set valida_bancoVRZ accepts.
    m_sel->carrega(app::estado().tabela_bancos_grupo, true);
    m_ui->stk_paineis->setCurrentWidget(m_ui->pnl_sel_codigo);
    app::activa_painel(m_sel, nullptr, m_sel->lista());
    // The frame around the list was switched off with the other panels.
    m_ui->pnl_sel_codigo->setEnabled(true);
}

void frm_ManutConta::banco_escolhido(const QString& linha) {
    // The first four characters of the chosen line are the bank code, in the "Código
    // Descrição" layout of the list.
    m_ui->txt_banco->setText(linha.left(4));
    // The focus goes to the branch field, where eventFilter checks the bank again.
    app::activa_painel(m_ui->pnl_criar_contas, m_ui->cmd_ok, m_ui->txt_balcao);
}

bool frm_ManutConta::eventFilter(QObject* o, QEvent* e) {
    // Only focus arriving in the branch field is checked; every other event passes untouched.
    if (o == m_ui->txt_balcao && e->type() == QEvent::FocusIn) {
        const auto razao = static_cast<QFocusEvent*>(e)->reason();
        // Not when the focus only comes back from a message box.
        if (razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason &&
            !m_ui->txt_banco->text().trimmed().isEmpty() &&
            banking::valida_bancoVRZ(m_ui->txt_banco->text()) != 1)
            app::mostra_mensagem(0, mensagem_grupo, 1);
    }
    // The event is always passed on and never consumed, so the branch field still gets its focus.
    return QWidget::eventFilter(o, e);
}

} // namespace quorvel::banking
