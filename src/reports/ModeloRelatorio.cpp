/*
 * Turns a report template, lines of "key = value" with blank lines and "#" comments skipped, into
 * a ModeloRelatorio, checking each key and value as it goes and stopping at the first fault with a
 * message naming the line. Letter lines are kept by number and variant; linhas_carta and
 * linhas_carta_ean later fill their {fields} from a CamposCarta and cut each line to width.
 * le_modelo reads the file and hands its text to interpreta_modelo, and caminho_modelo builds the
 * template's path from the application state.
 */
#include "reports/ModeloRelatorio.h"

#include "app/Destino.h"
#include "app/Estado.h"

#include <QFile>

namespace quorvel::reports {
namespace {

// Expects "family, points" with an optional third part "negrito"; "Courier New, 10, negrito" gives
// family "Courier New", 10 points and bold. Points outside 4 to 72 fail. The family and points may
// already be written when a later check fails; the caller then drops the whole template.
bool le_fonte(const QString& valor, FonteModelo& f) {
    const QStringList partes = valor.split(u',');
    if (partes.size() < 2 || partes.size() > 3)
        return false;
    f.familia = partes[0].trimmed();
    bool ok = false;
    f.pontos = partes[1].trimmed().toDouble(&ok);
    if (!ok || f.familia.isEmpty() || f.pontos < 4 || f.pontos > 72)
        return false;
    f.negrito = false;
    if (partes.size() == 3) {
        if (partes[2].trimmed() != QLatin1String("negrito"))
            return false;
        f.negrito = true;
    }
    return true;
}

// simplified() collapses runs of blanks, so "10  15 10 20" yields left 10, top 15, right 10,
// bottom 20. Each value must lie in 0 to 100, and m is written only after all four pass, so a
// failure leaves it untouched.
bool le_margens(const QString& valor, ModeloRelatorio& m) {
    const QStringList partes = valor.simplified().split(u' ');
    if (partes.size() != 4)
        return false;
    double v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = partes[i].toDouble(&ok);
        if (!ok || v[i] < 0 || v[i] > 100)
            return false;
    }
    m.margem_esquerda = v[0];
    m.margem_topo = v[1];
    m.margem_direita = v[2];
    m.margem_fundo = v[3];
    return true;
}

// The fields of a letter line and where their values are kept.
struct CampoCarta {
    QLatin1String nome;
    QString CamposCarta::*valor;
};
// Linear table of the names a letter line may put in braces and the CamposCarta member each one
// reads.
const CampoCarta campos_carta[] = {
    {QLatin1String("nib"), &CamposCarta::nib},
    {QLatin1String("total"), &CamposCarta::total},
    {QLatin1String("ficheiro"), &CamposCarta::ficheiro},
    {QLatin1String("codope"), &CamposCarta::codope},
    {QLatin1String("descricao"), &CamposCarta::descricao},
    {QLatin1String("nome"), &CamposCarta::nome},
    {QLatin1String("registos"), &CamposCarta::registos},
    {QLatin1String("data"), &CamposCarta::data},
};

// Returns a pointer into campos for a known name and null for any other, including an empty name
// from "{}".
const QString* valor_campo_carta(const CamposCarta& campos, QStringView nome) {
    for (const CampoCarta& c : campos_carta)
        if (nome == c.nome)
            return &(campos.*c.valor);
    return nullptr;
}

// Fields the page texts may name (the staged heading row and the page numbers).
const QStringList& campos_pagina() {
    // Built once on first use: cab1 to cab10, rod1, rod2, pagina and paginas, fourteen names in
    // all.
    static const QStringList campos = [] {
        QStringList c;
        for (int i = 1; i <= 10; ++i)
            c << QStringLiteral("cab") + QString::number(i);
        c << QStringLiteral("rod1") << QStringLiteral("rod2") << QStringLiteral("pagina")
          << QStringLiteral("paginas");
        return c;
    }();
    return campos;
}

// The default CamposCarta only serves the lookup; the returned pointer is compared with null and
// never read.
bool e_campo_carta(QStringView nome) {
    return valor_campo_carta(CamposCarta{}, nome) != nullptr;
}

// Whether every field in braces is one the text may name; anything else is a mistake worth
// telling.
bool campos_validos(const QString& texto, bool carta) {
    // Each "{" must have a later "}"; "Página {pagina} de {paginas}" passes, while "{pagina" and
    // "{}" fail. A lone "}" with no "{" before it is not looked at.
    qsizetype pos = 0;
    while ((pos = texto.indexOf(u'{', pos)) >= 0) {
        const qsizetype fim = texto.indexOf(u'}', pos);
        if (fim < 0)
            return false;
        const QStringView nome = QStringView(texto).mid(pos + 1, fim - pos - 1);
        if (carta ? !e_campo_carta(nome) : !campos_pagina().contains(nome))
            return false;
        pos = fim + 1;
    }
    return true;
}

// A text value written between double quotes keeps the blanks at its ends, which an editor
// could otherwise trim.
QString sem_aspas(const QString& valor) {
    // Only one outer pair is stripped: "\"  Total \"" becomes "  Total ", and a lone quote is kept
    // as it is.
    if (valor.size() >= 2 && valor.startsWith(u'"') && valor.endsWith(u'"'))
        return valor.mid(1, valor.size() - 2);
    return valor;
}

// A letter key: "carta", "carta_cobranca", "carta_pagamento" or "carta_ean", a blank and a line number or
// a range "N-M". The text goes to every line of the range. An empty string when it is
// fine, otherwise the reason.
QString le_linha_carta(const QString& chave, const QString& texto, ModeloRelatorio& m) {
    // split always yields at least one part, so partes[0] exists even for an empty key.
    const QStringList partes = chave.simplified().split(u' ');
    const QString& nome = partes[0];
    std::optional<QString> LinhaCarta::*variante =
        nome == QLatin1String("carta")             ? &LinhaCarta::comum
        : nome == QLatin1String("carta_cobranca")  ? &LinhaCarta::cobranca
        : nome == QLatin1String("carta_pagamento") ? &LinhaCarta::pagamento
                                                   : nullptr;
    const bool ean = nome == QLatin1String("carta_ean");
    if (!variante && !ean)
        return QStringLiteral("chave desconhecida \"%1\"").arg(nome);
    if (partes.size() != 2)
        return QStringLiteral("linha da carta é \"%1 N = texto\" ou \"%1 N-M = texto\"").arg(nome);
    constexpr int maximo = 9999;
    const QStringList limites = partes[1].split(u'-');
    bool ok_inicio = false, ok_fim = limites.size() == 1;
    const int inicio = limites[0].toInt(&ok_inicio);
    const int fim = limites.size() == 2 ? limites[1].toInt(&ok_fim) : inicio;
    if (limites.size() > 2 || !ok_inicio || !ok_fim || inicio < 1 || fim < inicio || fim > maximo)
        return QStringLiteral("número de linha da carta inválido \"%1\"").arg(partes[1]);
    // Fields are checked before any line is written, so a bad field leaves m unchanged.
    if (!campos_validos(texto, true))
        return QStringLiteral("campo desconhecido entre chavetas");
    for (int n = inicio; n <= fim; ++n) {
        if (ean) {
            // emplace returns false in second when the number already has a text, which marks a
            // duplicate.
            if (!m.carta_ean.emplace(n, texto).second)
                return QStringLiteral("a linha %1 da carta EAN já foi dada").arg(n);
            continue;
        }
        // operator[] creates the line on first use, so "carta 3" and "carta_cobranca 3" fill two
        // variants of one line; only the same variant twice is refused.
        std::optional<QString>& destino = m.carta[n].*variante;
        if (destino)
            return QStringLiteral("a linha %1 da carta já foi dada").arg(n);
        destino = texto;
    }
    return {};
}

// Fills a letter line's fields in one pass, so that a value holding braces is left as it is.
QString preenche_carta(const QString& texto, const CamposCarta& campos) {
    QString r;
    qsizetype pos = 0;
    for (;;) {
        // Scanning runs over texto, not the result, so a value holding "{total}" is copied as is.
        // An unknown name keeps its braces: with nib "0035", "NIB: {nib} {x}" gives "NIB: 0035
        // {x}"; a "{" with no "}" after it ends the loop and the rest is copied.
        const qsizetype abre = texto.indexOf(u'{', pos);
        const qsizetype fecha = abre < 0 ? -1 : texto.indexOf(u'}', abre);
        if (fecha < 0)
            break;
        r += QStringView(texto).mid(pos, abre - pos);
        const QString* valor = valor_campo_carta(campos, QStringView(texto).mid(abre + 1, fecha - abre - 1));
        r += valor ? QStringView(*valor) : QStringView(texto).mid(abre, fecha - abre + 1);
        pos = fecha + 1;
    }
    r += QStringView(texto).mid(pos);
    return r;
}

} // namespace

