#include "files/ValidaPS2.h"

#include "app/Encoding.h"
#include "app/Estado.h"
#include "app/Log.h"
#include "app/Texto.h"
#include "app/Mensagens.h"
#include "banking/Nib.h"
#include "banking/Tabelas.h"
#include "files/ErrosValidacao.h"
#include "files/RegistoPS2.h"
#include "files/Validacao.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QSaveFile>

#include <cstdio>
#include <thread>

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <limits>
#include <new>
#include <string_view>

namespace quorvel::files {

namespace {

const QString formato_ps2 = QStringLiteral("PS2");
const QString nome_rotina = QStringLiteral("VALIDA_PS2");

// The bytes of the record being built that any check can look at: its first 80 after the
// next "PS2" is dropped. A longer run without "PS2" only grows the count.
constexpr qsizetype bytes_guardados = 128;
constexpr quint32 marca_ps2 = (quint32('P') << 16) | (quint32('S') << 8) | quint32('2');
constexpr qsizetype sub_bloco = 16 * 1024;
constexpr qint64 intervalo_cede_ms = 5;
constexpr qint64 intervalo_escala_ms = 20;
constexpr qsizetype saida_maxima = 256 * 1024;
constexpr qint64 centimos_maximos = std::numeric_limits<qint64>::max();

// Failure of reading or writing: number and description for the user and the log.
struct Falha {
    int numero;
    QString descricao;
};

QString desc_nao_encontrado() { return QStringLiteral("Ficheiro não encontrado"); }
QString desc_acesso() { return QStringLiteral("Erro de acesso ao caminho/ficheiro"); }
QString desc_permissao() { return QStringLiteral("Permissão negada"); }
QString desc_leitura() { return QStringLiteral("Erro de entrada/saída no dispositivo"); }
QString desc_memoria() { return QStringLiteral("Memória insuficiente"); }

void reporta_falha(const Falha& f) {
    acrescenta_erro(f.descricao);
    app::mostra_mensagem(998,
                         QStringLiteral("FUNCAO VALIDA_PS2 : ERRO N. ") + QString::number(f.numero) +
                             QStringLiteral(" - ") + f.descricao,
                         0);
    app::regista_log(app::texto_erro(nome_rotina, f.numero, f.descricao));
}

// ---- Windows-1252 bytes as text, without allocating per record ----

const std::array<char16_t, 256>& tabela_cp1252() {
    static const std::array<char16_t, 256> tabela = [] {
        std::array<char16_t, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const QString s = app::de_cp1252(QByteArray(1, char(i)));
            t[size_t(i)] = s.isEmpty() ? u'?' : s.at(0).unicode();
        }
        return t;
    }();
    return tabela;
}

// The record decoded into one reused buffer; valid until the next call.
QStringView texto_registo(QByteArrayView r) {
    static QString buffer;
    const auto& t = tabela_cp1252();
    if (buffer.size() != r.size())
        buffer.resize(r.size());
    QChar* d = buffer.data();
    for (qsizetype i = 0; i < r.size(); ++i)
        d[i] = QChar(t[size_t(uchar(r[i]))]);
    return buffer;
}

QStringView campo_texto(QStringView t, qsizetype inicio, qsizetype comprimento) {
    const qsizetype i = inicio - 1;
    if (i >= t.size())
        return {};
    return t.sliced(i, std::min(comprimento, t.size() - i));
}

// For messages only (allocates).
QString texto(QByteArrayView campo) {
    return app::de_cp1252(campo.toByteArray());
}

// Leading number of a field, blanks skipped (a field "  12ab" reads 12).
qint64 valor_inicial(QByteArrayView campo) {
    qsizetype i = 0;
    while (i < campo.size() && campo[i] == ' ')
        ++i;
    qint64 v = 0;
    for (; i < campo.size() && campo[i] >= '0' && campo[i] <= '9' && v < 100000000000000000LL; ++i)
        v = v * 10 + (campo[i] - '0');
    return v;
}

// Cents with two decimals and "," ("0,05", "1234,50").
QString formata_centimos(qint64 c) {
    const bool negativo = c < 0;
    const quint64 a = negativo ? quint64(0) - quint64(c) : quint64(c);
    QString s = QString::number(a / 100) + u',' + QString::number(a % 100).rightJustified(2, u'0');
    return negativo ? u'-' + s : s;
}

const std::array<bool, 256>& caracteres_nome() {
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
    return banco.size() == 4 && banco.startsWith("090") && banco[3] >= '1' && banco[3] <= '6';
}

// Where the next "PS2" starts in [p, fim), or nullptr.
const char* procura_ps2(const char* p, const char* fim) {
    while (fim - p >= 3) {
        p = static_cast<const char*>(std::memchr(p, 'P', size_t(fim - p - 2)));
        if (!p)
            return nullptr;
        if (p[1] == 'S' && p[2] == '2')
            return p;
        ++p;
    }
    return nullptr;
}

// The first CR or LF in [p, fim), or fim.
const char* fim_de_linha(const char* p, const char* fim) {
    const char* cr = static_cast<const char*>(std::memchr(p, '\r', size_t(fim - p)));
    const char* limite = cr ? cr : fim;
    const char* lf = static_cast<const char*>(std::memchr(p, '\n', size_t(limite - p)));
    return lf ? lf : limite;
}

// A text field equal to the bytes, these being plain ASCII (where Windows-1252 and
// UTF-16 agree).
bool igual_ascii(QByteArrayView bytes, const QString& texto) {
    if (bytes.size() != texto.size())
        return false;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (uchar(bytes[i]) >= 0x80 || texto[i].unicode() != uchar(bytes[i]))
            return false;
    return true;
}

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
    if (r.size() != tamanho_registo_ps2 || r[0] != 'P' || r[1] != 'S' || r[2] != '2' || r[3] != '2')
        return false;
    // Bank, branch, account, check digits and amount: 34 digits in a row.
    if (!so_digitos_ps2(r.sliced(9, 34)))
        return false;
    const app::Estado& e = app::estado();
    const QByteArrayView banco = r.sliced(9, 4);
    return igual_ascii(r.sliced(4, 2), e.codope_cabecalho) && banking::existe_banco_digitos(banco) &&
           banking::nib_registo_correcto(r.sliced(9, 19), r.sliced(28, 2)) &&
           (nome_permitido(r.sliced(43, 20)) || igual_ascii(banco, e.banco_rede));
}

