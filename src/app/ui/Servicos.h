#pragma once

#include <QColor>
#include <QString>

class QAbstractButton;
class QWidget;

namespace quorvel::app {

// Colour of a Windows colour value (0x00BBGGRR), as the network colours are kept.
QColor cor_windows(int valor);

// Shows, enables and focuses a control; a control that cannot take the focus is left alone.
void foca_controlo(QWidget* controlo);

// Brings one panel of a screen to the front. Named controls whose direct parent is the
// panel are enabled, every other named control of the window is disabled (nested frames
// stay enabled, their contents not). A control whose "tag" property contains "focus" or
// "default" is remembered (the last one wins) and used when the matching argument is null.
void activa_painel(QWidget* painel, QAbstractButton* botao_por_omissao = nullptr,
                   QWidget* controlo_com_foco = nullptr);

// Data screens register themselves under their three-character code when they open and
// whenever they become the active window: the code is then janela_activa, and the main
// window closes that screen before it opens another. A screen lets go when it closes
// (janela_activa is cleared when it still names it, and, when ecra is given, only when the
// code is still that screen's: a screen that goes late never lets go of a newer one). These
// two alone write janela_activa.
void regista_ecra_dados(const QString& codigo, QWidget* ecra);
void larga_ecra_dados(const QString& codigo, const QWidget* ecra = nullptr);
QWidget* ecra_dados(const QString& codigo);

// Places a screen in the middle of the window it opens over (or of the screen), so that it
// never opens at the corner, over the menus, where no window manager places it.
void centra_janela(QWidget* janela, const QWidget* sobre = nullptr);

// Paints a label or a frame caption in the given colour.
void pinta_texto(QWidget* w, const QColor& cor);

// Paints a label white on the given colour, as the captions of the NIB fields are.
void pinta_fundo(QWidget* w, const QColor& cor);

} // namespace quorvel::app
