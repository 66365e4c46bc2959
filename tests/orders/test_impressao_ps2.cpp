/*
 * Tests the printing of PS2 order files through three functions: the covering letter
 * (imprime_carta_psc), the detail listing (imprime_detlh_ps2) and the editor listing
 * (imprime_detlhps2). Each test writes the order bytes into the temporary folder and reads them
 * back through dados_de_ficheiro into a DadosImpressao. It then calls a print function with the
 * fixture's pdf and checks what came out: the staged lines, the staged heading, the messages the
 * user saw and the documents added. Templates, the report database and the active network come
 * from the shared application state, and the tests change that state to reach each failure path.
 * The last test renders a whole order to PDF and compares its text with a stored expected file.
 */
#include "reports/RelatoriosTeste.h"

#include "app/Estado.h"
#include "banking/Nib.h"
#include "orders/ImpressaoPS2.h"
#include "support/FicheirosTeste.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace quorvel::orders {
namespace {

using app::estado;
using reports::colunas_cabecalho;

// Record of 80 bytes plus CR LF, padded with "0" like the writers pad them.
QByteArray registo(QByteArray r) {
    // Short records are padded with '0' and long ones are cut by left(80), so every record is
    // exactly 82 bytes. For example, a 100-byte input keeps only its first 80 bytes.
    while (r.size() < 80)
        r.append('0');
    return r.left(80) + "\r\n";
}

// Bank (4 digits), branch (4) and account (11) give 19 digits, and calcula_nib computes the check
// digits from those same 19 digits before they are appended.
QByteArray nib(const QByteArray& banco, const QByteArray& balcao, const QByteArray& conta) {
    return banco + balcao + conta +
           banking::calcula_nib(QString::fromLatin1(banco + balcao + conta)).toLatin1();
}

// A small fixed order: two suppliers, one of them with an apostrophe in its references.
QByteArray ordem_fixa() {
    // The header holds the ordering NIB, the currency and the processing date 20261210 (which the
    // listing shows as 2026-12-10), then a name padded to 20 bytes.
    QByteArray f = registo("PS2101000" + nib("0901", "0001", "00012345678") + "EUR20261210" +
                           QByteArray("D'ALMEIDA & FILHOS").leftJustified(20, ' '));
    // Each detail holds a 13-digit amount in cents, a 20-byte first reference and a 15-byte second
    // reference. Here the amounts are 123450 and 5.
    f += registo("PS2201000" + nib("0035", "0001", "00000001000") + "0000000123450" +
                 QByteArray("FACT 2026/17").leftJustified(20, ' ') +
                 QByteArray("D'OLIVEIRA").leftJustified(15, ' ') + "00");
    f += registo("PS2201000" + nib("0033", "0123", "00000452311") + "0000000000005" +
                 QByteArray("").leftJustified(20, ' ') + QByteArray("X").leftJustified(15, ' ') + "00");
    // The trailer's count of 2 and total of 123455 equal the two details' 123450 + 5, so the fixed
    // order is self-consistent.
    f += registo("PS2901000000000" + QByteArray("2").rightJustified(14, '0') +
                 QByteArray("123455").rightJustified(13, '0'));
    return f;
}

class PS2Printing : public testes::RelatoriosTest {
protected:
    // A PS2 file in the temporary folder and what the order screen would print of it.
    DadosImpressao dados(const QString& nome, const QByteArray& bytes) {
        // The EXPECT only records a failed read. The default-built DadosImpressao is still
        // returned, so the test carries on and reports its own mismatches.
        const QString caminho = bd(nome);
        escreve(caminho, bytes);
        DadosImpressao d;
        QString erro;
        EXPECT_TRUE(dados_de_ficheiro(caminho, d, erro)) << erro.toStdString();
        return d;
    }
};

// --- templates and the report database ---------------------------------------------------

// A letter template that is missing, or that has no wording for the letter, prints nothing
// and says which file is at fault.
TEST_F(PS2Printing, MissingOrWordlessLetterTemplateIsReportedNamingTheFile) {
    auto d = dados(QStringLiteral("ORDEM.for"), ordem_fixa());
    // The template exists but has no letter wording. This case must run before the file is removed
    // so that each of the two messages is checked.
    escreve(app("VRZLST2.RPT"), "pagina = A4\nfonte_corpo = DejaVu Sans Mono, 9\n");
    EXPECT_EQ(imprime_carta_psc(d, pdf), 0);
    EXPECT_TRUE(
        ultimo_de(ui.textos())
            .endsWith(QStringLiteral("FUNCAO imprime_carta_psc : ERRO N. :%1 - Modelo de relatório sem o "
                                     "texto da carta: %2")
                          .arg(reports::erro_modelo_relatorio)
                          .arg(app("VRZLST2.RPT"))))
        << ultimo_de(ui.textos()).toStdString();

    QFile::remove(app("VRZLST2.RPT"));
    EXPECT_EQ(imprime_carta_psc(d, pdf), 0);
    EXPECT_TRUE(ultimo_de(ui.textos())
                    .endsWith(QStringLiteral("FUNCAO imprime_carta_psc : ERRO N. :%1 - Modelo de relatório "
                                             "não encontrado: %2")
                                  .arg(reports::erro_modelo_relatorio)
                                  .arg(app("VRZLST2.RPT"))))
        << ultimo_de(ui.textos()).toStdString();
    // Neither failure added a document to the PDF.
    EXPECT_TRUE(pdf.documentos().empty());
}

TEST_F(PS2Printing, MalformedDeliveredTemplateIsReportedAndTheFileStays) {
    escreve(app("VRZLST3.RPT"), "titulo = {cab1}\nfonte_corpo = Mono\n");
    const QByteArray bytes = ordem_fixa();
    const auto d = dados(QStringLiteral("ORDEM.for"), bytes);
    EXPECT_EQ(imprime_detlh_ps2(d, pdf), 0);
    EXPECT_TRUE(ultimo_de(ui.textos()).contains(QStringLiteral("FUNCAO imprime_detlh_ps2 : ERRO N. :")));
    EXPECT_TRUE(ultimo_de(ui.textos()).contains(app("VRZLST3.RPT") + QStringLiteral(" (linha 2:")));
    EXPECT_EQ(le(d.ficheiro), bytes);
}

TEST_F(PS2Printing, ReportDatabaseThatCannotBeOpenedPrintsNothing) {
    // The database path lies in a folder that does not exist. Both calls still return 1 but add no
    // document, and each leaves exactly one message, two in all.
    estado().base_dados_report = bd("em_falta/report.mdb");
    auto d = dados(QStringLiteral("ORDEM.for"), ordem_fixa());
    EXPECT_EQ(imprime_carta_psc(d, pdf), 1);
    EXPECT_EQ(imprime_detlh_ps2(d, pdf), 1);
    EXPECT_TRUE(pdf.documentos().empty());
    ASSERT_EQ(ui.textos().size(), 2);
    EXPECT_TRUE(
        ui.textos()[0].startsWith(QStringLiteral("Não é possível imprimir: a base de dados de relatórios ") +
                                  bd("em_falta/report.mdb")));
}

TEST_F(PS2Printing, PrintingTwiceKeepsOnlyTheSecondDocument) {
    auto d = dados(QStringLiteral("ORDEM.for"), ordem_fixa());
    // The listing is printed first and the letter last, so the staged lines checked below are the
    // letter's.
    ASSERT_EQ(imprime_detlh_ps2(d, pdf), 1);
    ASSERT_EQ(imprime_carta_psc(d, pdf), 1);
    const auto linhas = linhas_encenadas();
    ASSERT_EQ(linhas.size(), 43u); // 45 lines without 32 and 43
    EXPECT_EQ(linhas.front().second, QString(56, u' ') + QStringLiteral("Ao Banco Varzelim"));
    // The letter's heading row holds no field.
    EXPECT_EQ(cabecalho_encenado(), QStringList(colunas_cabecalho, QString()));
}

// --- the covering letter -----------------------------------------------------------------

TEST_F(PS2Printing, LetterLinesFollowTheKindOfFile) {
    // The NIB is shown as bank-branch-account-check digits, with dashes.
    const QString nib =
        QStringLiteral("0901-0001-00012345678-") + banking::calcula_nib(u"0901000100012345678");
    struct Caso {
        const char* nome;
        QByteArray operacao;
        QString l8, l10, l12, l18;
    };
    const QString b7(7, u' ');
    const Caso casos[] = {
        {"ORDEM.for", "01",
         b7 + QStringLiteral("Queiram debitar o nosso NIB ") + nib + QStringLiteral(", para crédito das"),
         b7 + QStringLiteral("contas destinatárias, conforme suporte magnético em anexo, no valor total "),
         b7 + QStringLiteral("de (EUR):1234,50"),
         QStringLiteral("Código Operação: 01 - Pagamento a fornecedores")},
        {"SALARIO.sal", "77",
         b7 + QStringLiteral("Queiram debitar o nosso NIB ") + nib + QStringLiteral(", para crédito das"),
         b7 + QStringLiteral("contas destinatárias, conforme suporte magnético em anexo, no valor total "),
         b7 + QStringLiteral("de (EUR):1234,50"),
         QStringLiteral("Código Operação: 77 - Ficheiro de Pagamentos")},
        {"COBRA.cob", "77",
         b7 + QStringLiteral(
                  "Queiram debitar as contas incluídas no registo do ficheiro anexo, para crédito, do "),
         b7 + QStringLiteral("NIB ") + nib + QStringLiteral(", conforme suporte magnético em anexo, no"),
         b7 + QStringLiteral("valor total de (EUR):1234,50"),
         QStringLiteral("Código Operação: 77 - Ficheiro de Cobranças")},
        {"ORDEM.x.FOR", "77", {}, {}, {}, QStringLiteral("Código Operação: 77 - FOR")},
    };
    for (const Caso& c : casos) {
        auto d = dados(QString::fromUtf8(c.nome), testes::ficheiro_ps2(3, c.operacao));
        d.total_centimos = 123450;
        ASSERT_EQ(imprime_carta_psc(d, pdf), 1) << c.nome;
        const auto l = linhas_encenadas();
        EXPECT_EQ(linha_de(l, 8), c.l8) << c.nome;
        EXPECT_EQ(linha_de(l, 10), c.l10) << c.nome;
        EXPECT_EQ(linha_de(l, 12), c.l12) << c.nome;
        EXPECT_EQ(linha_de(l, 18), QString(15, u' ') + c.l18) << c.nome;
        EXPECT_EQ(linha_de(l, 16), QString(15, u' ') + QStringLiteral("Nome: ") + QString::fromUtf8(c.nome));
        EXPECT_EQ(linha_de(l, 20), QString(15, u' ') + QStringLiteral("Conta Ordenante: ") + nib);
        EXPECT_EQ(linha_de(l, 26), QString(15, u' ') + QStringLiteral("Data de Processamento: 2026-12-10"));
        EXPECT_EQ(linha_de(l, 24), QString(15, u' ') + QStringLiteral("Número de Registos: 3"));
    }
    // Each of the four cases added one document, and none of them raised a message.
    EXPECT_EQ(pdf.documentos().size(), 4u);
    EXPECT_TRUE(ui.textos().isEmpty());
}

TEST_F(PS2Printing, LetterCountsTheFileForTheListingAndStopsWhenTheCountFails) {
    auto d = dados(QStringLiteral("ORDEM.for"), testes::ficheiro_ps2(3));
    // The letter prints the count it was given (99), and only afterwards stores the count taken
    // from the file (3) for the listing that follows.
    d.detalhes = 99;
    ASSERT_EQ(imprime_carta_psc(d, pdf), 1);
    EXPECT_EQ(d.detalhes, 3);
    EXPECT_EQ(linha_de(linhas_encenadas(), 24), QString(15, u' ') + QStringLiteral("Número de Registos: 99"));

    // A file cut in the middle of a record: nothing committed, nothing printed.
    escreve(d.ficheiro, testes::ficheiro_ps2(3).left(200));
    const auto antes = linhas_encenadas();
    // With the file cut short, the letter still returns 1 but stages nothing new and adds no
    // document. The listing then refuses with 0.
    EXPECT_EQ(imprime_carta_psc(d, pdf), 1);
    EXPECT_EQ(linhas_encenadas(), antes);
    EXPECT_EQ(pdf.documentos().size(), 1u);
    EXPECT_EQ(imprime_detlh_ps2(d, pdf), 0);
}

TEST_F(PS2Printing, LetterWithProcessingDateThatIsNotADateFails) {
    auto d = dados(QStringLiteral("ORDEM.for"), ordem_fixa());
    // Month 13 is not a date. The message carries error number 13 and repeats the text as given.
    d.data = QStringLiteral("2026-13-45");
    EXPECT_EQ(imprime_carta_psc(d, pdf), 0);
    EXPECT_TRUE(ultimo_de(ui.textos())
                    .endsWith(QStringLiteral(
                        "FUNCAO imprime_carta_psc : ERRO N. :13 - Data de processamento inválida: "
                        "2026-13-45")));
    EXPECT_TRUE(pdf.documentos().empty());
}

// Each network's letter names the network's own bank, as BANCOS.INI calls it, and otherwise
// reads word for word as the others.
TEST_F(PS2Printing, LetterOfEachNetworkNamesItsBank) {
    auto d = dados(QStringLiteral("ORDEM.for"), ordem_fixa());
    ASSERT_EQ(imprime_carta_psc(d, pdf), 1);
    const auto vrz = linhas_encenadas();
    ASSERT_EQ(linha_de(vrz, 1), QString(56, u' ') + QStringLiteral("Ao Banco Varzelim"));

    QFile ini(app("BANCOS.INI"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    int redes = 0;
    // Each BANCOS.INI line reads "network | bank name": section 0 is the network and section 1
    // onwards is the bank. Lines without a network are skipped.
    for (const QByteArray& linha : ini.readAll().split('\n')) {
        const QString rede = QString::fromUtf8(linha).section(u'|', 0, 0).trimmed();
        const QString banco = QString::fromUtf8(linha).section(u'|', 1).trimmed();
        if (rede.isEmpty())
            continue;
        ++redes;
        estado().rede_activa = rede;
        ASSERT_EQ(imprime_carta_psc(d, pdf), 1) << rede.toStdString();
        auto l = linhas_encenadas();
        ASSERT_EQ(l.size(), vrz.size()) << rede.toStdString();
        EXPECT_EQ(l.front(), std::make_pair(1, QString(56, u' ') + QStringLiteral("Ao ") + banco));
        // Once the first line is swapped for the reference letter's, the whole comparison proves
        // the other lines are identical word for word.
        l.front() = vrz.front();
        EXPECT_EQ(l, vrz) << rede.toStdString();
    }
    EXPECT_EQ(redes, 4);
    // Five documents: the reference letter plus one for each of the four networks.
    EXPECT_EQ(pdf.documentos().size(), 5u);
}

// Amounts print with a decimal comma on any machine: under a C or an English default locale
// as under the Portuguese one, and never with thousands separators.
TEST_F(PS2Printing, AmountsHaveADecimalCommaWhateverTheLocale) {
    struct Caso {
        qint64 centimos;
        const char* carta;    // letter line 12, and the editor listing's total
        const char* listagem; // the order screens' listing: no trailing decimal zeros
    };
    // 9999999999999 cents prints as 99999999999,99 with no thousands separator. 700 prints as 7,00
    // in the letter but as 7 in the order screen's listing.
    const Caso casos[] = {
        {123450, "1234,50", "1234,5"},
        {700, "7,00", "7"},
        {5, "0,05", "0,05"},
        {9999999999999, "99999999999,99", "99999999999,99"},
    };
    const auto d0 = dados(QStringLiteral("ORDEM.for"), ordem_fixa());
    // Both the C locale and US English use a point as their decimal separator, so a comma in the
    // output shows that the amount formatting does not follow the default locale.
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates)}) {
        QLocale::setDefault(locale);
        for (const Caso& c : casos) {
            const std::string nome = locale.name().toStdString() + ' ' + c.carta;
            // A fresh copy of d0 for each case, so that the total set by one case never reaches
            // the next.
            auto d = d0;
            d.total_centimos = c.centimos;
            ASSERT_EQ(imprime_carta_psc(d, pdf), 1) << nome;
            EXPECT_EQ(linha_de(linhas_encenadas(), 12),
                      QString(7, u' ') + QStringLiteral("de (EUR):") + QLatin1String(c.carta))
                << nome;
            ASSERT_EQ(imprime_detlh_ps2(d, pdf), 1) << nome;
            // value(6) yields an empty string on a short heading, so a missing row shows up as a
            // mismatch rather than an out-of-range access.
            EXPECT_EQ(cabecalho_encenado().value(6), QStringLiteral("    Importância total : ") +
                                                         QLatin1String(c.listagem) + QStringLiteral(" EUR"))
                << nome;
            // The editor listing keeps both decimals and writes "total:" with no space before the
            // colon, unlike the order screen's listing.
            ASSERT_EQ(imprime_detlhps2(d, pdf), 1) << nome;
            EXPECT_EQ(cabecalho_encenado().value(6), QStringLiteral("    Importância total: ") +
                                                         QLatin1String(c.carta) + QStringLiteral(" EUR"))
                << nome;
        }
    }
}

