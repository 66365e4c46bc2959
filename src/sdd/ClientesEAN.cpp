/*
 * Lists a company's clients for the EAN creation screen and builds each client's EAN record.
 * clientes_ean reads the active company's clients in code order. It joins the four bank fields
 * into a NIB after zero-filling them to widths 4, 4, 11 and 2, and normalises the internal
 * reference under the creditor identification. registo_cliente_ean splits that NIB back at the
 * same widths and hands the fields, with the normalised reference, to registo_ean::monta.
 */
#include "sdd/ClientesEAN.h"

#include "app/Encoding.h"
#include "app/Log.h"
#include "app/Texto.h"
#include "db/clsBaseDados.h"
#include "db/EmpresaActiva.h"
#include "sdd/Referencias.h"
#include "sdd/RegistoEAN.h"

namespace quorvel::sdd {

namespace {
constexpr qsizetype digitos_autorizacao = 11;
constexpr qsizetype digitos_referencia = 9;
} // namespace

std::vector<ClienteEAN> clientes_ean(db::clsBaseDados& bd, const db::EmpresaActiva& empresa, bool* ok) {
    std::vector<ClienteEAN> r;
    if (ok)
        *ok = true;
    auto rs = bd.AbreRecordSet(QStringLiteral("Select codigo, nome, referencia1, banco, balcao, conta, chdgt "
                                              "from clientes where codigoempr=? order by codigo"),
                               {empresa.numero()});
    // A failed query gives an empty list and sets *ok to false. The log line keeps the screen
    // routine's name.
    if (!rs) {
        app::regista_log(QStringLiteral("SUB frm_geraean.CarregaGridClientes ( Erro nr.") +
                         QString::number(bd.numeroErro()) + QStringLiteral(" - ") + bd.ultimoErro() + u')');
        if (ok)
            *ok = false;
        return r;
    }
    const QString zero = QStringLiteral("0");
    const QString id_cred = empresa.id_cred.trimmed();
    r.reserve(size_t(rs->count()));
    for (db::Recordset& c = *rs; !c.eof(); c.moveNext()) {
        ClienteEAN cli;
        cli.codigo = c.field(0).toString().trimmed();
        cli.nome = c.field(1).toString();
        // The split in registo_cliente_ean at offsets 4, 8 and 19 relies on these widths. Example:
        // bank "35", branch "12", account "123" and check "7" give "0035", "0012", "00000000123"
        // and "07".
        cli.nib = app::lpad(c.field(3).toString().trimmed(), 4, zero) +
                  app::lpad(c.field(4).toString().trimmed(), 4, zero) +
                  app::lpad(c.field(5).toString().trimmed(), 11, zero) +
                  app::lpad(c.field(6).toString().trimmed(), 2, zero);
        cli.referencia = normaliza_referencia(c.field(2).toString(), id_cred);
        r.push_back(std::move(cli));
    }
    return r;
}

QString registo_cliente_ean(const ClienteEAN& cliente, const QString& id_cred, const QString& origem) {
    const QString numero = cliente.referencia.trimmed();
    // Only a normalised reference of exactly 11 digits yields a record; anything else gives "".
    if (numero.size() != digitos_autorizacao || !app::e_numerico(numero))
        return {};
    registo_ean::Campos c;
    c.credor = id_cred.trimmed();
    c.banco = cliente.nib.left(4);
    c.balcao = cliente.nib.mid(4, 4);
    c.conta = cliente.nib.mid(8, 11);
    c.ckdg = cliente.nib.mid(19);
    c.autorizacao = numero;
    // Origins "T" and "C" leave the reference null. Any other origin, including codes not listed,
    // takes the first 9 digits.
    const bool sem_referencia = origem == QLatin1String("T") || origem == QLatin1String("C");
    c.referencia = sem_referencia ? QString() : numero.left(digitos_referencia);
    c.origem = origem;
    // The record built by monta is turned back into text through the Windows-1252 codec.
    return app::de_cp1252(registo_ean::monta(c));
}

} // namespace quorvel::sdd
