/*
 * Drives the "Ficheiros RAD" screen. abre hides everything except the select button and asks for a
 * file in the application's RAD folder; once a path is held, it shows the transfer, list and print
 * buttons. transferir runs a TransferenciaRad to completion on a terminal database, and its
 * progress callback repaints the counters and processes events, so "Cancelar" and closing can
 * reach the run through m_transferencia. The two listing panels show the file's lines or the whole
 * table, and volta brings back the transfer panel. closeEvent and transferir cooperate: a close
 * during a transfer cancels it and waits for TransfereDados to return.
 */
#include "sdd/ui/frm_RAD.h"

#include "app/Estado.h"
#include "app/Mensagens.h"
#include "app/ui/GrelhaMarcavel.h"
#include "app/ui/Servicos.h"
#include "db/clsBaseDados.h"
#include "db/Gravacao.h"
#include "files/Caminhos.h"
#include "reports/ui/PreviewRelatorio.h"
#include "sdd/ImpressaoRad.h"
#include "sdd/LinhaRad.h"
#include "sdd/ui/GrelhaRad.h"
#include "ui_frm_RAD.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>

namespace quorvel::sdd {

namespace {

// Description and pattern for the file dialog, separated by "|", in the form escolhe_ficheiro
// takes; the pattern "*" admits any file name in the folder.
const QString filtro_rad = QStringLiteral("Recepção de Autorizações de Débito - RAD|*");
// The file list hides the file name and transfer moment columns.
constexpr int coluna_nome_ficheiro = 19;
constexpr int coluna_data = 20;

} // namespace

// Keeps the generated widgets in members and pairs each counter box with its label by index
// (lines, new, altered, not transferred); contadores_visiveis and mostra_contadores rely on that
// same order.
frm_RAD::frm_RAD(db::EmpresaActiva empresa, QWidget* parent)
    : QWidget(parent, Qt::Window), m_ui(std::make_unique<Ui::frm_RAD>()), m_empresa(std::move(empresa)) {
    m_ui->setupUi(this);
    m_paineis = m_ui->pnl_paineis;
    m_pnl_transferir = m_ui->pnl_transferir;
    m_pnl_ficheiro = m_ui->pnl_lista_ficheiro;
    m_pnl_bd = m_ui->pnl_lista_bd;
    m_txt_nome = m_ui->txt_nome_ficheiro;
    m_lbl_ficheiro = m_ui->lbl_ficheiro;
    m_lbl_progresso = m_ui->lbl_progresso;
    m_seleccionar = m_ui->cmd_seleccionar;
    m_transferir = m_ui->cmd_transferir;
    m_cancelar = m_ui->cmd_cancelar;
    m_imprimir = m_ui->cmd_imprimir;
    m_consultar_ficheiro = m_ui->cmd_consultar_ficheiro;
    m_consultar_bd = m_ui->cmd_consultar_bd;
    m_sair = m_ui->cmd_sair;
    QLineEdit* const contadores[4] = {m_ui->txt_linhas, m_ui->txt_novos, m_ui->txt_alterados,
                                      m_ui->txt_nao_transferidos};
    QLabel* const rotulos[4] = {m_ui->lbl_linhas, m_ui->lbl_novos, m_ui->lbl_alterados,
                                m_ui->lbl_nao_transferidos};
    for (int i = 0; i < 4; ++i) {
        m_contadores[i] = contadores[i];
        m_rotulos[i] = rotulos[i];
    }
    m_grid_fich = m_ui->GridFich;
    m_grid_bd = m_ui->GridBD;

    // Both help buttons open the same help, and each listing panel's exit goes through volta back
    // to the transfer panel.
    for (QPushButton* b : {m_ui->cmd_ajuda_ficheiro, m_ui->cmd_ajuda_bd})
        connect(b, &QPushButton::clicked, this, &frm_RAD::ajuda);
    for (QPushButton* b : {m_ui->cmd_sair_ficheiro, m_ui->cmd_sair_bd})
        connect(b, &QPushButton::clicked, this, &frm_RAD::volta);
    connect(m_seleccionar, &QPushButton::clicked, this, &frm_RAD::seleccionar);
    connect(m_transferir, &QPushButton::clicked, this, &frm_RAD::transferir);
    connect(m_cancelar, &QPushButton::clicked, this, &frm_RAD::cancelar);
    connect(m_imprimir, &QPushButton::clicked, this, &frm_RAD::imprimir);
    connect(m_consultar_ficheiro, &QPushButton::clicked, this, &frm_RAD::consultar_ficheiro);
    connect(m_consultar_bd, &QPushButton::clicked, this, &frm_RAD::consultar_bd);
    // "Sair" goes through close rather than hiding the window, so closeEvent decides whether a
    // running transfer must stop first.
    connect(m_sair, &QPushButton::clicked, this, &QWidget::close);
}

frm_RAD::~frm_RAD() = default;

// Paints the text of every group box and label in the titles colour from the application state;
// abre calls it, so it runs again each time "Seleccionar" is used.
void frm_RAD::cfg_manRAD() {
    const QColor titulos = app::cor_windows(app::estado().cor_titulos);
    for (QGroupBox* g : findChildren<QGroupBox*>())
        app::pinta_texto(g, titulos);
    for (QLabel* l : findChildren<QLabel*>())
        app::pinta_texto(l, titulos);
}

void frm_RAD::contadores_visiveis(bool visiveis) {
    for (int i = 0; i < 4; ++i) {
        m_contadores[i]->setVisible(visiveis);
        m_rotulos[i]->setVisible(visiveis);
    }
}

// The array order must match m_contadores; mostra_contadores({}) shows a default ContadoresRad and
// is how the screen resets the counters.
void frm_RAD::mostra_contadores(const ContadoresRad& c) {
    const qint64 v[4] = {c.linhas, c.novos, c.alterados, c.nao_transferidos};
    for (int i = 0; i < 4; ++i)
        m_contadores[i]->setText(QString::number(v[i]));
}

// Puts the screen back in its first state (transfer panel, only "Seleccionar" visible) before the
// dialog; escolhe_ficheiro shows the other buttons only if a path is held afterwards.
void frm_RAD::abre() {
    m_lbl_progresso->hide();
    m_cancelar->hide();
    m_txt_nome->hide();
    contadores_visiveis(false);
    m_transferir->hide();
    m_consultar_ficheiro->hide();
    m_imprimir->hide();
    cfg_manRAD();
    m_paineis->setCurrentWidget(m_pnl_transferir);
    m_seleccionar->show();
    escolhe_ficheiro();
    mostra_contadores({});
}

void frm_RAD::escolhe_ficheiro() {
    // The folder is created first so the dialog can open in it even on a first run.
    const QString pasta = app::estado().path_aplicacao + QStringLiteral("/RAD");
    QDir().mkpath(pasta);
    const QString escolhido =
        app::interface_utilizador().escolhe_ficheiro(QStringLiteral("Ficheiros RAD"), pasta, filtro_rad);
    // Cancelling keeps the file chosen before.
    if (!escolhido.isEmpty()) {
        m_caminho = escolhido;
        m_nome = files::busca_nome_fich(escolhido);
    }
    // With no file chosen now or before, only "Seleccionar" stays visible.
    if (m_caminho.isEmpty())
        return;
    m_seleccionar->hide();
    m_txt_nome->setText(m_nome);
    m_txt_nome->show();
    m_transferir->show();
    m_consultar_ficheiro->show();
    m_imprimir->show();
}

void frm_RAD::seleccionar() {
    abre();
    // An empty path also fails isFile, so cancelling the dialog with no earlier file closes the
    // screen after the message.
    if (!QFileInfo(m_caminho).isFile()) {
        app::mostra_mensagem(0, QStringLiteral("O Ficheiro não existe!"), 1);
        close();
    }
}

void frm_RAD::transferir() {
    // Guards against a second run started from events processed inside the progress callback.
    if (m_transferencia)
        return;
    db::clsBaseDados bd;
    bd.defineEspera(m_espera_ms);
    // On failure nothing on the screen has changed yet, so the transfer can simply be tried again.
    if (!db::abre_terminal(bd))
        return;
    m_lbl_progresso->setText(QStringLiteral("Em processo..."));
    m_lbl_progresso->show();
    m_txt_nome->show();
    contadores_visiveis(true);
    mostra_contadores({});
    // Nothing else may start while the file is being transferred; "Cancelar" stops it.
    for (QPushButton* b : {m_transferir, m_imprimir, m_consultar_ficheiro, m_consultar_bd, m_sair})
        b->setEnabled(false);
    m_cancelar->show();
    app::cursor_ocupado();

    // The run lives on this stack frame; m_transferencia points at it only while TransfereDados is
    // running, and cancelar and closeEvent reach it through that pointer.
    TransferenciaRad run(m_caminho, m_empresa);
    QPointer<frm_RAD> vivo(this);
    run.define_progresso(
        [this](const ContadoresRad& c) {
            mostra_contadores(c);
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        },
        m_intervalo_ms);
    m_transferencia = &run;
    m_ultimo_fim = run.TransfereDados(bd);
    m_transferencia = nullptr;
    app::cursor_normal();
    // The screen may have been destroyed while events were processed; in that case no member may
    // be touched.
    if (!vivo)
        return;
    mostra_contadores(run.contadores());
    m_cancelar->hide();
    for (QPushButton* b : {m_transferir, m_imprimir, m_consultar_ficheiro, m_consultar_bd, m_sair})
        b->setEnabled(true);
    m_lbl_progresso->hide();
    m_imprimir->show();
    // When the run ends as CredorAlheio, the counters are hidden again instead of showing partial
    // values.
    if (m_ultimo_fim == FimTransferencia::CredorAlheio)
        contadores_visiveis(false);
    // Completes a close that closeEvent deferred while the transfer was running.
    if (m_fechar_depois)
        close();
}

// Outside a transfer this does nothing.
void frm_RAD::cancelar() {
    if (m_transferencia)
        m_transferencia->cancela();
}

void frm_RAD::consultar_ficheiro() {
    mostra_contadores({});
    m_paineis->setCurrentWidget(m_pnl_ficheiro);
    // Only the panel's own exit (volta) leaves the listing; volta shows these two buttons again.
    m_consultar_bd->hide();
    m_sair->hide();
    formata_grid_rad(m_grid_fich);
    m_grid_fich->setColumnHidden(coluna_nome_ficheiro, true);
    m_grid_fich->setColumnHidden(coluna_data, true);
    app::cursor_ocupado();
    ListagemRad l = TrataLinha(m_caminho);
    m_contadores[0]->setText(QString::number(l.lidas));
    m_grid_fich->define_linhas(std::move(l.linhas));
    app::cursor_normal();
    mostra_contadores({});
}

// The panel is switched before the database opens, so a failed open leaves the empty list with its
// exit button.
void frm_RAD::consultar_bd() {
    m_paineis->setCurrentWidget(m_pnl_bd);
    m_consultar_bd->hide();
    m_sair->hide();
    formata_grid_rad(m_grid_bd);
    db::clsBaseDados bd;
    bd.defineEspera(m_espera_ms);
    if (!db::abre_terminal(bd))
        return;
    app::cursor_ocupado();
    CarregaGridBD(m_grid_bd, bd);
    app::cursor_normal();
}

void frm_RAD::volta() {
    m_paineis->setCurrentWidget(m_pnl_transferir);
    m_consultar_bd->show();
    m_sair->show();
}

void frm_RAD::imprimir() {
    app::cursor_ocupado();
    // A preview is built on each call but used only when define_destino gave no destination; it
    // lives only for this call.
    reports::DestinoPreview preview(this);
    imprime_detlh_rad(m_caminho, m_destino ? *m_destino : static_cast<reports::DestinoRelatorio&>(preview));
    app::cursor_normal();
}

void frm_RAD::ajuda() {
    const QString ficheiro = app::estado().path_aplicacao + QStringLiteral("/RAD.html");
    // The message covers both a missing RAD.html in the application folder and a failure to open
    // it.
    if (!QFileInfo(ficheiro).isFile() || !app::interface_utilizador().abre_endereco(ficheiro))
        app::mostra_mensagem(
            0, QStringLiteral("Não foi possível abrir o ficheiro de ajuda ") + ficheiro + u'.', 1);
}

void frm_RAD::closeEvent(QCloseEvent* e) {
    if (m_transferencia) {
        // Stop the running transfer first (what it transferred stays); the window closes when
        // it returns.
        m_transferencia->cancela();
        m_fechar_depois = true;
        e->ignore();
        return;
    }
    e->accept();
}

// The screen deletes itself on close. abre shows a file dialog, during which the window can be
// closed and deleted, so the QPointer returns null in that case instead of a dangling pointer.
frm_RAD* abre_frm_RAD(QWidget* sobre) {
    auto* ecra = new frm_RAD(db::empresa_dos_ecras());
    ecra->setAttribute(Qt::WA_DeleteOnClose);
    app::centra_janela(ecra, sobre);
    ecra->show();
    QPointer<frm_RAD> vivo(ecra);
    ecra->abre();
    return vivo.data();
}

} // namespace quorvel::sdd
