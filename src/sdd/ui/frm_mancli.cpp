/*
 * Builds the client maintenance screen on the shared third-party screen: it gives that screen a
 * description of the client table's fields and panels, then adds what depends on the company's
 * creditor identification. With a creditor, the internal reference takes at most 11 digits, and
 * each user edit recomputes the read-only normalised reference beside it. The base screen's hooks
 * refuse a reference already used by another client, fill in a missing normalised reference after
 * reading, and append the creditor identification when the code changes. A RAD panel is added to
 * the same panel stack; it copies a received authorisation's reference and, when present, its bank
 * details into the record fields.
 */
#include "sdd/ui/frm_mancli.h"

#include "app/CodigosEcra.h"
#include "app/Mensagens.h"
#include "app/Texto.h"
#include "app/ui/Campos.h"
#include "app/ui/GrelhaMarcavel.h"
#include "app/ui/Servicos.h"
#include "db/clsBaseDados.h"
#include "sdd/Clientes.h"
#include "sdd/Rad.h"
#include "sdd/Referencias.h"
#include "sdd/ui/GrelhaRad.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace quorvel::sdd {

namespace {

using parties::Registo;

// Maximum length of the internal reference when a creditor identification is set; the field then
// also accepts digits only.
constexpr int limite_referencia_credor = 11;
// Passed as both titles to escolhe_rad when a RAD row is accepted.
const QString titulo_rad = QStringLiteral("Gestão de Base de Dados - Clientes");

// Describes the client screen to EcraTerceiros: the table, the screen name and code, the titles of
// its list and record modes, two flags, and the record fields in layout order, each pairing a
// Registo member with its control name and label.
parties::DescricaoEcra descricao() {
    using R = Registo;
    parties::DescricaoEcra d{
        &parties::tabela_clientes(),
        QStringLiteral("mancli"),
        app::codigo_ecra::clientes,
        QStringLiteral("Manutenção de Clientes"),
        QStringLiteral("Inserção de Clientes"),
        QStringLiteral("Alteração de Clientes"),
        QStringLiteral("Inserção de Clientes"),
        true,
        false,
        {
            {&R::codigo, QStringLiteral("codigo"), QStringLiteral("Código"), &R::nome},
            {&R::nome, QStringLiteral("nome"), QStringLiteral("Nome"), &R::morada, true},
            {&R::morada, QStringLiteral("morada"), QStringLiteral("Morada"), &R::cpostal, true},
            {&R::cpostal, QStringLiteral("cpostal"), QStringLiteral("Código Postal")},
            {&R::cpostal2, QStringLiteral("cpostal_1"), QStringLiteral("-")},
            {&R::localidade, QStringLiteral("localidade"), QString(), &R::pais, true},
            {&R::pais, QStringLiteral("pais"), QStringLiteral("País"), &R::act_economica, true},
            {&R::act_economica, QStringLiteral("actividade"), QStringLiteral("Act. Económica"),
             &R::referencia1},
            {&R::referencia1, QStringLiteral("ref1"), QStringLiteral("Referência Interna")},
            {&R::referencia_normalizada, QStringLiteral("refNormalizada"), QString()},
            {&R::referencia2, QStringLiteral("ref2"), QStringLiteral("Outra Referência"), &R::importancia},
            {&R::importancia, QStringLiteral("importancia"), QStringLiteral("Importância")},
            {&R::banco, QStringLiteral("banco"), QStringLiteral("Banco")},
            {&R::balcao, QStringLiteral("balcao"), QStringLiteral("Balcão")},
            {&R::conta, QStringLiteral("conta"), QStringLiteral("Conta")},
            {&R::chdgt, QStringLiteral("ckdg"), QStringLiteral("Ck.Dgt")},
        }};
    // Object names of the list, record and selection panels built by the base screen.
    d.nome_painel_lista = QStringLiteral("frameListaClientes");
    d.nome_painel_registo = QStringLiteral("frameInserirAlterar");
    d.nome_painel_sel = QStringLiteral("fre_mancli_2");
    // The normalised reference is listed in so_com_credor; the constructor also hides its RAD
    // button when there is no creditor.
    d.so_com_credor = {&R::referencia_normalizada};
    // Rows loaded into the list are completed by completa_linhas_clientes with the active
    // company's creditor identification.
    d.completa_linhas = [](const db::EmpresaActiva& e, std::vector<QStringList>& linhas) {
        completa_linhas_clientes(linhas, e.id_cred);
    };
    return d;
}

// Buttons of the RAD panel; autoDefault is off so a button does not become the default just by
// taking focus.
QPushButton* botao(QWidget* pai, const QString& nome, const QString& texto) {
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Makes the normalised field display only. With a creditor, the internal reference is limited to
// limite_referencia_credor digits and sized like the normalised field. textEdited fires only on
// user edits, so setText calls (from the RAD panel, for instance) do not recompute the normalised
// reference.
frm_mancli::frm_mancli(QWidget* parent) : EcraTerceiros(descricao(), parent) {
    QLineEdit* ref1 = campo(&Registo::referencia1);
    QLineEdit* normalizada = campo(&Registo::referencia_normalizada);
    normalizada->setReadOnly(true);
    normalizada->setFocusPolicy(Qt::NoFocus);
    normalizada->setToolTip(QStringLiteral("Referência normalizada para SDD"));
    if (com_credor()) {
        ref1->setMaxLength(limite_referencia_credor);
        ref1->setFixedWidth(normalizada->width());
        app::aplica_so_digitos(ref1);
    }
    connect(ref1, &QLineEdit::textEdited, this, &frm_mancli::referencia_alterada);
    m_actividade = campo(&Registo::act_economica);
    // The filter watches the economic activity field for losing focus; see eventFilter.
    m_actividade->installEventFilter(this);

    // Button beside the normalised reference that opens the RAD panel; it is visible only with a
    // creditor.
    auto* pic = new QToolButton;
    pic->setObjectName(QStringLiteral("picOpenRADClientesRef"));
    pic->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    pic->setToolTip(QStringLiteral(
        "Permite visualizar Base de Dados RAD, para selecção da Referência e do NIB do Devedor"));
    acrescenta_ao_lado(&Registo::referencia_normalizada, pic);
    pic->setVisible(com_credor());
    connect(pic, &QToolButton::clicked, this, &frm_mancli::abre_rad);
    monta_rad();
}

// Builds the RAD panel once, as another page of the base screen's panel stack. Its grid is filled
// by each abre_rad and emptied by volta_do_rad. The grid's activada signal sends that row straight
// to aceita_rad, as Ok does.
void frm_mancli::monta_rad() {
    m_painel_rad = new QGroupBox(QStringLiteral("Base de Dados RAD"), paineis());
    m_painel_rad->setObjectName(QStringLiteral("frameListaRAD"));
    m_rad = new app::GrelhaMarcavel(m_painel_rad);
    m_rad->setObjectName(QStringLiteral("FG_RADClientes"));
    auto* ok = botao(m_painel_rad, QStringLiteral("cmd_ok_rad_mancli"), QStringLiteral("&Ok"));
    ok->setProperty("tag", QStringLiteral("default"));
    auto* cancelar =
        botao(m_painel_rad, QStringLiteral("cmd_cancelar_rad_mancli"), QStringLiteral("&Cancelar"));
    auto* v = new QVBoxLayout(m_painel_rad);
    v->addWidget(m_rad, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);
    v->addLayout(botoes);
    paineis()->addWidget(m_painel_rad);
    connect(ok, &QPushButton::clicked, this, &frm_mancli::rad_ok);
    connect(cancelar, &QPushButton::clicked, this, &frm_mancli::rad_cancela);
    connect(m_rad, &app::GrelhaMarcavel::activada, this, &frm_mancli::aceita_rad);
}

// Every creditor-dependent rule of this screen rests on the active company's id_cred being
// non-blank after trimming.
bool frm_mancli::com_credor() const {
    return !id_credor().isEmpty();
}

QString frm_mancli::id_credor() const {
    return empresa().id_cred.trimmed();
}

// Emptying the reference empties the normalised one, creditor or not. Otherwise the normalised
// value is recomputed only with a creditor, so without one it is left as it was.
void frm_mancli::referencia_alterada(const QString& texto) {
    QLineEdit* normalizada = campo(&Registo::referencia_normalizada);
    if (texto.trimmed().isEmpty())
        normalizada->clear();
    else if (com_credor())
        normalizada->setText(NormalizaReferenciaSDD(texto, id_credor()));
}

// The reminder is queued, so it runs after the focus change has finished. It is sent only when
// focus lands on another control of the visible record panel. The event always goes on to the base
// filter.
bool frm_mancli::eventFilter(QObject* o, QEvent* e) {
    if (o == m_actividade && e->type() == QEvent::FocusOut) {
        const auto motivo = static_cast<QFocusEvent*>(e)->reason();
        QWidget* destino = QApplication::focusWidget();
        // Only a move to another control of the record panel: not a window or panel change.
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason && destino &&
            painel_registo()->isAncestorOf(destino) && paineis()->currentWidget() == painel_registo())
            QMetaObject::invokeMethod(this, &frm_mancli::saiu_da_actividade, Qt::QueuedConnection);
    }
    return EcraTerceiros::eventFilter(o, e);
}

// Without a creditor, the user is asked for the debtor reference and focus moves to it. With one,
// a message asks for a 9-digit internal reference; whether the field is already filled is not
// checked.
void frm_mancli::saiu_da_actividade() {
    if (!com_credor()) {
        app::mostra_mensagem(0, QStringLiteral(" Indicar a referência do devedor."), 1);
        app::foca_controlo(campo(&Registo::referencia1));
        return;
    }
    app::mostra_mensagem(
        0,
        QStringLiteral("Colocar referência interna (9 dígitos) para que seja possível efectuar o "
                       "cálculo da referência normalizada do devedor."),
        1);
}

// An empty comparable form of the reference counts as no repetition. The company's references
// arrive as a map from key to comparable reference. Any value equal to ref blocks the save, except
// the entry keyed by the old code of the client under alteration. For example, altering client 12
// whose stored reference equals ref skips key 12, so -1 is returned unless another client has the
// same reference.
int frm_mancli::verifica_autorizacao_repetida(db::clsBaseDados& bd, const QString& referencia) {
    const QString ref = parties::referencia_comparavel(referencia, id_credor());
    if (ref.isEmpty())
        return -1;
    bool ok = false;
    const QHash<QString, QString> existentes =
        parties::referencias_existentes(bd, *m_d.tabela, empresa().numero(), id_credor(), &ok);
    if (!ok)
        return 0;
    // The client being altered keeps its own reference.
    const QString proprio =
        operacao() == parties::op_alterar ? parties::chave_codigo(codigo_antigo()) : QString();
    for (auto i = existentes.cbegin(); i != existentes.cend(); ++i) {
        if (i.value() != ref || (!proprio.isEmpty() && i.key() == proprio))
            continue;
        app::mostra_mensagem(0, parties::msg_autorizacao_repetida, 1);
        campo(&Registo::referencia1)->clear();
        campo(&Registo::referencia_normalizada)->clear();
        return 0;
    }
    return -1;
}

// With a creditor and an empty normalised reference, the user must answer Sim to go on. A repeated
// reference then stops the save. Both refusals restore the normal cursor before returning false.
bool frm_mancli::antes_da_verificacao(db::clsBaseDados& bd) {
    if (com_credor() && campo(&Registo::referencia_normalizada)->text().trimmed().isEmpty() &&
        app::pergunta(QStringLiteral("A referência Normalizada não foi calculada.") + app::quebra +
                          QStringLiteral("Pretende continuar?"),
                      QStringLiteral("Informação")) != app::Resposta::Sim) {
        app::cursor_normal();
        return false;
    }
    if (verifica_autorizacao_repetida(bd, campo(&Registo::referencia1)->text()) == 0) {
        app::cursor_normal();
        return false;
    }
    return true;
}

// The stored reference is turned back into its internal form by referencia_interna_lida before it
// is shown.
void frm_mancli::depois_da_leitura(Registo& r) {
    r.referencia1 = referencia_interna_lida(r.referencia1, id_credor());
    // A client saved before its normalised reference was kept gets it now (saved on "&Ok").
    if (com_credor() && r.referencia_normalizada.isEmpty() && !r.referencia1.isEmpty())
        r.referencia_normalizada = NormalizaReferenciaSDD(r.referencia1, id_credor());
}

void frm_mancli::antes_da_gravacao(Registo& r, bool troca_codigo) {
    // Under a new code the reference is kept followed by the creditor identification: the form
    // other installations' data have, which LE_CLIENTE reads back as the first 11 characters.
    if (troca_codigo && com_credor())
        r.referencia1 = (r.referencia1.trimmed() + id_credor()).trimmed();
}

// Offered only with a creditor and at least one client in the list. m_cria_ean is called only when
// one was given, so without it a Sim does nothing.
void frm_mancli::antes_de_sair() {
    if (!com_credor() || grelha()->linhas() == 0)
        return;
    if (app::pergunta(QStringLiteral("Pretende criar agora o ficheiro EAN?"),
                      QStringLiteral("Ficheiro EAN")) == app::Resposta::Sim &&
        m_cria_ean)
        m_cria_ean(empresa());
}

// Returns quietly when the database cannot be opened through the base screen. Otherwise it loads
// the authorisations into the grid, keeps the current size so volta_do_rad can restore it, and
// shows the RAD panel.
void frm_mancli::abre_rad() {
    db::clsBaseDados bd;
    if (!abre(bd))
        return;
    formata_grid_rad(m_rad);
    CarregaGridBD(m_rad, bd);
    m_tamanho_normal = size();
    // The authorisations have many columns: the window widens while they are shown.
    resize(std::max(width(), 1200), height());
    app::activa_painel(m_painel_rad, nullptr, m_rad);
}

// The marked row wins, then the current row, then row 0. On an empty grid, row 0 is out of range,
// so aceita_rad only returns to the record panel.
void frm_mancli::rad_ok() {
    int linha = m_rad->linha_marcada();
    if (linha < 0)
        linha = m_rad->currentIndex().isValid() ? m_rad->currentIndex().row() : 0;
    aceita_rad(linha);
}

// The row is marked before escolhe_rad is called; when no choice comes back, the fields stay as
// they were. The authorisation's reference fills both reference fields unchanged, and the bank
// fields are filled only when the choice carries a NIB. Every path ends back on the record panel.
void frm_mancli::aceita_rad(int linha) {
    if (linha >= 0 && linha < m_rad->linhas()) {
        m_rad->MarcaLinha(linha);
        if (const auto e = escolhe_rad(m_rad, titulo_rad, titulo_rad)) {
            campo(&Registo::referencia1)->setText(e->referencia);
            campo(&Registo::referencia_normalizada)->setText(e->referencia);
            if (e->com_nib) {
                campo(&Registo::banco)->setText(e->banco);
                campo(&Registo::balcao)->setText(e->balcao);
                campo(&Registo::conta)->setText(e->conta);
                campo(&Registo::chdgt)->setText(e->chdgt);
            }
        }
    }
    volta_do_rad();
}

void frm_mancli::rad_cancela() {
    volta_do_rad();
}

// Empties the grid, shows the record panel again under its current title, and restores the size
// saved by abre_rad; that size is invalid only if abre_rad never stored one.
void frm_mancli::volta_do_rad() {
    m_rad->define_linhas({});
    mostra_registo(painel_registo()->title());
    if (m_tamanho_normal.isValid())
        resize(m_tamanho_normal);
}

// The busy cursor covers the constructor's opening of the database, whose outcome the screen
// reports through aberto().
frm_mancli* abre_frm_mancli(AbreCriacaoEan cria_ean) {
    app::cursor_ocupado();
    auto* ecra = new frm_mancli;
    if (!ecra->aberto()) {
        // The database could not be opened: the user was told, and there is nothing to show.
        delete ecra;
        app::cursor_normal();
        return nullptr;
    }
    ecra->define_criacao_ean(std::move(cria_ean));
    ecra->setAttribute(Qt::WA_DeleteOnClose);
    ecra->show();
    ecra->raise();
    app::cursor_normal();
    return ecra;
}

} // namespace quorvel::sdd
