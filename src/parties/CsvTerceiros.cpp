#include "parties/CsvTerceiros.h"

#include "app/Encoding.h"

#include <QHash>
#include <QStringDecoder>

namespace quorvel::parties {

namespace {

// Bytes to which Windows-1252 gives no character.
bool sem_caracter_cp1252(unsigned char b) {
    return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}

QString campo_csv(const QString& v) {
    if (!v.contains(u';') && !v.contains(u'"') && !v.contains(u'\n') && !v.contains(u'\r'))
        return v;
    return u'"' + QString(v).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

} // namespace

TextoCsv decodifica_csv(const QByteArray& bytes) {
    TextoCsv r;
    QByteArrayView b(bytes);
    if (b.startsWith("\xEF\xBB\xBF"))
        b = b.sliced(3);
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString texto = utf8.decode(b);
    if (utf8.hasError()) {
        int linha = 1;
        for (const char c : b) {
            const auto u = static_cast<unsigned char>(c);
            if (u == '\n')
                ++linha;
            if (sem_caracter_cp1252(u)) {
                r.erro = {linha, QStringLiteral("o byte 0x") + QString::number(u, 16).toUpper() +
                                     QStringLiteral(" não é UTF-8 nem Windows-1252.")};
                return r;
            }
        }
        texto = app::de_cp1252(b);
    }
    r.linhas = texto.split(u'\n');
    for (QString& l : r.linhas)
        if (l.endsWith(u'\r'))
            l.chop(1);
    // The line end after the last line makes no line of its own.
    if (!r.linhas.isEmpty() && r.linhas.last().isEmpty())
        r.linhas.removeLast();
    return r;
}

bool separa_campos(const QString& linha, QStringList& campos) {
    campos.clear();
    QString actual;
    bool aspas = false;
    bool campo_com_aspas = false;
    for (qsizetype i = 0; i < linha.size(); ++i) {
        const QChar c = linha[i];
        if (aspas) {
            if (c == u'"') {
                if (i + 1 < linha.size() && linha[i + 1] == u'"') {
                    actual += u'"';
                    ++i;
                } else {
                    aspas = false;
                }
            } else {
                actual += c;
            }
        } else if (c == u';') {
            campos << actual;
            actual.clear();
            campo_com_aspas = false;
        } else if (c == u'"' && actual.trimmed().isEmpty() && !campo_com_aspas) {
            actual.clear();
            aspas = true;
            campo_com_aspas = true;
        } else {
            actual += c;
        }
    }
    campos << actual;
    return !aspas;
}

QByteArray escreve_csv(const Tabela& t, const std::vector<QStringList>& linhas) {
    QString texto;
    QStringList cabecalho;
    for (const Coluna& c : t.colunas)
        cabecalho << c.nome;
    texto += cabecalho.join(u';') + QStringLiteral("\r\n");
    const qsizetype n = static_cast<qsizetype>(t.colunas.size());
    for (const QStringList& l : linhas) {
        for (qsizetype i = 0; i < n; ++i) {
            if (i > 0)
                texto += u';';
            texto += campo_csv(l.value(i));
        }
        texto += QStringLiteral("\r\n");
    }
    return QByteArray("\xEF\xBB\xBF") + texto.toUtf8();
}

Importacao le_importacao(const Tabela& t, const QByteArray& bytes, bool actualizar,
                         const QSet<QString>& existentes) {
    Importacao imp;
    const TextoCsv texto = decodifica_csv(bytes);
    if (texto.erro.linha > 0) {
        imp.recusadas.push_back(texto.erro);
        return imp;
    }
    if (texto.linhas.isEmpty()) {
        imp.recusadas.push_back({1, QStringLiteral("falta o cabeçalho com os nomes das colunas.")});
        return imp;
    }

    // Which record field each column of the file fills.
    QStringList cabecalho;
    if (!separa_campos(texto.linhas.first(), cabecalho)) {
        imp.recusadas.push_back({1, QStringLiteral("aspas por fechar.")});
        return imp;
    }
    std::vector<const Coluna*> colunas;
    QHash<QString, const Coluna*> por_nome;
    for (const Coluna& c : t.colunas)
        por_nome.insert(c.nome.toLower(), &c);
    QSet<const Coluna*> vistas;
    for (const QString& nome : cabecalho) {
        const Coluna* c = por_nome.value(nome.trimmed().toLower());
        if (!c) {
            imp.recusadas.push_back({1, QStringLiteral("coluna desconhecida: ") + nome.trimmed() + u'.'});
            return imp;
        }
        if (vistas.contains(c)) {
            imp.recusadas.push_back({1, QStringLiteral("coluna repetida: ") + nome.trimmed() + u'.'});
            return imp;
        }
        vistas.insert(c);
        colunas.push_back(c);
    }
    for (const Coluna& c : t.colunas)
        if (!vistas.contains(&c)) {
            imp.recusadas.push_back({1, QStringLiteral("falta a coluna ") + c.nome + u'.'});
            return imp;
        }

    QSet<QString> no_ficheiro;
    QStringList campos;
    for (qsizetype i = 1; i < texto.linhas.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        const QString& linha = texto.linhas[i];
        if (linha.trimmed().isEmpty())
            continue;
        if (!separa_campos(linha, campos)) {
            imp.recusadas.push_back({n, QStringLiteral("aspas por fechar.")});
            continue;
        }
        if (campos.size() != cabecalho.size()) {
            imp.recusadas.push_back({n, QStringLiteral("a linha tem ") + QString::number(campos.size()) +
                                            QStringLiteral(" campos e o cabeçalho ") +
                                            QString::number(cabecalho.size()) + u'.'});
            continue;
        }
        Registo r;
        for (size_t k = 0; k < colunas.size(); ++k)
            r.*(colunas[k]->campo) = campos[static_cast<qsizetype>(k)].trimmed();

        QString erro = verifica_entrada(t, r);
        const QString chave = chave_codigo(r.codigo);
        const bool existe = existentes.contains(chave);
        const bool actualiza = actualizar && existe;
        if (erro.isEmpty() && !chave.isEmpty() && no_ficheiro.contains(chave))
            erro = QStringLiteral("Código já existente, atribua um código novo.");
        if (erro.isEmpty()) {
            // An update is an alteration that keeps its code.
            const Verificacao v =
                verifica(t, r, actualiza ? op_alterar : op_inserir, actualiza ? r.codigo : QString(),
                         [&](const QString&) { return existe; });
            erro = v.mensagem;
        }
        if (!erro.isEmpty()) {
            imp.recusadas.push_back({n, erro});
            continue;
        }
        no_ficheiro.insert(chave);
        imp.registos.push_back(std::move(r));
        imp.actualiza.push_back(actualiza);
    }
    return imp;
}

} // namespace quorvel::parties
