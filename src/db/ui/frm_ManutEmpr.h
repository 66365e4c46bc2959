#pragma once

#include <QString>
#include <QWidget>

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

    void CarregaListEmpresas(bool visivel, bool invisivel);
    void SeleccionaEmpresaActivaLista();
    void GetdadosLista();
    // "&Sair": true when the screen closed (a company was taken).
    bool sair();

signals:
    // The main window's disponibilizaMenus, as the Part calls it from this screen.
    void menus(bool flagNotIniciaProg, bool flagBD, bool flagSDD);
    // The screen was left with this active company (the caption follows it).
    void saiu(const QString& designacao);

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool abre(clsBaseDados& bd);
    void clique(QTreeWidgetItem* item);
    void inserir();
    void alterar();
    void ok();
    void cancelar();
    void eliminar();
    void mostra_lista();
    void activa_botoes();

    std::unique_ptr<Ui::frm_ManutEmpr> m_ui;
    int m_espera_ms = 5000;
    bool m_carregando = false;
    bool m_saiu = false;
};

} // namespace quorvel::db
