#include "app/ui/Campos.h"

#include "app/Texto.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTableWidget>

namespace quorvel::app {

namespace {

const QString nome_filtro = QStringLiteral("quorvel_so_digitos");

// A typed or committed text that so_digitos would refuse somewhere. Control characters
// (Enter, Tab, Escape, the editing shortcuts) are not text and pass.
bool recusa(const QString& texto) {
    for (const QChar c : texto)
        if (c.unicode() >= 0x20 && c.unicode() != 0x7f && so_digitos(c.unicode()) == 0)
            return true;
    return false;
}

// Pastes the clipboard's digits when it holds only digits and blanks (a NIB copied with
// its spaces, a number with a line break after it); otherwise pastes nothing.
void cola_digitos(QLineEdit* campo, QClipboard::Mode modo) {
    if (campo->isReadOnly())
        return;
    QString digitos;
    for (const QChar c : QGuiApplication::clipboard()->text(modo)) {
        if (c.isSpace())
            continue;
        if (so_digitos(c.unicode()) == 0 || c.unicode() == 8)
            return;
        digitos.append(c);
    }
    if (!digitos.isEmpty())
        campo->insert(digitos);
}

class FiltroDigitos final : public QObject {
public:
    explicit FiltroDigitos(QLineEdit* campo) : QObject(campo), m_campo(campo) { setObjectName(nome_filtro); }

    bool eventFilter(QObject* alvo, QEvent* e) override {
        if (alvo != m_campo)
            return false;
        switch (e->type()) {
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->matches(QKeySequence::Paste)) {
                cola_digitos(m_campo, QClipboard::Clipboard);
                return true;
            }
            return recusa(k->text());
        }
        case QEvent::InputMethod:
            return recusa(static_cast<QInputMethodEvent*>(e)->commitString());
        case QEvent::ContextMenu:
            mostra_menu(static_cast<QContextMenuEvent*>(e)->globalPos());
            return true;
        case QEvent::MouseButtonRelease:
            // The X11 selection paste.
            if (static_cast<QMouseEvent*>(e)->button() == Qt::MiddleButton) {
                if (QGuiApplication::clipboard()->supportsSelection())
                    cola_digitos(m_campo, QClipboard::Selection);
                return true;
            }
            return false;
        default:
            return false;
        }
    }

private:
    // The field's own menu, with its paste action sent through the digit check. The action
    // is known by its connection to QLineEdit::paste, whatever language the menu is in.
    void mostra_menu(const QPoint& onde) {
        QMenu* menu = m_campo->createStandardContextMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        QLineEdit* campo = m_campo;
        for (QAction* a : menu->actions()) {
            // Qt has made this connection both with and without the signal's argument.
            bool colar = QObject::disconnect(a, &QAction::triggered, campo, &QLineEdit::paste);
            colar = QObject::disconnect(a, SIGNAL(triggered()), campo, SLOT(paste())) || colar;
            if (colar)
                QObject::connect(a, &QAction::triggered, campo,
                                 [campo] { cola_digitos(campo, QClipboard::Clipboard); });
        }
        menu->popup(onde);
    }

    QLineEdit* m_campo;
};

} // namespace

void aplica_so_digitos(QLineEdit* campo) {
    if (!campo || campo->findChild<QObject*>(nome_filtro, Qt::FindDirectChildrenOnly))
        return;
    campo->installEventFilter(new FiltroDigitos(campo));
    // Dropped text would bypass the filter.
    campo->setAcceptDrops(false);
}

void balcao_banco_rede(QLineEdit* banco, QLineEdit* balcao) {
    if (banco && balcao && banco->text().trimmed() == u"0901")
        balcao->setText(QStringLiteral("0000"));
}

void formata_eur_grid(QTableWidget* grelha, int coluna, const QString& moeda) {
    if (!grelha || coluna < 0 || coluna >= grelha->columnCount())
        return;
    if (moeda.trimmed().compare(u"EUR", Qt::CaseInsensitive) != 0)
        return;
    QString texto;
    for (int linha = 0; linha < grelha->rowCount(); ++linha) {
        QTableWidgetItem* item = grelha->item(linha, coluna);
        texto = item ? item->text() : QString();
        texto.replace(u',', u'.');
        const QString novo = formata_eur(le_numero(texto));
        if (!item)
            grelha->setItem(linha, coluna, new QTableWidgetItem(novo));
        else if (item->text() != novo)
            item->setText(novo);
    }
}

} // namespace quorvel::app
