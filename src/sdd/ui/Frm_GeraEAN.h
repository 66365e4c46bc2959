#pragma once

#include "db/EmpresaActiva.h"
#include "sdd/ClientesEAN.h"

#include <QWidget>

#include <vector>

class QCheckBox;
class QComboBox;
class QProgressBar;
class QPushButton;
class QTableView;

namespace quorvel::sdd {

class ModeloClientesEAN;

// "Criar EAN": one EAN record per chosen client of the company it was opened for, written
// at once into a new file of its own (it never touches the records of an open EAN screen).
// Controls (objectName): GridCliEAN (the clients, several marked at a time), chk_todos
// ("Todos os Clientes"), cbo_origem (the reference's origin, "Seleccionar" until chosen),
// cmd_criar ("&Criar EAN"), prg_criacao and cmd_cancelar (shown while a file is being
// built), cmd_sair ("&Sair").
class Frm_GeraEAN final : public QWidget {
    Q_OBJECT
public:
    explicit Frm_GeraEAN(const db::EmpresaActiva& empresa, QWidget* parent = nullptr);
    ~Frm_GeraEAN() override;

    // False when the clients could not be read (the user was told).
    bool carregado() const { return m_carregado; }
    // How long the file's records are built between two looks at the user's events (the
    // bar moves and "&Cancelar" is heard then).
    void define_cadencia(qint64 milissegundos) { m_cadencia = milissegundos; }
    // The path of the last file written, "" when none.
    const QString& ultimo_ficheiro() const { return m_ultimo; }

private:
    bool CarregaGridClientes();
    void clique(int linha);
    void cmdCriar_click();

    db::EmpresaActiva m_empresa;
    std::vector<ClienteEAN> m_clientes;
    ModeloClientesEAN* m_modelo = nullptr;
    QTableView* m_grelha = nullptr;
    QCheckBox* m_todos = nullptr;
    QComboBox* m_origem = nullptr;
    QPushButton* m_criar = nullptr;
    QPushButton* m_cancelar = nullptr;
    QPushButton* m_sair = nullptr;
    QProgressBar* m_progresso = nullptr;
    bool m_carregado = false;
    bool m_cancelado = false;
    qint64 m_cadencia = 20;
    QString m_ultimo;
};

// Opens the creation screen for that company as a window of its own, deleted when closed
// (the clients screen calls it when the user leaves it and wants the EAN file); null when
// the clients could not be read.
Frm_GeraEAN* abre_Frm_GeraEAN(const db::EmpresaActiva& empresa);

} // namespace quorvel::sdd
