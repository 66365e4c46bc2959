#pragma once

#include "db/BaseEmpresas.h"

#include <QFile>

namespace quorvel::testes {

// Rows as one text, for comparisons that print readably when they fail.
inline std::string texto(const QStringList& l) {
    return l.join(u'\n').toStdString();
}

// The Jet files of the older installations in the test data.
inline QString jet(const char* nome) {
    return QStringLiteral(QUORVEL_TEST_DATA "/jet/") + QLatin1String(nome);
}

// A database to transfer into, and old files copied into a folder of the test.
class TransferenciaTest : public BaseEmpresas {
protected:
    // These check the copy of the database file made before a transfer and read back the local
    // file's own column types; ServerTransfer runs a transfer into a server.
    void SetUp() override {
        SO_FICHEIRO("the transfer's copy of the database file");
        BaseEmpresas::SetUp();
    }
    // Copies a file into the test's folder under the name given; returns the copy's path.
    QString copia(const QString& origem, const QString& nome, qint64 tamanho = -1) {
        QByteArray bytes = le(origem);
        if (tamanho >= 0)
            bytes.truncate(tamanho);
        const QString destino = app(QStringLiteral("antigas/") + nome);
        escreve(destino, bytes);
        return destino;
    }
    qint64 conta(const QString& tabela) {
        const QStringList l = linhas(QStringLiteral("select count(*) from ") + tabela);
        return l.isEmpty() ? -1 : l.first().toLongLong();
    }
};

} // namespace quorvel::testes
