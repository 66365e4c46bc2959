/*
 * Edits a PS2 order file through a files::EdicaoPS2 working copy. The header fields (operation
 * code, account, name and processing date) sit above a stacked area that switches between the
 * record list, search, record entry, pick list, RAD list and save panels. abre must succeed before
 * the window is shown; it builds the ModeloEditorPS2 once and fills the header and the list. Every
 * edit goes to the copy and clears m_gravado, and closing with unsaved changes offers to save.
 * While any panel other than the list is shown, the header is disabled until volta_grelha brings
 * the list back.
 */
#include "orders/ui/frm_manut_ficheiros.h"

#include "app/CodigosEcra.h"
#include "app/Estado.h"
#include "app/Mensagens.h"
#include "app/Texto.h"
#include "app/ui/Campos.h"
#include "app/ui/GrelhaMarcavel.h"
#include "app/ui/PainelSelBanco.h"
#include "app/ui/Servicos.h"
#include "banking/Nib.h"
#include "banking/Tabelas.h"
#include "db/clsBaseDados.h"
#include "db/Gravacao.h"
#include "files/Reconhecimento.h"
#include "orders/ImpressaoPS2.h"
#include "orders/ui/ModeloEditorPS2.h"
#include "reports/Relatorios.h"
#include "sdd/Rad.h"
#include "sdd/Referencias.h"
#include "sdd/ui/GrelhaRad.h"
#include "ui_frm_manut_ficheiros.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <iterator>

