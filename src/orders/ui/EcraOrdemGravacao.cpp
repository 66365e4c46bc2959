// Recording the file: "&Gravar", the ordering-account and accounts panels, the destination
// panel, the writing and the printing offer.

#include "orders/ui/EcraOrdem.h"

#include "app/Estado.h"
#include "app/Mensagens.h"
#include "app/Texto.h"
#include "app/ui/GrelhaMarcavel.h"
#include "app/ui/Servicos.h"
#include "banking/Nib.h"
#include "db/clsBaseDados.h"
#include "db/Contas.h"
#include "db/Gravacao.h"
#include "files/Reconhecimento.h"
#include "files/RegistoPS2.h"
#include "orders/GravaOrdem.h"
#include "orders/ImpressaoPS2.h"
#include "reports/Relatorios.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace quorvel::orders {

namespace {

// The value m_operacao holds while the ordering-account, accounts and destination panels are in
// front, as opposed to the insertion or alteration of a line.
const QString op_gravar = QStringLiteral("GRAVAR");

} // namespace

// A non-empty text from verifica_total refuses the whole order and nothing else changes. Otherwise
// the recording panels open with a fresh ordering header.
void EcraOrdem::gravar() {
    if (const QString recusa = verifica_total(m_lista); !recusa.isEmpty()) {
        app::mostra_mensagem(0, recusa, 0);
        return;
    }
    // Set before any recording panel shows, so the handlers shared with the line panel can tell
    // they serve the recording path.
    m_operacao = op_gravar;
    // The base buttons stay off until cancela_ordenante, the destination panel's "&Cancelar" or a
    // total_excedido_ps2 failure in grava_em switches them back on.
    activa_botoes(false);
    // Salaries keep the ordering bank, branch and check digits of the last attempt.
    if (m_o.regra_ordenante != RegraOrdenante::Salario) {
        // Every kind but salaries starts each attempt from an empty operation code, ordering NIB
        // and date.
        for (QLineEdit* c : {m_codope, m_ord_banco, m_ord_balcao, m_ord_conta, m_ord_ckdg, m_data})
            c->clear();
    } else {
        // Salaries take the kind's fixed operation code instead of choosing one, since the field
        // itself is read-only.
        m_codope->setText(m_o.codope_fixo);
        m_ord_conta->clear();
        m_data->clear();
    }
    // The ordering name defaults to the designation of the company captured at opening, not of the
    // company active now.
    m_ord_nome->setText(m_empresa.designacao);
    // With no fixed code the focus starts on the code's "?", the only way to fill it. With one, it
    // starts on the ordering bank.
    mostra_ordenante(m_o.codope_fixo.isEmpty() ? static_cast<QWidget*>(m_codope_sel) : m_ord_banco);
}

void EcraOrdem::mostra_ordenante(QWidget* foco) {
    app::activa_painel(m_painel_ordenante, m_ok_ordenante, foco);
}

// The connection lives only inside the block. If the terminal does not open or no accounts come
// back, the grid is shown empty.
void EcraOrdem::abre_contas() {
    std::vector<QStringList> linhas;
    {
        db::clsBaseDados bd;
        if (db::abre_terminal(bd))
            if (const auto contas = db::carregaGridContas(bd, m_empresa.codigo))
                for (const db::Conta& c : *contas)
                    linhas.push_back({c.banco, c.balcao, c.conta, c.chckd});
    }
    // The rows are always replaced, so a failed load also drops the rows of an earlier opening.
    m_contas->define_linhas(std::move(linhas));
    app::activa_painel(m_painel_contas, m_ok_contas, m_contas);
}

// With no marked row it goes back to the ordering panel with the focus on "NIB's:".
void EcraOrdem::conta_escolhida() {
    const int i = m_contas->linha_marcada();
    if (i < 0) {
        mostra_ordenante(m_nibs);
        return;
    }
    // All four parts are read before any ordering field is written, so an empty part leaves those
    // fields as they were and the accounts panel in front.
    QStringList partes;
    for (int c = 1; c <= 4; ++c) {
        partes << m_contas->valor(i, c).trimmed();
        if (partes.last().isEmpty()) {
            aviso(QStringLiteral("Seleccione o NIB."));
            return;
        }
    }
    m_ord_banco->setText(partes[0]);
    m_ord_balcao->setText(partes[1]);
    m_ord_conta->setText(partes[2]);
    m_ord_ckdg->setText(partes[3]);
    // The NIB is complete, so the focus moves on to the ordering name.
    mostra_ordenante(m_ord_nome);
}

void EcraOrdem::verifica_ckdg_ordenante() {
    // Bank "33", branch "1" and account "12345" become "0033" + "0001" + "00000012345", a 19-digit
    // base. Its calculated check digits are compared with the typed ones padded to 2. A mismatch
    // only warns: nothing is cleared or refocused.
    const QString base = app::lpad(m_ord_banco->text().trimmed(), 4, u"0") +
                         app::lpad(m_ord_balcao->text().trimmed(), 4, u"0") +
                         app::lpad(m_ord_conta->text().trimmed(), 11, u"0");
    if (banking::calcula_nib(base) != app::lpad(m_ord_ckdg->text().trimmed(), 2, u"0"))
        aviso(QStringLiteral("NIB incorrecto."));
}

