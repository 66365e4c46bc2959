#pragma once

#include <QByteArrayView>
#include <QString>

namespace quorvel::files {

// The file choice's filter of the validation and editor screens.
QString filtro_ficheiros_banco();

// Makes a path the file in hand (estado().ficheiro_corrente and its name).
void define_ficheiro_corrente(const QString& caminho);

// Results of the recognition.
inline constexpr int formato_reconhecido = 1;
inline constexpr int formato_desconhecido = 0;
inline constexpr int ficheiro_curto = 7; // an EAN file shorter than one record
inline constexpr int falha_reconhecimento = 9;

struct Reconhecido {
    int resultado = 0;                       // 1, 0, 7 or 9 as pesquisa_ref
    QString formato = QStringLiteral("???"); // "PS2", "EAN" or "???"
    QString codope;                          // PS2: positions 5-6 of the first record
};
// Recognition from the first (up to) 240 bytes of a file.
Reconhecido reconhece(QByteArrayView amostra);

// Recognises the format of the file in hand from its first 240 bytes: sets
// estado().formato_ficheiro ("PS2", "EAN" or "???") and, for PS2, hands the header operation
// code over through codope_cabecalho (when given), for the validation that follows.
// 1 recognised, 0 not recognised, 7 too short (EAN), 9 fault (logged).
int pesquisa_ref(QString* codope_cabecalho = nullptr);

} // namespace quorvel::files
