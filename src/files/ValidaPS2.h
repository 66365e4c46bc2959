#pragma once

#include <QByteArrayView>
#include <QString>

class QIODevice;

namespace quorvel::files {

// Bytes read per block while validating.
inline constexpr qsizetype bloco_leitura_ps2 = 256 * 1024;

// Where the validator reads from: a file, or memory (tests, fuzzing).
class FonteValidacao {
public:
    virtual ~FonteValidacao() = default;
    // Total length in bytes (decides the expected record count).
    virtual qint64 tamanho() const = 0;
    // Up to maximo bytes into destino: the count read, 0 at the end, -1 on a read error.
    virtual qint64 le(char* destino, qint64 maximo) = 0;
};

struct ResultadoValidacaoPS2 {
    int resultado = 9;          // 1 valid, 9 errors, -18 cancelled
    bool alterado = false;      // records were dropped or repaired in the working copy
    bool erro_tamanho = false;  // records too short, records after the trailer, wrong length
};

// Validates a PS2 file: error list, counters and screen fields as it goes, the working
// copy <app>/TMP/PS2.DAT, and the offer to save the repaired records over the file.
// 1 valid, 9 errors (a file that cannot be read included), -18 cancelled.
int VALIDA_PS2(const QString& caminho);

// The validation itself over any source. The records kept (repaired when needed) go to
// copia, 80 bytes and CR LF each, when it is given. No question is asked here.
ResultadoValidacaoPS2 valida_ps2(FonteValidacao& fonte, QIODevice* copia,
                                 qsizetype bloco = bloco_leitura_ps2);
ResultadoValidacaoPS2 valida_ps2_memoria(QByteArrayView dados, QIODevice* copia = nullptr,
                                         qsizetype bloco = bloco_leitura_ps2);

// Record checks (the record as read, normally 80 bytes): 1 correct, 9 header/trailer with
// errors, 8 detail with errors. The header check sets estado().codope_cabecalho.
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

// Sends the counters to the screen (bars' maximum: expected or current record if larger).
void escala();

} // namespace quorvel::files
