#pragma once

#include "app/Csv.h"
#include "parties/Terceiros.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

namespace quorvel::parties {

// A line of a CSV file refused, numbered from 1 (the header).
using LinhaRecusada = app::LinhaRecusada;

// The table's CSV: a header naming its columns, then one line per row (the values of
// lista_registos without the company), ";"-separated, quoted where needed, UTF-8 with a BOM
// and CR LF, as a spreadsheet opens it.
QByteArray escreve_csv(const Tabela& t, const std::vector<QStringList>& linhas);

// A CSV file checked line by line as the record panel checks a record: what would be saved.
struct Importacao {
    std::vector<LinhaRecusada> recusadas;
    std::vector<Registo> registos;
    std::vector<bool> actualiza; // the code exists and is to be updated
    std::vector<int> linhas;     // the line each record starts on
};

// What a table adds to the common checks of an import (the clients' references). Empty for
// suppliers and staff.
struct RegrasImportacao {
    // Checks and completes a record that passed the common checks (the clients' normalised
    // reference, computed by the caller: parties cannot). "" when it passes, else the message
    // for its line.
    std::function<QString(Registo&)> completa;
    // When given: no two records of the company may share an internal reference. These are the
    // company's references by code (referencias_existentes); a line whose reference another
    // client keeps, or an earlier line takes, is refused.
    const QHash<QString, QString>* referencias = nullptr;
    QString id_cred; // the company's creditor identification, for referencia_comparavel
};

// Reads and checks a file for the active company. existentes are its codes (chave_codigo);
// with actualizar an existing code is updated instead of refused. A code twice in the file
// is refused the second time. A record stored without a name (sem_nome: written back from an
// order line) may be updated without one, so that what listar --csv wrote is read back.
Importacao le_importacao(const Tabela& t, const QByteArray& bytes, bool actualizar,
                         const QSet<QString>& existentes, const QSet<QString>& sem_nome = {},
                         const RegrasImportacao& regras = {});

} // namespace quorvel::parties
