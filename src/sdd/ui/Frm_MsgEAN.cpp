/*
 * Builds the modal "Atenção" dialog about an 11-digit authorisation number with wrong check
 * digits, and a static helper that shows it and turns the outcome into a yes or no. "&Alterar"
 * accepts the dialog and "&Confirmar" rejects it, so the exit code alone carries the choice.
 */
#include "sdd/ui/Frm_MsgEAN.h"

#include "app/ui/Servicos.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel::sdd {

Frm_MsgEAN::Frm_MsgEAN(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Frm_MsgEAN"));
    setWindowTitle(QStringLiteral("Atenção"));
    setModal(true);
    auto* texto = new QLabel(
        QStringLiteral("A referência do devedor que colocou tem os 11 dígitos, mas não tem o check dígito "
                       "correcto! Prima ALTERAR  para inserir a referência com o check dígito correcto ou "
                       "CONFIRMAR  para manter a actual referência."),
        this);
    texto->setObjectName(QStringLiteral("lbl_texto"));
    texto->setWordWrap(true);
    auto* alterar = new QPushButton(QStringLiteral("&Alterar"), this);
    alterar->setObjectName(QStringLiteral("cmd_alterar"));
    auto* confirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    confirmar->setObjectName(QStringLiteral("cmd_confirmar"));
    // The buttons map onto accept and reject, so Escape or closing the window also rejects, which
    // reads as keeping the number.
    connect(alterar, &QPushButton::clicked, this, &QDialog::accept);
    connect(confirmar, &QPushButton::clicked, this, &QDialog::reject);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(alterar);
    botoes->addWidget(confirmar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(texto);
    layout->addLayout(botoes);
    // Only the width is fixed, so the wrapped text decides the height.
    setFixedWidth(460);
}

bool Frm_MsgEAN::pergunta_alterar(QWidget* parent) {
    Frm_MsgEAN dialogo(parent);
    app::centra_janela(&dialogo);
    // exec blocks until a button or close ends the dialog; only Accepted counts as "&Alterar".
    return dialogo.exec() == QDialog::Accepted;
}

} // namespace quorvel::sdd
