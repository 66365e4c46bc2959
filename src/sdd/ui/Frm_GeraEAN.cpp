#include "sdd/ui/Frm_GeraEAN.h"

#include "app/Estado.h"
#include "app/Mensagens.h"
#include "app/ui/Servicos.h"
#include "db/clsBaseDados.h"
#include "db/Gravacao.h"
#include "sdd/DocumentoEAN.h"
#include "sdd/FicheiroEAN.h"
#include "sdd/NumerosAutorizacao.h"
#include "sdd/OrigemEAN.h"
#include "sdd/ui/ModeloClientesEAN.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace quorvel::sdd {

namespace {

// How many refused clients a message names before it only counts the rest.
constexpr int maximo_nomes_recusados = 15;

// Restores the normal cursor after the box, because callers may have set the busy cursor before
// calling.
void informa(const QString& texto, const QString& titulo, app::Botoes botoes = app::Botoes::Ok) {
    app::interface_utilizador().mostra({titulo, texto, app::Icone::Informacao, botoes});
    app::cursor_normal();
}

} // namespace

Frm_GeraEAN::Frm_GeraEAN(const db::EmpresaActiva& empresa, QWidget* parent)
    : QWidget(parent), m_empresa(empresa) {
    setObjectName(QStringLiteral("Frm_GeraEAN"));
    setWindowTitle(QStringLiteral("Criar EAN"));
    // Asks for a title bar without the system buttons, so the window is left through Sair.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);

    auto* moldura =
        new QGroupBox(QStringLiteral("Seleccione os Clientes que pretende adicionar ao ficheiro EAN:"), this);
    moldura->setObjectName(QStringLiteral("fra_clientes"));
    // The model is built over m_clientes and is told to reload whenever CarregaGridClientes
    // replaces the list.
    m_modelo = new ModeloClientesEAN(m_clientes, this);
    m_grelha = new QTableView(moldura);
    m_grelha->setObjectName(QStringLiteral("GridCliEAN"));
    m_grelha->setModel(m_modelo);
    m_grelha->setSelectionMode(QAbstractItemView::NoSelection);
    m_grelha->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grelha->verticalHeader()->hide();
    m_grelha->verticalHeader()->setDefaultSectionSize(20);
    m_grelha->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { color: white; font-weight: bold; background-color: %1; }")
            .arg(app::cor_windows(app::estado().cor_titulos).name()));
    m_grelha->setColumnWidth(1, 80);
    m_grelha->setColumnWidth(2, 230);
    m_grelha->setColumnWidth(3, 200);
    m_grelha->setColumnWidth(4, 130);
    // Column 0 is hidden; the widths above apply to the four visible columns.
    m_grelha->setColumnHidden(0, true);
    // A click anywhere in a row toggles that row's mark.
    connect(m_grelha, &QTableView::clicked, this, [this](const QModelIndex& i) { clique(i.row()); });

    m_todos = new QCheckBox(QStringLiteral("Todos os Clientes"), moldura);
    m_todos->setObjectName(QStringLiteral("chk_todos"));
    // Ticking marks every row; unticking by itself changes no mark.
    connect(m_todos, &QCheckBox::toggled, this, [this](bool ticado) {
        if (ticado)
            m_modelo->marca_todas();
    });
    m_origem = new QComboBox(moldura);
    m_origem->setObjectName(QStringLiteral("cbo_origem"));
    m_origem->addItems(descricoes_origem());
    m_origem->setPlaceholderText(seleccionar_origem);
    // No origin is preselected, so the placeholder shows and cmdCriar_click refuses to go on until
    // one is chosen.
    m_origem->setCurrentIndex(-1);
    m_criar = new QPushButton(QStringLiteral("&Criar EAN"), moldura);
    m_criar->setObjectName(QStringLiteral("cmd_criar"));
    connect(m_criar, &QPushButton::clicked, this, &Frm_GeraEAN::cmdCriar_click);
    m_progresso = new QProgressBar(moldura);
    m_progresso->setObjectName(QStringLiteral("prg_criacao"));
    m_progresso->hide();
    m_cancelar = new QPushButton(QStringLiteral("&Cancelar"), moldura);
    m_cancelar->setObjectName(QStringLiteral("cmd_cancelar"));
    m_cancelar->hide();
    // Only sets a flag; the creation loop reads it between event-processing rounds.
    connect(m_cancelar, &QPushButton::clicked, this, [this] { m_cancelado = true; });

    auto* origem = new QHBoxLayout;
    origem->addWidget(new QLabel(QStringLiteral("Sistema de Origem de referência:"), moldura));
    origem->addWidget(m_origem, 1);
    auto* baixo = new QHBoxLayout;
    baixo->addWidget(m_todos);
    baixo->addWidget(m_progresso, 1);
    baixo->addWidget(m_cancelar);
    baixo->addStretch();
    baixo->addWidget(m_criar);
    auto* lm = new QVBoxLayout(moldura);
    lm->addWidget(m_grelha);
    lm->addLayout(origem);
    lm->addLayout(baixo);

    m_sair = new QPushButton(QStringLiteral("&Sair"), this);
    m_sair->setObjectName(QStringLiteral("cmd_sair"));
    connect(m_sair, &QPushButton::clicked, this, &QWidget::close);
    auto* fim = new QHBoxLayout;
    fim->addStretch();
    fim->addWidget(m_sair);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(moldura);
    layout->addLayout(fim);
    resize(720, 480);

    // Loaded before the box is ticked, so the toggled handler marks the rows just loaded;
    // abre_Frm_GeraEAN reads m_carregado.
    m_carregado = CarregaGridClientes();
    m_todos->setChecked(true);
}

