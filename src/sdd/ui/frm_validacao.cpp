/*
 * Runs the validation of one PS2 or EAN bank file in a window of its own and shows its progress.
 * escolhe_e_valida asks for the file and checks that its format is recognised. It then passes the
 * header's operation code to valida, which resets the window, registers it as the validation
 * screen and runs VALIDA_FIC synchronously with a ContextoValidacao built on this window. During
 * the run, cede, escala and the text setters update the window, and cede lets pending events run
 * so Cancelar and closing can raise the context's cancel flag. Afterwards the buttons switch
 * between the counters and the error list according to the result.
 */
#include "sdd/ui/frm_validacao.h"

#include "app/CodigosEcra.h"
#include "app/Estado.h"
#include "app/Mensagens.h"
#include "app/ui/Servicos.h"
#include "files/Reconhecimento.h"
#include "sdd/ValidaFicheiro.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <limits>

namespace quorvel::sdd {

// The validation reads and checks files through the files layer.
using namespace quorvel::files;

namespace {

// Status text shown while a validation runs; valida sets it again at each start.
const QString em_validacao = QStringLiteral("Em validação, aguarde por favor ");
// Shown when pesquisa_ref does not report a recognised format.
const QString nao_validavel = QStringLiteral("O ficheiro seleccionado tem um formato que não pode ser validado");
// Chunk colours of the correct, wrong and records bars, in that order; pinta_barras applies them.
const char* const cores_barras[3] = {"rgb(0, 205, 0)", "rgb(205, 0, 0)", "rgb(51, 51, 153)"};

// One clock for the whole process, started on first use; cede measures its intervals in its
// elapsed milliseconds.
QElapsedTimer& relogio() {
    static QElapsedTimer t;
    if (!t.isValid())
        t.start();
    return t;
}

} // namespace

// Read-only display field that takes no focus; non-wide fields are capped at 170 pixels.
QLineEdit* frm_validacao::campo(const char* nome, bool largo) {
    auto* c = new QLineEdit(this);
    c->setObjectName(QLatin1String(nome));
    c->setReadOnly(true);
    c->setFocusPolicy(Qt::NoFocus);
    if (!largo)
        c->setMaximumWidth(170);
    return c;
}

// The window is not deleted on close unless escolhe_e_valida turns that on for a window it
// creates. The stacked panel holds the counters page and the error list page, which the Erros and
// Ok buttons switch between.
frm_validacao::frm_validacao(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frm_validacao"));
    setWindowTitle(QStringLiteral("Validação de Ficheiros"));
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto* topo = new QGroupBox(this);
    topo->setObjectName(QStringLiteral("fram_ficheiro"));
    m_ficheiro = campo("txt_ficheiro", true);
    m_tipo = campo("txt_tipo");
    m_conta = campo("txt_conta", true);
    auto* gt = new QGridLayout(topo);
    const char* rotulos_topo[3] = {"Ficheiro", "Tipo", "Conta"};
    QLineEdit* campos_topo[3] = {m_ficheiro, m_tipo, m_conta};
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(QString::fromUtf8(rotulos_topo[i]), topo);
        l->setObjectName(QStringLiteral("lbl_") + QString::fromUtf8(rotulos_topo[i]).toLower());
        gt->addWidget(l, i, 0);
        gt->addWidget(campos_topo[i], i, 1);
    }