std::vector<std::pair<int, QString>> linhas_carta(const ModeloRelatorio& modelo, VarianteCarta variante,
                                                  const CamposCarta& campos) {
    std::vector<std::pair<int, QString>> r;
    r.reserve(modelo.carta.size());
    // Positions count in line order, not by line number: with ten lines, the ninth and tenth use
    // the signature width. With fewer than two lines assinatura is 0, so every line gets the wider
    // width.
    const std::size_t assinatura = modelo.carta.size() < 2 ? 0 : modelo.carta.size() - 2;
    for (const auto& [numero, linha] : modelo.carta) {
        const std::optional<QString>& proprio = variante == VarianteCarta::cobranca    ? linha.cobranca
                                                : variante == VarianteCarta::pagamento ? linha.pagamento
                                                                                       : linha.comum;
        // A variant without its own text falls back to the common text; with neither, the line is
        // kept as an empty string so its number still appears.
        const std::optional<QString>& texto = proprio ? proprio : linha.comum;
        const qsizetype largura = r.size() >= assinatura ? largura_assinatura_carta : largura_linha_carta;
        r.emplace_back(numero, texto ? preenche_carta(*texto, campos).left(largura) : QString());
    }
    return r;
}

std::vector<std::pair<int, QString>> linhas_carta_ean(const ModeloRelatorio& modelo,
                                                      const CamposCarta& campos) {
    std::vector<std::pair<int, QString>> r;
    r.reserve(modelo.carta_ean.size());
    // Same width rule as linhas_carta, counted over the EAN lines alone.
    const std::size_t assinatura = modelo.carta_ean.size() < 2 ? 0 : modelo.carta_ean.size() - 2;
    for (const auto& [numero, texto] : modelo.carta_ean) {
        const qsizetype largura = r.size() >= assinatura ? largura_assinatura_carta : largura_linha_carta;
        r.emplace_back(numero, preenche_carta(texto, campos).left(largura));
    }
    return r;
}

