/*
 * Screen for building or viewing an EAN file held in a DocumentoEAN shared with the caller. A
 * stacked widget switches between the record list, an insert panel, an alter panel and a save
 * panel. The two record panels share the Painel layout and the same handlers, and
 * registo_do_painel validates a panel and packs it into one fixed-width record. Any change to the
 * document sets its reload flag, which keeps printing disabled until grava_em writes the file and
 * clears the flag. botoes sets the seven main buttons together, and each action ends by setting
 * them for the state it leaves.
 */
#include "sdd/ui/frm_FichEAN.h"

#include "app/Encoding.h"
#include "app/Estado.h"
#include "app/Log.h"
#include "app/Mensagens.h"
#include "app/Texto.h"
#include "app/ui/CamposNib.h"
#include "app/ui/GrelhaMarcavel.h"
#include "app/ui/Servicos.h"
#include "banking/ui/ValidaNib.h"
#include "reports/ui/PreviewRelatorio.h"
#include "sdd/DocumentoEAN.h"
#include "sdd/FicheiroEAN.h"
#include "sdd/ImpressaoEAN.h"
#include "sdd/NumerosAutorizacao.h"
#include "sdd/OrigemEAN.h"
#include "sdd/Referencias.h"
#include "sdd/RegistoEAN.h"
#include "sdd/ui/Frm_MsgEAN.h"
#include "sdd/ValidaEAN.h"
#include "ui_frm_FichEAN.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace quorvel::sdd {

namespace {

namespace reg = registo_ean;

// Operation names handed to ValidaGeraisEAN; op_alterar also makes registo_do_painel pass the
// marked row.
const QString op_inserir = QStringLiteral("INSERIR");
const QString op_alterar = QStringLiteral("ALTERAR");
const QString zero = QStringLiteral("0");
// The reference stored for origins "T" and "C", and shown read-only in the panel for "T".
const QString vinte_zeros = QString(20, u'0');
// An authorisation number is a 9-digit reference followed by two check digits, as autorizacao_saiu
// splits it.
constexpr int digitos_autorizacao = 11;
constexpr int digitos_referencia = 9;

// Restores the normal cursor after the message, so a caller that set the busy cursor gets it back.
void informa(const QString& texto, const QString& titulo, app::Icone icone = app::Icone::Informacao) {
    app::interface_utilizador().mostra({titulo, texto, icone, app::Botoes::Ok});
    app::cursor_normal();
}

// The list's columns 1..5 of a record.
QStringList colunas_de(const QString& registo) {
    // Character 0 is not shown. 1–6 is the creditor, 7–27 the 21-digit NIB, 28–38 the
    // authorisation number, 39–58 the 20-character reference and 59 the origin code. These become
    // list columns 1–5, since column 0 is the marker.
    return {registo.mid(1, 6), registo.mid(7, 21), registo.mid(28, 11), registo.mid(39, 20),
            registo.mid(59, 1)};
}

} // namespace

frm_FichEAN::frm_FichEAN(std::shared_ptr<DocumentoEAN> documento, const db::EmpresaActiva& empresa,
                         QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::frm_FichEAN>()), m_doc(std::move(documento)),
      m_empresa(empresa) {
    // constroi must come first: refresca and botoes use the widget pointers it fills.
    constroi();
    refresca();
    // Only the insert, save and exit buttons start enabled; printing also needs a document with
    // nothing unsaved.
    botoes(true, false, false, true, false, !m_doc->reload(), true);
}

frm_FichEAN::~frm_FichEAN() = default;

