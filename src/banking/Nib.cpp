#include "banking/Nib.h"

#include "app/Digitos.h"
#include "app/Texto.h"
#include "banking/Tabelas.h"
#include "app/ContextoValidacao.h"

#include <array>

namespace quorvel::banking {

namespace {

constexpr qsizetype tamanho_base = 19;
// 10^(21-i) mod 97 for positions i = 1..19: the MOD 97-10 rule over the base followed by "00".
constexpr std::array<int, tamanho_base> pesos = {73, 17, 89, 38, 62, 45, 53, 15, 50, 5,
                                                 49, 34, 81, 76, 27, 90, 9,  30, 3};

// Weighted sum of a NIB base fed in pieces, so the record check needs no joined copy.
class SomaNib final {
public:
    // `zeros` leading "0" characters (left padding) followed by the characters of parte.
    void junta(QStringView parte, qsizetype zeros = 0) {
        m_posicao += zeros; // a "0" adds nothing to the sum
        for (QChar c : parte) {
            if (c == u' ')
                m_branco = true;
            else if (m_posicao < tamanho_base && c >= u'0' && c <= u'9')
                m_soma += (c.unicode() - u'0') * pesos[static_cast<size_t>(m_posicao)];
            ++m_posicao;
        }
    }
    // The check value (2 to 98), or -1 for a base that is not 19 characters or has a blank.
    int digitos() const { return m_posicao == tamanho_base && !m_branco ? 98 - m_soma % 97 : -1; }

private:
    qsizetype m_posicao = 0;
    int m_soma = 0;
    bool m_branco = false;
};

// x mod 97 for any 32-bit x by a multiplication (checked for every x); the compiler kept
// a slow division for "% 97" here.
quint32 resto_97(quint32 x) {
    const quint32 t = quint32((quint64(x) * 1372618415u) >> 32);
    const quint32 q = (((x - t) >> 1) + t) >> 6;
    return x - q * 97;
}

bool iguais(int digitos, QStringView lido) {
    return digitos >= 0 && lido.size() == 2 && lido[0] == QChar(u'0' + digitos / 10) &&
           lido[1] == QChar(u'0' + digitos % 10);
}

int compara_digitos(QStringView calculado, QStringView lido) {
    if (calculado.size() == 2 && app::e_numerico(calculado) && calculado == lido)
        return 1;
    app::acrescenta_erro(QStringLiteral("NIB incorrecto."), QStringLiteral("nib"));
    return 0;
}

// Trimmed and left-padded with "0" (never cut).
QString normaliza(const QString& texto, qsizetype n) {
    return texto.trimmed().rightJustified(n, u'0');
}

const QString conta_zeros = QStringLiteral("00000000000");

NibVerificado verifica(const QString& banco, const QString& balcao, const QString& conta, const QString& ckdg,
                       bool procura_banco) {
    NibVerificado r;
    r.banco = normaliza(banco, 4);
    r.balcao = normaliza(balcao, 4);
    r.conta = normaliza(conta, 11);
    r.ckdg = normaliza(ckdg, 2);
    if (r.banco == u"0000") { // "00" typed pads to this too
        r.resultado = ResultadoNib::BancoVazio;
    } else if (procura_banco && !existe_banco(r.banco)) {
        r.resultado = ResultadoNib::BancoInexistente;
    } else if (r.conta == conta_zeros) {
        r.resultado = ResultadoNib::ContaVazia;
    } else {
        const QString calculado = calcula_nib(r.banco + r.balcao + r.conta);
        // The typed field as it stands: a single "5" does not equal "05".
        if (calculado != u"**" && calculado == ckdg) {
            r.resultado = ResultadoNib::Correcto;
            r.nib_pontos = r.banco + u'.' + r.balcao + u'.' + r.conta + u'.' + calculado;
        } else {
            r.resultado = ResultadoNib::NibIncorrecto;
        }
    }
    return r;
}

} // namespace

QString calcula_nib(QStringView base) {
    if (base.size() != tamanho_base)
        return QStringLiteral("**");
    SomaNib soma;
    soma.junta(base);
    const int d = soma.digitos();
    return d < 0 ? QStringLiteral("**") : QString::number(d).rightJustified(2, u'0');
}

int valida_nib(QStringView calculado, QStringView lido) {
    return compara_digitos(calculado, lido);
}

int valida_nibean(QStringView calculado, QStringView lido) {
    return compara_digitos(calculado, lido);
}

int valida_conta(QStringView conta) {
    if (conta == conta_zeros) {
        app::acrescenta_erro(QStringLiteral("Numero de conta a zeros"), QStringLiteral("conta"));
        return 0;
    }
    if (!app::e_numerico(conta)) {
        app::acrescenta_erro(QStringLiteral("Conta com caracteres"), QStringLiteral("conta"));
        return 0;
    }
    return 1;
}

VerificacaoNib verifica_nib_registo(QStringView banco, QStringView balcao, QStringView conta,
                                    QStringView ckdg) {
    VerificacaoNib r;
    r.conta = valida_conta(conta);
    SomaNib soma;
    soma.junta(banco, banco.size() < 4 ? 4 - banco.size() : 0);
    soma.junta(balcao);
    soma.junta(conta);
    if (iguais(soma.digitos(), ckdg)) {
        r.nib = 1;
    } else {
        app::acrescenta_erro(QStringLiteral("NIB incorrecto."), QStringLiteral("nib"));
        r.nib = 0;
    }
    return r;
}

bool nib_registo_correcto(QByteArrayView base, QByteArrayView ckdg) {
    if (base.size() != tamanho_base || ckdg.size() != 2)
        return false;
    const char* p = base.data();
    if (!app::oito_digitos(p) || !app::oito_digitos(p + 8) || !app::oito_digitos(p + 11))
        return false;
    // Bank and branch, then the account in 8 + 3 digits.
    const quint64 banco_balcao = app::valor_oito_digitos(p);
    const quint64 conta_inicio = app::valor_oito_digitos(p + 8);
    const quint64 conta_fim = quint64(p[16] - '0') * 100 + quint64(p[17] - '0') * 10 + quint64(p[18] - '0');
    if (conta_inicio == 0 && conta_fim == 0)
        return false;
    const unsigned dezenas = unsigned(uchar(ckdg[0])) - unsigned('0');
    const unsigned unidades = unsigned(uchar(ckdg[1])) - unsigned('0');
    if (dezenas > 9 || unidades > 9)
        return false;
    // The base B = bb * 10^11 + ci * 1000 + cf; its MOD 97-10 check digits are
    // 98 - (B * 100 mod 97), with 10^11 = 5, 1000 = 30 and 100 = 3 (mod 97).
    const quint32 resto = resto_97(quint32(banco_balcao * 5 + conta_inicio * 30 + conta_fim));
    return dezenas * 10 + unidades == 98 - resto_97(resto * 3);
}

NibVerificado verifica_nib(const QString& banco, const QString& balcao, const QString& conta,
                           const QString& ckdg, bool procura_banco) {
    return verifica(banco, balcao, conta, ckdg, procura_banco);
}

NibVerificado verifica_nib_pontos(const QString& texto, FormaPontos forma) {
    if (forma == FormaPontos::SemPontos) {
        QString t = texto;
        t.remove(u'.');
        return verifica(t.mid(0, 4), t.mid(4, 4), t.mid(8, 11), t.mid(19, 2), false);
    }
    return verifica(texto.mid(0, 4), texto.mid(5, 4), texto.mid(10, 11), texto.mid(22, 2), false);
}

QString mensagem_nib(ResultadoNib resultado) {
    switch (resultado) {
    case ResultadoNib::Correcto:
        return {};
    case ResultadoNib::BancoVazio:
        return QStringLiteral("Introduza código do banco");
    case ResultadoNib::BancoInexistente:
        return QStringLiteral("Não existe o código de banco");
    case ResultadoNib::ContaVazia:
        return QStringLiteral("Introduza o número da conta");
    case ResultadoNib::NibIncorrecto:
        return QStringLiteral("NIB incorrecto.");
    }
    return {};
}

} // namespace quorvel::banking
