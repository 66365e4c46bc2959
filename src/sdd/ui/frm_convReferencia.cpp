/*
 * Builds the "SDD Referências" screen in code as three stacked panels: the reference list with its
 * counters, an editing list and a save panel. abre_frm_convReferencia reads the file whole and
 * copies its text into a temporary working file under TMP. carrega then parses that text with
 * carrega_referencias into m_linhas. Editing changes only the list widget; voltar writes the list
 * back to the working copy and parses it again. gravar opens the save panel, and both its OK and
 * Browse buttons end in grava_em, which encodes m_linhas and writes them under the first free name
 * in the chosen folder.
 */
#include "sdd/ui/frm_convReferencia.h"

#include "app/Encoding.h"
#include "app/Estado.h"
#include "app/Mensagens.h"
#include "app/ui/GrelhaMarcavel.h"
#include "app/ui/Servicos.h"
#include "db/EmpresaActiva.h"
#include "files/Caminhos.h"
#include "files/NomeDiario.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryFile>
#include <QVBoxLayout>

namespace quorvel::sdd {

namespace {

const QString titulo = QStringLiteral("SDD Referências");
// 64 << 20 is 67,108,864 bytes (64 MiB), the largest file abre_frm_convReferencia accepts.
constexpr qint64 maximo_bytes = qint64(64) << 20;

// Object names are set so tests and styles can find each widget by name.
QPushButton* botao(QWidget* pai, const char* nome, const QString& texto) {
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QLatin1String(nome));
    return b;
}

QLabel* rotulo(QWidget* pai, const char* nome, const QString& texto) {
    auto* l = new QLabel(texto, pai);
    l->setObjectName(QLatin1String(nome));
    return l;
}

// A read-only counter box that starts at "0" and cannot take focus, so it only displays numbers.
QLineEdit* contador(QWidget* pai, const char* nome) {
    auto* c = new QLineEdit(QStringLiteral("0"), pai);
    c->setObjectName(QLatin1String(nome));
    c->setReadOnly(true);
    c->setFocusPolicy(Qt::NoFocus);
    c->setAlignment(Qt::AlignRight);
    c->setMaximumWidth(100);
    return c;
}

void informa(const QString& t, const QString& texto, app::Icone icone) {
    app::interface_utilizador().mostra({t, texto, icone, app::Botoes::Ok});
}

// The file's text as the screen takes it: doubled carriage returns made single, a leading one
// dropped.
QString prepara_texto(QString texto) {
    // One replace pass leaves a run of three as two, so the loop repeats until none remain:
    // "\r\r\r\r" becomes "\r\r", then "\r".
    while (texto.contains(QStringLiteral("\r\r")))
        texto.replace(QStringLiteral("\r\r"), QStringLiteral("\r"));
    // After collapsing, at most one leading carriage return can remain, and it is removed.
    if (texto.startsWith(u'\r'))
        texto.remove(0, 1);
    return texto;
}

} // namespace

