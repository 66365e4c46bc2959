/*
 * Runs the "referencia" command: it accepts a creditor of 1 to 6 digits, passes the reference and
 * the creditor to sdd::normaliza_referencia and prints the result, treating an empty result as a
 * reference that cannot be normalised.
 */
#include "cli/Referencia.h"

#include "app/Texto.h"
#include "cli/Saida.h"
#include "cli/Validar.h"
#include "sdd/Referencias.h"

namespace quorvel::cli {

namespace {
constexpr qsizetype maximo_credor = 6;
}

int comando_referencia(const QStringList& args) {
    if (args.size() != 2)
        return erro_uso(QStringLiteral("referencia precisa de CREDOR e REFERENCIA"));
    const QString credor = args[0].trimmed();
    // The creditor is trimmed first, so " 123456 " passes; "1234567" or "12a4" is a usage error.
    // The reference itself is passed untrimmed.
    if (credor.isEmpty() || credor.size() > maximo_credor || !app::e_numerico(credor))
        return erro_uso(QStringLiteral("CREDOR deve ter de 1 a 6 algarismos"));
    const QString normalizada = sdd::normaliza_referencia(args[1], credor);
    if (normalizada.isEmpty()) {
        escreve(stderr, QStringLiteral("quorvel-cli: Não foi possível normalizar a referência introduzida.") +
                            QStringLiteral(" A referência deve ser constituída por algarismos.\n"));
        return saida_com_errados;
    }
    escreve(stdout, normalizada + u'\n');
    return saida_ok;
}

} // namespace quorvel::cli
