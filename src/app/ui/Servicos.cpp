/*
 * Holds shared helpers for the screens. The first part is a registry of open data screens keyed by
 * code, which also maintains the application state's janela_activa. The rest are widget helpers
 * that colour labels, focus controls, switch the enabled panel of a window and centre windows.
 * Registry entries are QPointer, so a destroyed screen reads back as null rather than as a
 * dangling pointer. activa_painel paints group-box captions with the label colour that cor_windows
 * converts from the state.
 */
#include "app/ui/Servicos.h"

#include "app/Estado.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QScreen>
#include <QGroupBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QHash>
#include <QPointer>
#include <QWidget>

namespace quorvel::app {

namespace {
// A function-local static, built on first use whatever the order in which other statics are
// initialised.
QHash<QString, QPointer<QWidget>>& ecras() {
    static QHash<QString, QPointer<QWidget>> m;
    return m;
}
} // namespace

void regista_ecra_dados(const QString& codigo, QWidget* ecra) {
    ecras().insert(codigo, ecra);
    estado().janela_activa = codigo;
}

// An entry whose pointer is already null (screen destroyed) does not block removal. When ecra is
// null the entry is left in place and only janela_activa is touched.
void larga_ecra_dados(const QString& codigo, const QWidget* ecra) {
    if (ecra) {
        const QPointer<QWidget> registado = ecras().value(codigo);
        if (registado && registado != ecra)
            return; // another screen of the same code opened since
        ecras().remove(codigo);
    }
    auto& e = estado();
    if (!codigo.isEmpty() && e.janela_activa == codigo)
        e.janela_activa.clear();
}

// Null for an unknown code or a screen that has been destroyed.
QWidget* ecra_dados(const QString& codigo) { return ecras().value(codigo); }

// Example: 0x00FF8000 gives red 0x00, green 0x80, blue 0xFF.
QColor cor_windows(int valor) { return QColor(valor & 0xFF, (valor >> 8) & 0xFF, (valor >> 16) & 0xFF); }

void foca_controlo(QWidget* controlo) {
    if (!controlo)
        return;
    // Shown and enabled first, because Qt gives no focus to a hidden or disabled widget.
    controlo->setVisible(true);
    controlo->setEnabled(true);
    if (controlo->focusPolicy() != Qt::NoFocus)
        controlo->setFocus(Qt::OtherFocusReason);
}

void pinta_texto(QWidget* w, const QColor& cor) {
    if (!w)
        return;
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, cor);
    w->setPalette(p);
}

void pinta_fundo(QWidget* w, const QColor& cor) {
    if (!w)
        return;
    QPalette p = w->palette();
    p.setColor(QPalette::Window, cor);
    p.setColor(QPalette::WindowText, Qt::white);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void activa_painel(QWidget* painel, QAbstractButton* botao_por_omissao, QWidget* controlo_com_foco) {
    if (!painel)
        return;
    QWidget* janela = painel->window();
    QWidget* foco = nullptr;
    QAbstractButton* por_omissao = nullptr;
    // Unnamed widgets and Qt's internal ones (names starting "qt_") are left untouched. The panel
    // and its ancestors are skipped, so disabling a container never disables the panel inside it.
    const auto controlos = janela->findChildren<QWidget*>();
    for (QWidget* w : controlos) {
        const QString nome = w->objectName();
        if (nome.isEmpty() || nome.startsWith(QStringLiteral("qt_")) || w == painel || w->isAncestorOf(painel))
            continue;
        if (w->parentWidget() == painel) {
            w->setEnabled(true);
            const QString tag = w->property("tag").toString();
            if (tag.contains(QStringLiteral("focus")))
                foco = w;
            if (tag.contains(QStringLiteral("default")))
                if (auto* b = qobject_cast<QAbstractButton*>(w))
                    por_omissao = b;
        } else {
            // This includes the panel's grandchildren: only its direct children come out enabled.
            w->setEnabled(false);
        }
    }
    painel->setEnabled(true);
    if (qobject_cast<QGroupBox*>(painel))
        pinta_texto(painel, cor_windows(estado().cor_etiquetas));
    // Inside a stacked widget the panel becomes the current page; anywhere else it is shown and
    // raised over its siblings.
    if (auto* pilha = qobject_cast<QStackedWidget*>(painel->parentWidget()))
        pilha->setCurrentWidget(painel);
    else {
        painel->show();
        painel->raise();
    }
    QAbstractButton* alvo = botao_por_omissao ? botao_por_omissao : por_omissao;
    // Only a QPushButton can be a default button. Every other push button in the window loses the
    // flag, so Enter triggers just this one.
    if (auto* b = qobject_cast<QPushButton*>(alvo)) {
        for (QPushButton* outro : janela->findChildren<QPushButton*>())
            if (outro != b)
                outro->setDefault(false);
        b->setDefault(true);
    }
    QWidget* f = controlo_com_foco ? controlo_com_foco : foco;
    // An explicit controlo_com_foco still needs to be enabled and to accept focus.
    if (f && f->isEnabled() && f->focusPolicy() != Qt::NoFocus)
        f->setFocus(Qt::OtherFocusReason);
}

} // namespace quorvel::app

namespace quorvel::app {

void centra_janela(QWidget* janela, const QWidget* sobre) {
    if (!janela)
        return;
    // A screen that chose its own size keeps it.
    if (!janela->testAttribute(Qt::WA_Resized))
        janela->adjustSize();
    QRect area;
    if (sobre && sobre->isVisible())
        area = sobre->frameGeometry();
    else if (const QScreen* ecra = QGuiApplication::primaryScreen())
        area = ecra->availableGeometry();
    // Example: an available area of 1920x1040 at the origin has centre (959, 519), and a 400x300
    // window has rect centre (199, 149), so the window moves to (760, 370). An invalid area leaves
    // the position alone.
    if (area.isValid())
        janela->move(area.center() - janela->rect().center());
}

} // namespace quorvel::app