void frm_FichEAN::constroi() {
    m_ui->setupUi(this);
    m_paineis = m_ui->stk_paineis;
    m_pnl_lista = m_ui->pnl_lista;
    m_pnl_gravar = m_ui->pnl_gravar;
    m_grelha = m_ui->FG_EAN;
    m_contador = m_ui->lbl_contador;
    m_local = m_ui->lbl_local;
    m_inserir = m_ui->cmd_inserir;
    m_alterar = m_ui->cmd_alterar;
    m_eliminar = m_ui->cmd_eliminar;
    m_gravar = m_ui->cmd_gravar;
    m_desmarcar = m_ui->cmd_desmarcar;
    m_imprimir = m_ui->cmd_imprimir;
    m_sair = m_ui->cmd_sair;

    m_grelha->define_cor_cabecalho(app::cor_windows(app::estado().cor_titulos));
    m_grelha->define_colunas({QStringLiteral("Credor"), QStringLiteral("NIB Devedor"),
                              QStringLiteral("Nº Autorização"), QStringLiteral("Ref. Devedor"),
                              QStringLiteral("Origem Ref.")});
    connect(m_grelha, &app::GrelhaMarcavel::linhaMarcada, this, &frm_FichEAN::linha_marcada);
    // A double-click on the blank placeholder row (empty creditor column) does nothing.
    connect(m_grelha, &app::GrelhaMarcavel::linhaDesmarcada, this, [this] { cmdDesmarcar_click(); });
    connect(m_grelha, &app::GrelhaMarcavel::activada, this, [this](int linha) {
        if (!m_grelha->valor(linha, 1).trimmed().isEmpty())
            cmdAlterar_click();
    });

    // The member order must match Painel; the final flag marks the alter panel, which picks the
    // NIB routine name and unmarks the list on return.
    m_ins = {m_ui->pnl_inserir,
             m_ui->txt_idcred,
             m_ui->txt_Nib1,
             m_ui->Txt_Nib2,
             m_ui->Txt_Nib3,
             m_ui->Txt_Nib4,
             m_ui->cbo_origem,
             m_ui->lbl_referencia,
             m_ui->txt_referencia,
             m_ui->lbl_ref_sem_ck,
             m_ui->txt_ref_sem_ck,
             m_ui->txt_autorizacao,
             false};
    m_alt = {m_ui->pnl_alterar,
             m_ui->txt_idcredAlt,
             m_ui->txt_nib1Alt,
             m_ui->Txt_Nib2Alt,
             m_ui->Txt_nib3Alt,
             m_ui->Txt_nib4Alt,
             m_ui->cbo_origemAlt,
             m_ui->lbl_referenciaAlt,
             m_ui->txt_referenciaAlt,
             m_ui->lbl_ref_sem_ckAlt,
             m_ui->txt_ref_sem_ckAlt,
             m_ui->txt_autorizacaoAlt,
             true};
    // The lambdas capture the Painel by reference, which holds because m_ins and m_alt are members
    // set just above.
    liga_painel(m_ins);
    liga_painel(m_alt);
    connect(m_ui->cmd_inserir_registo, &QPushButton::clicked, this, &frm_FichEAN::cmdInserirRegisto_click);
    connect(m_ui->cmd_apagar, &QPushButton::clicked, this, [this] { limpa_painel(m_ins); });
    connect(m_ui->cmd_voltar, &QPushButton::clicked, this, [this] { cmdVoltar_click(m_ins); });
    connect(m_ui->cmd_alterar_registo, &QPushButton::clicked, this, &frm_FichEAN::cmdAlterarRegisto_click);
    connect(m_ui->cmd_voltarAlt, &QPushButton::clicked, this, [this] { cmdVoltar_click(m_alt); });
    connect(m_ui->cmd_ok, &QPushButton::clicked, this, &frm_FichEAN::cmdOk_click);
    connect(m_ui->cmd_browse, &QPushButton::clicked, this, &frm_FichEAN::cmdBrowse_click);

    connect(m_inserir, &QPushButton::clicked, this, &frm_FichEAN::cmdInserir_click);
    connect(m_alterar, &QPushButton::clicked, this, &frm_FichEAN::cmdAlterar_click);
    connect(m_eliminar, &QPushButton::clicked, this, &frm_FichEAN::cmdEliminar_click);
    connect(m_gravar, &QPushButton::clicked, this, &frm_FichEAN::cmdGravar_click);
    connect(m_desmarcar, &QPushButton::clicked, this, &frm_FichEAN::cmdDesmarcar_click);
    connect(m_imprimir, &QPushButton::clicked, this, &frm_FichEAN::cmdImprimir_click);
    connect(m_sair, &QPushButton::clicked, this, &frm_FichEAN::cmdSair_click);

    // The network's colours: labels in the label colour, panel captions in the title colour.
    const QColor etiquetas = app::cor_windows(app::estado().cor_etiquetas);
    const QColor titulos = app::cor_windows(app::estado().cor_titulos);
    // Applied to every label and group box, so both panels get the same colours.
    for (QLabel* l : findChildren<QLabel*>())
        app::pinta_texto(l, etiquetas);
    for (QGroupBox* g : findChildren<QGroupBox*>())
        app::pinta_texto(g, titulos);
}

