/*
 * Runs the "sepa" command. le_argumentos turns the arguments into one PS2 file name, an optional
 * output path and sepa::OpcoesSepa. Then the active company and a required database are prepared,
 * ExportacaoSepa::prepara converts the file, and grava writes the XML to --saida or to the default
 * destination derived from the input path. A report of assumed values and totals follows on
 * standard output. Conversion refusals become exit statuses through saida_de.
 */
#include "cli/Sepa.h"

#include "app/Datas.h"
#include "cli/Ambiente.h"
#include "cli/CliInterface.h"
#include "cli/Saida.h"
#include "cli/Validar.h"
#include "sepa/ExportacaoSepa.h"

#include <QFileInfo>

namespace quorvel::cli {

namespace {

// A non-empty erro means parsing stopped there, and the other fields may then be incomplete.
struct ArgumentosSepa {
    QString ficheiro;
    QString saida;
    sepa::OpcoesSepa opcoes;
    QString erro;
};

// Accepts "--nome valor" and "--nome=valor". A word not starting with '-', a lone "-" and every
// word after "--" count as files. A repeated option keeps its last value, each one validated as it
// is read.
ArgumentosSepa le_argumentos(const QStringList& args) {
    ArgumentosSepa a;
    const QStringList com_valor{QStringLiteral("--saida"), QStringLiteral("--data-execucao"), QStringLiteral("--bic"),
                                QStringLiteral("--data-assinatura"), QStringLiteral("--sequencia")};
    QStringList ficheiros;
    bool so_ficheiros = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (so_ficheiros || !arg.startsWith(u'-') || arg == u"-") {
            ficheiros << arg;
            continue;
        }
        if (arg == u"--") {
            so_ficheiros = true;
            continue;
        }
        QString nome = arg;
        QString valor;
        const qsizetype igual = arg.indexOf(u'=');
        // Splits "--bic=XYZ" into "--bic" and "XYZ"; "--bic=" gives an empty value and does not
        // take the next argument.
        if (igual > 0) {
            nome = arg.left(igual);
            valor = arg.mid(igual + 1);
        }
        // The name is checked before any value is taken, so an unknown option never consumes the
        // word after it.
        if (!com_valor.contains(nome)) {
            a.erro = QStringLiteral("opção desconhecida em sepa: ") + arg;
            return a;
        }
        if (igual < 0) {
            if (i + 1 >= args.size()) {
                a.erro = nome + QStringLiteral(" precisa de um valor");
                return a;
            }
            // The next word is taken even when it starts with '-', so "--saida -f.xml" names the
            // file "-f.xml".
            valor = args[++i];
        }
        if (nome == u"--saida") {
            a.saida = valor;
        } else if (nome == u"--bic") {
            // Trimmed and upper-cased before the check, so the stored BIC is the normalised form,
            // not the text typed.
            a.opcoes.bic = valor.trimmed().toUpper();
            if (!sepa::bic_valido(a.opcoes.bic)) {
                a.erro = QStringLiteral("BIC inválido: ") + valor;
                return a;
            }
        } else if (nome == u"--sequencia") {
            a.opcoes.sequencia = valor.trimmed().toUpper();
            if (!sepa::sequencia_valida(a.opcoes.sequencia)) {
                a.erro = QStringLiteral("--sequencia deve ser FRST, RCUR, OOFF ou FNAL");
                return a;
            }
        } else {
            // The only names left are --data-execucao and --data-assinatura; the same parsing
            // fills whichever was named.
            const QDate data = app::le_data(valor);
            if (!data.isValid()) {
                a.erro = nome + QStringLiteral(" precisa de uma data AAAA-MM-DD: ") + valor;
                return a;
            }
            (nome == u"--data-execucao" ? a.opcoes.data_execucao : a.opcoes.data_assinatura) = data;
        }
    }
    // None, two or an empty file name is an error, even when all the options were valid.
    if (ficheiros.size() != 1 || ficheiros.first().isEmpty())
        a.erro = QStringLiteral("sepa precisa de um FICHEIRO PS2");
    else
        a.ficheiro = ficheiros.first();
    return a;
}

// Each reason line gets its own prefix and is escaped, so a reason containing a line break cannot
// pass for a separate message.
int falha(int saida, const QStringList& linhas) {
    QString texto;
    for (const QString& l : linhas)
        texto += QStringLiteral("quorvel-cli: ") + escapa(l) + u'\n';
    escreve(stderr, texto);
    return saida;
}

// Company, environment and Nenhuma refusals, and any value not listed, all fall back to status 4.
int saida_de(sepa::Recusa recusa) {
    switch (recusa) {
    case sepa::Recusa::Ficheiro: return saida_ilegivel;
    case sepa::Recusa::Conteudo: return saida_erros_graves;
    case sepa::Recusa::Opcoes: return saida_uso;
    case sepa::Recusa::Empresa:
    case sepa::Recusa::Ambiente:
    case sepa::Recusa::Nenhuma: break;
    }
    return saida_nao_executado;
}

} // namespace

int comando_sepa(const QStringList& args) {
    const ArgumentosSepa a = le_argumentos(args);
    if (!a.erro.isEmpty())
        return erro_uso(a.erro);
    const QString caminho = QFileInfo(a.ficheiro).absoluteFilePath();

    SessaoSemPerguntas sessao;
    // The parties' names and the creditor identification are the active company's.
    const Ambiente ambiente = prepara_ambiente({.base_dados = BaseDados::Obrigatoria, .empresa = true});
    if (!ambiente.pronto())
        return recusa_ambiente(ambiente);

    sepa::ExportacaoSepa exportacao;
    // When the conversion itself reports success, the refusal came from a later step and is status
    // 4; otherwise the conversion's refusal chooses the status.
    if (!exportacao.prepara(caminho, ambiente.empresa, a.opcoes, ambiente.bd.get())) {
        const sepa::ConversaoSepa& c = exportacao.conversao();
        return falha(c.ok() ? saida_nao_executado : saida_de(c.recusa), exportacao.motivo());
    }
    const QString destino = a.saida.isEmpty() ? sepa::ExportacaoSepa::destino_por_omissao(caminho)
                                              : QFileInfo(a.saida).absoluteFilePath();
    QString erro;
    // A write failure is status 74, after the conversion has already succeeded.
    if (!exportacao.grava(destino, erro))
        return falha(saida_escrita, {QStringLiteral("o ficheiro SEPA não foi gravado: ") + erro});

    const sepa::ConversaoSepa& c = exportacao.conversao();
    QString texto = QStringLiteral("Alterações e valores assumidos:\n");
    for (const QString& linha : c.relatorio)
        texto += QStringLiteral("  ") + escapa(linha) + u'\n';
    // The decimal point of the SEPA amount becomes a comma for display, e.g. "1234.50" is printed
    // as "1234,50"; the XML keeps the point.
    texto += QStringLiteral("Mensagem: ") + sepa::nome_esquema(c.documento.tipo) + QStringLiteral("\nTransacções: ") +
             QString::number(c.documento.transacoes.size()) + QStringLiteral("\nTotal: ") +
             sepa::montante_sepa(c.documento.total).replace(u'.', u',') + QStringLiteral("\nFicheiro SEPA: ") +
             escapa(destino) + u'\n';
    escreve(stdout, texto);
    return saida_ok;
}

} // namespace quorvel::cli
