#pragma once

#include "db/EmpresaActiva.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QTreeWidgetItem;

namespace Ui {
class frm_ManutEmpr;
}

namespace quorvel::db {

class clsBaseDados;

// "Manutenção de Empresas": the companies, the choice of the active one and its creditor
// identification. The main window follows through the two signals.
class frm_ManutEmpr final : public QWidget {
    Q_OBJECT
public:
    explicit frm_ManutEmpr(QWidget* parent = nullptr);
    ~frm_ManutEmpr() override;

    // How long each action waits for a database another program holds (tests shorten it).
    void defineEspera(int milissegundos) { m_espera_ms = milissegundos; }

    // Asked before the active company changes (a line ticked, a company inserted, which makes
    // it the active one, or the company deleted): the main window closes the data screens,
    // which work for the company they were opened for, and answers false when the user kept
    // one open (to save its lines). Nothing changes then. Without it the change just happens.
    void define_pode_mudar_empresa(std::function<bool()> pergunta) { m_pode_mudar = std::move(pergunta); }

    void CarregaListEmpresas(bool visivel, bool invisivel);
    void SeleccionaEmpresaActivaLista();
    void GetdadosLista();
    // "&Sair": true when the screen closed (a company was taken).
    bool sair();

signals:
    // Which main menus to enable (the main window's disponibilizaMenus): after a company was
    // deleted, and when the screen is left with or without a company.
    void menus(bool flagNotIniciaProg, bool flagBD, bool flagSDD);
    // The screen was left with this active company (the caption follows it).
    void saiu(const QString& designacao);

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool abre(clsBaseDados& bd);
    bool pode_mudar_empresa();
    void clique(QTreeWidgetItem* item);
    void inserir();
    void alterar();
    void ok();
    void cancelar();
    void eliminar();
    void mostra_lista();
    void activa_botoes();

    std::unique_ptr<Ui::frm_ManutEmpr> m_ui;
    // The line last taken from the list (GetdadosLista); empty when the screen opens and after
    // a save, so that the ticked line is taken again.
    EmpresaActiva m_empresa;
    QString m_operacao; // the edit panel's action: "INSERIR" or "ALTERAR"
    std::function<bool()> m_pode_mudar;
    int m_espera_ms = 5000;
    bool m_carregando = false;
    bool m_saiu = false;
};

} // namespace quorvel::db
