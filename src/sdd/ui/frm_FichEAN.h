#pragma once

#include "db/EmpresaActiva.h"

#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace Ui {
class frm_FichEAN;
}
namespace quorvel::app {
class GrelhaMarcavel;
}
namespace quorvel::reports {
class DestinoRelatorio;
}

namespace quorvel::sdd {

class DocumentoEAN;

// "Ficheiros EAN": the records of one EAN file, inserted, altered and deleted one at a
// time, then saved as a new file and printed. Laid out in frm_FichEAN.ui; controls (objectName):
// - list panel pnl_lista: FG_EAN (the records), lbl_contador ("Registo seleccionado nº …");
// - insert panel pnl_inserir: txt_idcred, txt_Nib1, Txt_Nib2, Txt_Nib3, Txt_Nib4, cbo_origem,
//   txt_referencia (lbl_referencia), txt_ref_sem_ck (lbl_ref_sem_ck), txt_autorizacao;
//   buttons cmd_inserir_registo, cmd_apagar, cmd_voltar;
// - alter panel pnl_alterar: the same fields named txt_idcredAlt, txt_nib1Alt, Txt_Nib2Alt,
//   Txt_nib3Alt, Txt_nib4Alt, cbo_origemAlt, txt_referenciaAlt (lbl_referenciaAlt),
//   txt_ref_sem_ckAlt (lbl_ref_sem_ckAlt), txt_autorizacaoAlt; buttons cmd_alterar_registo,
//   cmd_voltarAlt;
// - save panel pnl_gravar ("Gravar EAN"): lbl_local, cmd_ok, cmd_browse;
// - button bar: cmd_inserir, cmd_alterar, cmd_eliminar, cmd_gravar, cmd_desmarcar,
//   cmd_imprimir, cmd_sair.
// The document belongs to whoever opened the screen (the main window keeps it), so that
// closing the window other than by "Sair" keeps the records; "Sair" empties it.
class frm_FichEAN final : public QWidget {
    Q_OBJECT
public:
    frm_FichEAN(std::shared_ptr<DocumentoEAN> documento, const db::EmpresaActiva& empresa,
                QWidget* parent = nullptr);
    ~frm_FichEAN() override;

    // Where "&Imprimir" prints; by default the print preview.
    void define_destino(std::function<reports::DestinoRelatorio&()> destino) {
        m_destino = std::move(destino);
    }

    DocumentoEAN& documento() { return *m_doc; }

signals:
    // The screen closed (by any means): the main window enables "Consulta/Manutenção" again.
    void fechado();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // One record panel's fields (insert or alter).
    struct Painel {
        QWidget* painel = nullptr;
        QLineEdit* credor = nullptr;
        QLineEdit* banco = nullptr;
        QLineEdit* balcao = nullptr;
        QLineEdit* conta = nullptr;
        QLineEdit* ckdg = nullptr;
        QComboBox* origem = nullptr;
        QLabel* lbl_referencia = nullptr;
        QLineEdit* referencia = nullptr;
        QLabel* lbl_sem_ck = nullptr;
        QLineEdit* sem_ck = nullptr;
        QLineEdit* autorizacao = nullptr;
        bool alterar = false;
    };

    void constroi();
    void liga_painel(Painel& p);

    void refresca();
    void preenche_lista();
    void botoes(bool inserir, bool alterar, bool eliminar, bool gravar, bool desmarcar, bool imprimir,
                bool sair);
    void limpa_painel(Painel& p);

    void referencia_mudou(Painel& p, const QString& texto, bool sem_ck);
    void origem_escolhida(Painel& p);
    void autorizacao_saiu(Painel& p);
    // Insertion or alteration from a panel: the new record, or "" when refused (told).
    QString registo_do_painel(Painel& p, const QString& operacao);

    void cmdInserir_click();
    void cmdInserirRegisto_click();
    void cmdVoltar_click(Painel& p);
    void linha_marcada(int linha);
    void cmdAlterar_click();
    void cmdAlterarRegisto_click();
    void cmdEliminar_click();
    void cmdDesmarcar_click();
    void cmdGravar_click();
    void cmdOk_click();
    void cmdBrowse_click();
    void grava_em(const QString& pasta);
    void cmdImprimir_click();
    void cmdSair_click();

    std::unique_ptr<Ui::frm_FichEAN> m_ui;
    std::shared_ptr<DocumentoEAN> m_doc;
    db::EmpresaActiva m_empresa;
    std::function<reports::DestinoRelatorio&()> m_destino;
    std::unique_ptr<reports::DestinoRelatorio> m_preview;

    QStackedWidget* m_paineis = nullptr;
    QWidget* m_pnl_lista = nullptr;
    QWidget* m_pnl_gravar = nullptr;
    app::GrelhaMarcavel* m_grelha = nullptr;
    QLabel* m_contador = nullptr;
    QLabel* m_local = nullptr;
    Painel m_ins;
    Painel m_alt;
    QPushButton* m_inserir = nullptr;
    QPushButton* m_alterar = nullptr;
    QPushButton* m_eliminar = nullptr;
    QPushButton* m_gravar = nullptr;
    QPushButton* m_desmarcar = nullptr;
    QPushButton* m_imprimir = nullptr;
    QPushButton* m_sair = nullptr;
    bool m_saindo = false;
};

// "EAN" - "Criar": a new file named for today, on the document the caller keeps (its
// records, if any, are kept). The screen is a window of its own, deleted when closed.
frm_FichEAN* abre_ean_criar(std::shared_ptr<DocumentoEAN> documento, const db::EmpresaActiva& empresa);

// "EAN" - "Consulta/Manutenção" on a chosen path: a path that does not exist gives "Para
// criar o ficheiro EAN, seleccione a opção Criar do menu EAN." and a file that cannot be
// read its reason; both give null. Otherwise the document takes the file's records.
frm_FichEAN* abre_ean_consulta(std::shared_ptr<DocumentoEAN> documento, const QString& caminho,
                               const db::EmpresaActiva& empresa);

} // namespace quorvel::sdd
