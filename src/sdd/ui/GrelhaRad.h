#pragma once

#include <QString>

#include <optional>

namespace quorvel::app {
class GrelhaMarcavel;
}
namespace quorvel::db {
class clsBaseDados;
}

namespace quorvel::sdd {

// Lays a list out as the received-authorisation list (the marker and the 20 columns of
// cabecalhos_rad, headings bold white on the network's title colour, resizable); its rows
// are removed.
void formata_grid_rad(app::GrelhaMarcavel* grelha);

// Fills a list laid out by formata_grid_rad with every received authorisation. False when
// the query failed (logged; the list stays empty).
bool CarregaGridBD(app::GrelhaMarcavel* grelha, db::clsBaseDados& bd);

// What "&Ok" of a received-authorisation list gives a record panel.
struct EscolhaRad {
    QString referencia; // NUM_AUT when it is all digits, else "" (both reference fields take it)
    bool com_nib = false; // the user asked for the debtor's NIB and the row has one
    QString banco, balcao, conta, chdgt;
};

// The authorisation chosen in the list (the marked row, else the current one, else the
// first): its reference, and, after "Pretende importar NIB do devedor?" (titled
// titulo_pergunta) answered Yes, its NIB, or the notice "O NIB do devedor não está preenchido
// na Base de Dados RAD." (titled titulo_aviso) when it has none. nullopt for an empty list.
std::optional<EscolhaRad> escolhe_rad(const app::GrelhaMarcavel* grelha, const QString& titulo_pergunta,
                                      const QString& titulo_aviso);

} // namespace quorvel::sdd
