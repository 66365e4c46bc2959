#include "files/LeitorPS2.h"

#include "app/ContextoValidacao.h"
#include "app/Encoding.h"
#include "app/Log.h"
#include "app/Mensagens.h"
#include "app/Texto.h"
#include "files/RegistoPS2.h"
#include "files/VerificaPS2.h"

#include <QElapsedTimer>
#include <QIODevice>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <new>

namespace quorvel::files {

namespace {

const QString nome_rotina = QStringLiteral("VALIDA_PS2");
// The field the record-type failures name.
const QString campo_tipo = QStringLiteral("tipo");

// The bytes of the record being built that any check can look at: its first 80 after the
// next "PS2" is dropped. A longer run without "PS2" only grows the count.
constexpr qsizetype bytes_guardados = 128;
// A "PS2" is judged with the three bytes after it in hand (a record type and two digits),
// so that many bytes after the last "P" looked at stay for the next block.
constexpr qsizetype espreita = 5;
constexpr qsizetype sub_bloco = 16 * 1024;
constexpr qint64 intervalo_cede_ms = 5;
constexpr qint64 intervalo_escala_ms = 20;
constexpr qsizetype saida_maxima = 256 * 1024;
constexpr qint64 centimos_maximos = std::numeric_limits<qint64>::max();

constexpr int erro_leitura = 57;
constexpr int erro_memoria = 7;

// A failure that ends the reading: number and description for the user and the log, and
// whether it is the file's fault or the environment's.
struct Falha {
    int numero;
    QString descricao;
    app::FalhaValidacao tipo;
};

// The working copy could not be written: the caller tells the user.
struct FalhaCopia {};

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

bool fim_linha(char c) {
    return c == '\r' || c == '\n';
}
bool digito(char c) {
    return c >= '0' && c <= '9';
}

QString texto(QByteArrayView campo) {
    return app::de_cp1252(campo);
}

class LeitorPS2 final {
public:
    LeitorPS2(app::ContextoValidacao& contexto, FonteValidacao& fonte, QIODevice* copia, qsizetype bloco)
        : m_c(contexto), m_fonte(fonte), m_copia(copia), m_bloco(std::max<qsizetype>(bloco, 1)) {}

    ResultadoValidacaoPS2 executa();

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
                std::memcpy(bytes.data() + tamanho, p,
                            size_t(std::min<qint64>(troco, bytes_guardados - tamanho)));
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
    void reporta_falha(const Falha& f);
    qint64 percorre(const char* dados, qint64 total, qint64 i, qint64 limite);
    bool comeca_registo(const char* dados, qint64 total, qint64 p) const;
    bool trata_ps2();
    void verifica_registo();
    void verifica_ultimo();
    void tipo_e_contagem(QByteArrayView registo, bool contado);
    qint64 novo_registo();
    void faltoso() { ++m_c.registos_errados; }
    // The 80 bytes of a record and CR LF.
    void escreve(QByteArrayView registo);
    void despeja();
    // True when the user cancelled.
    bool cede();
    void escala_periodica();

    app::ContextoValidacao& m_c;
    FonteValidacao& m_fonte;
    QIODevice* m_copia;
    qsizetype m_bloco;
    QByteArray m_saida; // the working copy's next bytes: m_usados of them
    qsizetype m_usados = 0;
    QElapsedTimer m_relogio;
    qint64 m_ultimo_cede = 0;
    qint64 m_ultima_escala = 0;

