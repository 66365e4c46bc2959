#include "sdd/Referencias.h"

#include "app/Mensagens.h"

#include <array>

namespace quorvel::sdd {

namespace {

constexpr int primeira_posicao = 16;
constexpr qsizetype maximo_caracteres = primeira_posicao + 1; // positions 16 down to 0

constexpr std::array<int, 30> pesos = [] {
    std::array<int, 30> p{};
    int v = 1;
    for (int& w : p) {
        w = v;
        v = v * 10 % 97;
    }
    return p;
}();
static_assert(pesos[2] == 3 && pesos[16] == 62 && pesos[29] == 57);

int codigo(char c) { return static_cast<unsigned char>(c); }
int codigo(QChar c) { return c.unicode(); }

template <typename Texto>
int calcula(Texto texto) {
    if (texto.size() > maximo_caracteres)
        return -1;
    int posicao = primeira_posicao;
    int soma = 0;
    for (auto c : texto) {
        const int d = codigo(c) - '0';
        if (d < 0 || d > 9)
            return -1;
        soma += d * pesos[static_cast<size_t>(posicao)];
        --posicao;
    }
    return 98 - soma % 97;
}

QString escreve(int valor) {
    if (valor < 0)
        return QString();
    return QString::number(valor).rightJustified(2, u'0');
}

void mostra_falha_ficheiro_ean() {
    app::mostra_mensagem(0,
                         QStringLiteral("Não foi possível aplicar o algoritmo de normalização à referência do Devedor!") +
                             app::quebra + QStringLiteral(" A referência do Devedor deve ser constituída por digitos."),
                         1);
}

} // namespace

int valor_algoritmo(QStringView digitos) {
    return calcula(digitos);
}

int valor_algoritmo(QByteArrayView digitos) {
    return calcula(digitos);
}

QString Algoritmo(QStringView digitos) {
    return escreve(valor_algoritmo(digitos));
}

QString Algoritmo(QByteArrayView digitos) {
    return escreve(valor_algoritmo(digitos));
}

QString algoritmo_ficheiro_ean(QStringView digitos) {
    const int v = valor_algoritmo(digitos);
    if (v < 0)
        mostra_falha_ficheiro_ean();
    return escreve(v);
}

int valor_algoritmo_ficheiro_ean(QByteArrayView digitos) {
    const int v = valor_algoritmo(digitos);
    if (v < 0)
        mostra_falha_ficheiro_ean();
    return v;
}

} // namespace quorvel::sdd