    m_paineis = new QStackedWidget(this);
    m_paineis->setObjectName(QStringLiteral("pnl_paineis"));
    // Each counter row holds a label, a bar spanning four columns and its number. The row below
    // puts the 25% to 100% marks under those four columns. Bars start with range 0 to 1 at value
    // 0.
    m_contadores = new QWidget;
    m_contadores->setObjectName(QStringLiteral("pnl_contadores"));
    auto* gc = new QGridLayout(m_contadores);
    const char* rotulos[3] = {"Correctos", "Errados", "Registos"};
    const char* nomes_barras[3] = {"prg_corr", "prg_err", "prg_reg"};
    const char* nomes_numeros[3] = {"lbl_corr", "lbl_err", "lbl_reg"};
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(QString::fromUtf8(rotulos[i]), m_contadores);
        m_barras[i] = new QProgressBar(m_contadores);
        m_barras[i]->setObjectName(QLatin1String(nomes_barras[i]));
        m_barras[i]->setTextVisible(false);
        m_barras[i]->setRange(0, 1);
        m_barras[i]->setValue(0);
        m_numeros[i] = new QLabel(QStringLiteral("0"), m_contadores);
        m_numeros[i]->setObjectName(QLatin1String(nomes_numeros[i]));
        m_numeros[i]->setMinimumWidth(80);
        m_numeros[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        gc->addWidget(l, i, 0);
        gc->addWidget(m_barras[i], i, 1, 1, 4);
        gc->addWidget(m_numeros[i], i, 5);
    }
    const char* marcas[4] = {"25%", "50%", "75%", "100%"};
    for (int i = 0; i < 4; ++i) {
        auto* m = new QLabel(QLatin1String(marcas[i]), m_contadores);
        m->setAlignment(Qt::AlignRight);
        gc->addWidget(m, 3, 1 + i);
    }
    // Row of amount totals, made visible by valida only for PS2 files.
    m_totais = new QWidget(m_contadores);
    m_totais->setObjectName(QStringLiteral("pnl_totais"));
    auto* ht = new QGridLayout(m_totais);
    ht->setContentsMargins(0, 8, 0, 0);
    m_importancia_total = campo("txt_importancia_total");
    m_soma = campo("txt_soma_importancias");
    m_reg = campo("txt_reg");
    const char* rotulos_totais[3] = {"Importância Total", "Soma das Importâncias", "Reg."};
    QLineEdit* campos_totais[3] = {m_importancia_total, m_soma, m_reg};
    for (int i = 0; i < 3; ++i) {
        campos_totais[i]->setAlignment(Qt::AlignRight);
        m_totais->setParent(m_contadores);
        ht->addWidget(new QLabel(QString::fromUtf8(rotulos_totais[i]), m_totais), 0, 2 * i);
        ht->addWidget(campos_totais[i], 0, 2 * i + 1);
    }
    gc->addWidget(m_totais, 4, 0, 1, 6);
    gc->setRowStretch(5, 1);

    m_erros = new QGroupBox(QStringLiteral("Erros da Validação"));
    m_erros->setObjectName(QStringLiteral("pnl_erros"));
    m_lista = new QListWidget(m_erros);
    m_lista->setObjectName(QStringLiteral("lst_erros"));
    m_lista->setUniformItemSizes(true);
    m_lista->setFont(QFont(QStringLiteral("DejaVu Sans Mono")));
    (new QVBoxLayout(m_erros))->addWidget(m_lista);
    m_paineis->addWidget(m_contadores);
    m_paineis->addWidget(m_erros);

    m_estado = new QLabel(em_validacao, this);
    m_estado->setObjectName(QStringLiteral("lbl_estado"));
    auto botao = [this](const char* nome, const QString& texto) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nome));
        return b;
    };
    m_ok = botao("cmd_ok", QStringLiteral("Ok"));
    m_bt_erros = botao("cmd_erros", QStringLiteral("&Erros"));
    m_novo = botao("cmd_novo", QStringLiteral("Validar Novo Ficheiro"));
    m_cancelar = botao("cmd_cancelar", QStringLiteral("Cancelar"));
    m_sair = botao("cmd_sair", QStringLiteral("Sair"));
    auto* hb = new QHBoxLayout;
    hb->addWidget(m_estado, 1);
    hb->addWidget(m_ok);
    hb->addWidget(m_bt_erros);
    hb->addWidget(m_novo);
    hb->addWidget(m_cancelar);
    hb->addWidget(m_sair);

    auto* corpo = new QVBoxLayout(this);
    corpo->addWidget(topo);
    corpo->addWidget(m_paineis, 1);
    corpo->addLayout(hb);
    resize(720, 420);

    connect(m_cancelar, &QPushButton::clicked, this, &frm_validacao::cancelar_click);
    connect(m_bt_erros, &QPushButton::clicked, this, &frm_validacao::erros_click);
    connect(m_ok, &QPushButton::clicked, this, &frm_validacao::ok_click);
    // Sair goes through closeEvent, which defers the close while a validation runs.
    connect(m_sair, &QPushButton::clicked, this, &QWidget::close);
    connect(m_novo, &QPushButton::clicked, this, &frm_validacao::novo_click);
}

// Unregisters the window as the validation screen, which an accepted close also does.
frm_validacao::~frm_validacao() {
    app::larga_ecra_dados(app::codigo_ecra::validacao, this);
}

// One stylesheet per bar; valida applies it again after a result with errors.
void frm_validacao::pinta_barras() {
    for (int i = 0; i < 3; ++i)
        m_barras[i]->setStyleSheet(QStringLiteral("QProgressBar::chunk { background: ") +
                                   QLatin1String(cores_barras[i]) + QStringLiteral("; }"));
}