void reinicia_validacao() {
    app::Estado& e = app::estado();
    e.registos_correctos = 0;
    e.registos_errados = 0;
    e.registos_esperados = 0;
    e.codope_cabecalho.clear();
    e.cancelar_validacao = false;
    reinicia_erros();
}

// ---- Sources ----

class FonteFicheiro final : public FonteValidacao {
public:
    explicit FonteFicheiro(const QString& caminho) : m_ficheiro(caminho) {}
    bool abre() { return m_ficheiro.open(QIODevice::ReadOnly | QIODevice::Unbuffered); }
    qint64 tamanho() const override { return m_ficheiro.size(); }
    qint64 le(char* destino, qint64 maximo) override { return m_ficheiro.read(destino, maximo); }

private:
    QFile m_ficheiro;
};

class FonteMemoria final : public FonteValidacao {
public:
    explicit FonteMemoria(QByteArrayView dados) : m_dados(dados) {}
    qint64 tamanho() const override { return m_dados.size(); }
    qint64 le(char* destino, qint64 maximo) override {
        const qint64 n = std::min<qint64>(maximo, m_dados.size() - m_posicao);
        std::copy_n(m_dados.data() + m_posicao, n, destino);
        m_posicao += n;
        return n;
    }

private:
    QByteArrayView m_dados;
    qint64 m_posicao = 0;
};

// ---- The reading loop ----

class ValidadorPS2 final {
public:
    ValidadorPS2(FonteValidacao& fonte, QIODevice* copia, qsizetype bloco)
        : m_fonte(fonte), m_copia(copia), m_bloco(std::max<qsizetype>(bloco, 1)) {}