namespace quorvel::orders {

namespace {

const QString titulo_manutencao = QStringLiteral("Manutenção de Ficheiros");
// Pixels of one list row: fixed, so that a list of 100 000 rows is laid out at once.
constexpr int altura_linha = 20;

// Every warning this window shows goes through here with the same fixed arguments.
void aviso(const QString& texto) {
    app::mostra_mensagem(0, texto, 1);
}

// Joins the header's account parts with dots. For example, "0001", "0002", "00000000003" and "45"
// give "0001.0002.00000000003.45".
QString conta_pontos(const QString& banco, const QString& balcao, const QString& conta, const QString& ckdg) {
    return banco + u'.' + balcao + u'.' + conta + u'.' + ckdg;
}

// Eight characters in YYYYMMDD form become YYYY-MM-DD; a string of any other length comes back
// unchanged.
QString data_com_tracos(const QString& yyyymmdd) {
    return yyyymmdd.size() == 8 ? yyyymmdd.left(4) + u'-' + yyyymmdd.mid(4, 2) + u'-' + yyyymmdd.mid(6, 2)
                                : yyyymmdd;
}

} // namespace

// The working copy lives under the application's TMP folder. The creditor id is trimmed, so an id
// made only of spaces counts as none in every later isEmpty check. No file is opened until abre.
frm_manut_ficheiros::frm_manut_ficheiros(TipoOrdem tipo, const QString& id_cred, QWidget* parent)
    : QWidget(parent, Qt::Window), m_ui(std::make_unique<Ui::frm_manut_ficheiros>()), m_tipo(tipo),
      m_credor(id_cred.trimmed()),
      m_edicao(std::make_unique<files::EdicaoPS2>(app::estado().path_aplicacao + QStringLiteral("/TMP"))) {
    constroi();
}

frm_manut_ficheiros::~frm_manut_ficheiros() {
    // A field losing the focus while the window goes would call back into it.
    for (QLineEdit* c : findChildren<QLineEdit*>())
        c->disconnect(this);
    // This releases the registration made at the top of abre, also for a window deleted without
    // being closed, as happens when abre fails.
    app::larga_ecra_dados(app::codigo_ecra::editor, this);
}

void frm_manut_ficheiros::constroi() {
    m_ui->setupUi(this);
    // Short aliases for the designer's widgets; the rest of the class uses only these.
    m_cabecalho = m_ui->fram_cabecalho;
    m_ficheiro = m_ui->txt_ficheiro;
    m_tipo_txt = m_ui->txt_tipo;
    m_operacao = m_ui->txt_operacao;
    m_bt_codope = m_ui->cmd_codope;
    m_conta = m_ui->txt_conta;
    m_nome = m_ui->txt_nome_ordenante;
    m_data = m_ui->txt_data_processamento;
    m_registos = m_ui->txt_registos;
    m_total = m_ui->txt_importancia;
    m_nova_data = m_ui->txt_nova_data;
    m_nova_conta = m_ui->txt_nova_conta;
    m_bt_nova_data = m_ui->cmd_nova_data;
    m_bt_alterar_conta = m_ui->cmd_alterar_conta;
    m_paineis = m_ui->pnl_paineis;
    m_painel_grelha = m_ui->pnl_grelha;
    m_grelha = m_ui->grd_registos;
    m_imprimir = m_ui->cmd_imprimir;
    m_sair = m_ui->cmd_sair;
    m_eliminar = m_ui->cmd_eliminar;
    m_alterar = m_ui->cmd_alterar;
    m_inserir = m_ui->cmd_inserir;
    m_gravar = m_ui->cmd_gravar;
    m_pesquisar = m_ui->cmd_pesquisar;
    m_painel_pesquisa = m_ui->pnl_pesquisa;
    m_pesquisa = m_ui->txt_pesquisa;
    m_painel_registo = m_ui->pnl_registo;
    m_banco = m_ui->txt_banco;
    m_balcao = m_ui->txt_balcao;
    m_conta_reg = m_ui->txt_conta_registo;
    m_ckdg = m_ui->txt_ckdg;
    m_importancia = m_ui->txt_importancia_registo;
    m_ref1 = m_ui->txt_referencia1;
    m_ref2 = m_ui->txt_referencia2;
    m_ref_norm = m_ui->txt_referencia_normalizada;
    m_bt_bancos = m_ui->cmd_bancos;
    m_bt_rad = m_ui->cmd_rad;
    m_painel_gravar = m_ui->pnl_gravar;
    m_recomendado = m_ui->lbl_local_recomendado;
    m_painel_rad = m_ui->pnl_rad;
    m_rad = m_ui->grd_rad;

    // The pick list of codes and banks takes its heading when built, so it is made here.
    m_painel_sel = new QGroupBox(QStringLiteral("Selecção"), m_paineis);
    m_painel_sel->setObjectName(QStringLiteral("pnl_selecao"));
    m_sel = new app::PainelSelBanco(QStringLiteral("Código   Descrição"), m_painel_sel);
    (new QVBoxLayout(m_painel_sel))->addWidget(m_sel);
    m_paineis->addWidget(m_painel_sel);
    // The window starts on the record list.
    m_paineis->setCurrentWidget(m_painel_grelha);

    // Digits only for the operation code, the search number, bank, branch, account and check
    // digits.
    for (QLineEdit* c : {m_operacao, m_pesquisa, m_banco, m_balcao, m_conta_reg, m_ckdg})
        app::aplica_so_digitos(c);
    // The new date and account fields stay hidden until pede_data or pede_conta. Changing and
    // deleting wait for a marked row.
    m_nova_data->hide();
    m_nova_conta->hide();
    m_bt_nova_data->setEnabled(false);
    m_bt_alterar_conta->setEnabled(false);
    m_alterar->setEnabled(false);
    m_eliminar->setEnabled(false);
    // Clicks on the account and the date open the change prompts, Enter in the list edits the
    // current row, and focus entering the branch checks the bank; see eventFilter.
    m_conta->installEventFilter(this);
    m_data->installEventFilter(this);
    m_balcao->installEventFilter(this);
    m_grelha->installEventFilter(this);
    // The marked row is kept by the model (marca) and drawn grey, not by the view's selection;
    // records change only through the record panel.
    m_grelha->setSelectionMode(QAbstractItemView::NoSelection);
    m_grelha->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grelha->verticalHeader()->hide();
    m_grelha->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grelha->verticalHeader()->setDefaultSectionSize(altura_linha);

    // For collections with a creditor id, the first reference takes digits only, and the
    // normalised reference and the RAD button are shown; otherwise they are hidden.
    const bool cobrancas = m_tipo == TipoOrdem::Cobrancas;
    const bool com_credor = cobrancas && !m_credor.isEmpty();
    if (cobrancas) {
        m_ui->lbl_referencia1->setText(QStringLiteral("Referência Interna"));
        m_ui->lbl_referencia2->setText(QStringLiteral("Outra Referência"));
    }
    if (com_credor)
        app::aplica_so_digitos(m_ref1);
    for (QWidget* w : {static_cast<QWidget*>(m_ui->lbl_referencia_normalizada),
                       static_cast<QWidget*>(m_ref_norm), static_cast<QWidget*>(m_bt_rad)})
        w->setVisible(com_credor);
    // Only digits, dots and commas may be typed, in any order; the amount is parsed when the field
    // is left (sai_importancia).
    m_importancia->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), m_importancia));

    connect(m_grelha, &QTableView::clicked, this, &frm_manut_ficheiros::clica_linha);
    // The row is marked first because inicia_registo(true) reads the marked row.
    connect(m_grelha, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        m_modelo->marca(i.row());
        inicia_registo(true);
    });
    connect(m_inserir, &QPushButton::clicked, this, [this] { inicia_registo(false); });
    connect(m_alterar, &QPushButton::clicked, this, [this] { inicia_registo(true); });
    connect(m_eliminar, &QPushButton::clicked, this, &frm_manut_ficheiros::elimina);
    // The search number starts at "0", and the header stays disabled while the search panel is
    // open.
    connect(m_pesquisar, &QPushButton::clicked, this, [this] {
        m_pesquisa->setText(QStringLiteral("0"));
        m_cabecalho->setEnabled(false);
        m_paineis->setCurrentWidget(m_painel_pesquisa);
        m_pesquisa->selectAll();
        m_pesquisa->setFocus();
    });
    connect(m_ui->cmd_pesquisa_ok, &QPushButton::clicked, this, &frm_manut_ficheiros::pesquisa_ok);
    connect(m_pesquisa, &QLineEdit::returnPressed, this, &frm_manut_ficheiros::pesquisa_ok);
    connect(m_ui->cmd_pesquisa_cancelar, &QPushButton::clicked, this, &frm_manut_ficheiros::volta_grelha);
    connect(m_gravar, &QPushButton::clicked, this, &frm_manut_ficheiros::grava);
    connect(m_imprimir, &QPushButton::clicked, this, &frm_manut_ficheiros::imprime);
    connect(m_sair, &QPushButton::clicked, this, &frm_manut_ficheiros::sair);
    connect(m_operacao, &QLineEdit::editingFinished, this, &frm_manut_ficheiros::sai_codope);
    connect(m_bt_codope, &QPushButton::clicked, this, [this] { abre_sel(Selecao::Codope); });
    // Only a real change counts. Printing is then disabled, and only a save enables it again.
    connect(m_nome, &QLineEdit::editingFinished, this, [this] {
        if (m_nome->text().trimmed() == m_edicao->nome())
            return;
        m_edicao->define_nome(m_nome->text());
        m_imprimir->setEnabled(false);
        alterado();
    });
    connect(m_bt_nova_data, &QPushButton::clicked, this, &frm_manut_ficheiros::nova_data);
    // Typing only marks the file as unsaved; the date itself is taken by nova_data or
    // confirma_data_em_curso.
    connect(m_nova_data, &QLineEdit::textEdited, this, [this] { m_gravado = false; });
    connect(m_bt_alterar_conta, &QPushButton::clicked, this, [this] { altera_conta(true); });
    // Leaving the field applies a valid account without messages; the button applies it with them.
    connect(m_nova_conta, &QLineEdit::editingFinished, this, [this] {
        if (verifica_nova_conta(m_nova_conta->text()).mensagem.isEmpty())
            altera_conta(false);
    });
    connect(m_sel, &app::PainelSelBanco::escolhido, this, &frm_manut_ficheiros::sel_escolhida);
    connect(m_sel, &app::PainelSelBanco::sem_escolha, this, &frm_manut_ficheiros::volta_grelha);
    // Cancelling the bank list returns to the record being entered; cancelling the code list
    // returns to the list.
    connect(m_sel, &app::PainelSelBanco::cancelado, this, [this] {
        if (m_selecao == Selecao::Banco)
            m_paineis->setCurrentWidget(m_painel_registo);
        else
            volta_grelha();
    });
    connect(m_ui->cmd_rad_ok, &QPushButton::clicked, this, &frm_manut_ficheiros::rad_escolhida);
    connect(m_ui->cmd_rad_cancelar, &QPushButton::clicked, this,
            [this] { m_paineis->setCurrentWidget(m_painel_registo); });

    connect(m_ui->cmd_registo_ok, &QPushButton::clicked, this, &frm_manut_ficheiros::registo_ok);
    connect(m_ui->cmd_registo_cancelar, &QPushButton::clicked, this, &frm_manut_ficheiros::volta_grelha);
    connect(m_banco, &QLineEdit::editingFinished, this, &frm_manut_ficheiros::sai_banco);
    connect(m_conta_reg, &QLineEdit::editingFinished, this, &frm_manut_ficheiros::sai_conta);
    connect(m_ckdg, &QLineEdit::editingFinished, this, &frm_manut_ficheiros::sai_ckdg);
    connect(m_importancia, &QLineEdit::editingFinished, this, &frm_manut_ficheiros::sai_importancia);
    connect(m_ref1, &QLineEdit::textEdited, this, &frm_manut_ficheiros::referencia_escrita);
    // setText moves the cursor to the end, so its position is restored after upper-casing.
    connect(m_ref2, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int c = m_ref2->cursorPosition();
        m_ref2->setText(t.toUpper());
        m_ref2->setCursorPosition(c);
    });
    connect(m_bt_bancos, &QPushButton::clicked, this, [this] { abre_sel(Selecao::Banco); });
    connect(m_bt_rad, &QPushButton::clicked, this, &frm_manut_ficheiros::abre_rad);

    connect(m_ui->cmd_gravar_ok, &QPushButton::clicked, this, &frm_manut_ficheiros::grava_recomendada);
    connect(m_ui->cmd_browse, &QPushButton::clicked, this, &frm_manut_ficheiros::grava_outro_local);
    connect(m_ui->cmd_gravar_cancelar, &QPushButton::clicked, this, &frm_manut_ficheiros::volta_grelha);
}