void frm_FichEAN::liga_painel(Painel& p) {
    for (QLineEdit* c : {p.referencia, p.sem_ck, p.autorizacao})
        c->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), c));
    // CamposNib is parented to the panel, so it lives as long as the panel.
    new app::CamposNib(p.banco, p.balcao, p.conta, p.ckdg, {}, p.painel);
    // textEdited fires only on typing, so the setText calls elsewhere (such as the twenty zeros)
    // do not recompute the authorisation.
    connect(p.referencia, &QLineEdit::textEdited, this,
            [this, &p](const QString& t) { referencia_mudou(p, t, false); });
    connect(p.sem_ck, &QLineEdit::textEdited, this,
            [this, &p](const QString& t) { referencia_mudou(p, t, true); });
    connect(p.origem, &QComboBox::activated, this, [this, &p] { origem_escolhida(p); });
    connect(p.autorizacao, &QLineEdit::editingFinished, this, [this, &p] { autorizacao_saiu(p); });
}

void frm_FichEAN::preenche_lista() {
    std::vector<QStringList> linhas;
    // One extra slot for the blank placeholder row.
    linhas.reserve(size_t(m_doc->registos().size()) + 1);
    for (const QString& r : m_doc->registos())
        linhas.push_back(colunas_de(r));
    // An empty document still shows one blank row; its empty creditor column makes linha_marcada
    // offer only "Inserir".
    if (linhas.empty())
        linhas.push_back(QStringList(5, QString()));
    m_grelha->setUpdatesEnabled(false);
    m_grelha->define_linhas(std::move(linhas));
    m_grelha->setUpdatesEnabled(true);
}

void frm_FichEAN::refresca() {
    m_local->setText(QStringLiteral("Local recomendado ") + pasta_ean() + QStringLiteral(": "));
    m_paineis->setCurrentWidget(m_pnl_lista);
    preenche_lista();
    m_gravar->setEnabled(true);
    // Printing stays off while the document has unsaved changes.
    m_imprimir->setEnabled(!m_doc->reload());
}

void frm_FichEAN::botoes(bool inserir, bool alterar, bool eliminar, bool gravar, bool desmarcar,
                         bool imprimir, bool sair) {
    m_inserir->setEnabled(inserir);
    m_alterar->setEnabled(alterar);
    m_eliminar->setEnabled(eliminar);
    m_gravar->setEnabled(gravar);
    m_desmarcar->setEnabled(desmarcar);
    m_imprimir->setEnabled(imprimir);
    m_sair->setEnabled(sair);
}

void frm_FichEAN::limpa_painel(Painel& p) {
    for (QLineEdit* c : {p.banco, p.balcao, p.conta, p.ckdg, p.referencia, p.sem_ck, p.autorizacao})
        c->clear();
    // Index -1 shows no origin but keeps the items; callers clear the combo when it must be
    // refilled.
    p.origem->setCurrentIndex(-1);
}

// Recomputes the authorisation number from the creditor id and the typed reference. For origin "T"
// only the reference without check digit drives it, because the other field holds the fixed zeros.
// An empty reference clears the number. A creditor or reference that fails its validator (a result
// other than -1) leaves the number as it was.
void frm_FichEAN::referencia_mudou(Painel& p, const QString& texto, bool sem_ck) {
    if (!sem_ck && Valor_Combo(p.origem->currentText()) == QLatin1String("T"))
        return;
    if (texto.isEmpty()) {
        p.autorizacao->clear();
        return;
    }
    if (valida_idCred(p.credor->text()) != -1 || valida_RMandat(texto) != -1)
        return;
    p.autorizacao->setText(autorizacao_ean(p.credor->text().trimmed(), texto));
}

