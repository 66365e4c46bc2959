#pragma once

#include "sepa/DocumentoSepa.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace quorvel::sepa {

// What the check of a message against its schema found.
struct ValidacaoEsquema {
    bool valido = false;
    // The schema itself could not be read (a damaged or missing installation): the message
    // was not checked. The reason is in erros.
    bool sem_esquema = false;
    QStringList erros; // "linha 12: ..." as the XML library words them, at most a few dozen
};

// The schema file delivered with the program for the message ("<data>/sepa/pain.001.001.03.xsd").
QString ficheiro_esquema(TipoMensagem tipo);

// Checks xml against the message's schema, reading it as a stream (a message of a hundred
// thousand transactions is never held as a tree). The schema is read once per run of the
// program and kept. No network access, no external entities.
ValidacaoEsquema valida_esquema(QByteArrayView xml, TipoMensagem tipo);

} // namespace quorvel::sepa
