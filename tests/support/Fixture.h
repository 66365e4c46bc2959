#pragma once

#include "support/EsquemaServidor.h"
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
// program state with the configuration read, a fixed clock and scripted messages. With
// QUORVEL_TESTES_SERVIDOR=1 and a server given (modo_servidor) the main database is a schema of
// the test's own on the server instead of a file in that directory (QUORVEL_BASE_DADOS names
// it, so that a configuration read again and the programs a test starts find it too).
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

    // Whether this test's main database is on the server.
    bool em_servidor() const { return m_esquema != nullptr; }
    // On a server the active company is the user's own choice, not the Activa flags a test
    // writes: makes that choice the company of this code (0: none). Nothing on a local file.
    void escolhe_empresa(qint64 codigo) const;

    std::unique_ptr<QTemporaryDir> m_raiz;
    ScriptedUi ui;
    std::unique_ptr<EsquemaServidor> m_esquema;
};

} // namespace quorvel::testes

// The first statement of a test about what only a local database file has (its mode, a damaged
// or missing file, its copies, its locks, the file opened directly): skipped, with the reason,
// when the suite runs on a server.
#define SO_FICHEIRO(motivo)                                                                             \
    do {                                                                                                \
        if (::quorvel::testes::modo_servidor())                                                         \
            GTEST_SKIP() << "only with a local database file: " << (motivo);                            \
    } while (false)
