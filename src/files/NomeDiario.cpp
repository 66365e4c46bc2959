/*
 * Builds day-series file names and finds the first one absent from a folder by probing names in
 * order with QFileInfo.
 */
#include "files/NomeDiario.h"

#include "app/Estado.h"

#include <QFileInfo>

namespace quorvel::files {

QString nome_diario(const QDate& dia, int numero, const QString& extensao) {
    return dia.toString(QStringLiteral("yyMMdd")) +
           QStringLiteral("%1").arg(numero, 2, 10, QLatin1Char('0')) + extensao;
}

QString primeiro_nome_livre(const QString& pasta, const QString& extensao, int primeiro) {
    QString base = pasta;
    if (!base.isEmpty() && !base.endsWith(u'/') && !base.endsWith(u'\\'))
        base += u'/';
    const QDate dia = app::hoje();
    // Counts up without bound: with 01 and 02 taken and primeiro 1, the third probe returns
    // yymmdd03.
    for (int n = primeiro;; ++n) {
        const QString nome = nome_diario(dia, n, extensao);
        const QFileInfo f(base + nome);
        if (!f.exists() && !f.isSymLink())
            return nome;
    }
}

} // namespace quorvel::files
