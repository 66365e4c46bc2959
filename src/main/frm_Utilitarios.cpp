/*
 * Builds and runs the main window. It has a menu bar, a toolbar, a status bar and a background
 * taken from the active network's wallpaper. Menu entries and toolbar buttons are paired by object
 * name ("mnu_x" and "tlb_x"), so one connection in liga_accoes wires both. carrega must run after
 * construction: it reads the configuration, opens the databases, applies the active company and
 * then enables menus through disponibilizaMenus. Each entry that opens a data screen first calls
 * fecha_janela_activa, so a screen that refuses to close keeps the new one from opening.
 * closeEvent closes the company screens and every other top-level window before the program ends.
 */
#include "main/frm_Utilitarios.h"

#include "app/Config.h"
#include "app/Estado.h"
#include "app/Log.h"
#include "app/Mensagens.h"
#include "app/ui/Icones.h"
#include "app/ui/Servicos.h"
#include "banking/Tabelas.h"
#include "db/EmpresaActiva.h"
#include "db/Esquema.h"
#include "db/clsBaseDados.h"
#include "banking/ui/frm_ManutConta.h"
#include "db/ui/frm_ManutEmpr.h"
#include "db/ui/frm_transfBD.h"
#include "files/ui/frm_selfic.h"
#include "sdd/DocumentoEAN.h"
#include "sdd/FicheiroEAN.h"
#include "sdd/ui/Frm_GeraEAN.h"
#include "sdd/ui/frm_FichEAN.h"
#include "sdd/ui/frm_RAD.h"
#include "sdd/ui/frm_convReferencia.h"
#include "sdd/ui/frm_mancli.h"
#include "sdd/ui/frm_validacao.h"
#include "orders/OrdemPS2.h"
#include "orders/ui/frm_manut_ficheiros.h"
#include "orders/ui/frm_rec_ord_cob.h"
#include "orders/ui/frm_rec_ord_pag.h"
#include "orders/ui/frm_rec_ord_sal.h"
#include "sepa/ui/frm_sepa.h"
#include "parties/ui/frm_manforn.h"
#include "parties/ui/frm_manpes.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <exception>

namespace quorvel::arranque {

using namespace app;

// The window's background: the network wallpaper, with the product mark in the middle.
class Fundo final : public QWidget {
public:
    // Auto-fill paints the palette background wherever paintEvent draws nothing, as before define
    // has been called.
    explicit Fundo(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("fundo"));
        setAutoFillBackground(true);
    }
    // Keeps the picture and schedules a repaint; the scaling is redone on every paint, so a resize
    // needs no new call.
    void define(const QPixmap& imagem) {
        m_imagem = imagem;
        update();
    }

protected:
    // Example: a 1024x768 picture in a 1920x1080 widget scales by the larger factor, 1.875, to
    // 1920x1440. It is drawn at (0, -180), so 180 pixels are cropped at the top and 180 at the
    // bottom.
    void paintEvent(QPaintEvent*) override {
        if (m_imagem.isNull())
            return;
        QPainter p(this);
        // Fill the whole area, cropping what does not fit, never stretching the picture.
        const QSize alvo = m_imagem.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
        const QRect r(QPoint((width() - alvo.width()) / 2, (height() - alvo.height()) / 2), alvo);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(r, m_imagem);
    }
    // Finds the product mark by the object name the main window gives it and keeps it centred. For
    // example, a 200-pixel-wide mark in an 800-pixel-wide area moves to x = 300.
    void resizeEvent(QResizeEvent*) override {
        if (auto* marca = findChild<QLabel*>(QStringLiteral("img_wolm")))
            marca->move((width() - marca->width()) / 2, (height() - marca->height()) / 2);
    }

private:
    // Null until define, and paintEvent draws nothing while it is null.
    QPixmap m_imagem;
};

namespace {

// Used as the caption until a company is known; carrega sets it again before loading, and then
// replaces it with the company's designation when there is one.
const QString titulo_inicial = QStringLiteral("Quorvel ");

// The suffix is appended straight after the network code with no separator. With rede_activa "R",
// "WALL1.GIF" gives <path_aplicacao>/BMP/RWALL1.GIF.
QString imagem_rede(const QString& sufixo) {
    return estado().path_aplicacao + QStringLiteral("/BMP/") + estado().rede_activa + sufixo;
}

} // namespace

// liga_accoes has to run last, because it finds the actions by object name among the window's
// children. The mark stays hidden until cfg_wall has a wallpaper to put under it. F1 reads
// m_ficheiro_ajuda when pressed, not when connected, so it does nothing until carrega has set it.
frm_Utilitarios::frm_Utilitarios(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frm_Utilitarios"));
    setWindowTitle(titulo_inicial);
    m_fundo = new Fundo(this);
    setCentralWidget(m_fundo);
    m_img_wolm = new QLabel(m_fundo);
    m_img_wolm->setObjectName(QStringLiteral("img_wolm"));
    m_img_wolm->setPixmap(marca_quorvel());
    m_img_wolm->adjustSize();
    m_img_wolm->hide();
    cria_menus();
    cria_barra();
    cria_estado();
    liga_accoes();
    auto* f1 = new QShortcut(QKeySequence::HelpContents, this);
    connect(f1, &QShortcut::activated, this, [this] { abre_ajuda(m_ficheiro_ajuda); });
}

