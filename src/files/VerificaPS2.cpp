/*
 * Checks the header, detail and trailer records of a PS2 file and their fields, reading both the
 * raw bytes and a Windows-1252 decoding of them. Each record check runs all its field checks, so
 * every failure adds its own message to the error list before one status is returned. The header
 * stores its operation code in the running validation, and the detail fast path compares against
 * that code. The trailer compares its count with the current record number and its total with the
 * running sum. Screen fields and counters go to the running validation's observer, or to a silent
 * one when no validation runs.
 */
#include "files/VerificaPS2.h"

#include "app/ContextoValidacao.h"
#include "app/Encoding.h"
#include "app/Estado.h"
#include "app/Mensagens.h"
#include "banking/Nib.h"
#include "banking/Tabelas.h"
#include "files/RegistoPS2.h"

#include <QStringView>

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace quorvel::files {

namespace {

const QString formato_ps2 = QStringLiteral("PS2");

// With no validation in progress, calls land on a static silent observer, so the checks can also
// run outside a validation.
app::ObservadorValidacao& observador() {
    const app::ContextoValidacao* c = app::validacao_em_curso();
    static app::ObservadorValidacao silencioso;
    return c ? c->observador() : silencioso;
}

// The record decoded into one reused buffer; valid until the next call.
QStringView texto_registo(QByteArrayView r) {
    static QString buffer;
    // Resized only when the record length changes, so records of one length reuse the same
    // storage; every returned view aliases this one buffer.
    if (buffer.size() != r.size())
        buffer.resize(r.size());
    QChar* d = buffer.data();
    for (qsizetype i = 0; i < r.size(); ++i)
        d[i] = QChar(app::caracter_cp1252(uchar(r[i])));
    return buffer;
}

qint64 registo_em_curso() {
    const app::ContextoValidacao* c = app::validacao_em_curso();
    return c ? c->registo_corrente : 0;
}

// For messages only (allocates).
QString texto(QByteArrayView campo) {
    return app::de_cp1252(campo);
}

// Positions are 1-based as in the record layout, so campo_texto(t, 10, 4) takes indices 9 to 12. A
// start past the end gives an empty view, and a field cut off by the end is shortened, so short
// records never read beyond the text.
QStringView campo_texto(QStringView t, qsizetype inicio, qsizetype comprimento) {
    const qsizetype i = inicio - 1;
    if (i >= t.size())
        return {};
    return t.sliced(i, std::min(comprimento, t.size() - i));
}

// Leading number of a field, blanks skipped (a field "  12ab" reads 12).
qint64 valor_inicial(QByteArrayView campo) {
    qsizetype i = 0;
    while (i < campo.size() && campo[i] == ' ')
        ++i;
    qint64 v = 0;
    // Digits stop at the first non-digit, or once the value reaches 10^17. That caps the field at
    // 18 digits and keeps the qint64 from overflowing. A blank or non-numeric field reads 0, and a
    // field holding 2001 reads 2001.
    for (; i < campo.size() && campo[i] >= '0' && campo[i] <= '9' && v < 100000000000000000LL; ++i)
        v = v * 10 + (campo[i] - '0');
    return v;
}

const std::array<bool, 256>& caracteres_nome() {
    // Built once on first use into a table indexed by the byte value, so each character of a name
    // costs one lookup.
    static const std::array<bool, 256> tabela = [] {
        std::array<bool, 256> t{};
        for (int c = 'A'; c <= 'Z'; ++c)
            t[size_t(c)] = true;
        for (int c = 'a'; c <= 'z'; ++c)
            t[size_t(c)] = true;
        for (int c = '0'; c <= '9'; ++c)
            t[size_t(c)] = true;
        for (char c : std::string_view(" .-\\|!#$%&/()=?+*_:,;<>'`"))
            t[size_t(uchar(c))] = true;
        // « » ´ in Windows-1252
        t[0xAB] = t[0xBB] = t[0xB4] = true;
        return t;
    }();
    return tabela;
}

bool banco_do_grupo(QByteArrayView banco) {
    // True only for exactly four bytes that start with 090 and end in 1 to 6. This decides whether
    // a detail's branch goes through valida_balcao_vrz.
    return banco.size() == 4 && banco.startsWith("090") && banco[3] >= '1' && banco[3] <= '6';
}

// A text field equal to the bytes, these being plain ASCII (where Windows-1252 and
// UTF-16 agree).
bool igual_ascii(QByteArrayView bytes, const QString& texto) {
    if (bytes.size() != texto.size())
        return false;
    // Bytes from 0x80 up are refused outright, so a match is reported only for plain ASCII, even
    // where a code unit would happen to equal the byte.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (uchar(bytes[i]) >= 0x80 || texto[i].unicode() != uchar(bytes[i]))
            return false;
    return true;
}

// The same table as valida_nome but silent, since the fast path must never write messages.
bool nome_permitido(QByteArrayView campo) {
    const auto& permitidos = caracteres_nome();
    for (char c : campo)
        if (!permitidos[size_t(uchar(c))])
            return false;
    return true;
}

// A detail that every check of valida_regmov_ps2 passes, found over the bytes alone.
// False also when unsure (anything but plain digits where digits are expected): the full
// checks then decide and write the messages.
bool detalhe_correcto(QByteArrayView r) {
    // Anything but a record of exactly the PS2 length starting with PS22 falls through to the full
    // checks.
    if (r.size() != tamanho_registo_ps2 || r[0] != 'P' || r[1] != 'S' || r[2] != '2' || r[3] != '2')
        return false;
    // Bank, branch, account, check digits and amount: 34 digits in a row.
    if (!so_digitos_ps2(r.sliced(9, 34)))
        return false;
    const app::ContextoValidacao* c = app::validacao_em_curso();
    // Without a running validation there is no header code to compare against, so the full checks
    // decide.
    if (!c)
        return false;
    const QByteArrayView banco = r.sliced(9, 4);
    // Offsets here are 0-based: 4–5 are the operation code, 9–12 the bank, 9–27 bank to account,
    // 28–29 the check digits, and 43–62 the field checked as a name. The name is accepted without
    // the table when the bank equals the network bank.
    return igual_ascii(r.sliced(4, 2), c->codope_cabecalho) && banking::existe_banco_digitos(banco) &&
           banking::nib_registo_correcto(r.sliced(9, 19), r.sliced(28, 2)) &&
           (nome_permitido(r.sliced(43, 20)) || igual_ascii(banco, app::estado().banco_rede));
}

} // namespace

QString formata_centimos(qint64 c) {
    const bool negativo = c < 0;
    // Negates through unsigned arithmetic so that even the smallest qint64 formats without
    // overflow. For example, -5 gives a = 5, then "0" + "," + "05", returned as "-0,05".
    const quint64 a = negativo ? quint64(0) - quint64(c) : quint64(c);
    QString s = QString::number(a / 100) + u',' + QString::number(a % 100).rightJustified(2, u'0');
    return negativo ? u'-' + s : s;
}

int valida_regini_ps2(QByteArrayView registo) {
    const CamposCabecalhoPS2 f = le_cabecalho_ps2(registo);
    // Every check runs even after one fails, so every fault of the header reaches the error list;
    // ok only records whether any did.
    int ok = 1;
    if (!valida_formato(f.formato))
        ok = 0;
    if (!valida_tipo_reg(f.tipo, "1"))
        ok = 0;
    const QStringView t = texto_registo(registo);
    const QStringView codope = campo_texto(t, 5, 2);
    // The code is stored whether or not valida_codps2 then accepts it, so details are compared
    // against whatever the header holds.
    if (app::ContextoValidacao* c = app::validacao_em_curso())
        c->codope_cabecalho = codope.toString();
    if (!banking::valida_codps2(codope, u"1"))
        ok = 0;
    const QStringView banco = campo_texto(t, 10, 4);
    const QStringView balcao = campo_texto(t, 14, 4);
    const QStringView conta = campo_texto(t, 18, 11);
    const QStringView ckdg = campo_texto(t, 29, 2);
    if (!banking::valida_banco(banco, u"GRUPOVRZ"))
        ok = 0;
    if (!banking::valida_balcao_vrz(balcao))
        ok = 0;
    const banking::VerificacaoNib nib = banking::verifica_nib_registo(banco, balcao, conta, ckdg);
    const QString separador = QStringLiteral(" . ");
    QString conta_texto;
    conta_texto.reserve(banco.size() + balcao.size() + conta.size() + ckdg.size() + 3 * separador.size());
    conta_texto.append(banco).append(separador).append(balcao).append(separador).append(conta);
    conta_texto.append(separador).append(ckdg);
    // The account line reaches the screen whatever the NIB check found; that result only weighs in
    // the final status.
    observador().conta(conta_texto);
    valida_data(f.data);
    // PTE is refused only when the four bytes at position 34 read as 2002 or more. Any currency
    // other than PTE or EUR is refused with a different message.
    if (f.moeda == "PTE") {
        if (valor_inicial(campo_ps2(registo, 34, 4)) >= 2002) {
            app::mostra_mensagem(998, QStringLiteral("EDITA_PS2 : MOEDA INVALIDA - TEM QUE SER EUR"), 0);
            ok = 0;
        }
    } else if (f.moeda != "EUR") {
        app::mostra_mensagem(
            998, QStringLiteral("O ficheiro não pode ser processado! não é permitida a moeda em questão!"),
            0);
        ok = 0;
    }
    // && binds tighter than ?:, so the header is correct only when every field check passed and
    // both NIB results are true.
    return ok && nib.conta && nib.nib ? app::registo_correcto : app::registo_extremo_errado;
}

int valida_regmov_ps2(QByteArrayView registo) {
    // The fast path returns correct without decoding or writing any message; only records it
    // cannot vouch for go through the full checks below.
    if (detalhe_correcto(registo))
        return app::registo_correcto;
    const CamposDetalhePS2 f = le_detalhe_ps2(registo);
    int ok = 1;
    if (!valida_formato(f.formato))
        ok = 0;
    if (!valida_tipo_reg(f.tipo, "2"))
        ok = 0;
    const QStringView t = texto_registo(registo);
    if (!banking::valida_codps2(campo_texto(t, 5, 2), u"2"))
        ok = 0;
    const QStringView banco = campo_texto(t, 10, 4);
    const QStringView balcao = campo_texto(t, 14, 4);
    if (!banking::valida_banco(banco, u"??"))
        ok = 0;
    // The branch is checked with valida_balcao_vrz only for group banks, whereas the header checks
    // it always.
    if (banco_do_grupo(f.banco) && !banking::valida_balcao_vrz(balcao))
        ok = 0;
    const banking::VerificacaoNib nib =
        banking::verifica_nib_registo(banco, balcao, campo_texto(t, 18, 11), campo_texto(t, 29, 2));
    if (!nib.conta || !nib.nib)
        ok = 0;
    if (!valida_importancia(f.importancia))
        ok = 0;
    // The name check is skipped when the bank text equals the application state's network bank.
    if (banco != app::estado().banco_rede && !valida_nome(f.referencia1))
        ok = 0;
    return ok ? app::registo_correcto : app::registo_detalhe_errado;
}

int valida_regtot_ps2(QByteArrayView registo, qint64 total_centimos) {
    const CamposTotalPS2 f = le_total_ps2(registo);
    // The screen shows the trailer's count as read, before any check runs.
    observador().reg(QString::number(valor_inicial(f.quantidade)));
    int ok = 1;
    if (!valida_formato(f.formato))
        ok = 0;
    if (!valida_tipo_reg(f.tipo, "9"))
        ok = 0;
    if (!valida_quantreg(f.quantidade, registo_em_curso()))
        ok = 0;
    if (!valida_total(f.total, total_centimos))
        ok = 0;
    return ok ? app::registo_correcto : app::registo_extremo_errado;
}

// ---- Fields ----

int valida_formato(QByteArrayView campo) {
    // Each field check adds exactly one message on failure, tagged with the field's name, and
    // returns 0.
    if (campo == "PS2")
        return 1;
    app::acrescenta_erro(QStringLiteral("O formato do ficheiro é : ") + formato_ps2 +
                             QStringLiteral(" e não ") + texto(campo),
                         QStringLiteral("formato"));
    return 0;
}

int valida_tipo_reg(QByteArrayView campo, QByteArrayView esperado) {
    if (campo == esperado)
        return 1;
    app::acrescenta_erro(QStringLiteral("Foi encontrado o tipo de registo : ") + texto(campo) +
                             QStringLiteral(" em vez de ") + texto(esperado),
                         QStringLiteral("tipo"));
    return 0;
}

int valida_importancia(QByteArrayView campo) {
    if (so_digitos_ps2(campo))
        return 1;
    app::acrescenta_erro(QStringLiteral("Importancia com caracteres"), QStringLiteral("importancia"));
    return 0;
}

int valida_nome(QByteArrayView campo) {
    const auto& permitidos = caracteres_nome();
    for (char c : campo) {
        if (!permitidos[size_t(uchar(c))]) {
            app::acrescenta_erro(QStringLiteral("Nome com caracteres inválidos"), QStringLiteral("nome"));
            return 0;
        }
    }
    return 1;
}

int valida_data(QByteArrayView campo) {
    for (char c : campo) {
        if (c < '0' || c > '9') {
            app::acrescenta_erro(QStringLiteral("Data com caracteres"), QStringLiteral("data"));
            return 0;
        }
    }
    return 1;
}

int valida_quantreg(QByteArrayView campo, qint64 numero_registo) {
    bool ok = false;
    // ok tells whether the field held only digits; the count is compared only when it did.
    const qint64 quantidade = valor_digitos_ps2(campo, &ok);
    if (!ok) {
        app::acrescenta_erro(QStringLiteral("Quantidade total de registos com caracteres"),
                             QStringLiteral("quantidade"));
        return 0;
    }
    // The header and the trailer itself are left out. With the trailer as record 12, the count
    // must read 10.
    if (quantidade != numero_registo - 2) {
        app::acrescenta_erro(QStringLiteral("Numero total de registos errado"), QStringLiteral("quantidade"));
        return 0;
    }
    return 1;
}

int valida_total(QByteArrayView campo, qint64 total_centimos) {
    const QString campo_total = QStringLiteral("total");
    app::ContextoValidacao* c = app::validacao_em_curso();
    app::ObservadorValidacao& o = observador();
    // The computed sum is shown and stored before the field is parsed, so it appears even when the
    // trailer's total is unreadable.
    o.soma_importancias(formata_centimos(total_centimos));
    bool ok = false;
    const qint64 lido = valor_digitos_ps2(campo, &ok);
    if (c) {
        // The same totals as numbers, for whoever reports them other than as text.
        c->soma_importancias = total_centimos;
        // An unreadable total is stored as empty rather than as zero, so a reader can tell it
        // apart from a real zero.
        c->importancia_total = ok ? std::optional<qint64>(lido) : std::nullopt;
    }
    if (!ok) {
        app::acrescenta_erro(QStringLiteral("Importância total com caracteres"), campo_total);
        return 0;
    }
    // The read total is shown only when its digits parse.
    o.importancia_total(formata_centimos(lido));
    if (lido != total_centimos) {
        app::acrescenta_erro(QStringLiteral("A importancia total é diferente da calculada."), campo_total);
        return 0;
    }
    // Equal totals still fail when both are zero, with a message of their own.
    if (lido == 0) {
        app::acrescenta_erro(QStringLiteral("Atenção - a importância total é zero."), campo_total);
        return 0;
    }
    return 1;
}

void escala() {
    const app::ContextoValidacao* c = app::validacao_em_curso();
    if (!c)
        return;
    // Nothing is sent outside a validation. Once the current record passes the expected count, it
    // becomes the maximum: 100 expected at record 120 gives 120.
    c->observador().escala(c->registos_correctos, c->registos_errados, c->registos_esperados,
                           std::max(c->registos_esperados, c->registo_corrente));
}

} // namespace quorvel::files
