// What a direct-debit (collection) line adds on the order screen: its reference checked and
// normalised, the debtor's authorisation, the client read from the clients table and the
// received-authorisation panel.

#include "orders/ui/EcraOrdem.h"

#include "app/Estado.h"
#include "app/Mensagens.h"
#include "app/Texto.h"
#include "app/ui/GrelhaMarcavel.h"
#include "app/ui/Servicos.h"
#include "db/clsBaseDados.h"
#include "db/Gravacao.h"
#include "orders/Cobrancas.h"
#include "sdd/Rad.h"
#include "sdd/Referencias.h"
#include "sdd/ui/GrelhaRad.h"
#include "sdd/VerificaAdc.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace quorvel::orders {

// verifica_autorizacao_repetida, before any other check of the line.
bool EcraOrdem::verifica_referencia(LinhaOrdem& l, bool alteracao) {
    if (referencia_repetida(m_lista, l, m_credor, alteracao ? m_linha_alterada : -1) < 0)
        return true;
    aviso(msg_referencia_repetida);
    m_ref1->clear();
    m_ref_norm->clear();
    app::foca_controlo(m_ref1);
    return false;
}

// verifica_adc of the line, its RAD rows read by its NIB.
bool EcraOrdem::verifica_autorizacao(const LinhaOrdem& l, int linha, bool alteracao, sdd::ResultadoAdc& r) {
    sdd::LinhaAdc a = linha_adc(l, app::hoje());
    a.numero = alteracao ? m_lista.linha(linha).numero : numero_linha(m_lista.tamanho());
    sdd::ConsultaRad c;
    if (!m_credor.isEmpty()) {
        db::clsBaseDados bd;
        c = db::abre_terminal(bd) ? sdd::consulta_rad(bd, m_credor, a.nib)
                                  : sdd::ConsultaRad{true, false, {}};
    }
    sdd::PerguntasMensagens perguntas;
    r = sdd::verifica_adc(a, m_credor, c,
                          alteracao ? sdd::VarianteAdc::Alteracao : sdd::VarianteAdc::Insercao, perguntas);
    return r.aceite;
}

// LE_CLIENTEALT: under a creditor identification the internal reference is at most 11
// characters (none when it is only the identification), its normalised form computed again.
void EcraOrdem::ajusta_lido(LinhaOrdem& l) const {
    if (!m_o.debito_directo)
        return;
    const QString ref = l.referencia1.trimmed();
    if (m_credor.isEmpty()) {
        l.referencia1 = ref.left(20);
        return;
    }
    l.referencia1 = ref == m_credor ? QString() : ref.left(11);
    l.referencia_normalizada =
        l.referencia1.isEmpty() ? QString() : sdd::NormalizaReferenciaSDD(l.referencia1, m_credor);
}

// Every change of the internal reference shows its normalised form.
void EcraOrdem::normaliza_referencia() {
    const QString ref = m_ref1->text().trimmed();
    if (ref.isEmpty())
        m_ref_norm->clear();
    else if (!m_credor.isEmpty())
        m_ref_norm->setText(sdd::NormalizaReferenciaSDD(ref, m_credor));
}

// The internal reference is asked for when the user passes it by empty.
void EcraOrdem::pede_referencia() {
    if (!m_ref1->text().trimmed().isEmpty())
        return;
    if (m_credor.isEmpty()) {
        aviso(QStringLiteral(" Indicar a referência do devedor."));
        app::foca_controlo(m_ref1);
    } else {
        aviso(QStringLiteral(
            "Colocar referência interna (9 dígitos) para que seja possível efectuar o cálculo da "
            "referência normalizada do devedor."));
    }
}

void EcraOrdem::abre_rad() {
    sdd::formata_grid_rad(m_rad);
    {
        db::clsBaseDados bd;
        if (db::abre_terminal(bd))
            sdd::CarregaGridBD(m_rad, bd);
    }
    app::activa_painel(m_painel_rad, m_ok_rad, m_rad);
}

// "&Ok" of the authorisations: the debtor's reference, and on request its NIB.
void EcraOrdem::rad_escolhida() {
    if (const auto e = sdd::escolhe_rad(m_rad, QStringLiteral("Manutenção de Ficheiros - Cobranças"),
                                        QStringLiteral("Gestão de Base de Dados - Clientes"))) {
        m_ref1->setText(e->referencia);
        m_ref_norm->setText(e->referencia);
        if (e->com_nib) {
            m_banco->setText(e->banco);
            m_balcao->setText(e->balcao);
            m_conta->setText(e->conta);
            m_ckdg->setText(e->chdgt);
        }
    }
    m_rad->define_linhas({});
    mostra_linha(m_painel_linha->title());
}

} // namespace quorvel::orders