frm_Utilitarios::~frm_Utilitarios() = default;

// The object name is the key liga_accoes looks the action up by.
QAction* frm_Utilitarios::accao(QMenu* menu, const char* nome, const QString& texto) {
    auto* a = menu->addAction(texto);
    a->setObjectName(QLatin1String(nome));
    return a;
}

// Adds an action straight to the menu bar with no menu under it. Its place on the bar follows the
// order of the calls in cria_menus.
QAction* frm_Utilitarios::accao_barra(const char* nome, const QString& texto) {
    auto* a = menuBar()->addAction(texto);
    a->setObjectName(QLatin1String(nome));
    return a;
}

// The menu's own action gets the menu name plus "_accao", so it is distinguishable from the QMenu
// of the same base name.
void frm_Utilitarios::cria_menus() {
    auto* mb = menuBar();
    auto menu = [&](const char* nome, const QString& texto) {
        QMenu* m = mb->addMenu(texto);
        m->setObjectName(QLatin1String(nome));
        m->menuAction()->setObjectName(QLatin1String(nome) + QStringLiteral("_accao"));
        return m;
    };
    m_manut_fich = menu("mnu_manut_ficheiros", QStringLiteral("Manut. Ficheiros"));
    accao(m_manut_fich, "mnu_ordens_diversas", QStringLiteral("Ordens Diversas"))->setVisible(false);
    accao(m_manut_fich, "mnu_manut_fornecedores", QStringLiteral("Pagamento a Fornecedores"));
    accao(m_manut_fich, "mnu_manut_cobrancas", QStringLiteral("Cobranças"));
    accao(m_manut_fich, "mnu_manut_salarios", QStringLiteral("Salários"));
    accao(m_manut_fich, "mnu_validacao", QStringLiteral("Validação de Ficheiros"));
    accao(m_manut_fich, "mnu_exportar_sepa", QStringLiteral("Exportar SEPA (XML)…"));

    m_gestao_bd = menu("mnu_gestao_bd", QStringLiteral("Gestão Base Dados"));
    accao(m_gestao_bd, "mnu_clientes", QStringLiteral("Clientes"));
    accao(m_gestao_bd, "mnu_fornecedores", QStringLiteral("Fornecedores"));
    accao(m_gestao_bd, "mnu_pessoal", QStringLiteral("Pessoal"));

    m_criacao_ps2 = menu("mnu_criacao_ps2", QStringLiteral("Criação Ficheiros PS2"));
    accao(m_criacao_ps2, "mnu_criar_fornecedores", QStringLiteral("Pagamento a Fornecedores"));
    accao(m_criacao_ps2, "mnu_criar_cobrancas", QStringLiteral("Cobranças"));
    accao(m_criacao_ps2, "mnu_criar_salarios", QStringLiteral("Salários"));

    m_conversor = accao_barra("mnu_conversor", QStringLiteral("Conversor  PS2"));

    m_seleccao = menu("mnu_seleccao_empresas", QStringLiteral("Selecção de Empresas"));
    accao(m_seleccao, "mnu_manut_empresas", QStringLiteral("Manutenção de Empresas"));

    m_transf_bd = accao_barra("mnu_transf_bd", QStringLiteral("Transf.  Base Dados"));
    m_manut_contas = accao_barra("mnu_manut_contas", QStringLiteral("Manut. de Contas"));

    m_ean = menu("mnu_ean", QStringLiteral("EAN"));
    accao(m_ean, "mnu_ean_criar", QStringLiteral("Criar"));
    accao(m_ean, "mnu_ean_consulta", QStringLiteral("Consulta/Manutenção"));

    m_rad = menu("mnu_rad", QStringLiteral("RAD"));
    accao(m_rad, "mnu_rad_manutencao", QStringLiteral("Manutenção de RAD"));

    m_sdd = menu("mnu_sdd", QStringLiteral("SDD Referências"));
    accao(m_sdd, "mnu_sdd_conversor", QStringLiteral("Conversor de Referências"));

    m_ardenet = menu("mnu_ardenet", QStringLiteral("ardenet "));
    accao(m_ardenet, "mnu_ardenet_pagamentos", QStringLiteral("Pagamentos/Cobranças"));
    accao(m_ardenet, "mnu_ardenet_ean", QStringLiteral("Autorizações Débito (EAN)"));
    accao(m_ardenet, "mnu_ardenet_rad", QStringLiteral("Download RAD"));
    accao(m_ardenet, "mnu_ardenet_ajuda", QStringLiteral("Ajuda"));
}

