/*
 * Builds and reads PS2 records as Windows-1252 bytes. The three builders share inicio for the
 * first nine bytes, pad numbers with '0' and texts with blanks, and fill the record with '0' up to
 * 80 bytes. The readers slice fixed 1-based positions through campo_ps2 into views that borrow the
 * record. Digit checks and values go eight bytes at a time through the app helpers.
 */
#include "files/RegistoPS2.h"

#include "app/Digitos.h"
#include "app/Encoding.h"
#include "app/Texto.h"

#include <limits>

namespace quorvel::files {

namespace {

QByteArray numero(const QString& valor, int n) {
    return app::para_cp1252(app::lpad(valor, n, u"0"));
}

// Trimmed only when asked, cut to n bytes and blank-padded to n: counted in bytes, so a
// character that becomes '?' never leaves the record short or long.
QByteArray texto(const QString& valor, int n, bool apara) {
    QByteArray b = app::para_cp1252(apara ? valor.trimmed() : valor).left(n);
    b.append(n - b.size(), ' ');
    return b;
}

// Only pads: a record of 80 bytes or more comes back unchanged.
QByteArray completa(QByteArray r) {
    if (r.size() < tamanho_registo_ps2)
        r.append(tamanho_registo_ps2 - r.size(), '0');
    return r;
}

// Bytes 1-9 of every record: "PS2", the type byte, the two-digit operation code, then "000" at
// positions 7-9, read back as sc and sr.
QByteArray inicio(char tipo, const QString& codope) {
    QByteArray r;
    r.reserve(tamanho_registo_ps2);
    r.append("PS2");
    r.append(tipo);
    r.append(numero(codope, 2));
    r.append("000");
    return r;
}

} // namespace

bool importancia_cabe_ps2(qint64 centimos) {
    return centimos >= 0 && centimos <= total_maximo_centimos_ps2;
}

QByteArray campo_importancia_ps2(qint64 centimos) {
    if (!importancia_cabe_ps2(centimos))
        return {};
    // The limit checked above keeps the number within 13 digits, so rightJustified only pads.
    return QByteArray::number(centimos).rightJustified(13, '0');
}

qint64 soma_centimos(qint64 a, qint64 b) {
    qint64 r = 0;
    // On overflow the sign of b picks the side: max plus 1 stays at max, and a negative b clamps
    // to min.
    if (__builtin_add_overflow(a, b, &r))
        return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return r;
}

QByteArray registo_cabecalho_ps2(const CabecalhoPS2& c) {
    QByteArray r = inicio('1', c.codope);
    r.append(numero(c.banco, 4));
    r.append(numero(c.balcao, 4));
    r.append(numero(c.conta, 11));
    r.append(numero(c.ckdg, 2));
    r.append(app::para_cp1252(c.moeda));
    r.append(app::para_cp1252(c.data));
    // Moeda and data are appended unpadded, so they must be exactly 3 and 8 bytes to keep the name
    // at position 42, where le_cabecalho_ps2 and nome_cabecalho_ps2 read it.
    r.append(texto(c.nome, 20, true));
    return completa(std::move(r));
}

QByteArray registo_detalhe_ps2(const DetalhePS2& d) {
    QByteArray r = inicio('2', d.codope);
    r.append(numero(d.banco, 4));
    r.append(numero(d.balcao, 4));
    r.append(numero(d.conta, 11));
    r.append(numero(d.ckdg, 2));
    r.append(campo_importancia_ps2(d.importancia));
    r.append(texto(d.referencia1, 20, false));
    r.append(texto(d.referencia2, 15, false));
    return completa(std::move(r));
}

QByteArray registo_total_ps2(const TotalPS2& t) {
    QByteArray r = inicio('9', t.codope);
    // With the "000" from inicio this fills positions 7-15, so the 14-digit count starts at 16 and
    // the total at 30, as le_total_ps2 reads them.
    r.append("000000");
    r.append(numero(QString::number(t.quantidade), 14));
    r.append(campo_importancia_ps2(t.total));
    return completa(std::move(r));
}

QByteArrayView campo_ps2(QByteArrayView registo, qsizetype inicio, qsizetype comprimento) {
    // Converts to 0-based. A start before 1 or past the end, or a non-positive length, gives an
    // empty view. A 50-byte record with inicio 42 and length 20 gives the 9 bytes 42-50.
    const qsizetype i = inicio - 1;
    if (i < 0 || i >= registo.size() || comprimento <= 0)
        return {};
    return registo.sliced(i, std::min(comprimento, registo.size() - i));
}

CamposCabecalhoPS2 le_cabecalho_ps2(QByteArrayView r) {
    return {campo_ps2(r, 1, 3),  campo_ps2(r, 4, 1),  campo_ps2(r, 5, 2),  campo_ps2(r, 7, 2),
            campo_ps2(r, 9, 1),  campo_ps2(r, 10, 4), campo_ps2(r, 14, 4), campo_ps2(r, 18, 11),
            campo_ps2(r, 29, 2), campo_ps2(r, 31, 3), campo_ps2(r, 34, 8), campo_ps2(r, 42, 20)};
}

CamposDetalhePS2 le_detalhe_ps2(QByteArrayView r) {
    return {campo_ps2(r, 1, 3),  campo_ps2(r, 4, 1),   campo_ps2(r, 5, 2),   campo_ps2(r, 7, 2),
            campo_ps2(r, 9, 1),  campo_ps2(r, 10, 4),  campo_ps2(r, 14, 4),  campo_ps2(r, 18, 11),
            campo_ps2(r, 29, 2), campo_ps2(r, 31, 13), campo_ps2(r, 44, 20), campo_ps2(r, 64, 15)};
}

CamposTotalPS2 le_total_ps2(QByteArrayView r) {
    return {campo_ps2(r, 1, 3), campo_ps2(r, 4, 1),   campo_ps2(r, 5, 2),  campo_ps2(r, 7, 2),
            campo_ps2(r, 9, 1), campo_ps2(r, 16, 14), campo_ps2(r, 30, 13)};
}

QString nome_cabecalho_ps2(QByteArrayView registo) {
    QByteArrayView nome = campo_ps2(registo, 42, 20);
    // Strips the '0' filler back to the last other byte: "ABC" followed by 17 '0' gives "ABC".
    while (!nome.isEmpty() && nome.back() == '0')
        nome.chop(1);
    return app::de_cp1252(nome.toByteArray()).trimmed();
}

bool so_digitos_ps2(QByteArrayView campo) {
    const qsizetype n = campo.size();
    if (n == 0)
        return false;
    const char* p = campo.data();
    if (n < 8) {
        for (char c : campo)
            if (c < '0' || c > '9')
                return false;
        return true;
    }
    // Eight bytes at a time, the last eight overlapping the run before them.
    for (qsizetype i = 0; i + 8 < n; i += 8)
        if (!app::oito_digitos(p + i))
            return false;
    return app::oito_digitos(p + n - 8);
}

qint64 valor_digitos_ps2(QByteArrayView campo, bool* ok) {
    // At most 18 digits keeps the value below 10^18, within qint64, so the accumulation below
    // cannot overflow.
    const bool valido = campo.size() <= 18 && so_digitos_ps2(campo);
    if (ok)
        *ok = valido;
    if (!valido)
        return 0;
    const char* p = campo.data();
    qsizetype i = 0;
    qint64 v = 0;
    // A 13-digit amount takes one eight-digit step, multiplying by 10^8, then five single digits,
    // each shifting by ten.
    for (; campo.size() - i >= 8; i += 8)
        v = v * 100000000 + qint64(app::valor_oito_digitos(p + i));
    for (; i < campo.size(); ++i)
        v = v * 10 + (p[i] - '0');
    return v;
}

} // namespace quorvel::files