void frm_FichEAN::origem_escolhida(Painel& p) {
    const QString codigo = Valor_Combo(p.origem->currentText());
    // Three layouts. "T" types the reference without check digit and derives the number. "C" types
    // the authorisation number directly. Any other origin types a 9-digit reference and derives
    // the number.
    if (codigo == QLatin1String("T")) {
        informa(QStringLiteral(
                    " Com o sistema de Origem da Referência: ADC's Truncadas,tem de inserir a Referência "
                    "do devedor sem CheckDigit."),
                QStringLiteral("Informação"));
        p.autorizacao->clear();
        p.autorizacao->setReadOnly(true);
        p.referencia->setMaxLength(20);
        p.referencia->setText(vinte_zeros);
        p.referencia->setReadOnly(true);
        p.referencia->show();
        p.lbl_referencia->show();
        p.sem_ck->clear();
        p.sem_ck->show();
        p.lbl_sem_ck->show();
        p.sem_ck->setFocus();
    } else if (codigo == QLatin1String("C")) {
        p.sem_ck->hide();
        p.lbl_sem_ck->hide();
        p.referencia->clear();
        p.referencia->hide();
        p.lbl_referencia->hide();
        p.autorizacao->setReadOnly(false);
        p.autorizacao->setMaxLength(digitos_autorizacao);
    } else {
        p.sem_ck->hide();
        p.lbl_sem_ck->hide();
        p.referencia->clear();
        p.referencia->setMaxLength(digitos_referencia);
        p.referencia->setReadOnly(false);
        p.referencia->show();
        p.lbl_referencia->show();
        p.referencia->setEnabled(true);
        p.referencia->setFocus();
        p.autorizacao->setReadOnly(true);
    }
}

void frm_FichEAN::autorizacao_saiu(Painel& p) {
    if (Valor_Combo(p.origem->currentText()) != QLatin1String("C"))
        return;
    const QString numero = p.autorizacao->text().trimmed();
    if (numero.isEmpty())
        return;
    // With a creditor id, a length other than 11 asks whether to keep it; No returns focus to the
    // field. Without a creditor id, such a number is accepted silently.
    if (!m_empresa.id_cred.trimmed().isEmpty() && numero.size() != digitos_autorizacao) {
        const auto r =
            app::pergunta(QStringLiteral("A referência do devedor que colocou não tem 11 Dígitos, logo não "
                                         "é para um sistema SDD! Deseja manter esta referência?"),
                          QStringLiteral("Informação"));
        if (r != app::Resposta::Sim)
            p.autorizacao->setFocus();
        return;
    }
    if (numero.size() != digitos_autorizacao)
        return;
    const QString c =
        m_empresa.id_cred.trimmed().isEmpty() ? QStringLiteral("000000") : m_empresa.id_cred.trimmed();
    const QString base = c + numero.left(digitos_referencia);
    // A non-numeric base (for example a creditor id with letters) skips the check.
    if (!app::e_numerico(base))
        return;
    const QString certos = algoritmo_sem_brancos(base);
    // For instance with creditor "123456" and number "98765432100", the base is "123456987654321".
    // If the algorithm gives "47", the "00" differs, and "&Alterar" makes the number
    // "98765432147".
    if (certos == numero.mid(digitos_referencia))
        return;
    if (Frm_MsgEAN::pergunta_alterar(this))
        p.autorizacao->setText(numero.left(digitos_referencia) + certos);
}

// Every failing check returns an empty string, which callers take as "stay on the panel". The
// creditor's result is taken first but acted on only after the NIB and origin checks, so their
// messages come first.
QString frm_FichEAN::registo_do_painel(Painel& p, const QString& operacao) {
    const bool credor_ok = valida_idCred(p.credor->text()) == -1;
    banking::EcraNib nib;
    nib.banco = p.banco;
    nib.balcao = p.balcao;
    nib.conta = p.conta;
    nib.ckdg = p.ckdg;
    nib.foco_banco_vazio = banking::FocoNib::Banco;
    nib.foco_banco_inexistente = banking::FocoNib::Nenhum;
    nib.foco_conta_vazia = banking::FocoNib::Nenhum;
    nib.rotina = p.alterar ? QStringLiteral("validaNibalt") : QStringLiteral("validaNib");
    if (!banking::validaNib(nib))
        return {};
    const QString codigo = Valor_Combo(p.origem->currentText());
    // The placeholder "Seleccionar" entry counts as no origin chosen.
    if (codigo.isEmpty() || codigo == seleccionar_origem) {
        informa(QStringLiteral("Tem que seleccionar um sistema de Origem da Referência!"),
                QStringLiteral("Erro"), app::Icone::Critico);
        p.origem->setFocus();
        return {};
    }
    QLineEdit* fonte = codigo == QLatin1String("T") ? p.sem_ck : p.referencia;
    QLineEdit* portador = codigo == QLatin1String("C") ? p.autorizacao : fonte;
    // If the field that should already hold the value is blank, referencia_mudou runs again on the
    // reference source's text. With an empty text that clears the authorisation, so no stale
    // number reaches the record.
    if (portador->text().trimmed().isEmpty())
        referencia_mudou(p, fonte->text(), codigo == QLatin1String("T"));
    if (!credor_ok || valida_RMandat(fonte->text()) != -1)
        return {};

    reg::Campos c;
    c.credor = p.credor->text().trimmed();
    c.banco = p.banco->text();
    c.balcao = p.balcao->text();
    c.conta = p.conta->text();
    c.ckdg = p.ckdg->text();
    // Stored at the record's 11-digit width, filled with "0" through lpad.
    c.autorizacao = app::lpad(p.autorizacao->text().trimmed(), digitos_autorizacao, zero);
    // Only origins other than "T" and "C" keep the typed reference in the record.
    c.referencia =
        codigo == QLatin1String("T") || codigo == QLatin1String("C") ? vinte_zeros : p.referencia->text();
    c.origem = codigo;
    // For an insert, -1 is passed because no existing row is being replaced.
    const int marcada = operacao == op_alterar ? m_grelha->linha_marcada() : -1;
    if (ValidaGeraisEAN(m_doc->registos(), c.autorizacao, codigo, operacao, marcada) != -1)
        return {};
    // monta builds the record text, which is then read as cp1252 into a QString.
    return app::de_cp1252(reg::monta(c));
}

