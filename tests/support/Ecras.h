#pragma once

// Finding a screen's controls by objectName and typing into them, for the screen tests.

#include "support/Fixture.h"

#include <QString>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace quorvel::testes {

// The child of w with that objectName; fails the test (and gives nullptr) when there is none.
template <class T = QWidget> T* filho(const QWidget* w, const QString& nome) {
    auto* c = w->findChild<T*>(nome);
    EXPECT_NE(c, nullptr) << nome.toStdString();
    return c;
}
template <class T = QWidget> T* filho(const QWidget* w, const char* nome) {
    return filho<T>(w, QString::fromUtf8(nome));
}

// Types the text one character at a time, as a keyboard would; unlike QTest::keyClicks this
// also takes characters that have no key of their own ("ç", "Á").
inline void escreve_teclas(QWidget* w, const QString& texto) {
    for (const QChar c : texto)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

} // namespace quorvel::testes
