/*
 * Computes two check digits over a digit string weighted by 10^p mod 97, and builds on them the
 * normalised 11-digit reference and the authorisation-number check. One template serves both text
 * and byte input; the wrappers differ only in whether a failure is shown to the user, logged, or
 * returned silently as -1 or "".
 */
#include "sdd/Referencias.h"

#include "app/Log.h"
#include "app/Mensagens.h"

#include <array>

namespace quorvel::sdd {

namespace {

constexpr int primeira_posicao = 16;
constexpr qsizetype maximo_caracteres = primeira_posicao + 1; // positions 16 down to 0

// Each weight is the previous times 10, reduced mod 97, at compile time: 1, 10, 3 (100 mod 97),
// 30, ...
constexpr std::array<int, 30> pesos = [] {
    std::array<int, 30> p{};
    int v = 1;
    for (int& w : p) {
        w = v;
        v = v * 10 % 97;
    }
    return p;
}();
// Pins known weights so a change to the generator fails the build.
static_assert(pesos[2] == 3 && pesos[16] == 62 && pesos[29] == 57);

int codigo(char c) { return static_cast<unsigned char>(c); }
int codigo(QChar c) { return c.unicode(); }

template <typename Texto>
int calcula(Texto texto) {
    // A 17-character text already uses position 0; an 18th would index pesos at -1, so longer
    // texts are refused first.
    if (texto.size() > maximo_caracteres)
        return -1;
    int posicao = primeira_posicao;
    int soma = 0;
    // The first character takes position 16, each next one lower; a shorter text stops above 0, as
    // if followed by zeros. Example: "1" gives soma = 1 × pesos[16] = 62, result 98 − 62 = 36.
    for (auto c : texto) {
        const int d = codigo(c) - '0';
        if (d < 0 || d > 9)
            return -1;
        soma += d * pesos[static_cast<size_t>(posicao)];
        --posicao;
    }
    // soma % 97 lies in 0..96, so the result is 2..98, always two digits.
    return 98 - soma % 97;
}

QString escreve(int valor) {
    if (valor < 0)
        return QString();
    // 8 becomes "08"; -1 becomes "" so callers test isEmpty.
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

QString algoritmo_sem_brancos(QStringView digitos) {
    QString limpo;
    limpo.reserve(digitos.size());
    for (QChar c : digitos)
        if (c != u' ')
            limpo += c;
    return Algoritmo(limpo);
}

QString normaliza_referencia(const QString& referencia, const QString& id_cred) {
    // Takes 9 characters before trimming, so a longer reference is cut, then left-padded: "123"
    // gives "000000123".
    const QString r9 = referencia.left(9).trimmed().rightJustified(9, u'0');
    const QString cd = algoritmo_sem_brancos(QString(id_cred.trimmed() + r9));
    if (cd.isEmpty())
        return QString();
    return r9 + cd;
}

QString NormalizaReferenciaSDD(const QString& referencia, const QString& id_cred) {
    const QString n = normaliza_referencia(referencia, id_cred);
    if (n.isEmpty()) {
        app::mostra_mensagem(0, QStringLiteral("Não foi possível normalizar a referência introduzida."), 1);
        app::regista_log(QStringLiteral("Function NormalizaReferenciaSDD - > Erro Nº: <13> Descrição < "
                                        "Type mismatch>"));
    }
    return n;
}

bool autorizacao_consistente(const QString& numero, const QString& id_cred) {
    if (numero.size() != 11)
        return false;
    // An identification of only blanks counts as six zeros; numero itself is used untrimmed.
    const QString c = id_cred.trimmed().isEmpty() ? QStringLiteral("000000") : id_cred.trimmed();
    const QString cd = Algoritmo(QString(c + numero.left(9)));
    // The stored digits are the number's last two characters, compared as text.
    return !cd.isEmpty() && cd == numero.mid(9, 2);
}

} // namespace quorvel::sdd
