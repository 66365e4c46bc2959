#pragma once

#include <QObject>

class QLineEdit;

namespace quorvel::app {

struct OpcoesNib {
    // Leaving the bank field with one of the group's banks (0901 to 0906) sets the branch
    // to "0000".
    bool balcao_grupo = true;
    // Leaving the branch field pads it to 4 with "0" (the bank, account and check digits
    // are always padded).
    bool preenche_balcao = false;
};

// The four NIB fields of a record panel: digits only, limits 4, 4, 11 and 2, the focus
// moving on when a field is full, zero-filling on leaving.
class CamposNib final : public QObject {
    Q_OBJECT
public:
    CamposNib(QLineEdit* banco, QLineEdit* balcao, QLineEdit* conta, QLineEdit* ckdg, OpcoesNib opcoes = {},
              QObject* parent = nullptr);

    // Pads every field as leaving it would.
    void preenche();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void saiu(QLineEdit* campo);

    QLineEdit* m_banco;
    QLineEdit* m_balcao;
    QLineEdit* m_conta;
    QLineEdit* m_ckdg;
    OpcoesNib m_opcoes;
};

// Whether a bank code is one of the group's six (0901 to 0906), which always carry branch
// "0000".
bool banco_do_grupo(const QString& banco);

} // namespace quorvel::app
