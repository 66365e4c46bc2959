#pragma once

#include "orders/EditorPS2.h"
#include "reports/ui/PreviewRelatorio.h"

#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableView;

namespace Ui {
class frm_manut_ficheiros;
}

namespace quorvel::app {
class GrelhaMarcavel;
class PainelSelBanco;
} // namespace quorvel::app

namespace quorvel::orders {

class ModeloEditorPS2;

// "Manutenção de Ficheiros": the editor of an existing PS2 file of supplier payments,
// collections or salaries. It works on its own working copy (files::EdicaoPS2): details are
// inserted, altered and deleted there, the header's operation code, processing date,
// ordering account and name are changed, and saving always makes a new file.
class frm_manut_ficheiros final : public QWidget {
    Q_OBJECT
public:
    // id_cred: the creditor identification of the company the editor opens for ("" when none).
    frm_manut_ficheiros(TipoOrdem tipo, const QString& id_cred, QWidget* parent = nullptr);
    ~frm_manut_ficheiros() override;

    // Opens the file for editing; false (the user told why) when it cannot be edited.
    bool abre(const QString& ficheiro);

    // Where "&Imprimir" prints (the print preview by default; tests give a PDF collector).
    void usa_destino_relatorio(reports::DestinoRelatorio& destino) { m_destino = &destino; }

    const files::EdicaoPS2* edicao() const { return m_edicao.get(); }
    bool gravado() const { return m_gravado; }

signals:
    // A new file was written from the edited records.
    void ficheiro_gravado(const QString& caminho);

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    enum class Selecao { Codope, Banco };

    void constroi();
    void mostra_cabecalho();
    void mostra_totais();
    void mostra_grelha();
    void alterado();

    void clica_linha(const QModelIndex& i);
    void inicia_registo(bool alteracao);
    void registo_ok();
    void sai_banco();
    void entra_balcao();
    void sai_conta();
    void sai_ckdg();
    void sai_importancia();
    void referencia_escrita(const QString& texto);
    void abre_sel(Selecao s);
    void sel_escolhida(const QString& linha);
    void volta_grelha();
    void abre_rad();
    void rad_escolhida();
    void elimina();
    void pesquisa_ok();

    void sai_codope();
    void pede_data();
    void nova_data();
    bool confirma_data_em_curso();
    void pede_conta();
    void altera_conta(bool com_aviso);

    void grava();
    void grava_recomendada();
    void grava_outro_local();
    void imprime();
    void sair();

    std::unique_ptr<Ui::frm_manut_ficheiros> m_ui;
    TipoOrdem m_tipo;
    QString m_credor;
    std::unique_ptr<files::EdicaoPS2> m_edicao;
    ModeloEditorPS2* m_modelo = nullptr;
    bool m_gravado = true;
    bool m_alteracao = false;
    reports::DestinoPreview m_preview{this};
    reports::DestinoRelatorio* m_destino = &m_preview;

    QLineEdit *m_ficheiro, *m_tipo_txt, *m_operacao, *m_conta, *m_nome, *m_data, *m_registos, *m_total;
    QLineEdit *m_nova_data, *m_nova_conta;
    QPushButton *m_bt_codope, *m_bt_nova_data, *m_bt_alterar_conta;
    QStackedWidget* m_paineis;
    QWidget *m_painel_grelha, *m_painel_pesquisa, *m_painel_registo, *m_painel_gravar, *m_painel_rad;
    QWidget* m_cabecalho;
    QTableView* m_grelha;
    QPushButton *m_imprimir, *m_sair, *m_eliminar, *m_alterar, *m_inserir, *m_gravar, *m_pesquisar;
    QLineEdit* m_pesquisa;
    QLineEdit *m_banco, *m_balcao, *m_conta_reg, *m_ckdg, *m_importancia, *m_ref1, *m_ref2, *m_ref_norm;
    QPushButton *m_bt_rad, *m_bt_bancos;
    QLabel* m_recomendado;
    Selecao m_selecao = Selecao::Banco;
    QWidget* m_painel_sel;
    app::PainelSelBanco* m_sel;
    app::GrelhaMarcavel* m_rad;
};

// Opens the editor on the file chosen (already recognised) for the active company; null (the
// user told why) when the file cannot be edited. The screen deletes itself when closed.
frm_manut_ficheiros* abre_frm_manut_ficheiros(TipoOrdem tipo, const QString& ficheiro,
                                              QWidget* sobre = nullptr);

} // namespace quorvel::orders
