#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace quorvel::sdd {

// What Le_REF gives after a failure.
inline const QString erro_grave = QStringLiteral("ERRO_GRAVE");
// A reference file's lines: at least 60 characters, the reference in characters 40 to 59.
inline constexpr qsizetype tamanho_linha_referencia = 60;
inline constexpr qsizetype inicio_referencia = 39;
inline constexpr qsizetype tamanho_referencia = 20;

// One reference to 9 digits: its first 9 characters when the whole reference is numeric,
// otherwise its first 9 with every character that is not a digit taken as "0"; then
// right-padded with "0" to 9.
QString trata_linha(const QString& referencia);

// The whole content of a reference file as text (its bytes through the Windows-1252 codec);
// "" for a file that does not exist; "ERRO_GRAVE" when it cannot be read (logged as
// "Function Le_REF( Erro nr.").
QString Le_REF(const QString& caminho);

// One row of the converter's list.
struct LinhaReferencia {
    QString nao_normalizada; // "Ref. não Normalizada"
    QString normalizada;     // "Ref. Normalizada": the 9 digits and their check digits
};

// The converter's list built from a text and its counters.
struct CargaReferencias {
    std::vector<LinhaReferencia> linhas;
    int referencias = 0;
    int erros = 0;
    bool formato_valido = true; // false when a short line stopped the loading (already told)
};

// Builds the list. Lines end at CR (a following LF is ignored), LF or the end of the text;
// blank lines are passed over. de_ficheiro: the lines are a reference file's (at least 60
// characters, else "O Ficheiro de Referências não tem um formato válido!" and the loading stops
// keeping the rows before; the reference is characters 40 to 59 without its leading zeros, and
// one of 2 characters or fewer is skipped); otherwise each line is a bare reference, as the
// editing panel leaves them. The check digits are computed when the creditor identification
// (left-padded with "0" to 6) and the 9 digits are numeric; a failure is told naming
// `ficheiro`.
CargaReferencias carrega_referencias(const QString& texto, const QString& id_cred, bool de_ficheiro,
                                     const QString& ficheiro);

// The converted file: one record of 60 characters per row ("1", the creditor identification
// (last 6 of it left-padded with "0"), 21 blanks, the normalised reference (last 11 of it
// left-padded with "0"), the first 20 characters of the trimmed non-normalised reference
// left-padded with "0" to 20, a blank), each ended by CR LF. ok turns false when a character
// has no Windows-1252 byte.
QByteArray registos_referencias(const std::vector<LinhaReferencia>& linhas, const QString& id_cred,
                                bool* ok = nullptr);

// Writes the converted file at destino through a temporary file and a rename; then, when
// TRANSFER/REFERENC/<name of the chosen input> is neither the input nor destino, the same bytes
// there; then a copy of destino in TMP. -1 when written, 0 after a failure (logged as
// "Function grava_REF( Erro nr.", erro says why). The chosen input file is never written.
// With ocupado, destino is a name the program chose: it is taken only when free, and 0 with
// ocupado set tells that another file took it meanwhile (nothing written, nothing logged).
int grava_REF(const QString& destino, const QByteArray& conteudo, const QString& entrada,
              QString* erro = nullptr, bool* ocupado = nullptr);

// The folder of the reference files: <application directory>/TRANSFER/REFERENC.
QString pasta_referencias();

} // namespace quorvel::sdd
