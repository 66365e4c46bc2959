#pragma once

#include <QString>

namespace quorvel::reports {
class DestinoRelatorio;
}

namespace quorvel::orders {

// What the covering letter and the listing of a PS2 file print, set by whoever asks for
// the print (an order screen after writing the file, the file editor, the command line).
struct DadosImpressao {
    QString ficheiro; // full path of the PS2 file
    QString banco;    // ordering bank (4), branch (4), account (11)
    QString balcao;
    QString conta;
    QString nome;   // ordering party's name, trimmed
    QString codope; // operation code (2)
    QString data;   // processing date, YYYY-MM-DD
    qint64 detalhes = 0;
    qint64 total_centimos = 0; // printed with a decimal comma whatever the machine's language
    QString moeda = QStringLiteral("EUR");
};

// Stages the covering letter, worded by the network's letter template, and prints it on
// destino. 1 when printed, or when nothing could be printed for a reason already reported
// (report database not opened, file count failed: then nothing is printed); 0 after any
// other failure (shown and logged), a missing or wordless template included. After a count
// of the file, dados.detalhes becomes its records minus 2.
int imprime_carta_psc(DadosImpressao& dados, reports::DestinoRelatorio& destino);
// Stages the detail listing of dados.ficheiro and prints it on destino. 1 or 0 as the letter.
int imprime_detlh_ps2(const DadosImpressao& dados, reports::DestinoRelatorio& destino);
// The same listing as the file editor prints it (its own heading wording, the total with two
// decimals, the date as typed, the account zero-filled, the final empty line one further on).
int imprime_detlhps2(const DadosImpressao& dados, reports::DestinoRelatorio& destino);

// Pieces of both documents, for their tests.
QString nib_impresso(const QString& banco, const QString& balcao, const QString& conta);
QString descricao_codope(const QString& codope, const QString& tipo, const QString& alternativa);
QString linha_listagem(const QByteArray& registo);

// Reads the values to print from the header and trailer of an existing PS2 file, as the
// file editor shows them. False, with the reason in erro, when the file cannot be read or
// is not a PS2 file.
bool dados_de_ficheiro(const QString& caminho, DadosImpressao& dados, QString& erro);

} // namespace quorvel::orders
