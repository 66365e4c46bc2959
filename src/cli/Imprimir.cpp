/*
 * Implements imprimir, which lays out the covering letter and the detail listing of an existing
 * PS2 file and saves both as one PDF. SessaoImpressao installs a CliInterface for the command's
 * lifetime and owns the DestinoPdf that the printing routines fill. comando_imprimir parses the
 * arguments, prepares the network and the report database, reads the file, prints twice into the
 * destination and writes the PDF.
 */
#include "cli/Imprimir.h"

#include "cli/Ambiente.h"
#include "cli/CliInterface.h"
#include "cli/Saida.h"
#include "cli/Validar.h"
#include "orders/ImpressaoPS2.h"
#include "reports/Relatorios.h"
#include "reports/Renderizador.h"

#include <QFileInfo>

namespace quorvel::cli {

namespace {

int falha(int saida, const QString& texto) {
    escreve(stderr, QStringLiteral("quorvel-cli: ") + texto + u'\n');
    return saida;
}

} // namespace

SessaoImpressao::SessaoImpressao(bool responde_sim) : m_ui(responde_sim) {
    app::instala_interface(&m_ui);
}

SessaoImpressao::~SessaoImpressao() {
    app::instala_interface(nullptr);
}

int comando_imprimir(const QStringList& args) {
    QString ficheiro, pdf;
    for (qsizetype i = 0; i < args.size(); ++i) {
        // FICHEIRO and --pdf are each taken once. A repeat, a --pdf with no following argument, or
        // any other dash argument is a usage fault. The argument after --pdf is taken even when it
        // starts with a dash.
        if (args[i] == QLatin1String("--pdf") && i + 1 < args.size() && pdf.isEmpty())
            pdf = args[++i];
        else if (args[i].startsWith(QLatin1String("--pdf=")) && pdf.isEmpty())
            pdf = args[i].mid(6);
        else if (ficheiro.isEmpty() && !args[i].startsWith(u'-'))
            ficheiro = args[i];
        else
            return erro_uso(QStringLiteral("argumento inesperado em imprimir: ") + args[i]);
    }
    if (ficheiro.isEmpty() || pdf.isEmpty())
        return erro_uso(QStringLiteral("imprimir precisa de FICHEIRO e --pdf SAIDA.pdf"));

    // The session is installed before prepara_ambiente, so any message shown from here on goes to
    // standard error, with questions answered no.
    SessaoImpressao sessao(false);
    reports::DestinoPdf& destino = sessao.destino();

    // The templates are the network's own: without one chosen nothing can be laid out.
    const Ambiente ambiente = prepara_ambiente({.rede = true, .relatorios = true});
    if (!ambiente.pronto())
        return recusa_ambiente(ambiente);

    orders::DadosImpressao dados;
    QString erro;
    // The path is made absolute before reading. A failure reports the reader's erro with
    // saida_ilegivel.
    if (!orders::dados_de_ficheiro(QFileInfo(ficheiro).absoluteFilePath(), dados, erro))
        return falha(saida_ilegivel, erro);

    // The report table is opened only after prepara_ambiente has made sure the report database
    // exists.
    reports::abre_tabela_report();
    // Each routine must return 1 and add exactly one document, the letter first and the listing
    // second. Any other result stops the command before the PDF is written.
    if (orders::imprime_carta_psc(dados, destino) != 1 || destino.documentos().size() != 1 ||
        orders::imprime_detlhps2(dados, destino) != 1 || destino.documentos().size() != 2)
        return falha(saida_nao_executado, QStringLiteral("Erro na impressão das cartas. "));
    if (!destino.grava(pdf, erro))
        return falha(saida_escrita, escapa(erro));
    // The absolute path of the written PDF is the only line on stdout.
    escreve(stdout, QFileInfo(pdf).absoluteFilePath() + u'\n');
    return saida_ok;
}

} // namespace quorvel::cli
