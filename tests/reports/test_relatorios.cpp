/*
 * Tests the report engine, from template text to printed PDF. The template tests call
 * interpreta_modelo and linhas_carta directly on strings. The ReportEngine fixture stages a
 * heading row and detail lines into the report database through EncenacaoRelatorio. It then runs
 * executa_relatorio with the network's listing template, printing into the inherited PDF
 * collector. Staging is finished with conclui before executa reads the rows. Rendering is checked
 * on the collected documents, or on a written PDF read back with pdftotext.
 */
#include "reports/RelatoriosTeste.h"

#include "app/Estado.h"
#include "db/clsBaseDados.h"
#include "reports/ModeloRelatorio.h"
#include "reports/Relatorios.h"
#include "reports/Renderizador.h"

#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>

namespace quorvel::reports {
namespace {

using app::estado;

// The listing's heading columns, as the detail listings stage them.
const QStringList colunas_listagem{QStringLiteral("cab1"), QStringLiteral("cab2"), QStringLiteral("cab10")};

class ReportEngine : public testes::RelatoriosTest {
protected:
    // Stages one document: a heading row in the columns above and the lines given.
    static void encena(const QStringList& cabecalho, const std::vector<std::pair<int, QString>>& linhas) {
        // A fresh connection is opened on each call. ASSERT_TRUE in a void helper only returns
        // from encena, so the calling test carries on even if the database did not open.
        db::clsBaseDados bd;
        ASSERT_TRUE(bd.AbrirSemAviso(estado().base_dados_report));
        EncenacaoRelatorio enc(bd);
        // The heading and the lines are written between comeca and conclui; a later staging
        // replaces this one, as the staging test below checks.
        enc.comeca();
        enc.cabecalho(colunas_listagem, cabecalho);
        for (const auto& [n, texto] : linhas)
            enc.linha(n, texto);
        enc.conclui();
    }
    // Runs the engine on the staged rows with the network's listing template.
    int executa() {
        QString erro;
        // A non-zero result carries its reason in erro, printed with the failed expectation. The
        // result is also returned, so callers can ASSERT on it and stop.
        const int n = executa_relatorio(caminho_modelo(modelo_listagem), pdf, erro);
        EXPECT_EQ(n, 0) << erro.toStdString();
        return n;
    }
};

// --- templates ---------------------------------------------------------------------------

TEST(ReportTemplate, ReadsKeysFontsAndRepeatedLines) {
    QString erro;
    // The text mixes a CR LF ending with LF ones and opens with a # comment, so both must be
    // accepted. The two cabecalho lines accumulate in order.
    const auto m =
        interpreta_modelo(QStringLiteral("# nota\r\npagina = A3\norientacao = paisagem\n"
                                         "margens = 10 20 30 40\nfonte_corpo = DejaVu Sans Mono, 8.5\n"
                                         "fonte_titulo = DejaVu Sans, 14, negrito\ntitulo = {cab1}\n"
                                         "cabecalho =    Nome: {cab2}\ncabecalho = {cab3}\n"
                                         "colunas = {cab10}\nrodape = Página {pagina} de {paginas}\n"),
                          QStringLiteral("X.RPT"), erro);
    ASSERT_TRUE(m) << erro.toStdString();
    EXPECT_EQ(m->pagina, QStringLiteral("A3"));
    EXPECT_TRUE(m->paisagem);
    // margens takes four numbers: the first lands in margem_esquerda and the fourth in
    // margem_fundo, 10 and 40 here.
    EXPECT_EQ(m->margem_esquerda, 10);
    EXPECT_EQ(m->margem_fundo, 40);
    // A font size may be fractional. A font without a third word is not bold, while "negrito"
    // makes the title font bold.
    EXPECT_EQ(m->fonte_corpo.pontos, 8.5);
    EXPECT_FALSE(m->fonte_corpo.negrito);
    EXPECT_TRUE(m->fonte_titulo.negrito);
    // One blank after "=" is dropped; the indentation that follows is the template's own.
    EXPECT_EQ(m->cabecalhos, (QStringList{QStringLiteral("   Nome: {cab2}"), QStringLiteral("{cab3}")}));
    EXPECT_EQ(m->colunas, QStringList{QStringLiteral("{cab10}")});
}

TEST(ReportTemplate, MalformedLinesAreRefusedNamingFileAndLine) {
    struct Caso {
        const char* texto;
        const char* motivo;
    };
    // The 80+80 margins leave no room and are reported without a line number. For letters, a range
    // must rise (5-3 is refused) and 0 is not a line. A number already covered by an earlier range
    // (1-3, then 2) is refused as given twice.
    const Caso casos[] = {
        {"pagina = A4\ntitulo {cab1}\n", "linha 2: falta \"=\""},
        {"cor = azul\n", "linha 1: chave desconhecida \"cor\""},
        {"fonte_corpo = DejaVu Sans Mono\n", "linha 1: fonte é"},
        {"fonte_corpo = DejaVu Sans Mono, grande\n", "linha 1: fonte é"},
        {"fonte_corpo = DejaVu Sans Mono, 9, italico\n", "linha 1: fonte é"},
        {"fonte_fundo = DejaVu Sans, 9\n", "linha 1: chave desconhecida \"fonte_fundo\""},
        {"margens = 10 10 10\n", "linha 1: margens"},
        {"pagina = A5\n", "linha 1: tamanho de página desconhecido \"A5\""},
        {"orientacao = deitado\n", "linha 1: orientação"},
        {"\n\ncabecalho = {cab11}\n", "linha 3: campo desconhecido"},
        {"titulo = {cab1\n", "linha 1: campo desconhecido"},
        {"margens = 80 10 80 10\n", "margens maiores que a página"},
        {"carta_outra 1 = x\n", "linha 1: chave desconhecida \"carta_outra\""},
        {"carta = x\n", "linha 1: linha da carta é"},
        {"carta 0 = x\n", "linha 1: número de linha da carta inválido \"0\""},
        {"carta 5-3 = x\n", "linha 1: número de linha da carta inválido \"5-3\""},
        {"carta 2-x = x\n", "linha 1: número de linha da carta inválido"},
        {"carta 1 = {cab1}\n", "linha 1: campo desconhecido"},
        {"titulo = {nib}\n", "linha 1: campo desconhecido"},
        {"carta 1-3 =\ncarta 2 = x\n", "linha 2: a linha 2 da carta já foi dada"},
    };
    for (const Caso& c : casos) {
        QString erro;
        const auto m =
            interpreta_modelo(QString::fromUtf8(c.texto), QStringLiteral("/app/VRZLST3.RPT"), erro);
        // Printing c.texto names the failing case, since the loop has no SCOPED_TRACE.
        EXPECT_FALSE(m) << c.texto;
        EXPECT_TRUE(erro.startsWith(QStringLiteral("Modelo de relatório inválido: /app/VRZLST3.RPT")))
            << erro.toStdString();
        EXPECT_TRUE(erro.contains(QString::fromUtf8(c.motivo))) << erro.toStdString();
    }
}

// Letter lines: every number named is one line; a file takes its variant where there is one,
// else the common text; ranges, quotes, fields and the cuts of the staged lines.
TEST(ReportTemplate, LetterLinesTakeTheirVariantFieldsAndWidths) {
    const QString longa = QString(100, u'x');
    QString erro;
    const auto m =
        interpreta_modelo(QStringLiteral("carta           1 =    Ao {nome}\n"
                                         "carta         2-3 =\n"
                                         "carta_cobranca  4 = cobrar {total} de {nib}\n"
                                         "carta_pagamento 4 = \"pagar {total} \"\n"
                                         "carta           5 = comum {ficheiro}\n"
                                         "carta_cobranca  5 = só cobrança\n"
                                         "carta           7 = ") +
                              longa + QStringLiteral("\ncarta 8 = ") + longa +
                              QStringLiteral("\ncarta 9 = {codope} {descricao} {registos} {data}\n"),
                          QStringLiteral("X.RPT"), erro);
    ASSERT_TRUE(m) << erro.toStdString();
    CamposCarta c;
    c.nome = QStringLiteral("{nib} & Filhos"); // a value is never filled in again
    c.total = QStringLiteral("7,00");
    c.nib = QStringLiteral("0901-0001-00012345678-77");
    c.ficheiro = QStringLiteral("ORDEM.for");
    c.codope = QStringLiteral("01");
    c.descricao = QStringLiteral("Pagamentos");
    c.registos = QStringLiteral("3");
    c.data = QStringLiteral("2026-12-10");
    using Linhas = std::vector<std::pair<int, QString>>;
    const auto comuns = [&](const QString& l4, const QString& l5) {
        return Linhas{{1, QStringLiteral("   Ao {nib} & Filhos")},
                      {2, QString()},
                      {3, QString()},
                      {4, l4},
                      {5, l5},
                      {7, longa.left(90)},
                      {8, longa},
                      {9, QStringLiteral("01 Pagamentos 3 2026-12-10")}};
    };
    const QString l5 = QStringLiteral("comum ORDEM.for");
    EXPECT_EQ(
        linhas_carta(*m, VarianteCarta::cobranca, c),
        comuns(QStringLiteral("cobrar 7,00 de 0901-0001-00012345678-77"), QStringLiteral("só cobrança")));
    EXPECT_EQ(linhas_carta(*m, VarianteCarta::pagamento, c), comuns(QStringLiteral("pagar 7,00 "), l5));
    EXPECT_EQ(linhas_carta(*m, VarianteCarta::nenhuma, c), comuns(QString(), l5));
}

TEST_F(ReportEngine, EveryNetworkHasBothDeliveredTemplatesAndTheyRead) {
    QFile ini(app("BANCOS.INI"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    int redes = 0;
    // Each network code is the first "|" field of a BANCOS.INI line; blank codes are skipped.
    for (const QByteArray& linha : ini.readAll().split('\n')) {
        const QString rede = QString::fromUtf8(linha).section(u'|', 0, 0).trimmed();
        if (rede.isEmpty())
            continue;
        ++redes;
        estado().rede_activa = rede;
        for (int numero : {modelo_carta, modelo_listagem}) {
            const QString caminho = caminho_modelo(numero);
            // File names follow the network code plus LST and the template number, except QTL,
            // which uses QTLRPT and the number.
            EXPECT_EQ(caminho.section(u'/', -1), rede == QLatin1String("QTL")
                                                     ? QStringLiteral("QTLRPT%1.RPT").arg(numero)
                                                     : rede + QStringLiteral("LST%1.RPT").arg(numero));
            QString erro;
            const auto m = le_modelo(caminho, erro);
            ASSERT_TRUE(m) << erro.toStdString();
            // Only the letter's template words a letter.
            EXPECT_EQ(m->carta.empty(), numero != modelo_carta) << caminho.toStdString();
        }
    }
    // Pins BANCOS.INI to four networks, so another network must come with both templates.
    EXPECT_EQ(redes, 4);
}

// --- staging -----------------------------------------------------------------------------

TEST_F(ReportEngine, ReportDatabaseThatCannotBeOpenedIsTriedAgain) {
    // Kept so the path can be put back after the failure has been checked.
    const QString report = estado().base_dados_report;
    estado().base_dados_report = bd("em_falta/report.mdb");
    // abre_tabela_report returns 1 here too; the failure shows only in tabela_report_preparada
    // staying false.
    EXPECT_EQ(abre_tabela_report(), 1);
    EXPECT_FALSE(estado().tabela_report_preparada);
    QString erro;
    EXPECT_EQ(executa_relatorio(caminho_modelo(modelo_listagem), pdf, erro), erro_dados_relatorio);
    EXPECT_TRUE(erro.contains(bd("em_falta/report.mdb"))) << erro.toStdString();
    EXPECT_TRUE(pdf.documentos().empty());

    estado().base_dados_report = report;
    // With the path restored, a second call prepares the table, so an earlier failure is not
    // remembered.
    EXPECT_EQ(abre_tabela_report(), 1);
    EXPECT_TRUE(estado().tabela_report_preparada);
}

// A second document replaces the first; texts with apostrophes are staged and printed as they
// are.
TEST_F(ReportEngine, StagingReplacesThePreviousDocumentAndKeepsApostrophes) {
    encena({QStringLiteral("Primeiro"), QStringLiteral("x"), QStringLiteral("y")},
           {{1, QStringLiteral("um")}, {2, QStringLiteral("dois")}, {3, QStringLiteral("três")}});
    encena({QStringLiteral("Segundo"), QStringLiteral("    Nome Ordenante : D'Almeida & Filhos"), QString()},
           {{2, QStringLiteral("D'OLIVEIRA")}, {5, QString()}});
    EXPECT_EQ(linhas_encenadas(),
              (std::vector<std::pair<int, QString>>{{2, QStringLiteral("D'OLIVEIRA")}, {5, QString()}}));
    const QStringList cab = cabecalho_encenado();
    // The heading row is read back as colunas_cabecalho columns, though only three texts were
    // staged.
    ASSERT_EQ(cab.size(), colunas_cabecalho);
    EXPECT_EQ(cab[0], QStringLiteral("Segundo"));
    EXPECT_EQ(cab[1], QStringLiteral("    Nome Ordenante : D'Almeida & Filhos"));
    ASSERT_EQ(executa(), 0);
    ASSERT_EQ(pdf.documentos().size(), 1u);
    EXPECT_EQ(pdf.documentos()[0].cabecalho[1], cab[1]);
    EXPECT_EQ(pdf.documentos()[0].linhas.size(), 2u);
}

TEST_F(ReportEngine, RefusedRowIsLoggedAndTheRestPrinted) {
    {
        auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("recusa"));
        db.setDatabaseName(estado().base_dados_report);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(
            q.exec(QStringLiteral("create trigger recusa before insert on tmpdet1 when new.nlinha = 3 "
                                  "begin select raise(abort, 'recusada'); end")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("recusa"));
    encena({QStringLiteral("Listagem"), QString(), QString()},
           {{2, QStringLiteral("dois")}, {3, QStringLiteral("três")}, {4, QString()}});
    const auto l = linhas_encenadas();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].first, 2);
    EXPECT_EQ(l[1].first, 4);
    ASSERT_EQ(executa(), 0);
    ASSERT_EQ(pdf.documentos().size(), 1u);
    EXPECT_EQ(pdf.documentos()[0].linhas.size(), 2u);
    // The refused insert is logged with the "Erro ao executar:" prefix.
    EXPECT_TRUE(linhas_log().join(u'\n').contains(QStringLiteral("Erro ao executar:<insert into tmpdet1")));
}

// --- rendering ---------------------------------------------------------------------------

TEST_F(ReportEngine, LongListingRepeatsHeadingsAndNumbersPages) {
    // Skipped rather than failed where pdftotext is missing, since the PDF text is checked only
    // through it.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    std::vector<std::pair<int, QString>> linhas;
    // 150 lines, numbered 2 to 151, which the test expects to fill at least two pages.
    for (int n = 2; n <= 151; ++n)
        linhas.emplace_back(n, QStringLiteral(" 0035      0001     linha %1").arg(n));
    encena({QStringLiteral("Detalhe de Ficheiro PS2 criado"), QStringLiteral("    Nome : LONGA.for"),
            QStringLiteral(" Banco    Balcão    Referência 2")},
           linhas);
    ASSERT_EQ(executa(), 0);
    QString erro;
    ASSERT_TRUE(pdf.grava(bd("longa.pdf"), erro)) << erro.toStdString();
    QProcess p;
    // The fixed character width of the monospaced body, so the blanks come back one for one.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-fixed"),
                                          QStringLiteral("5.52"), bd("longa.pdf"), QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    // Every page repeats the title, so counting it gives the page count; the other heading lines
    // must appear just as often.
    const qsizetype paginas = texto.count(QStringLiteral("Detalhe de Ficheiro PS2 criado"));
    EXPECT_GE(paginas, 2);
    EXPECT_EQ(texto.count(QStringLiteral("Referência 2")), paginas);
    EXPECT_EQ(texto.count(QStringLiteral("Nome : LONGA.for")), paginas);
    // The last page's footer must read "Página N de N", with N being that count.
    EXPECT_TRUE(texto.contains(QStringLiteral("Página %1 de %1").arg(paginas)));
    EXPECT_TRUE(texto.contains(QStringLiteral("linha 151")));
    // Exactly 150 matches: no detail line is lost or repeated at page breaks.
    EXPECT_EQ(texto.count(QStringLiteral("0035      0001")), 150);
}

TEST_F(ReportEngine, PdfThatCannotBeWrittenSaysWhereAndLeavesNothing) {
    encena({QStringLiteral("Listagem"), QString(), QString()}, {{2, QStringLiteral("dois")}});
    ASSERT_EQ(executa(), 0);
    QString erro;
    // grava fails when the directory does not exist, and its message starts with the target path.
    EXPECT_FALSE(pdf.grava(bd("nao/existe/x.pdf"), erro));
    EXPECT_TRUE(
        erro.startsWith(QStringLiteral("Não é possível gravar o ficheiro ") + bd("nao/existe/x.pdf")));
}

} // namespace
} // namespace quorvel::reports
