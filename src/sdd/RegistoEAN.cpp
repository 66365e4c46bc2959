/*
 * Reads fields of a 60-byte EAN record by 1-based position, and builds a record from screen fields
 * by left-padding each to its width behind a leading "1", then encoding to Windows-1252.
 */
#include "sdd/RegistoEAN.h"

#include "app/Encoding.h"
#include "app/Texto.h"

namespace quorvel::sdd::registo_ean {

QByteArrayView campo(QByteArrayView registo, qsizetype posicao, qsizetype tamanho) {
    const qsizetype inicio = posicao - 1;
    // A start at or before 0, a non-positive length or a start past the end gives an empty view; a
    // field running past the end is clipped.
    if (inicio < 0 || tamanho <= 0 || inicio >= registo.size())
        return {};
    return registo.sliced(inicio, std::min(tamanho, registo.size() - inicio));
}

bool origem_valida(char origem) {
    return origem == 'E' || origem == 'P' || origem == 'T' || origem == 'C';
}

QByteArray monta(const Campos& c) {
    const QString zero = QStringLiteral("0");
    QString texto = QStringLiteral("1");
    texto += app::lpad(c.credor, 6, zero);
    texto += app::lpad(c.banco, 4, zero);
    texto += app::lpad(c.balcao, 4, zero);
    texto += app::lpad(c.conta, 11, zero);
    texto += app::lpad(c.ckdg, 2, zero);
    texto += app::lpad(c.autorizacao, 11, zero);
    texto += app::lpad(c.referencia, 20, zero);
    texto += c.origem;
    return app::para_cp1252(texto);
}

} // namespace quorvel::sdd::registo_ean