std::optional<ModeloRelatorio> interpreta_modelo(const QString& texto, const QString& nome, QString& erro) {
    ModeloRelatorio m;
    m.ficheiro = nome;
    // Splitting on "\n" and chopping a trailing "\r" reads files with either line ending.
    const QStringList linhas = texto.split(u'\n');
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        QString linha = linhas[i];
        if (linha.endsWith(u'\r'))
            linha.chop(1);
        if (linha.trimmed().isEmpty() || linha.trimmed().startsWith(u'#'))
            continue;
        // Records the 1-based line number and reason in erro; returning std::nullopt converts to
        // the empty result of this function.
        const auto falha = [&](const QString& motivo) {
            erro = QStringLiteral("Modelo de relatório inválido: %1 (linha %2: %3)")
                       .arg(nome)
                       .arg(i + 1)
                       .arg(motivo);
            return std::nullopt;
        };
        const qsizetype igual = linha.indexOf(u'=');
        if (igual < 0)
            return falha(QStringLiteral("falta \"=\""));
        const QString chave = linha.left(igual).trimmed();
        // Texts keep their blanks after "= ": a heading may be indented on purpose.
        QString valor = linha.mid(igual + 1);
        // Only the one blank after "=" is dropped: "titulo =   X" keeps "  X".
        if (valor.startsWith(u' '))
            valor.remove(0, 1);
        if (chave == QLatin1String("pagina")) {
            const QString v = valor.trimmed();
            if (v != QLatin1String("A4") && v != QLatin1String("A3") && v != QLatin1String("Letter"))
                return falha(QStringLiteral("tamanho de página desconhecido \"%1\"").arg(v));
            m.pagina = v;
        } else if (chave == QLatin1String("orientacao")) {
            const QString v = valor.trimmed();
            if (v != QLatin1String("retrato") && v != QLatin1String("paisagem"))
                return falha(QStringLiteral("orientação deve ser retrato ou paisagem"));
            m.paisagem = v == QLatin1String("paisagem");
        } else if (chave == QLatin1String("margens")) {
            if (!le_margens(valor, m))
                return falha(
                    QStringLiteral("margens são quatro números em mm (esquerda topo direita fundo)"));
        } else if (chave.startsWith(QLatin1String("fonte_"))) {
            FonteModelo* f = chave == QLatin1String("fonte_titulo")      ? &m.fonte_titulo
                             : chave == QLatin1String("fonte_cabecalho") ? &m.fonte_cabecalho
                             : chave == QLatin1String("fonte_colunas")   ? &m.fonte_colunas
                             : chave == QLatin1String("fonte_corpo")     ? &m.fonte_corpo
                             : chave == QLatin1String("fonte_rodape")    ? &m.fonte_rodape
                                                                         : nullptr;
            if (!f)
                return falha(QStringLiteral("chave desconhecida \"%1\"").arg(chave));
            if (!le_fonte(valor, *f))
                return falha(QStringLiteral("fonte é \"família, pontos\" ou \"família, pontos, negrito\""));
        } else if (chave.startsWith(QLatin1String("carta"))) {
            // Any key starting with "carta" goes here, and le_linha_carta itself refuses names
            // such as "cartas".
            if (const QString motivo = le_linha_carta(chave, sem_aspas(valor), m); !motivo.isEmpty())
                return falha(motivo);
        } else if (chave == QLatin1String("titulo") || chave == QLatin1String("cabecalho") ||
                   chave == QLatin1String("colunas") || chave == QLatin1String("rodape")) {
            valor = sem_aspas(valor);
            if (!campos_validos(valor, false))
                return falha(QStringLiteral("campo desconhecido entre chavetas"));
            // titulo and rodape keep the last value given; each cabecalho or colunas line adds one
            // more line.
            if (chave == QLatin1String("titulo"))
                m.titulo = valor;
            else if (chave == QLatin1String("cabecalho"))
                m.cabecalhos << valor;
            else if (chave == QLatin1String("colunas"))
                m.colunas << valor;
            else
                m.rodape = valor;
        } else {
            return falha(QStringLiteral("chave desconhecida \"%1\"").arg(chave));
        }
    }
    // Fixed limits, whatever pagina and orientacao say; checked after the loop since margens may
    // come on any line. An empty text passes and yields the defaults.
    if (m.margem_esquerda + m.margem_direita >= 150 || m.margem_topo + m.margem_fundo >= 200) {
        erro = QStringLiteral("Modelo de relatório inválido: %1 (margens maiores que a página)").arg(nome);
        return std::nullopt;
    }
    return m;
}

