/*
 * Tests activa_painel, foca_controlo and cor_windows. activa_painel brings a panel to the front of
 * its QStackedWidget and enables the panel's direct children but not their children. It disables
 * the controls of the other panels. It takes the default button and the focus from each control's
 * "tag" words unless they are passed as arguments, and colours the panel's text with
 * cor_etiquetas.
 */
#include "support/Fixture.h"

#include "app/Estado.h"
#include "app/ui/Servicos.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace quorvel;
using quorvel::testes::QuorvelTest;

namespace {

class Servicos : public QuorvelTest {
protected:
    // Creates a named child, optionally with a "tag" property, and adds it to the parent's layout
    // only when the parent has one.
    template <class T> T* cria(QWidget* pai, const char* nome, const char* tag = nullptr) {
        auto* w = new T(pai);
        w->setObjectName(QLatin1String(nome));
        if (tag)
            w->setProperty("tag", QLatin1String(tag));
        if (pai->layout())
            pai->layout()->addWidget(w);
        return w;
    }
};

TEST_F(Servicos, ActivaPainelEnablesOnlyThePanelsOwnControls) {
    QWidget janela;
    auto* pilha = cria<QStackedWidget>(&janela, "pilha");
    auto* lista = new QGroupBox(QStringLiteral("Lista"));
    lista->setObjectName(QStringLiteral("fram_lista"));
    auto* edicao = new QGroupBox(QStringLiteral("Edição"));
    edicao->setObjectName(QStringLiteral("fram_edicao"));
    pilha->addWidget(lista);
    pilha->addWidget(edicao);
    auto* cmd_lista = new QPushButton(lista);
    cmd_lista->setObjectName(QStringLiteral("cmd_lista"));
    auto* txt_a = cria<QLineEdit>(edicao, "txt_a", "focus");
    auto* txt_b = cria<QLineEdit>(edicao, "txt_b", "focus default");
    auto* cmd_ok = cria<QPushButton>(edicao, "cmd_ok", "default");
    auto* aninhado = cria<QGroupBox>(edicao, "fram_aninhado");
    auto* dentro = cria<QLineEdit>(aninhado, "txt_dentro");
    janela.show();

    app::estado().cor_etiquetas = 128;
    app::activa_painel(edicao);
    EXPECT_EQ(pilha->currentWidget(), edicao);
    EXPECT_TRUE(txt_a->isEnabled());
    EXPECT_TRUE(cmd_ok->isEnabled());
    EXPECT_TRUE(aninhado->isEnabled());
    // Only direct children of the panel are enabled: the nested box is, but the edit inside it is
    // not.
    EXPECT_FALSE(dentro->isEnabled());
    EXPECT_FALSE(cmd_lista->isEnabled());
    EXPECT_TRUE(cmd_ok->isDefault());
    // Both txt_a and txt_b carry "focus"; the one created later gets it.
    EXPECT_EQ(janela.focusWidget(), txt_b); // the last tagged control wins
    // cor_etiquetas 128 read as BGR is pure red 128.
    EXPECT_EQ(edicao->palette().color(QPalette::WindowText), QColor(128, 0, 0));

    // Explicit arguments win over the tags.
    auto* outro = cria<QPushButton>(lista, "cmd_outro");
    // The second argument becomes the default button and the third takes focus. Activating lista
    // also disables the edicao controls and takes the default flag from cmd_ok.
    app::activa_painel(lista, outro, cmd_lista);
    EXPECT_EQ(pilha->currentWidget(), lista);
    EXPECT_TRUE(outro->isDefault());
    EXPECT_FALSE(cmd_ok->isDefault());
    EXPECT_FALSE(txt_a->isEnabled());
    EXPECT_EQ(janela.focusWidget(), cmd_lista);
}

TEST_F(Servicos, FocaControloShowsAndEnables) {
    QWidget janela;
    auto* campo = new QLineEdit(&janela);
    janela.show();
    campo->hide();
    campo->setEnabled(false);
    app::foca_controlo(campo);
    EXPECT_TRUE(campo->isVisible());
    EXPECT_TRUE(campo->isEnabled());
    EXPECT_EQ(janela.focusWidget(), campo);
    // A null control is accepted.
    app::foca_controlo(nullptr);
}

// The low byte is red, the next is green and the third is blue. So 32768 = 0x008000 is green 128,
// and 10053222 = 0x996666 gives R 102, G 102, B 153.
TEST(CorWindows, ReadsBgrValues) {
    EXPECT_EQ(app::cor_windows(128), QColor(128, 0, 0));
    EXPECT_EQ(app::cor_windows(32768), QColor(0, 128, 0));
    EXPECT_EQ(app::cor_windows(10053222), QColor(102, 102, 153));
}

} // namespace