// --- the detail listing ------------------------------------------------------------------

TEST_F(PS2Printing, ListingHeadingAndLines) {
    auto d = dados(QStringLiteral("ORDEM.for"), ordem_fixa());
    d.total_centimos = 123450;
    ASSERT_EQ(imprime_detlh_ps2(d, pdf), 1);
    const QStringList cab = cabecalho_encenado();
    // The heading always has colunas_cabecalho rows. Row 8 is blank and row 9 is the 91-character
    // column header.
    ASSERT_EQ(cab.size(), colunas_cabecalho);
    EXPECT_EQ(cab[0], QStringLiteral("Detalhe de Ficheiro PS2 criado"));
    EXPECT_EQ(cab[1], QStringLiteral("    Nome : ") + d.ficheiro);
    EXPECT_EQ(cab[2], QStringLiteral("    Código Operação : 01 - Pagamento a fornecedores"));
    EXPECT_EQ(cab[5], QStringLiteral("    Número de Registos : 2"));
    EXPECT_EQ(cab[6], QStringLiteral("    Importância total : 1234,5 EUR"));
    EXPECT_EQ(cab[7], QStringLiteral("    Data de Processamento : 2026-12-10"));
    EXPECT_EQ(cab[8], QString());
    EXPECT_EQ(cab[9].size(), 91);
    const auto l = linhas_encenadas();
    // Two detail rows and a closing entry. The pair's first value is 2 on detail rows and 4 on the
    // closing empty row. Amounts appear exactly as the file holds them, without formatting.
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0],
              std::make_pair(2, QStringLiteral(" 0035      0001     00000001000     0000000123450          "
                                               "FACT 2026/17        D'OLIVEIRA")));
    EXPECT_EQ(l[0].second.size(), 89);
    // In the row with an empty first reference, the blanks keep the columns in place, and the
    // second reference ends the line.
    EXPECT_EQ(l[1].second, QStringLiteral(" 0033      0123     00000452311     0000000000005  ") +
                               QString(20, u' ') + QStringLiteral("   ") + QString(14, u' ') + u'X');
    EXPECT_EQ(l[2], std::make_pair(4, QString()));
}

