/*
 * Drives the reference conversion screen through its widgets. Opening a file under
 * TRANSFER/REFERENC copies it to a working file of the screen's own in TMP and loads each line
 * into the GridRef grid. The save panel writes the converted file and its copies, and the edit
 * panel rewrites the bare references in the working copy and reloads the grid. Closing the screen
 * removes its working copy. The fixture activates a company with creditor 123456, on which the
 * check digits depend, and fecha flushes deferred deletions so a closed screen is destroyed within
 * the test.
 */
#include "sdd/ui/frm_convReferencia.h"

#include "app/Estado.h"
#include "app/ui/GrelhaMarcavel.h"
#include "db/EmpresaActiva.h"
#include "support/Ecras.h"

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace quorvel::sdd {
namespace {

using testes::filho;

QByteArray linha_ref(const QByteArray& campo) {
    // Same 60-character layout as the converter tests' line, but in bytes and ending in CR LF.
    return "1123456" + QByteArray(21, ' ') + "00000000000" + campo + " \r\n";
}

class FrmConvReferencia : public testes::QuorvelTest {
protected:
    void SetUp() override {
        QuorvelTest::SetUp();
        // The last value, "123456", is the creditor that the normalised references are computed
        // with.
        db::aplica_empresa_activa(
            {true, QStringLiteral("1"), QStringLiteral("Empresa"), QStringLiteral("123456")});
    }
    // A QPointer becomes null once the screen is deleted, so later checks and fecha see whether it
    // still exists.
    QPointer<frm_convReferencia> abre(const QByteArray& conteudo) {
        escreve(app("TRANSFER/REFERENC/refs.txt"), conteudo);
        return abre_frm_convReferencia(app("TRANSFER/REFERENC/refs.txt"));
    }
    static QString painel(QWidget* e) {
        return filho<QStackedWidget>(e, "pnl_paineis")->currentWidget()->objectName();
    }
    static void fecha(QPointer<frm_convReferencia>& e) {
        if (e)
            e->close();
        // Runs pending deleteLater deletions, so a screen scheduled for deletion on close is
        // destroyed before the next check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// Column 1 shows the raw reference and column 2 the normalised one; the counters show two
// normalised references and no errors.
TEST_F(FrmConvReferencia, ConvertsAndSavesInTheRecommendedFolder) {
    const QByteArray original = linha_ref("00000000000000000012") + linha_ref("00000000000000000345");
    auto e = abre(original);
    ASSERT_TRUE(e);
    auto* g = filho<app::GrelhaMarcavel>(e, "GridRef");
    ASSERT_EQ(g->linhas(), 2);
    EXPECT_EQ(g->valor(0, 1), QStringLiteral("12"));
    EXPECT_EQ(g->valor(0, 2), QStringLiteral("12000000009"));
    EXPECT_EQ(filho<QLineEdit>(e, "txt_normalizadas")->text(), QStringLiteral("2"));
    EXPECT_EQ(filho<QLineEdit>(e, "txt_erros")->text(), QStringLiteral("0"));
    // The working copy is the screen's own, in TMP.
    EXPECT_TRUE(e->copia_trabalho().startsWith(app("TMP/refs.txt.")));
    EXPECT_EQ(le(e->copia_trabalho()), original);
    captura(e, QStringLiteral("frm_convReferencia"));

    // cmd_gravar opens the save panel and cmd_ok saves in the recommended folder under the day's
    // name with counter 01.
    filho<QPushButton>(e, "cmd_gravar")->click();
    EXPECT_EQ(painel(e), QStringLiteral("pnl_gravar"));
    filho<QPushButton>(e, "cmd_ok")->click();
    const QString gravado = app("TRANSFER/REFERENC/26121001.txt");
    ASSERT_EQ(ui.mensagens.size(), 1u);
    EXPECT_EQ(ui.mensagens[0].texto,
              QStringLiteral("O ficheiro ") + gravado + QStringLiteral(" foi gravado com sucesso!"));
    EXPECT_EQ(ui.mensagens[0].titulo, QStringLiteral("Gravar"));
    // Each output line keeps the input but replaces the 11 zeros at positions 28 to 38 with the
    // normalised reference.
    EXPECT_EQ(le(gravado), QByteArray("1123456") + QByteArray(21, ' ') + "12000000009" +
                               "00000000000000000012 \r\n" + "1123456" + QByteArray(21, ' ') + "34500000020" +
                               "00000000000000000345 \r\n");
    EXPECT_EQ(le(app("TRANSFER/REFERENC/refs.txt")), original); // the chosen file stays
    EXPECT_EQ(le(app("TMP/26121001.txt")), le(gravado));
    EXPECT_EQ(painel(e), QStringLiteral("pnl_principal"));

    const QString copia = e->copia_trabalho();
    fecha(e);
    EXPECT_FALSE(QFile::exists(copia));
}

// The edit panel lists the bare references; cmd_actualizar stays disabled until there is text to
// apply.
TEST_F(FrmConvReferencia, EditingTheReferences) {
    auto e = abre(linha_ref("00000000000000000012") + linha_ref("00000000000000000345"));
    filho<QPushButton>(e, "cmd_editar")->click();
    EXPECT_EQ(painel(e), QStringLiteral("pnl_editar"));
    auto* lista = filho<QListWidget>(e, "lstFxEdita");
    ASSERT_EQ(lista->count(), 2);
    EXPECT_FALSE(filho<QPushButton>(e, "cmd_actualizar")->isEnabled());

    // Double click the first: it is the one replaced.
    QListWidgetItem* primeiro = lista->item(0);
    emit lista->itemDoubleClicked(primeiro);
    auto* txt = filho<QLineEdit>(e, "txt_referencia");
    // A double click loads the item's text for editing, and the next update replaces that item.
    EXPECT_EQ(txt->text(), QStringLiteral("12"));
    txt->setText(QStringLiteral(" 777 "));
    filho<QPushButton>(e, "cmd_actualizar")->click();
    // A new one is appended.
    QTest::keyClicks(txt, QStringLiteral("9"));
    EXPECT_TRUE(filho<QPushButton>(e, "cmd_actualizar")->isEnabled());
    filho<QPushButton>(e, "cmd_actualizar")->click();
    // The second one goes.
    lista->setCurrentRow(1);
    emit lista->itemClicked(lista->item(1));
    filho<QPushButton>(e, "cmd_eliminar")->click();
    ASSERT_EQ(lista->count(), 2);

    filho<QPushButton>(e, "cmd_voltar")->click();
    EXPECT_EQ(painel(e), QStringLiteral("pnl_principal"));
    // Back on the main panel the working copy holds the bare references, each followed by CR CR: "
    // 777 " was trimmed, and 345 was deleted.
    EXPECT_EQ(le(e->copia_trabalho()), QByteArray("777\r\r9\r\r"));
    auto* g = filho<app::GrelhaMarcavel>(e, "GridRef");
    ASSERT_EQ(g->linhas(), 2);
    EXPECT_EQ(g->valor(0, 1), QStringLiteral("777"));
    // The grid is reloaded from bare references, so "9" is padded on the right to 900000000.
    EXPECT_EQ(g->valor(1, 2).left(9), QStringLiteral("900000000"));
    EXPECT_EQ(filho<QLineEdit>(e, "txt_normalizadas")->text(), QStringLiteral("2"));
    fecha(e);
}

// With no rows, cmd_gravar only warns, and nothing is saved.
TEST_F(FrmConvReferencia, NoRowsAndBadFolder) {
    auto e = abre(QByteArray());
    ASSERT_TRUE(e);
    filho<QPushButton>(e, "cmd_gravar")->click();
    ASSERT_EQ(ui.mensagens.size(), 1u);
    EXPECT_EQ(ui.mensagens[0].texto,
              QStringLiteral("Este ficheiro não será guardado.\nFicheiro sem registos!"));
    EXPECT_EQ(ui.mensagens[0].titulo, QStringLiteral("Atenção"));
    fecha(e);

    e = abre(linha_ref("00000000000000000012"));
    filho<QPushButton>(e, "cmd_gravar")->click();
    // The queued answer stands for the folder the browse dialog returns; a missing folder is
    // refused with a message.
    ui.ficheiros.push_back(app("nao_existe"));
    filho<QPushButton>(e, "cmd_browse")->click();
    EXPECT_EQ(ultimo_de(ui.textos()),
              QStringLiteral("Não é possível gravar o ficheiro, local escolhido inexistente!"));
    fecha(e);
}

// Each screen copies the file to a working file of its own, so closing one leaves the other's copy
// in place.
TEST_F(FrmConvReferencia, TwoConvertersOnTheSameFileHaveTheirOwnWorkingCopies) {
    auto a = abre(linha_ref("00000000000000000012"));
    auto b = abre_frm_convReferencia(app("TRANSFER/REFERENC/refs.txt"));
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->copia_trabalho(), b->copia_trabalho());
    fecha(a);
    EXPECT_TRUE(QFile::exists(b->copia_trabalho()));
    QPointer<frm_convReferencia> pb(b);
    fecha(pb);
}

TEST_F(FrmConvReferencia, ShortLineKeepsTheRowsBefore) {
    QByteArray curta = linha_ref("00000000000000000034");
    // Removing one character of the prefix leaves 59 before the CR LF. Only the earlier row is
    // loaded, with the format message shown once.
    curta.remove(5, 1); // 59 characters
    auto e = abre(linha_ref("00000000000000000012") + curta);
    ASSERT_TRUE(e);
    EXPECT_EQ(ui.textos(),
              QStringList{QStringLiteral("O Ficheiro de Referências não tem um formato válido!")});
    EXPECT_EQ(filho<app::GrelhaMarcavel>(e, "GridRef")->linhas(), 1);
    fecha(e);
}

} // namespace
} // namespace quorvel::sdd
