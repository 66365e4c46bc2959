/*
 * A Qt window that exports one order file to its SEPA message for the company captured at
 * construction. It holds the absolute path of the chosen file and a single ExportacaoSepa that is
 * reused by every preparation. Choosing a file sets the default destination and prepares at once.
 * prepara reads the options, opens the terminal database, runs the export and fills the summary
 * and the report list. Gravar is enabled only after a successful preparation. invalida disables it
 * again on any edit of the options, so what is written always matches what was shown. grava asks
 * before replacing an existing file.
 */
#include "sepa/ui/frm_sepa.h"

#include "app/Datas.h"
#include "app/Estado.h"
#include "app/Mensagens.h"
#include "db/Gravacao.h"
#include "db/clsBaseDados.h"
#include "files/Reconhecimento.h"
#include "files/VerificaPS2.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel::sepa {

namespace {

const QString titulo = QStringLiteral("Exportar SEPA (XML)");

// Sets the object name and hands back the same pointer with its own type, so a widget can be
// created and named in one expression.
template <class W> W* com_nome(W* w, const char* nome) {
    w->setObjectName(QLatin1String(nome));
    return w;
}

// An information dialog with Ok only; its answer is ignored.
void aviso(const QString& texto) {
    app::pergunta(texto, titulo, app::Botoes::Ok, app::Icone::Informacao);
}

} // namespace

// The company is read once here, so later changes of the active company do not affect this window.
frm_sepa::frm_sepa(QWidget* parent) : QWidget(parent, Qt::Window), m_empresa(db::empresa_dos_ecras()) {
    setObjectName(QStringLiteral("frm_sepa"));
    setWindowTitle(titulo + (m_empresa.existe ? QStringLiteral(" - ") + m_empresa.designacao : QString()));

    auto* ficheiro = com_nome(new QGroupBox(QStringLiteral("Ficheiro PS2"), this), "fra_ficheiro");
    m_nome_ficheiro = com_nome(new QLabel(QStringLiteral("Nenhum ficheiro seleccionado."), ficheiro), "lbl_ficheiro");
    m_nome_ficheiro->setWordWrap(true);
    m_nome_ficheiro->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* seleccionar = com_nome(new QPushButton(QStringLiteral("&Seleccionar"), ficheiro), "cmd_seleccionar");
    auto* linha_ficheiro = new QHBoxLayout(ficheiro);
    linha_ficheiro->addWidget(m_nome_ficheiro, 1);
    linha_ficheiro->addWidget(seleccionar);

    auto* opcoes = com_nome(new QGroupBox(QStringLiteral("Dados da mensagem"), this), "fra_opcoes");
    m_data_execucao = com_nome(new QLineEdit(opcoes), "txt_data_execucao");
    m_data_execucao->setPlaceholderText(QStringLiteral("a data de processamento do ficheiro"));
    // Ten characters fit a date written as AAAA-MM-DD.
    m_data_execucao->setMaxLength(10);
    m_bic = com_nome(new QLineEdit(opcoes), "txt_bic");
    m_bic->setPlaceholderText(QStringLiteral("sem BIC: só o IBAN"));
    // Eleven characters is the longer of the two BIC lengths named in the warning below.
    m_bic->setMaxLength(11);
    m_data_assinatura = com_nome(new QLineEdit(opcoes), "txt_data_assinatura");
    m_data_assinatura->setPlaceholderText(QStringLiteral("AAAA-MM-DD"));
    m_data_assinatura->setMaxLength(10);
    m_sequencia = com_nome(new QComboBox(opcoes), "cbo_sequencia");
    // RCUR is added first, so it is the sequence selected by default.
    m_sequencia->addItem(QStringLiteral("RCUR - recorrente"), QStringLiteral("RCUR"));
    m_sequencia->addItem(QStringLiteral("FRST - primeira"), QStringLiteral("FRST"));
    m_sequencia->addItem(QStringLiteral("OOFF - única"), QStringLiteral("OOFF"));
    m_sequencia->addItem(QStringLiteral("FNAL - última"), QStringLiteral("FNAL"));
    auto* formulario = new QFormLayout(opcoes);
    formulario->addRow(QStringLiteral("Data de execução/cobrança (AAAA-MM-DD):"), m_data_execucao);
    formulario->addRow(QStringLiteral("BIC do banco da empresa:"), m_bic);
    formulario->addRow(QStringLiteral("Cobranças - data de assinatura dos mandatos:"), m_data_assinatura);
    formulario->addRow(QStringLiteral("Cobranças - tipo de sequência:"), m_sequencia);

    m_preparar = com_nome(new QPushButton(QStringLiteral("&Preparar"), this), "cmd_preparar");
    m_resumo = com_nome(new QLabel(this), "lbl_resumo");
    m_resumo->setWordWrap(true);
    m_relatorio = com_nome(new QListWidget(this), "lst_relatorio");
    m_relatorio->setMinimumHeight(160);
    // Long lines (a name, a NIB and what was assumed) wrap instead of scrolling sideways.
    m_relatorio->setWordWrap(true);
    // Adjust lays the items out again when the list is resized, so wrapping follows the width.
    m_relatorio->setResizeMode(QListView::Adjust);

    auto* destino = com_nome(new QGroupBox(QStringLiteral("Ficheiro SEPA"), this), "fra_destino");
    m_destino = com_nome(new QLineEdit(destino), "txt_destino");
    m_pasta = com_nome(new QPushButton(QStringLiteral("&Pasta..."), destino), "cmd_pasta");
    auto* linha_destino = new QHBoxLayout(destino);
    linha_destino->addWidget(m_destino, 1);
    linha_destino->addWidget(m_pasta);

    m_gravar = com_nome(new QPushButton(QStringLiteral("&Gravar"), this), "cmd_gravar");
    auto* sair = com_nome(new QPushButton(QStringLiteral("&Sair"), this), "cmd_sair");
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(m_preparar);
    botoes->addStretch(1);
    botoes->addWidget(m_gravar);
    botoes->addWidget(sair);

    auto* todo = new QVBoxLayout(this);
    todo->addWidget(ficheiro);
    todo->addWidget(opcoes);
    todo->addWidget(m_resumo);
    todo->addWidget(m_relatorio, 1);
    todo->addWidget(destino);
    todo->addLayout(botoes);
    resize(720, 560);

    // No file is chosen yet, so this disables both Preparar and Gravar.
    invalida();
    connect(seleccionar, &QPushButton::clicked, this, &frm_sepa::selecciona);
    connect(m_preparar, &QPushButton::clicked, this, &frm_sepa::prepara);
    connect(m_pasta, &QPushButton::clicked, this, &frm_sepa::escolhe_pasta);
    connect(m_gravar, &QPushButton::clicked, this, &frm_sepa::grava);
    connect(sair, &QPushButton::clicked, this, &QWidget::close);
    // What is written is what was shown: a change of the data asks for a new preparation.
    for (QLineEdit* e : {m_data_execucao, m_bic, m_data_assinatura})
        connect(e, &QLineEdit::textEdited, this, &frm_sepa::invalida);
    // Unlike textEdited above, this also fires on changes made from code.
    connect(m_sequencia, &QComboBox::currentIndexChanged, this, &frm_sepa::invalida);
}