    Registo m_registo;
    // The byte before the next one read; the start of the data counts as a line end.
    char m_anterior = '\n';
    qint64 m_numero = 0;
    qint64 m_total = 0; // running total of the details, in cents
    bool m_houve_primeiro = false;
    bool m_parou = false;
    bool m_alterado = false;
    bool m_erro_tamanho = false;
    int m_veredicto_cabecalho = app::registo_correcto;
    int m_veredicto_total = app::registo_correcto;
};

bool LeitorPS2::cede() {
    m_c.observador().cede();
    m_ultimo_cede = m_relogio.elapsed();
    return m_c.cancelar;
}

void LeitorPS2::escala_periodica() {
    const qint64 agora = m_relogio.elapsed();
    if (agora - m_ultima_escala >= intervalo_escala_ms) {
        m_ultima_escala = agora;
        escala();
    }
}

void LeitorPS2::despeja() {
    if (m_copia && m_usados > 0 && m_copia->write(m_saida.constData(), m_usados) != m_usados)
        throw FalhaCopia{};
    m_usados = 0;
}

void LeitorPS2::escreve(QByteArrayView registo) {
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

qint64 LeitorPS2::novo_registo() {
    ++m_numero;
    m_c.registo_corrente = m_numero;
    return m_numero;
}

ResultadoValidacaoPS2 LeitorPS2::executa() {
    try {
        return le_tudo();
    } catch (const FalhaCopia&) {
        return {app::validacao_com_erros, m_alterado, m_erro_tamanho, true};
    } catch (const Falha& f) {
        reporta_falha(f);
    } catch (const std::bad_alloc&) {
        reporta_falha({erro_memoria, QStringLiteral("Memória insuficiente"), app::FalhaValidacao::Ambiente});
    }
    return {app::validacao_com_erros, m_alterado, m_erro_tamanho};
}

// The file's line in the error list, a box and the log.
void LeitorPS2::reporta_falha(const Falha& f) {
    m_c.falhou(f.tipo, f.descricao);
    app::acrescenta_erro(f.descricao);
    app::mostra_mensagem(998,
                         QStringLiteral("FUNCAO VALIDA_PS2 : ERRO N. ") + QString::number(f.numero) +
                             QStringLiteral(" - ") + f.descricao,
                         0);
    app::regista_log(app::texto_erro(nome_rotina, f.numero, f.descricao));
}

ResultadoValidacaoPS2 LeitorPS2::le_tudo() {
    const qint64 tamanho = m_fonte.tamanho();
    m_c.registos_esperados = app::divide_arredondado(tamanho, tamanho_linha_ps2);
    if (m_c.registos_esperados <= 2) {
        app::mostra_mensagem(0, QStringLiteral("O ficheiro não tem no minimo 3 registos"), 1);
        app::acrescenta_erro(QStringLiteral("O ficheiro nao tem no minimo 3 registos"));
        return {app::validacao_com_erros, false, false};
    }
    m_c.observador().escala(0, 0, m_c.registos_esperados, m_c.registos_esperados);

    m_relogio.start();
    if (m_copia)
        m_saida.resize(saida_maxima + tamanho_linha_ps2);
    // Room for a block and the bytes kept back from the previous one.
    QByteArray bloco(m_bloco + espreita, Qt::Uninitialized);
    if (m_c.cancelar)
        return {app::validacao_cancelada, m_alterado, m_erro_tamanho};
    qint64 guardados = 0;
    bool fim = false;
    while (!m_parou && !fim) {
        const qint64 lidos = m_fonte.le(bloco.data() + guardados, m_bloco);
        if (lidos < 0)
            throw Falha{erro_leitura, QStringLiteral("Erro de entrada/saída no dispositivo"),
                        app::FalhaValidacao::Ficheiro};
        fim = lidos == 0;
        const qint64 total = guardados + lidos;
        const qint64 limite = fim ? total : std::max<qint64>(0, total - espreita);
        const char* dados = bloco.constData();
        qint64 i = 0;
        while (i < limite && !m_parou) {
            i = percorre(dados, total, i, std::min<qint64>(limite, i + sub_bloco));
            // The counters go to the screen from here rather than after every record: a
            // clock read per record cost more than the record's checks.
            escala_periodica();
            if (m_relogio.elapsed() - m_ultimo_cede >= intervalo_cede_ms && cede())
                return {app::validacao_cancelada, m_alterado, m_erro_tamanho};
        }
        guardados = total - i;
        std::memmove(bloco.data(), bloco.constData() + i, size_t(guardados));
        // Every block gives the screen a turn, so a slow disk never freezes it.
        if (cede())
            return {app::validacao_cancelada, m_alterado, m_erro_tamanho};
    }

    if (m_parou) {
        app::acrescenta_erro(QStringLiteral("Existem registos depois do registo de totais."));
        faltoso();
        m_erro_tamanho = true;
    } else {
        verifica_ultimo();
    }

    escala();
    if (tamanho != m_numero * tamanho_linha_ps2) {
        app::acrescenta_erro(tamanho > m_numero * tamanho_linha_ps2
                                 ? QStringLiteral("O registo tem MAIS caracteres que o esperado")
                                 : QStringLiteral("O registo tem MENOS caracteres que o esperado"));
        faltoso();
        m_erro_tamanho = true;
    }
    despeja();
    // Final counters, the bars' maximum being the last record number.
    m_c.observador().escala(m_c.registos_correctos, m_c.registos_errados, m_c.registos_esperados, m_numero);

    const bool erros = m_alterado || m_erro_tamanho || m_veredicto_cabecalho != app::registo_correcto ||
                       m_veredicto_total != app::registo_correcto;
    return {erros ? app::validacao_com_erros : app::validacao_valida, m_alterado, m_erro_tamanho};
}

// Whether the "PS2" at dados[p] starts a record. It does after a line end (or at the start
// of the data), once the record has its 80 characters, or when a record type and two
// digits follow; otherwise it is text of the record, such as a name "PAGAMENTO PS2 JAN".
bool LeitorPS2::comeca_registo(const char* dados, qint64 total, qint64 p) const {
    if (fim_linha(m_anterior) || m_registo.tamanho >= tamanho_registo_ps2)
        return true;
    if (p + 6 > total)
        return false;
    const char tipo = dados[p + 3];
    return (tipo == '1' || tipo == '2' || tipo == '9') && digito(dados[p + 4]) && digito(dados[p + 5]);
}

// Reads dados[i, limite) of the current block, whose bytes up to total are in memory;
// returns where it stopped (limite, or just after the "PS2" that ended the reading).
qint64 LeitorPS2::percorre(const char* dados, qint64 total, qint64 i, qint64 limite) {
    while (i < limite) {
        // A "PS2" starting before limite; its bytes and the ones after it are in memory.
        const char* ps2 = procura_ps2(dados + i, dados + std::min(total, limite + 2));
        if (!ps2) {
            m_registo.junta(dados + i, limite - i);
            m_anterior = dados[limite - 1];
            return limite;
        }
        const qint64 inicio = ps2 - dados;
        if (inicio > i) {
            m_registo.junta(dados + i, inicio - i);
            m_anterior = dados[inicio - 1];
        }
        const bool novo = comeca_registo(dados, total, inicio);
        m_registo.junta('P'), m_registo.junta('S'), m_registo.junta('2');
        m_anterior = '2';
        i = inicio + 3;
        if (novo && trata_ps2())
            return i;
    }
    return i;
}

// A "PS2" was just read: the text before it is a complete record. True when the reading
// stops (the trailer was met).
bool LeitorPS2::trata_ps2() {
    if (m_registo.tamanho == 3) {
        // Only the start of the file: after any record the text already holds "PS2".
        if (m_numero > 0) {
            novo_registo();
            app::acrescenta_erro(QStringLiteral("Registo com tamanho inválido."));
            faltoso();
        }
    } else {
        const QByteArrayView v = m_registo.vista();
        const bool comeca = (v[0] == 'P' || v[0] == 'p') && (v[1] == 'S' || v[1] == 's') && v[2] == '2';
        if (!comeca) {
            novo_registo();
            app::acrescenta_erro(QStringLiteral("Existem caracteres antes do registo inicial."));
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

void LeitorPS2::verifica_registo() {
    novo_registo();
    const qint64 comprimento = m_registo.tamanho;
    if (comprimento <= 43) {
        app::acrescenta_erro(QStringLiteral("Registo com tamanho inválido."));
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
    app::acrescenta_erro(QStringLiteral("Registo sem o comprimento de registos PS2."));
    faltoso();
    m_alterado = true;
    const QByteArrayView registo(linha.data(), tamanho_registo_ps2);
    escreve(registo);
    tipo_e_contagem(registo, true);
}

void LeitorPS2::tipo_e_contagem(QByteArrayView registo, bool contado) {
    const char tipo = registo[3];
    int veredicto = app::registo_correcto;
    if (!m_houve_primeiro) {
        m_houve_primeiro = true;
        if (tipo != '1') {
            app::acrescenta_erro(QStringLiteral("O primeiro registo do ficheiro não é do tipo 1"),
                                 campo_tipo);
            veredicto = app::registo_extremo_errado;
        } else {
            veredicto = valida_regini_ps2(registo);
        }
        m_veredicto_cabecalho = veredicto;
    } else if (tipo == '1') {
        app::acrescenta_erro(QStringLiteral("Foi encontrado um registo tipo 1 na posição errada"),
                             campo_tipo);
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
        m_c.registos_esperados = m_numero;
        m_parou = true;
        veredicto = valida_regtot_ps2(registo, m_total);
        m_veredicto_total = veredicto;
    } else {
        app::acrescenta_erro(QStringLiteral("O tipo de registo : ") + texto(registo.sliced(3, 1)) +
                                 QStringLiteral(" é desconhecido"),
                             campo_tipo);
        if (!contado)
            faltoso();
        contado = true;
    }
    if (!contado) {
        if (veredicto == app::registo_correcto)
            ++m_c.registos_correctos;
        else
            faltoso();
    }
}

// The end of the data: the record still being built is the last one.
void LeitorPS2::verifica_ultimo() {
    novo_registo();
    const qint64 comprimento = m_registo.tamanho;
    if (comprimento < 44) {
        app::acrescenta_erro(QStringLiteral("Registo com tamanho inválido."));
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
        app::acrescenta_erro(QStringLiteral("Registo sem o comprimento de registos PS2."));
        faltoso();
        contado = true;
        m_alterado = true;
    }
    escreve(QByteArrayView(linha.data(), tamanho_registo_ps2));
    const char tipo = linha[3];
    if (!m_houve_primeiro && tipo != '1') {
        m_houve_primeiro = true;
        app::acrescenta_erro(QStringLiteral("O primeiro registo não é do tipo 1"), campo_tipo);
        app::acrescenta_erro(QStringLiteral("O ultimo registo do ficheiro não é do tipo 9"), campo_tipo);
        m_veredicto_cabecalho = app::registo_extremo_errado;
        if (!contado)
            faltoso();
    } else if (tipo != '9') {
        app::acrescenta_erro(QStringLiteral("O ultimo registo do ficheiro não é do tipo 9"), campo_tipo);
        m_veredicto_total = app::registo_extremo_errado;
        if (!contado)
            faltoso();
    } else {
        m_c.registos_esperados = m_numero;
        m_veredicto_total = valida_regtot_ps2(QByteArrayView(linha.data(), tamanho_registo_ps2), m_total);
        if (!contado) {
            if (m_veredicto_total == app::registo_correcto)
                ++m_c.registos_correctos;
            else
                faltoso();
        }
    }
}

} // namespace

ResultadoValidacaoPS2 valida_ps2(app::ContextoValidacao& contexto, FonteValidacao& fonte, QIODevice* copia,
                                 qsizetype bloco) {
    const app::ValidacaoEmCurso em_curso(contexto);
    LeitorPS2 leitor(contexto, fonte, copia, bloco);
    return leitor.executa();
}

} // namespace quorvel::files
