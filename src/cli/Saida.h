#pragma once

#include <QString>

#include <cstdio>

namespace quorvel::cli {

// Exit statuses of quorvel-cli.
inline constexpr int saida_ok = 0;
inline constexpr int saida_com_errados = 1;   // done, with faulty records
inline constexpr int saida_erros_graves = 2;  // grave errors in the file
inline constexpr int saida_ilegivel = 3;      // file unreadable or of an unknown format
inline constexpr int saida_nao_executado = 4; // the work could not be carried out
inline constexpr int saida_uso = 64;          // bad arguments
inline constexpr int saida_escrita = 74;      // output cannot be written

// Writes UTF-8 text to a stream. Write errors are found once, at the end (termina_saida).
void escreve(FILE* f, const QString& texto);

// A text on one output line: control characters (a line break in a file name, say) are
// written as \n, \r, \t or \xHH and "\" as "\\", so that no text can start a line of its own.
QString escapa(const QString& texto);

// Flushes standard output. False, with a message on standard error, when it could not be
// written (a full disk, a closed pipe).
bool termina_saida();

} // namespace quorvel::cli