void frm_sepa::invalida() {
    m_gravar->setEnabled(false);
    // Preparar stays disabled until a file has been chosen.
    m_preparar->setEnabled(!m_ficheiro.isEmpty());
}

void frm_sepa::usa_ficheiro(const QString& caminho) {
    // Stored as an absolute path, and the default destination is derived from it.
    m_ficheiro = QFileInfo(caminho).absoluteFilePath();
    m_nome_ficheiro->setText(QDir::toNativeSeparators(m_ficheiro));
    m_destino->setText(QDir::toNativeSeparators(ExportacaoSepa::destino_por_omissao(m_ficheiro)));
    m_relatorio->clear();
    m_resumo->clear();
    invalida();
    prepara();
}

namespace {

// The dialog opens in the TRANSFER folder under the application's path, with the bank file filter.
QString escolhe_ficheiro() {
    return app::interface_utilizador().escolhe_ficheiro(
        titulo, app::estado().path_aplicacao + QStringLiteral("/TRANSFER"), files::filtro_ficheiros_banco());
}

} // namespace

void frm_sepa::selecciona() {
    const QString escolhido = escolhe_ficheiro();
    // A cancelled dialog returns an empty path and leaves the current file as it was.
    if (!escolhido.isEmpty())
        usa_ficheiro(escolhido);
}

// An empty date field leaves that option as OpcoesSepa already holds it. The first invalid field
// shows a warning, takes focus and returns false. The BIC is upper-cased before its check, so
// "bankptpl" is accepted as BANKPTPL.
bool frm_sepa::le_opcoes(OpcoesSepa& o) {
    const auto data = [](QLineEdit* campo, QDate& destino, const QString& nome) {
        const QString texto = campo->text().trimmed();
        if (texto.isEmpty())
            return true;
        destino = app::le_data(texto);
        if (destino.isValid())
            return true;
        aviso(nome + QStringLiteral(" deve ser uma data AAAA-MM-DD."));
        campo->setFocus();
        return false;
    };
    // Short-circuit evaluation: the signature date is not read when the execution date is already
    // invalid.
    if (!data(m_data_execucao, o.data_execucao, QStringLiteral("A data de execução/cobrança")) ||
        !data(m_data_assinatura, o.data_assinatura, QStringLiteral("A data de assinatura dos mandatos")))
        return false;
    o.bic = m_bic->text().trimmed().toUpper();
    if (!o.bic.isEmpty() && !bic_valido(o.bic)) {
        aviso(QStringLiteral("O BIC deve ter 8 ou 11 letras maiúsculas e algarismos (por exemplo BANKPTPL)."));
        m_bic->setFocus();
        return false;
    }
    // The four-letter code is stored as the item's data, not as its label.
    o.sequencia = m_sequencia->currentData().toString();
    return true;
}

