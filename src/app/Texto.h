#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

namespace quorvel::app {

// Fixed-width text, number and money conversions used by the screens and the bank files.
// They run once per field of large files, so they avoid temporaries where they can.

// Outcome of reading the leading number of a text.
struct LeituraNumero {
    double valor = 0.0;
    bool encontrado = false; // the text starts (blanks aside) with a number
    bool excesso = false;    // the number is too large for a double; valor is then 0
};

// Reads the longest leading number: optional sign, digits, one "." as decimal point and an
// optional exponent ("e"/"E", optional sign, digits); blanks anywhere are skipped.
// "12,50" reads 12, "12.50" 12.5, " - 5" -5, "+5" 5, "1e3" 1000, "&H10" and "" 0.
LeituraNumero le_numero_detalhado(QStringView texto);
// The value of le_numero_detalhado; 0 when there is no number. ok turns false only when
// the number does not fit in a double.
double le_numero(QStringView texto, bool* ok = nullptr);

// Shortest decimal text of valor with at most 15 significant digits, "." as point, no
// thousands separator and no leading zero before the point (0.5 -> ".5", -0.25 -> "-.25").
// Values from 1e15 up or below 1e-15 are written as mantissa and exponent ("1E+15").
QString escreve_numero(double valor);

// Nearest 32-bit integer, exact halves to the even neighbour. Outside the 32-bit range
// (or not a number) the result is 0 and ok turns false.
int arredonda_par(double valor, bool* ok = nullptr);

// texto with enchimento put in front / appended (n - length) times when it is shorter
// than n; never cut. The fill is added whole each time.
QString lpad(const QString& texto, int n, QStringView enchimento);
QString rpad(const QString& texto, int n, QStringView enchimento);

// Replaces every procura by substituto, left to right, without searching the replacements
// again. Changes texto in place and returns it.
QString replace_str(QString& texto, QChar procura, const QString& substituto);

// Transliterates accented letters and drops symbols the bank files do not take
// ("Conceição" -> "Conceicao", "º" -> "."). Changes texto in place and returns it.
QString replace_por(QString& texto);

// Every trailing "0" turned into a blank; the length stays ("1200" -> "12  ").
QString retira_zeros_dir(const QString& texto);

// valor written, left-padded with "0" to n and cut to its last n characters.
// "" and a log line when valor is outside the 32-bit range or n is negative.
QString int_to_str(qint64 valor, int n);

// The number writing of valor with "." replaced by separador (0.5, "," -> ",5").
QString double_to_masc(double valor, const QString& separador);

// valor with two decimals, without point or comma, left-padded with "0" to
// inteiros + decimais digits and never cut (1234.5, 11, 2 -> "0000000123450").
// A third decimal of 5 rounds away from zero.
QString importancia_to_str(double valor, int inteiros, int decimais);

// An amount for the screen: two decimals, "," and a leading zero (1234.5 -> "1234,50").
QString formata_eur(double valor);

// Reads a shown amount: separador is its decimal mark, other "." "," and blanks are
// dropped ("1.234,56" with "," -> 1234.56). 0 and a log line when the number is too large.
double masc_to_double(const QString& texto, const QString& separador);

// The digits of a shown amount as a file field of n characters
// ("1.234,56", 13 -> "0000000123456"). "" and a log line when n is negative.
QString masc_to_str(const QString& texto, int n);

// Trims texto in place, moves a trailing "-" to the front and reads the value rounded to
// an integer ("12-" -> -12). 0 and a log line when it does not fit in 32 bits.
int str_to_int(QString& texto);

// The value of a file amount of inteiros integer and decimais decimal digits, with its
// sign before or after the digits ("0000012345-", 8, 2 -> -123.45). A text with "." or ","
// reads the digits after the mark as its decimals ("123,5" -> 123.5).
// 0 and a log line on a negative length or a number too large.
double str_to_double(const QString& texto, int inteiros, int decimais);

// A file amount shown with separador and its sign in front
// ("0000012345-", 8, 2, "," -> "-00000123,45"). A sign in front of the text is reported
// to the user and the conversion goes on. "" and a log line on a negative length.
QString str_to_masc(const QString& texto, int inteiros, int decimais, const QString& separador);

// The key code when it is backspace (8) or a digit "0" to "9", otherwise 0.
int so_digitos(int tecla);

// comprimento / registo rounded to the nearest whole number, halves to the even one: how
// the file checks count records of a file whose length may not be exact.
qint64 divide_arredondado(qint64 comprimento, qint64 registo);

// True when the text is not empty and holds only the digits 0 to 9 (what the file checks
// call "numeric").
bool e_numerico(QStringView texto);

// An amount as typed in an amount field ("12,5", "12.5", " 3 ") in cents, the third decimal
// rounding half up; -1 when it is not one the field lets be typed (digits and one "," or ".",
// at most 15 integer digits): "1.234,56" is refused rather than read as 1,23.
qint64 centimos_de_texto(const QString& texto);
// Cents as the screens show amounts: "1234,50".
QString texto_de_centimos(qint64 centimos);

// Whether a value could have been typed into a field of that many characters (digits only
// when asked): "" when it could, else the refusal named by the field's caption ("Banco: só
// são aceites algarismos."). Control characters (below a blank, and DEL) are not accepted:
// a tab or an escape read from a file must not reach a bank file or the database. Line
// breaks (CR, LF) only where quebras allows them (an address written on two lines in a
// spreadsheet).
QString verifica_valor_campo(const QString& legenda, const QString& valor, int limite, bool digitos,
                             bool quebras = false);

} // namespace quorvel::app
