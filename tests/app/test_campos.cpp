/*
 * Tests the field helpers on real Qt widgets. aplica_so_digitos installs a filter on a QLineEdit
 * that screens typed keys, paste shortcuts and the context-menu paste. balcao_banco_rede fills a
 * branch field from a bank field. formata_eur_grid rewrites one QTableWidget column as euro
 * amounts. Input is driven through QApplication::sendEvent, which delivers each event at once, so
 * each check can follow its event directly. The clipboard is state shared across tests, so the
 * fixture clears it after each test.
 */
#include "app/ui/Campos.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace quorvel::testes {
namespace {

using namespace app;

// Sends a press and then a release, as a real keystroke does, so a filter that reacts to either
// event type sees the key.
void tecla(QWidget* w, int key, const QString& texto, Qt::KeyboardModifiers mod = Qt::NoModifier) {
    QKeyEvent carrega(QEvent::KeyPress, key, mod, texto);
    QApplication::sendEvent(w, &carrega);
    QKeyEvent solta(QEvent::KeyRelease, key, mod, texto);
    QApplication::sendEvent(w, &solta);
}

// Each character goes out with Key_unknown, so the filter can judge only by the event text and not
// by the key code.
void escreve(QWidget* w, const QString& texto) {
    for (const QChar c : texto)
        tecla(w, Qt::Key_unknown, QString(c));
}

// Ctrl+V with a control character as its text: the filter has to judge the clipboard contents,
// since the key text holds no digits.
void cola(QWidget* w) {
    tecla(w, Qt::Key_V, QString(QChar(0x16)), Qt::ControlModifier);
}

// Each test gets a new field with the filter applied; the unique_ptr destroys the field, and the
// filter object it owns, when the test object is destroyed.
class DigitsOnlyField : public ::testing::Test {
protected:
    void SetUp() override {
        campo = std::make_unique<QLineEdit>();
        aplica_so_digitos(campo.get());
    }
    void TearDown() override { QGuiApplication::clipboard()->clear(); }
    std::unique_ptr<QLineEdit> campo;
};

// Of "12a-3 ,4.é٣5", only the ASCII digits 1, 2, 3, 4 and 5 survive; the non-ASCII digit is
// dropped like the letters and punctuation.
TEST_F(DigitsOnlyField, TypingKeepsOnlyDigits) {
    escreve(campo.get(), QString::fromUtf16(u"12a-3 ,4.é٣5"));
    EXPECT_EQ(campo->text(), QStringLiteral("12345"));
}

// Trace: "123", then Backspace gives "12", Left puts the cursor before '2', and Delete removes it,
// leaving "1"; Return must still reach returnPressed exactly once.
TEST_F(DigitsOnlyField, EditingKeysStillWork) {
    escreve(campo.get(), QStringLiteral("123"));
    tecla(campo.get(), Qt::Key_Backspace, QStringLiteral("\b"));
    EXPECT_EQ(campo->text(), QStringLiteral("12"));
    tecla(campo.get(), Qt::Key_Left, QString());
    tecla(campo.get(), Qt::Key_Delete, QString(QChar(0x7f)));
    EXPECT_EQ(campo->text(), QStringLiteral("1"));

    int enter = 0;
    QObject::connect(campo.get(), &QLineEdit::returnPressed, [&] { ++enter; });
    tecla(campo.get(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(enter, 1);
}

// A paste is taken whole or not at all: blanks and line breaks are dropped ("0035 0001\n" becomes
// "00350001"), but a single letter, comma or minus refuses everything, and an all-blank paste
// inserts nothing.
TEST_F(DigitsOnlyField, PasteTakesDigitsAndBlanksOnly) {
    struct Caso {
        const char16_t* colado;
        const char16_t* fica;
    };
    const std::vector<Caso> casos = {
        {u"0035 0001\n", u"00350001"}, {u"12a", u""}, {u"12,50", u""}, {u"-5", u""}, {u"  ", u""},
    };
    for (const auto& c : casos) {
        campo->clear();
        QGuiApplication::clipboard()->setText(QString::fromUtf16(c.colado));
        cola(campo.get());
        EXPECT_EQ(campo->text(), QString::fromUtf16(c.fica)) << QString::fromUtf16(c.colado).toStdString();
    }
}

// The selection "99" (start 2, length 2) is replaced by the pasted "34", so "1299" becomes "1234".
TEST_F(DigitsOnlyField, PasteReplacesTheSelection) {
    campo->setText(QStringLiteral("1299"));
    campo->setSelection(2, 2);
    QGuiApplication::clipboard()->setText(QStringLiteral("34"));
    cola(campo.get());
    EXPECT_EQ(campo->text(), QStringLiteral("1234"));
}

// The context-menu event makes the field build its standard menu as a child, so findChild can
// reach it and trigger the paste entry as a user click would.
TEST_F(DigitsOnlyField, ContextMenuPasteIsCheckedToo) {
    campo->setText(QStringLiteral("1"));
    campo->setCursorPosition(1);
    const auto menu_colar = [&] {
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(1, 1), campo->mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(campo.get(), &e);
        QMenu* menu = campo->findChild<QMenu*>();
        EXPECT_NE(menu, nullptr);
        if (!menu)
            return;
        // The standard menu's paste entry is the one with the paste shortcut.
        QAction* colar = nullptr;
        // Matching on the native paste shortcut after the tab finds the entry without depending on
        // the label's translated wording.
        const QString atalho = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
        for (QAction* a : menu->actions())
            if (a->text().endsWith(u'\t' + atalho))
                colar = a;
        EXPECT_NE(colar, nullptr);
        if (colar)
            colar->trigger();
        // The menu is deleted so that the next call's findChild cannot return this stale menu
        // instead of the new one.
        delete menu;
    };
    // "x9" is refused whole and the field stays "1"; "23" is then inserted at the cursor after
    // '1', giving "123".
    QGuiApplication::clipboard()->setText(QStringLiteral("x9"));
    menu_colar();
    EXPECT_EQ(campo->text(), QStringLiteral("1"));
    QGuiApplication::clipboard()->setText(QStringLiteral("23"));
    menu_colar();
    EXPECT_EQ(campo->text(), QStringLiteral("123"));
}

// The filter screens only user input: text given through setText keeps non-digits such as "**".
TEST_F(DigitsOnlyField, TextSetByTheProgramIsLeftAlone) {
    campo->setText(QStringLiteral("**"));
    EXPECT_EQ(campo->text(), QStringLiteral("**"));
}

// A second application must not add a second filter, counted by the object name
// "quorvel_so_digitos"; a null field is accepted without effect, and drops stay disabled on the
// field.
TEST_F(DigitsOnlyField, ApplyingTwiceInstallsOneFilter) {
    aplica_so_digitos(campo.get());
    aplica_so_digitos(nullptr);
    EXPECT_EQ(campo->findChildren<QObject*>(QStringLiteral("quorvel_so_digitos")).size(), 1);
    EXPECT_FALSE(campo->acceptDrops());
}

// The bank text is trimmed, so " 0901 " counts as "0901", and then the branch becomes "0000";
// "0902" and the three-digit "901" leave the branch as it was, and two null fields are accepted.
TEST(BalcaoBancoRede, MainBankGetsBranchZero) {
    struct Caso {
        const char16_t* banco;
        const char16_t* balcao_antes;
        const char16_t* balcao_depois;
    };
    const std::vector<Caso> casos = {
        {u"0901", u"1234", u"0000"}, {u" 0901 ", u"", u"0000"}, {u"0902", u"1234", u"1234"},
        {u"901", u"1234", u"1234"},  {u"", u"", u""},
    };
    for (const auto& c : casos) {
        QLineEdit banco(QString::fromUtf16(c.banco));
        QLineEdit balcao(QString::fromUtf16(c.balcao_antes));
        balcao_banco_rede(&banco, &balcao);
        EXPECT_EQ(balcao.text(), QString::fromUtf16(c.balcao_depois))
            << QString::fromUtf16(c.banco).toStdString();
    }
    balcao_banco_rede(nullptr, nullptr);
}

// Seven rows: column 0 holds "x" as a control that must stay unchanged, and the nullptr entry
// leaves row 3 with no item in column 1.
class FormataEurGrid : public ::testing::Test {
protected:
    void SetUp() override {
        const std::vector<const char16_t*> valores = {u"1234.5", u"12,5", u"",        nullptr,
                                                      u"abc",    u"0,05", u"1.234,56"};
        grelha.setColumnCount(2);
        grelha.setRowCount(static_cast<int>(valores.size()));
        for (int i = 0; i < grelha.rowCount(); ++i) {
            grelha.setItem(i, 0, new QTableWidgetItem(QStringLiteral("x")));
            if (const char16_t* v = valores[static_cast<size_t>(i)])
                grelha.setItem(i, 1, new QTableWidgetItem(QString::fromUtf16(v)));
        }
    }
    QStringList coluna(int c) const {
        QStringList r;
        for (int i = 0; i < grelha.rowCount(); ++i)
            r << (grelha.item(i, c) ? grelha.item(i, c)->text() : QStringLiteral("<none>"));
        return r;
    }
    QTableWidget grelha;
};

// Values are written with a comma and two decimals: "1234.5" becomes "1234,50" and "12,5" becomes
// "12,50". An empty text, a missing item or "abc" becomes "0,00", so row 3 gains an item.
// "1.234,56" comes out as "1,23", not as 1234,56. The currency " eur " is matched despite its case
// and blanks.
TEST_F(FormataEurGrid, EveryRowOfTheColumnIsRewrittenForEuros) {
    formata_eur_grid(&grelha, 1, QStringLiteral(" eur "));
    const QStringList esperado = {QStringLiteral("1234,50"), QStringLiteral("12,50"), QStringLiteral("0,00"),
                                  QStringLiteral("0,00"),    QStringLiteral("0,00"),  QStringLiteral("0,05"),
                                  QStringLiteral("1,23")}; // a thousands mark is not expected in the grid
    EXPECT_EQ(coluna(1), esperado);
    EXPECT_EQ(coluna(0), QStringList(7, QStringLiteral("x")));
}

// A currency other than EUR, a column past the last one, a negative column and a null grid each
// leave every cell unchanged.
TEST_F(FormataEurGrid, OtherCurrenciesAndBadColumnsChangeNothing) {
    const QStringList antes = coluna(1);
    formata_eur_grid(&grelha, 1, QStringLiteral("USD"));
    formata_eur_grid(&grelha, 2, QStringLiteral("EUR"));
    formata_eur_grid(&grelha, -1, QStringLiteral("EUR"));
    formata_eur_grid(nullptr, 1, QStringLiteral("EUR"));
    EXPECT_EQ(coluna(1), antes);
}

} // namespace
} // namespace quorvel::testes
