#pragma once

#include "db/EmpresaActiva.h"
#include "sepa/ExportacaoSepa.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace quorvel::sepa {

// "Exportar SEPA (XML)": chooses an order file, shows what its SEPA message changes or
// assumes (or why none can be made) and writes the checked message, by default beside the
// file. Works for the company that was active when it opened, whatever is ticked meanwhile.
class frm_sepa final : public QWidget {
    Q_OBJECT
public:
    explicit frm_sepa(QWidget* parent = nullptr);

    // Takes a file as if chosen with "&Seleccionar", and prepares its message.
    void usa_ficheiro(const QString& caminho);
    const ExportacaoSepa& exportacao() const { return m_exportacao; }

private:
    void selecciona();
    void prepara();
    void escolhe_pasta();
    void grava();
    void invalida();
    bool le_opcoes(OpcoesSepa& o);

    db::EmpresaActiva m_empresa;
    QString m_ficheiro;
    ExportacaoSepa m_exportacao;
    QLabel* m_nome_ficheiro = nullptr;
    QLineEdit* m_data_execucao = nullptr;
    QLineEdit* m_bic = nullptr;
    QLineEdit* m_data_assinatura = nullptr;
    QComboBox* m_sequencia = nullptr;
    QPushButton* m_preparar = nullptr;
    QLabel* m_resumo = nullptr;
    QListWidget* m_relatorio = nullptr;
    QLineEdit* m_destino = nullptr;
    QPushButton* m_pasta = nullptr;
    QPushButton* m_gravar = nullptr;
};

// Opens the screen (deleted when closed) on a file, which is taken and prepared.
frm_sepa* abre_frm_sepa(QWidget* parent, const QString& ficheiro);

// The main window's entry: the file dialog of the validation (in TRANSFER), then the screen on
// the chosen file; null when none was chosen.
frm_sepa* escolhe_e_abre_frm_sepa(QWidget* parent);

} // namespace quorvel::sepa
