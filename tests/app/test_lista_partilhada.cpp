/*
 * Tests three shared widgets. GrelhaMarcavel is a grid where a click marks a single row: its mark
 * column shows "X", and the row turns bold on a lighter grey. Enter or a double click emits
 * activada. PainelSelBanco is a bank list that cannot choose rows past 499. CamposNib filters the
 * four NIB line edits to digits, zero-pads them and moves focus on when a field is full. Widgets
 * are driven by QTest mouse and key events, and their signals are counted with QSignalSpy.
 */
#include "app/ui/CamposNib.h"
#include "app/ui/GrelhaMarcavel.h"
#include "app/ui/PainelSelBanco.h"
#include "support/Fixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace quorvel::app {
namespace {

// Row i has the cells {"i", "Nome i"}. GrelhaMarcavel puts its own mark column in front, so these
// end up as columns 1 and 2.
std::vector<QStringList> linhas(int n) {
    std::vector<QStringList> r;
    for (int i = 0; i < n; ++i)
        r.push_back({QString::number(i), QStringLiteral("Nome %1").arg(i)});
    return r;
}

// This is in viewport coordinates, which is what QTest mouse events sent to g.viewport() expect.
QPoint centro(GrelhaMarcavel& g, int linha, int coluna) {
    return g.visualRect(g.model()->index(linha, coluna)).center();
}

// Column 0 is the mark column. The defined columns start at 1, so valor(row, 1) is the code, for
// example "2" for row 2.
TEST(MarkedList, ClickMarksAgainUnmarksAndDoubleClickActivates) {
    GrelhaMarcavel g;
    g.resize(400, 300);
    g.define_colunas({QStringLiteral("Código"), QStringLiteral("Nome")});
    g.define_linhas(linhas(5));
    g.show();
    QSignalSpy marcadas(&g, &GrelhaMarcavel::linhaMarcada), desmarcadas(&g, &GrelhaMarcavel::linhaDesmarcada),
        activadas(&g, &GrelhaMarcavel::activada);
    EXPECT_EQ(g.linha_marcada(), -1);

    // A click on any column of row 2 marks it, while the current index moves to the code column.
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, centro(g, 2, 2));
    EXPECT_EQ(g.linha_marcada(), 2);
    EXPECT_EQ(g.model()->index(2, 0).data().toString(), QStringLiteral("X"));
    // A marked row is (221, 221, 221) and bold; an unmarked row stays (192, 192, 192).
    EXPECT_EQ(g.model()->index(2, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(221, 221, 221));
    EXPECT_TRUE(g.model()->index(2, 1).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(g.model()->index(1, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(192, 192, 192));
    EXPECT_EQ(g.currentIndex().column(), 1); // the code of the marked row
    EXPECT_EQ(g.valor(g.linha_marcada(), 1), QStringLiteral("2"));

    // Another row takes the mark; the marked row clicked again gives it up.
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, centro(g, 4, 1));
    EXPECT_EQ(g.linha_marcada(), 4);
    // An unmarked row's mark cell holds a single blank, not an empty string.
    EXPECT_EQ(g.model()->index(2, 0).data().toString(), QStringLiteral(" "));
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, centro(g, 4, 1));
    EXPECT_EQ(g.linha_marcada(), -1);
    // Moving the mark from row 2 to row 4 emits only linhaMarcada, so the two marks give one
    // linhaDesmarcada, from the second click on row 4.
    EXPECT_EQ(marcadas.count(), 2);
    EXPECT_EQ(desmarcadas.count(), 1);

    // A double click as the mouse makes it: a click, then the second press.
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, centro(g, 3, 1));
    // The press inside the double click must not toggle off the mark made by the preceding click:
    // row 3 stays marked.
    QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, centro(g, 3, 1));
    EXPECT_EQ(g.linha_marcada(), 3);
    ASSERT_FALSE(activadas.isEmpty());
    EXPECT_EQ(activadas.last().at(0).toInt(), 3);

    // Enter on the current row activates it; new rows start unmarked.
    QTest::keyClick(&g, Qt::Key_Down);
    // Moving the current row with the arrow key also moves the mark, from 3 to 4.
    EXPECT_EQ(g.linha_marcada(), 4);
    QTest::keyClick(&g, Qt::Key_Return);
    EXPECT_EQ(activadas.last().at(0).toInt(), 4);
    // New rows clear the mark, and valor on a row that does not exist gives an empty QString.
    g.define_linhas(linhas(2));
    EXPECT_EQ(g.linha_marcada(), -1);
    EXPECT_EQ(g.valor(7, 1), QString());
}

TEST(MarkedList, TenThousandRowsAreShownAtOnce) {
    GrelhaMarcavel g;
    g.define_colunas({QStringLiteral("Código"), QStringLiteral("Nome")});
    auto muitas = linhas(10000);
    g.define_linhas(std::move(muitas));
    g.show();
    // Lets queued events run after show(), so the row count and last value are read after any
    // deferred layout.
    QCoreApplication::processEvents();
    EXPECT_EQ(g.linhas(), 10000);
    EXPECT_EQ(g.valor(9999, 2), QStringLiteral("Nome 9999"));
}

