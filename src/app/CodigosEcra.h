#pragma once

#include <QString>

// The three-character codes under which each data screen registers itself in janela_activa
// while it is open.
namespace quorvel::app::codigo_ecra {

inline const QString editor = QStringLiteral("025");
inline const QString clientes = QStringLiteral("040");
inline const QString fornecedores = QStringLiteral("041");
inline const QString pessoal = QStringLiteral("042");
inline const QString validacao = QStringLiteral("043");
inline const QString ordens_cobranca = QStringLiteral("044");
inline const QString ordens_fornecedores = QStringLiteral("047");
inline const QString ordens_salarios = QStringLiteral("049");

} // namespace quorvel::app::codigo_ecra