// The text is both the action text and its tooltip. Names such as "tlb_clientes" mirror a menu
// entry so one handler serves both.
QAction* frm_Utilitarios::botao(const char* nome, const QString& dica, const QIcon& icone) {
    auto* a = m_barra->addAction(icone, dica);
    a->setObjectName(QLatin1String(nome));
    a->setToolTip(dica);
    return a;
}

// The bar can be neither moved nor floated, and its right-click menu is suppressed.
void frm_Utilitarios::cria_barra() {
    m_barra = new QToolBar(this);
    m_barra->setObjectName(QStringLiteral("tlb_barra"));
    m_barra->setMovable(false);
    m_barra->setFloatable(false);
    m_barra->setIconSize(QSize(32, 32));
    m_barra->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, m_barra);

    const QColor azul(40, 80, 140), verde(30, 120, 70);
    // Only the buttons collected in m_botoes_dados follow the company state in disponibilizaMenus.
    // Help, information and exit are never added to it, so the shown code never disables them.
    m_botoes_dados << botao("tlb_manut_fornecedores", QStringLiteral("Manutenção de Ficheiros de Pagamento a Fornecedores"),
                            icone(FormaIcone::Documento, u'F', azul))
                   << botao("tlb_manut_cobrancas", QStringLiteral("Manutenção de Ficheiros de Cobranças"),
                            icone(FormaIcone::Documento, u'C', azul))
                   << botao("tlb_manut_salarios", QStringLiteral("Manutenção de Ficheiros de Salários"),
                            icone(FormaIcone::Documento, u'S', azul));
    m_barra->addSeparator();
    m_botoes_dados << botao("tlb_clientes", QStringLiteral("Gestão Base de Dados de Clientes"),
                            icone(FormaIcone::BaseDados, QChar(), QColor(40, 110, 160)))
                   << botao("tlb_fornecedores", QStringLiteral("Gestão Base de Dados de Fornecedores"),
                            icone(FormaIcone::BaseDados, QChar(), QColor(150, 100, 30)))
                   << botao("tlb_pessoal", QStringLiteral("Gestão Base de Dados de Pessoal"),
                            icone(FormaIcone::BaseDados, QChar(), QColor(110, 60, 140)));
    m_barra->addSeparator();
    m_botoes_dados << botao("tlb_criar_fornecedores", QStringLiteral("Criação de PS2 - Fornecedores"),
                            icone(FormaIcone::Criacao, QChar(), verde))
                   << botao("tlb_criar_cobrancas", QStringLiteral("Criação de PS2 - Cobranças"),
                            icone(FormaIcone::Criacao, QChar(), verde))
                   << botao("tlb_criar_salarios", QStringLiteral("Criação de PS2 - Salários "),
                            icone(FormaIcone::Criacao, QChar(), verde));
    m_barra->addSeparator();
    m_botoes_dados << botao("tlb_conversor", QStringLiteral("Aplicação de conversão para PS2"),
                            icone(FormaIcone::Conversor, QChar(), QColor(60, 90, 150)));
    m_barra->addSeparator();
    botao("tlb_ajuda", QStringLiteral("Ajuda"), icone(FormaIcone::Ajuda));
    botao("tlb_informacao", QStringLiteral("Informação"), icone(FormaIcone::Informacao));
    // The exit button keeps to the right end of the bar.
    auto* mola = new QWidget(m_barra);
    mola->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_barra->addWidget(mola);
    botao("tlb_sair", QStringLiteral("Sair da Aplicação"), icone(FormaIcone::Sair));
}

// Status fields by index: 0 network name, 1 service line, 2 empty, 3 date, 4 time. Only indices 1
// and 2 get stretch 1, so they share whatever width the others leave.
void frm_Utilitarios::cria_estado() {
    const char* nomes[5] = {"sts_rede", "sts_ardenet", "sts_vazio", "sts_data", "sts_hora"};
    for (int i = 0; i < 5; ++i) {
        m_sts[i] = new QLabel(this);
        m_sts[i]->setObjectName(QLatin1String(nomes[i]));
        m_sts[i]->setFrameShape(QFrame::StyledPanel);
        m_sts[i]->setFrameShadow(QFrame::Sunken);
        m_sts[i]->setContentsMargins(4, 0, 4, 0);
        statusBar()->addPermanentWidget(m_sts[i], i == 1 || i == 2 ? 1 : 0);
    }
    m_sts[0]->setMinimumWidth(160);
    m_sts[3]->setAlignment(Qt::AlignCenter);
    m_sts[4]->setAlignment(Qt::AlignCenter);
    statusBar()->setSizeGripEnabled(false);
    m_relogio = new QTimer(this);
    m_relogio->setInterval(1000);
    connect(m_relogio, &QTimer::timeout, this, &frm_Utilitarios::actualiza_relogio);
    m_relogio->start();
    // Called once at once so the date and time are not blank for the first second before the timer
    // fires.
    actualiza_relogio();
}