bool frm_manut_ficheiros::abre(const QString& ficheiro) {
    // The window is registered before any check, so both failure paths leave a registration that
    // the destructor releases. A freshly opened file has nothing unsaved.
    app::regista_ecra_dados(app::codigo_ecra::editor, this);
    m_gravado = true;
    // Only the PS2 format is handled, and the format is read from application state, not from the
    // file.
    if (app::estado().formato_ficheiro != QStringLiteral("PS2")) {
        aviso(QStringLiteral("Não é conhecido o formato do ficheiro."));
        return false;
    }
    if (m_edicao->abre(ficheiro) != files::edicao_carregada)
        return false;
    // Ten fixed headings plus two that depend on the order type make the 12 the model's field
    // columns need.
    QStringList cabecalhos{QStringLiteral("REF"),        QStringLiteral("T"),     QStringLiteral("CO"),
                           QStringLiteral("SC"),         QStringLiteral("SR"),    QStringLiteral("CB"),
                           QStringLiteral("BAL"),        QStringLiteral("CONTA"), QStringLiteral("CD"),
                           QStringLiteral("IMPORTÂNCIA")};
    if (m_tipo == TipoOrdem::Cobrancas)
        cabecalhos << (m_credor.isEmpty() ? QStringLiteral("REFERÊNCIA INTERNA")
                                          : QStringLiteral("REFERÊNCIA NORMALIZADA"))
                   << QStringLiteral("OUTRA REFERÊNCIA");
    else
        cabecalhos << QStringLiteral("REFERÊNCIA 1") << QStringLiteral("REFERÊNCIA 2");
    // On a later call the existing model and column widths are kept.
    if (!m_modelo) {
        m_modelo = new ModeloEditorPS2(*m_edicao, cabecalhos, this);
        m_grelha->setModel(m_modelo);
        // Widths by the fields' lengths (set once: measuring 100 000 rows would take long).
        const int larguras[] = {50, 40, 25, 35, 35, 30, 50, 50, 110, 35, 120, 190, 160};
        for (int c = 0; c < int(std::size(larguras)); ++c)
            m_grelha->setColumnWidth(c, larguras[c]);
    }
    // A file whose name ends in .sal, in any case, has its operation code locked.
    const bool salarios =
        QFileInfo(ficheiro).fileName().endsWith(QStringLiteral(".sal"), Qt::CaseInsensitive);
    m_operacao->setEnabled(!salarios);
    m_bt_codope->setEnabled(!salarios);
    mostra_cabecalho();
    mostra_grelha();
    return true;
}