    ResultadoValidacaoPS2 executa();
    bool falhou() const { return m_falhou; }

private:
    // The text of the record being built: its length and its first bytes.
    struct Registo {
        std::array<char, bytes_guardados> bytes{};
        qint64 tamanho = 0;
        void junta(char c) {
            if (tamanho < bytes_guardados)
                bytes[size_t(tamanho)] = c;
            ++tamanho;
        }
        // The bytes of [p, p + n) but CR and LF.
        void junta(const char* p, qint64 n) {
            const char* const fim = p + n;
            while (p < fim && tamanho < bytes_guardados) {
                const char* q = fim_de_linha(p, fim);
                const qint64 troco = q - p;
                std::memcpy(bytes.data() + tamanho, p, size_t(std::min<qint64>(troco, bytes_guardados - tamanho)));
                tamanho += troco;
                p = q;
                while (p < fim && (*p == '\r' || *p == '\n'))
                    ++p;
            }
            if (p < fim)
                tamanho += (fim - p) - std::count(p, fim, '\r') - std::count(p, fim, '\n');
        }
        QByteArrayView vista() const { return {bytes.data(), std::min<qint64>(tamanho, bytes_guardados)}; }
        void comeca_ps2() {
            bytes[0] = 'P', bytes[1] = 'S', bytes[2] = '2';
            tamanho = 3;
        }
    };

    ResultadoValidacaoPS2 le_tudo();
    qint64 percorre(const char* dados, qint64 i, qint64 limite);
    bool trata_ps2();
    void verifica_registo();
    void verifica_ultimo();
    void tipo_e_contagem(QByteArrayView registo, bool contado);
    qint64 novo_registo();
    void faltoso() { ++app::estado().registos_errados; }
    // The 80 bytes of a record and CR LF.
    void escreve(QByteArrayView registo);
    void despeja();
    // True when the user cancelled.
    bool cede();
    void escala_periodica();

    FonteValidacao& m_fonte;
    QIODevice* m_copia;
    qsizetype m_bloco;
    QByteArray m_saida; // the working copy's next bytes: m_usados of them
    qsizetype m_usados = 0;
    QElapsedTimer m_relogio;
    qint64 m_ultimo_cede = 0;
    qint64 m_ultima_escala = 0;

    Registo m_registo;
    quint32 m_janela = 0;
    qint64 m_numero = 0;
    qint64 m_total = 0; // running total of the details, in cents
    bool m_houve_primeiro = false;
    bool m_parou = false;
    bool m_alterado = false;
    bool m_erro_tamanho = false;
    bool m_falhou = false;
    int m_veredicto_cabecalho = 1;
    int m_veredicto_total = 1;
};

bool ValidadorPS2::cede() {
    observador_validacao().cede();
    m_ultimo_cede = m_relogio.elapsed();
    return app::estado().cancelar_validacao;
}

void ValidadorPS2::escala_periodica() {
    const qint64 agora = m_relogio.elapsed();
    if (agora - m_ultima_escala >= intervalo_escala_ms) {
        m_ultima_escala = agora;
        escala();
    }
}

void ValidadorPS2::despeja() {
    if (m_copia && m_usados > 0 && m_copia->write(m_saida.constData(), m_usados) != m_usados)
        throw Falha{75, desc_acesso()};
    m_usados = 0;
}

void ValidadorPS2::escreve(QByteArrayView registo) {
    if (!m_copia)
        return;
    char* d = m_saida.data() + m_usados;
    std::memcpy(d, registo.data(), size_t(tamanho_registo_ps2));
    d[tamanho_registo_ps2] = '\r';
    d[tamanho_registo_ps2 + 1] = '\n';
    m_usados += tamanho_linha_ps2;
    if (m_usados >= saida_maxima)
        despeja();
}

qint64 ValidadorPS2::novo_registo() {
    ++m_numero;
    app::estado().registo_corrente = m_numero;
    return m_numero;
}

ResultadoValidacaoPS2 ValidadorPS2::executa() {
    try {
        return le_tudo();
    } catch (const Falha& f) {
        m_falhou = true;
        reporta_falha(f);
    } catch (const std::bad_alloc&) {
        m_falhou = true;
        reporta_falha({7, desc_memoria()});
    }
    return {9, m_alterado, m_erro_tamanho};
}