void frm_FichEAN::cmdInserir_click() {
    m_contador->hide();
    // The creditor is set before limpa_painel, which leaves that field alone.
    m_ins.credor->setText(m_empresa.id_cred.trimmed());
    limpa_painel(m_ins);
    m_ins.origem->clear();
    m_ins.origem->addItems(descricoes_origem());
    // No origin is preselected, so registo_do_painel refuses the record until the user picks one.
    m_ins.origem->setCurrentIndex(-1);
    m_ins.sem_ck->hide();
    m_ins.lbl_sem_ck->hide();
    m_ins.referencia->show();
    m_ins.lbl_referencia->show();
    m_ins.referencia->setReadOnly(false);
    m_ins.referencia->setMaxLength(digitos_referencia);
    m_ins.autorizacao->setReadOnly(true);
    m_paineis->setCurrentWidget(m_ins.painel);
    // All main buttons stay off while a panel is open; only the panel's own buttons act.
    botoes(false, false, false, false, false, false, false);
    m_ins.banco->setFocus();
}

void frm_FichEAN::cmdInserirRegisto_click() {
    const QString registo = registo_do_painel(m_ins, op_inserir);
    if (registo.isEmpty())
        return;
    m_doc->acrescenta(registo);
    limpa_painel(m_ins);
    m_ins.origem->clear();
    // Marks the document unsaved, which keeps printing disabled until the next successful save.
    m_doc->define_reload(true);
    refresca();
    botoes(true, false, false, true, false, false, true);
}

void frm_FichEAN::cmdVoltar_click(Painel& p) {
    limpa_painel(p);
    p.origem->clear();
    if (p.alterar)
        m_grelha->DesmarcaTodasLinhasGrid();
    refresca();
    botoes(true, false, false, true, false, false, true);
}

void frm_FichEAN::linha_marcada(int linha) {
    // The blank placeholder row has an empty creditor column; marking it allows only "Inserir".
    const bool registo = !m_grelha->valor(linha, 1).trimmed().isEmpty();
    m_alterar->setEnabled(registo);
    m_eliminar->setEnabled(registo);
    m_inserir->setEnabled(!registo);
    m_desmarcar->setEnabled(true);
    m_sair->setEnabled(true);
    m_imprimir->setEnabled(false);
    // The counter is 1-based: row index 2 of 5 rows shows "nº 3 de 5".
    m_contador->setText(QStringLiteral("Registo seleccionado nº ") + QString::number(linha + 1) +
                        QStringLiteral(" de ") + QString::number(m_grelha->linhas()));
    m_contador->show();
}