TEST_F(PS2Printing, EditorListingHasItsOwnHeadingAndFinalLine) {
    auto d = dados(QStringLiteral("ORDEM.for"), testes::ficheiro_ps2(1));
    d.total_centimos = 123450;
    // The account is overridden here, yet the heading still shows the NIB read from the file's
    // header.
    d.conta = QStringLiteral("  12345678");
    ASSERT_EQ(imprime_detlhps2(d, pdf), 1);
    const QStringList cab = cabecalho_encenado();
    ASSERT_EQ(cab.size(), colunas_cabecalho);
    EXPECT_EQ(cab[1], QStringLiteral("    Nome: ") + d.ficheiro);
    EXPECT_EQ(cab[3], QStringLiteral("    Conta Ordenante: 0901-0001-00012345678-") +
                          banking::calcula_nib(u"0901000100012345678"));
    EXPECT_EQ(cab[6], QStringLiteral("    Importância total: 1234,50 EUR"));
    EXPECT_EQ(cab[9],
              QStringLiteral(" Banco    Balcão    Número Conta     Importância        Referência 1       "
                             "Referência 2    "));
    const auto l = linhas_encenadas();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].first, 2);
    EXPECT_EQ(l[1], std::make_pair(4, QString()));
}

TEST_F(PS2Printing, LongPathKeepsTheHeadingRowAndTheFileName) {
    // The path is long enough to push the name row past 100 characters, so the row is cut to 100
    // with "..." after its label, keeping the end of the path.
    const QString pasta = QStringLiteral("uma pasta com um nome comprido/") + QString(60, u'x') + u'/';
    const auto d = dados(pasta + QStringLiteral("ORDEM.for"), ordem_fixa());
    ASSERT_GT(d.ficheiro.size(), 100);
    ASSERT_EQ(imprime_detlh_ps2(d, pdf), 1);
    const QStringList cab = cabecalho_encenado();
    ASSERT_EQ(cab.size(), colunas_cabecalho);
    EXPECT_EQ(cab[1].size(), 100);
    EXPECT_TRUE(cab[1].startsWith(QStringLiteral("    Nome : ...")));
    EXPECT_TRUE(cab[1].endsWith(u'/' + QString(60, u'x') + QStringLiteral("/ORDEM.for")));
}