ResultadoValidacaoPS2 ValidadorPS2::le_tudo() {
    app::Estado& e = app::estado();
    const qint64 tamanho = m_fonte.tamanho();
    e.registos_esperados = app::divide_arredondado(tamanho, tamanho_linha_ps2);
    if (e.registos_esperados <= 2) {
        app::mostra_mensagem(0, QStringLiteral("O ficheiro não tem no minimo 3 registos"), 1);
        acrescenta_erro(QStringLiteral("O ficheiro nao tem no minimo 3 registos"));
        return {9, false, false};
    }
    observador_validacao().escala(0, 0, e.registos_esperados, e.registos_esperados);

    m_relogio.start();
    if (m_copia)
        m_saida.resize(saida_maxima + tamanho_linha_ps2);
    QByteArray bloco(m_bloco, Qt::Uninitialized);
    if (e.cancelar_validacao)
        return {-18, m_alterado, m_erro_tamanho};
    bool fim = false;
    while (!m_parou && !fim) {
        const qint64 lidos = m_fonte.le(bloco.data(), m_bloco);
        if (lidos < 0)
            throw Falha{57, desc_leitura()};
        fim = lidos == 0;
        const char* dados = bloco.constData();
        qint64 i = 0;
        while (i < lidos && !m_parou) {
            i = percorre(dados, i, std::min<qint64>(lidos, i + sub_bloco));
            // The counters go to the screen from here rather than after every record: a
            // clock read per record cost more than the record's checks.
            escala_periodica();
            if (m_relogio.elapsed() - m_ultimo_cede >= intervalo_cede_ms && cede())
                return {-18, m_alterado, m_erro_tamanho};
        }
        // Every block gives the screen a turn, so a slow disk never freezes it.
        if (cede())
            return {-18, m_alterado, m_erro_tamanho};
    }

    if (m_parou) {
        acrescenta_erro(QStringLiteral("Existem registos depois do registo de totais."));
        faltoso();
        m_erro_tamanho = true;
    } else {
        verifica_ultimo();
    }

    escala();
    if (tamanho != m_numero * tamanho_linha_ps2) {
        acrescenta_erro(tamanho > m_numero * tamanho_linha_ps2
                            ? QStringLiteral("O registo tem MAIS caracteres que o esperado")
                            : QStringLiteral("O registo tem MENOS caracteres que o esperado"));
        faltoso();
        m_erro_tamanho = true;
    }
    despeja();
    // Final counters, the bars' maximum being the last record number.
    observador_validacao().escala(e.registos_correctos, e.registos_errados, e.registos_esperados, m_numero);

    const bool erros = m_alterado || m_erro_tamanho || m_veredicto_cabecalho == 9 || m_veredicto_total == 9;
    return {erros ? 9 : 1, m_alterado, m_erro_tamanho};
}

// Reads dados[i, limite) of the current block; returns where it stopped (limite, or just
// after the "PS2" that ended the reading).
qint64 ValidadorPS2::percorre(const char* dados, qint64 i, qint64 limite) {
    // The first two bytes of a block may end a "PS2" begun in the previous one.
    while (i < limite && i < 2) {
        const char c = dados[i++];
        m_janela = ((m_janela << 8) | uchar(c)) & 0xFFFFFFu;
        if (c != '\r' && c != '\n')
            m_registo.junta(c);
        if (m_janela == marca_ps2 && trata_ps2())
            return i;
    }
    if (i >= limite)
        return i;
    // From here the two bytes before i are in this block: a "PS2" may start at i - 2 at the
    // earliest ("PS2" cannot overlap itself, so one just handled is never found again).
    while (i < limite) {
        const char* ps2 = procura_ps2(dados + i - 2, dados + limite);
        if (!ps2) {
            m_registo.junta(dados + i, limite - i);
            i = limite;
            break;
        }
        const qint64 inicio = ps2 - dados;
        if (inicio >= i) {
            m_registo.junta(dados + i, inicio - i);
            m_registo.junta('P'), m_registo.junta('S'), m_registo.junta('2');
        } else {
            m_registo.junta(dados + i, inicio + 3 - i);
        }
        i = inicio + 3;
        if (trata_ps2())
            return i;
    }
    m_janela = (quint32(uchar(dados[i - 2])) << 8) | uchar(dados[i - 1]);
    return i;
}