// Rebuilds the header from the copy. It hides any pending new date or account field, so after a
// save those fields are gone.
void frm_manut_ficheiros::mostra_cabecalho() {
    const files::CabecalhoPS2& c = m_edicao->cabecalho();
    m_ficheiro->setText(QDir::toNativeSeparators(m_edicao->ficheiro()));
    m_tipo_txt->setText(QStringLiteral("PS2"));
    m_operacao->setText(m_edicao->codope());
    m_conta->setText(conta_pontos(c.banco, c.balcao, c.conta, c.ckdg));
    m_nome->setText(m_edicao->nome());
    m_data->setText(data_com_tracos(c.data));
    m_nova_data->hide();
    m_nova_conta->hide();
    m_bt_nova_data->setEnabled(false);
    m_bt_alterar_conta->setEnabled(false);
    mostra_totais();
}

// Saving and searching need at least one record.
void frm_manut_ficheiros::mostra_totais() {
    m_registos->setText(QString::number(m_edicao->quantidade()));
    m_total->setText(app::texto_de_centimos(m_edicao->total()));
    const bool com_registos = m_edicao->quantidade() > 0;
    m_gravar->setEnabled(com_registos);
    m_pesquisar->setEnabled(com_registos);
}

// recarrega may drop a marked row that no longer exists, so the buttons follow the model's mark
// afterwards.
void frm_manut_ficheiros::mostra_grelha() {
    m_modelo->recarrega();
    const bool marcada = m_modelo->marcada() >= 0;
    m_alterar->setEnabled(marcada);
    m_eliminar->setEnabled(marcada);
}

void frm_manut_ficheiros::volta_grelha() {
    m_cabecalho->setEnabled(true);
    m_paineis->setCurrentWidget(m_painel_grelha);
    m_grelha->setFocus();
}

void frm_manut_ficheiros::alterado() {
    m_gravado = false;
}

// Clicking the marked row again unmarks it.
void frm_manut_ficheiros::clica_linha(const QModelIndex& i) {
    const bool desmarca = m_modelo->marcada() == i.row();
    m_modelo->marca(desmarca ? -1 : i.row());
    m_alterar->setEnabled(!desmarca);
    m_eliminar->setEnabled(!desmarca);
}

// The date and account prompts only open while their fields are enabled, which is never while
// another panel holds the header disabled. The mouse press is consumed, so the field does not take
// the click.
bool frm_manut_ficheiros::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseButtonPress) {
        if (o == m_data && m_data->isEnabled()) {
            pede_data();
            return true;
        }
        if (o == m_conta && m_conta->isEnabled()) {
            pede_conta();
            return true;
        }
    }
    if (o == m_grelha && e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && m_modelo &&
            m_grelha->currentIndex().isValid()) {
            m_modelo->marca(m_grelha->currentIndex().row());
            inicia_registo(true);
            return true;
        }
    }
    // The branch check runs on focus, and the event still goes on to the field.
    if (o == m_balcao && e->type() == QEvent::FocusIn)
        entra_balcao();
    return QWidget::eventFilter(o, e);
}

// --- Record panel ---

void frm_manut_ficheiros::inicia_registo(bool alteracao) {
    // Changing a record needs a marked row. For an insertion, or for a marked row that is deleted,
    // the fields are left empty with an amount of "0,00".
    const qint64 linha = m_modelo->marcada();
    if (alteracao && linha < 0) {
        aviso(files::texto_resultado(files::ResultadoEdicao::SemLinha, true));
        return;
    }
    m_alteracao = alteracao;
    m_ui->pnl_registo->setTitle(alteracao ? QStringLiteral("Alteração de registos")
                                          : QStringLiteral("Inserção de registos"));
    for (QLineEdit* c : {m_banco, m_balcao, m_conta_reg, m_ckdg, m_ref1, m_ref2, m_ref_norm})
        c->clear();
    m_importancia->setText(QStringLiteral("0,00"));
    if (alteracao) {
        const QByteArray r = m_edicao->registo_linha(linha);
        if (!files::eliminado_ps2(r)) {
            const files::CamposDetalhePS2 d = files::le_detalhe_ps2(r);
            // Turns a field's bytes into trimmed text.
            const auto t = [](QByteArrayView v) { return QString::fromLatin1(v.data(), v.size()).trimmed(); };
            m_banco->setText(t(d.banco));
            m_balcao->setText(t(d.balcao));
            m_conta_reg->setText(t(d.conta));
            m_ckdg->setText(t(d.ckdg));
            // The amount's digits are read as cents and shown as text.
            m_importancia->setText(app::texto_de_centimos(files::valor_digitos_ps2(d.importancia)));
            m_ref1->setText(t(d.referencia1));
            m_ref2->setText(t(d.referencia2));
            // With a creditor id, the stored first reference is shown as the normalised one too.
            if (m_tipo == TipoOrdem::Cobrancas && !m_credor.isEmpty())
                m_ref_norm->setText(m_ref1->text());
        }
    }
    m_cabecalho->setEnabled(false);
    m_paineis->setCurrentWidget(m_painel_registo);
    m_banco->setFocus();
}

