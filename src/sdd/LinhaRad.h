#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace quorvel::sdd {

// A RAD line: exactly 103 characters (its end not counted), 18 fields.
inline constexpr qsizetype tamanho_linha_rad = 103;
inline constexpr int campos_linha_rad = 18;

// Where each field of a RAD line lies (0-based start, length), in the order of the RAD
// table's columns: HDT, TIP_ACT, DES_ACT, ORIG_ACT, ID_CRED, CODBAN, NUM_AUT, SEQ_ACT,
// CODOPER, MONT_MAX, CODMOEDA, DT_LIM, NIBDEV, INDESTR, MODENV, DHMSG, CODRESP, NRIDRESP.
struct CampoRad {
    qsizetype inicio;
    qsizetype tamanho;
};
const std::array<CampoRad, campos_linha_rad>& campos_rad();

// Field numbers (0-based) within a cut line.
namespace campo_rad {
inline constexpr int orig_act = 3;
inline constexpr int id_cred = 4;
inline constexpr int codban = 5;
inline constexpr int num_aut = 6;
inline constexpr int seq_act = 7;
inline constexpr int codoper = 8;
inline constexpr int mont_max = 9;
inline constexpr int codmoeda = 10;
inline constexpr int dt_lim = 11;
inline constexpr int nibdev = 12;
} // namespace campo_rad

// The 18 fields of a line as text (each byte through the Windows-1252 codec), uncut and
// unconverted otherwise. A shorter line gives shorter or empty fields.
QStringList corta_linha_rad(QByteArrayView linha);

// The first line of a file that holds a control byte (a binary file), or nothing. Fails
// (false, with the reason in erro) when the file cannot be read. With completas, also counts the
// lines of exactly tamanho_linha_rad characters (of a file without a control byte).
bool procura_controlo(const QString& caminho, std::optional<qint64>& linha, QString& erro,
                      qint64* completas = nullptr);

// "O ficheiro <nome> não é um ficheiro de texto: a linha <n> tem caracteres de controlo."
QString texto_ficheiro_binario(const QString& nome, qint64 linha);

// What "Consultar Ficheiro" lists of a file: one row per 103-character line (its 18 fields, for
// columns 1 to 18 of the list); each other line is named to the user (" INCOMPLETA. NÃO VAI SER
// LISTADA!"). A binary or unreadable file is told to the user and lists nothing.
struct ListagemRad {
    std::vector<QStringList> linhas;
    qint64 lidas = 0;
    bool ok = true;
};
ListagemRad TrataLinha(const QString& caminho);

} // namespace quorvel::sdd
