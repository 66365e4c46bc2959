#pragma once

#include <QString>

class QLineEdit;
class QTableWidget;

namespace quorvel::app {

// Lets a field take only digits: typed characters other than "0"-"9" are dropped (editing
// keys such as backspace, delete, arrows, Enter and Tab still work). A paste, by keyboard,
// context menu or middle button, goes in only when the pasted text is digits and blanks,
// and then without the blanks; anything else is refused whole. Text the program sets is
// left alone. Calling it twice on one field is harmless.
void aplica_so_digitos(QLineEdit* campo);

// After leaving the bank field: the network's main bank "0901" always has branch "0000".
void balcao_banco_rede(QLineEdit* banco, QLineEdit* balcao);

// For the currency "EUR" (blanks and case aside) rewrites every row of coluna as a screen
// amount (formata_eur), reading "," as the decimal point; other currencies are left as they
// are.
void formata_eur_grid(QTableWidget* grelha, int coluna, const QString& moeda);

} // namespace quorvel::app
