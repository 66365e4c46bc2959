/*
 * Checks a file of fixed-width debit records block by block: it splits the input into lines at
 * each CR, with an optional LF after it, and counts correct and faulty records in the validation
 * context. Each record is checked for its bank, branch and NIB, its origin, its creditor id, its
 * mandate reference and its authorisation check digits. valida_EAN opens the file and a working
 * copy, then runs Validador through executa_protegido, which turns a thrown Falha, FalhaCopia or
 * bad_alloc into the grave result. Lines that span blocks are assembled by junta and
 * fecha_pendente; at most one block of each line is kept, and escreve_copia reads the rest again
 * from the source. Progress goes to the context's observer, which is told to yield about every 5
 * ms.
 */
#include "sdd/ValidaEAN.h"

#include "app/Destino.h"
#include "app/ContextoValidacao.h"
#include "app/Encoding.h"
#include "app/Estado.h"
#include "app/Log.h"
#include "app/Mensagens.h"
#include "app/Texto.h"
#include "banking/Nib.h"
#include "banking/Tabelas.h"
#include "files/CopiaTrabalho.h"
#include "files/FonteValidacao.h"
#include "sdd/Referencias.h"
#include "sdd/RegistoEAN.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QIODevice>

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

namespace quorvel::sdd {

namespace {

namespace reg = registo_ean;

// A fault that ends the validation with 9 (number and description as the log shows them).
struct Falha {
    // The number goes into the log text; erro_memoria makes termina_com_falha record an
    // environment failure instead of a file failure.
    int numero;
    QString descricao;
};

// Bytes asked of the source per read, and the size of the buffer used to read an overlong line
// again.
constexpr qint64 tamanho_bloco = 64 * 1024;
// Longer lines keep only this much in memory; the rest is read again if it must be copied.
constexpr qsizetype maximo_guardado = tamanho_bloco;
// How often (in lines) the clock is looked at, and how long work runs between yields.
constexpr unsigned linhas_entre_relogio = 256;
// talvez_ceda yields only once at least this many milliseconds have passed since the last yield;
// it is called on every 256th line and after each block.
constexpr qint64 milissegundos_entre_cedencias = 5;

// executa stops early with resultado_cancelado only when processa sees the context's cancelar
// flag.
constexpr int resultado_valido = app::validacao_valida;
constexpr int resultado_grave = app::validacao_com_erros;
constexpr int resultado_cancelado = app::validacao_cancelada;
// Error numbers are written to the log through app::texto_erro; only erro_memoria is treated
// differently by termina_com_falha.
constexpr int erro_leitura = 57;
constexpr int erro_nao_encontrado = 53;
constexpr int erro_acesso = 75;
constexpr int erro_memoria = 7;

// The working copy could not be written: the caller tells the user.
struct FalhaCopia {};

// Fields named by the record checks' failures (as the record's layout names them).
const QString campo_credor = QStringLiteral("credor");
// This field is named for an authorisation-number failure, and also for a mandate-reference
// failure when the origin is T or C.
const QString campo_autorizacao = QStringLiteral("autorizacao");

// Expected records: length / 62 to the nearest whole number, halves to the even one.
bool so_zeros(QByteArrayView v) {
    // This also returns true for an empty view, since all_of over no characters holds.
    return std::all_of(v.begin(), v.end(), [](char c) { return c == '0'; });
}

// One line of the file: what the checks need of it. `guardado` is the whole line unless
// the line is longer than maximo_guardado.
struct Linha {
    // This views either the current read block, when the line lies inside one block, or
    // m_guardado, when the line was assembled; it is valid only until the next read or junta.
    QByteArrayView guardado;
    // This is the full length in bytes, which is larger than guardado.size() for lines over
    // maximo_guardado.
    qint64 tamanho = 0;
    qint64 inicio = 0; // byte offset of the line in the input
    // This holds the line's last byte, or '\0' for an empty line; processa skips lines whose last
    // byte is a digit.
    char ultimo = 0;
    bool tem_branco = false;
    // This starts true and is cleared by any byte that is not a space, so an empty line counts as
    // all blanks.
    bool so_brancos = true;
};

// One Validador runs one validation; the context and the source it references must outlive it.
class Validador final {
public:
    // copia may be null, and then escreve_copia writes nothing.
    Validador(app::ContextoValidacao& contexto, files::FonteValidacao& entrada, QIODevice* copia)
        : m_c(contexto), m_entrada(entrada), m_copia(copia) {}