void frm_manut_ficheiros::registo_ok() {
    // verifica_registo_editor may rewrite r. The fields are refilled from r even when the check
    // fails, so the user sees the corrected values. An insertion passes row -1.
    RegistoEditor r{m_banco->text(),       m_balcao->text(), m_conta_reg->text(), m_ckdg->text(),
                    m_importancia->text(), m_ref1->text(),   m_ref2->text(),      m_ref_norm->text()};
    const qint64 linha = m_alteracao ? m_modelo->marcada() : -1;
    const VerificacaoEditor v = verifica_registo_editor(*m_edicao, r, m_tipo, m_credor, linha);
    m_banco->setText(r.banco);
    m_balcao->setText(r.balcao);
    m_conta_reg->setText(r.conta);
    m_ckdg->setText(r.ckdg);
    m_importancia->setText(r.importancia);
    m_ref1->setText(r.referencia1);
    m_ref2->setText(r.referencia2);
    if (!v.ok) {
        if (v.limpa_referencias) {
            m_ref1->clear();
            m_ref_norm->clear();
        }
        aviso(v.mensagem);
        switch (v.foco) {
        case FocoEditor::Banco:
            m_banco->setFocus();
            break;
        case FocoEditor::Balcao:
            m_balcao->setFocus();
            break;
        case FocoEditor::Conta:
            m_conta_reg->setFocus();
            break;
        case FocoEditor::Importancia:
            m_importancia->setFocus();
            break;
        case FocoEditor::Referencia1:
            m_ref1->setFocus();
            break;
        case FocoEditor::Nenhum:
            break;
        }
        return;
    }
    // For collections with a creditor id, the debit is checked against the database at the copy's
    // processing date. If the database cannot be opened, or the check fails, the record is not
    // saved.
    if (m_tipo == TipoOrdem::Cobrancas && !m_credor.isEmpty()) {
        db::clsBaseDados bd;
        sdd::PerguntasMensagens perguntas;
        const QDate processamento = QDate::fromString(m_edicao->data(), QStringLiteral("yyyyMMdd"));
        if (!db::abre_terminal(bd) ||
            !verifica_debito_editor(bd, r, m_credor, processamento, linha, perguntas)) {
            aviso(m_alteracao ? QStringLiteral("Registo não alterado.")
                              : QStringLiteral("Registo não inserido."));
            return;
        }
    }
    const files::DetalhePS2 d = detalhe_do_registo(r, m_tipo, m_credor);
    const files::ResultadoEdicao res = m_alteracao ? m_edicao->Altera_PS2(linha, d) : m_edicao->INSERE_PS2(d);
    if (res != files::ResultadoEdicao::Feito) {
        aviso(files::texto_resultado(res, m_alteracao));
        // A too-large amount keeps the record panel open for correction; any other failure returns
        // to the list.
        if (res != files::ResultadoEdicao::ImportanciaGrande)
            volta_grelha();
        return;
    }
    // On success the file counts as unsaved, printing waits for a save, and the list and totals
    // are refreshed.
    alterado();
    m_imprimir->setEnabled(false);
    mostra_grelha();
    mostra_totais();
    volta_grelha();
    if (!m_alteracao)
        m_grelha->scrollToBottom();
}

void frm_manut_ficheiros::sai_banco() {
    const QString banco = m_banco->text().trimmed();
    if (banco.isEmpty())
        return;
    // The code is padded only for the comparison; the field keeps what was typed. For example,
    // "901" becomes "0901", which is in the range, so the branch becomes "0000".
    const QString b = app::lpad(banco, 4, u"0");
    if (b >= QStringLiteral("0901") && b <= QStringLiteral("0906"))
        m_balcao->setText(QStringLiteral("0000"));
}

void frm_manut_ficheiros::entra_balcao() {
    const QString banco = m_banco->text().trimmed();
    // An empty bank is left for sai_conta to report. A bank not found by existe_banco is cleared,
    // and the focus goes back to it.
    if (banco.isEmpty() || banking::existe_banco(banco))
        return;
    aviso(QStringLiteral("O Banco que inseriu não é válido."));
    m_banco->clear();
    m_banco->setFocus();
}

void frm_manut_ficheiros::sai_conta() {
    // Pads bank and branch to 4 digits and the account to 11, so an empty bank reads "0000" and an
    // empty account reads "00000000000"; both are rejected below.
    m_banco->setText(app::lpad(m_banco->text().trimmed(), 4, u"0"));
    m_balcao->setText(app::lpad(m_balcao->text().trimmed(), 4, u"0"));
    m_conta_reg->setText(app::lpad(m_conta_reg->text().trimmed(), 11, u"0"));
    if (m_banco->text() == QStringLiteral("0000")) {
        aviso(QStringLiteral("Introduza código do Banco."));
        m_banco->setFocus();
    } else if (m_conta_reg->text() == QStringLiteral("00000000000")) {
        aviso(QStringLiteral("Introduza o número da conta"));
        m_conta_reg->clear();
        m_conta_reg->setFocus();
    }
}

