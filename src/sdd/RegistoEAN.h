#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace quorvel::sdd {

// One debit authorisation of an EAN file: 60 Windows-1252 bytes, written as a line
// ended by CR LF (62 bytes); no header or trailer record.
namespace registo_ean {

inline constexpr qsizetype comprimento = 60;
inline constexpr qsizetype comprimento_linha = comprimento + 2;

// Field at 1-based byte position `posicao`, clipped to the record (empty past its end).
QByteArrayView campo(QByteArrayView registo, qsizetype posicao, qsizetype tamanho);

inline QByteArrayView tipo(QByteArrayView r) { return campo(r, 1, 1); }
inline QByteArrayView credor(QByteArrayView r) { return campo(r, 2, 6); }
inline QByteArrayView nib(QByteArrayView r) { return campo(r, 8, 21); }
inline QByteArrayView banco(QByteArrayView r) { return campo(r, 8, 4); }
inline QByteArrayView balcao(QByteArrayView r) { return campo(r, 12, 4); }
inline QByteArrayView conta(QByteArrayView r) { return campo(r, 16, 11); }
inline QByteArrayView ckdg(QByteArrayView r) { return campo(r, 27, 2); }
// Authorisation number: the 9-digit reference and its 2 check digits.
inline QByteArrayView autorizacao(QByteArrayView r) { return campo(r, 29, 11); }
// The debtor's reference ("referência antiga"); twenty zeros for origins "T" and "C".
inline QByteArrayView referencia(QByteArrayView r) { return campo(r, 40, 20); }
// "E", "P", "T" or "C".
inline QByteArrayView origem(QByteArrayView r) { return campo(r, 60, 1); }

// Whether an origin code is one of "E", "P", "T", "C".
bool origem_valida(char origem);

// The fields of a record as the screens hold them.
struct Campos {
    QString credor;
    QString banco;
    QString balcao;
    QString conta;
    QString ckdg;
    QString autorizacao;
    QString referencia;
    QString origem;
};

// The record of those fields, each left-padded with "0" to its width (never cut) and the
// origin as it stands, in Windows-1252; 60 bytes when every field fits, without CR LF.
QByteArray monta(const Campos& campos);

} // namespace registo_ean

} // namespace quorvel::sdd
