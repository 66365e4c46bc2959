#include "sdd/ui/GrelhaRad.h"

#include "app/Estado.h"
#include "app/ui/GrelhaMarcavel.h"
#include "app/ui/Servicos.h"
#include "sdd/Rad.h"

#include <QHeaderView>

namespace quorvel::sdd {

void formata_grid_rad(app::GrelhaMarcavel* grelha) {
    grelha->define_cor_cabecalho(app::cor_windows(app::estado().cor_titulos));
    grelha->define_colunas(cabecalhos_rad());
    grelha->define_linhas({});
    grelha->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
}

bool CarregaGridBD(app::GrelhaMarcavel* grelha, db::clsBaseDados& bd) {
    bool ok = false;
    grelha->define_linhas(linhas_rad(bd, &ok));
    return ok;
}

} // namespace quorvel::sdd
