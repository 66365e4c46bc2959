#pragma once

#include "db/EmpresaActiva.h"
#include "sdd/TransferenciaRad.h"

#include <QString>
#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace Ui {
class frm_RAD;
}

namespace quorvel::app {
class GrelhaMarcavel;
}
namespace quorvel::reports {
class DestinoRelatorio;
}

namespace quorvel::sdd {

// "Ficheiros RAD" (laid out in frm_RAD.ui): lists, prints and transfers a RAD file into the RAD table for the
// company the screen was opened for, and lists the whole table. The file in hand is the screen's own.
//
// Controls (objectName): frame fram_rad holding the stacked panels pnl_paineis with
// pnl_transferir ("Transferir Ficheiros para Base de Dados": lbl_ficheiro, txt_nome_ficheiro,
// cmd_seleccionar, cmd_transferir, lbl_progresso, cmd_cancelar, the counters txt_linhas,
// txt_novos, txt_alterados, txt_nao_transferidos with their labels lbl_linhas, lbl_novos,
// lbl_alterados, lbl_nao_transferidos, cmd_imprimir, cmd_consultar_ficheiro),
// pnl_lista_ficheiro ("Listagem do Ficheiro ": GridFich, cmd_ajuda_ficheiro, cmd_sair_ficheiro)
// and pnl_lista_bd ("Listagem da Base de Dados": GridBD, cmd_ajuda_bd, cmd_sair_bd); below
// them cmd_consultar_bd and cmd_sair.
class frm_RAD final : public QWidget {
    Q_OBJECT
public:
    explicit frm_RAD(db::EmpresaActiva empresa, QWidget* parent = nullptr);
    ~frm_RAD() override;

    // The opening steps: the file dialog in the RAD folder; the counters at 0.
    void abre();
    // Where "&Imprimir Ficheiro" prints (not owned); the print preview when none is given.
    void define_destino(reports::DestinoRelatorio* destino) { m_destino = destino; }
    // How long the database actions wait for another program holding it (tests shorten it).
    void defineEspera(int milissegundos) { m_espera_ms = milissegundos; }
    // How often the counters move and events run during a transfer (tests make it every step).
    void define_intervalo(int milissegundos) { m_intervalo_ms = milissegundos; }

    const QString& caminho() const { return m_caminho; }
    bool a_transferir() const { return m_transferencia != nullptr; }
    // How the last transfer ended.
    FimTransferencia ultimo_fim() const { return m_ultimo_fim; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void escolhe_ficheiro();
    void seleccionar();
    void transferir();
    void cancelar();
    void consultar_ficheiro();
    void consultar_bd();
    void volta();
    void imprimir();
    void ajuda();
    void mostra_contadores(const ContadoresRad& c);
    void contadores_visiveis(bool visiveis);
    void cfg_manRAD();

    std::unique_ptr<Ui::frm_RAD> m_ui;
    db::EmpresaActiva m_empresa;
    QString m_caminho;
    QString m_nome;
    reports::DestinoRelatorio* m_destino = nullptr;
    int m_espera_ms = 5000;
    int m_intervalo_ms = 40;
    TransferenciaRad* m_transferencia = nullptr; // the running one, null when none
    FimTransferencia m_ultimo_fim = FimTransferencia::SemFicheiro;
    bool m_fechar_depois = false;

    QStackedWidget* m_paineis = nullptr;
    QWidget* m_pnl_transferir = nullptr;
    QWidget* m_pnl_ficheiro = nullptr;
    QWidget* m_pnl_bd = nullptr;
    QLineEdit* m_txt_nome = nullptr;
    QLabel* m_lbl_ficheiro = nullptr;
    QLabel* m_lbl_progresso = nullptr;
    QPushButton* m_seleccionar = nullptr;
    QPushButton* m_transferir = nullptr;
    QPushButton* m_cancelar = nullptr;
    QPushButton* m_imprimir = nullptr;
    QPushButton* m_consultar_ficheiro = nullptr;
    QPushButton* m_consultar_bd = nullptr;
    QPushButton* m_sair = nullptr;
    QLineEdit* m_contadores[4] = {};
    QLabel* m_rotulos[4] = {};
    app::GrelhaMarcavel* m_grid_fich = nullptr;
    app::GrelhaMarcavel* m_grid_bd = nullptr;
};

// Opens "Ficheiros RAD" for the active company (menu "RAD", "Manutenção de RAD"): the screen
// deletes itself when closed.
frm_RAD* abre_frm_RAD(QWidget* sobre = nullptr);

} // namespace quorvel::sdd