void frm_Utilitarios::actualiza_relogio() {
    const QDateTime agora_ = agora();
    m_sts[3]->setText(agora_.toString(QStringLiteral("dd-MM-yyyy")));
    m_sts[4]->setText(agora_.toString(QStringLiteral("HH:mm:ss")));
}

void frm_Utilitarios::liga_accoes() {
    // findChildren returns every action with that object name, so a menu entry and its toolbar
    // twin both get the handler.
    auto liga = [this](const char* nome, auto&& f) {
        for (QAction* a : findChildren<QAction*>(QLatin1String(nome)))
            connect(a, &QAction::triggered, this, f);
    };
    using files::FicheiroManutencao;
    for (const char* n : {"mnu_manut_fornecedores", "tlb_manut_fornecedores"})
        liga(n, [this] { abre_manutencao_ficheiros(FicheiroManutencao::Pagamentos); });
    for (const char* n : {"mnu_manut_cobrancas", "tlb_manut_cobrancas"})
        liga(n, [this] { abre_manutencao_ficheiros(FicheiroManutencao::Cobrancas); });
    for (const char* n : {"mnu_manut_salarios", "tlb_manut_salarios"})
        liga(n, [this] { abre_manutencao_ficheiros(FicheiroManutencao::Salarios); });
    // Validation runs only if the active data screen agreed to close.
    liga("mnu_validacao", [this] {
        if (fecha_janela_activa())
            sdd::escolhe_e_valida(nullptr, true);
    });
    // The export changes no data: it opens beside whatever screen is open.
    liga("mnu_exportar_sepa", [this] {
        if (auto* ecra = sepa::escolhe_e_abre_frm_sepa(this))
            centra_janela(ecra, this);
    });
    // The clients screen is given a callback that opens EAN creation for the company it hands
    // back.
    for (const char* n : {"mnu_clientes", "tlb_clientes"})
        liga(n, [this] {
            if (fecha_janela_activa())
                centra_janela(sdd::abre_frm_mancli([this](const db::EmpresaActiva& e) { abre_criacao_ean(e); }),
                              this);
        });
    for (const char* n : {"mnu_fornecedores", "tlb_fornecedores"})
        liga(n, [this] {
            if (fecha_janela_activa())
                centra_janela(parties::abre_frm_manforn(), this);
        });
    for (const char* n : {"mnu_pessoal", "tlb_pessoal"})
        liga(n, [this] {
            if (fecha_janela_activa())
                centra_janela(parties::abre_frm_manpes(), this);
        });
    // n points to a string literal, so the captured pointer stays valid after the loop.
    // abre_criacao picks the screen by the name's suffix.
    for (const char* n : {"mnu_criar_fornecedores", "tlb_criar_fornecedores", "mnu_criar_cobrancas",
                          "tlb_criar_cobrancas", "mnu_criar_salarios", "tlb_criar_salarios"})
        liga(n, [this, n] { abre_criacao(QLatin1String(n)); });
    for (const char* n : {"mnu_conversor", "tlb_conversor"})
        liga(n, [this] { abre_conversor(); });
    liga("mnu_manut_empresas", [this] { abre_empresas(); });
    liga("mnu_manut_contas", [this] { abre_contas(); });
    liga("mnu_rad_manutencao", [this] { sdd::abre_frm_RAD(this); });
    liga("mnu_sdd_conversor", [this] { abre_conversor_referencias(); });
    liga("mnu_ean_criar", [this] { abre_ean(false); });
    liga("mnu_ean_consulta", [this] { abre_ean(true); });
    liga("mnu_transf_bd", [this] {
        if (fecha_janela_activa())
            centra_janela(db::abre_frm_transfBD(this), this);
    });
    // The three ardenet entries all open the same configured address.
    for (const char* n : {"mnu_ardenet_pagamentos", "mnu_ardenet_ean", "mnu_ardenet_rad"})
        liga(n, [this] { abre_ardenet(); });
    liga("mnu_ardenet_ajuda", [this] { abre_ajuda(estado().path_aplicacao + QStringLiteral("/ARDNAV.html")); });
    liga("tlb_ajuda", [this] { abre_ajuda(estado().path_aplicacao + QStringLiteral("/QUORVEL.html")); });
    // The result of fecha_janela_activa is not checked, so the information dialog opens whether or
    // not the active screen closed.
    liga("tlb_informacao", [this] {
        fecha_janela_activa();
        mostra_sobre();
    });
    liga("tlb_sair", [this] { sair(); });
}

