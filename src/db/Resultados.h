#pragma once

// Results of the data routines (LE_*, GRAVA_*, ELIMINA_*, ActivaEmpresa).
namespace quorvel::db {

inline constexpr int dados_feito = 1;
inline constexpr int dados_nao_encontrado = -9;
inline constexpr int dados_falha = 9;

} // namespace quorvel::db