std::optional<ModeloRelatorio> le_modelo(const QString& caminho, QString& erro) {
    QFile f(caminho);
    // Missing and unreadable files get different messages; the file's error text goes through
    // app::em_portugues.
    if (!f.exists()) {
        erro = QStringLiteral("Modelo de relatório não encontrado: %1").arg(caminho);
        return std::nullopt;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        erro = QStringLiteral("Modelo de relatório ilegível: %1 (%2)").arg(caminho, app::em_portugues(f.errorString()));
        return std::nullopt;
    }
    // The whole file is read as UTF-8 and its path names it in messages.
    return interpreta_modelo(QString::fromUtf8(f.readAll()), caminho, erro);
}

// With rede_activa "ABC" and numero 2 the path is the application folder plus "ABCLST2.RPT"; the
// network "QTL" uses "QTLRPT2.RPT" instead. A missing trailing "/" on the folder is added first.
QString caminho_modelo(int numero) {
    const app::Estado& e = app::estado();
    QString pasta = e.path_aplicacao;
    if (!pasta.endsWith(u'/'))
        pasta += u'/';
    const QString n = QString::number(numero);
    if (e.rede_activa == QLatin1String("QTL"))
        return pasta + QStringLiteral("QTLRPT") + n + QStringLiteral(".RPT");
    return pasta + e.rede_activa + QStringLiteral("LST") + n + QStringLiteral(".RPT");
}

} // namespace quorvel::reports
