/*
 * Converts between texts and numbers for the screens and fixed-width file fields.
 * le_numero_detalhado is the one parser: the masc_/str_ readers first rebuild their text into a
 * plain number in a stack buffer and then hand it over. On the writing side, escreve_numero,
 * importancia_to_str and formata_eur go through decompoe, which gives the 15-significant-digit
 * decimal form that centimos also rounds to cents. Most failures return an empty text or 0 and add
 * a log line in one of two forms; str_to_masc also shows a message through the installed
 * interface. The only other state is a constant replacement table built at compile time.
 */
#include "app/Texto.h"

#include "app/Log.h"
#include "app/Mensagens.h"

#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <system_error>

namespace quorvel::app {

namespace {

// Failure codes in the log lines, with their descriptions.
constexpr int erro_argumento = 5;
constexpr int erro_excesso = 6;
const QString descricao_argumento = QStringLiteral("Argumento inválido");
const QString descricao_excesso = QStringLiteral("Capacidade excedida");

// The log form of the formatting routines: "Function x - > Erro Nº: <n> Descrição < d>".
void regista_forma_a(const QString& nome, int numero, const QString& descricao) {
    regista_log(QStringLiteral("Function ") + nome + QStringLiteral(" - > Erro Nº: <") +
                QString::number(numero) + QStringLiteral("> Descrição < ") + descricao + u'>');
}

// The second log form, built by texto_erro. str_to_int, str_to_double and str_to_masc log this
// way; int_to_str, masc_to_double and masc_to_str use regista_forma_a.
void regista_forma_b(const QString& nome, int numero, const QString& descricao) {
    regista_log(texto_erro(nome, numero, descricao));
}

// Line breaks count as blanks too, so a number split over lines still reads as one.
bool branco(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}
bool digito(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Exponents are clamped here: anything beyond is out of a double's range either way.
constexpr long limite_expoente = 99999;

// The characters of texto from inicio (0-based), at most n of them, clamped to the text.
QStringView parte(QStringView texto, qsizetype inicio, qsizetype n) {
    // The result is empty when inicio is past the end or n is not positive. Otherwise it is cut at
    // the end of the text: parte("12345", 3, 5) is "45".
    if (inicio >= texto.size() || n <= 0)
        return {};
    return texto.sliced(inicio, std::min(n, texto.size() - inicio));
}

using Buffer = QVarLengthArray<QChar, 64>;

void junta(Buffer& b, QStringView t) {
    b.append(t.data(), t.size());
}

// The view points into the buffer, so it stays valid only while the buffer is not changed.
QStringView vista(const Buffer& b) {
    return QStringView(b.data(), b.size());
}

// A value rounded to 15 significant digits: digitos[0] has weight 10^expoente.
struct Decimal15 {
    // The digits are stored as ASCII characters '0' to '9', not as numeric values.
    std::array<char, 15> digitos{};
    int significativos = 0; // digits left after dropping trailing zeros; 0 for zero
    int expoente = 0;
    bool negativo = false;
};

Decimal15 decompoe(double valor) {
    Decimal15 d;
    // "d.ddddddddddddddde±xx": exactly 15 significant digits, correctly rounded.
    char buf[48];
    // Precision 14 in scientific form gives one digit, the point and 14 more digits. For example,
    // 1234.5 becomes "1.23450000000000e+03".
    const auto res = std::to_chars(buf, buf + sizeof buf, valor, std::chars_format::scientific, 14);
    const char* p = buf;
    if (*p == '-') {
        d.negativo = true;
        ++p;
    }
    int k = 0;
    // Copies the 15 digits and skips the point; the loop stops at 'e'.
    for (; p < res.ptr && *p != 'e'; ++p)
        if (*p != '.')
            d.digitos[static_cast<size_t>(k++)] = *p;
    int expoente = 0;
    // p is on 'e'. from_chars does not take a leading '+' but does take '-', so only a '+' is
    // skipped.
    std::from_chars(p + 1 + (p[1] == '+'), res.ptr, expoente);
    d.expoente = expoente;
    d.significativos = 15;
    // Zero (and -0.0) has all 15 digits '0', so significativos ends at 0. For 1234.5 it ends at 5,
    // with expoente 3.
    while (d.significativos > 0 && d.digitos[static_cast<size_t>(d.significativos - 1)] == '0')
        --d.significativos;
    return d;
}

// Writes |valor| in cents, rounded half away from zero on its 15-digit decimal form, as
// the digits of a whole number (at least three: 0.05 gives "005"). negativo is set only
// when the rounded amount is not zero. Returns the number of digits.
using BufferCentimos = std::array<char, 340>; // up to 309 integer digits + 2 decimals + carry

qsizetype centimos(double valor, BufferCentimos& out, bool& negativo) {
    negativo = false;
    qsizetype n = 0;
    if (std::isfinite(valor) && valor != 0.0) {
        const Decimal15 d = decompoe(valor);
        // For 1234.5 (expoente 3), 6 digits are kept: "123450". For 0.05 (expoente -2) one digit
        // is kept, "5", and the padding below makes it "005". Digits past the 15th are written as
        // '0', so the largest double needs about 311 characters.
        const int guardados = d.expoente + 3; // digits whose weight is at least 1/100
        for (int i = 0; i < guardados; ++i)
            out[static_cast<size_t>(n++)] = i < 15 ? d.digitos[static_cast<size_t>(i)] : '0';
        // The first dropped digit decides the rounding. When guardados is negative, every digit
        // weighs less than 1/1000, so the amount rounds to zero. Example: 0.005 keeps no digits,
        // its digitos[0] is '5', and the carry below makes "1", which is padded to "001".
        if (guardados >= 0 && guardados < 15 && d.digitos[static_cast<size_t>(guardados)] >= '5') {
            qsizetype i = n - 1;
            // Carries through nines: 9.995 keeps "999" and then becomes "000". The else branch
            // shifts right and puts the '1' in front, giving "1000".
            while (i >= 0 && out[static_cast<size_t>(i)] == '9')
                out[static_cast<size_t>(i--)] = '0';
            if (i >= 0) {
                ++out[static_cast<size_t>(i)];
            } else {
                std::copy_backward(out.begin(), out.begin() + n, out.begin() + n + 1);
                out[0] = '1';
                ++n;
            }
        }
        // An amount that rounds to zero loses its sign: -0.001 gives "000" and not "-0,00".
        negativo = d.negativo && std::any_of(out.begin(), out.begin() + n, [](char c) { return c != '0'; });
    }
    // Pads to three digits so callers always have at least one integer digit and two decimals.
    if (n < 3) {
        const qsizetype falta = 3 - n;
        std::copy_backward(out.begin(), out.begin() + n, out.begin() + 3);
        std::fill(out.begin(), out.begin() + falta, '0');
        n = 3;
    }
    return n;
}

constexpr char16_t origem_por[] = u"áéíóúÁÉÍÓÚàèìòùÀÈÌÒÙãõÃÕÇç^@#£`´~§'ºª";
constexpr char16_t destino_por[] = u"aeiouAEIOUaeiouAEIOUaoAOCc         ..";
// Pairs are matched by position, so both strings must have the same length (38, with the
// terminator).
static_assert(std::size(origem_por) == 38 && std::size(destino_por) == 38);

// Replacement for every Latin-1 code point; 0 keeps the character.
constexpr auto tabela_por = [] {
    // Indexed by code point. Every character in origem_por must be below 256, and characters not
    // listed keep 0.
    std::array<char16_t, 256> t{};
    // i + 1 < size leaves out the terminating null.
    for (size_t i = 0; i + 1 < std::size(origem_por); ++i)
        t[origem_por[i]] = destino_por[i];
    return t;
}();

// Characters from 256 up are never replaced.
char16_t substituto_por(QChar c) {
    return c.unicode() < 256 ? tabela_por[c.unicode()] : 0;
}

} // namespace

// Copies the accepted characters into an ASCII buffer in a normal form: an optional "-", the
// integer digits, then "." and the decimals, then "e" and the exponent. That buffer is read with
// from_chars. Blanks are skipped at every step, so "1 234" reads 1234.
LeituraNumero le_numero_detalhado(QStringView texto) {
    LeituraNumero r;
    QVarLengthArray<char, 64> buf;
    const qsizetype n = texto.size();
    qsizetype i = 0;
    const auto salta_brancos = [&](qsizetype& j) {
        while (j < n && branco(texto[j].unicode()))
            ++j;
    };

    salta_brancos(i);
    // Blanks may follow the sign: " - 5" reads -5. A '+' is accepted but not copied.
    if (i < n && (texto[i] == u'+' || texto[i] == u'-')) {
        if (texto[i] == u'-')
            buf.append('-');
        ++i;
        salta_brancos(i);
    }

    // Leading zeros are dropped so that zero-padded fields keep the buffer small.
    bool algum_digito = false;
    int inteiros = 0;
    for (; i < n; ++i) {
        const char16_t c = texto[i].unicode();
        if (digito(c)) {
            algum_digito = true;
            // inteiros counts only the integer digits kept: "007" copies "7" and inteiros is 1.
            if (inteiros > 0 || c != u'0') {
                buf.append(char(c));
                ++inteiros;
            }
        } else if (!branco(c)) {
            break;
        }
    }
    // With no integer digit kept (".5", "000"), a "0" keeps the buffer starting with a digit, as
    // in "0.5".
    if (inteiros == 0)
        buf.append('0');

    int zeros_iniciais = 0; // zeros right after the point, before the first other digit
    // The point goes into the buffer only once a decimal digit follows, so "5." copies "5".
    // zeros_iniciais is 2 for "0.0012" and feeds the magnitude check below.
    if (i < n && texto[i] == u'.') {
        bool significativo = false;
        bool ponto = false;
        for (++i; i < n; ++i) {
            const char16_t c = texto[i].unicode();
            if (digito(c)) {
                algum_digito = true;
                if (!ponto) {
                    buf.append('.');
                    ponto = true;
                }
                buf.append(char(c));
                if (c != u'0')
                    significativo = true;
                else if (!significativo)
                    ++zeros_iniciais;
            } else if (!branco(c)) {
                break;
            }
        }
    }
    // A text without digits ("", "-", "&H10") leaves encontrado false and valor 0.
    if (!algum_digito)
        return r;
    r.encontrado = true;

    // An exponent counts only when at least one digit follows the "e" (and its sign).
    long expoente = 0;
    // "1e" and "1e+" have no exponent digits, so the exponent stays 0 and the mantissa alone is
    // read.
    if (i < n && (texto[i] == u'e' || texto[i] == u'E')) {
        qsizetype j = i + 1;
        salta_brancos(j);
        bool negativo = false;
        if (j < n && (texto[j] == u'+' || texto[j] == u'-')) {
            negativo = texto[j] == u'-';
            ++j;
        }
        for (; j < n; ++j) {
            const char16_t c = texto[j].unicode();
            if (digito(c))
                expoente = std::min(expoente * 10 + (c - u'0'), limite_expoente);
            else if (!branco(c))
                break;
        }
        if (negativo)
            expoente = -expoente;
    }
    if (expoente != 0) {
        char e[24];
        e[0] = 'e';
        const auto fim = std::to_chars(e + 1, e + sizeof e, expoente).ptr;
        buf.append(e, fim - e);
    }

    double v = 0.0;
    const auto res = std::from_chars(buf.data(), buf.data() + buf.size(), v);
    // When from_chars reports out of range, r.valor keeps 0. The magnitude estimate separates the
    // two cases: "1e400" gives 1 + 400 > 0, so excesso is set, while "1e-400" gives 1 - 400 and
    // stays 0 without excesso.
    if (res.ec == std::errc::result_out_of_range) {
        // Out of range either way up: too large is a failure, too small is zero.
        const long grandeza = inteiros > 0 ? inteiros + expoente : expoente - zeros_iniciais;
        if (grandeza > 0)
            r.excesso = true;
        return r;
    }
    // Adding +0.0 turns -0.0 into +0.0, so "-0" reads as 0.
    r.valor = v + 0.0; // no negative zero
    return r;
}

// ok turns false only on excesso. A text with no number still sets ok true and gives 0.
double le_numero(QStringView texto, bool* ok) {
    const LeituraNumero l = le_numero_detalhado(texto);
    if (ok)
        *ok = !l.excesso;
    return l.valor;
}

QString escreve_numero(double valor) {
    if (std::isnan(valor))
        return QStringLiteral("NaN");
    if (std::isinf(valor))
        return valor < 0 ? QStringLiteral("-Inf") : QStringLiteral("Inf");
    const Decimal15 d = decompoe(valor);
    if (d.significativos == 0)
        return QStringLiteral("0");

    char out[48];
    int k = 0;
    if (d.negativo)
        out[k++] = '-';
    const int e = d.expoente;
    const int nd = d.significativos;
    const auto dig = [&](int i) { return i < nd ? d.digitos[static_cast<size_t>(i)] : '0'; };
    // Mantissa form: 1e15 gives "1E+15" and 1.5e-20 gives "1.5E-20".
    if (e >= 15 || e < -15) {
        out[k++] = d.digitos[0];
        if (nd > 1) {
            out[k++] = '.';
            for (int i = 1; i < nd; ++i)
                out[k++] = d.digitos[static_cast<size_t>(i)];
        }
        out[k++] = 'E';
        out[k++] = e < 0 ? '-' : '+';
        const int a = e < 0 ? -e : e;
        if (a < 10)
            out[k++] = '0';
        // to_chars returns the end pointer, so k becomes the new length.
        k = static_cast<int>(std::to_chars(out + k, out + sizeof out, a).ptr - out);
    } else if (e >= 0) {
        // dig pads with zeros past the significant digits: 1200 has digits "12" and e 3, which
        // gives "1200".
        for (int i = 0; i <= e; ++i)
            out[k++] = dig(i);
        if (nd > e + 1) {
            out[k++] = '.';
            for (int i = e + 1; i < nd; ++i)
                out[k++] = d.digitos[static_cast<size_t>(i)];
        }
    } else {
        // Below 1 there is no leading zero: 0.05 (e -2) gives ".", one "0", then "5", so ".05". At
        // most 31 characters are written here.
        out[k++] = '.';
        for (int i = 0; i < -e - 1; ++i)
            out[k++] = '0';
        for (int i = 0; i < nd; ++i)
            out[k++] = d.digitos[static_cast<size_t>(i)];
    }
    return QString::fromLatin1(out, k);
}

int arredonda_par(double valor, bool* ok) {
    // Floor and remainder make halves go to the even neighbour. 2.5 stays 2 and 3.5 becomes 4. For
    // -2.5, floor gives -3, fmod(-3, 2) is -1, so the result is -2.
    double r = std::floor(valor);
    const double resto = valor - r;
    if (resto > 0.5 || (resto == 0.5 && std::fmod(r, 2.0) != 0.0))
        r += 1.0;
    // NaN fails both comparisons.
    const bool cabe = r >= std::numeric_limits<qint32>::min() && r <= std::numeric_limits<qint32>::max();
    if (ok)
        *ok = cabe;
    return cabe ? static_cast<int>(r) : 0;
}

QString lpad(const QString& texto, int n, QStringView enchimento) {
    const qsizetype falta = qsizetype(n) - texto.size();
    // An empty fill could add nothing, so the text comes back as it is. With a fill of two
    // characters, lpad("7", 3, "ab") gives "abab7".
    if (falta <= 0 || enchimento.isEmpty())
        return texto;
    QString r;
    r.reserve(falta * enchimento.size() + texto.size());
    for (qsizetype i = 0; i < falta; ++i)
        r.append(enchimento);
    r.append(texto);
    return r;
}

QString rpad(const QString& texto, int n, QStringView enchimento) {
    const qsizetype falta = qsizetype(n) - texto.size();
    if (falta <= 0 || enchimento.isEmpty())
        return texto;
    QString r;
    r.reserve(falta * enchimento.size() + texto.size());
    r.append(texto);
    for (qsizetype i = 0; i < falta; ++i)
        r.append(enchimento);
    return r;
}

QString replace_str(QString& texto, QChar procura, const QString& substituto) {
    if (texto.contains(procura))
        texto.replace(procura, substituto);
    return texto;
}

QString replace_por(QString& texto) {
    const qsizetype n = texto.size();
    qsizetype i = 0;
    // Scans through the const at() first. Only when a character must change is data() called,
    // which would detach a shared text.
    while (i < n && substituto_por(texto.at(i)) == 0)
        ++i;
    if (i == n)
        return texto; // nothing to change: no copy of a shared text
    QChar* d = texto.data();
    for (; i < n; ++i)
        if (const char16_t s = substituto_por(d[i]))
            d[i] = QChar(s);
    return texto;
}

QString retira_zeros_dir(const QString& texto) {
    qsizetype i = texto.size();
    while (i > 0 && texto.at(i - 1) == u'0')
        --i;
    if (i == texto.size())
        return texto;
    // A copy is made only when there are zeros to blank. A text of only zeros becomes only blanks.
    QString r = texto;
    QChar* d = r.data();
    for (qsizetype j = i; j < r.size(); ++j)
        d[j] = u' ';
    return r;
}

QString int_to_str(qint64 valor, int n) {
    static const QString nome = QStringLiteral("int_to_str");
    if (valor < std::numeric_limits<qint32>::min() || valor > std::numeric_limits<qint32>::max()) {
        regista_forma_a(nome, erro_excesso, descricao_excesso);
        return {};
    }
    if (n < 0) {
        regista_forma_a(nome, erro_argumento, descricao_argumento);
        return {};
    }
    char buf[24];
    // The digits are written without padding. They are then copied right-aligned over a text of n
    // zeros, keeping the last n: 42 with n 5 gives "00042", 12345 with n 3 gives "345", and n 0
    // gives "".
    const qsizetype len = std::to_chars(buf, buf + sizeof buf, valor).ptr - buf;
    QString r(n, u'0');
    const qsizetype k = std::min<qsizetype>(n, len);
    QChar* d = r.data();
    for (qsizetype i = 0; i < k; ++i)
        d[n - k + i] = QLatin1Char(buf[len - k + i]);
    return r;
}

QString double_to_masc(double valor, const QString& separador) {
    QString s = escreve_numero(valor);
    // Replacement is skipped only when separador is exactly ".". An empty separador removes the
    // point: 1.5 gives "15".
    if (separador.size() != 1 || separador.front() != u'.')
        s.replace(u'.', separador);
    return s;
}

QString importancia_to_str(double valor, int inteiros, int decimais) {
    BufferCentimos c;
    bool negativo = false;
    const qsizetype n = centimos(valor, c, negativo);
    const qsizetype tamanho = n + (negativo ? 1 : 0);
    // The width is never below the digits, so the amount is never cut. For 1234.5, 11, 2 the
    // digits are "123450" and the width is 13. A sign, when present, is placed right before the
    // digits, after the zero padding.
    const qsizetype largura = std::max<qsizetype>(qsizetype(inteiros) + decimais, tamanho);
    QString r(largura, u'0');
    QChar* d = r.data() + (largura - tamanho);
    if (negativo)
        *d++ = u'-';
    for (qsizetype i = 0; i < n; ++i)
        d[i] = QLatin1Char(c[static_cast<size_t>(i)]);
    return r;
}

QString formata_eur(double valor) {
    BufferCentimos c;
    bool negativo = false;
    const qsizetype n = centimos(valor, c, negativo);
    QString r;
    r.reserve(n + 2);
    if (negativo)
        r.append(u'-');
    // centimos returns at least three digits, so at least one digit stays before the comma: 0.05
    // gives "0,05".
    r.append(QLatin1String(c.data(), n - 2));
    r.append(u',');
    r.append(QLatin1String(c.data() + n - 2, 2));
    return r;
}

double masc_to_double(const QString& texto, const QString& separador) {
    Buffer b;
    const QStringView t(texto);
    for (qsizetype i = 0; i < t.size();) {
        // separador is checked before the single-character drops, so it becomes the decimal point
        // even when it is "." or ",". Any other character is kept, and le_numero_detalhado stops
        // at the first one it does not take.
        if (!separador.isEmpty() && t.sliced(i).startsWith(separador)) {
            b.append(u'.');
            i += separador.size();
            continue;
        }
        const QChar c = t[i++];
        if (c != u'.' && c != u',' && c != u' ')
            b.append(c);
    }
    const LeituraNumero l = le_numero_detalhado(vista(b));
    // Only a number too large is logged. A text without a number gives 0 silently.
    if (l.excesso) {
        regista_forma_a(QStringLiteral("masc_to_double"), erro_excesso, descricao_excesso);
        return 0.0;
    }
    return l.valor;
}

QString masc_to_str(const QString& texto, int n) {
    if (n < 0) {
        regista_forma_a(QStringLiteral("masc_to_str"), erro_argumento, descricao_argumento);
        return {};
    }
    // The result equals padding the trimmed text with leading zeros to 30 characters, dropping
    // "$", ".", "," and blanks, and keeping the last n characters. When n is larger than what
    // remains, the result is shorter than n.
    const QStringView t = QStringView(texto).trimmed();
    const auto retirado = [](QChar c) { return c == u'$' || c == u'.' || c == u',' || c == u' '; };
    const qsizetype mantidos = std::count_if(t.begin(), t.end(), [&](QChar c) { return !retirado(c); });
    // Padding to 30 happens before the removal, so only the digits left decide the length.
    const qsizetype zeros = std::max<qsizetype>(0, 30 - t.size());
    qsizetype salta = zeros + mantidos - std::min<qsizetype>(n, zeros + mantidos);
    QString r(std::max<qsizetype>(0, zeros - salta), u'0');
    salta = std::max<qsizetype>(0, salta - zeros);
    for (const QChar c : t) {
        if (retirado(c))
            continue;
        if (salta > 0)
            --salta;
        else
            r.append(c);
    }
    return r;
}

int str_to_int(QString& texto) {
    texto = texto.trimmed();
    const QStringView t(texto);
    LeituraNumero l;
    // A trailing sign is moved to the front: "12-" becomes "-12" before reading.
    if (t.endsWith(u'-')) {
        Buffer b;
        b.append(u'-');
        junta(b, t.chopped(1));
        l = le_numero_detalhado(vista(b));
    } else {
        l = le_numero_detalhado(t);
    }
    bool ok = !l.excesso;
    // The value is rounded to even, so "2.5" gives 2 and "3.5" gives 4. A text with no number
    // gives 0 without a log line.
    const int valor = ok ? arredonda_par(l.valor, &ok) : 0;
    if (!ok) {
        regista_forma_b(QStringLiteral("str_to_int"), erro_excesso, descricao_excesso);
        return 0;
    }
    return valor;
}

double str_to_double(const QString& texto, int inteiros, int decimais) {
    static const QString nome = QStringLiteral("str_to_double");
    if (inteiros < 0 || decimais < 0) {
        regista_forma_b(nome, erro_argumento, descricao_argumento);
        return 0.0;
    }
    const QStringView t(texto);
    const qsizetype ni = inteiros;
    Buffer b;
    // With a trailing sign, the first inteiros characters are the integer part and the next
    // decimais the decimals. For "0000012345-", 8, 2 this builds "-00000123.45"; the '-' at
    // position 10 lies outside both parts.
    if (t.endsWith(u'-')) {
        b.append(u'-');
        junta(b, parte(t, 0, ni));
        b.append(u'.');
        junta(b, parte(t, ni, decimais));
    } else if (t.startsWith(u'-')) {
        junta(b, parte(t, 0, ni + 1));
        b.append(u'.');
        junta(b, parte(t, ni + 1, decimais));
    } else {
        // "." is looked for before ",". Everything before the mark is the integer part, not cut to
        // inteiros. The decimals are cut to decimais without rounding: "123,456", 8, 2 reads
        // 123.45.
        qsizetype marca = t.indexOf(u'.');
        if (marca < 0)
            marca = t.indexOf(u',');
        if (marca >= 0) {
            // The digits after the mark are the decimals as written: "123,5" is 123.5.
            junta(b, t.first(marca));
            b.append(u'.');
            junta(b, parte(t, marca + 1, decimais));
        } else {
            // "0000012345", 8, 2 reads 123.45. A shorter text such as "123" builds "123." and
            // reads 123.
            junta(b, parte(t, 0, ni));
            b.append(u'.');
            junta(b, parte(t, ni, decimais));
        }
    }
    const LeituraNumero l = le_numero_detalhado(vista(b));
    if (l.excesso) {
        regista_forma_b(nome, erro_excesso, descricao_excesso);
        return 0.0;
    }
    return l.valor;
}

QString str_to_masc(const QString& texto, int inteiros, int decimais, const QString& separador) {
    if (inteiros < 0 || decimais < 0) {
        regista_forma_b(QStringLiteral("str_to_masc"), erro_argumento, descricao_argumento);
        return {};
    }
    const QStringView t(texto);
    // After the message the conversion goes on, and the leading sign is copied as the first
    // integer character.
    if (t.startsWith(u'+') || t.startsWith(u'-'))
        mostra_mensagem(999, QStringLiteral("Erro no sinal do valor a formatar:str_to_masc"), 9);
    QString r;
    r.reserve(1 + inteiros + separador.size() + decimais);
    // A trailing blank or "-" is the sign position, placed in front: "0000012345-", 8, 2, ","
    // gives "-00000123,45".
    if (t.endsWith(u' '))
        r.append(u' ');
    else if (t.endsWith(u'-'))
        r.append(u'-');
    r.append(parte(t, 0, inteiros));
    r.append(separador);
    r.append(parte(t, inteiros, decimais));
    // When both parts come out empty (an empty text, for instance), only the separator would be
    // left, so "" is returned.
    if (r == separador)
        return {};
    return r;
}

int so_digitos(int tecla) {
    return tecla == 8 || (tecla >= '0' && tecla <= '9') ? tecla : 0;
}

qint64 divide_arredondado(qint64 comprimento, qint64 registo) {
    // registo must not be 0. Twice the remainder is compared with registo: 25/10 stays 2, 35/10
    // becomes 4, and 26/10 becomes 3.
    qint64 q = comprimento / registo;
    const qint64 dobro_resto = 2 * (comprimento % registo);
    if (dobro_resto > registo || (dobro_resto == registo && q % 2 != 0))
        ++q;
    return q;
}

bool e_numerico(QStringView texto) {
    if (texto.isEmpty())
        return false;
    for (QChar c : texto)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

qint64 centimos_de_texto(const QString& texto) {
    QString n = texto;
    n.remove(u' ');
    // "," and "." are both taken as the decimal mark, so "1.234,56" becomes "1.234.56". The
    // decimals then hold a second "." and the text is refused.
    n.replace(u',', u'.');
    const qsizetype ponto = n.indexOf(u'.');
    const QString inteiros = ponto < 0 ? n : n.left(ponto);
    const QString decimais = ponto < 0 ? QString() : n.mid(ponto + 1);
    // Up to 15 integer digits: the total check then refuses what does not fit the file.
    if ((inteiros.isEmpty() && decimais.isEmpty()) || inteiros.size() > 15 || decimais.contains(u'.'))
        return -1;
    if ((!inteiros.isEmpty() && !e_numerico(inteiros)) || (!decimais.isEmpty() && !e_numerico(decimais)))
        return -1;
    qint64 centimos = inteiros.isEmpty() ? 0 : inteiros.toLongLong() * 100;
    if (!decimais.isEmpty()) {
        // The first two decimals are padded on the right: "12,5" gives "50", so 1250. Further
        // decimals are dropped apart from the rounding below, so "0,125" gives 13.
        centimos += QStringView(decimais).left(2).toString().leftJustified(2, u'0').toLongLong();
        // A third decimal of 5 or more rounds up, as the amount is shown.
        if (decimais.size() > 2 && decimais.at(2) >= u'5')
            ++centimos;
    }
    return centimos;
}

QString texto_de_centimos(qint64 centimos) {
    const QString sinal = centimos < 0 ? QStringLiteral("-") : QString();
    const qint64 a = centimos < 0 ? -centimos : centimos;
    // The cents are padded to two digits: -5 gives "-0,05" and 123450 gives "1234,50".
    return sinal + QString::number(a / 100) + u',' + lpad(QString::number(a % 100), 2, u"0");
}

QString verifica_valor_campo(const QString& legenda, const QString& valor, int limite, bool digitos,
                             bool quebras) {
    // The checks run in order (length, control characters, digits), and the first failure is
    // returned. The length counts UTF-16 code units.
    if (valor.size() > limite)
        return legenda + QStringLiteral(": no máximo ") + QString::number(limite) + QStringLiteral(" caracteres.");
    for (const QChar ch : valor)
        if ((ch.unicode() < 0x20 || ch.unicode() == 0x7f) && !(quebras && (ch == u'\n' || ch == u'\r')))
            return legenda + QStringLiteral(": não são aceites caracteres de controlo.");
    if (digitos)
        for (const QChar ch : valor)
            if (ch < u'0' || ch > u'9')
                return legenda + QStringLiteral(": só são aceites algarismos.");
    return {};
}

} // namespace quorvel::app
