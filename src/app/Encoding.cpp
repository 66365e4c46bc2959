/*
 * Converts between Windows-1252 bytes and Qt or UTF-8 text through one 32-entry table for
 * 0x80-0x9F. Every other byte has its Latin-1 meaning, which equals its Unicode code.
 * decodifica_texto first tries strict UTF-8 and falls back to that table when the decoder reports
 * any error.
 */
#include "app/Encoding.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>

namespace quorvel::app {

namespace {

// 0x80-0x9F, where Windows-1252 differs from Latin-1.
constexpr std::array<char16_t, 32> cp1252_80 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

char16_t caracter_cp1252(unsigned char b) {
    // Bytes below 0x80 and from 0xA0 up are their own character code.
    return b >= 0x80 && b < 0xA0 ? cp1252_80[b - 0x80] : char16_t(b);
}

QString de_cp1252(QByteArrayView bytes) {
    // Each byte gives one UTF-16 unit, so the string is sized once and filled in place.
    QString s(bytes.size(), Qt::Uninitialized);
    QChar* d = s.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        d[i] = QChar(caracter_cp1252(static_cast<unsigned char>(bytes[i])));
    return s;
}

void acrescenta_utf8_de_cp1252(std::string& destino, QByteArrayView bytes) {
    const char* p = bytes.data();
    const char* const fim = p + bytes.size();
    while (p < fim) {
        // A run of ASCII bytes is the same in UTF-8.
        const char* q = p;
        while (q < fim && static_cast<unsigned char>(*q) < 0x80)
            ++q;
        destino.append(p, size_t(q - p));
        if (q == fim)
            return;
        p = q + 1;
        const char16_t c = caracter_cp1252(static_cast<unsigned char>(*q));
        // A char16_t value needs two UTF-8 bytes when it is below 0x800 and three otherwise; 0xE9,
        // for example, becomes C3 A9.
        if (c < 0x800) {
            destino.push_back(static_cast<char>(0xC0 | (c >> 6)));
            destino.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            destino.push_back(static_cast<char>(0xE0 | (c >> 12)));
            destino.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            destino.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
}

QByteArray para_cp1252(const QString& texto, bool* ok) {
    QByteArray out;
    out.reserve(texto.size());
    bool tudo_ok = true;
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = texto[i].unicode();
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out.append(static_cast<char>(c));
            continue;
        }
        // A character outside those ranges is looked up in the table, and its position there gives
        // the byte: 0x80 plus the index.
        const auto it = std::find(cp1252_80.begin(), cp1252_80.end(), c);
        if (it != cp1252_80.end()) {
            out.append(static_cast<char>(0x80 + (it - cp1252_80.begin())));
            continue;
        }
        // One character, one '?': both halves of a surrogate pair are the same character.
        if (QChar::isHighSurrogate(c) && i + 1 < n && texto[i + 1].isLowSurrogate())
            ++i;
        tudo_ok = false;
        out.append('?');
    }
    if (ok)
        *ok = tudo_ok;
    return out;
}

QString decodifica_texto(const QByteArray& bytes) {
    QStringDecoder utf8(QStringConverter::Utf8);
    QString s = utf8.decode(bytes);
    // A single invalid sequence anywhere in the input makes the whole input be read again as
    // Windows-1252 from the start.
    if (!utf8.hasError())
        return s;
    return de_cp1252(bytes);
}

} // namespace quorvel::app
