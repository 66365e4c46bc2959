#pragma once

#include <QString>

class QLineEdit;
class QWidget;

namespace quorvel::banking {

// Where the focus goes after a refused NIB.
enum class FocoNib {
    Nenhum, // left where it is
    Banco,  // the bank field
    Conta,  // the account field
    Widget, // EcraNib::widget_foco, made visible and focused
};

// One screen's four NIB fields and how its check behaves.
struct EcraNib {
    QLineEdit* banco = nullptr;
    QLineEdit* balcao = nullptr;
    QLineEdit* conta = nullptr;
    QLineEdit* ckdg = nullptr;
    bool procura_banco = true;
    FocoNib foco_banco_vazio = FocoNib::Nenhum;      // "Introduza código do banco"
    FocoNib foco_banco_inexistente = FocoNib::Banco; // "Não existe o código de banco"
    FocoNib foco_conta_vazia = FocoNib::Conta;       // "Introduza o número da conta"
    QWidget* widget_foco = nullptr;
    // Name used in the log line of an unexpected fault, e.g. "frm_rec_ord_cob.validaNib".
    QString rotina = QStringLiteral("validaNib");
};

// Checks the NIB typed in a screen's four fields: writes the padded bank, branch and
// account back (the check digits stay as typed); on refusal shows the reason
// (mostra_mensagem(0, …, 1)), moves the focus as configured and returns false.
bool validaNib(const EcraNib& ecra);

// The file editor's check of a dotted NIB (dots removed, no bank lookup). Returns the NIB
// re-built as bbbb.bbbb.aaaaaaaaaaa.cc, or "" after showing the reason; a missing bank or
// account makes csLabel_conta (when given) visible and focused.
QString validaNib1(const QString& nib_pontos, QWidget* csLabel_conta);

// The file editor's check of the dotted NIB typed in txt_conta (fields by position, no bank
// lookup). Returns the re-built dotted NIB, or "" after showing the reason; "NIB
// incorrecto." and a missing account make txt_conta visible (the latter also focuses it).
QString validaNibalt(QLineEdit* txt_conta);

} // namespace quorvel::banking