void frm_sepa::prepara() {
    if (m_ficheiro.isEmpty())
        return;
    // Everything is cleared before the options are read, so a refusal at any later step leaves an
    // empty report and Gravar disabled.
    m_relatorio->clear();
    m_resumo->clear();
    m_gravar->setEnabled(false);
    OpcoesSepa o;
    if (!le_opcoes(o))
        return;
    // A database opened for this preparation only. When it cannot be opened, the method returns
    // without preparing anything.
    db::clsBaseDados bd;
    if (!db::abre_terminal(bd))
        return;
    app::cursor_ocupado();
    // Points to the local bd, which lives only until this method returns.
    const bool pronta = m_exportacao.prepara(m_ficheiro, m_empresa, o, &bd);
    app::cursor_normal();
    if (!pronta) {
        m_resumo->setText(QStringLiteral("Não é possível gerar a mensagem SEPA deste ficheiro:"));
        m_relatorio->addItems(m_exportacao.motivo());
        return;
    }
    const ConversaoSepa& c = m_exportacao.conversao();
    m_resumo->setText(QStringLiteral("Mensagem %1 com %2 transacções, total %3 EUR. Alterações e valores assumidos:")
                          .arg(nome_esquema(c.documento.tipo))
                          .arg(c.documento.transacoes.size())
                          .arg(files::formata_centimos(c.documento.total)));
    m_relatorio->addItems(c.relatorio);
    m_gravar->setEnabled(true);
}

void frm_sepa::escolhe_pasta() {
    // The folder dialog starts in the destination's current folder.
    const QFileInfo actual(m_destino->text().trimmed());
    const QString pasta = app::interface_utilizador().escolhe_pasta(titulo, actual.absolutePath());
    if (pasta.isEmpty())
        return;
    // Keeps the file name already typed. When the field has no name, it uses the order file's name
    // followed by ".xml".
    const QString nome = actual.fileName().isEmpty() ? QFileInfo(m_ficheiro).fileName() + QStringLiteral(".xml")
                                                     : actual.fileName();
    m_destino->setText(QDir::toNativeSeparators(QDir(pasta).filePath(nome)));
}

void frm_sepa::grava() {
    // Separators are made uniform, so a path typed with backslashes on Windows is handled the same
    // way.
    const QString destino = QDir::fromNativeSeparators(m_destino->text().trimmed());
    if (destino.isEmpty()) {
        aviso(QStringLiteral("Indique o ficheiro SEPA a gravar."));
        m_destino->setFocus();
        return;
    }
    // Only an existing regular file triggers the question, with No as the default answer. Anything
    // else is left to grava.
    if (QFileInfo(destino).isFile() &&
        app::pergunta_nao_por_omissao(QStringLiteral("O ficheiro %1 já existe. Pretende substituí-lo?")
                                          .arg(QDir::toNativeSeparators(destino)),
                                      titulo) != app::Resposta::Sim)
        return;
    QString erro;
    app::cursor_ocupado();
    const bool gravado = m_exportacao.grava(QFileInfo(destino).absoluteFilePath(), erro);
    app::cursor_normal();
    if (!gravado) {
        aviso(QStringLiteral("O ficheiro SEPA não foi gravado: ") + erro);
        return;
    }
    aviso(QStringLiteral("Ficheiro SEPA gravado.") + app::quebra + app::quebra + QStringLiteral("Ficheiro : ") +
          QDir::toNativeSeparators(QFileInfo(destino).absoluteFilePath()));
}

// The window is shown and raised before the file is taken, so the preparation and its dialogs run
// with the window already on screen.
frm_sepa* abre_frm_sepa(QWidget* parent, const QString& ficheiro) {
    auto* ecra = new frm_sepa(parent);
    ecra->setAttribute(Qt::WA_DeleteOnClose);
    ecra->show();
    ecra->raise();
    ecra->usa_ficheiro(ficheiro);
    return ecra;
}

frm_sepa* escolhe_e_abre_frm_sepa(QWidget* parent) {
    const QString escolhido = escolhe_ficheiro();
    // Null when the dialog was cancelled, and then no window is created.
    return escolhido.isEmpty() ? nullptr : abre_frm_sepa(parent, escolhido);
}

} // namespace quorvel::sepa
