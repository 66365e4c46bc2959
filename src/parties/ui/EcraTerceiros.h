#pragma once

#include "db/EmpresaActiva.h"
#include "parties/Terceiros.h"

#include <QHash>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace quorvel::app {
class GrelhaMarcavel;
class PainelSelBanco;
} // namespace quorvel::app

namespace quorvel::parties {

// A field of the record panel, in the panel's order: how the screen presents a column of the
// table. What the value may hold (its limit and kind) is the table's column's, filled in
// when the screen is built.
struct CampoEcra {
    CampoEcra(QString Registo::*campo_, QString nome_, QString legenda_, QString Registo::*proximo_ = nullptr,
              bool limpa_no_enter_ = false, QString dica_ = QString())
        : campo(campo_), nome(std::move(nome_)), legenda(std::move(legenda_)), proximo(proximo_),
          limpa_no_enter(limpa_no_enter_), dica(std::move(dica_)) {}
    QString Registo::*campo;
    QString nome;    // objectName "slb_<screen>_<nome>"
    QString legenda; // the caption beside it ("" for the town, which follows the postal code)
    QString Registo::*proximo; // where Enter moves the focus
    bool limpa_no_enter;       // Enter passes the text through replace_por
    QString dica;              // a hint beside the field
    int limite = 0;            // from the table's column
    TipoCampo tipo = TipoCampo::Texto;
};

// What a suppliers-like screen is made of; the behaviour is shared.
struct DescricaoEcra {
    const Tabela* tabela;
    QString sufixo;      // "manforn": names tbl_manforn, slb_manforn_banco, cmd_ok_inser_manforn...
    QString codigo_ecra; // janela_activa while open
    QString titulo;      // the window's and the list panel's caption
    QString legenda_insercao;
    QString legenda_alteracao;
    QString legenda_alteracao_inexistente; // after "&Alterar" of a record that has gone
    bool bancos_ordenados;
    bool preenche_balcao; // leaving the branch pads it
    std::vector<CampoEcra> campos;
    // Names of the list, record and bank selection panels; "" gives "fram_<sufixo>",
    // "Frame3D3" and "fram_sel_<sufixo>".
    QString nome_painel_lista = {};
    QString nome_painel_registo = {};
    QString nome_painel_sel = {};
    // Fields that, with their list columns, are shown only when the company has a creditor
    // identification.
    std::vector<QString Registo::*> so_com_credor = {};
    // Completes the rows of the list, as read, before they are shown (cells computed for
    // display). Runs on every loading, the first one inside the constructor.
    std::function<void(const db::EmpresaActiva&, std::vector<QStringList>&)> completa_linhas = {};
};

// The list screen of a master table: the list panel (the marked list and "&Inserir",
// "&Alterar", "&Eliminar", "&Sair"), the record panel Frame3D3 and the bank selection panel.
// Every database action goes through the core, on a connection of its own, for the company
// that was active when the screen opened. A screen that cannot open the database says so
// and closes.
class EcraTerceiros : public QWidget {
    Q_OBJECT
public:
    explicit EcraTerceiros(DescricaoEcra descricao, QWidget* parent = nullptr);
    ~EcraTerceiros() override;

    // How long a save waits for another program's lock before giving up (tests shorten it).
    void define_espera(int milissegundos) { m_espera_ms = milissegundos; }

    // False when the database could not be opened to show the list: the screen has said so
    // and closed.
    bool aberto() const { return m_aberto; }
    // The company the screen works for.
    const db::EmpresaActiva& empresa() const { return m_empresa; }

    // The list from the database; "&Alterar" and "&Eliminar" only when it has rows. False
    // when the database could not be opened (the screen closed).
    bool carrega_lista();
    void inserir();
    void alterar();
    void eliminar();
    void confirma();
    void cancela();
    void abre_bancos();
    void limpa_campos();
    // "&Sair": antes_de_sair, then the screen closes.
    void sair();

    // The record panel's field of that column.
    QLineEdit* campo(QString Registo::*membro) const { return m_campos.value(chave(membro)); }
    app::GrelhaMarcavel* grelha() const { return m_grelha; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

    // What a table's screen adds to the shared behaviour. None runs inside the constructor.
    // Before the record panel's checks (the fields as typed): false ends the confirmation.
    virtual bool antes_da_verificacao(db::clsBaseDados& bd);
    // A record just read for "&Alterar", before it fills the fields.
    virtual void depois_da_leitura(Registo& r);
    // A checked record about to be saved; troca_codigo when an alteration changed its code.
    virtual void antes_da_gravacao(Registo& r, bool troca_codigo);
    // "&Sair" pressed, before the screen closes.
    virtual void antes_de_sair();

    const QString& operacao() const { return m_operacao; }
    const QString& codigo_antigo() const { return m_codigo_antigo; }
    QStackedWidget* paineis() const { return m_paineis; }
    QGroupBox* painel_registo() const { return m_painel_registo; }
    void mostra_registo(const QString& legenda);
    // Opens the terminal database for one action; when it cannot be opened the user is told
    // why and the screen closes.
    bool abre(db::clsBaseDados& bd);
    // Puts w on the record panel's line of that field, right after it.
    void acrescenta_ao_lado(QString Registo::*membro, QWidget* w);

    const DescricaoEcra m_d;

private:
    static QString chave(QString Registo::*membro);
    void monta();
    void configura_cores();
    void mostra_lista();
    Registo registo_dos_campos() const;
    void poe_nos_campos(const Registo& r);
    void foca(CampoFoco f);
    void banco_escolhido(const QString& linha);
    QString codigo_marcado() const;

    QHash<QString, QLineEdit*> m_campos;
    QHash<QString, QHBoxLayout*> m_linhas; // the record panel's line of each field
    QHash<QString, QLabel*> m_legendas;    // and its caption
    QList<QLabel*> m_etiquetas;
    QList<QLabel*> m_etiquetas_nib;
    QStackedWidget* m_paineis = nullptr;
    QGroupBox* m_painel_lista = nullptr;
    QGroupBox* m_painel_registo = nullptr;
    QGroupBox* m_painel_sel = nullptr;
    app::GrelhaMarcavel* m_grelha = nullptr;
    app::PainelSelBanco* m_sel = nullptr;
    QPushButton* m_inserir = nullptr;
    QPushButton* m_alterar = nullptr;
    QPushButton* m_eliminar = nullptr;
    QPushButton* m_sair = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancelar = nullptr;
    QPushButton* m_banco_sel = nullptr;
    const db::EmpresaActiva m_empresa;
    QString m_operacao;      // the action of the record panel: op_inserir or op_alterar
    QString m_codigo_antigo; // CodForn / CodPess: the code opened for alteration
    int m_espera_ms = 5000;
    bool m_aberto = true;
};

} // namespace quorvel::parties