void frm_manut_ficheiros::sai_ckdg() {
    // For example, "7" becomes "07"; an empty field stays empty.
    if (!m_ckdg->text().trimmed().isEmpty())
        m_ckdg->setText(app::lpad(m_ckdg->text().trimmed(), 2, u"0"));
    // For collections a missing first reference only gives a reminder; the record check itself
    // happens in registo_ok.
    if (m_tipo == TipoOrdem::Cobrancas && m_ref1->text().trimmed().isEmpty())
        aviso(m_credor.isEmpty()
                  ? QStringLiteral(" Indicar a referência do devedor.")
                  : QStringLiteral("Colocar referência interna (9 dígitos) para que seja possível "
                                   "efectuar o cálculo da referência normalizada do devedor."));
}

void frm_manut_ficheiros::sai_importancia() {
    const qint64 c = app::centimos_de_texto(m_importancia->text().trimmed());
    // Any negative result of centimos_de_texto is shown as zero, and the text is always
    // re-formatted.
    m_importancia->setText(app::texto_de_centimos(qMax<qint64>(0, c)));
}

void frm_manut_ficheiros::referencia_escrita(const QString& texto) {
    const int c = m_ref1->cursorPosition();
    m_ref1->setText(texto.toUpper());
    m_ref1->setCursorPosition(c);
    // The normalised reference is recomputed on every keystroke from the typed text.
    if (m_tipo == TipoOrdem::Cobrancas && !m_credor.isEmpty())
        m_ref_norm->setText(sdd::normaliza_referencia(texto, m_credor));
}

void frm_manut_ficheiros::abre_sel(Selecao s) {
    // The choice is remembered for sel_escolhida and the cancel handler.
    m_selecao = s;
    if (s == Selecao::Codope)
        m_sel->carrega(codigos_editor(m_tipo), false);
    else
        m_sel->carrega(app::estado().tabela_bancos, false);
    m_cabecalho->setEnabled(false);
    m_paineis->setCurrentWidget(m_painel_sel);
    m_sel->lista()->setFocus();
}

void frm_manut_ficheiros::sel_escolhida(const QString& linha) {
    // A code takes the first 2 characters of the chosen line and goes through sai_codope's checks.
    // A bank takes the first 4, and then sai_banco may fill the branch.
    if (m_selecao == Selecao::Codope) {
        volta_grelha();
        m_operacao->setText(linha.left(2));
        sai_codope();
        return;
    }
    m_banco->setText(linha.left(4));
    m_paineis->setCurrentWidget(m_painel_registo);
    sai_banco();
    m_balcao->setFocus();
}

void frm_manut_ficheiros::abre_rad() {
    // The grid is formatted and reloaded on each opening. If the database cannot be opened, it is
    // shown formatted but not loaded, and the database object lives only for the load.
    sdd::formata_grid_rad(m_rad);
    {
        db::clsBaseDados bd;
        if (db::abre_terminal(bd))
            sdd::CarregaGridBD(m_rad, bd);
    }
    m_paineis->setCurrentWidget(m_painel_rad);
    m_rad->setFocus();
}

void frm_manut_ficheiros::rad_escolhida() {
    if (const auto e = sdd::escolhe_rad(m_rad, QStringLiteral("Manutenção de Ficheiros - Cobranças"),
                                        QStringLiteral("Gestão de Base de Dados - Clientes"))) {
        // The chosen reference fills both reference fields; the account fields change only when
        // the entry has a NIB. Cancelling or choosing returns to the record panel.
        m_ref1->setText(e->referencia);
        m_ref_norm->setText(e->referencia);
        if (e->com_nib) {
            m_banco->setText(e->banco);
            m_balcao->setText(e->balcao);
            m_conta_reg->setText(e->conta);
            m_ckdg->setText(e->chdgt);
        }
    }
    m_paineis->setCurrentWidget(m_painel_registo);
}

void frm_manut_ficheiros::elimina() {
    // With nothing marked this passes -1 and shows the copy's refusal.
    const files::ResultadoEdicao r = m_edicao->ELIMINA_PS2(m_modelo->marcada());
    if (r != files::ResultadoEdicao::Feito) {
        aviso(files::texto_resultado(r, false));
        return;
    }
    alterado();
    m_imprimir->setEnabled(false);
    mostra_grelha();
    mostra_totais();
}

void frm_manut_ficheiros::pesquisa_ok() {
    bool ok = false;
    // The text is a record number, which linha_do_numero maps to a row of the copy. Text that is
    // not a number, or a number with no row, gives the "Registo Inexistente" warning.
    const qint64 linha = m_edicao->linha_do_numero(m_pesquisa->text().trimmed().toLongLong(&ok));
    m_pesquisa->setText(QStringLiteral("0"));
    if (!ok || linha < 0) {
        aviso(QStringLiteral("Registo Inexistente"));
        return;
    }
    volta_grelha();
    m_modelo->marca(linha);
    m_alterar->setEnabled(true);
    m_eliminar->setEnabled(true);
    // The row found stands third from the top, or first for the first rows.
    const qint64 topo = linha < 5 ? 0 : linha - 2;
    m_grelha->scrollTo(m_modelo->index(int(topo), 0), QAbstractItemView::PositionAtTop);
}

// --- Header changes ---