    // Steps from the expected-record count on; throws Falha.
    int executa();

private:
    // When processa returns Cancelada, executa returns resultado_cancelado at once without the
    // final length check.
    enum class Passo { Segue, Cancelada };

    void junta(QByteArrayView segmento, qint64 inicio);
    Passo fecha_pendente();
    Passo processa(const Linha& linha);
    void verifica_registo(QByteArrayView registo);
    void escreve_copia(const Linha& linha);
    void escreve(const char* dados, qint64 n);
    void talvez_ceda();
    void mostra_conta();

    app::ContextoValidacao& m_c;
    files::FonteValidacao& m_entrada;
    QIODevice* m_copia;
    // This is initialised from m_c, which must stay declared before it.
    app::ObservadorValidacao& m_observador = m_c.observador();

    // Only line-shape faults and the length mismatch set this flag; field failures in
    // verifica_registo count a record as faulty but leave it unset.
    bool m_grave = false;
    // This keeps a run of short lines after a faulty record from adding more than one faulty
    // count.
    bool m_ultimo_errado = false;

    // A line that runs across blocks.
    bool m_pendente = false;
    // This holds the first bytes of the pending line, capped at maximo_guardado, and is cleared
    // when a new line is opened.
    QByteArray m_guardado;
    Linha m_linha;