// Rows 0001 to 0501 are loaded, but item 499 (the 500th) holds excedeu_limite while the count
// stays 501. OK on that row emits nothing. Row 34 emits the line starting with code "0035".
TEST(BankSelection, RowsBeyond499CannotBeChosen) {
    QStringList tabela;
    for (int i = 1; i <= 501; ++i)
        tabela << QStringLiteral("%1  Banco %2").arg(i, 4, 10, QLatin1Char('0')).arg(i);
    PainelSelBanco p(QStringLiteral("Codigo   Descrição"));
    QSignalSpy escolhas(&p, &PainelSelBanco::escolhido), cancelados(&p, &PainelSelBanco::cancelado);
    p.carrega(tabela, false);
    auto* lista = p.findChild<QListWidget*>(QStringLiteral("list_sel"));
    ASSERT_NE(lista, nullptr);
    ASSERT_EQ(lista->count(), 501);
    EXPECT_EQ(lista->item(498)->text(), QStringLiteral("0499  Banco 499"));
    EXPECT_EQ(lista->item(499)->text(), excedeu_limite);

    lista->setCurrentRow(499);
    p.findChild<QPushButton*>(QStringLiteral("cmd_ok_sel"))->click();
    EXPECT_TRUE(escolhas.isEmpty());
    lista->setCurrentRow(34);
    p.findChild<QPushButton*>(QStringLiteral("cmd_ok_sel"))->click();
    ASSERT_EQ(escolhas.count(), 1);
    EXPECT_EQ(escolhas.first().at(0).toString().left(4), QStringLiteral("0035"));
    p.findChild<QPushButton*>(QStringLiteral("cmd_cancelar_sel"))->click();
    EXPECT_EQ(cancelados.count(), 1);

    // Sorted, the table keeps the same rows.
    p.carrega({QStringLiteral("0035  B"), QStringLiteral("0010  A")}, true);
    EXPECT_EQ(lista->item(0)->text(), QStringLiteral("0010  A"));
}

// The edits sit in a shown, active window because QWidget::setFocus only gives real focus there.
// The focus-out padding and the auto-advance tested below depend on it.
class NibFields : public ::testing::Test {
protected:
    void SetUp() override {
        for (QLineEdit* c : {&banco, &balcao, &conta, &ckdg, &outro})
            c->setParent(&janela);
        janela.show();
        QApplication::setActiveWindow(&janela);
    }
    QWidget janela;
    QLineEdit banco, balcao, conta, ckdg, outro;
};

TEST_F(NibFields, DigitsOnlyAutoAdvanceAndZeroFilling) {
    // Default options. Typing "9a0" drops the letter, giving "90". Adding "2" gives "902", which
    // is padded to "0902" on leaving. For that bank the branch is set to "0000". A four-digit bank
    // or branch moves focus on, and extra digits are refused ("12345" becomes "1234"). Conta pads
    // to 11 digits and ckdg to 2.
    CamposNib nib(&banco, &balcao, &conta, &ckdg, {});
    banco.setFocus();
    QTest::keyClicks(&banco, QStringLiteral("9a0"));
    EXPECT_EQ(banco.text(), QStringLiteral("90"));
    QTest::keyClicks(&banco, QStringLiteral("2"));
    outro.setFocus(); // leaving pads and, for a group bank, sets the branch
    EXPECT_EQ(banco.text(), QStringLiteral("0902"));
    EXPECT_EQ(balcao.text(), QStringLiteral("0000"));

    banco.clear();
    balcao.clear();
    banco.setFocus();
    QTest::keyClicks(&banco, QStringLiteral("0035"));
    EXPECT_TRUE(balcao.hasFocus()); // a full bank moves on
    QTest::keyClicks(&balcao, QStringLiteral("12345"));
    EXPECT_EQ(balcao.text(), QStringLiteral("1234"));
    EXPECT_TRUE(conta.hasFocus());
    QTest::keyClicks(&conta, QStringLiteral("42"));
    ckdg.setFocus();
    EXPECT_EQ(conta.text(), QStringLiteral("00000000042"));
    QTest::keyClicks(&ckdg, QStringLiteral("7"));
    outro.setFocus();
    EXPECT_EQ(ckdg.text(), QStringLiteral("07"));
}

TEST_F(NibFields, BranchPaddingAndGroupRuleAreOptions) {
    // preenche pads every field at once, with no focus change needed. An empty conta becomes
    // eleven zeros, and with these options bank 0901 leaves the branch as typed, only padded.
    CamposNib nib(&banco, &balcao, &conta, &ckdg, {false, true});
    banco.setText(QStringLiteral("901"));
    balcao.setText(QStringLiteral("12"));
    nib.preenche();
    EXPECT_EQ(banco.text(), QStringLiteral("0901"));
    EXPECT_EQ(balcao.text(), QStringLiteral("0012")); // the group rule is off here
    EXPECT_EQ(conta.text(), QStringLiteral("00000000000"));
}

} // namespace
} // namespace quorvel::app