void frm_manut_ficheiros::sai_codope() {
    // An unchanged code does nothing. Going back to the header's original code skips validation;
    // any other code must pass codope_editor_valido. An invalid code clears the field, while the
    // copy keeps its code.
    const QString codigo = m_operacao->text().trimmed();
    if (codigo == m_edicao->codope())
        return;
    if (codigo != m_edicao->cabecalho().codope && !codope_editor_valido(m_tipo, codigo)) {
        app::pergunta(QStringLiteral("Código de Operação inválido"), QStringLiteral("Código de Operação"),
                      app::Botoes::Ok, app::Icone::Informacao);
        m_operacao->clear();
        return;
    }
    m_edicao->define_codope(codigo);
    alterado();
}

void frm_manut_ficheiros::pede_data() {
    // The new date field opens filled with the date as shown, with dashes, and printing waits for
    // a save.
    if (app::pergunta(QStringLiteral("Pretende alterar a data de processamento?"),
                      QStringLiteral("Alteração Data de Processamento")) != app::Resposta::Sim)
        return;
    m_nova_data->show();
    m_nova_data->setText(m_data->text());
    m_bt_nova_data->setEnabled(true);
    m_imprimir->setEnabled(false);
    m_nova_data->setFocus();
}

void frm_manut_ficheiros::nova_data() {
    // The date is checked against today and stored without dashes, but the copy only applies it
    // when saving.
    const QString erro = verifica_nova_data(m_nova_data->text(), app::hoje());
    if (!erro.isEmpty()) {
        aviso(erro);
        return;
    }
    m_edicao->define_nova_data(QString(m_nova_data->text().trimmed()).remove(u'-'));
    alterado();
    aviso(QStringLiteral("A data de processamento só é alterada quando gravar."));
}

// A new date still being typed is checked before saving, printing and leaving.
bool frm_manut_ficheiros::confirma_data_em_curso() {
    // A hidden field means no date is pending. A visible one is checked and stored again, even if
    // nova_data already took it, until mostra_cabecalho hides it after a save.
    if (m_nova_data->isHidden())
        return true;
    const QString erro = verifica_nova_data(m_nova_data->text(), app::hoje());
    if (!erro.isEmpty()) {
        aviso(erro);
        return false;
    }
    m_edicao->define_nova_data(QString(m_nova_data->text().trimmed()).remove(u'-'));
    return true;
}

void frm_manut_ficheiros::pede_conta() {
    if (app::pergunta(QStringLiteral("Pretende alterar o nº de conta?"),
                      QStringLiteral("Alteração Nº Conta")) != app::Resposta::Sim)
        return;
    // The new account field opens with the account as shown, with dots.
    m_nova_conta->show();
    m_nova_conta->setText(m_conta->text());
    m_bt_alterar_conta->setEnabled(true);
    m_nova_conta->setFocus();
}

void frm_manut_ficheiros::altera_conta(bool com_aviso) {
    // Called with false from leaving the field, which has already checked the account, so a
    // failure there stays silent. The account is stored even when unchanged, but only a change
    // marks the file as unsaved.
    const ContaEditor c = verifica_nova_conta(m_nova_conta->text());
    if (!c.mensagem.isEmpty()) {
        if (com_aviso)
            aviso(c.mensagem);
        return;
    }
    const bool mudou =
        c.banco != m_edicao->banco() || c.balcao != m_edicao->balcao() || c.conta != m_edicao->conta();
    m_edicao->define_nova_conta(c.banco, c.balcao, c.conta);
    m_conta->setText(m_nova_conta->text().trimmed());
    if (mudou)
        alterado();
    if (com_aviso)
        aviso(QStringLiteral("O nº de conta só é alterada quando gravar."));
}

// --- Saving, printing, leaving ---

void frm_manut_ficheiros::grava() {
    // A zero total refuses the save whatever the answer.
    if (m_edicao->total() == 0) {
        app::pergunta(QStringLiteral("Não é possível guardar o ficheiro!") + app::quebra +
                          QStringLiteral("O valor da importância total é zero."),
                      titulo_manutencao, app::Botoes::OkCancelar, app::Icone::Informacao);
        return;
    }
    const QDate data = QDate::fromString(m_edicao->data(), QStringLiteral("yyyyMMdd"));
    // An unreadable date gives day 0, so it raises no weekend question.
    const int dia = data.dayOfWeek();
    if (dia == Qt::Saturday || dia == Qt::Sunday) {
        const QString nome = dia == Qt::Saturday ? QStringLiteral("Sábado.") : QStringLiteral("Domingo.");
        if (app::pergunta(QStringLiteral("A data de processamento é respeitante a um ") + nome + app::quebra +
                              QStringLiteral("Pretende continuar?"),
                          titulo_manutencao) != app::Resposta::Sim)
            return;
    }
    // The save itself happens in grava_recomendada or grava_outro_local, from the panel shown
    // below.
    if (!confirma_data_em_curso())
        return;
    // The folder as it is on disk (TRANSFER/COBRANCA), where the file goes.
    m_recomendado->setText(QStringLiteral("Local Recomendado: ") +
                           QDir::toNativeSeparators(QDir::cleanPath(pasta_recomendada(m_tipo))) + QStringLiteral(":"));
    m_cabecalho->setEnabled(false);
    m_paineis->setCurrentWidget(m_painel_gravar);
}