TEST_F(PS2Printing, ListingOfHeaderAndTrailerOnlyHasOneEmptyLine) {
    // A file with only a header and a trailer still yields one entry, a detail-kind empty line.
    auto d = dados(QStringLiteral("VAZIO.for"), testes::ficheiro_ps2(0));
    ASSERT_EQ(imprime_detlh_ps2(d, pdf), 1);
    const auto l = linhas_encenadas();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0], std::make_pair(2, QString()));
}

TEST_F(PS2Printing, ListingOfMissingOrEmptyFile) {
    DadosImpressao d;
    d.ficheiro = bd("NAO_HA.for");
    d.data = QStringLiteral("2026-12-10");
    // A missing file returns 0, apologises to the user and logs the cause. An empty file also
    // returns 0 but says there is nothing to print.
    EXPECT_EQ(imprime_detlh_ps2(d, pdf), 0);
    EXPECT_EQ(ultimo_de(ui.textos()),
              QStringLiteral("Pedimos desculpa. Neste momento não podemos satisfazer o seu pedido."));
    EXPECT_TRUE(
        ultimo_de(linhas_log()).contains(QStringLiteral("FUNCAO imprime_detlh_ps2: NAO EXISTE FICHEIRO .")));
    escreve(d.ficheiro, QByteArray());
    EXPECT_EQ(imprime_detlh_ps2(d, pdf), 0);
    EXPECT_EQ(ultimo_de(ui.textos()), QStringLiteral("Não há elementos a imprimir."));
    EXPECT_TRUE(pdf.documentos().empty());
}

