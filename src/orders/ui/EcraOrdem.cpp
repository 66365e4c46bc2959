/*
 * The screen where one supplier-payment or salary order is built, checked and written. A base
 * panel holds the grid of the order's lines (m_lista, deleted rows included) with the Insert,
 * Alter, Delete and Write buttons. Insert and Alter fill the line panel, and confirma_linha checks
 * it with verifica_linha, stores it in the list and the grid, then offers to write it back to the
 * master table. The supplier list, the bank and operation-code selection and the ordering-account
 * panel each return to the panel they were opened from. The event filter applies the field rules
 * on Enter and on focus changes the user made. m_consultado (code last looked up) and m_lido (code
 * last read into the panel) keep a code from being read twice and steer the write-back.
 */
#include "orders/ui/EcraOrdem.h"

#include "app/Estado.h"
#include "app/Mensagens.h"
#include "app/Texto.h"
#include "app/ui/CamposNib.h"
#include "app/ui/GrelhaMarcavel.h"
#include "app/ui/PainelSelBanco.h"
#include "app/ui/Servicos.h"
#include "banking/Tabelas.h"
#include "db/clsBaseDados.h"
#include "db/Gravacao.h"
#include "orders/Cobrancas.h"
#include "parties/Terceiros.h"
#include "sdd/VerificaAdc.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

