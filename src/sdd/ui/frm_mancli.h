#pragma once

#include "db/EmpresaActiva.h"
#include "parties/ui/EcraTerceiros.h"

#include <QSize>

#include <functional>

namespace quorvel::sdd {

// What opens the EAN creation screen for a company (the main window gives it).
using AbreCriacaoEan = std::function<void(const db::EmpresaActiva&)>;

// "Manutenção de Clientes": the clients of the company that was active when the screen
// opened. Under a creditor identification the internal reference takes digits only, its
// normalised SDD form is shown beside it, and reference and NIB can be taken from the received
// authorisations (the RAD panel frameListaRAD).
class frm_mancli final : public parties::EcraTerceiros {
    Q_OBJECT
public:
    explicit frm_mancli(QWidget* parent = nullptr);

    // What "Sim" to "Pretende criar agora o ficheiro EAN?" on "&Sair" calls, with this screen's
    // company.
    void define_criacao_ean(AbreCriacaoEan f) { m_cria_ean = std::move(f); }

    // The RAD panel: every received authorisation; "&Ok" takes the chosen row's authorisation
    // number (and, when the user wants it, the debtor's NIB) into the record panel.
    void abre_rad();
    void rad_ok();
    void rad_cancela();

    // -1 when no other client of the company has this internal reference (the client opened
    // for alteration aside), 0 when one has: the user is told and both reference fields are
    // emptied. 0 also when the database could not be read, without a message.
    int verifica_autorizacao_repetida(db::clsBaseDados& bd, const QString& referencia);

protected:
    bool antes_da_verificacao(db::clsBaseDados& bd) override;
    void depois_da_leitura(parties::Registo& r) override;
    void antes_da_gravacao(parties::Registo& r, bool troca_codigo) override;
    void antes_de_sair() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool com_credor() const;
    QString id_credor() const;
    void monta_rad();
    void referencia_alterada(const QString& texto);
    void saiu_da_actividade();
    // The RAD panel's choice of that row (none when it is outside the list), then back.
    void aceita_rad(int linha);
    void volta_do_rad();

    QLineEdit* m_actividade = nullptr; // the economic activity, whose leaving is answered
    QGroupBox* m_painel_rad = nullptr;
    app::GrelhaMarcavel* m_rad = nullptr;
    QSize m_tamanho_normal;
    AbreCriacaoEan m_cria_ean;
};

// Opens the screen as a window of its own, deleted when closed; cria_ean is what "Sim" to the
// EAN question on "&Sair" calls. Null when the database could not be opened (the user was told).
frm_mancli* abre_frm_mancli(AbreCriacaoEan cria_ean = {});

} // namespace quorvel::sdd