frm_convReferencia::frm_convReferencia(QString entrada, QString id_cred, QWidget* parent)
    : QWidget(parent, Qt::Window), m_entrada(std::move(entrada)), m_id_cred(std::move(id_cred)) {
    setObjectName(QStringLiteral("frm_convReferencia"));
    setWindowTitle(titulo);
    resize(640, 480);
    // The panels are switched by widget pointer (m_principal, m_editar, m_gravar_painel), not by
    // index.
    m_paineis = new QStackedWidget(this);
    m_paineis->setObjectName(QStringLiteral("pnl_paineis"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(m_paineis);

    // Main panel: the list and its counters.
    m_principal = new QWidget;
    m_principal->setObjectName(QStringLiteral("pnl_principal"));
    m_grid = new app::GrelhaMarcavel(m_principal);
    m_grid->setObjectName(QStringLiteral("GridRef"));
    m_grid->define_cor_cabecalho(app::cor_windows(app::estado().cor_titulos));
    m_grid->define_colunas({QStringLiteral("Ref. não Normalizada"), QStringLiteral("Ref. Normalizada")});
    m_txt_normalizadas = contador(m_principal, "txt_normalizadas");
    m_txt_erros = contador(m_principal, "txt_erros");
    m_bt_editar = botao(m_principal, "cmd_editar", QStringLiteral("&Editar Ficheiro"));
    m_bt_gravar = botao(m_principal, "cmd_gravar", QStringLiteral("&Gravar"));
    auto* bt_sair = botao(m_principal, "cmd_sair", QStringLiteral("&Sair"));
    auto* gp = new QGridLayout(m_principal);
    gp->addWidget(m_grid, 0, 0, 1, 4);
    gp->addWidget(rotulo(m_principal, "lbl_normalizadas", QStringLiteral("Referências Normalizadas:")), 1, 0);
    gp->addWidget(m_txt_normalizadas, 1, 1);
    gp->addWidget(rotulo(m_principal, "lbl_erros", QStringLiteral("Referências com erro:")), 2, 0);
    gp->addWidget(m_txt_erros, 2, 1);
    auto* hb = new QHBoxLayout;
    hb->addWidget(m_bt_editar);
    hb->addWidget(m_bt_gravar);
    hb->addStretch(1);
    hb->addWidget(bt_sair);
    gp->addLayout(hb, 3, 0, 1, 4);
    m_paineis->addWidget(m_principal);

    // Editing panel.
    m_editar = new QWidget;
    m_editar->setObjectName(QStringLiteral("pnl_editar"));
    m_lista = new QListWidget(m_editar);
    m_lista->setObjectName(QStringLiteral("lstFxEdita"));
    m_txt_referencia = new QLineEdit(m_editar);
    m_txt_referencia->setObjectName(QStringLiteral("txt_referencia"));
    m_bt_actualizar = botao(m_editar, "cmd_actualizar", QStringLiteral("&Actualizar Referência"));
    m_bt_eliminar = botao(m_editar, "cmd_eliminar", QStringLiteral("&Eliminar Referência"));
    auto* bt_voltar = botao(m_editar, "cmd_voltar", QStringLiteral("&Voltar"));
    auto* ve = new QVBoxLayout(m_editar);
    ve->addWidget(m_lista, 1);
    ve->addWidget(m_txt_referencia);
    auto* he = new QHBoxLayout;
    he->addWidget(m_bt_actualizar);
    he->addWidget(m_bt_eliminar);
    he->addStretch(1);
    he->addWidget(bt_voltar);
    ve->addLayout(he);
    m_paineis->addWidget(m_editar);

    // Save panel.
    auto* pg = new QGroupBox(QStringLiteral("Gravar Referências"));
    pg->setObjectName(QStringLiteral("pnl_gravar"));
    m_gravar_painel = pg;
    m_local_recomendado =
        rotulo(pg, "lbl_local_recomendado",
               QStringLiteral("Local recomendado ") + pasta_referencias() + QStringLiteral(": "));
    auto* bt_ok = botao(pg, "cmd_ok", QStringLiteral("OK"));
    auto* bt_browse = botao(pg, "cmd_browse", QStringLiteral("Browse"));
    auto* gg = new QGridLayout(pg);
    gg->addWidget(
        rotulo(pg, "lbl_escolha", QStringLiteral("Por favor,escolha onde pretende gravar o ficheiro.")), 0, 0,
        1, 2);
    gg->addWidget(m_local_recomendado, 1, 0);
    gg->addWidget(bt_ok, 1, 1);
    gg->addWidget(rotulo(pg, "lbl_outro_local", QStringLiteral("Outro Local :")), 2, 0);
    gg->addWidget(bt_browse, 2, 1);
    gg->setRowStretch(3, 1);
    m_paineis->addWidget(pg);

    // Runs after every label and group box exists, because it paints only the children that
    // findChildren finds at that moment.
    cfg_ConvReferencias();
    connect(m_bt_editar, &QPushButton::clicked, this, &frm_convReferencia::editar);
    connect(m_bt_gravar, &QPushButton::clicked, this, &frm_convReferencia::gravar);
    connect(bt_sair, &QPushButton::clicked, this, &QWidget::close);
    connect(m_bt_actualizar, &QPushButton::clicked, this, &frm_convReferencia::actualizar);
    connect(m_bt_eliminar, &QPushButton::clicked, this, &frm_convReferencia::eliminar);
    connect(bt_voltar, &QPushButton::clicked, this, &frm_convReferencia::voltar);
    connect(bt_ok, &QPushButton::clicked, this, &frm_convReferencia::ok);
    connect(bt_browse, &QPushButton::clicked, this, &frm_convReferencia::browse);
    // A double-click loads the entry into the text box and remembers its row, so actualizar
    // replaces that entry instead of appending.
    connect(m_lista, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        m_txt_referencia->setText(item->text());
        m_posicao = m_lista->row(item);
        m_bt_actualizar->setEnabled(true);
    });
    connect(m_lista, &QListWidget::itemClicked, this, [this] { m_bt_eliminar->setEnabled(true); });
    connect(m_txt_referencia, &QLineEdit::textEdited, this, [this] { m_bt_actualizar->setEnabled(true); });
}

frm_convReferencia::~frm_convReferencia() = default;

// Returns the temporary file's name, or an empty string when no working copy exists.
QString frm_convReferencia::copia_trabalho() const {
    return m_copia ? m_copia->fileName() : QString();
}

bool frm_convReferencia::abre_copia(const QString& texto, QString& motivo) {
    const QString pasta = app::estado().path_aplicacao + QStringLiteral("/TMP");
    QDir().mkpath(pasta);
    // QTemporaryFile replaces the XXXXXX with unique characters, so several screens on files with
    // the same name do not collide in TMP.
    m_copia = std::make_unique<QTemporaryFile>(pasta + u'/' + files::busca_nome_fich(m_entrada) +
                                               QStringLiteral(".XXXXXX"));
    // The text is stored as cp1252. On any failure the reason names the folder, and the copy is
    // dropped so copia_trabalho returns empty.
    if (!m_copia->open() || m_copia->write(app::para_cp1252(texto)) < 0 || !m_copia->flush()) {
        motivo = pasta + QStringLiteral(": ") + m_copia->errorString();
        m_copia.reset();
        return false;
    }
    return true;
}

void frm_convReferencia::cfg_ConvReferencias() {
    const QColor etiquetas = app::cor_windows(app::estado().cor_etiquetas);
    for (QLabel* l : findChildren<QLabel*>())
        app::pinta_texto(l, etiquetas);
    for (QGroupBox* g : findChildren<QGroupBox*>())
        app::pinta_texto(g, app::cor_windows(app::estado().cor_titulos));
}

void frm_convReferencia::mostra_lista() {
    std::vector<QStringList> linhas;
    linhas.reserve(m_linhas.size());
    for (const LinhaReferencia& l : m_linhas)
        linhas.push_back({l.nao_normalizada, l.normalizada});
    m_grid->define_linhas(std::move(linhas));
    // Normalized references are total minus errors: 120 references with 7 errors show 113 and 7.
    m_txt_normalizadas->setText(QString::number(m_referencias - m_erros));
    m_txt_erros->setText(QString::number(m_erros));
    m_bt_editar->setToolTip(QStringLiteral("Edita o ficheiro ") + copia_trabalho());
    m_bt_actualizar->setToolTip(QStringLiteral("Actualiza Referências no ficheiro ") + copia_trabalho());
}

void frm_convReferencia::carrega(const QString& texto) {
    CargaReferencias c = carrega_referencias(prepara_texto(texto), m_id_cred, true, m_entrada);
    m_linhas = std::move(c.linhas);
    m_referencias = c.referencias;
    m_erros = c.erros;
    mostra_lista();
    m_paineis->setCurrentWidget(m_principal);
}

void frm_convReferencia::editar() {
    // Resets the count and the selection state, so "Actualizar" and "Eliminar" start disabled
    // until an entry is double-clicked or clicked. Lines with an empty non-normalized text do not
    // appear in the list.
    m_referencias = 0;
    m_lista->clear();
    for (const LinhaReferencia& l : m_linhas)
        if (!l.nao_normalizada.isEmpty())
            m_lista->addItem(l.nao_normalizada);
    m_txt_referencia->clear();
    m_posicao = -1;
    m_bt_actualizar->setEnabled(false);
    m_bt_eliminar->setEnabled(false);
    m_paineis->setCurrentWidget(m_editar);
}

void frm_convReferencia::actualizar() {
    const QString texto = m_txt_referencia->text().trimmed();
    // Blank or whitespace-only text is ignored.
    if (texto.isEmpty())
        return;
    // Replaces the remembered entry when it is still in range, otherwise appends. The position is
    // then cleared, so the next update appends unless another entry is double-clicked.
    if (m_posicao >= 0 && m_posicao < m_lista->count())
        m_lista->item(m_posicao)->setText(texto);
    else
        m_lista->addItem(texto);
    m_posicao = -1;
    m_txt_referencia->clear();
}

void frm_convReferencia::eliminar() {
    // Only the whole selected entry goes: a reference that holds its text stays as it is.
    const int linha = m_lista->currentRow();
    if (linha >= 0)
        delete m_lista->takeItem(linha);
    // Keeps m_posicao on the same entry: deleting the remembered row clears it, and deleting an
    // earlier row shifts it down, for example from 5 to 4 when row 2 goes.
    if (m_posicao == linha)
        m_posicao = -1;
    else if (m_posicao > linha)
        --m_posicao;
    m_txt_referencia->clear();
    m_bt_eliminar->setEnabled(false);
}

void frm_convReferencia::voltar() {
    QString texto;
    for (int i = 0; i < m_lista->count(); ++i)
        texto += m_lista->item(i)->text() + QStringLiteral("\r\r");
    if (m_copia) {
        const QByteArray bytes = app::para_cp1252(texto);
        // The copy is truncated and rewritten in full. A failure is only reported: parsing still
        // goes ahead from the text in memory.
        if (!m_copia->resize(0) || !m_copia->seek(0) || m_copia->write(bytes) != bytes.size() ||
            !m_copia->flush())
            app::mostra_mensagem(0,
                                 QStringLiteral("Não foi possível actualizar a cópia de trabalho ") +
                                     copia_trabalho() + QStringLiteral(": ") + m_copia->errorString(),
                                 1);
    }
    // Parsed from the edited text and labelled with the working copy's name rather than the
    // original path.
    CargaReferencias c = carrega_referencias(prepara_texto(texto), m_id_cred, false, copia_trabalho());
    m_linhas = std::move(c.linhas);
    m_referencias = c.referencias;
    m_erros = c.erros;
    mostra_lista();
    m_paineis->setCurrentWidget(m_principal);
}

void frm_convReferencia::gravar() {
    // With no lines there is nothing to save, and the screen stays on the main panel.
    if (m_linhas.empty()) {
        informa(QStringLiteral("Atenção"),
                QStringLiteral("Este ficheiro não será guardado.") + app::quebra +
                    QStringLiteral("Ficheiro sem registos!"),
                app::Icone::Informacao);
        return;
    }
    m_paineis->setCurrentWidget(m_gravar_painel);
}

void frm_convReferencia::grava_em(const QString& pasta) {
    bool ok = true;
    const QByteArray bytes = registos_referencias(m_linhas, m_id_cred, &ok);
    // Characters that registos_referencias cannot encode stop the save before any file is written.
    if (!ok) {
        informa(
            titulo,
            QStringLiteral("As referências têm caracteres que não podem ser gravados no ficheiro. Corrija-as "
                           "em \"&Editar Ficheiro\"."),
            app::Icone::Critico);
        m_paineis->setCurrentWidget(m_principal);
        return;
    }
    // Another program may take the free name first: the file then takes the next one.
    QString destino, erro;
    int gravado = 0;
    // The loop repeats while grava_REF reports that the chosen name was taken, picking the next
    // free ".txt" name each time.
    for (bool ocupado = true; ocupado;) {
        destino = pasta + u'/' + files::primeiro_nome_livre(pasta, QStringLiteral(".txt"));
        gravado = grava_REF(destino, bytes, m_entrada, &erro, &ocupado);
    }
    // grava_REF returns -1 on success; m_gravado then keeps the written path.
    if (gravado == -1) {
        m_gravado = destino;
        informa(QStringLiteral("Gravar"),
                QStringLiteral("O ficheiro ") + destino + QStringLiteral(" foi gravado com sucesso!"),
                app::Icone::Informacao);
    } else {
        // The reason names the file that could not be written: the target or one of its copies.
        informa(QStringLiteral("Gravar"), QStringLiteral("Não foi possível gravar ") + erro,
                app::Icone::Critico);
    }
    m_paineis->setCurrentWidget(m_principal);
    m_bt_gravar->setEnabled(true);
}

void frm_convReferencia::ok() {
    // The recommended folder is created first, so OK works even on a first save.
    const QString pasta = pasta_referencias();
    QDir().mkpath(pasta);
    grava_em(pasta);
}

void frm_convReferencia::browse() {
    const QString pasta =
        app::interface_utilizador().escolhe_pasta(QStringLiteral("Gravar Referências"), pasta_referencias());
    // Cancelling the folder dialog leaves the save panel open.
    if (pasta.isEmpty())
        return;
    if (!QFileInfo(pasta).isDir()) {
        app::mostra_mensagem(
            0, QStringLiteral("Não é possível gravar o ficheiro, local escolhido inexistente!"), 1);
        return;
    }
    grava_em(pasta);
}

frm_convReferencia* abre_frm_convReferencia(const QString& caminho, QWidget* sobre) {
    // The file is read whole: a reference file holds a few thousand lines of 60 characters.
    if (QFileInfo(caminho).size() > maximo_bytes) {
        app::mostra_mensagem(0,
                             QStringLiteral("O ficheiro ") + caminho +
                                 QStringLiteral(" é demasiado grande para ser um ficheiro de referências."),
                             1);
        return nullptr;
    }
    const QString texto = Le_REF(caminho);
    // Le_REF returns the erro_grave text when it cannot read the file.
    if (texto == erro_grave) {
        app::mostra_mensagem(0, QStringLiteral("Não foi possível ler o ficheiro ") + caminho + u'.', 1);
        return nullptr;
    }
    auto* ecra = new frm_convReferencia(caminho, db::empresa_dos_ecras().id_cred);
    ecra->setAttribute(Qt::WA_DeleteOnClose);
    QString motivo;
    if (!ecra->abre_copia(texto, motivo)) {
        app::mostra_mensagem(0, QStringLiteral("Não foi possível criar a cópia de trabalho: ") + motivo, 1);
        // The screen has not been shown yet, so it is deleted directly; WA_DeleteOnClose would act
        // only on a close.
        delete ecra;
        return nullptr;
    }
    app::centra_janela(ecra, sobre);
    // The window is shown before carrega so that the list is filled into the visible window.
    ecra->show();
    ecra->carrega(texto);
    return ecra;
}

} // namespace quorvel::sdd
