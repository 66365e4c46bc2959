#include "db/ui/frm_ManutEmpr.h"

#include "ui_frm_ManutEmpr.h"

#include "app/Estado.h"
#include "app/Mensagens.h"
#include "app/ui/Campos.h"
#include "app/ui/Servicos.h"
#include "db/clsBaseDados.h"
#include "db/EmpresaActiva.h"
#include "db/Empresas.h"
#include "db/Gravacao.h"
#include "db/Resultados.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>

namespace quorvel::db {

namespace {

const QString inserir_op = QStringLiteral("INSERIR");
const QString alterar_op = QStringLiteral("ALTERAR");
const QString sim = QStringLiteral("Sim");

// The line's company code (the visible list keeps it beside what it shows).
QString codigo_de(const QTreeWidgetItem* item) {
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

} // namespace

frm_ManutEmpr::frm_ManutEmpr(QWidget* parent) : QWidget(parent), m_ui(std::make_unique<Ui::frm_ManutEmpr>()) {
    setWindowFlag(Qt::Window);
    m_ui->setupUi(this);
    m_ui->lst_empresas_invisivel->hide();
    app::aplica_so_digitos(m_ui->txt_id_cred);
    m_ui->txt_designacao->installEventFilter(this);
    m_ui->lst_empresas->installEventFilter(this);

    // A click anywhere on a line (its check box included) or Space on it ticks it: the check
    // boxes only show the choice, so that one click is one request, which may be refused.
    connect(m_ui->lst_empresas, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* i) { clique(i); });
    connect(m_ui->cmd_inserir, &QPushButton::clicked, this, &frm_ManutEmpr::inserir);
    connect(m_ui->cmd_alterar, &QPushButton::clicked, this, &frm_ManutEmpr::alterar);
    connect(m_ui->cmd_eliminar, &QPushButton::clicked, this, &frm_ManutEmpr::eliminar);
    connect(m_ui->cmd_sair, &QPushButton::clicked, this, &frm_ManutEmpr::sair);
    connect(m_ui->cmd_ok, &QPushButton::clicked, this, &frm_ManutEmpr::ok);
    connect(m_ui->cmd_cancelar, &QPushButton::clicked, this, &frm_ManutEmpr::cancelar);

