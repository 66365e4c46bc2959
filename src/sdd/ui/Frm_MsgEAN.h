#pragma once

#include <QDialog>

namespace quorvel::sdd {

// "Atenção": an 11-digit authorisation number whose check digits are wrong. "&Alterar"
// (cmd_alterar) asks for the right check digits, "&Confirmar" (cmd_confirmar) keeps the
// number. The text is lbl_texto.
class Frm_MsgEAN final : public QDialog {
    Q_OBJECT
public:
    explicit Frm_MsgEAN(QWidget* parent = nullptr);

    // Shows the dialog and waits: true when the user chose "&Alterar".
    static bool pergunta_alterar(QWidget* parent);
};

} // namespace quorvel::sdd
