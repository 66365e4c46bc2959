#pragma once

#include <QMainWindow>
#include <QPixmap>
#include <QPointer>

#include <memory>

class QAction;
class QLabel;
class QMenu;
class QTimer;
class QToolBar;

namespace quorvel::db {
struct EmpresaActiva;
}
namespace quorvel::sdd {
class DocumentoEAN;
}
namespace quorvel::files {
enum class FicheiroManutencao;
}

namespace quorvel::arranque {

class Fundo;

// The main window: brings the system up, offers every function by menu and tool bar,
// keeps at most one data screen open and ends the program.
class frm_Utilitarios final : public QMainWindow {
    Q_OBJECT
public:
    explicit frm_Utilitarios(QWidget* parent = nullptr);
    ~frm_Utilitarios() override;

    // Shows the window over the whole screen (also where no window manager maximises it).
    void mostra_maximizada();

    // The start-up sequence. False when the program must end (the reason was shown).
    bool carrega();

    void disponibilizaMenus(bool flagNotIniciaProg, bool flagBD, bool flagSDD);
    bool TabelasGerais();
    // Closes the data screen named by janela_activa. False when it stayed open (the user kept
    // its unsaved lines): the action that wanted it closed does not go on.
    bool fecha_janela_activa();
    // Before the active company changes: closes the data screens, which work for the company
    // they were opened for (the one in janela_activa and the accounts screen). False when the
    // user kept one open; the company then stays.
    bool fecha_ecras_empresa();
    // Background for a screen of the given height (the real screen's when -1).
    void cfg_wall(int altura_ecra = -1);
    int verifica_img_fich();
    void cfg_utilitarios();

    // Asks "Deseja sair da aplicação?" and closes the window on Yes.
    void sair();
    void mostra_sobre();

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    QAction* accao(QMenu* menu, const char* nome, const QString& texto);
    QAction* accao_barra(const char* nome, const QString& texto);
    QAction* botao(const char* nome, const QString& dica, const QIcon& icone);
    void cria_menus();
    void cria_barra();
    void cria_estado();
    void liga_accoes();
    void actualiza_relogio();

    void abre_manutencao_ficheiros(files::FicheiroManutencao tipo);
    void abre_criacao_ean(const db::EmpresaActiva& empresa);
    void abre_conversor_referencias();
    void abre_ean(bool consulta);
    void abre_empresas();
    void abre_contas();
    void abre_criacao(const QString& nome);
    void oferece_sepa(const QString& ficheiro);
    void ainda_nao_disponivel();
    void abre_conversor();
    void abre_ardenet();
    void abre_ajuda(const QString& ficheiro);

    Fundo* m_fundo = nullptr;
    QLabel* m_img_wolm = nullptr;
    QToolBar* m_barra = nullptr;
    QTimer* m_relogio = nullptr;
    QLabel* m_sts[5] = {};

    QMenu* m_manut_fich = nullptr;
    QMenu* m_gestao_bd = nullptr;
    QMenu* m_criacao_ps2 = nullptr;
    QMenu* m_seleccao = nullptr;
    QMenu* m_ean = nullptr;
    QMenu* m_rad = nullptr;
    QMenu* m_sdd = nullptr;
    QMenu* m_ardenet = nullptr;
    QAction* m_conversor = nullptr;
    QAction* m_transf_bd = nullptr;
    QAction* m_manut_contas = nullptr;
    QList<QAction*> m_botoes_dados; // the ten tool-bar buttons other than help, information, exit
    QString m_ficheiro_ajuda;
    QPointer<QWidget> m_ecra_empresas;
    QPointer<QWidget> m_ecra_contas;
    // The EAN file in hand lives for the whole run: a screen closed by its window keeps its
    // records for the next one. One EAN screen at a time works on it.
    std::shared_ptr<sdd::DocumentoEAN> m_documento_ean;
    QPointer<QWidget> m_ecra_ean;
};

} // namespace quorvel::arranque