void frm_manut_ficheiros::grava_recomendada() {
    const QString pasta = pasta_recomendada(m_tipo);
    // A missing folder returns to the list without writing.
    if (!QFileInfo(pasta).isDir()) {
        aviso(QStringLiteral("Não é possível gravar o ficheiro, local escolhido inexistente!"));
        volta_grelha();
        return;
    }
    aviso(QStringLiteral("Nesta operação será criado um novo ficheiro, mantendo o actual sem alterações!"));
    app::cursor_ocupado();
    const GravacaoEditor g = GRAVA_PS2(*m_edicao, pasta);
    app::cursor_normal();
    // A result of 1 means success. In every case printing is enabled again and the header and list
    // are rebuilt from the copy. closeEvent also calls this method.
    if (g.resultado == 1) {
        aviso(QStringLiteral("Ficheiro gravado com sucesso!"));
        m_gravado = true;
        emit ficheiro_gravado(g.destino);
    } else if (!g.mensagem.isEmpty()) {
        aviso(g.mensagem);
    }
    m_imprimir->setEnabled(true);
    mostra_cabecalho();
    mostra_grelha();
    volta_grelha();
}

void frm_manut_ficheiros::grava_outro_local() {
    const QString pasta =
        app::interface_utilizador().escolhe_pasta(titulo_manutencao, pasta_recomendada(m_tipo));
    if (pasta.isEmpty())
        return;
    if (!QFileInfo(pasta).isDir()) {
        aviso(QStringLiteral("Não é possível gravar o ficheiro, local escolhido inexistente!"));
        return;
    }
    app::cursor_ocupado();
    const GravacaoEditor g = GRAVA_PS2(*m_edicao, pasta);
    app::cursor_normal();
    if (g.resultado == 1) {
        aviso(QStringLiteral("Gravação efectuada.") + app::quebra + app::quebra +
              QStringLiteral("Ficheiro : ") + QDir::toNativeSeparators(g.destino));
        m_gravado = true;
        emit ficheiro_gravado(g.destino);
    } else {
        if (!g.mensagem.isEmpty())
            aviso(g.mensagem);
        aviso(QStringLiteral("Gravação não efectuada."));
    }
    m_imprimir->setEnabled(true);
    mostra_cabecalho();
    mostra_grelha();
    volta_grelha();
}

void frm_manut_ficheiros::imprime() {
    // A pending date must pass before anything else. The question only mentions saving when the
    // copy has unsaved changes.
    if (!confirma_data_em_curso())
        return;
    reports::abre_tabela_report();
    const QString pergunta = m_gravado ? QStringLiteral("Atenção - Pretende imprimir o ficheiro?")
                                       : QStringLiteral("Atenção - Pretende imprimir o ficheiro sem gravar?");
    if (app::pergunta(pergunta, QStringLiteral("Imprimir Report")) != app::Resposta::Sim)
        return;
    app::cursor_ocupado();
    files::define_ficheiro_corrente(m_edicao->ficheiro());
    DadosImpressao d;
    QString erro;
    // The print data is read from the file the copy names, while the total comes from the copy
    // itself. Both prints must return 1.
    bool ok = dados_de_ficheiro(m_edicao->ficheiro(), d, erro);
    if (ok) {
        d.total_centimos = m_edicao->total();
        ok = imprime_carta_psc(d, *m_destino) == 1 && imprime_detlhps2(d, *m_destino) == 1;
    }
    app::cursor_normal();
    if (!ok)
        aviso(QStringLiteral("Erro na impressão das cartas. "));
}

void frm_manut_ficheiros::sair() {
    if (!confirma_data_em_curso())
        return;
    // The account's check digits are verified. For a changed account they are calculated from
    // bank, branch and account; otherwise the header's are used. A wrong result keeps the window
    // open.
    const banking::NibVerificado nib = banking::verifica_nib(
        m_edicao->banco(), m_edicao->balcao(), m_edicao->conta(),
        m_edicao->nova_conta()
            ? banking::calcula_nib(m_edicao->banco() + m_edicao->balcao() + m_edicao->conta())
            : m_edicao->cabecalho().ckdg,
        false);
    if (nib.resultado != banking::ResultadoNib::Correcto) {
        aviso(banking::mensagem_nib(nib.resultado));
        return;
    }
    close();
}

void frm_manut_ficheiros::closeEvent(QCloseEvent* e) {
    // This only applies to unsaved changes on an open copy. A copy with no records is never saved;
    // otherwise a yes saves to the recommended folder. The close is accepted in every case.
    if (!m_gravado && m_edicao->copia().aberta()) {
        if (m_edicao->quantidade() == 0) {
            app::pergunta(QStringLiteral("Ficheiro sem registos. Este ficheiro não será guardado!"),
                          titulo_manutencao, app::Botoes::Ok, app::Icone::Informacao);
        } else if (app::pergunta(QStringLiteral("Pretende gravar ?"), QStringLiteral("ATENÇÃO")) ==
                   app::Resposta::Sim) {
            grava_recomendada();
        }
    }
    m_edicao->fecha();
    // The model is reset after the copy is closed, so the view reads the closed copy afresh.
    if (m_modelo)
        m_modelo->recarrega();
    app::larga_ecra_dados(app::codigo_ecra::editor, this);
    e->accept();
}

frm_manut_ficheiros* abre_frm_manut_ficheiros(TipoOrdem tipo, const QString& ficheiro, QWidget* sobre) {
    // The window takes the company's creditor id and deletes itself on close. If abre fails it is
    // deleted at once, since it was never shown.
    auto* ecra = new frm_manut_ficheiros(tipo, app::estado().id_cred_empresa);
    ecra->setAttribute(Qt::WA_DeleteOnClose);
    if (!ecra->abre(ficheiro)) {
        delete ecra;
        return nullptr;
    }
    app::centra_janela(ecra, sobre);
    ecra->show();
    return ecra;
}

} // namespace quorvel::orders
