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

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace quorvel::sdd {

namespace {

const QString filtro_rad = QStringLiteral("Recepção de Autorizações de Débito - RAD|*");
// The file list hides the file name and transfer moment columns.
constexpr int coluna_nome_ficheiro = 19;
constexpr int coluna_data = 20;

QPushButton* botao(QWidget* pai, const char* nome, const QString& texto) {
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QLatin1String(nome));
    return b;
}

app::GrelhaMarcavel* grelha(QWidget* pai, const char* nome) {
    auto* g = new app::GrelhaMarcavel(pai);
    g->setObjectName(QLatin1String(nome));
    return g;
}

} // namespace

frm_RAD::frm_RAD(db::EmpresaActiva empresa, QWidget* parent)
    : QWidget(parent, Qt::Window), m_empresa(std::move(empresa)) {
    setObjectName(QStringLiteral("frm_RAD"));
    setWindowTitle(QStringLiteral("Ficheiros RAD"));
    resize(900, 520);

    auto* frame = new QGroupBox(QStringLiteral("Manutenção de RAD"), this);
    frame->setObjectName(QStringLiteral("fram_rad"));
    m_paineis = new QStackedWidget(frame);
    m_paineis->setObjectName(QStringLiteral("pnl_paineis"));
    auto* vf = new QVBoxLayout(frame);
    vf->addWidget(m_paineis);

    // Transfer panel.
    auto* pt = new QGroupBox(QStringLiteral("Transferir Ficheiros para Base de Dados"));
    pt->setObjectName(QStringLiteral("pnl_transferir"));
    m_pnl_transferir = pt;
    auto* gt = new QGridLayout(pt);
    m_lbl_ficheiro = new QLabel(QStringLiteral("Ficheiro"), pt);
    m_lbl_ficheiro->setObjectName(QStringLiteral("lbl_ficheiro"));
    m_txt_nome = new QLineEdit(pt);
    m_txt_nome->setObjectName(QStringLiteral("txt_nome_ficheiro"));
    m_txt_nome->setReadOnly(true);
    m_seleccionar = botao(pt, "cmd_seleccionar", QStringLiteral("&Seleccionar Ficheiro"));
    m_transferir = botao(pt, "cmd_transferir", QStringLiteral("&Transferir"));
    m_cancelar = botao(pt, "cmd_cancelar", QStringLiteral("Cancelar"));
    m_lbl_progresso = new QLabel(pt);
    m_lbl_progresso->setObjectName(QStringLiteral("lbl_progresso"));
    auto* linha_ficheiro = new QHBoxLayout;
    linha_ficheiro->addWidget(m_txt_nome, 1);
    linha_ficheiro->addWidget(m_seleccionar);
    gt->addWidget(m_lbl_ficheiro, 0, 0);
    gt->addLayout(linha_ficheiro, 0, 1, 1, 2);
    gt->addWidget(m_transferir, 1, 1);
    gt->addWidget(m_cancelar, 1, 2);
    gt->addWidget(m_lbl_progresso, 2, 1, 1, 2);
    const char* rotulos[4] = {"Nº linhas no ficheiro", "Nº de Registos Novos Transferidos para a  BD",
                              "Nº de Registos Alterados na  BD", "Nº de Registos Não Transferidos"};
    const char* nomes_rotulos[4] = {"lbl_linhas", "lbl_novos", "lbl_alterados", "lbl_nao_transferidos"};
    const char* nomes_campos[4] = {"txt_linhas", "txt_novos", "txt_alterados", "txt_nao_transferidos"};
    for (int i = 0; i < 4; ++i) {
        m_rotulos[i] = new QLabel(QString::fromUtf8(rotulos[i]), pt);
        m_rotulos[i]->setObjectName(QLatin1String(nomes_rotulos[i]));
        m_contadores[i] = new QLineEdit(QStringLiteral("0"), pt);
        m_contadores[i]->setObjectName(QLatin1String(nomes_campos[i]));
        m_contadores[i]->setReadOnly(true);
        m_contadores[i]->setFocusPolicy(Qt::NoFocus);
        m_contadores[i]->setAlignment(Qt::AlignRight);
        m_contadores[i]->setMaximumWidth(140);
        gt->addWidget(m_rotulos[i], 3 + i, 0, 1, 2);
        gt->addWidget(m_contadores[i], 3 + i, 2);
    }
    m_imprimir = botao(pt, "cmd_imprimir", QStringLiteral("&Imprimir Ficheiro"));
    m_consultar_ficheiro = botao(pt, "cmd_consultar_ficheiro", QStringLiteral("Consultar Ficheiro"));
    gt->addWidget(m_imprimir, 7, 1);
    gt->addWidget(m_consultar_ficheiro, 7, 2);
    gt->setRowStretch(8, 1);
    m_paineis->addWidget(pt);

    // The two list panels.
    const auto painel_lista = [&](const QString& titulo, const char* nome, const char* grid,
                                  const char* ajuda, const char* sair, app::GrelhaMarcavel*& g) {
        auto* p = new QGroupBox(titulo);
        p->setObjectName(QLatin1String(nome));
        g = grelha(p, grid);
        auto* bajuda = botao(p, ajuda, QStringLiteral("&Ajuda"));
        auto* bsair = botao(p, sair, QStringLiteral("&Sair"));
        auto* v = new QVBoxLayout(p);
        v->addWidget(g, 1);
        auto* h = new QHBoxLayout;
        h->addStretch(1);
        h->addWidget(bajuda);
        h->addWidget(bsair);
        v->addLayout(h);
        connect(bajuda, &QPushButton::clicked, this, &frm_RAD::ajuda);
        connect(bsair, &QPushButton::clicked, this, &frm_RAD::volta);
        m_paineis->addWidget(p);
        return p;
    };
    m_pnl_ficheiro = painel_lista(QStringLiteral("Listagem do Ficheiro "), "pnl_lista_ficheiro", "GridFich",
                                  "cmd_ajuda_ficheiro", "cmd_sair_ficheiro", m_grid_fich);
    m_pnl_bd = painel_lista(QStringLiteral("Listagem da Base de Dados"), "pnl_lista_bd", "GridBD",
                            "cmd_ajuda_bd", "cmd_sair_bd", m_grid_bd);

    m_consultar_bd = botao(this, "cmd_consultar_bd", QStringLiteral("Consultar Base de Dados"));
    m_sair = botao(this, "cmd_sair", QStringLiteral("&Sair"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(frame, 1);
    auto* h = new QHBoxLayout;
    h->addWidget(m_consultar_bd);
    h->addStretch(1);
    h->addWidget(m_sair);
    v->addLayout(h);

    connect(m_seleccionar, &QPushButton::clicked, this, &frm_RAD::seleccionar);
    connect(m_transferir, &QPushButton::clicked, this, &frm_RAD::transferir);
    connect(m_cancelar, &QPushButton::clicked, this, &frm_RAD::cancelar);
    connect(m_imprimir, &QPushButton::clicked, this, &frm_RAD::imprimir);
    connect(m_consultar_ficheiro, &QPushButton::clicked, this, &frm_RAD::consultar_ficheiro);
    connect(m_consultar_bd, &QPushButton::clicked, this, &frm_RAD::consultar_bd);
    connect(m_sair, &QPushButton::clicked, this, &QWidget::close);
}

frm_RAD::~frm_RAD() = default;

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

void frm_RAD::mostra_contadores(const ContadoresRad& c) {
    const qint64 v[4] = {c.linhas, c.novos, c.alterados, c.nao_transferidos};
    for (int i = 0; i < 4; ++i)
        m_contadores[i]->setText(QString::number(v[i]));
}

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
    const QString pasta = app::estado().path_aplicacao + QStringLiteral("/RAD");
    QDir().mkpath(pasta);
    const QString escolhido =
        app::interface_utilizador().escolhe_ficheiro(QStringLiteral("Ficheiros RAD"), pasta, filtro_rad);
    // Cancelling keeps the file chosen before.
    if (!escolhido.isEmpty()) {
        m_caminho = escolhido;
        m_nome = files::busca_nome_fich(escolhido);
    }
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
    if (!QFileInfo(m_caminho).isFile()) {
        app::mostra_mensagem(0, QStringLiteral("O Ficheiro não existe!"), 1);
        close();
    }
}

void frm_RAD::transferir() {
    if (m_transferencia)
        return;
    db::clsBaseDados bd;
    bd.defineEspera(m_espera_ms);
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
    if (!vivo)
        return;
    mostra_contadores(run.contadores());
    m_cancelar->hide();
    for (QPushButton* b : {m_transferir, m_imprimir, m_consultar_ficheiro, m_consultar_bd, m_sair})
        b->setEnabled(true);
    m_lbl_progresso->hide();
    m_imprimir->show();
    if (m_ultimo_fim == FimTransferencia::CredorAlheio)
        contadores_visiveis(false);
    if (m_fechar_depois)
        close();
}

void frm_RAD::cancelar() {
    if (m_transferencia)
        m_transferencia->cancela();
}

void frm_RAD::consultar_ficheiro() {
    mostra_contadores({});
    m_paineis->setCurrentWidget(m_pnl_ficheiro);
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
    reports::DestinoPreview preview(this);
    imprime_detlh_rad(m_caminho, m_destino ? *m_destino : static_cast<reports::DestinoRelatorio&>(preview));
    app::cursor_normal();
}

void frm_RAD::ajuda() {
    const QString ficheiro = app::estado().path_aplicacao + QStringLiteral("/RAD.html");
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
