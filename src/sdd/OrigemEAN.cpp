/*
 * Maps the four reference origins between their displayed descriptions and stored one-letter codes
 * through one fixed table, and orders descriptions for the insert and alter lists. Each lookup
 * compares whole strings, so unmatched text gives "".
 */
#include "sdd/OrigemEAN.h"

namespace quorvel::sdd {

namespace {

struct Origem {
    const char16_t* descricao;
    const char16_t* codigo;
};

// Order matters: descricoes_origem and descricoes_para_alterar pick entries by index (E 0, P 1, T
// 2, C 3).
constexpr Origem origens[] = {
    {u"Sistema de Telecompensação de Efeitos", u"E"},
    {u"Sistema de Prestação de Serviços a Clientes(PSC)", u"P"},
    {u"ADC's Truncadas", u"T"},
    {u"ADC's Canceladas", u"C"},
};

QString descricao(int i) {
    return QString::fromUtf16(origens[i].descricao);
}

} // namespace

const QStringList& descricoes_origem() {
    static const QStringList lista{descricao(0), descricao(1), descricao(2), descricao(3)};
    return lista;
}

QString Valor_Combo(const QString& texto) {
    // Checked before the table, so an unchosen list keeps its placeholder instead of turning into
    // "".
    if (texto == seleccionar_origem)
        return seleccionar_origem;
    for (const Origem& o : origens)
        if (texto == QString::fromUtf16(o.descricao))
            return QString::fromUtf16(o.codigo);
    return {};
}

QString descricao_origem(const QString& codigo) {
    for (const Origem& o : origens)
        if (codigo == QString::fromUtf16(o.codigo))
            return QString::fromUtf16(o.descricao);
    return {};
}

QStringList descricoes_para_alterar(const QString& codigo) {
    // Indexes into origens: E 0, P 1, T 2, C 3.
    const auto lista = [](std::initializer_list<int> ordem) {
        QStringList l;
        for (int i : ordem)
            l << descricao(i);
        return l;
    };
    if (codigo == QLatin1String("E"))
        return lista({0, 1, 2, 3});
    if (codigo == QLatin1String("C"))
        return lista({3, 0, 1, 2});
    if (codigo == QLatin1String("T"))
        return lista({2, 3, 1, 0});
    // Any other code, "P" and "" included, falls through to the P-first order.
    return lista({1, 0, 2, 3});
}

bool origem_escolhida(const QString& codigo) {
    // True only for "E", "P", "T", "C": no table description is empty.
    return !descricao_origem(codigo).isEmpty();
}

} // namespace quorvel::sdd
