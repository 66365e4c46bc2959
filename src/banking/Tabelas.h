#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

namespace quorvel::banking {

// Opens the terminal database quietly and loads the three reference tables (banks,
// operation codes, group banks, in that order). A database that cannot be opened is only
// logged ("Erro acesso BD Tabelas Gerais!") and nothing is loaded; the result is 1 either
// way. 0 only after an unexpected fault, which is shown and logged.
int abre_tabelas_geral();

// The three loaders in their start-up order (banks, operation codes, group banks), without
// the database check of abre_tabelas_geral: for work done without the main window. False
// when any of them could not be loaded (each loader has shown why).
bool carrega_tabelas();

// Load <application directory>/tbcodban.dat into tabela_bancos (at most 500 rows: code,
// two blanks, rest of the line). 1 when at least one row was loaded; otherwise shows
// "Tabela de bancos sem informação" and returns 0 (a missing or unreadable file included).
int CARREGA_BANCOS();
// The same for TBBANVRZ.dat into tabela_bancos_grupo (code, two blanks, 40-character name;
// LF characters inside a line are dropped first).
int CARREGA_BANCOS_VRZ();
// Loads tbcodope.dat into tabela_codope (code, two blanks, 40-character description).
// 1 with at least one row; a missing file is reported and gives 1 with an empty table; an
// empty or unreadable one shows "Tabela de codigos de operação sem informação" and gives 0.
int CARREGA_CODOPE();

// Whether a bank code, left-padded with "0" to 4, is the code of one of rows 1 to 499 of
// the bank table. No message.
bool existe_banco(QStringView banco);
// existe_banco for a record's bank field as bytes, for the validators' quick path: true only
// when the field is exactly four ASCII digits and existe_banco would say so. False means
// "not known here": check it the full way.
bool existe_banco_digitos(QByteArrayView banco);

// 1 when the bank (left-padded to 4) is in rows 1 to 499 of the bank table and, unless
// esperado is "GRUPOVRZ", "??" or "????", equals esperado; otherwise records the reason in
// the validation error list and returns 0.
int valida_banco(QStringView banco, QStringView esperado);
// 1 when the bank (left-padded to 4) is in the group bank table; otherwise records the
// list of the group's codes and returns 0.
int valida_bancoVRZ(QStringView banco);
// 1 when the branch field is all digits; otherwise records "Importancia com caracteres", 0.
int valida_balcao_vrz(QStringView balcao);
// Header (tipo "1"): 1 when the trimmed code, left-padded to 2, is in the operation-code
// table. Other kinds: 1 when the code equals the header's (codope_cabecalho of the running
// validation). Otherwise records the reason and returns 0.
int valida_codps2(QStringView codigo, QStringView tipo);

// The number of records of that length in the file, when it exists and its length is a
// whole number of them; otherwise reports the problem and returns nothing.
std::optional<qint64> numero_registos_ficheiro(qint64 comprimento, const QString& caminho);

} // namespace quorvel::banking
