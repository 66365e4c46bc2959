#pragma once

#include "db/Contas.h"
#include "db/EmpresaActiva.h"

#include <QWidget>

#include <memory>

namespace Ui {
class frm_ManutConta;
}

namespace quorvel::app {
class CamposNib;
class PainelSelBanco;
} // namespace quorvel::app

namespace quorvel::db {
class clsBaseDados;
}

namespace quorvel::banking {

// "Manutenção de Contas": the ordering accounts of the company that was active when the
// screen opened; it keeps to that company until it closes.
class frm_ManutConta final : public QWidget {
    Q_OBJECT
public:
    explicit frm_ManutConta(QWidget* parent = nullptr);
    ~frm_ManutConta() override;

    // How long each action waits for a database another program holds (tests shorten it).
    void defineEspera(int milissegundos) { m_espera_ms = milissegundos; }

    void carregaGridContas();
    // The accounts screen's NIB check of the panel: 1 when it may be saved, 0 after the message.
    int validanib();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool abre(db::clsBaseDados& bd);
    db::Conta painel() const;
    void mostra_painel(const db::Conta& c);
    db::Conta linha_escolhida() const;
    void mostra_grelha();
    void inserir();
    void alterar();
    void remover();
    void ok();
    void mostra_selecao();
    void banco_escolhido(const QString& linha);

    std::unique_ptr<Ui::frm_ManutConta> m_ui;
    app::CamposNib* m_nib = nullptr;
    app::PainelSelBanco* m_sel = nullptr;
    const db::EmpresaActiva m_empresa;
    QString m_operacao; // the account panel's action: "INSERIR" or "ALTERAR"
    db::Conta m_anterior;
    int m_espera_ms = 5000;
};

} // namespace quorvel::banking
