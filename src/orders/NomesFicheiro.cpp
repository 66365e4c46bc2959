/*
 * Maps each order kind to its file extension and working-tree folder through one constant table,
 * finds a file's kind from its name, compares folders, and builds and advances the day-based names
 * of order files (today's "yymmdd" followed by a counter). The kind lookups and tipo_do_ficheiro
 * walk the same table, so its order decides which extension wins when a name holds more than one.
 * Building a free name is handed to the files module; incContadorFich works on the name's text
 * alone and logs a counter it cannot read.
 */
#include "orders/NomesFicheiro.h"

#include "app/Estado.h"
#include "app/Log.h"
#include "files/Caminhos.h"
#include "files/NomeDiario.h"

#include <QDir>
#include <QFileInfo>

namespace quorvel::orders {

namespace {

// Visual Basic's "Type mismatch": the number the log has always carried for an unreadable
// counter.
constexpr int erro_contador = 13;
// More digits than any folder can hold files for; keeps the number inside a qlonglong.
constexpr qsizetype digitos_max_contador = 15;

struct Tipo {
    TipoOrdem tipo;
    const char16_t* extensao;
    const char16_t* pasta;
};

// In the order an existing file's kind is tested.
constexpr Tipo tipos[] = {
    {TipoOrdem::Cobrancas, u".cob", u"TRANSFER/COBRANCA"},
    {TipoOrdem::Fornecedores, u".for", u"TRANSFER/FORNECED"},
    {TipoOrdem::Salarios, u".sal", u"TRANSFER/SALARIOS"},
};

const Tipo& tipo_de(TipoOrdem tipo) {
    for (const Tipo& t : tipos)
        if (t.tipo == tipo)
            return t;
    // A value missing from the table gets the first entry, the collections kind.
    return tipos[0];
}

QString com_separador(const QString& pasta) {
    // An empty folder gets no separator, so the recommended folder then comes out relative, as
    // "TRANSFER/COBRANCA/".
    if (pasta.isEmpty() || pasta.endsWith(u'/') || pasta.endsWith(u'\\'))
        return pasta;
    return pasta + u'/';
}

bool so_digitos(QStringView s) {
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    // An empty text is refused, so a name that is today's prefix with no counter after it cannot
    // be incremented.
    return !s.isEmpty();
}

} // namespace

QString extensao_de(TipoOrdem tipo) {
    return QString::fromUtf16(tipo_de(tipo).extensao);
}

QString pasta_relativa_de(TipoOrdem tipo) {
    return QString::fromUtf16(tipo_de(tipo).pasta);
}

QString pasta_recomendada(TipoOrdem tipo) {
    return com_separador(app::estado().path_aplicacao) + pasta_relativa_de(tipo) + u'/';
}

std::optional<TipoOrdem> tipo_do_ficheiro(const QString& caminho) {
    // Only the name counts: a folder such as "dados.cobranca" says nothing of the file in it.
    const QString nome = files::busca_nome_fich(caminho);
    for (const Tipo& t : tipos)
        if (nome.contains(QString::fromUtf16(t.extensao), Qt::CaseInsensitive))
            return t.tipo;
    return std::nullopt;
}

bool mesma_pasta(const QString& a, const QString& b) {
    const QFileInfo fa(a), fb(b);
    // Canonical paths exist only for existing entries, so the cleaned-text comparison covers every
    // other case.
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return QDir::cleanPath(QDir::fromNativeSeparators(a)) == QDir::cleanPath(QDir::fromNativeSeparators(b));
}

QString nome_ordem(const QDate& dia, int numero, const QString& extensao) {
    return files::nome_diario(dia, numero, extensao);
}

QString gera_nome_ficheiro(const QString& pasta, const QString& extensao) {
    return files::primeiro_nome_livre(pasta, extensao, 1);
}

QString incContadorFich(const QString& nome) {
    // The first dot splits the name: with more dots, everything after the first goes into the
    // extension.
    const qsizetype ponto = nome.indexOf(u'.');
    if (ponto < 0)
        return QString();
    QString base = nome.left(ponto);
    const QString extensao = nome.mid(ponto + 1);
    const QString dia = app::hoje().toString(QStringLiteral("yyMMdd"));
    // A name of another day restarts the series, so the result is today's "01".
    if (!base.startsWith(dia))
        base = dia + QStringLiteral("00");
    const QString contador = base.mid(6);
    // The length limit keeps toLongLong from overflowing; for today's prefix D, "D99.sal" gives
    // counter 99 and then "D100.sal".
    if (!so_digitos(contador) || contador.size() > digitos_max_contador) {
        app::regista_log(app::texto_erro(QStringLiteral("incContadorFich"), erro_contador,
                                         QStringLiteral("Type mismatch (\"") + nome + QStringLiteral("\")")));
        return QString();
    }
    const qlonglong seguinte = contador.toLongLong() + 1;
    // The width of 2 only pads below 10: 7 becomes "07", while 100 stays "100".
    return dia + QStringLiteral("%1").arg(seguinte, 2, 10, QLatin1Char('0')) + u'.' + extensao;
}

} // namespace quorvel::orders