// Steps run in order: configuration, database maintenance, general tables, the terminal base, the
// read-only warning, the active company, the wallpaper and the image check. It returns false when
// the tables or the terminal base fail to open, or when images are missing (the window is then
// closed). An exception from any step is logged as "Erro nr.1", and the function then returns
// true.
bool frm_Utilitarios::carrega() {
    auto& e = estado();
    try {
        setWindowTitle(titulo_inicial);
        LeConfig();
        db::manutencaodeBD();
        if (!TabelasGerais())
            return false;
        // Cleared so F1 does nothing until loading reaches its end, where the help file is set.
        m_ficheiro_ajuda.clear();
        db::clsBaseDados bd;
        if (!bd.AbrirBaseDados(e.servidor, e.base_dados_terminal, e.utilizador, e.password, false,
                               QStringLiteral("ACCESS")))
            return false;
        // Said once, here: otherwise every change the user makes would fail on its own.
        std::vector<db::BaseSondada> sondadas{{e.base_dados_terminal, bd.sondaEscrita()}};
        {
            // The report base is probed only if it opens; otherwise the read-only warning covers
            // the terminal base alone.
            db::clsBaseDados report;
            if (report.AbrirSemAviso(e.base_dados_report))
                sondadas.push_back({e.base_dados_report, report.sondaEscrita()});
        }
        db::avisa_so_leitura(sondadas);
        const db::EmpresaActiva activa = db::le_empresa_activa(bd);
        db::aplica_empresa_activa(activa);
        // Without an active company only "Selecção de Empresas" and the always-on buttons stay
        // usable. With one, the EAN, RAD and SDD menus also need a non-empty id_cred.
        if (!activa.existe) {
            disponibilizaMenus(false, false, false);
        } else {
            setWindowTitle(QStringLiteral("Quorvel - ") + activa.designacao);
            disponibilizaMenus(true, true, !activa.id_cred.isEmpty());
        }
        m_manut_fich->menuAction()->setVisible(true);
        m_gestao_bd->menuAction()->setVisible(true);
        m_criacao_ps2->menuAction()->setVisible(true);
        m_barra->show();
        cfg_wall();
        // cfg_wall has already tried one wallpaper; this also requires the other size's file, and
        // both must be readable for loading to go on.
        if (verifica_img_fich() != 1) {
            close();
            return false;
        }
        m_ficheiro_ajuda = e.path_aplicacao + QStringLiteral("/QUORVEL.html");
        // Lets pending events, such as the repaint of the new background, run before the status
        // texts are filled.
        QApplication::processEvents();
        cfg_utilitarios();
    } catch (const std::exception& ex) {
        regista_log(QStringLiteral("sub frm_utilitarios.form_load( Erro nr.1 - ") + QString::fromUtf8(ex.what()) +
                    u')');
    }
    return true;
}

// Setting the geometry to the primary screen's available area first makes the normal, unmaximised
// geometry cover the screen too.
void frm_Utilitarios::mostra_maximizada() {
    if (const QScreen* ecra = QGuiApplication::primaryScreen())
        setGeometry(ecra->availableGeometry());
    showMaximized();
}

// flagNotIniciaProg drives the data menus, the converter, the accounts entry and the data buttons;
// flagBD drives only the database transfer; flagSDD drives EAN, RAD and SDD. The companies menu is
// always enabled. The companies screen's menus signal calls this same slot.
void frm_Utilitarios::disponibilizaMenus(bool flagNotIniciaProg, bool flagBD, bool flagSDD) {
    m_seleccao->menuAction()->setEnabled(true);
    m_transf_bd->setEnabled(flagBD);
    for (QMenu* m : {m_gestao_bd, m_manut_fich, m_criacao_ps2, m_ardenet})
        m->menuAction()->setEnabled(flagNotIniciaProg);
    m_conversor->setEnabled(flagNotIniciaProg);
    m_manut_contas->setEnabled(flagNotIniciaProg);
    for (QAction* a : m_botoes_dados)
        a->setEnabled(flagNotIniciaProg);
    for (QMenu* m : {m_ean, m_rad, m_sdd})
        m->menuAction()->setEnabled(flagSDD);
}

// Only a return of exactly 1 counts as success. The busy cursor is restored on both paths.
bool frm_Utilitarios::TabelasGerais() {
    cursor_ocupado();
    const bool ok = banking::abre_tabelas_geral() == 1;
    if (!ok)
        mostra_mensagem(999, QStringLiteral("Erro na abertura da base de dados."), 10);
    cursor_normal();
    return ok;
}

// A blank or whitespace-only code means no data screen is open. A code with no matching screen
// also counts as closed. Otherwise the screen's close() decides, and it returns false when the
// screen refuses.
bool frm_Utilitarios::fecha_janela_activa() {
    const QString codigo = estado().janela_activa;
    if (codigo.trimmed().isEmpty())
        return true;
    QWidget* ecra = ecra_dados(codigo);
    return !ecra || ecra->close();
}

// The accounts screen is not tracked through janela_activa, so it is closed separately, and only
// after the data screen has agreed.
bool frm_Utilitarios::fecha_ecras_empresa() {
    if (!fecha_janela_activa())
        return false;
    return !m_ecra_contas || m_ecra_contas->close();
}

