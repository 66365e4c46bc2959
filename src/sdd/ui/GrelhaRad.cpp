/*
 * Lays out and fills a received-authorisation list, and turns its chosen row into what a record
 * panel takes. formata_grid_rad must run before CarregaGridBD, because loading only replaces the
 * rows and relies on the columns already set. escolhe_rad then reads cells by the coluna_rad
 * indices.
 */
#include "sdd/ui/GrelhaRad.h"

#include "app/Estado.h"
#include "app/Mensagens.h"
#include "app/Texto.h"
#include "app/ui/GrelhaMarcavel.h"
#include "app/ui/Servicos.h"
#include "sdd/Rad.h"

#include <QHeaderView>

namespace quorvel::sdd {

void formata_grid_rad(app::GrelhaMarcavel* grelha) {
    grelha->define_cor_cabecalho(app::cor_windows(app::estado().cor_titulos));
    grelha->define_colunas(cabecalhos_rad());
    // An empty row set removes any rows left from an earlier load.
    grelha->define_linhas({});
    grelha->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
}

bool CarregaGridBD(app::GrelhaMarcavel* grelha, db::clsBaseDados& bd) {
    bool ok = false;
    // linhas_rad reports success through ok; the rows it returns replace the list's rows in either
    // case.
    grelha->define_linhas(linhas_rad(bd, &ok));
    return ok;
}

std::optional<EscolhaRad> escolhe_rad(const app::GrelhaMarcavel* grelha, const QString& titulo_pergunta,
                                      const QString& titulo_aviso) {
    if (grelha->linhas() == 0)
        return std::nullopt;
    int linha = grelha->linha_marcada();
    if (linha < 0)
        linha = grelha->currentIndex().isValid() ? grelha->currentIndex().row() : 0;
    EscolhaRad e;
    const QString numero = grelha->valor(linha, coluna_rad::num_aut).trimmed();
    // A NUM_AUT with any non-digit leaves the reference empty instead of failing.
    if (!numero.isEmpty() && app::e_numerico(numero))
        e.referencia = numero;
    // Any answer but Yes returns the reference alone, with com_nib left false.
    if (app::pergunta(QStringLiteral("Pretende importar NIB do devedor?"), titulo_pergunta) != app::Resposta::Sim)
        return e;
    const QString nib = grelha->valor(linha, coluna_rad::nibdev).trimmed();
    // A 21-digit NIB splits as 4 + 4 + 11 + 2: characters 0–3 bank, 4–7 branch, 8–18 account,
    // 19–20 check digits.
    if (nib.size() == 21 && app::e_numerico(nib)) {
        e.com_nib = true;
        e.banco = nib.mid(0, 4);
        e.balcao = nib.mid(4, 4);
        e.conta = nib.mid(8, 11);
        e.chdgt = nib.mid(19, 2);
    } else {
        app::pergunta(QStringLiteral("O NIB do devedor não está preenchido na Base de Dados RAD."), titulo_aviso,
                      app::Botoes::Ok, app::Icone::Informacao);
    }
    return e;
}

} // namespace quorvel::sdd
