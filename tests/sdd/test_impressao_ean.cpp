/*
 * Tests EAN printing: the cover letter and detail listing of an EAN file, the template's own EAN
 * letter lines, and refusal when a template lacks them. The fixture writes a three-record file and
 * hands back its path. Each test prints into the fixture's pdf destination, then reads the header
 * and numbered lines the report staged. The print functions return 1 when a document is produced
 * and 0 when refused.
 */
#include "reports/RelatoriosTeste.h"

#include "sdd/ImpressaoEAN.h"

namespace quorvel::sdd {
namespace {

const QByteArray reg_E = QByteArrayLiteral("11234560035000112345678901480000001234800000000000000000123E");
const QByteArray reg_T = QByteArrayLiteral("11234560035000112345678901480000007772600000000000000000000T");

class EANPrinting : public testes::RelatoriosTest {
protected:
    QString ficheiro() {
        const QString caminho = app("TRANSFER/EAN/26121000.ean");
        // The E record appears twice around the T record, giving three records to count.
        escreve(caminho, reg_E + "\r\n" + reg_T + "\r\n" + reg_E + "\r\n");
        return caminho;
    }
};

TEST_F(EANPrinting, LetterNamesTheFileAndCountsItsRecords) {
    ASSERT_EQ(imprime_carta_ean(ficheiro(), pdf), 1);
    const auto linhas = linhas_encenadas();
    EXPECT_EQ(linha_de(linhas, 1), QString(56, u' ') + QStringLiteral("Ao Banco Varzelim"));
    // The letter names the file alone, while the listing header below shows the full path.
    EXPECT_EQ(linha_de(linhas, 14), QString(14, u' ') + QStringLiteral("Nome: 26121000.ean"));
    EXPECT_EQ(linha_de(linhas, 16), QString(14, u' ') + QStringLiteral("Número de Registos: 3"));
    EXPECT_EQ(linha_de(linhas, 45),
              QString(31, u' ') + QStringLiteral("[assinatura(s) que obrigam a conta]"));
    std::vector<int> numeros;
    for (const auto& [n, texto] : linhas)
        numeros.push_back(n);
    // Lines 1 to 45 without 31 and 43.
    EXPECT_EQ(numeros.size(), 43u);
    EXPECT_EQ(std::count(numeros.begin(), numeros.end(), 31), 0);
    EXPECT_EQ(std::count(numeros.begin(), numeros.end(), 43), 0);
    EXPECT_EQ(pdf.documentos().size(), 1u);
    EXPECT_TRUE(ui.mensagens.empty());
}

TEST_F(EANPrinting, ListingHasOneLinePerRecord) {
    const QString caminho = ficheiro();
    ASSERT_EQ(imprime_detlh_ean(caminho, pdf), 1);
    const QStringList cab = cabecalho_encenado();
    ASSERT_EQ(cab.size(), reports::colunas_cabecalho);
    EXPECT_EQ(cab[0], QStringLiteral("Detalhe de Ficheiro EAN criado"));
    EXPECT_EQ(cab[2], QStringLiteral("    Nome: ") + caminho);
    EXPECT_EQ(cab[3], QStringLiteral("    Número de Registos: 3"));
    const auto linhas = linhas_encenadas();
    ASSERT_EQ(linhas.size(), 4u);
    const QString esperada = QStringLiteral("   123456     003500011234567890148    00000077726    "
                                            "00000000000000000000       T");
    EXPECT_EQ(linha_de(linhas, 2), esperada);
    // Each listing line is 82 characters wide.
    EXPECT_EQ(esperada.size(), 82);
    EXPECT_EQ(linha_de(linhas, 5), QString()); // two past the 3 lines read
    EXPECT_EQ(pdf.documentos().size(), 1u);
}

TEST(EANLetterTemplate, LinesOfItsOwn) {
    QString erro;
    // A range such as 2-3 repeats the same text on each line of the range; the quotes keep the
    // spaces.
    const auto m =
        reports::interpreta_modelo(QStringLiteral("carta 1 = PS2 {nib}\ncarta_ean 2-3 = \"  {ficheiro} \"\n"
                                                  "carta_ean 5 = {registos}\n"),
                                   QStringLiteral("t"), erro);
    ASSERT_TRUE(m) << erro.toStdString();
    reports::CamposCarta c;
    c.ficheiro = QStringLiteral("a.ean");
    c.registos = QStringLiteral("7");
    const std::vector<std::pair<int, QString>> esperadas{
        {2, QStringLiteral("  a.ean ")}, {3, QStringLiteral("  a.ean ")}, {5, QStringLiteral("7")}};
    EXPECT_EQ(reports::linhas_carta_ean(*m, c), esperadas);
    // The ordinary letter gets only its own line: EAN lines are kept apart.
    EXPECT_EQ(reports::linhas_carta(*m, reports::VarianteCarta::nenhuma, c).size(), 1u);
    EXPECT_FALSE(reports::interpreta_modelo(QStringLiteral("carta_ean 2 = a\ncarta_ean 1-2 = b\n"),
                                            QStringLiteral("t"), erro));
    EXPECT_TRUE(erro.contains(QStringLiteral("a linha 2 da carta EAN já foi dada")));
}

TEST_F(EANPrinting, LetterWithoutItsWordingIsRefused) {
    // A template whose letter has no EAN lines prints nothing and says which file is at fault.
    QFile modelo(app("VRZLST2.RPT"));
    ASSERT_TRUE(modelo.open(QIODevice::ReadOnly));
    QByteArray texto = modelo.readAll();
    modelo.close();
    // Keeps the template only up to its first carta_ean entry, so the letter has no EAN lines.
    texto = texto.left(texto.indexOf("carta_ean"));
    escreve(app("VRZLST2.RPT"), texto);
    EXPECT_EQ(imprime_carta_ean(ficheiro(), pdf), 0);
    ASSERT_EQ(ui.mensagens.size(), 1u);
    EXPECT_TRUE(ui.mensagens[0].texto.contains(QStringLiteral("FUNCAO imprime_carta_ean : ERRO N. :")));
    EXPECT_TRUE(pdf.documentos().empty());
}

} // namespace
} // namespace quorvel::sdd
