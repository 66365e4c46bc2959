/*
 * Checks the RAD detail listing. One file mixing full, empty, short, apostrophe-bearing and
 * overlong lines is printed, and its staged header and numbered lines are compared with a stored
 * expected listing. linha_listagem_rad is checked for one full line. A missing or binary file
 * prints nothing and says why.
 */
#include "sdd/ImpressaoRad.h"

#include "reports/RelatoriosTeste.h"
#include "sdd/RadTeste.h"
#include "support/FicheirosTeste.h"

#include <gtest/gtest.h>

namespace quorvel::sdd {
namespace {

using testes::linha_rad;

class RadListing : public testes::RelatoriosTest {};

TEST_F(RadListing, StagedRowsMatchTheExpectedListing) {
    // Full lines, an apostrophe, an empty line, a short line and one too long: the line
    // numbers count every line; empty and overlong lines are not staged.
    QByteArray longa = linha_rad("123456", testes::nib_b);
    // One byte past a full line, so this line counts but is not staged.
    longa += 'X';
    const QByteArray f = testes::ficheiro_rad({linha_rad("123456", testes::nib_a), "", "1ADO12'456003", longa,
                                               linha_rad("123456", testes::nib_c, "00000000000003", 'C')});
    escreve(app("RAD/RAD 1.txt"), f);
    ASSERT_EQ(imprime_detlh_rad(app("RAD/RAD 1.txt"), pdf), 1);
    EXPECT_TRUE(ui.mensagens.empty());
    QString texto;
    // Header lines first, then each staged line as "number|text", compared against the stored
    // expectation.
    for (const QString& c : cabecalho_encenado())
        texto += c + u'\n';
    for (const auto& [n, detalhe] : linhas_encenadas())
        texto += QString::number(n) + u'|' + detalhe + u'\n';
    testes::compara_com_esperado(QStringLiteral("rad/listagem_rad.txt"), texto.toUtf8());
    EXPECT_EQ(pdf.documentos().size(), 1u);
}

TEST_F(RadListing, ListingLineOfAFullLineHas91Characters) {
    EXPECT_EQ(linha_listagem_rad(linha_rad("123456", testes::nib_a)),
              QStringLiteral("  O  123456  0035  00000012348  01  05  0000000010000  EUR  202712  ") +
                  QString::fromLatin1(testes::nib_a) + QStringLiteral("  "));
    // A full line lists as exactly 91 characters.
    EXPECT_EQ(linha_listagem_rad(linha_rad("123456", testes::nib_a)).size(), 91);
}

TEST_F(RadListing, UnreadableOrBinaryFilePrintsNothing) {
    // A file that does not exist yields the function's error message with its error number.
    EXPECT_EQ(imprime_detlh_rad(app("RAD/nada.txt"), pdf), 0);
    ASSERT_EQ(ui.mensagens.size(), 1u);
    EXPECT_TRUE(ui.mensagens[0].texto.contains(QStringLiteral("FUNCAO imprime_detlh_rad : ERRO N. :")))
        << ui.mensagens[0].texto.toStdString();
    ui.mensagens.clear();
    escreve(app("RAD/b.bin"), QByteArray("abc\0def", 7));
    EXPECT_EQ(imprime_detlh_rad(app("RAD/b.bin"), pdf), 0);
    EXPECT_EQ(ui.textos(),
              QStringList{QStringLiteral("O ficheiro b.bin não é um ficheiro de texto: a linha 1 tem "
                                         "caracteres de controlo.")});
    EXPECT_TRUE(pdf.documentos().empty());
}

} // namespace
} // namespace quorvel::sdd
