#pragma once

// The supplier payment, salary and collection order screens share this class; <s> below is
// "recpag" (frm_rec_ord_pag), "recsal2" (frm_rec_ord_sal) or "reccob" (frm_rec_ord_cob).
// Control names:
//
//   stk_<s>                      the stacked panels
//   Base panel        fram_<s>: opt_todos_<s> ("Processamento de todos os ..."), gd_<s> (the
//                     order lines), cmd_inserir_<s>, cmd_alterar_<s>, cmd_eliminar_<s>,
//                     cmd_gravar_<s>, cmd_sair_<s>
//   Line panel        fram_linha_<s>: slb_<s>_codigo (collections: slb_reccob_cliente) +
//                     cmd_codigo_<s> ("?"), slb_<s>_nome (salaries), slb_<s>_banco +
//                     cmd_banco_<s> ("?"), slb_<s>_balcao, slb_<s>_conta, slb_<s>_ckdg,
//                     slb_<s>_ref1, slb_<s>_ref_norm + cmd_rad_<s> (collections), slb_<s>_ref2,
//                     slb_<s>_importancia, lbl_moeda_<s>, cmd_ok_linha_<s>,
//                     cmd_cancelar_linha_<s>; captions lbl_<s>_<field>
//   Party list        fram_lista_<s>: tbl_<s>, cmd_ok_lista_<s>, cmd_cancelar_lista_<s>
//   Selection list    fram_sel_<s>: pnl_sel_banco (list_sel, cmd_ok_sel, cmd_cancelar_sel)
//   Ordering account  fram_ordenante_<s>: txt_codope_<s> + cmd_codope_<s> ("?", suppliers
//                     only), cmd_nibs_<s> ("NIB's:"), sdit_<s>_banco + cmd_banco_ord_<s>
//                     ("?"), sdit_<s>_balc, sdit_<s>_cont, sdit_<s>_ck, txt_nome_<s>,
//                     txt_data_<s>, cmd_ok_ordenante_<s>, cmd_cancelar_ordenante_<s>;
//                     captions lbl_ord_<s>_<field>
//   Accounts panel    fram_contas_<s>: gd_contas_<s>, cmd_ok_contas_<s>, cmd_cancelar_contas_<s>
//   Destination       fram_gravar_<s>: lbl_escolha_<s>, lbl_recomendado_<s>,
//                     cmd_ok_gravar_<s> ("OK"), lbl_outro_<s>, cmd_browse_<s> ("Browse"),
//                     cmd_cancelar_gravar_<s>
//   Authorisations    fram_rad_<s> (collections): gd_rad_<s>, cmd_ok_rad_<s>, cmd_cancelar_rad_<s>

#include "db/EmpresaActiva.h"
#include "orders/OrdemPS2.h"
#include "reports/ui/PreviewRelatorio.h"

#include <QString>
#include <QStringList>
#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace quorvel::app {
class GrelhaMarcavel;
class PainelSelBanco;
} // namespace quorvel::app

namespace quorvel::sdd {
struct ResultadoAdc;
}

namespace quorvel::orders {

// What the two order screens show differently; their behaviour is shared.
struct DescricaoEcraOrdem {
    const DescricaoOrdem* ordem;
    QString nome_ecra;      // "frm_rec_ord_pag"
    QString sufixo;         // "recpag": names gd_recpag, slb_recpag_banco, sdit_recpag_banco...
    QString codigo_ecra;    // janela_activa while open
    QString titulo;         // the window's caption
    QString titulo_base;    // the base panel's caption
    QString opcao_todos;    // "Processamento de todos os fornecedores"
    QString legenda_codigo; // "Código do Fornecedor"
    QString titulo_lista;   // the party list's caption
    QString msg_sem_linha;  // "&Alterar" without a line ("Posicione o cursor no registo a alterar")
    QString fim_pasta;      // what follows the recommended folder in its label (":" or " :")
    QString nome_codigo = QStringLiteral("codigo");     // the code field is slb_<s>_<nome_codigo>
    QString texto_inserir = QStringLiteral("&Inserir"); // the insertion button's text
    QString texto_escolha = QStringLiteral("Por favor,escolha onde pretende gravar o ficheiro.");
};

// One order being composed: its lines live only here until the file is written. It is
// composed for the company that was active when the screen opened: its suppliers, staff or
// clients, its name as the ordering party, its accounts and its creditor identification,
// whatever company is made active meanwhile.
class EcraOrdem : public QWidget {
    Q_OBJECT
public:
    explicit EcraOrdem(DescricaoEcraOrdem descricao, QWidget* parent = nullptr);
    ~EcraOrdem() override;

