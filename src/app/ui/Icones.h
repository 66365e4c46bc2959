#pragma once

#include <QIcon>
#include <QPixmap>

namespace quorvel::app {

enum class FormaIcone { Documento, BaseDados, Criacao, Conversor, Ajuda, Informacao, Sair };

// Tool-bar pictures, drawn rather than shipped so they stay sharp at any scale.
QIcon icone(FormaIcone forma, QChar letra = QChar(), const QColor& cor = QColor(40, 80, 140));

// The product mark shown in the middle of the main window.
QPixmap marca_quorvel();

} // namespace quorvel::app
