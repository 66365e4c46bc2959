#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace quorvel::files {

// PS2 order files: fixed records of 80 single-byte characters, each followed by CR LF
// (added by the writer, not by the builders below).
inline constexpr qsizetype tamanho_registo_ps2 = 80;
inline constexpr qsizetype tamanho_linha_ps2 = 82;

// Largest trailer total, in cents (99 999 999 999,99).
inline constexpr qint64 total_maximo_centimos_ps2 = 9999999999999LL;

// The writers' refusal when the total does not fit the trailer.
inline const QString total_excedido_ps2 = QStringLiteral("Total de importâncias maior que o permitido.");

// The refusal of one amount that does not fit its field.
inline const QString importancia_excedida_ps2 =
    QStringLiteral("Importância superior ao máximo permitido (99 999 999 999,99).");

// Whether an amount in cents fits a 13-digit amount field (0 to 99 999 999 999,99).
bool importancia_cabe_ps2(qint64 centimos);
// Amount in cents as 13 digits ("0000000123450" for 1 234,50); an amount that does not fit
// (see importancia_cabe_ps2) gives an empty field, so a record built from it is short and
// never passes for a good one.
QByteArray campo_importancia_ps2(qint64 centimos);
// a + b without overflow: past the largest qint64 it stays there (a total that large is
// refused anyway).
qint64 soma_centimos(qint64 a, qint64 b);

// Field values of a header record as the screens give them (numbers already digits).
struct CabecalhoPS2 {
    QString codope;
    QString banco;
    QString balcao;
    QString conta;
    QString ckdg;
    QString moeda = QStringLiteral("EUR");
    QString data; // YYYYMMDD
    QString nome; // trimmed, cut to 20, blank-padded
};

struct DetalhePS2 {
    QString codope;
    QString banco;
    QString balcao;
    QString conta;
    QString ckdg;
    qint64 importancia = 0; // cents
    QString referencia1; // 20 characters, blank-padded
    QString referencia2; // 15 characters, blank-padded
};

struct TotalPS2 {
    QString codope;
    qint64 quantidade = 0; // detail records written
    qint64 total = 0;      // sum of their amounts, in cents
};

// The 80 bytes (Windows-1252) of each record; numbers are left-padded with "0", texts
// blank-padded, and the record right-padded with "0" to 80.
QByteArray registo_cabecalho_ps2(const CabecalhoPS2& c);
QByteArray registo_detalhe_ps2(const DetalhePS2& d);
QByteArray registo_total_ps2(const TotalPS2& t);

// Field at 1-based position inicio with comprimento bytes; cut (possibly empty) when the
// record is shorter.
QByteArrayView campo_ps2(QByteArrayView registo, qsizetype inicio, qsizetype comprimento);

// Fields of each record by position; the views point into the record given.
struct CamposCabecalhoPS2 {
    QByteArrayView formato, tipo, codope, sc, sr, banco, balcao, conta, ckdg, moeda, data, nome;
};
struct CamposDetalhePS2 {
    QByteArrayView formato, tipo, codope, sc, sr, banco, balcao, conta, ckdg, importancia,
        referencia1, referencia2;
};
struct CamposTotalPS2 {
    QByteArrayView formato, tipo, codope, sc, sr, quantidade, total;
};
CamposCabecalhoPS2 le_cabecalho_ps2(QByteArrayView registo);
CamposDetalhePS2 le_detalhe_ps2(QByteArrayView registo);
CamposTotalPS2 le_total_ps2(QByteArrayView registo);

// The ordering party's name of a header: trailing "0" characters become blanks and the
// result is trimmed (the editor writes the name straight before the "0" filler).
QString nome_cabecalho_ps2(QByteArrayView registo);

// Whether a field holds decimal digits only (and is not empty).
bool so_digitos_ps2(QByteArrayView campo);
// Value of an all-digit field (amounts in cents, counts); 0 and ok false otherwise.
qint64 valor_digitos_ps2(QByteArrayView campo, bool* ok = nullptr);

} // namespace quorvel::files