    const ListaOrdem& lista() const { return m_lista; }
    bool sem_alteracoes() const { return m_sem_alteracoes; }
    // Prints the letter and the listing on destino (not owned) instead of the preview window.
    void usa_destino_relatorio(reports::DestinoRelatorio& destino) { m_destino = &destino; }
    // The company the order is composed for.
    const db::EmpresaActiva& empresa() const { return m_empresa; }

signals:
    // An order file was written (and the printing offered); the screen closes next.
    void ficheiro_gravado(const QString& caminho);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    enum class Selecao { BancoLinha, BancoOrdenante, Codope };

    // The screens' notices: an information box titled "Atenção".
    static void aviso(const QString& texto);

    // Building (EcraOrdemPaineis.cpp).
    void monta();
    QGroupBox* monta_base();
    QGroupBox* monta_linha();
    // A panel of a list with "&Ok" and "&Cancelar": fram_<nome>_<s>, cmd_ok_<nome>_<s>...
    QGroupBox* painel_grelha(const QString& nome, const QString& titulo, app::GrelhaMarcavel*& grelha,
                             QPushButton*& ok, QPushButton*& cancelar);
    QGroupBox* monta_lista();
    QGroupBox* monta_sel();
    QGroupBox* monta_ordenante();
    QGroupBox* monta_contas();
    QGroupBox* monta_gravar();
    void liga();
    void cfg();
    QPushButton* botao(QWidget* pai, const QString& nome, const QString& texto);
    QLineEdit* campo(QWidget* pai, const QString& nome, int limite);
    QLabel* etiqueta(QWidget* pai, const QString& nome, const QString& texto, bool de_nib = false);

    // The base panel and its lines.
    void mostra_base(QWidget* foco = nullptr);
    void activa_botoes(bool activos);
    void mostra_botoes();
    void processa_todos();
    void inserir();
    void alterar();
    void eliminar();
    QStringList valores(const LinhaOrdem& l) const;

    // The line panel.
    void mostra_linha(const QString& legenda);
    LinhaOrdem linha_do_painel() const;
    void poe_no_painel(const LinhaOrdem& l);
    void le_codigo(bool com_enter);
    // The control a refused check sends the focus to, on the panel in front.
    QWidget* controlo_de(FocoOrdem f) const;
    void recusa(const VerificacaoOrdem& v);
    void confirma_linha();
    // The checks a direct-debit line adds (its reference, then the debtor's authorisation);
    // false when the line is not to be taken (the user was told).
    bool verifica_referencia(LinhaOrdem& l, bool alteracao);
    bool verifica_autorizacao(const LinhaOrdem& l, int linha, bool alteracao, sdd::ResultadoAdc& r);
    // A direct-debit line's internal reference as read from the clients table.
    void ajusta_lido(LinhaOrdem& l) const;
    void devolve(const LinhaOrdem& l);
    void abre_lista();
    void lista_escolhida();
    void abre_sel(Selecao s);
    void sel_escolhida(const QString& linha);
    void sel_vazia();
    void volta_da_sel();
    // The received-authorisation panel (collections of a company with a creditor identification).
    void abre_rad();
    void rad_escolhida();
    void normaliza_referencia();
    void pede_referencia();

    // Recording the file (EcraOrdemGravacao.cpp).
    void gravar();
    void mostra_ordenante(QWidget* foco);
    void abre_contas();
    void conta_escolhida();
    void confirma_ordenante();
    void cancela_ordenante();
    void verifica_ckdg_ordenante();
    void grava_recomendado();
    void grava_outro();
    bool garante_pasta(const QString& pasta);
    void grava_em(const QString& pasta, bool recomendada);
    void imprime(const GravacaoOrdem& g);

