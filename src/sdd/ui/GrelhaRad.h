#pragma once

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

} // namespace quorvel::sdd