// --- rendering ---------------------------------------------------------------------------

// The PDF's text as pdftotext lays it out; empty when the tool fails. The fixed character
// width is the monospaced body's advance as painted (9 points at 300 dpi, whole pixels), so
// the blanks between columns come back one for one.
QByteArray texto_pdf(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-fixed"),
                                          QStringLiteral("5.52"), pdf, QStringLiteral("-")});
    // The wait is bounded at 60 seconds. A timeout or a non-zero exit gives an empty result, which
    // the caller asserts against.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput();
}

TEST_F(PS2Printing, FixedOrderRendersToTheExpectedText) {
    // The comparison needs the external tool, so the test is skipped rather than failed when the
    // tool is absent.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    auto d = dados(QStringLiteral("ORDEM.for"), ordem_fixa());
    ASSERT_EQ(imprime_carta_psc(d, pdf), 1);
    ASSERT_EQ(imprime_detlh_ps2(d, pdf), 1);
    const QString saida = bd("ordem.pdf");
    QString erro;
    ASSERT_TRUE(pdf.grava(saida, erro)) << erro.toStdString();
    // The listing prints the file's full path: the temporary folder becomes a fixed name.
    QByteArray texto = texto_pdf(saida);
    ASSERT_FALSE(texto.isEmpty());
    // Only the listing's "Nome" row carries the path, and replacing the temporary folder makes the
    // text identical on every machine.
    texto.replace(bd().toUtf8(), "<PASTA>");
    testes::compara_com_esperado(QStringLiteral("relatorios/ordem_fixa.txt"), texto);
}

} // namespace
} // namespace quorvel::orders
