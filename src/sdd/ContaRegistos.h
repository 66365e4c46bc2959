#pragma once

#include <QByteArrayView>
#include <QString>

namespace quorvel::sdd {

// The number of records of a bank file: lines (ended by CR LF, CR or LF, the last one with or
// without its end) of more than 2 characters; shorter pieces, such as the empty piece of a
// doubled carriage return, are not records.
qint64 conta_registos_em(QByteArrayView conteudo);

// The same for the file at a path, read in blocks. 0 when it cannot be read (logged as
// "Function Conta_Registos( Erro nr.").
int Conta_Registos(const QString& caminho);

} // namespace quorvel::sdd
