#include "banking/Tabelas.h"

#include "app/Encoding.h"
#include "app/Estado.h"
#include "app/Log.h"
#include "app/Texto.h"
#include "app/Mensagens.h"
#include "db/clsBaseDados.h"
#include "app/ContextoValidacao.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <exception>
#include <initializer_list>
#include <new>
#include <optional>
#include <vector>

namespace quorvel::banking {

namespace {

constexpr qsizetype maximo_linhas = 500;
// Bank lookups never see row 500 and later.
constexpr qsizetype linhas_procura_bancos = 499;
constexpr qsizetype largura_banco = 4;
constexpr qsizetype largura_codope = 2;
constexpr qint64 linha_bancos = 46;
constexpr qint64 linha_codope = 44;

// Fields named by the checks' failures in a validation's error list.
const QString campo_banco = QStringLiteral("banco");
const QString campo_codope = QStringLiteral("codope");

// Concatenation of views (QString offers no operator+ for them without the string builder).
QString junta(std::initializer_list<QStringView> partes) {
    qsizetype n = 0;
    for (QStringView p : partes)
        n += p.size();
    QString s;
    s.reserve(n);
    for (QStringView p : partes)
        s.append(p);
    return s;
}

// ---- Reading the table files ----

std::optional<QByteArray> le_ficheiro(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

// Lines end at CR (a following LF belongs to the terminator); a file without any CR is
// taken as LF-terminated. In a CR-terminated file a stray LF stays inside its line.
QList<QStringView> divide_linhas(QStringView texto) {
    QList<QStringView> linhas;
    const QChar fim = texto.contains(u'\r') ? u'\r' : u'\n';
    qsizetype inicio = 0;
    while (inicio < texto.size()) {
        qsizetype pos = texto.indexOf(fim, inicio);
        if (pos < 0)
            pos = texto.size();
        linhas.append(texto.mid(inicio, pos - inicio));
        inicio = pos + 1;
        if (fim == u'\r' && inicio < texto.size() && texto[inicio] == u'\n')
            ++inicio;
    }
    return linhas;
}

QString caminho_tabela(const char* nome) {
    return app::estado().path_aplicacao + u'/' + QLatin1String(nome);
}

QString descreve_falha(const std::exception& ex, int& numero) {
    if (dynamic_cast<const std::bad_alloc*>(&ex)) {
        numero = 7;
        return QStringLiteral("Memória insuficiente");
    }
    numero = 5;
    return QString::fromLocal8Bit(ex.what());
}

// A loader's unexpected fault: shown (998) and logged with the loader's own prefix.
void reporta_falha(const QString& prefixo, const std::exception& ex, int estilo) {
    int numero = 0;
    const QString descricao = descreve_falha(ex, numero);
    const QString texto = prefixo + QString::number(numero) + QStringLiteral(" - ") + descricao;
    app::mostra_mensagem(998, texto, estilo);
    app::regista_log(texto);
}

void tabela_bancos_vazia() {
    app::mostra_mensagem(0, QStringLiteral("Tabela de bancos sem informação"), 1);
}

void tabela_codope_vazia() {
    app::mostra_mensagem(0, QStringLiteral("Tabela de codigos de operação sem informação"), 1);
}

enum class Grupo { Nao, Sim };

int carrega_tabela_bancos(QStringList& tabela, const char* ficheiro, Grupo grupo) {
    tabela.clear();
    const std::optional<QByteArray> bytes = le_ficheiro(caminho_tabela(ficheiro));
    if (!bytes || app::divide_arredondado(bytes->size(), linha_bancos) <= 0) {
        tabela_bancos_vazia();
        return 0;
    }
    const QString texto = app::de_cp1252(*bytes);
    for (QStringView linha : divide_linhas(texto)) {
        if (tabela.size() >= maximo_linhas)
            break;
        QString limpa;
        if (grupo == Grupo::Sim) {
            limpa = linha.toString();
            limpa.remove(u'\n');
            linha = limpa;
        }
        if (linha.isEmpty())
            continue;
        const QStringView resto = grupo == Grupo::Sim ? linha.mid(4).left(40) : linha.mid(4);
        tabela.append(junta({linha.left(4), u"  ", resto}));
    }
    if (tabela.isEmpty()) {
        tabela_bancos_vazia();
        return 0;
    }
    return 1;
}

// ---- Fast lookups ----

// A code left-padded with "0" to `largura` characters packed into one integer (16 bits a
// character), so the per-record lookups allocate nothing. Empty when the code is longer
// than `largura`: a padded code never gets cut, so it cannot equal a row's first
// characters.
std::optional<quint64> chave(QStringView codigo, qsizetype largura) {
    if (codigo.size() > largura)
        return std::nullopt;
    quint64 k = 0;
    for (qsizetype i = codigo.size(); i < largura; ++i)
        k = (k << 16) | u'0';
    for (QChar c : codigo)
        k = (k << 16) | c.unicode();
    return k;
}

// The codes of a table's first rows, rebuilt whenever the table is no longer the one the
// index was built from (the copy kept here shares the table's data, so any change to the
// table detaches it and the check below sees it).
class IndiceCodigos final {
public:
    IndiceCodigos(qsizetype largura, qsizetype linhas) : m_largura(largura), m_linhas(linhas) {}

    bool contem(const QStringList& tabela, QStringView codigo) {
        const std::optional<quint64> k = chave(codigo, m_largura);
        if (!k)
            return false;
        if (!m_construido || !m_fonte.isSharedWith(tabela) || m_fonte.size() != tabela.size())
            reconstroi(tabela);
        return m_codigos.contains(*k);
    }

    // For a code of exactly `largura` ASCII digits: whether it is there, by its value
    // (no hashing). False for any other code.
    bool contem_digitos(const QStringList& tabela, QByteArrayView codigo) {
        if (codigo.size() != m_largura)
            return false;
        qsizetype valor = 0;
        for (char c : codigo) {
            if (c < '0' || c > '9')
                return false;
            valor = valor * 10 + (c - '0');
        }
        if (!m_construido || !m_fonte.isSharedWith(tabela) || m_fonte.size() != tabela.size())
            reconstroi(tabela);
        return m_digitos[size_t(valor)];
    }

private:
    void reconstroi(const QStringList& tabela) {
        m_fonte = tabela;
        m_codigos.clear();
        qsizetype valores = 1;
        for (qsizetype i = 0; i < m_largura; ++i)
            valores *= 10;
        m_digitos.assign(size_t(valores), false);
        const qsizetype n = std::min(tabela.size(), m_linhas);
        for (qsizetype i = 0; i < n; ++i) {
            const QString& linha = tabela.at(i);
            if (linha.size() < m_largura)
                continue;
            const QStringView codigo = QStringView(linha).left(m_largura);
            if (const std::optional<quint64> k = chave(codigo, m_largura))
                m_codigos.insert(*k);
            qsizetype valor = 0;
            bool digitos = true;
            for (QChar c : codigo) {
                digitos = digitos && c >= u'0' && c <= u'9';
                valor = valor * 10 + (c.unicode() - u'0');
            }
            if (digitos)
                m_digitos[size_t(valor)] = true;
        }
        m_construido = true;
    }

    qsizetype m_largura;
    qsizetype m_linhas;
    QStringList m_fonte;
    QSet<quint64> m_codigos;
    // By value, the codes made of digits only (10^largura entries).
    std::vector<bool> m_digitos;
    bool m_construido = false;
};

IndiceCodigos& indice_bancos() {
    static IndiceCodigos i(largura_banco, linhas_procura_bancos);
    return i;
}

IndiceCodigos& indice_grupo() {
    static IndiceCodigos i(largura_banco, maximo_linhas);
    return i;
}

IndiceCodigos& indice_codope() {
    static IndiceCodigos i(largura_codope, maximo_linhas);
    return i;
}

bool aceita_qualquer_banco(QStringView esperado) {
    return esperado == u"GRUPOVRZ" || esperado == u"????" || esperado == u"??";
}

} // namespace

int abre_tabelas_geral() {
    try {
        {
            db::clsBaseDados bd;
            if (!bd.AbrirSemAviso(app::estado().base_dados_terminal)) {
                app::regista_log(QStringLiteral("Erro acesso BD Tabelas Gerais!"));
                return 1;
            }
        }
        carrega_tabelas();
        return 1;
    } catch (const std::exception& ex) {
        reporta_falha(QStringLiteral("FUNCAO abre_tabelas_geral  : ERRO N. "), ex, 9);
        return 0;
    }
}

bool carrega_tabelas() {
    // Each loader shows its own message for an empty table; all three run whatever the others
    // gave, so that every fault is told at once.
    const int bancos = CARREGA_BANCOS();
    const int codope = CARREGA_CODOPE();
    const int grupo = CARREGA_BANCOS_VRZ();
    return bancos == 1 && codope == 1 && grupo == 1;
}

int CARREGA_BANCOS() {
    try {
        return carrega_tabela_bancos(app::estado().tabela_bancos, "tbcodban.dat", Grupo::Nao);
    } catch (const std::exception& ex) {
        reporta_falha(QStringLiteral("FUNCAO CARREGA_BANCOS : ERRO N. "), ex, 0);
        return 0;
    }
}

int CARREGA_BANCOS_VRZ() {
    try {
        return carrega_tabela_bancos(app::estado().tabela_bancos_grupo, "TBBANVRZ.dat", Grupo::Sim);
    } catch (const std::exception& ex) {
        reporta_falha(QStringLiteral("FUNCAO CARREGA_BANCOS_VRZ : ERRO N. "), ex, 0);
        return 0;
    }
}

int CARREGA_CODOPE() {
    // A fault here is reported by abre_tabelas_geral, so nothing is caught.
    QStringList& tabela = app::estado().tabela_codope;
    tabela.clear();
    const QString caminho = caminho_tabela("tbcodope.dat");
    if (!QFileInfo::exists(caminho)) {
        const QString texto = QStringLiteral("FUNCAO CARREGA_CODOPE : FICHEIRO INEXISTENTE");
        app::mostra_mensagem(998, texto, 0);
        app::regista_log(texto);
        return 1;
    }
    const std::optional<QByteArray> bytes = le_ficheiro(caminho);
    if (!bytes || app::divide_arredondado(bytes->size(), linha_codope) <= 0) {
        tabela_codope_vazia();
        return 0;
    }
    const QString texto = app::de_cp1252(*bytes);
    for (QStringView linha : divide_linhas(texto)) {
        if (tabela.size() >= maximo_linhas)
            break;
        if (linha.isEmpty())
            continue;
        tabela.append(junta({linha.left(2), u"  ", linha.mid(2).left(40)}));
    }
    if (tabela.isEmpty()) {
        tabela_codope_vazia();
        return 0;
    }
    return 1;
}

bool existe_banco(QStringView banco) {
    return indice_bancos().contem(app::estado().tabela_bancos, banco);
}

bool existe_banco_digitos(QByteArrayView banco) {
    return indice_bancos().contem_digitos(app::estado().tabela_bancos, banco);
}

int valida_banco(QStringView banco, QStringView esperado) {
    if (!indice_bancos().contem(app::estado().tabela_bancos, banco)) {
        app::acrescenta_erro(junta({u"Não existe o codigo de banco : ", banco}), campo_banco);
        return 0;
    }
    if (aceita_qualquer_banco(esperado) || esperado == banco)
        return 1;
    app::acrescenta_erro(
        junta({u"Foi encontrado o código de banco : ", banco, u" quando têm que ser igual a ", esperado}),
        campo_banco);
    return 0;
}

int valida_bancoVRZ(QStringView banco) {
    const QStringList& grupo = app::estado().tabela_bancos_grupo;
    if (indice_grupo().contem(grupo, banco))
        return 1;
    QStringList codigos;
    codigos.reserve(grupo.size());
    for (const QString& linha : grupo)
        codigos.append(linha.left(4));
    app::acrescenta_erro(junta({u"Foi encontrado o código de banco : ", banco,
                                u" quando têm que pertencer a: ", codigos.join(QStringLiteral(", ")),
                                u", os nib's 0907, 0908, 0909 foram descontinuados. Para mais informações "
                                u"contacte o seu gerente de conta."}),
                         campo_banco);
    return 0;
}

int valida_balcao_vrz(QStringView balcao) {
    if (app::e_numerico(balcao))
        return 1;
    // The list's text for a bad branch names the amount; the field checked is the branch.
    app::acrescenta_erro(QStringLiteral("Importancia com caracteres"), QStringLiteral("balcao"));
    return 0;
}

int valida_codps2(QStringView codigo, QStringView tipo) {
    if (tipo == u"1") {
        if (indice_codope().contem(app::estado().tabela_codope, codigo.trimmed()))
            return 1;
        app::acrescenta_erro(junta({u"Não existe o codigo de operação : ", codigo}), campo_codope);
        return 0;
    }
    const app::ContextoValidacao* c = app::validacao_em_curso();
    if (c && codigo == c->codope_cabecalho)
        return 1;
    app::acrescenta_erro(junta({u"Codigo de operação diferente do Registo de inicio : ", codigo}),
                         campo_codope);
    return 0;
}

std::optional<qint64> numero_registos_ficheiro(qint64 comprimento, const QString& caminho) {
    auto reporta = [](const QString& texto) {
        app::mostra_mensagem(999, texto, 9);
        // The user only sees the apology text; the log keeps what went wrong.
        app::regista_log(texto);
    };
    const QFileInfo info(caminho);
    if (!info.exists() || !info.isFile()) {
        reporta(QStringLiteral("FUNCAO numero_registos_ficheiro :") + caminho +
                QStringLiteral(" FICHEIRO INEXISTENTE (NAO FOI TRANSFERIDO)"));
        return std::nullopt;
    }
    const qint64 tamanho = info.size();
    const qint64 registos = comprimento > 0 ? app::divide_arredondado(tamanho, comprimento) : 0;
    if (comprimento <= 0 || registos * comprimento != tamanho) {
        reporta(QStringLiteral("Numero de registos no ficheiro ") + caminho + QStringLiteral(" errado!"));
        return std::nullopt;
    }
    return registos;
}

} // namespace quorvel::banking