// A "PS2" was just read: the text before it is a complete record. True when the reading
// stops (the trailer was met).
bool ValidadorPS2::trata_ps2() {
    if (m_registo.tamanho == 3) {
        // Only the start of the file: after any record the text already holds "PS2".
        if (m_numero > 0) {
            novo_registo();
            acrescenta_erro(QStringLiteral("Registo com tamanho inválido."));
            faltoso();
        }
    } else {
        const QByteArrayView v = m_registo.vista();
        const bool comeca = (v[0] == 'P' || v[0] == 'p') && (v[1] == 'S' || v[1] == 's') && v[2] == '2';
        if (!comeca) {
            novo_registo();
            acrescenta_erro(QStringLiteral("Existem caracteres antes do registo inicial."));
            faltoso();
            m_alterado = true;
            escala_periodica();
        } else {
            m_registo.tamanho -= 3;
            verifica_registo();
        }
    }
    m_registo.comeca_ps2();
    return m_parou;
}

void ValidadorPS2::verifica_registo() {
    novo_registo();
    const qint64 comprimento = m_registo.tamanho;
    if (comprimento <= 43) {
        acrescenta_erro(QStringLiteral("Registo com tamanho inválido."));
        faltoso();
        m_erro_tamanho = true;
        escala_periodica();
        return;
    }
    const QByteArrayView v = m_registo.vista();
    if (comprimento == tamanho_registo_ps2) {
        // Checked and copied where it lies.
        const QByteArrayView registo = v.first(tamanho_registo_ps2);
        escreve(registo);
        tipo_e_contagem(registo, false);
        return;
    }
    // Short records get blanks up to 78 and "0" fillers; long ones are cut.
    std::array<char, tamanho_registo_ps2> linha;
    const qsizetype copiados = std::min<qsizetype>(v.size(), tamanho_registo_ps2);
    std::copy_n(v.data(), copiados, linha.begin());
    qsizetype i = copiados;
    if (comprimento < 79)
        for (; i < 78; ++i)
            linha[size_t(i)] = ' ';
    for (; i < tamanho_registo_ps2; ++i)
        linha[size_t(i)] = '0';
    acrescenta_erro(QStringLiteral("Registo sem o comprimento de registos PS2."));
    faltoso();
    m_alterado = true;
    const QByteArrayView registo(linha.data(), tamanho_registo_ps2);
    escreve(registo);
    tipo_e_contagem(registo, true);
}

void ValidadorPS2::tipo_e_contagem(QByteArrayView registo, bool contado) {
    app::Estado& e = app::estado();
    const char tipo = registo[3];
    int veredicto = 1;
    if (!m_houve_primeiro) {
        m_houve_primeiro = true;
        if (tipo != '1') {
            acrescenta_erro(QStringLiteral("O primeiro registo do ficheiro não é do tipo 1"));
            veredicto = 9;
        } else {
            veredicto = valida_regini_ps2(registo);
        }
        m_veredicto_cabecalho = veredicto;
    } else if (tipo == '1') {
        acrescenta_erro(QStringLiteral("Foi encontrado um registo tipo 1 na posição errada"));
        if (!contado)
            faltoso();
        contado = true;
    } else if (tipo == '2') {
        veredicto = valida_regmov_ps2(registo);
        bool ok = false;
        const qint64 valor = valor_digitos_ps2(campo_ps2(registo, 31, 13), &ok);
        if (ok)
            m_total = valor > centimos_maximos - m_total ? centimos_maximos : m_total + valor;
    } else if (tipo == '9') {
        e.registos_esperados = m_numero;
        m_parou = true;
        veredicto = valida_regtot_ps2(registo, m_total);
        m_veredicto_total = veredicto;
    } else {
        acrescenta_erro(QStringLiteral("O tipo de registo : ") + texto(registo.sliced(3, 1)) +
                        QStringLiteral(" é desconhecido"));
        if (!contado)
            faltoso();
        contado = true;
    }
    if (!contado) {
        if (veredicto == 1)
            ++e.registos_correctos;
        else
            faltoso();
    }
}