// Returns VALIDA_FIC's result, or 0 after closing the window when the current format is neither
// PS2 nor EAN. Before the run, it centres the window on the primary screen, colours labels and
// group titles from the state, registers the window, and resets fields, bars and error list. Only
// Cancelar is left shown. Each run gets a new ContextoValidacao, replacing the previous one.
int frm_validacao::valida(const QString& codope_cabecalho) {
    auto& e = app::estado();
    if (e.formato_ficheiro != QStringLiteral("PS2") && e.formato_ficheiro != QStringLiteral("EAN")) {
        app::interface_utilizador().mostra({QString(), QStringLiteral("    Tipo de Ficheiro Inválido!"),
                                            app::Icone::Nenhum, app::Botoes::Ok});
        close();
        return 0;
    }
    if (const QScreen* ecra = QGuiApplication::primaryScreen())
        move(ecra->availableGeometry().center() - rect().center());
    const QColor etiquetas = app::cor_windows(e.cor_etiquetas);
    for (QLabel* l : findChildren<QLabel*>())
        app::pinta_texto(l, etiquetas);
    for (QGroupBox* g : findChildren<QGroupBox*>())
        app::pinta_texto(g, app::cor_windows(e.cor_titulos));
    app::regista_ecra_dados(app::codigo_ecra::validacao, this);
    m_cancelar->show();
    m_sair->hide();
    m_ok->hide();
    m_bt_erros->hide();
    m_novo->setEnabled(false);
    m_ficheiro->setText(e.ficheiro_corrente);
    m_tipo->setText(e.formato_ficheiro);
    m_conta->clear();
    m_importancia_total->setText(QStringLiteral("0,00"));
    m_soma->setText(QStringLiteral("0,00"));
    m_reg->setText(QStringLiteral("0"));
    m_totais->setVisible(e.formato_ficheiro == QStringLiteral("PS2"));
    m_lista->clear();
    // Bars at zero, with maximum 1.
    escala(0, 0, 0, 1);
    m_paineis->setCurrentWidget(m_contadores);
    m_estado->setText(em_validacao);
    m_estado->show();
    m_contexto = std::make_unique<app::ContextoValidacao>(this);
    m_contexto->mostrada = true;
    m_contexto->codope_cabecalho = codope_cabecalho;
    show();
    raise();
    app::cursor_ocupado();
    pinta_barras();

    // The first yield of a validation always lets events run, so "Cancelar" works from the
    // start however fast the file is read.
    m_ultimo_ciclo = std::numeric_limits<qint64>::min() / 2;
    m_a_validar = true;
    // Blocks until the validation ends; meanwhile cede keeps the window responsive, and a close
    // request only sets m_fechar_depois.
    const int r = sdd::VALIDA_FIC(*m_contexto);
    m_a_validar = false;
    m_novo->setEnabled(true);
    m_estado->hide();
    m_cancelar->hide();
    app::cursor_normal();

    // The file was not checked (its working folder could not be written, say): the user was
    // told why, and counters that decide nothing are not left on the screen.
    const bool sem_veredicto = m_contexto->falha == app::FalhaValidacao::Ambiente;
    // On cancellation, on a close requested during the run, or with no verdict, the window closes
    // and the result still reaches the caller; nothing of the window is used after close().
    if (r == app::validacao_cancelada || m_fechar_depois || sem_veredicto) {
        if (r == app::validacao_cancelada)
            app::mostra_mensagem(0, QStringLiteral("Validação cancelada"), 1);
        close();
        return r;
    }
    m_sair->show();
    // Ok is offered when no record was wrong, Erros otherwise. The serious-errors message appears
    // only when the result reports errors and at least one record is wrong.
    const bool com_erros = m_contexto->registos_errados > 0;
    if (r == app::validacao_com_erros) {
        pinta_barras();
        if (com_erros)
            app::mostra_mensagem(0, QStringLiteral("Ficheiro com erros graves"), 1);
    }
    m_ok->setVisible(!com_erros);
    m_bt_erros->setVisible(com_erros);
    return r;
}

