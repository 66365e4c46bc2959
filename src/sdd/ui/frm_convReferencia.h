#pragma once

#include "sdd/ConversorReferencias.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTemporaryFile;

namespace quorvel::app {
class GrelhaMarcavel;
}

namespace quorvel::sdd {

// "SDD Referências": converts a file of non-normalised debtor references into a file of
// normalised ones for the creditor identification the screen was opened with. It works on a
// working copy of the chosen file of its own, created in TMP under a unique name and removed
// when the screen goes; the chosen file is never written.
//
// Controls (objectName): pnl_paineis with pnl_principal (GridRef, lbl_normalizadas,
// txt_normalizadas, lbl_erros, txt_erros, cmd_editar, cmd_gravar, cmd_sair), pnl_editar
// (lstFxEdita, txt_referencia, cmd_actualizar, cmd_eliminar, cmd_voltar) and pnl_gravar
// ("Gravar Referências": lbl_escolha, lbl_local_recomendado, cmd_ok, lbl_outro_local,
// cmd_browse).
class frm_convReferencia final : public QWidget {
    Q_OBJECT
public:
    // entrada: the file the user chose; texto: its content (Le_REF); the working copy must
    // have been made (abre_copia) before the screen is shown.
    frm_convReferencia(QString entrada, QString id_cred, QWidget* parent = nullptr);
    ~frm_convReferencia() override;

    // Makes the working copy holding texto. False, with the reason, when TMP cannot be written.
    bool abre_copia(const QString& texto, QString& motivo);
    // The opening steps on the file's text: the list and the counters.
    void carrega(const QString& texto);

    QString copia_trabalho() const;
    const std::vector<LinhaReferencia>& linhas() const { return m_linhas; }
    // The file last written by "&Gravar"; "" while none.
    const QString& gravado() const { return m_gravado; }

private:
    void cfg_ConvReferencias();
    void mostra_lista();
    void editar();
    void actualizar();
    void eliminar();
    void voltar();
    void gravar();
    void grava_em(const QString& pasta);
    void ok();
    void browse();

    QString m_entrada;
    QString m_id_cred;
    std::unique_ptr<QTemporaryFile> m_copia;
    std::vector<LinhaReferencia> m_linhas;
    int m_referencias = 0;
    int m_erros = 0;
    int m_posicao = -1; // the reference being replaced in the editing list
    QString m_gravado;

    QStackedWidget* m_paineis = nullptr;
    QWidget* m_principal = nullptr;
    QWidget* m_editar = nullptr;
    QWidget* m_gravar_painel = nullptr;
    app::GrelhaMarcavel* m_grid = nullptr;
    QLineEdit* m_txt_normalizadas = nullptr;
    QLineEdit* m_txt_erros = nullptr;
    QPushButton* m_bt_editar = nullptr;
    QPushButton* m_bt_gravar = nullptr;
    QListWidget* m_lista = nullptr;
    QLineEdit* m_txt_referencia = nullptr;
    QPushButton* m_bt_actualizar = nullptr;
    QPushButton* m_bt_eliminar = nullptr;
    QLabel* m_local_recomendado = nullptr;
};

// The menu entry "Conversor de Referências" after its file dialog: reads the chosen file and
// opens "SDD Referências" on it for the active company (the screen deletes itself when
// closed). Null when the file cannot be read or its working copy cannot be made (told).
frm_convReferencia* abre_frm_convReferencia(const QString& caminho, QWidget* sobre = nullptr);

} // namespace quorvel::sdd