void EcraOrdem::confirma_ordenante() {
    CabecalhoOrdem c;
    c.codope = m_codope->text();
    c.banco = m_ord_banco->text();
    c.balcao = m_ord_balcao->text();
    c.conta = m_ord_conta->text();
    c.chdgt = m_ord_ckdg->text();
    c.nome = m_ord_nome->text();
    c.data = m_data->text();
    // The currency and the creditor identification come from the screen, not from the panel.
    c.moeda = m_cab.moeda;
    c.id_cred = m_credor;
    const VerificacaoOrdem v = verifica_ordenante(m_o, c);
    // The fields are written back from c even when the check refuses it, so the panel shows what c
    // holds after verifica_ordenante.
    m_ord_banco->setText(c.banco);
    m_ord_balcao->setText(c.balcao);
    m_ord_conta->setText(c.conta);
    m_ord_nome->setText(c.nome);
    if (!v.ok) {
        recusa(v);
        return;
    }
    // The operation code and m_cab change only on acceptance. A refusal keeps the previous header.
    m_codope->setText(c.codope);
    m_cab = c;
    // The focus goes to "OK", so Enter writes to the recommended folder.
    app::activa_painel(m_painel_gravar, m_ok_gravar, m_ok_gravar);
}

void EcraOrdem::cancela_ordenante() {
    // Only the bank and the check digits are cleared here. The next gravar clears or refills the
    // rest.
    m_ord_banco->clear();
    m_ord_ckdg->clear();
    activa_botoes(true);
    mostra_base();
}

// "OK": the kind's folder under the installation directory, created when it is missing.
void EcraOrdem::grava_recomendado() {
    const QString pasta = pasta_recomendada(m_o.tipo);
    if (garante_pasta(pasta))
        grava_em(pasta, true);
}

// "Browse": a folder the user picks; the copy still goes to the kind's folder.
void EcraOrdem::grava_outro() {
    const QString pasta = app::interface_utilizador().escolhe_pasta(
        QStringLiteral("Escolha onde pretende gravar o ficheiro"), app::estado().path_aplicacao);
    if (pasta.isEmpty())
        return;
    if (!QFileInfo(pasta).isDir()) {
        aviso(QStringLiteral("Não é possível gravar o ficheiro, local escolhido inexistente!"));
        return;
    }
    // If the kind's folder can neither be found nor created, nothing is written, even to the
    // chosen folder.
    if (garante_pasta(pasta_recomendada(m_o.tipo)))
        grava_em(pasta, false);
}

bool EcraOrdem::garante_pasta(const QString& pasta) {
    // cria_pasta fills motivo on failure, and the notice quotes it.
    QString motivo;
    if (cria_pasta(pasta, motivo))
        return true;
    aviso(QStringLiteral("Não é possível gravar o ficheiro: a pasta ") + QDir::toNativeSeparators(pasta) +
          QStringLiteral(" não existe e não pôde ser criada (") + motivo + QStringLiteral(")."));
    return false;
}

void EcraOrdem::grava_em(const QString& pasta, bool recomendada) {
    // The busy cursor covers only the writing, not the notices that follow.
    app::cursor_ocupado();
    const GravacaoOrdem g = grava_ordem_ps2(m_o, m_cab, m_lista, pasta);
    app::cursor_normal();
    // Set whatever the result, so sem_alteracoes() reports no pending changes after any attempt.
    m_sem_alteracoes = true;
    // Only a result of 1 counts as written. Any other failure leaves the destination panel in
    // front so the user can retry or pick another place.
    if (g.resultado != 1) {
        if (!g.mensagem.isEmpty())
            aviso(g.mensagem);
        aviso(QStringLiteral("Gravação não efectuada."));
        // Amounts to correct: back to the lines.
        if (g.mensagem == files::total_excedido_ps2) {
            activa_botoes(true);
            mostra_base();
        }
        return;
    }
    // The recommended folder is known, so only a success is shown. For another place the full
    // native path is given.
    aviso(recomendada ? QStringLiteral("Ficheiro gravado com sucesso!")
                      : QStringLiteral("Gravação efectuada.") + app::quebra + app::quebra +
                            QStringLiteral("Ficheiro : ") + QDir::toNativeSeparators(g.destino));
    // The written file becomes the current one and the report table is opened before printing is
    // offered.
    files::define_ficheiro_corrente(g.destino);
    reports::abre_tabela_report();
    if (app::pergunta(QStringLiteral("Pretende imprimir?"), QStringLiteral("Imprimir Report")) ==
        app::Resposta::Sim)
        imprime(g);
    // Emitted whether or not printing was chosen or succeeded, just before the screen closes.
    emit ficheiro_gravado(g.destino);
    close();
}

void EcraOrdem::imprime(const GravacaoOrdem& g) {
    DadosImpressao d = dados_impressao(m_cab, g);
    // The letter prints first. If it fails, || skips the listing, and either failure gives the
    // same single notice.
    if (imprime_carta_psc(d, *m_destino) != 1 || imprime_detlh_ps2(d, *m_destino) != 1)
        aviso(QStringLiteral("Erro na impressão das cartas. "));
}

} // namespace quorvel::orders
