#include "reports/ModeloRelatorio.h"

#include "app/Estado.h"

#include <QFile>

namespace quorvel::reports {
namespace {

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

// Fields a template may name; anything else in braces is a mistake worth telling.
bool campos_validos(const QString& texto) {
    static const QStringList campos = [] {
        QStringList c;
        for (int i = 1; i <= 10; ++i)
            c << QStringLiteral("cab") + QString::number(i);
        c << QStringLiteral("rod1") << QStringLiteral("rod2") << QStringLiteral("pagina")
          << QStringLiteral("paginas");
        return c;
    }();
    qsizetype pos = 0;
    while ((pos = texto.indexOf(u'{', pos)) >= 0) {
        const qsizetype fim = texto.indexOf(u'}', pos);
        if (fim < 0 || !campos.contains(texto.mid(pos + 1, fim - pos - 1)))
            return false;
        pos = fim + 1;
    }
    return true;
}

} // namespace

std::optional<ModeloRelatorio> interpreta_modelo(const QString& texto, const QString& nome, QString& erro) {
    ModeloRelatorio m;
    m.ficheiro = nome;
    const QStringList linhas = texto.split(u'\n');
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        QString linha = linhas[i];
        if (linha.endsWith(u'\r'))
            linha.chop(1);
        if (linha.trimmed().isEmpty() || linha.trimmed().startsWith(u'#'))
            continue;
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
        } else if (chave == QLatin1String("titulo") || chave == QLatin1String("cabecalho") ||
                   chave == QLatin1String("colunas") || chave == QLatin1String("rodape")) {
            if (!campos_validos(valor))
                return falha(QStringLiteral("campo desconhecido entre chavetas"));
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
    if (m.margem_esquerda + m.margem_direita >= 150 || m.margem_topo + m.margem_fundo >= 200) {
        erro = QStringLiteral("Modelo de relatório inválido: %1 (margens maiores que a página)").arg(nome);
        return std::nullopt;
    }
    return m;
}

std::optional<ModeloRelatorio> le_modelo(const QString& caminho, QString& erro) {
    QFile f(caminho);
    if (!f.exists()) {
        erro = QStringLiteral("Modelo de relatório não encontrado: %1").arg(caminho);
        return std::nullopt;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        erro = QStringLiteral("Modelo de relatório ilegível: %1 (%2)").arg(caminho, f.errorString());
        return std::nullopt;
    }
    return interpreta_modelo(QString::fromUtf8(f.readAll()), caminho, erro);
}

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
