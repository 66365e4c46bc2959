#pragma once

#include <QByteArrayView>
#include <QString>

namespace quorvel::files {

// Record checks of a PS2 file (the record as read, normally 80 bytes): 1 correct, 9
// header/trailer with errors, 8 detail with errors. Failures go to the running
// validation's error list. The header check sets the running validation's codope_cabecalho.
int valida_regini_ps2(QByteArrayView registo);
int valida_regmov_ps2(QByteArrayView registo);
// total_centimos: the running total of the details.
int valida_regtot_ps2(QByteArrayView registo, qint64 total_centimos);

// Field checks: 1 correct, 0 failed with one message in the error list.
int valida_formato(QByteArrayView campo);
int valida_tipo_reg(QByteArrayView campo, QByteArrayView esperado);
int valida_importancia(QByteArrayView campo);
// Letters A-Z a-z, digits, blank and . - \ | ! # $ % & / ( ) = ? « » + * _ : , ; < > ' ´ `
int valida_nome(QByteArrayView campo);
int valida_data(QByteArrayView campo);
// The count must be digits and equal numero_registo - 2 (the trailer's own number).
int valida_quantreg(QByteArrayView campo, qint64 numero_registo);
// Shows both totals on the screen and compares them.
int valida_total(QByteArrayView campo, qint64 total_centimos);

// Sends the running validation's counters to its observer (bars' maximum: expected or
// current record if larger).
void escala();

// Cents with two decimals and "," ("0,05", "1234,50").
QString formata_centimos(qint64 centimos);

} // namespace quorvel::files
