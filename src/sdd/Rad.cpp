/*
 * Supplies the received-authorisation list: 20 fixed headings and the rows that fill them, read
 * from RAD joined to FicheirosRAD on the file's code. Rows come back as trimmed text in the
 * SELECT's column order, so the headings and the coluna_rad numbers only line up while that order
 * is kept.
 */
#include "sdd/Rad.h"

#include "app/Log.h"
#include "db/clsBaseDados.h"
#include "db/Motor.h"

namespace quorvel::sdd {

const QStringList& cabecalhos_rad() {
    // Must follow the SELECT list of linhas_rad column for column. Built once, on the first call.
    static const QStringList c{QStringLiteral("HDT"),
                               QStringLiteral("TIP_ACT"),
                               QStringLiteral("DES_ACT"),
                               QStringLiteral("ORIG_ACT"),
                               QStringLiteral("ID_CRED"),
                               QStringLiteral("CODBAN"),
                               QStringLiteral("NUM_AUT"),
                               QStringLiteral("SEQ_ACT"),
                               QStringLiteral("CODOPER"),
                               QStringLiteral("MONT_MAX"),
                               QStringLiteral("CODMOEDA"),
                               QStringLiteral("DT_LIM"),
                               QStringLiteral("NIBDEV"),
                               QStringLiteral("INDEST/R"),
                               QStringLiteral("MODENV"),
                               QStringLiteral("DHMSG"),
                               QStringLiteral("CODRESP"),
                               QStringLiteral("NRIDRESP"),
                               QStringLiteral("NOME DO FICHEIRO"),
                               QStringLiteral("DATA DE TRANFERÊNCIA")};
    return c;
}

std::vector<QStringList> linhas_rad(db::clsBaseDados& bd, bool* ok) {
    // In the order the rows arrived.
    const QString sql =
        QStringLiteral("SELECT rad.hdt,rad.tip_act, rad.des_act, rad.orig_act, rad.id_cred, rad.codban"
                       ", rad.num_aut,rad.seq_act, rad.codoper,rad.mont_max, rad.codmoeda"
                       ", rad.dt_lim, rad.nibdev, rad.indestr, rad.modenv, rad.dhmsg, rad.codresp "
                       ", rad.nridresp, ficheirosrad.nomefich, ficheirosrad.data from rad, ficheirosrad "
                       " where rad.codigofich=ficheirosrad.codigo order by ") +
        db::sql_ordem_chegada(bd.motor(), QStringLiteral("rad"));
    std::vector<QStringList> linhas;
    auto rs = bd.AbreRecordSet(sql);
    // ok tells only whether the recordset opened; an empty table still sets it true and yields no
    // rows.
    if (ok)
        *ok = rs.has_value();
    // On failure the error number and text are logged and an empty vector returned, which looks
    // like an empty table unless ok was passed.
    if (!rs) {
        app::regista_log(QStringLiteral("Function CarregaGridBD. Erro Nº <") +
                         QString::number(bd.numeroErro()) + QStringLiteral("> - Descrição <") +
                         bd.ultimoErro() + u'>');
        return linhas;
    }
    // count() only presizes the vector; rows are still read until eof.
    linhas.reserve(size_t(rs->count()));
    const int n = rs->fieldCount();
    for (; !rs->eof(); rs->moveNext()) {
        QStringList l;
        l.reserve(n);
        for (int i = 0; i < n; ++i)
            l << rs->field(i).toString().trimmed();
        linhas.push_back(std::move(l));
    }
    return linhas;
}

} // namespace quorvel::sdd