void frm_FichEAN::cmdAlterar_click() {
    const int linha = m_grelha->linha_marcada();
    // Also stops on the placeholder row of an empty document, where row 0 is not below a size of
    // 0.
    if (linha < 0 || linha >= m_doc->registos().size())
        return;
    Painel& p = m_alt;
    m_contador->hide();
    p.credor->setText(m_empresa.id_cred.trimmed());
    const QString nib = m_grelha->valor(linha, 2);
    const QString numero = m_grelha->valor(linha, 3);
    const QString codigo = m_grelha->valor(linha, 5).trimmed();
    p.banco->setText(nib.mid(0, 4));
    p.balcao->setText(nib.mid(4, 4));
    p.conta->setText(nib.mid(8, 11));
    p.ckdg->setText(nib.mid(19, 2));
    p.autorizacao->setText(numero);
    p.autorizacao->setReadOnly(true);
    p.origem->clear();
    p.origem->addItems(descricoes_para_alterar(codigo));
    // The combo lists what descricoes_para_alterar gives for the record's origin, with its first
    // entry chosen.
    p.origem->setCurrentIndex(0);
    p.referencia->setMaxLength(digitos_referencia);
    p.referencia->setReadOnly(false);
    p.referencia->show();
    p.lbl_referencia->show();
    p.sem_ck->hide();
    p.lbl_sem_ck->hide();
    p.sem_ck->clear();
    if (codigo == QLatin1String("C")) {
        p.referencia->clear();
        p.referencia->hide();
        p.lbl_referencia->hide();
        p.autorizacao->setReadOnly(false);
    } else if (codigo == QLatin1String("T")) {
        p.referencia->setMaxLength(20);
        p.referencia->setText(vinte_zeros);
        p.referencia->setReadOnly(true);
        // The record's own reference: the first 9 digits of its authorisation number.
        p.sem_ck->setText(numero.left(digitos_referencia));
        p.sem_ck->show();
        p.lbl_sem_ck->show();
    } else {
        // The reference column holds 20 characters; its characters 11–19 are the 9 typed digits.
        // referencia_mudou then derives the number again from them, replacing the one read from
        // column 3.
        p.referencia->setText(m_grelha->valor(linha, 4).mid(11, digitos_referencia));
        referencia_mudou(p, p.referencia->text(), false);
    }
    m_paineis->setCurrentWidget(p.painel);
    botoes(false, false, false, false, false, false, false);
}

void frm_FichEAN::cmdAlterarRegisto_click() {
    if (app::pergunta(QStringLiteral("Tem a certeza que pretende alterar o registo?"),
                      QStringLiteral("Pergunta")) != app::Resposta::Sim)
        return;
    // The marked row is read only after the user confirms; substitui puts the new record at that
    // index.
    const int linha = m_grelha->linha_marcada();
    const QString registo = registo_do_painel(m_alt, op_alterar);
    if (registo.isEmpty())
        return;
    m_doc->substitui(linha, registo);
    m_alt.origem->clear();
    m_grelha->DesmarcaTodasLinhasGrid();
    m_doc->define_reload(true);
    refresca();
    botoes(true, false, false, true, false, false, true);
}

void frm_FichEAN::cmdEliminar_click() {
    m_contador->hide();
    const int linha = m_grelha->linha_marcada();
    if (app::pergunta(QStringLiteral("Tem a certeza que pretende eliminar o registo?"),
                      QStringLiteral("Eliminar")) == app::Resposta::Sim)
        m_doc->elimina(linha);
    // The list is rebuilt whether or not the record was deleted, which also removes the marking.
    preenche_lista();
    botoes(true, false, false, true, false, false, true);
}

void frm_FichEAN::cmdDesmarcar_click() {
    m_contador->hide();
    m_grelha->DesmarcaTodasLinhasGrid();
    botoes(true, false, false, true, false, false, true);
}

void frm_FichEAN::cmdGravar_click() {
    if (m_doc->vazio()) {
        informa(QStringLiteral("Ficheiro sem registos!"), QStringLiteral("Atenção"));
        return;
    }
    QStringList numeros;
    numeros.reserve(m_grelha->linhas());
    for (int i = 0; i < m_grelha->linhas(); ++i)
        numeros << m_grelha->valor(i, 3);
    // Every row's number (column 3) must be distinct; otherwise the save panel is not shown.
    if (VerificaNumAutorizacao(numeros, QStringLiteral("gravar")) != autorizacoes_distintas)
        return;
    m_contador->hide();
    // The file is written only from this panel, through "Ok" or the folder choice.
    m_paineis->setCurrentWidget(m_pnl_gravar);
}

void frm_FichEAN::grava_em(const QString& pasta) {
    app::cursor_ocupado();
    QString motivo;
    const QString caminho =
        grava_EAN_na_pasta(pasta, primeiro_contador_ecra, *m_doc, m_empresa.id_cred.trimmed(), motivo);
    if (!caminho.isEmpty()) {
        informa(QStringLiteral("Ficheiro gravado com sucesso!"), QStringLiteral("Gravar"));
        // A successful save clears the unsaved flag, which lets botoes enable printing again.
        m_doc->define_reload(false);
    } else {
        informa(motivo, QStringLiteral("Atenção"));
    }
    refresca();
    botoes(true, false, false, true, false, !m_doc->reload(), true);
    app::cursor_normal();
}