namespace quorvel::orders {

namespace {

// True only for a key press of Return or the keypad's Enter; key releases and other keys give
// false.
bool e_enter(const QEvent* e) {
    if (e->type() != QEvent::KeyPress)
        return false;
    const int k = static_cast<const QKeyEvent*>(e)->key();
    return k == Qt::Key_Return || k == Qt::Key_Enter;
}

// A focus change the user made, not the window losing or getting back the focus (a message
// box, a menu): the field rules run only on the former.
bool foco_do_utilizador(const QEvent* e) {
    if (e->type() != QEvent::FocusIn && e->type() != QEvent::FocusOut)
        return false;
    // Every other reason (Tab, Backtab, mouse, shortcut, other) counts as the user's.
    const Qt::FocusReason r = static_cast<const QFocusEvent*>(e)->reason();
    return r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason;
}

} // namespace

// m_o refers to the order description held by m_d, and m_credor holds the company's trimmed
// creditor identification only for direct debits; otherwise it is empty.
EcraOrdem::EcraOrdem(DescricaoEcraOrdem descricao, QWidget* parent)
    : QWidget(parent), m_d(std::move(descricao)), m_o(*m_d.ordem), m_empresa(db::empresa_dos_ecras()),
      m_credor(m_o.debito_directo ? m_empresa.id_cred.trimmed() : QString()) {
    setObjectName(m_d.nome_ecra);
    setWindowTitle(m_d.titulo);
    // Registered under the screen's code here, again whenever the window becomes active
    // (changeEvent), and released on close.
    app::regista_ecra_dados(m_d.codigo_ecra, this);
    app::cursor_ocupado();
    monta();
    // The folder the file really goes to, as this system writes paths.
    m_recomendado->setText(QStringLiteral("Local recomendado ") +
                           QDir::toNativeSeparators(QDir::cleanPath(pasta_recomendada(m_d.ordem->tipo))) + m_d.fim_pasta);
    cfg();
    // EUR from 2002 on by today's date, otherwise PTE.
    m_cab.moeda = moeda_corrente();
    m_moeda->setText(m_cab.moeda);
    // The operation-code selector is shown only when the kind has no fixed code.
    m_codope_sel->setVisible(m_o.codope_fixo.isEmpty());
    m_todos->setChecked(false);
    m_todos->setVisible(true);
    // With an empty list, Alter, Delete and Write stay hidden and only Insert shows.
    mostra_botoes();
    mostra_base(m_inserir);
    app::cursor_normal();
}

EcraOrdem::~EcraOrdem() = default;

void EcraOrdem::aviso(const QString& texto) {
    app::mostra_mensagem(0, texto, 1);
}

// --- the base panel ---

void EcraOrdem::mostra_base(QWidget* foco) {
    // Without a field to focus, the grid gets the focus.
    app::activa_painel(m_base, nullptr, foco ? foco : m_grelha);
}

// All four buttons, Insert included, are disabled while the line panel is open, and enabled again
// once it closes.
void EcraOrdem::activa_botoes(bool activos) {
    for (QPushButton* b : {m_alterar, m_eliminar, m_gravar, m_inserir})
        b->setEnabled(activos);
}

// Insert is never hidden; the other three need at least one live line.
void EcraOrdem::mostra_botoes() {
    const bool com_linhas = m_lista.vivas() > 0;
    for (QPushButton* b : {m_alterar, m_eliminar, m_gravar})
        b->setVisible(com_linhas);
}

// A grid row is the line number followed by the fields in the kind's campos order, read through
// each entry's pointer to member, so the grid's columns follow m_o.campos.
QStringList EcraOrdem::valores(const LinhaOrdem& l) const {
    QStringList v{l.numero};
    for (const CampoLinha& c : m_o.campos)
        v << l.*c.campo;
    return v;
}

// PROCESSA_FORNECEDORES / PROCESSA_SALARIOS.
void EcraOrdem::processa_todos() {
    app::cursor_ocupado();
    Carregamento c;
    {
        // bd exists only inside this block, so the database object is gone before the grid is
        // filled and any message is shown.
        db::clsBaseDados bd;
        if (!db::abre_terminal(bd)) {
            m_todos->setChecked(false);
            app::cursor_normal();
            return;
        }
        // Direct debits load clients through the authorisation checks with today's date; the other
        // kinds load every supplier or employee of the company.
        if (m_o.debito_directo) {
            sdd::PerguntasMensagens perguntas;
            c = carrega_clientes(bd, m_o, m_empresa.numero(), m_credor, m_lista, perguntas, app::hoje());
        } else {
            c = carrega_terceiros(bd, m_o, m_empresa.numero(), m_lista);
        }
    }
    // The grid is rebuilt from the whole list, since loading appends to it.
    std::vector<QStringList> linhas;
    linhas.reserve(static_cast<size_t>(m_lista.tamanho()));
    for (const LinhaOrdem& l : m_lista.linhas())
        linhas.push_back(valores(l));
    m_grelha->define_linhas(std::move(linhas));
    app::cursor_normal();
    // One message however many did not fit.
    if (c.excedidos > 0)
        aviso(m_o.msg_limite);
    // A failed query loaded nothing: the option stays for another try.
    if (c.falhou && m_lista.tamanho() == 0) {
        m_todos->setChecked(false);
        return;
    }
    // Once loaded, the option disappears and cannot run a second time.
    m_todos->hide();
    m_sem_alteracoes = false;
    mostra_botoes();
    mostra_base();
    // Warns when any live line's amount is zero, negative or unreadable.
    if (m_lista.primeira_sem_montante() >= 0)
        aviso(QStringLiteral("Importâncias com montante a zero."));
}

void EcraOrdem::inserir() {
    // Loading every supplier or employee needs an empty list, so the option goes as soon as a line
    // is about to be inserted, even if the insertion is then cancelled.
    m_todos->hide();
    // Full at 9 998 rows, deleted ones counted, since they keep their rows.
    if (m_lista.cheia()) {
        aviso(QStringLiteral("A lista já tem o número máximo de linhas (%1).").arg(max_linhas_ordem));
        return;
    }
    m_operacao = parties::op_inserir;
    activa_botoes(false);
    poe_no_painel({});
    // No code has been read yet, so the write-back treats the line as new; -1 makes the
    // confirmation append a row.
    m_lido.clear();
    m_consultado.clear();
    m_linha_alterada = -1;
    mostra_linha(QStringLiteral("Inserção de registos"));
}

void EcraOrdem::alterar() {
    m_operacao = parties::op_alterar;
    // A row that is not marked or lies outside the list gets the kind's message.
    const int i = m_grelha->linha_marcada();
    if (i < 0 || i >= m_lista.tamanho()) {
        aviso(m_d.msg_sem_linha);
        return;
    }
    LinhaOrdem l = m_lista.linha(i);
    if (l.eliminada()) {
        aviso(QStringLiteral("Registo já eliminado previamente"));
        return;
    }
    // The amount as the panel shows it, e.g. "12.5" becomes "12,50".
    l.importancia = normaliza_importancia(l.importancia);
    // An inserted direct-debit line may hold the creditor identification after its reference (see
    // confirma_linha), so the column is brought back to the form the panel edits.
    if (m_o.debito_directo)
        l.referencia1 = referencia_da_coluna(l.referencia1, m_credor);
    poe_no_painel(l);
    // The code as it stood in the list, so a change of code on the panel moves the master row
    // instead of adding one.
    m_lido = l.codigo;
    m_linha_alterada = i;
    activa_botoes(false);
    mostra_linha(QStringLiteral("Alteração de registos"));
}

void EcraOrdem::eliminar() {
    const int i = m_grelha->linha_marcada();
    // No marked row or a row out of range comes back as SemLinha.
    switch (m_lista.elimina(i)) {
    case ListaOrdem::Eliminacao::SemLinha:
        aviso(QStringLiteral("Posicione o cursor no registo a eliminar"));
        return;
    case ListaOrdem::Eliminacao::JaEliminada:
        aviso(QStringLiteral("Registo já eliminado previamente"));
        return;
    case ListaOrdem::Eliminacao::Eliminada:
        break;
    }
    // The row stays in the grid with its number, its code "***" and its other columns emptied.
    m_grelha->define_linha(i, valores(m_lista.linha(i)));
    m_sem_alteracoes = false;
    mostra_botoes();
    // With the last live line gone, the other buttons are hidden and Insert takes the focus.
    if (m_lista.vivas() == 0)
        mostra_base(m_inserir);
}

// --- the line panel ---

void EcraOrdem::mostra_linha(const QString& legenda) {
    m_painel_linha->setTitle(legenda);
    // The panel's Ok is its default button, and the focus starts on the code.
    app::activa_painel(m_painel_linha, m_ok_linha, m_codigo);
}

LinhaOrdem EcraOrdem::linha_do_painel() const {
    LinhaOrdem l;
    l.codigo = m_codigo->text();
    // The name and normalised-reference fields exist only for some kinds; when absent, those
    // members keep their defaults.
    if (m_nome)
        l.nome = m_nome->text();
    l.referencia1 = m_ref1->text();
    if (m_ref_norm)
        l.referencia_normalizada = m_ref_norm->text();
    l.referencia2 = m_ref2->text();
    l.importancia = m_importancia->text();
    l.banco = m_banco->text();
    l.balcao = m_balcao->text();
    l.conta = m_conta->text();
    l.chdgt = m_ckdg->text();
    return l;
}

void EcraOrdem::poe_no_painel(const LinhaOrdem& l) {
    m_codigo->setText(l.codigo);
    if (m_nome)
        m_nome->setText(l.nome);
    m_ref1->setText(l.referencia1);
    // After the internal reference, whose change recomputes it.
    if (m_ref_norm)
        m_ref_norm->setText(l.referencia_normalizada);
    m_ref2->setText(l.referencia2);
    m_importancia->setText(l.importancia);
    m_banco->setText(l.banco);
    m_balcao->setText(l.balcao);
    m_conta->setText(l.conta);
    m_ckdg->setText(l.chdgt);
    // What the panel holds now needs no reading.
    m_consultado = m_codigo->text().trimmed();
}

// LE_FORNECEDOR on leaving the code field or Enter in it: a code typed anew is read from the
// master table. The same code is not read again, so values changed on the panel stay.
void EcraOrdem::le_codigo(bool com_enter) {
    // A blank code does nothing, not even moving the focus.
    const QString codigo = m_codigo->text().trimmed();
    if (codigo.isEmpty())
        return;
    bool encontrado = true;
    // E.g. after "F01" is read and its bank edited, leaving the code field again with "F01" keeps
    // the edited bank.
    if (codigo != m_consultado) {
        m_consultado = codigo;
        LinhaOrdem l;
        {
            db::clsBaseDados bd;
            // A connection that cannot be opened counts as not found.
            encontrado = db::abre_terminal(bd) && le_terceiro(bd, m_o, m_empresa.numero(), codigo, l);
        }
        if (encontrado) {
            ajusta_lido(l);
            poe_no_painel(l);
            // m_lido records the code read, so pergunta_devolucao can tell a new row from a
            // change.
            m_lido = l.codigo;
        } else if (com_enter && m_operacao == parties::op_inserir) {
            // The supplier screen also empties the references; the salary screen keeps them.
            for (QLineEdit* c : {m_banco, m_balcao, m_conta, m_ckdg})
                c->clear();
            if (m_o.limpa_referencias_sem_registo) {
                m_ref1->clear();
                m_ref2->clear();
            }
        }
    }
    // With Enter, the focus goes to the amount only when the code was found and the kind asks for
    // that; otherwise it goes to the bank.
    if (com_enter)
        app::foca_controlo(encontrado && m_o.foco_apos_codigo == FocoAposCodigo::ImportanciaSeEncontrado
                               ? m_importancia
                               : m_banco);
}

QWidget* EcraOrdem::controlo_de(FocoOrdem f) const {
    // Bank and account map to the line panel's fields or the ordering panel's, by whichever panel
    // is current.
    const bool linha = m_paineis->currentWidget() == m_painel_linha;
    switch (f) {
    case FocoOrdem::Nenhum:
        return nullptr;
    case FocoOrdem::Codigo:
        return m_codigo;
    case FocoOrdem::Banco:
        return linha ? m_banco : m_ord_banco;
    case FocoOrdem::Conta:
        return linha ? m_conta : m_ord_conta;
    case FocoOrdem::Importancia:
        return m_importancia;
    case FocoOrdem::Codope:
        // A hidden selector gives null, so the focus stays where it was.
        return m_codope_sel->isVisible() ? m_codope_sel : nullptr;
    case FocoOrdem::Nome:
        return m_ord_nome;
    case FocoOrdem::Data:
        return m_data;
    }
    return nullptr;
}

void EcraOrdem::recusa(const VerificacaoOrdem& v) {
    // An empty message was already shown (the processing date); only the focus moves.
    if (!v.mensagem.isEmpty())
        aviso(v.mensagem);
    app::foca_controlo(controlo_de(v.foco));
}

void EcraOrdem::confirma_linha() {
    LinhaOrdem l = linha_do_painel();
    const bool alteracao = m_operacao == parties::op_alterar;
    // A refused direct-debit reference leaves the panel open as it was.
    if (m_o.debito_directo && !verifica_referencia(l, alteracao))
        return;
    const VerificacaoOrdem v = verifica_linha(m_o, l);
    // The panel shows what the checks made of the values (padded NIB, references, amount).
    poe_no_painel(l);
    if (!v.ok) {
        recusa(v);
        return;
    }
    // -1 when inserting, otherwise the row being changed.
    int linha = m_linha_alterada;
    // What the list keeps: an inserted line of a debtor found among the authorisations shows
    // the creditor identification after its reference.
    LinhaOrdem guardada = l;
    if (m_o.debito_directo) {
        if (const QString erro = prepara_referencias(l, m_credor, true); !erro.isEmpty()) {
            aviso(erro);
            app::foca_controlo(m_ref1);
            return;
        }
        poe_no_painel(l);
        sdd::ResultadoAdc adc;
        // An authorisation that does not pass closes the panel without storing the line.
        if (!verifica_autorizacao(l, linha, alteracao, adc)) {
            activa_botoes(true);
            mostra_base(alteracao ? m_alterar : m_inserir);
            return;
        }
        // Taken again because prepara_referencias and the authorisation check may have changed l.
        guardada = l;
        if (adc.encontrada && !alteracao)
            guardada.referencia1 = referencia_com_credor(l.referencia1, m_credor);
    }
    if (alteracao) {
        // The row was checked to be live when the panel opened, so altera's result is not looked
        // at.
        m_lista.altera(linha, guardada);
        m_grelha->define_linha(linha, valores(m_lista.linha(linha)));
    } else {
        // -1 only when the list filled up after inserir checked it; the panel then stays open.
        linha = m_lista.insere(guardada);
        if (linha < 0) {
            aviso(QStringLiteral("A lista já tem o número máximo de linhas (%1).").arg(max_linhas_ordem));
            return;
        }
        m_grelha->acrescenta_linha(valores(m_lista.linha(linha)));
    }
    // The master table gets the line as checked, without the creditor identification added for the
    // list.
    devolve(l);
    m_sem_alteracoes = false;
    activa_botoes(true);
    mostra_botoes();
    mostra_base(alteracao ? m_alterar : m_inserir);
    m_grelha->scrollTo(m_grelha->model()->index(linha, 0));
}

// Inserefornecedores / inserePessoal: offers to write the confirmed line into the master table.
void EcraOrdem::devolve(const LinhaOrdem& l) {
    // One connection serves both the question and the write; without one, nothing is offered.
    db::clsBaseDados bd;
    if (!db::abre_terminal(bd))
        return;
    const PerguntaDevolucao p = pergunta_devolucao(bd, m_o, m_empresa.numero(), l, m_operacao, m_lido);
    if (p == PerguntaDevolucao::Nenhuma)
        return;
    const QString& texto = p == PerguntaDevolucao::Novo ? m_o.pergunta_novo : m_o.pergunta_alterar;
    // Only Yes writes; devolve_linha logs its own failures and its result is not used here.
    if (app::pergunta(texto, m_o.titulo_pergunta) == app::Resposta::Sim)
        devolve_linha(bd, m_o, m_empresa.numero(), l, p, m_lido);
}

void EcraOrdem::abre_lista() {
    const parties::Tabela& t = *m_o.tabela;
    std::vector<QStringList> linhas;
    {
        db::clsBaseDados bd;
        // When the connection fails, the list opens empty.
        if (db::abre_terminal(bd))
            linhas = parties::lista_registos(bd, t, m_empresa.numero());
    }
    m_terceiros->define_linhas(std::move(linhas));
    app::activa_painel(m_painel_lista, m_ok_lista, m_terceiros);
}

void EcraOrdem::lista_escolhida() {
    // Column 1 of the marked row holds the code; an empty code returns to the line panel as it
    // was.
    const QString codigo = m_terceiros->valor(m_terceiros->linha_marcada(), 1);
    mostra_linha(m_painel_linha->title());
    if (codigo.isEmpty())
        return;
    m_codigo->setText(codigo);
    LinhaOrdem l;
    bool encontrado = false;
    {
        db::clsBaseDados bd;
        encontrado = db::abre_terminal(bd) && le_terceiro(bd, m_o, m_empresa.numero(), codigo, l);
    }
    if (encontrado) {
        ajusta_lido(l);
        poe_no_painel(l);
        m_lido = l.codigo;
    }
    // Set whether or not the code was found, so leaving the code field does not read it again.
    m_consultado = m_codigo->text().trimmed();
    app::foca_controlo(m_importancia);
}

void EcraOrdem::abre_sel(Selecao s) {
    // Remembered so sel_escolhida, sel_vazia and volta_da_sel know which field to fill and which
    // panel to return to.
    m_selecao = s;
    const auto& e = app::estado();
    QStringList tabela;
    switch (s) {
    case Selecao::BancoLinha:
        tabela = e.tabela_bancos;
        break;
    case Selecao::BancoOrdenante:
        tabela = e.tabela_bancos_grupo;
        break;
    case Selecao::Codope:
        tabela = codigos_operacao(m_o);
        break;
    }
    m_sel->carrega(tabela, false);
    m_paineis->setCurrentWidget(m_painel_sel);
    app::activa_painel(m_sel, m_sel->findChild<QPushButton*>(QStringLiteral("cmd_ok_sel")), m_sel->lista());
    // The frame around the list was switched off with the other panels.
    m_painel_sel->setEnabled(true);
}

void EcraOrdem::sel_escolhida(const QString& linha) {
    if (m_selecao == Selecao::Codope) {
        // The operation code is the first two characters of the chosen row.
        m_codope->setText(linha.left(2));
        mostra_ordenante(m_ord_banco);
        return;
    }
    // The bank is the first four characters; a row whose first four do not read as a positive
    // number (e.g. "0000" or text) is refused.
    const QString banco = linha.left(4);
    if (banco.toInt() <= 0) {
        aviso(QStringLiteral("Seleccione o banco"));
        return;
    }
    if (m_selecao == Selecao::BancoOrdenante) {
        m_ord_banco->setText(banco);
        mostra_ordenante(m_ord_balcao);
        return;
    }
    m_banco->setText(banco);
    mostra_linha(m_painel_linha->title());
    app::foca_controlo(m_balcao);
}

void EcraOrdem::sel_vazia() {
    aviso(m_selecao == Selecao::Codope ? QStringLiteral("Seleccione o código operativo.")
                                       : QStringLiteral("Seleccione o banco"));
}

void EcraOrdem::volta_da_sel() {
    // A cancelled selection returns to the line panel for a line's bank, otherwise to the ordering
    // panel with no particular field focused.
    if (m_selecao == Selecao::BancoLinha)
        mostra_linha(m_painel_linha->title());
    else
        mostra_ordenante(nullptr);
}

// --- field rules ---

bool EcraOrdem::eventFilter(QObject* o, QEvent* e) {
    const bool enter = e_enter(e);
    const bool sai = e->type() == QEvent::FocusOut && foco_do_utilizador(e);
    const bool entra = e->type() == QEvent::FocusIn && foco_do_utilizador(e);
    if (o == m_codigo) {
        if (enter) {
            // Consumed, so Enter in the code field does not also reach the panel's default Ok.
            le_codigo(true);
            return true;
        }
        // Leaving the code field reads the code without moving the focus.
        if (sai)
            le_codigo(false);
    } else if (o == m_ref1 && m_ref_norm && e->type() == QEvent::FocusIn &&
               static_cast<const QFocusEvent*>(e)->reason() == Qt::MouseFocusReason) {
        // Only for kinds with a normalised reference: a mouse click into the first reference runs
        // pede_referencia.
        pede_referencia();
    } else if (o == m_ckdg && m_ref_norm && e->type() == QEvent::FocusOut &&
               (static_cast<const QFocusEvent*>(e)->reason() == Qt::TabFocusReason ||
                static_cast<const QFocusEvent*>(e)->reason() == Qt::BacktabFocusReason ||
                static_cast<const QFocusEvent*>(e)->reason() == Qt::MouseFocusReason) &&
               QApplication::focusWidget() != m_cancelar_linha) {
        // Leaving the check digits by Tab, Backtab or mouse runs it too, unless the focus went to
        // Cancel.
        pede_referencia();
    } else if (o == m_ref1 && enter) {
        app::foca_controlo(m_ref2);
        return true;
    } else if (o == m_ref2 && enter) {
        app::foca_controlo(m_importancia);
        return true;
    } else if (o == m_importancia && sai && !m_importancia->text().trimmed().isEmpty()) {
        // Only a non-blank amount is normalised, e.g. "1 234,5" becomes "1234,50".
        m_importancia->setText(normaliza_importancia(m_importancia->text()));
    } else if (o == m_balcao && entra) {
        // On entering the branch, a bank of the group (padded to four digits, "35" read as "0035")
        // gets branch "0000"; an invalid bank only warns and does not block.
        const QString banco = m_banco->text().trimmed();
        if (!banco.isEmpty()) {
            if (app::banco_do_grupo(app::lpad(banco, 4, u"0")))
                m_balcao->setText(QStringLiteral("0000"));
            if (banking::valida_banco(banco, u"GRUPOVRZ") != 1)
                aviso(QStringLiteral("O Banco que inseriu não é válido."));
        }
    } else if (o == m_ord_balcao && entra) {
        const QString banco = m_ord_banco->text().trimmed();
        if (!banco.isEmpty()) {
            // The ordering bank must belong to the group; then the branch is set to "0000",
            // otherwise only a warning is shown.
            if (banking::valida_bancoVRZ(banco) == 1)
                m_ord_balcao->setText(QStringLiteral("0000"));
            else
                aviso(QStringLiteral("O Banco que inseriu não pertence ao Grupo VRZ."));
        }
    } else if (o == m_ord_ckdg && sai) {
        // Not on the way out of the panel; a collection's header computes its own digits.
        if (QApplication::focusWidget() != m_cancelar_ordenante && m_o.regra_ordenante != RegraOrdenante::Cobranca)
            verifica_ckdg_ordenante();
    } else if (o == m_ord_nome && enter) {
        app::foca_controlo(m_data);
        return true;
    } else if (o == m_data && enter) {
        // Enter in the processing date confirms the ordering panel, as its Ok does.
        confirma_ordenante();
        return true;
    }
    // Everything else goes on to the field as usual.
    return QWidget::eventFilter(o, e);
}

void EcraOrdem::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // Keeps this screen registered as the data screen whenever its window becomes active again.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        app::regista_ecra_dados(m_d.codigo_ecra, this);
}

void EcraOrdem::closeEvent(QCloseEvent* e) {
    if (!m_sem_alteracoes && m_lista.vivas() > 0) {
        // Set before asking, so a later close does not ask again; answering Yes cancels this close
        // and writes instead.
        m_sem_alteracoes = true;
        if (app::pergunta(QStringLiteral("Pretende gravar ?"), QStringLiteral("ATENÇÃO")) ==
            app::Resposta::Sim) {
            e->ignore();
            gravar();
            return;
        }
    }
    // Reached with no pending changes, with no live line or after a No.
    app::larga_ecra_dados(m_d.codigo_ecra, this);
    QWidget::closeEvent(e);
}

void mostra_ecra_ordem(EcraOrdem* ecra) {
    // Deleted once closed; raised so it comes to the front.
    ecra->setAttribute(Qt::WA_DeleteOnClose);
    ecra->show();
    ecra->raise();
}

} // namespace quorvel::orders