// The end of the data: the record still being built is the last one.
void ValidadorPS2::verifica_ultimo() {
    app::Estado& e = app::estado();
    novo_registo();
    const qint64 comprimento = m_registo.tamanho;
    if (comprimento < 44) {
        acrescenta_erro(QStringLiteral("Registo com tamanho inválido."));
        faltoso();
        m_erro_tamanho = true;
        return;
    }
    std::array<char, tamanho_registo_ps2> linha;
    const QByteArrayView v = m_registo.vista();
    const qsizetype copiados = std::min<qsizetype>(v.size(), tamanho_registo_ps2);
    std::copy_n(v.data(), copiados, linha.begin());
    bool contado = false;
    if (comprimento != tamanho_registo_ps2) {
        std::fill(linha.begin() + copiados, linha.begin() + tamanho_registo_ps2, '0');
        acrescenta_erro(QStringLiteral("Registo sem o comprimento de registos PS2."));
        faltoso();
        contado = true;
        m_alterado = true;
    }
    escreve(QByteArrayView(linha.data(), tamanho_registo_ps2));
    const char tipo = linha[3];
    if (!m_houve_primeiro && tipo != '1') {
        m_houve_primeiro = true;
        acrescenta_erro(QStringLiteral("O primeiro registo não é do tipo 1"));
        acrescenta_erro(QStringLiteral("O ultimo registo do ficheiro não é do tipo 9"));
        m_veredicto_cabecalho = 9;
        if (!contado)
            faltoso();
    } else if (tipo != '9') {
        acrescenta_erro(QStringLiteral("O ultimo registo do ficheiro não é do tipo 9"));
        m_veredicto_total = 9;
        if (!contado)
            faltoso();
    } else {
        e.registos_esperados = m_numero;
        m_veredicto_total = valida_regtot_ps2(QByteArrayView(linha.data(), tamanho_registo_ps2), m_total);
        if (!contado) {
            if (m_veredicto_total == 1)
                ++e.registos_correctos;
            else
                faltoso();
        }
    }
}

// Replaces the validated file by the working copy, through a temporary file beside it.
void grava_copia(const QString& copia, const QString& destino) {
    QFile origem(copia);
    QSaveFile saida(destino);
    bool ok = origem.open(QIODevice::ReadOnly) && saida.open(QIODevice::WriteOnly);
    if (ok) {
        QByteArray bloco(bloco_leitura_ps2, Qt::Uninitialized);
        for (;;) {
            const qint64 n = origem.read(bloco.data(), bloco.size());
            if (n < 0 || (n > 0 && saida.write(bloco.constData(), n) != n)) {
                ok = false;
                break;
            }
            if (n == 0)
                break;
        }
    }
    if (ok)
        ok = saida.commit();
    else
        saida.cancelWriting();
    if (!ok) {
        const QString motivo = saida.errorString().isEmpty() ? origem.errorString() : saida.errorString();
        app::regista_log(app::texto_erro(nome_rotina, 75, destino + QStringLiteral(" : ") + motivo));
        app::mostra_mensagem(0,
                             QStringLiteral("Não foi possível gravar o ficheiro ") + destino +
                                 QStringLiteral(". O ficheiro não foi alterado."),
                             1);
    }
}

} // namespace

// ---- Whole file ----

ResultadoValidacaoPS2 valida_ps2(FonteValidacao& fonte, QIODevice* copia, qsizetype bloco) {
    reinicia_validacao();
    ValidadorPS2 v(fonte, copia, bloco);
    return v.executa();
}

ResultadoValidacaoPS2 valida_ps2_memoria(QByteArrayView dados, QIODevice* copia, qsizetype bloco) {
    FonteMemoria fonte(dados);
    return valida_ps2(fonte, copia, bloco);
}

