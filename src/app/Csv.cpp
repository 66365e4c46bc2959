#include "app/Csv.h"

#include "app/Encoding.h"

#include <QStringDecoder>

#include <algorithm>

namespace quorvel::app {

namespace {

const QString msg_sem_cabecalho = QStringLiteral("falta o cabeçalho com os nomes das colunas.");
const QString msg_aspas = QStringLiteral("aspas por fechar.");

// Bytes to which Windows-1252 gives no character.
bool sem_caracter_cp1252(unsigned char b) {
    return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}

// The file's text, or the refusal of a byte that is neither UTF-8 nor Windows-1252.
struct Texto {
    QString texto;
    LinhaRecusada erro; // linha 0 when the file was decoded
};

Texto decodifica(const QByteArray& bytes) {
    Texto r;
    QByteArrayView b(bytes);
    if (b.startsWith("\xEF\xBB\xBF"))
        b = b.sliced(3);
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    r.texto = utf8.decode(b);
    if (!utf8.hasError())
        return r;
    int linha = 1;
    for (qsizetype i = 0; i < b.size(); ++i) {
        const auto u = static_cast<unsigned char>(b[i]);
        if (u == '\n' || (u == '\r' && (i + 1 == b.size() || b[i + 1] != '\n')))
            ++linha;
        if (sem_caracter_cp1252(u)) {
            r.erro = {linha, QStringLiteral("o byte 0x") + QString::number(u, 16).toUpper() +
                                 QStringLiteral(" não é UTF-8 nem Windows-1252.")};
            return r;
        }
    }
    r.texto = de_cp1252(b);
    return r;
}

// One record as the text holds it, before it is matched against the header.
struct Lido {
    int linha = 0;
    QStringList campos;
    bool aspas_abertas = false; // the text ended inside a quoted field
    bool em_branco = false;     // nothing but blanks
};

// Walks the text record by record. A line end inside double quotes belongs to the field;
// every line end (CR LF, LF or CR) counts one line, so a record knows the line it starts on.
class Leitor final {
public:
    explicit Leitor(const QString& texto) : m_texto(texto) {}

    // The next record; false at the end of the text. The line end after the last line makes
    // no record of its own.
    bool proximo(Lido& r) {
        if (m_pos >= m_texto.size())
            return false;
        r.linha = m_linha;
        r.campos.clear();
        r.aspas_abertas = false;
        const qsizetype inicio = m_pos;
        QString actual;
        bool aspas = false;           // inside a quoted field
        bool campo_com_aspas = false; // the field had its quotes already
        bool com_conteudo = false;    // the field holds more than blanks before any quote
        qsizetype fim = m_texto.size();
        while (m_pos < m_texto.size()) {
            const QChar c = m_texto[m_pos++];
            if (aspas) {
                if (c == u'"') {
                    if (m_pos < m_texto.size() && m_texto[m_pos] == u'"') {
                        actual += u'"';
                        ++m_pos;
                    } else {
                        aspas = false;
                    }
                } else {
                    if (e_fim_de_linha(c))
                        ++m_linha;
                    actual += c;
                    // CR LF inside a field is one line end, kept whole.
                    if (c == u'\r' && m_pos < m_texto.size() && m_texto[m_pos] == u'\n')
                        actual += m_texto[m_pos++];
                }
            } else if (e_fim_de_linha(c)) {
                fim = m_pos - 1;
                if (c == u'\r' && m_pos < m_texto.size() && m_texto[m_pos] == u'\n')
                    ++m_pos;
                ++m_linha;
                break;
            } else if (c == u';') {
                r.campos << actual;
                actual.clear();
                campo_com_aspas = false;
                com_conteudo = false;
            } else if (c == u'"' && !com_conteudo && !campo_com_aspas) {
                // Blanks before the opening quote do not belong to the value.
                actual.clear();
                aspas = true;
                campo_com_aspas = true;
            } else {
                actual += c;
                com_conteudo = com_conteudo || !c.isSpace();
            }
        }
        r.campos << actual;
        r.aspas_abertas = aspas;
        r.em_branco = !aspas && QStringView(m_texto).sliced(inicio, fim - inicio).trimmed().isEmpty();
        return true;
    }

private:
    static bool e_fim_de_linha(QChar c) { return c == u'\n' || c == u'\r'; }

    const QString& m_texto;
    qsizetype m_pos = 0;
    int m_linha = 1;
};

// The caller's column each header field names (in the header's order), or the header's refusal.
QString le_cabecalho(const QStringList& cabecalho, const std::vector<ColunaCsv>& colunas,
                     std::vector<qsizetype>& ordem) {
    for (const QString& campo : cabecalho) {
        const QString nome = campo.trimmed();
        const auto achada = std::find_if(colunas.begin(), colunas.end(), [&](const ColunaCsv& c) {
            return nome.compare(c.nome, Qt::CaseInsensitive) == 0;
        });
        if (achada == colunas.end())
            return QStringLiteral("coluna desconhecida: ") + nome + u'.';
        const qsizetype i = achada - colunas.begin();
        if (std::find(ordem.begin(), ordem.end(), i) != ordem.end())
            return QStringLiteral("coluna repetida: ") + nome + u'.';
        ordem.push_back(i);
    }
    for (qsizetype i = 0; i < qsizetype(colunas.size()); ++i)
        if (colunas[size_t(i)].obrigatoria && std::find(ordem.begin(), ordem.end(), i) == ordem.end())
            return QStringLiteral("falta a coluna ") + colunas[size_t(i)].nome + u'.';
    return {};
}

} // namespace

LeituraCsv le_csv(const QByteArray& bytes, const std::vector<ColunaCsv>& colunas) {
    LeituraCsv r;
    const Texto t = decodifica(bytes);
    if (t.erro.linha > 0) {
        r.recusadas.push_back(t.erro);
        return r;
    }
    Leitor leitor(t.texto);
    Lido lido;
    if (!leitor.proximo(lido) || lido.em_branco) {
        r.recusadas.push_back({1, msg_sem_cabecalho});
        return r;
    }
    if (lido.aspas_abertas) {
        r.recusadas.push_back({1, msg_aspas});
        return r;
    }
    const QString erro = le_cabecalho(lido.campos, colunas, r.ordem);
    if (!erro.isEmpty()) {
        r.recusadas.push_back({1, erro});
        r.ordem.clear();
        return r;
    }
    const qsizetype n = lido.campos.size();
    while (leitor.proximo(lido)) {
        if (lido.em_branco)
            continue;
        if (lido.aspas_abertas) {
            r.recusadas.push_back({lido.linha, msg_aspas});
            continue;
        }
        if (lido.campos.size() != n) {
            r.recusadas.push_back(
                {lido.linha, QStringLiteral("a linha tem ") + QString::number(lido.campos.size()) +
                                 QStringLiteral(" campos e o cabeçalho ") + QString::number(n) + u'.'});
            continue;
        }
        RegistoCsv registo{lido.linha, QStringList()};
        registo.campos.resize(qsizetype(colunas.size()));
        for (qsizetype k = 0; k < n; ++k)
            registo.campos[r.ordem[size_t(k)]] = std::move(lido.campos[k]);
        r.registos.push_back(std::move(registo));
    }
    return r;
}

QString campo_csv(const QString& valor) {
    if (!valor.contains(u';') && !valor.contains(u'"') && !valor.contains(u'\n') && !valor.contains(u'\r'))
        return valor;
    return u'"' + QString(valor).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

} // namespace quorvel::app
