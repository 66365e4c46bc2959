/*
 * Tests the bank-network screen frmRedes through its inicia() result, the redeDefinida signal, the
 * stored user network, the global estado() and the messages recorded by the fixture's ui stub.
 * Each test resets the shared state and pins the clock before the screen is built. The combo and
 * OK button are looked up by object name. A stored network skips the list. Otherwise the user must
 * pick an entry, even when BANCOS.INI has only one line, and that pick is stored, made active and
 * hides the screen.
 */
#include "support/Fixture.h"

#include "app/Config.h"
#include "app/Estado.h"
#include "app/ui/frmRedes.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>

using namespace quorvel;
using quorvel::testes::QuorvelTest;

namespace {

class FrmRedes : public QuorvelTest {
protected:
    // estado() is process-wide, so it is reset after the base SetUp; otherwise a network or colour
    // set by an earlier test would leak into this one.
    void SetUp() override {
        QuorvelTest::SetUp();
        app::reinicia_estado();
        app::estado().agora_fixo = QDateTime(QDate(2026, 12, 10), QTime(10, 30));
    }
    // findChild returns nullptr if the name is missing, and the tests dereference it directly.
    QComboBox* lista() { return m_ecra.findChild<QComboBox*>(QStringLiteral("cbo_redes")); }
    void ok() { m_ecra.findChild<QPushButton*>(QStringLiteral("cmd_ok"))->click(); }
    app::frmRedes m_ecra;
};

// With a network already saved, inicia() fills no list, shows nothing, still emits redeDefinida
// once and leaves banco_rede empty.
TEST_F(FrmRedes, StoredNetworkSkipsTheScreen) {
    ASSERT_TRUE(app::grava_rede_utilizador(QStringLiteral("QTL")));
    QSignalSpy definida(&m_ecra, &app::frmRedes::redeDefinida);
    EXPECT_EQ(m_ecra.inicia(), app::frmRedes::Resultado::RedeGuardada);
    EXPECT_EQ(definida.count(), 1);
    EXPECT_EQ(lista()->count(), 0);
    EXPECT_EQ(app::estado().rede_activa, QStringLiteral("QTL"));
    EXPECT_EQ(app::estado().banco_rede, QString());
    EXPECT_TRUE(ui.mensagens.empty());
}

// The default BANCOS.INI yields four entries. Index 3 is KMR, and choosing it also sets
// cor_titulos. Pressing OK with no choice only shows a message and emits nothing.
TEST_F(FrmRedes, ChoiceIsRequiredThenStored) {
    QSignalSpy definida(&m_ecra, &app::frmRedes::redeDefinida);
    EXPECT_EQ(m_ecra.inicia(), app::frmRedes::Resultado::Escolha);
    EXPECT_EQ(m_ecra.windowTitle(), QStringLiteral("Escolha da Rede Bancária"));
    ASSERT_EQ(lista()->count(), 4);
    EXPECT_EQ(lista()->itemText(0), QStringLiteral("Banco Varzelim"));
    m_ecra.show();
    captura(&m_ecra, QStringLiteral("frmRedes"));

    ok();
    EXPECT_EQ(ui.textos(), QStringList{QStringLiteral("Deve escolher rede!")});
    EXPECT_EQ(definida.count(), 0);

    lista()->setCurrentIndex(3);
    ok();
    EXPECT_EQ(definida.count(), 1);
    EXPECT_EQ(app::le_rede_utilizador(), QStringLiteral("KMR"));
    EXPECT_EQ(app::estado().rede_activa, QStringLiteral("KMR"));
    // Read as BGR by cor_windows, 10053222 is QColor(102, 102, 153).
    EXPECT_EQ(app::estado().cor_titulos, 10053222);
    EXPECT_FALSE(m_ecra.isVisible());
}

TEST_F(FrmRedes, SingleNetworkMustStillBePicked) {
    // Each BANCOS.INI line is code|name, ended by CRLF.
    escreve(app("BANCOS.INI"), "PLD|Tersalia\r\n");
    m_ecra.inicia();
    ASSERT_EQ(lista()->count(), 1);
    ok();
    EXPECT_EQ(ui.textos(), QStringList{QStringLiteral("Deve escolher rede!")});
    lista()->setCurrentIndex(0);
    ok();
    EXPECT_EQ(app::le_rede_utilizador(), QStringLiteral("PLD"));
}

TEST_F(FrmRedes, NoApplicationDirectory) {
    // A QUORVEL_HOME made only of blanks counts as unset. The message has an empty title, and no
    // list is loaded.
    qputenv("QUORVEL_HOME", "   ");
    EXPECT_EQ(m_ecra.inicia(), app::frmRedes::Resultado::SemDirectoria);
    ASSERT_EQ(ui.mensagens.size(), 1u);
    EXPECT_EQ(ui.mensagens[0].texto, QStringLiteral("Directoria da aplicação não definida"));
    EXPECT_EQ(ui.mensagens[0].titulo, QString());
    EXPECT_EQ(lista()->count(), 0);
}

// A line without a bar is skipped, so the list is empty but the result is still Escolha, with one
// message. With the file removed, inicia() again shows exactly one message.
TEST_F(FrmRedes, NetworkFileWithoutUsableLines) {
    escreve(app("BANCOS.INI"), "sem barra nenhuma\r\n");
    EXPECT_EQ(m_ecra.inicia(), app::frmRedes::Resultado::Escolha);
    EXPECT_EQ(lista()->count(), 0);
    ASSERT_EQ(ui.mensagens.size(), 1u);
    EXPECT_TRUE(ui.mensagens[0].texto.startsWith(QStringLiteral("Não foi encontrada nenhuma rede bancária")));
    QFile::remove(app("BANCOS.INI"));
    ui.mensagens.clear();
    m_ecra.inicia();
    EXPECT_EQ(ui.mensagens.size(), 1u);
}

} // namespace
