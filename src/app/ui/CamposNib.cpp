/*
 * Keeps the four NIB line edits of one panel in step. The constructor limits each field to digits
 * and a set length, puts this object in as an event filter on each, and moves the focus on when a
 * field fills. On FocusOut the filter calls saiu, which zero-fills that field and, for a group
 * bank, sets the branch to "0000". preenche runs saiu over all four fields in order. The filter
 * never stops an event.
 */
#include "app/ui/CamposNib.h"

#include "app/Texto.h"
#include "app/ui/Campos.h"
#include "app/ui/Servicos.h"

#include <QEvent>
#include <QLineEdit>

namespace quorvel::app {

namespace {

struct Campo {
    QLineEdit* campo;
    int tamanho;
};

// Zero-filled to the field's size; an empty field becomes all zeros, which the NIB check
// then names ("Introduza código do banco", "Introduza o número da conta").
QString preenchido(const QString& texto, int tamanho) {
    return lpad(texto.trimmed(), tamanho, u"0");
}

} // namespace

bool banco_do_grupo(const QString& banco) {
    const QString b = banco.trimmed();
    // The text is trimmed first, so " 0903 " passes: four characters, starting with "090", last
    // digit 3 in 1..6. "0900", "0907" and "903" fail.
    return b.size() == 4 && b.startsWith(QStringLiteral("090")) && b[3] >= u'1' && b[3] <= u'6';
}

CamposNib::CamposNib(QLineEdit* banco, QLineEdit* balcao, QLineEdit* conta, QLineEdit* ckdg, OpcoesNib opcoes,
                     QObject* parent)
    : QObject(parent), m_banco(banco), m_balcao(balcao), m_conta(conta), m_ckdg(ckdg), m_opcoes(opcoes) {
    // The sizes here are both the max lengths and the zero-fill widths used in saiu: 4, 4, 11, 2.
    const Campo campos[] = {{banco, 4}, {balcao, 4}, {conta, 11}, {ckdg, 2}};
    for (const Campo& c : campos) {
        aplica_so_digitos(c.campo);
        c.campo->setMaxLength(c.tamanho);
        // Qt runs the filter installed last first, so this one sees each event before the digit
        // filter; since it passes every event on, the digit filter still sees them.
        c.campo->installEventFilter(this);
    }
    // A full field hands the focus to the next one, as typing a NIB goes.
    const auto avanca = [](QLineEdit* de, int tamanho, QLineEdit* para) {
        // textEdited fires only on user edits, not setText, so the zero-filling in saiu never
        // moves the focus. Tying the connection to para drops it when para goes.
        QObject::connect(de, &QLineEdit::textEdited, para, [de, tamanho, para] {
            if (de->text().trimmed().size() >= tamanho)
                foca_controlo(para);
        });
    };
    avanca(banco, 4, balcao);
    avanca(balcao, 4, conta);
    avanca(conta, 11, ckdg);
}

void CamposNib::saiu(QLineEdit* campo) {
    if (campo == m_banco) {
        m_banco->setText(preenchido(m_banco->text(), 4));
        // The check runs after the fill, so typing "901" and leaving makes "0901", which then
        // counts as a group bank and sets the branch.
        if (m_opcoes.balcao_grupo && banco_do_grupo(m_banco->text()))
            m_balcao->setText(QStringLiteral("0000"));
    } else if (campo == m_balcao) {
        if (m_opcoes.preenche_balcao)
            m_balcao->setText(preenchido(m_balcao->text(), 4));
    } else if (campo == m_conta) {
        m_conta->setText(preenchido(m_conta->text(), 11));
    } else if (campo == m_ckdg) {
        m_ckdg->setText(preenchido(m_ckdg->text(), 2));
    }
}

void CamposNib::preenche() {
    // The bank goes before the branch, so a group bank's "0000" is in place before the branch's
    // own fill runs.
    for (QLineEdit* c : {m_banco, m_balcao, m_conta, m_ckdg})
        saiu(c);
}

bool CamposNib::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusOut)
        if (auto* c = qobject_cast<QLineEdit*>(o))
            saiu(c);
    // The base call returns false, so the field still handles its own focus-out.
    return QObject::eventFilter(o, e);
}

} // namespace quorvel::app