int VALIDA_PS2(const QString& caminho) {
    reinicia_validacao();
    const QFileInfo info(caminho);
    if (!info.exists()) {
        reporta_falha({53, desc_nao_encontrado()});
        return 9;
    }
    if (info.isDir()) {
        reporta_falha({75, desc_acesso()});
        return 9;
    }
    const QString pasta_tmp = app::estado().path_aplicacao + QStringLiteral("/TMP");
    const QString trabalho = pasta_tmp + QStringLiteral("/PS2.DAT");
    ResultadoValidacaoPS2 r;
    {
        FonteFicheiro fonte(caminho);
        if (!fonte.abre()) {
            reporta_falha({70, desc_permissao()});
            return 9;
        }
        QDir().mkpath(pasta_tmp);
        // Freeing a large previous working copy takes the file system a while: move it
        // aside and let it go on the other core while this file is read.
        const QString antiga = trabalho + QStringLiteral(".old");
        std::thread remocao;
        if (std::rename(QFile::encodeName(trabalho).constData(), QFile::encodeName(antiga).constData()) == 0)
            remocao = std::thread([nome = QFile::encodeName(antiga)] { std::remove(nome.constData()); });
        struct Espera {
            std::thread& t;
            ~Espera() {
                if (t.joinable())
                    t.join();
            }
        } espera{remocao};
        // The working copy is scratch space: written under a temporary name and renamed
        // over the previous one, so it is never half-written, but without the disk sync
        // that a user's file gets.
        const QString parcial = trabalho + QStringLiteral(".part");
        QFile copia(parcial);
        if (!copia.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            reporta_falha({75, desc_acesso()});
            return 9;
        }
        ValidadorPS2 v(fonte, &copia, bloco_leitura_ps2);
        r = v.executa();
        const bool escrita = !v.falhou() && copia.flush() && copia.error() == QFileDevice::NoError;
        copia.close();
        if (!escrita || std::rename(QFile::encodeName(parcial).constData(), QFile::encodeName(trabalho).constData()) != 0) {
            QFile::remove(parcial);
            if (!v.falhou())
                reporta_falha({75, desc_acesso()});
            return 9;
        }
    }
    if (r.resultado != -18 && r.alterado && !r.erro_tamanho) {
        const auto resposta = app::pergunta(QStringLiteral("Existem registos sem o comprimento de registos PS2.") +
                                                app::quebra + app::quebra +
                                                QStringLiteral("A validação alterou o seu ficheiro.Pretende gravar?"),
                                            QStringLiteral("ATENÇÃO"), app::Botoes::SimNao, app::Icone::Pergunta);
        if (resposta == app::Resposta::Sim)
            grava_copia(trabalho, caminho);
    }
    return r.resultado;
}

// ---- Records ----

int valida_regini_ps2(QByteArrayView registo) {
    app::Estado& e = app::estado();
    const CamposCabecalhoPS2 f = le_cabecalho_ps2(registo);
    int ok = 1;
    if (!valida_formato(f.formato))
        ok = 0;
    if (!valida_tipo_reg(f.tipo, "1"))
        ok = 0;
    const QStringView t = texto_registo(registo);
    const QStringView codope = campo_texto(t, 5, 2);
    e.codope_cabecalho = codope.toString();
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
    observador_validacao().conta(conta_texto);
    valida_data(f.data);
    if (f.moeda == "PTE") {
        if (valor_inicial(campo_ps2(registo, 34, 4)) >= 2002) {
            app::mostra_mensagem(998, QStringLiteral("EDITA_PS2 : MOEDA INVALIDA - TEM QUE SER EUR"), 0);
            ok = 0;
        }
    } else if (f.moeda != "EUR") {
        app::mostra_mensagem(
            998, QStringLiteral("O ficheiro não pode ser processado! não é permitida a moeda em questão!"), 0);
        ok = 0;
    }
    return ok && nib.conta && nib.nib ? 1 : 9;
}

