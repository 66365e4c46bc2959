#pragma once

#include <QString>
#include <QStringList>

namespace quorvel::cli {

// What "validar" was asked to do.
struct ArgumentosValidar {
    QString ficheiro;
    bool gravar = false;
    bool json = false; // one JSON object on standard output instead of the lines
    bool com_credor = false;
    QString credor;
    QString erro; // the fault in the arguments, "" when they are right
};

// validar FICHEIRO [--gravar-reparado] [--credor ID | --credor=ID] [--json], the options
// anywhere among the arguments; "--" ends the options, so that a file name may start with "-".
ArgumentosValidar le_argumentos_validar(const QStringList& args);

} // namespace quorvel::cli