void frm_validacao::cede() {
    // The validator calls often; let the window breathe every few milliseconds.
    const qint64 agora = relogio().elapsed();
    // Returns at once when fewer than 15 ms have passed since the last pass; valida's start value
    // makes the first call always pass. Each pass processes events for at most 10 ms.
    if (agora - m_ultimo_ciclo < 15)
        return;
    m_ultimo_ciclo = agora;
    QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// All three bars get the same maximum, and each value is clamped to it; a maximum of 0 or less
// counts as 1, and the numbers show the unscaled counts. For example, maximo 4,000,000,000 gives a
// factor of 0.25, so the bar maximum is 1,000,000,000 and 1,000,000,000 correct records show as
// 250,000,000.
void frm_validacao::escala(qint64 correctos, qint64 errados, qint64 esperados, qint64 maximo) {
    const qint64 valores[3] = {correctos, errados, esperados};
    // Progress bars count in int; very large counts are shown to scale.
    const double escala_ = maximo > 1000000000 ? 1000000000.0 / static_cast<double>(maximo) : 1.0;
    for (int i = 0; i < 3; ++i) {
        m_barras[i]->setMaximum(static_cast<int>(static_cast<double>(std::max<qint64>(maximo, 1)) * escala_));
        m_barras[i]->setValue(static_cast<int>(static_cast<double>(std::min(valores[i], std::max<qint64>(maximo, 1))) * escala_));
        m_numeros[i]->setText(QString::number(valores[i]));
    }
}

// Setters for the top and totals fields, and for appending one line to the error list.
void frm_validacao::conta(const QString& texto) { m_conta->setText(texto); }
void frm_validacao::reg(const QString& texto) { m_reg->setText(texto); }
void frm_validacao::soma_importancias(const QString& texto) { m_soma->setText(texto); }
void frm_validacao::importancia_total(const QString& texto) { m_importancia_total->setText(texto); }
void frm_validacao::erro(const QString& linha) { m_lista->addItem(linha); }

// Only raises the context's cancel flag; before the first validation there is no context and
// nothing happens.
void frm_validacao::cancelar_click() {
    if (m_contexto)
        m_contexto->cancelar = true;
}

// Shows the error list; Ok then brings the counters back.
void frm_validacao::erros_click() {
    m_paineis->setCurrentWidget(m_erros);
    m_bt_erros->hide();
    m_ok->show();
    m_sair->show();
    m_lista->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void frm_validacao::ok_click() {
    m_paineis->setCurrentWidget(m_contadores);
    m_ok->hide();
    m_bt_erros->show();
    m_sair->show();
}

// Validates another file in this same window, without the initial notice.
void frm_validacao::novo_click() { escolhe_e_valida(this, false); }

// After a deferred close, valida's own close() comes back here with m_a_validar already false, and
// the close is accepted.
void frm_validacao::closeEvent(QCloseEvent* ev) {
    if (m_a_validar) {
        // Stop the running validation first; the window closes when it returns.
        m_contexto->cancelar = true;
        m_fechar_depois = true;
        ev->ignore();
        return;
    }
    app::larga_ecra_dados(app::codigo_ecra::validacao, this);
    ev->accept();
}

// Returns the window that validated. It returns null when another validation is running, no file
// was chosen or the format is not recognised, and also when the window was deleted during the run.
// A window passed in is reused; otherwise a new one is made that deletes itself when closed.
frm_validacao* escolhe_e_valida(frm_validacao* ecra, bool aviso_inicial) {
    auto& e = app::estado();
    // One validation at a time: the running one owns the shared validation state.
    if (auto* aberto = qobject_cast<frm_validacao*>(app::ecra_dados(app::codigo_ecra::validacao)); aberto && aberto->a_validar())
        return nullptr;
    if (aviso_inicial)
        app::interface_utilizador().mostra({QStringLiteral("Informação"),
                                            QStringLiteral("Atenção - só válido para ficheiros PS2 ou EAN."),
                                            app::Icone::Nenhum, app::Botoes::Ok});
    app::cursor_ocupado();
    const QString escolhido = app::interface_utilizador().escolhe_ficheiro(
        QStringLiteral("Validação de Ficheiros"), e.path_aplicacao + QStringLiteral("/TRANSFER"), filtro_ficheiros_banco());
    if (escolhido.isEmpty()) {
        app::cursor_normal();
        return nullptr;
    }
    // Recorded as the current file before pesquisa_ref looks up its format and fills
    // codope_cabecalho.
    define_ficheiro_corrente(escolhido);
    QString codope_cabecalho;
    if (pesquisa_ref(&codope_cabecalho) != formato_reconhecido) {
        app::mostra_mensagem(0, nao_validavel, 1);
        app::cursor_normal();
        return nullptr;
    }
    if (!ecra) {
        ecra = new frm_validacao;
        ecra->setAttribute(Qt::WA_DeleteOnClose);
    }
    // valida may close the window, which deletes it when WA_DeleteOnClose is set; the guard then
    // yields null.
    QPointer<frm_validacao> vivo(ecra);
    ecra->valida(codope_cabecalho);
    app::cursor_normal();
    return vivo.data();
}

} // namespace quorvel::sdd