// A negative height means measuring it: the window's screen, else the primary screen, else 0. Only
// a height of exactly 600 picks WALL8.GIF; 768, 0 or any other picks WALL1.GIF. On a read failure
// the message and log entry are written and the previous background stays.
void frm_Utilitarios::cfg_wall(int altura_ecra) {
    if (altura_ecra < 0) {
        const QScreen* ecra = screen() ? screen() : QGuiApplication::primaryScreen();
        altura_ecra = ecra ? ecra->geometry().height() : 0;
    }
    const QString ficheiro = imagem_rede(altura_ecra == 600 ? QStringLiteral("WALL8.GIF") : QStringLiteral("WALL1.GIF"));
    QImageReader leitor(ficheiro);
    const QImage imagem = leitor.read();
    if (imagem.isNull()) {
        const QString texto = QStringLiteral("Sub cfg_wall  : ERRO N. 53 - ") + leitor.errorString() +
                              QStringLiteral(": ") + ficheiro;
        mostra_mensagem(998, texto, 0);
        regista_log(texto + QStringLiteral(" - Descrição - ") + leitor.errorString());
        return;
    }
    m_fundo->define(QPixmap::fromImage(imagem));
    m_fundo->setProperty("imagem", ficheiro);
    // Centred against the background's current size; Fundo::resizeEvent keeps it centred
    // afterwards.
    m_img_wolm->move((m_fundo->width() - m_img_wolm->width()) / 2, (m_fundo->height() - m_img_wolm->height()) / 2);
    m_img_wolm->show();
}

// Returns 1 when both files can be read and 0 otherwise. canRead checks the file and its format
// without decoding the picture. The first unreadable file stops the loop and is the one logged.
int frm_Utilitarios::verifica_img_fich() {
    for (const QString& sufixo : {QStringLiteral("WALL1.GIF"), QStringLiteral("WALL8.GIF")}) {
        QImageReader leitor(imagem_rede(sufixo));
        if (!leitor.canRead()) {
            mostra_mensagem(998, QStringLiteral("Faltam ficheiros com imagens da aplicação"), 0);
            regista_log(texto_erro(QStringLiteral("verifica_img_fich"), 53,
                                   leitor.errorString() + QStringLiteral(": ") + leitor.fileName()));
            return 0;
        }
    }
    return 1;
}

// Fills status fields 0 and 1; the date and time fields are kept by the clock.
void frm_Utilitarios::cfg_utilitarios() {
    m_sts[0]->setText(nome_rede(estado().rede_activa));
    m_sts[1]->setText(QStringLiteral("Consultas, pagamentos, envio/recepção de ficheiros e muito mais em ") +
                      estado().endereco_ardenet);
}

// close() still goes through closeEvent, which can refuse when a screen stays open.
void frm_Utilitarios::sair() {
    if (pergunta(QStringLiteral("Deseja sair da aplicação?"), QStringLiteral("Quorvel")) == Resposta::Sim)
        close();
}

// Modal dialog on the stack; its labels, button and layout are its children and go with it when it
// leaves scope.
void frm_Utilitarios::mostra_sobre() {
    QDialog sobre(this);
    sobre.setObjectName(QStringLiteral("frm_sobre"));
    sobre.setWindowTitle(QStringLiteral("Informação"));
    auto* nome = new QLabel(QStringLiteral("Quorvel"), &sobre);
    nome->setObjectName(QStringLiteral("lbl_produto"));
    QFont f = nome->font();
    f.setPointSize(28);
    f.setBold(true);
    nome->setFont(f);
    nome->setAlignment(Qt::AlignCenter);
    auto* versao = new QLabel(QStringLiteral("Versão ") + QStringLiteral(QUORVEL_VERSION), &sobre);
    versao->setAlignment(Qt::AlignCenter);
    auto* ok = new QPushButton(QStringLiteral("&Ok"), &sobre);
    ok->setObjectName(QStringLiteral("cmd_ok"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, &sobre, &QDialog::accept);
    auto* l = new QVBoxLayout(&sobre);
    l->setContentsMargins(40, 24, 40, 18);
    l->addWidget(nome);
    l->addWidget(versao);
    l->addSpacing(12);
    l->addWidget(ok, 0, Qt::AlignCenter);
    sobre.exec();
}

void frm_Utilitarios::closeEvent(QCloseEvent* e) {
    // The data screens go first, each asking what leaving it asks; one kept open (its lines
    // are to be written first) keeps the program open too.
    if (!fecha_ecras_empresa()) {
        e->ignore();
        return;
    }
    // Every other window goes with the main one.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible() && !w->close()) {
            e->ignore();
            return;
        }
    // Runs only once every window has agreed to close.
    larga_ecra_dados(estado().janela_activa);
    e->accept();
}

// When the window leaves the maximised state without being minimised, such as on a restore, it is
// maximised again. The zero-delay timer waits for the current state change to finish before doing
// so. Minimising is left alone.
void frm_Utilitarios::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange && !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)) &&
        isVisible())
        QTimer::singleShot(0, this, [this] { mostra_maximizada(); });
}