    // Opening the screen. No line is taken yet (m_empresa is empty): "&Alterar" and "&Sair"
    // take the ticked one.
    m_ui->cmd_alterar->setEnabled(false);
    m_ui->cmd_eliminar->setEnabled(false);
    const QColor titulos = app::cor_windows(app::estado().cor_titulos);
    for (QWidget* w : {static_cast<QWidget*>(m_ui->pnl_empresas), static_cast<QWidget*>(m_ui->fram_empresa),
                       static_cast<QWidget*>(m_ui->lbl_designacao), static_cast<QWidget*>(m_ui->lbl_id_cred)})
        app::pinta_texto(w, titulos);
    CarregaListEmpresas(true, true);
    SeleccionaEmpresaActivaLista();
    mostra_lista();
    app::cursor_normal();
}

frm_ManutEmpr::~frm_ManutEmpr() = default;

bool frm_ManutEmpr::abre(clsBaseDados& bd) {
    bd.defineEspera(m_espera_ms);
    return abre_terminal(bd);
}

void frm_ManutEmpr::CarregaListEmpresas(bool visivel, bool invisivel) {
    clsBaseDados bd;
    std::vector<LinhaEmpresa> linhas;
    if (abre(bd))
        if (auto l = lista_empresas(bd))
            linhas = std::move(*l);
    m_carregando = true;
    if (visivel || linhas.empty()) {
        m_ui->lst_empresas->clear();
        for (const LinhaEmpresa& l : linhas) {
            auto* item = new QTreeWidgetItem(m_ui->lst_empresas, QStringList{l.id_cred, l.designacao});
            item->setData(0, Qt::UserRole, l.codigo);
            item->setFlags(Qt::ItemIsEnabled);
            item->setCheckState(0, Qt::Unchecked);
        }
        m_ui->lst_empresas->resizeColumnToContents(0);
    }
    if (invisivel || linhas.empty()) {
        m_ui->lst_empresas_invisivel->clear();
        for (const LinhaEmpresa& l : linhas) {
            auto* item = new QListWidgetItem(linha_invisivel(l), m_ui->lst_empresas_invisivel);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    }
    m_carregando = false;
    activa_botoes();
}

void frm_ManutEmpr::activa_botoes() {
    const bool linhas = m_ui->lst_empresas->topLevelItemCount() > 0;
    m_ui->cmd_alterar->setEnabled(linhas);
    m_ui->cmd_eliminar->setEnabled(linhas);
}

void frm_ManutEmpr::SeleccionaEmpresaActivaLista() {
    m_carregando = true;
    auto* invisivel = m_ui->lst_empresas_invisivel;
    for (int i = 0; i < invisivel->count(); ++i) {
        const bool activa = le_linha_invisivel(invisivel->item(i)->text()).activa == sim;
        invisivel->item(i)->setCheckState(activa ? Qt::Checked : Qt::Unchecked);
        if (QTreeWidgetItem* visivel = m_ui->lst_empresas->topLevelItem(i))
            visivel->setCheckState(0, activa ? Qt::Checked : Qt::Unchecked);
    }
    m_carregando = false;
}

void frm_ManutEmpr::GetdadosLista() {
    auto* invisivel = m_ui->lst_empresas_invisivel;
    for (int i = 0; i < invisivel->count(); ++i) {
        if (invisivel->item(i)->checkState() != Qt::Checked)
            continue;
        const LinhaEmpresa l = le_linha_invisivel(invisivel->item(i)->text());
        // The creditor identification kept trimmed: the list shows twelve blanks for none.
        m_empresa = {l.activa == sim, l.codigo, l.designacao, l.id_cred.trimmed()};
        aplica_empresa_activa(m_empresa);
        return;
    }
}

bool frm_ManutEmpr::pode_mudar_empresa() {
    return !m_pode_mudar || m_pode_mudar();
}

void frm_ManutEmpr::clique(QTreeWidgetItem* item) {
    if (!item || m_carregando)
        return;
    auto* lista = m_ui->lst_empresas;
    const int linha = lista->indexOfTopLevelItem(item);
    // The ticked line again, already taken and active: nothing to do.
    bool so_esta = item->checkState(0) == Qt::Checked;
    for (int i = 0; so_esta && i < lista->topLevelItemCount(); ++i)
        if (i != linha && lista->topLevelItem(i)->checkState(0) == Qt::Checked)
            so_esta = false;
    if (so_esta && m_empresa.codigo == codigo_de(item) &&
        m_ui->lst_empresas_invisivel->item(linha)->checkState() == Qt::Checked)
        return;
    // Another company: the data screens open for the present one close first. When the user
    // keeps one, the click is undone and the active company stays.
    if (codigo_de(item) != app::estado().codigo_empresa && !pode_mudar_empresa()) {
        SeleccionaEmpresaActivaLista();
        return;
    }

    m_carregando = true;
    item->setCheckState(0, Qt::Checked);
    for (int i = 0; i < lista->topLevelItemCount(); ++i)
        if (i != linha)
            lista->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    auto* invisivel = m_ui->lst_empresas_invisivel;
    for (int i = 0; i < invisivel->count(); ++i)
        invisivel->item(i)->setCheckState(i == linha ? Qt::Checked : Qt::Unchecked);
    m_carregando = false;

    GetdadosLista();
    {
        clsBaseDados bd;
        if (abre(bd))
            ActivaEmpresa(bd, m_empresa.codigo);
    }
    CarregaListEmpresas(false, true);
    // The invisible list shows what the database now holds; the ticked line follows the click
    // only where the activation was saved.
    m_carregando = true;
    for (int i = 0; i < invisivel->count(); ++i)
        invisivel->item(i)->setCheckState(i == linha ? Qt::Checked : Qt::Unchecked);
    m_carregando = false;
    GetdadosLista();
    activa_botoes();
}

void frm_ManutEmpr::mostra_lista() {
    app::activa_painel(m_ui->pnl_empresas, nullptr, m_ui->lst_empresas);
    activa_botoes();
}

void frm_ManutEmpr::inserir() {
    m_operacao = inserir_op;
    m_ui->txt_designacao->clear();
    m_ui->txt_id_cred->clear();
    m_ui->fram_empresa->setTitle(QStringLiteral("Inserção de Empresas"));
    app::activa_painel(m_ui->fram_empresa, m_ui->cmd_ok, m_ui->txt_designacao);
}

void frm_ManutEmpr::alterar() {
    if (m_empresa.designacao.isEmpty())
        GetdadosLista();
    m_operacao = alterar_op;
    m_ui->txt_designacao->setText(m_empresa.designacao);
    m_ui->txt_id_cred->setText(m_empresa.id_cred.trimmed());
    m_ui->fram_empresa->setTitle(QStringLiteral("Alteração da Empresa"));
    app::activa_painel(m_ui->fram_empresa, m_ui->cmd_ok, m_ui->txt_designacao);
}

void frm_ManutEmpr::ok() {
    m_ui->txt_designacao->setText(m_ui->txt_designacao->text().trimmed());
    m_ui->txt_id_cred->setText(m_ui->txt_id_cred->text().trimmed());
    const VerificacaoEmpresa v = verifica_empresa(m_ui->txt_designacao->text(), m_ui->txt_id_cred->text());
    if (v != VerificacaoEmpresa::Correcta) {
        app::mostra_mensagem(0, mensagem_empresa(v), 1);
        app::foca_controlo(v == VerificacaoEmpresa::SemDesignacao ? m_ui->txt_designacao : m_ui->txt_id_cred);
        return;
    }
    // A new company becomes the active one: the data screens of the present one close first,
    // and when the user keeps one the panel stays as it is.
    if (m_operacao == inserir_op && !pode_mudar_empresa())
        return;
    int r = dados_falha;
    {
        clsBaseDados bd;
        if (abre(bd))
            r = GRAVA_EMPRESA(bd, m_operacao, m_empresa.codigo, m_ui->txt_designacao->text(),
                              m_ui->txt_id_cred->text());
    }
    CarregaListEmpresas(true, true);
    SeleccionaEmpresaActivaLista();
    // A refused change leaves the panel open with what was typed; the list behind shows the
    // database as it is.
    if (r == dados_feito) {
        // The ticked line is taken again: the new company after an insertion, the changed
        // designation after a change.
        m_empresa = {};
        GetdadosLista();
        mostra_lista();
    }
}

void frm_ManutEmpr::cancelar() {
    mostra_lista();
}

void frm_ManutEmpr::eliminar() {
    GetdadosLista();
    if (m_empresa.codigo.isEmpty()) {
        app::mostra_mensagem(0, QStringLiteral("Seleccione primeiro o registo a eliminar."), 1);
        return;
    }
    const QString texto =
        QStringLiteral("Está a tentar eliminar a empresa que se encontra activa na aplicação!") + u'\r' +
        QStringLiteral(
            "Se prosseguir serão eliminados as bases de dados de colaboradores, fornecedores e clientes "
            "associados a esta empresa!") +
        u'\r' + QStringLiteral("Deseja continuar?");
    if (app::pergunta(texto, QStringLiteral("Eliminação de Empresa")) != app::Resposta::Sim) {
        app::foca_controlo(m_ui->cmd_sair);
        return;
    }
    // The data screens of the company close before its rows go; a kept one stops the deletion.
    if (!pode_mudar_empresa())
        return;
    int r = dados_falha;
    {
        clsBaseDados bd;
        if (abre(bd))
            r = EliminarEmpresas(bd, m_empresa.codigo);
    }
    CarregaListEmpresas(true, true);
    SeleccionaEmpresaActivaLista();
    if (r == dados_falha)
        return;
    emit menus(true, true, false);
    m_empresa = {};
    aplica_empresa_activa(m_empresa);
}

bool frm_ManutEmpr::sair() {
    // The ticked line is taken every time, not only when none was taken yet: it is the one the
    // database holds active, whatever was inserted, changed or ticked meanwhile.
    GetdadosLista();
    bool ticada = false;
    for (int i = 0; i < m_ui->lst_empresas_invisivel->count(); ++i)
        ticada = ticada || m_ui->lst_empresas_invisivel->item(i)->checkState() == Qt::Checked;
    if (!ticada || m_empresa.designacao.isEmpty()) {
        app::pergunta(QStringLiteral("Seleccione uma Empresa"), QStringLiteral("Selecção de Empresas"),
                      app::Botoes::Ok, app::Icone::Informacao);
        emit menus(false, false, false);
        return false;
    }
    QString id;
    {
        clsBaseDados bd;
        if (abre(bd))
            id = id_cred_empresa(bd, m_empresa.codigo);
    }
    emit menus(true, true, !id.isEmpty());
    m_empresa.id_cred = id;
    m_empresa.existe = true;
    aplica_empresa_activa(m_empresa);
    m_saiu = true;
    const QString designacao = m_empresa.designacao;
    close();
    emit saiu(designacao);
    return true;
}

void frm_ManutEmpr::closeEvent(QCloseEvent* ev) {
    // Closed by its frame: the same rule as "&Sair". Closed by the program (the main window
    // ending) it just goes.
    if (!ev->spontaneous() || m_saiu || sair()) {
        ev->accept();
        return;
    }
    ev->ignore();
}

bool frm_ManutEmpr::eventFilter(QObject* o, QEvent* ev) {
    if (o == m_ui->lst_empresas && ev->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(ev)->key() == Qt::Key_Space) {
        clique(m_ui->lst_empresas->currentItem());
        return true;
    }
    if (o == m_ui->txt_designacao && ev->type() == QEvent::FocusOut) {
        const auto razao = static_cast<QFocusEvent*>(ev)->reason();
        // Not when a message box or a menu takes the focus for a moment.
        if (razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason &&
            m_ui->stk_paineis->currentWidget() == m_ui->fram_empresa &&
            m_ui->txt_id_cred->text().trimmed().isEmpty())
            app::mostra_mensagem(
                0,
                QStringLiteral("Preencher o Código de Entidade Credora apenas se for aderente ao "
                               "Sistema de Débitos Directos."),
                1);
    }
    return QWidget::eventFilter(o, ev);
}

} // namespace quorvel::db
