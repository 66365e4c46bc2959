#pragma once

#include "support/ScriptedUi.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class QWidget;

#include <gtest/gtest.h>

#include <memory>

#include <ostream>

// Failed QString and QStringList comparisons print the text, not a byte dump.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '{' << l.join(QStringLiteral(" | ")).toStdString() << '}';
}

// The last and first lines of a list, "" when it is empty: a test that expected a line
// fails on the comparison instead of reading past the end.
inline QString ultimo_de(const QStringList& l) { return l.isEmpty() ? QString() : l.last(); }
inline QString primeiro_de(const QStringList& l) { return l.isEmpty() ? QString() : l.first(); }

namespace quorvel::testes {

// A fresh application directory copied from data/, an empty database directory, a clean
// program state with the configuration read, a fixed clock and scripted messages.
class QuorvelTest : public ::testing::Test {
public:
    // Writes bytes to a file (creating folders).
    static void escreve(const QString& caminho, const QByteArray& bytes);
    static QByteArray le(const QString& caminho);
    // Saves a picture of the widget into $QUORVEL_SCREENSHOTS, when that is set.
    static void captura(QWidget* w, const QString& nome);

protected:
    void SetUp() override;
    void TearDown() override;

    // Paths inside the temporary application / database directories.
    QString app(const QString& relativo = QString()) const;
    QString bd(const QString& relativo = QString()) const;
    QString app(const char* relativo) const { return app(QString::fromUtf8(relativo)); }
    QString bd(const char* relativo) const { return bd(QString::fromUtf8(relativo)); }

    // Lines of today's log (without CR LF), each without its "date;user;" prefix.
    QStringList linhas_log() const;

    std::unique_ptr<QTemporaryDir> m_raiz;
    ScriptedUi ui;
};

} // namespace quorvel::testes