    const DescricaoEcraOrdem m_d;
    const DescricaoOrdem& m_o;
    const db::EmpresaActiva m_empresa;
    // The company's trimmed creditor identification when its lines are direct debits; "" else.
    const QString m_credor;
    // The action the panel in front serves: op_inserir or op_alterar for the line panel,
    // "GRAVAR" for the recording panels.
    QString m_operacao;
    ListaOrdem m_lista;
    CabecalhoOrdem m_cab;
    QString m_lido;       // fornecedor_lido: the code last read into the line panel
    QString m_consultado; // the code field's text when last looked up or filled
    int m_linha_alterada = -1;
    bool m_sem_alteracoes = true;
    Selecao m_selecao = Selecao::BancoLinha;
    // Where the documents printed after writing go: the print preview, unless told otherwise.
    reports::DestinoPreview m_preview{this};
    reports::DestinoRelatorio* m_destino = &m_preview;

    QStackedWidget* m_paineis = nullptr;
    // Base panel.
    QGroupBox* m_base = nullptr;
    QRadioButton* m_todos = nullptr;
    app::GrelhaMarcavel* m_grelha = nullptr;
    QPushButton* m_inserir = nullptr;
    QPushButton* m_alterar = nullptr;
    QPushButton* m_eliminar = nullptr;
    QPushButton* m_gravar = nullptr;
    QPushButton* m_sair = nullptr;
    // Line panel.
    QGroupBox* m_painel_linha = nullptr;
    QLineEdit* m_codigo = nullptr;
    QLineEdit* m_nome = nullptr;
    QLineEdit* m_banco = nullptr;
    QLineEdit* m_balcao = nullptr;
    QLineEdit* m_conta = nullptr;
    QLineEdit* m_ckdg = nullptr;
    QLineEdit* m_ref1 = nullptr;
    QLineEdit* m_ref_norm = nullptr;
    QPushButton* m_rad_sel = nullptr;
    QLineEdit* m_ref2 = nullptr;
    QLineEdit* m_importancia = nullptr;
    QLabel* m_moeda = nullptr;
    QPushButton* m_codigo_sel = nullptr;
    QPushButton* m_banco_sel = nullptr;
    QPushButton* m_ok_linha = nullptr;
    QPushButton* m_cancelar_linha = nullptr;
    // Party list.
    QGroupBox* m_painel_lista = nullptr;
    app::GrelhaMarcavel* m_terceiros = nullptr;
    QPushButton* m_ok_lista = nullptr;
    QPushButton* m_cancelar_lista = nullptr;
    // Selection list.
    QGroupBox* m_painel_sel = nullptr;
    app::PainelSelBanco* m_sel = nullptr;
    // Ordering account.
    QGroupBox* m_painel_ordenante = nullptr;
    QLineEdit* m_codope = nullptr;
    QPushButton* m_codope_sel = nullptr;
    QPushButton* m_nibs = nullptr;
    QLineEdit* m_ord_banco = nullptr;
    QLineEdit* m_ord_balcao = nullptr;
    QLineEdit* m_ord_conta = nullptr;
    QLineEdit* m_ord_ckdg = nullptr;
    QPushButton* m_ord_banco_sel = nullptr;
    QLineEdit* m_ord_nome = nullptr;
    QLineEdit* m_data = nullptr;
    QPushButton* m_ok_ordenante = nullptr;
    QPushButton* m_cancelar_ordenante = nullptr;
    // Accounts panel.
    QGroupBox* m_painel_contas = nullptr;
    app::GrelhaMarcavel* m_contas = nullptr;
    QPushButton* m_ok_contas = nullptr;
    QPushButton* m_cancelar_contas = nullptr;
    // Destination panel.
    QGroupBox* m_painel_gravar = nullptr;
    QLabel* m_recomendado = nullptr;
    QPushButton* m_ok_gravar = nullptr;
    QPushButton* m_browse = nullptr;
    QPushButton* m_cancelar_gravar = nullptr;
    // Received-authorisation panel.
    QGroupBox* m_painel_rad = nullptr;
    app::GrelhaMarcavel* m_rad = nullptr;
    QPushButton* m_ok_rad = nullptr;
    QPushButton* m_cancelar_rad = nullptr;

    QList<QLabel*> m_etiquetas;
    QList<QLabel*> m_etiquetas_nib;
    QList<QGroupBox*> m_paineis_titulo;
};

// Shows an order screen as a window of its own, deleted when closed.
void mostra_ecra_ordem(EcraOrdem* ecra);

} // namespace quorvel::orders