// Each early return restores the cursor first. An empty choice means the file selection was
// cancelled.
void frm_Utilitarios::abre_manutencao_ficheiros(files::FicheiroManutencao tipo) {
    cursor_ocupado();
    if (!fecha_janela_activa()) {
        cursor_normal();
        return;
    }
    const QString escolhido = files::frm_selfic(tipo);
    cursor_normal();
    if (escolhido.isEmpty())
        return;
    // Cobrancas and Salarios map to their own order types; any other value, Pagamentos included,
    // maps to Fornecedores.
    const orders::TipoOrdem tipo_ordem = tipo == files::FicheiroManutencao::Cobrancas  ? orders::TipoOrdem::Cobrancas
                                   : tipo == files::FicheiroManutencao::Salarios ? orders::TipoOrdem::Salarios
                                                                                 : orders::TipoOrdem::Fornecedores;
    // "Manut. Ficheiros" stays disabled while the editor is open.
    if (auto* editor = orders::abre_frm_manut_ficheiros(tipo_ordem, escolhido, this)) {
        connect(editor, &orders::frm_manut_ficheiros::ficheiro_gravado, this, &frm_Utilitarios::oferece_sepa);
        m_manut_fich->setEnabled(false);
        // Enabled again only when the editor object is destroyed, not when it is merely hidden.
        connect(editor, &QObject::destroyed, this, [this] { m_manut_fich->setEnabled(true); });
    }
}

// "Conversor de Referências": the file of references not yet normalised, chosen in
// TRANSFER/REFERENC; cancelling ends quietly.
void frm_Utilitarios::abre_conversor_referencias() {
    const QString pasta = estado().path_aplicacao + QStringLiteral("/TRANSFER/REFERENC");
    // Creates the folder when missing, so the file dialog always has it to start in.
    QDir().mkpath(pasta);
    const QString escolhido = interface_utilizador().escolhe_ficheiro(
        QStringLiteral("Conversor de Referências"), pasta,
        QStringLiteral("Conversor de Referências não Normalizadas(*.txt)|*.txt"));
    if (!escolhido.isEmpty())
        sdd::abre_frm_convReferencia(escolhido, this);
}

// The creation of EAN files for the clients of the company the clients screen worked for.
void frm_Utilitarios::abre_criacao_ean(const db::EmpresaActiva& empresa) {
    centra_janela(sdd::abre_Frm_GeraEAN(empresa), this);
}

// "EAN" - "Criar" or "Consulta/Manutenção", for the active company. While an EAN screen is
// open the entries bring it forward ("Consulta/Manutenção" is disabled meanwhile).
void frm_Utilitarios::abre_ean(bool consulta) {
    if (m_ecra_ean) {
        m_ecra_ean->show();
        m_ecra_ean->raise();
        m_ecra_ean->activateWindow();
        return;
    }
    // One document is made on first use and then shared by every later EAN screen, so it outlives
    // the screens that use it.
    if (!m_documento_ean)
        m_documento_ean = std::make_shared<sdd::DocumentoEAN>();
    sdd::frm_FichEAN* ecra = nullptr;
    if (consulta) {
        const QString caminho = sdd::escolhe_ficheiro_ean();
        if (caminho.isEmpty())
            return;
        ecra = sdd::abre_ean_consulta(m_documento_ean, caminho, db::empresa_dos_ecras());
    } else {
        ecra = sdd::abre_ean_criar(m_documento_ean, db::empresa_dos_ecras());
    }
    if (!ecra)
        return;
    m_ecra_ean = ecra;
    QAction* entrada = findChild<QAction*>(QStringLiteral("mnu_ean_consulta"));
    if (entrada)
        entrada->setEnabled(false);
    // entrada is captured as a pointer and checked again, as findChild may have found nothing.
    connect(ecra, &sdd::frm_FichEAN::fechado, this, [entrada] {
        if (entrada)
            entrada->setEnabled(true);
    });
    centra_janela(ecra, this);
}

// The companies screen: the caption and the menus follow it when it is left. The data screens
// and the accounts screen go first, as they work for the company that was active; the
// companies screen asks again before each change of the active company, as they may have
// been opened meanwhile.
void frm_Utilitarios::abre_empresas() {
    // The screen is made once, deletes itself on close, and is brought forward while the member
    // still holds it.
    cursor_ocupado();
    if (!fecha_ecras_empresa()) {
        cursor_normal();
        return;
    }
    if (!m_ecra_empresas) {
        auto* ecra = new db::frm_ManutEmpr(this);
        ecra->setAttribute(Qt::WA_DeleteOnClose);
        // The screen calls this before each change of company, so screens opened meanwhile are
        // closed or block the change.
        ecra->define_pode_mudar_empresa([this] { return fecha_ecras_empresa(); });
        connect(ecra, &db::frm_ManutEmpr::menus, this, &frm_Utilitarios::disponibilizaMenus);
        connect(ecra, &db::frm_ManutEmpr::saiu, this,
                [this](const QString& designacao) { setWindowTitle(QStringLiteral("Quorvel - ") + designacao); });
        m_ecra_empresas = ecra;
        centra_janela(ecra, this);
    }
    m_ecra_empresas->show();
    m_ecra_empresas->raise();
    m_ecra_empresas->activateWindow();
    cursor_normal();
}

