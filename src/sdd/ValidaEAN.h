#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

class QIODevice;

namespace quorvel::app {
class ContextoValidacao;
}

namespace quorvel::sdd {

// -1 when the creditor identification is empty or all digits; otherwise the error box
// "O código da entidade credora deverá ser constituida por digitos!" (when mostra) and 0.
int valida_idCred(QStringView texto, bool mostra = true);

// -1 when the debtor's reference is empty or all digits; otherwise the error box
// "A referência do devedor deverá ser constituida por digitos!" (when mostra) and 0.
int valida_RMandat(QStringView texto, bool mostra = true);

// Checks an EAN file record by record into the validation given (counters, error list, its
// observer) and writes the records it checks to this run's own working copy, left as
// <application directory>/TMP/PS2.DAT. 1 when no grave error was found (faulty records
// alone leave it 1), 9 for grave errors or a file that cannot be read (logged as
// "Function valida_EAN( Erro nr."), -18 when the user cancelled. A working folder that
// cannot be written is told to the user and leaves 9 with the validation marked as not
// carried out.
int valida_EAN(app::ContextoValidacao& contexto, const QString& caminho);

// The same check of EAN bytes held in memory; the records checked go to copia when given
// (open for writing), and nowhere otherwise.
int valida_EAN_dados(app::ContextoValidacao& contexto, QByteArrayView dados, QIODevice* copia = nullptr);

} // namespace quorvel::sdd