void frm_FichEAN::cmdOk_click() {
    // A document read from disk is never overwritten; saving always makes a new file.
    if (!m_doc->novo())
        app::mostra_mensagem(
            0,
            QStringLiteral("Nesta operação será criado um novo ficheiro, mantendo o actual sem "
                           "alterações!"),
            1);
    grava_em(pasta_ean());
}

void frm_FichEAN::cmdBrowse_click() {
    if (!m_doc->novo())
        app::mostra_mensagem(
            0,
            QStringLiteral("Nesta operação será criado um novo ficheiro, mantendo o actual sem "
                           "alterações!"),
            1);
    const QString pasta =
        app::interface_utilizador().escolhe_pasta(QStringLiteral("Gravar EAN"), pasta_ean());
    if (pasta.isEmpty())
        return;
    // A path that exists but is not a folder is also rejected.
    if (!QFileInfo(pasta).isDir()) {
        app::mostra_mensagem(
            0, QStringLiteral("Não é possível gravar o ficheiro, local escolhido inexistente!"), 1);
        return;
    }
    grava_em(pasta);
}

void frm_FichEAN::cmdImprimir_click() {
    if (m_doc->vazio()) {
        informa(QStringLiteral("Ficheiro sem registos para impressão!"), QStringLiteral("Atenção"));
        return;
    }
    // Only an explicit No cancels; any other answer goes on to print.
    if (app::pergunta(QStringLiteral("Pretende imprimir o ficheiro ") + m_doc->ficheiro_corrente() + u'?',
                      QStringLiteral("Imprimir Report")) == app::Resposta::Nao)
        return;
    // The preview destination is created once, owned by m_preview, and reused; m_destino only
    // returns a reference to it.
    if (!m_destino) {
        m_preview = std::make_unique<reports::DestinoPreview>(this);
        reports::DestinoRelatorio* d = m_preview.get();
        m_destino = [d]() -> reports::DestinoRelatorio& { return *d; };
    }
    // The letter is printed before the detail, both to the same destination.
    imprime_carta_ean(m_doc->ficheiro_corrente(), m_destino());
    imprime_detlh_ean(m_doc->ficheiro_corrente(), m_destino());
}

void frm_FichEAN::cmdSair_click() {
    m_contador->hide();
    // The shared document is cleared before closing, so its other holders also see it empty.
    m_doc->limpa();
    close();
}

void frm_FichEAN::closeEvent(QCloseEvent* e) {
    // fechado is emitted only when the close was accepted.
    QWidget::closeEvent(e);
    if (e->isAccepted())
        emit fechado();
}

frm_FichEAN* abre_ean_criar(std::shared_ptr<DocumentoEAN> documento, const db::EmpresaActiva& empresa) {
    // The document becomes a new, empty one under a generated name before the screen reads it.
    documento->inicia_novo(nome_novo_ean());
    auto* ecra = new frm_FichEAN(std::move(documento), empresa);
    // The window deletes itself when closed, so callers must not keep the returned pointer past
    // closing.
    ecra->setAttribute(Qt::WA_DeleteOnClose);
    app::centra_janela(ecra);
    ecra->show();
    ecra->raise();
    return ecra;
}

frm_FichEAN* abre_ean_consulta(std::shared_ptr<DocumentoEAN> documento, const QString& caminho,
                               const db::EmpresaActiva& empresa) {
    // A missing path opens nothing and points the user to the create option.
    if (!QFileInfo::exists(caminho)) {
        app::mostra_mensagem(
            0, QStringLiteral("Para criar o ficheiro EAN, seleccione a opção Criar do menu EAN."), 1);
        return nullptr;
    }
    const QString texto = Le_EAN(caminho);
    // On the erro_grave_ean result the document is left untouched and no window opens.
    if (texto == erro_grave_ean)
        return nullptr;
    documento->abre(caminho, texto);
    auto* ecra = new frm_FichEAN(std::move(documento), empresa);
    ecra->setAttribute(Qt::WA_DeleteOnClose);
    app::centra_janela(ecra);
    ecra->show();
    ecra->raise();
    return ecra;
}

} // namespace quorvel::sdd