int valida_regmov_ps2(QByteArrayView registo) {
    if (detalhe_correcto(registo))
        return 1;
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
    if (banco_do_grupo(f.banco) && !banking::valida_balcao_vrz(balcao))
        ok = 0;
    const banking::VerificacaoNib nib =
        banking::verifica_nib_registo(banco, balcao, campo_texto(t, 18, 11), campo_texto(t, 29, 2));
    if (!nib.conta || !nib.nib)
        ok = 0;
    if (!valida_importancia(f.importancia))
        ok = 0;
    if (banco != app::estado().banco_rede && !valida_nome(f.referencia1))
        ok = 0;
    return ok ? 1 : 8;
}

int valida_regtot_ps2(QByteArrayView registo, qint64 total_centimos) {
    const CamposTotalPS2 f = le_total_ps2(registo);
    observador_validacao().reg(QString::number(valor_inicial(f.quantidade)));
    int ok = 1;
    if (!valida_formato(f.formato))
        ok = 0;
    if (!valida_tipo_reg(f.tipo, "9"))
        ok = 0;
    if (!valida_quantreg(f.quantidade, app::estado().registo_corrente))
        ok = 0;
    if (!valida_total(f.total, total_centimos))
        ok = 0;
    return ok ? 1 : 9;
}

// ---- Fields ----

int valida_formato(QByteArrayView campo) {
    if (campo == "PS2")
        return 1;
    acrescenta_erro(QStringLiteral("O formato do ficheiro é : ") + formato_ps2 + QStringLiteral(" e não ") +
                    texto(campo));
    return 0;
}

int valida_tipo_reg(QByteArrayView campo, QByteArrayView esperado) {
    if (campo == esperado)
        return 1;
    acrescenta_erro(QStringLiteral("Foi encontrado o tipo de registo : ") + texto(campo) +
                    QStringLiteral(" em vez de ") + texto(esperado));
    return 0;
}

int valida_importancia(QByteArrayView campo) {
    if (so_digitos_ps2(campo))
        return 1;
    acrescenta_erro(QStringLiteral("Importancia com caracteres"));
    return 0;
}

int valida_nome(QByteArrayView campo) {
    const auto& permitidos = caracteres_nome();
    for (char c : campo) {
        if (!permitidos[size_t(uchar(c))]) {
            acrescenta_erro(QStringLiteral("Nome com caracteres inválidos"));
            return 0;
        }
    }
    return 1;
}

int valida_data(QByteArrayView campo) {
    for (char c : campo) {
        if (c < '0' || c > '9') {
            acrescenta_erro(QStringLiteral("Data com caracteres"));
            return 0;
        }
    }
    return 1;
}

int valida_quantreg(QByteArrayView campo, qint64 numero_registo) {
    bool ok = false;
    const qint64 quantidade = valor_digitos_ps2(campo, &ok);
    if (!ok) {
        acrescenta_erro(QStringLiteral("Quantidade total de registos com caracteres"));
        return 0;
    }
    if (quantidade != numero_registo - 2) {
        acrescenta_erro(QStringLiteral("Numero total de registos errado"));
        return 0;
    }
    return 1;
}

int valida_total(QByteArrayView campo, qint64 total_centimos) {
    ObservadorValidacao& o = observador_validacao();
    o.soma_importancias(formata_centimos(total_centimos));
    bool ok = false;
    const qint64 lido = valor_digitos_ps2(campo, &ok);
    if (!ok) {
        acrescenta_erro(QStringLiteral("Importância total com caracteres"));
        return 0;
    }
    o.importancia_total(formata_centimos(lido));
    if (lido != total_centimos) {
        acrescenta_erro(QStringLiteral("A importancia total é diferente da calculada."));
        return 0;
    }
    if (lido == 0) {
        acrescenta_erro(QStringLiteral("Atenção - a importância total é zero."));
        return 0;
    }
    return 1;
}

void escala() {
    const app::Estado& e = app::estado();
    observador_validacao().escala(e.registos_correctos, e.registos_errados, e.registos_esperados,
                                  std::max(e.registos_esperados, e.registo_corrente));
}

} // namespace quorvel::files
