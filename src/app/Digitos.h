#pragma once

// Eight ASCII digits at a time, for the per-record checks of large bank files. Inline on
// purpose: they sit on the validators' hot path.

#include <QSysInfo>
#include <QtEndian>
#include <QtGlobal>

#include <cstring>

namespace quorvel::app {

// Whether the eight bytes at p are all '0'..'9': each byte's high nibble is 3 and its low
// nibble stays below 10 (adding 6 does not carry into the high nibble).
inline bool oito_digitos(const char* p) {
    quint64 v;
    std::memcpy(&v, p, sizeof v);
    constexpr quint64 altos = 0xF0F0F0F0F0F0F0F0ULL;
    constexpr quint64 tres = 0x3030303030303030ULL;
    return (v & altos) == tres && ((v + 0x0606060606060606ULL) & altos) == tres;
}

// The value of eight ASCII digits at p (first digit most significant), by pairs, then
// fours, then the whole in three multiplications.
inline quint64 valor_oito_digitos(const char* p) {
    quint64 v;
    std::memcpy(&v, p, sizeof v);
    if constexpr (QSysInfo::ByteOrder == QSysInfo::BigEndian)
        v = qbswap(v);
    v -= 0x3030303030303030ULL;
    v = v * 10 + (v >> 8);
    constexpr quint64 mascara = 0x000000FF000000FFULL;
    return (((v & mascara) * (100 + (1000000ULL << 32))) + (((v >> 16) & mascara) * (1 + (10000ULL << 32)))) >> 32;
}

} // namespace quorvel::app