Frm_GeraEAN::~Frm_GeraEAN() = default;

// False when the terminal database cannot be opened (no message here) or the clients cannot be
// read (message shown); the model reloads in both cases.
bool Frm_GeraEAN::CarregaGridClientes() {
    app::cursor_ocupado();
    db::clsBaseDados bd;
    bool ok = db::abre_terminal(bd);
    if (ok) {
        m_clientes = clientes_ean(bd, m_empresa, &ok);
        if (!ok)
            app::mostra_mensagem(
                0, QStringLiteral("Não foi possível ler os clientes da empresa: ") + bd.ultimoErro(), 1);
    }
    m_modelo->recarrega();
    app::cursor_normal();
    return ok;
}

void Frm_GeraEAN::clique(int linha) {
    // Unticking the box changes no mark.
    {
        // The blocker's scope ends before alterna, so only the box's own signal is suppressed.
        const QSignalBlocker bloqueio(m_todos);
        m_todos->setChecked(false);
    }
    m_modelo->alterna(linha);
}

void Frm_GeraEAN::cmdCriar_click() {
    const QString origem = Valor_Combo(m_origem->currentText());
    if (!origem_escolhida(origem)) {
        app::interface_utilizador().mostra(
            {QStringLiteral("Erro"),
             QStringLiteral("Tem que seleccionar um sistema de Origem da Referência!"), app::Icone::Critico,
             app::Botoes::Ok});
        m_origem->setFocus();
        return;
    }
    // Every client's reference is passed, with the marked rows as the third argument; any result
    // other than autorizacoes_distintas stops creation silently.
    QStringList numeros;
    numeros.reserve(qsizetype(m_clientes.size()));
    for (const ClienteEAN& c : m_clientes)
        numeros << c.referencia;
    if (VerificaNumAutorizacao(numeros, QStringLiteral("criar o EAN"), &m_modelo->marcadas()) !=
        autorizacoes_distintas)
        return;

    // AddEAN: one record per row marked now, in list order; the bar shows the way.
    DocumentoEAN doc;
    QStringList recusados;
    const QString id_cred = m_empresa.id_cred.trimmed();
    // Reset on each run, so an earlier cancellation does not end this loop at once.
    m_cancelado = false;
    m_progresso->setRange(0, int(m_clientes.size()));
    m_progresso->setValue(0);
    m_progresso->show();
    m_cancelar->show();
    // Create and Sair are disabled because processEvents lets clicks through during the loop;
    // Cancelar stays usable.
    m_criar->setEnabled(false);
    m_sair->setEnabled(false);
    QElapsedTimer relogio;
    relogio.start();
    for (size_t i = 0; i < m_clientes.size() && !m_cancelado; ++i) {
        if (m_modelo->marcada(int(i))) {
            const QString registo = registo_cliente_ean(m_clientes[i], id_cred, origem);
            // An empty record means the client is refused, and the message below gives the reason:
            // the reference holds non-digit characters.
            if (registo.isEmpty())
                recusados << m_clientes[i].codigo + QStringLiteral(" - ") + m_clientes[i].nome;
            else
                doc.acrescenta(registo);
        }
        // Events are processed and the bar is moved only once every m_cadencia milliseconds, not
        // on every row.
        if (relogio.elapsed() >= m_cadencia) {
            m_progresso->setValue(int(i));
            QCoreApplication::processEvents();
            relogio.restart();
        }
    }
    m_progresso->hide();
    m_cancelar->hide();
    m_criar->setEnabled(true);
    m_sair->setEnabled(true);
    // A cancelled run discards everything built so far and shows no message.
    if (m_cancelado)
        return;

    if (!recusados.isEmpty()) {
        QString texto =
            QStringLiteral("Os clientes seguintes têm na referência caracteres que não são dígitos e "
                           "não entram no ficheiro EAN:");
        // With 20 refused clients, 15 are named and then "e mais 5 clientes." follows.
        for (int i = 0; i < recusados.size() && i < maximo_nomes_recusados; ++i)
            texto += app::quebra + recusados[i];
        if (recusados.size() > maximo_nomes_recusados)
            texto += app::quebra + QStringLiteral("e mais ") +
                     QString::number(recusados.size() - maximo_nomes_recusados) +
                     QStringLiteral(" clientes.");
        informa(texto, QStringLiteral("Criar ficheiro EAN"));
    }
    // An empty document after refusals has already been explained, so the "nothing selected"
    // notice appears only when nothing was refused.
    if (doc.vazio()) {
        if (recusados.isEmpty())
            informa(QStringLiteral("Não foram seleccionados registos para a criação do ficheiro EAN."),
                    QStringLiteral("Criar ficheiro EAN"), app::Botoes::OkCancelar);
        return;
    }
    app::cursor_ocupado();
    QString motivo;
    const QString caminho = grava_EAN_na_pasta(pasta_ean(), primeiro_contador_criacao, doc, id_cred, motivo);
    app::cursor_normal();
    // An empty path means the write failed, with the reason left in motivo.
    if (caminho.isEmpty()) {
        informa(QStringLiteral("Não foi possível gravar a informação no formato do ficheiro EAN.") +
                    app::quebra + motivo,
                QStringLiteral("Ficheiro EAN"));
        return;
    }
    m_ultimo = caminho;
    informa(QStringLiteral("O Ficheiro") + caminho + QStringLiteral(" foi gravado com sucesso!") +
                app::quebra +
                QStringLiteral(
                    "Deve proceder à manutenção deste ficheiro no Menu EAN, opção Consulta/Manutenção."),
            QStringLiteral("Ficheiro EAN"));
}

// Returns nullptr and deletes the window when loading failed; otherwise the window deletes itself
// on close, so the caller must not keep the pointer afterwards.
Frm_GeraEAN* abre_Frm_GeraEAN(const db::EmpresaActiva& empresa) {
    auto* ecra = new Frm_GeraEAN(empresa);
    if (!ecra->carregado()) {
        delete ecra;
        return nullptr;
    }
    // Set only after the load check, so a window that failed to load is deleted directly instead.
    ecra->setAttribute(Qt::WA_DeleteOnClose);
    app::centra_janela(ecra);
    ecra->show();
    ecra->raise();
    return ecra;
}

} // namespace quorvel::sdd