// Only the active data screen is closed here; an open companies screen is left as it is.
void frm_Utilitarios::abre_contas() {
    cursor_ocupado();
    if (!fecha_janela_activa()) {
        cursor_normal();
        return;
    }
    if (!m_ecra_contas) {
        auto* ecra = new banking::frm_ManutConta(this);
        ecra->setAttribute(Qt::WA_DeleteOnClose);
        m_ecra_contas = ecra;
        centra_janela(ecra, this);
    }
    m_ecra_contas->show();
    m_ecra_contas->raise();
    m_ecra_contas->activateWindow();
    cursor_normal();
}

// The currency is set in the shared state before the screen opens. The name's suffix selects the
// screen: for example, "tlb_criar_salarios" ends in "_salarios" and opens abre_frm_rec_ord_sal.
void frm_Utilitarios::abre_criacao(const QString& nome) {
    cursor_ocupado();
    if (!fecha_janela_activa()) {
        cursor_normal();
        return;
    }
    estado().moeda = orders::moeda_corrente();
    QWidget* ecra = nullptr;
    if (nome.endsWith(QLatin1String("_fornecedores")))
        ecra = orders::abre_frm_rec_ord_pag();
    else if (nome.endsWith(QLatin1String("_salarios")))
        ecra = orders::abre_frm_rec_ord_sal();
    else if (nome.endsWith(QLatin1String("_cobrancas")))
        ecra = orders::abre_frm_rec_ord_cob();
    // Only screens that are EcraOrdem objects offer the SEPA export after writing their file.
    if (auto* ordem = qobject_cast<orders::EcraOrdem*>(ecra))
        connect(ordem, &orders::EcraOrdem::ficheiro_gravado, this, &frm_Utilitarios::oferece_sepa);
    if (ecra)
        centra_janela(ecra, this);
    cursor_normal();
    // Shown after the cursor is restored, when no screen came back.
    if (!ecra)
        ainda_nao_disponivel();
}

// After an order file is written: its SEPA message too, when the user wants it (No by
// default, so the usual flow stays as it was).
void frm_Utilitarios::oferece_sepa(const QString& ficheiro) {
    if (pergunta_nao_por_omissao(QStringLiteral("Pretende gerar também o ficheiro SEPA (XML)?"),
                                 QStringLiteral("Exportar SEPA (XML)")) == Resposta::Sim)
        centra_janela(sepa::abre_frm_sepa(this, ficheiro), this);
}

void frm_Utilitarios::ainda_nao_disponivel() {
    mostra_mensagem(0, QStringLiteral("Esta função ainda não está disponível nesta versão da Quorvel."), 1);
}

// The program must exist as a regular file with execute permission. A missing file and a failed
// start give different messages.
void frm_Utilitarios::abre_conversor() {
    const QString programa = estado().path_aplicacao + QStringLiteral("/CONVERS/conv");
    const QFileInfo info(programa);
    if (!info.isFile() || !info.isExecutable()) {
        mostra_mensagem(0, QStringLiteral("Não foi encontrado o programa de conversão para PS2 (") + programa +
                               QStringLiteral(")."), 1);
        return;
    }
    if (!interface_utilizador().inicia_programa(programa))
        mostra_mensagem(0, QStringLiteral("Não foi possível iniciar o programa de conversão para PS2 (") + programa +
                               QStringLiteral(")."), 1);
}

void frm_Utilitarios::abre_ardenet() {
    // A whitespace-only address counts as undefined.
    const QString endereco = estado().endereco_ardenet.trimmed();
    if (endereco.isEmpty()) {
        mostra_mensagem(0, QStringLiteral("Não está definido o endereço do serviço ardenet (CONFIG.INI, secção ARDENET, "
                                          "chave Normal)."), 1);
        return;
    }
    if (!interface_utilizador().abre_endereco(endereco))
        mostra_mensagem(0, QStringLiteral("Não foi possível abrir o endereço ") + endereco + QStringLiteral("."), 1);
}

// An empty path returns silently, as for F1 before loading has set the help file; a path that is
// not an existing file gets a message.
void frm_Utilitarios::abre_ajuda(const QString& ficheiro) {
    if (ficheiro.isEmpty())
        return;
    if (!QFileInfo(ficheiro).isFile()) {
        mostra_mensagem(0, QStringLiteral("Não foi encontrado o ficheiro de ajuda ") + ficheiro + QStringLiteral("."), 1);
        return;
    }
    if (!interface_utilizador().abre_endereco(ficheiro))
        mostra_mensagem(0, QStringLiteral("Não foi possível abrir o ficheiro de ajuda ") + ficheiro + QStringLiteral("."),
                        1);
}

} // namespace quorvel::arranque