    QElapsedTimer m_relogio;
    // This counts lines given to processa, so the clock is looked at on every 256th one.
    unsigned m_linhas = 0;
    // The screen's "Conta" field shows the last NIB checked; it is handed over at yields.
    std::array<char, 21> m_nib{};
    bool m_nib_por_mostrar = false;
    // Only the first faulty creditor id and the first faulty mandate reference raise a box; every
    // later one goes only to the error list.
    bool m_caixa_credor_mostrada = false;
    bool m_caixa_referencia_mostrada = false;
};

int Validador::executa() {
    m_relogio.start();
    const qint64 comprimento = m_entrada.tamanho();
    // When no records are expected, validation ends with the grave result before any reading.
    m_c.registos_esperados = app::divide_arredondado(comprimento, reg::comprimento_linha);
    if (m_c.registos_esperados == 0) {
        const QString texto = QStringLiteral("O ficheiro não tem no minimo 1 registo");
        app::mostra_mensagem(0, texto, 1);
        app::acrescenta_erro(texto);
        return resultado_grave;
    }
    // The scale is set before reading only when the screen is shown; the final escala call is
    // always made.
    if (m_c.mostrada)
        m_observador.escala(m_c.registos_correctos, m_c.registos_errados,
                            m_c.registos_esperados, m_c.registos_esperados);

    // One buffer is reused for every read; lines lying wholly inside it are checked in place
    // without copying.
    QByteArray bloco(tamanho_bloco, Qt::Uninitialized);
    m_guardado.reserve(256);
    qint64 deslocamento = 0;
    // A CR at the end of one block and an LF at the start of the next form a single terminator;
    // otherwise the LF would become the first byte of the next line.
    bool salta_lf = false; // the previous block ended with CR
    for (;;) {
        const qint64 n = m_entrada.le(bloco.data(), tamanho_bloco);
        if (n < 0)
            throw Falha{erro_leitura, QStringLiteral("Erro de leitura do ficheiro.")};
        if (n == 0)
            break;
        const char* dados = bloco.constData();
        qsizetype pos = 0;
        if (salta_lf && dados[0] == '\n')
            pos = 1;
        salta_lf = false;
        while (pos < n) {
            // Lines end only at a CR; a lone LF stays inside the line.
            const void* cr = std::memchr(dados + pos, '\r', static_cast<size_t>(n - pos));
            // When no CR is left, the rest of the block opens or extends a pending line, which a
            // later CR or the end of the input closes.
            if (!cr) {
                junta(QByteArrayView(dados + pos, n - pos), deslocamento + pos);
                break;
            }
            const qsizetype fim = static_cast<const char*>(cr) - dados;
            const QByteArrayView segmento(dados + pos, fim - pos);
            Passo passo;
            // A line with bytes from earlier blocks is completed by this segment and then
            // processed.
            if (m_pendente) {
                junta(segmento, deslocamento + pos);
                passo = fecha_pendente();
            } else {
                Linha l;
                l.guardado = segmento;
                l.tamanho = segmento.size();
                l.inicio = deslocamento + pos;
                l.ultimo = segmento.isEmpty() ? '\0' : segmento.back();
                l.tem_branco = segmento.contains(' ');
                l.so_brancos = std::all_of(segmento.begin(), segmento.end(), [](char c) { return c == ' '; });
                passo = processa(l);
            }
            if (passo == Passo::Cancelada)
                return resultado_cancelado;
            // This steps past the CR and any LF right after it; when the CR was the block's last
            // byte, the LF test moves to the next block.
            pos = fim + 1;
            if (pos == n)
                salta_lf = true;
            else if (dados[pos] == '\n')
                ++pos;
        }
        // deslocamento is the source offset of bloco's first byte, so Linha::inicio holds absolute
        // positions for the re-read in escreve_copia.
        deslocamento += n;
        talvez_ceda();
    }
    // A last line with no CR after it is still checked.
    if (m_pendente && fecha_pendente() == Passo::Cancelada)
        return resultado_cancelado;

    const qint64 previsto = m_c.registos_esperados * reg::comprimento_linha;
    // A length that is not exactly the expected count times the line length adds one faulty record
    // and makes the result grave, even when every record passed its checks.
    if (comprimento != previsto) {
        app::acrescenta_erro(comprimento > previsto
                                   ? QStringLiteral("O registo tem mais caracteres que o esperado.")
                                   : QStringLiteral("Registo com menos caracteres que o esperado."));
        ++m_c.registos_errados;
        m_grave = true;
    }
    mostra_conta();
    // The final scale uses the larger of the expected count and the records seen, so extra record
    // lines never run past the maximum.
    m_observador.escala(m_c.registos_correctos, m_c.registos_errados, m_c.registos_esperados,
                        std::max(m_c.registos_esperados, m_c.registo_corrente));
    return m_grave ? resultado_grave : resultado_valido;
}

void Validador::junta(QByteArrayView segmento, qint64 inicio) {
    // An empty segment changes nothing: a line is opened only by its first byte, and ultimo stays
    // the last byte of earlier segments.
    if (segmento.isEmpty())
        return;
    if (!m_pendente) {
        m_pendente = true;
        m_guardado.clear();
        m_linha = Linha{};
        m_linha.inicio = inicio;
    }
    // At most maximo_guardado bytes are kept, while tamanho, ultimo and the blank flags cover
    // every byte; for example, a 100000-byte line keeps 65536 bytes and tamanho becomes 100000.
    const qsizetype cabe = std::min(segmento.size(), maximo_guardado - m_guardado.size());
    if (cabe > 0)
        m_guardado.append(segmento.first(cabe));
    m_linha.tamanho += segmento.size();
    m_linha.ultimo = segmento.back();
    for (char c : segmento) {
        if (c == ' ')
            m_linha.tem_branco = true;
        else
            m_linha.so_brancos = false;
    }
}

Validador::Passo Validador::fecha_pendente() {
    m_pendente = false;
    // guardado now views m_guardado, which stays unchanged until junta opens the next line, after
    // processa has returned.
    m_linha.guardado = m_guardado;
    return processa(m_linha);
}

Validador::Passo Validador::processa(const Linha& linha) {
    // The clock is checked here as well as after each block, so a block with many lines still
    // yields.
    if ((++m_linhas % linhas_entre_relogio) == 0)
        talvez_ceda();
    if (m_c.cancelar)
        return Passo::Cancelada;

    // Lines ending in a digit are not records (such as a count line); an empty line is
    // simply a short one.
    if (linha.tamanho > 0) {
        const char z = linha.ultimo;
        if ((z >= '0' && z <= '9') || z == '\r' || z == '\n')
            return Passo::Segue;
    }

    // Lines at least reg::comprimento long are records; a longer one is checked on its first
    // reg::comprimento bytes only but is copied in full.
    if (linha.tamanho >= reg::comprimento) {
        if (linha.so_brancos)
            return Passo::Segue;
        // A record that does not start with '1' counts as faulty without advancing
        // registo_corrente.
        if (linha.guardado.front() != '1') {
            app::acrescenta_erro(QStringLiteral("Existem caracteres antes do registo inicial."));
            ++m_c.registos_errados;
            m_grave = true;
            return Passo::Segue;
        }
        ++m_c.registo_corrente;
        // A space anywhere in the line, even past reg::comprimento, rejects it before the copy, so
        // such lines are left out of the working copy.
        if (linha.tem_branco) {
            app::acrescenta_erro(QStringLiteral("Registos mal formatados."));
            ++m_c.registos_errados;
            m_ultimo_errado = true;
            m_grave = true;
            return Passo::Segue;
        }
        escreve_copia(linha);
        verifica_registo(linha.guardado.first(reg::comprimento));
    } else if (m_c.registo_corrente > 0) {
        app::acrescenta_erro(QStringLiteral("Registo com tamanho inválido."));
        if (!m_ultimo_errado) {
            ++m_c.registos_errados;
            m_ultimo_errado = true;
        }
    }
    return Passo::Segue;
}

void Validador::verifica_registo(QByteArrayView registo) {
    // Each byte maps through CP1252 to one UTF-16 unit, so positions in r match byte positions in
    // the record.
    std::array<char16_t, reg::comprimento> texto;
    std::transform(registo.begin(), registo.end(), texto.begin(),
                   [](char c) { return app::caracter_cp1252(static_cast<unsigned char>(c)); });
    const QStringView r(texto.data(), reg::comprimento);
    // Positions are 1-based as in the record layout: campo(8, 4) covers characters 8 to 11.
    auto campo = [&r](qsizetype posicao, qsizetype tamanho) { return r.sliced(posicao - 1, tamanho); };

    bool correcto = true;
    // A bank missing from the table makes the record faulty by itself.
    correcto &= banking::valida_banco(campo(8, 4), u"GRUPOVRZ") == 1;
    correcto &= banking::valida_balcao_vrz(campo(12, 4)) == 1;
    // The account, then the check digits over bank & branch & account.
    const banking::VerificacaoNib nib =
        banking::verifica_nib_registo(campo(8, 4), campo(12, 4), campo(16, 11), campo(27, 2));
    // Both the account check and the check digits must return 1.
    correcto &= nib.conta == 1 && nib.nib == 1;

    const char origem = reg::origem(registo).front();
    // An invalid origin skips every later check, including the creditor checks.
    if (!reg::origem_valida(origem)) {
        app::acrescenta_erro(
            QStringLiteral("Foi encontrado um registo com um sistema de origem de referência inválido. "),
            QStringLiteral("origem"));
        correcto = false;
    } else {
        const QByteArrayView nib_bytes = reg::nib(registo);
        // The NIB shown in "Conta" is taken before the creditor checks, so it updates even for
        // records that then fail them.
        std::copy(nib_bytes.begin(), nib_bytes.end(), m_nib.begin());
        m_nib_por_mostrar = true;

        const QStringView credor = campo(2, 6);
        // A bad file would raise one box per record; the first one says it, the error list
        // has every record.
        if (valida_idCred(credor, !m_caixa_credor_mostrada) != -1) {
            m_caixa_credor_mostrada = true;
            app::acrescenta_erro(QStringLiteral("Identificação do Credor não válida."), campo_credor);
            correcto = false;
        } else if (credor.trimmed() != QStringView(m_c.id_cred).trimmed()) {
            app::acrescenta_erro(
                QStringLiteral(
                    "A identificação do Credor não corresponde à identificação de Credor da empresa activa."),
                campo_credor);
            correcto = false;
        } else {
            const bool sem_referencia = origem == 'T' || origem == 'C';
            // Origins T and C take the 9-character mandate reference from position 29, and every
            // other origin from position 51.
            const qsizetype inicio_r9 = sem_referencia ? 29 : 51;
            if (valida_RMandat(campo(inicio_r9, 9), !m_caixa_referencia_mostrada) != -1) {
                m_caixa_referencia_mostrada = true;
                app::acrescenta_erro(
                    QStringLiteral("Foi encontrado um registo com erros na identificação do Credor e/ou na "
                                   "referência do mandato não normalizado."),
                    // The mandate reference lies in the authorisation number or in the old reference.
                    sem_referencia ? campo_autorizacao : QStringLiteral("referencia"));
                correcto = false;
            } else {
                // Both fields are digits here, so the bytes are the text.
                std::array<char, 15> entrada;
                const QByteArrayView cred_bytes = reg::credor(registo);
                const QByteArrayView r9 = reg::campo(registo, inicio_r9, 9);
                // The creditor bytes go at the start and the 9 reference bytes at offset 6, giving
                // the 15 bytes the check-digit routine takes.
                std::copy(cred_bytes.begin(), cred_bytes.end(), entrada.begin());
                std::copy(r9.begin(), r9.end(), entrada.begin() + 6);
                const int digitos = valor_algoritmo_ficheiro_ean(QByteArrayView(entrada.data(), 15));
                const QByteArrayView autorizacao = reg::autorizacao(registo);
                // The authorisation must repeat the 9 reference digits and then give the two check
                // digits; for example, digitos 7 must appear as '0','7'. A negative result always
                // fails.
                const bool igual = digitos >= 0 && autorizacao.first(9) == r9 &&
                                   autorizacao[9] == char('0' + digitos / 10) &&
                                   autorizacao[10] == char('0' + digitos % 10);
                if (!igual) {
                    app::acrescenta_erro(QStringLiteral("Foi encontrado um registo com erros no número "
                                                        "autorização de débito normalizada."),
                                         campo_autorizacao);
                    correcto = false;
                }
            }
            // For origin T, the old reference must be all zeros; this is checked even when the
            // mandate checks failed.
            if (origem == 'T' && !so_zeros(reg::referencia(registo))) {
                app::acrescenta_erro(QStringLiteral("A referência antiga deve ser preenchida a zeros."),
                                     QStringLiteral("referencia"));
                correcto = false;
            }
        }
    }

    // Each record is counted once, and as correct only if every check passed.
    if (correcto)
        ++m_c.registos_correctos;
    else
        ++m_c.registos_errados;
    m_ultimo_errado = !correcto;
}

void Validador::escreve_copia(const Linha& linha) {
    if (!m_copia)
        return;
    // A line that fits in memory is written straight from guardado.
    if (linha.tamanho == linha.guardado.size()) {
        escreve(linha.guardado.data(), linha.tamanho);
    } else {
        // Only the start of this overlong line stayed in memory: copy it again from the input.
        const qint64 volta = m_entrada.posicao();
        if (!m_entrada.posiciona(linha.inicio))
            throw Falha{erro_leitura, QStringLiteral("Erro de leitura do ficheiro.")};
        QByteArray bloco(tamanho_bloco, Qt::Uninitialized);
        for (qint64 falta = linha.tamanho; falta > 0;) {
            const qint64 n = m_entrada.le(bloco.data(), std::min(falta, tamanho_bloco));
            if (n <= 0)
                throw Falha{erro_leitura, QStringLiteral("Erro de leitura do ficheiro.")};
            escreve(bloco.constData(), n);
            falta -= n;
        }
        if (!m_entrada.posiciona(volta))
            throw Falha{erro_leitura, QStringLiteral("Erro de leitura do ficheiro.")};
    }
    // Every copied line ends with CR LF, whatever terminator the source used.
    escreve("\r\n", 2);
}

void Validador::escreve(const char* dados, qint64 n) {
    // A short write throws FalhaCopia, which executa_protegido turns into the grave result with
    // copia_falhou set.
    if (m_copia->write(dados, n) != n)
        throw FalhaCopia{};
}

void Validador::talvez_ceda() {
    if (m_relogio.elapsed() < milissegundos_entre_cedencias)
        return;
    mostra_conta();
    m_observador.cede();
    m_relogio.restart();
}

void Validador::mostra_conta() {
    if (!m_nib_por_mostrar)
        return;
    m_nib_por_mostrar = false;
    // The bytes are decoded as Latin-1.
    m_observador.conta(QString::fromLatin1(m_nib.data(), qsizetype(m_nib.size())));
}

// This records the failure in the context, the error list and the log, and always returns the
// grave result.
int termina_com_falha(app::ContextoValidacao& c, const Falha& f) {
    c.falhou(f.numero == erro_memoria ? app::FalhaValidacao::Ambiente : app::FalhaValidacao::Ficheiro, f.descricao);
    app::acrescenta_erro(f.descricao);
    app::regista_log(app::texto_erro(QStringLiteral("valida_EAN"), f.numero, f.descricao));
    return resultado_grave;
}

// The validation over a source; copia_falhou tells that the working copy could not be
// written.
int executa_protegido(app::ContextoValidacao& c, files::FonteValidacao& entrada, QIODevice* copia,
                      bool* copia_falhou = nullptr) {
    const app::ValidacaoEmCurso em_curso(c);
    try {
        Validador v(c, entrada, copia);
        return v.executa();
    } catch (const FalhaCopia&) {
        if (copia_falhou)
            *copia_falhou = true;
        return resultado_grave;
    } catch (const Falha& f) {
        return termina_com_falha(c, f);
    } catch (const std::bad_alloc&) {
        return termina_com_falha(c, {erro_memoria, QStringLiteral("Memória insuficiente.")});
    }
}

} // namespace

// Empty text and text that e_numerico accepts return -1, meaning accepted; anything else returns
// 0, and a box is shown only when mostra is set.
int valida_idCred(QStringView texto, bool mostra) {
    if (texto.isEmpty() || app::e_numerico(texto))
        return -1;
    if (mostra)
        app::interface_utilizador().mostra({QStringLiteral("Erro"),
                                        QStringLiteral("O código da entidade credora deverá ser constituida por digitos!"),
                                        app::Icone::Critico, app::Botoes::Ok});
    return 0;
}

// This follows valida_idCred's rules: -1 for empty or numeric text, otherwise 0, with a box only
// when mostra is set.
int valida_RMandat(QStringView texto, bool mostra) {
    if (texto.isEmpty() || app::e_numerico(texto))
        return -1;
    if (mostra)
        app::interface_utilizador().mostra({QStringLiteral("Erro"),
                                        QStringLiteral("A referência do devedor deverá ser constituida por digitos!"),
                                        app::Icone::Critico, app::Botoes::Ok});
    return 0;
}

int valida_EAN(app::ContextoValidacao& contexto, const QString& caminho) {
    const app::ValidacaoEmCurso em_curso(contexto);
    files::FonteFicheiro entrada(caminho);
    // When the file cannot be opened, the error number depends on whether the path exists.
    if (!entrada.abre()) {
        const bool existe = QFileInfo::exists(caminho);
        return termina_com_falha(contexto, {existe ? erro_acesso : erro_nao_encontrado, (existe ? QStringLiteral("Erro de acesso ao ficheiro: ")
                                                                      : QStringLiteral("Ficheiro não encontrado: ")) +
                                                                  caminho});
    }
    files::CopiaTrabalho copia(files::pasta_trabalho());
    const QString rotina = QStringLiteral("valida_EAN");
    // When the working copy cannot be opened, nothing is read and the grave result is returned.
    if (!copia.abre(caminho)) {
        files::avisa_pasta_sem_escrita(contexto, rotina, copia.pasta(), copia.motivo());
        return resultado_grave;
    }
    bool copia_falhou = false;
    const int r = executa_protegido(contexto, entrada, copia.dispositivo(), &copia_falhou);
    const QString erro_copia = app::em_portugues(copia.dispositivo()->errorString());
    // Any copy failure, whether on a write or on closing, replaces the validation result with the
    // grave one.
    if (!copia.fecha() || copia_falhou) {
        files::avisa_pasta_sem_escrita(contexto, rotina, copia.pasta(), copia_falhou ? erro_copia : copia.motivo());
        return resultado_grave;
    }
    // Publishing depends on the context's falha and not on r; the record checks never call falhou.
    if (contexto.falha == app::FalhaValidacao::Nenhuma)
        copia.publica();
    return r;
}

// This validates bytes already in memory; copia may be null, and a failed copy write gives the
// grave result with no message here.
int valida_EAN_dados(app::ContextoValidacao& contexto, QByteArrayView dados, QIODevice* copia) {
    files::FonteMemoria entrada(dados);
    return executa_protegido(contexto, entrada, copia);
}

} // namespace quorvel::sdd
