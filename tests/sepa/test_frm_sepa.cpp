#include "parties/TerceirosTeste.h"

#include "app/Estado.h"
#include "main/frm_Utilitarios.h"
#include "orders/ui/frm_manut_ficheiros.h"
#include "sepa/ui/frm_sepa.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace quorvel;
using quorvel::testes::TerceirosTest;

namespace {

QByteArray fixture(const char* relativo) {
    QFile f(QStringLiteral(QUORVEL_TEST_DATA) + u'/' + QLatin1String(relativo));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class FrmSepa : public TerceirosTest {
protected:
    void SetUp() override {
        TerceirosTest::SetUp();
        define_id_cred(QStringLiteral("123456"));
        app::estado().id_cred_empresa = QStringLiteral("123456");
    }
    template <class W> static W* filho(QWidget* w, const char* nome) {
        auto* f = w->findChild<W*>(QLatin1String(nome));
        EXPECT_NE(f, nullptr) << nome;
        return f;
    }
    static QStringList linhas(QWidget* w) {
        QStringList l;
        auto* lista = filho<QListWidget>(w, "lst_relatorio");
        for (int i = 0; i < lista->count(); ++i)
            l << lista->item(i)->text();
        return l;
    }
};

// A supplier file is prepared as soon as it is taken: the report is listed, "&Gravar" writes
// the checked message beside the file; a change of the data asks for a new preparation, and
// an existing file is replaced only on Yes (No is the default).
TEST_F(FrmSepa, PreparesShowsTheReportAndWritesBesideTheFile) {
    const QString ps2 = app(QStringLiteral("TRANSFER/FORNECED/261214001.for"));
    escreve(ps2, fixture("ordens/fornecedores.for"));
    std::unique_ptr<sepa::frm_sepa> ecra(new sepa::frm_sepa);
    ecra->show();
    ecra->usa_ficheiro(ps2);
    captura(ecra.get(), QStringLiteral("sepa_preparado"));
    auto* gravar = filho<QPushButton>(ecra.get(), "cmd_gravar");
    EXPECT_TRUE(gravar->isEnabled());
    EXPECT_TRUE(
        filho<QLabel>(ecra.get(), "lbl_resumo")
            ->text()
            .startsWith(QStringLiteral("Mensagem pain.001.001.03 com 2 transacções, total 1000012,51 EUR.")));
    EXPECT_TRUE(linhas(ecra.get())
                    .contains(QStringLiteral(
                        "Sem BIC: o banco da empresa é identificado só pelo IBAN (NOTPROVIDED)")));
    EXPECT_EQ(filho<QLineEdit>(ecra.get(), "txt_destino")->text(), ps2 + QStringLiteral(".xml"));

    // A BIC typed: the shown report no longer holds until prepared again.
    QTest::keyClicks(filho<QLineEdit>(ecra.get(), "txt_bic"), QStringLiteral("bankptpl"));
    EXPECT_FALSE(gravar->isEnabled());
    filho<QPushButton>(ecra.get(), "cmd_preparar")->click();
    EXPECT_TRUE(gravar->isEnabled());
    EXPECT_FALSE(linhas(ecra.get()).join(u'\n').contains(QStringLiteral("Sem BIC")));

    gravar->click();
    QFile escrito(ps2 + QStringLiteral(".xml"));
    ASSERT_TRUE(escrito.open(QIODevice::ReadOnly));
    EXPECT_EQ(escrito.readAll(), ecra->exportacao().xml());
    EXPECT_TRUE(ultimo_de(ui.textos()).startsWith(QStringLiteral("Ficheiro SEPA gravado.")));

    // Written again: the question defaults to No, and No keeps the file.
    escreve(ps2 + QStringLiteral(".xml"), "anterior");
    ui.respostas.push_back(app::Resposta::Nao);
    gravar->click();
    EXPECT_TRUE(ui.mensagens.back().nao_por_omissao);
    EXPECT_EQ(le(ps2 + QStringLiteral(".xml")), QByteArray("anterior"));
}

// A collection file needs the mandates' signature date: the refusal is listed and nothing can
// be written until the date is given; a faulty file lists its validation errors.
TEST_F(FrmSepa, RefusalsAreListedAndNothingCanBeWritten) {
    const QString cob = app(QStringLiteral("TRANSFER/COBRANCA/261214001.cob"));
    escreve(cob, fixture("ordens/cobrancas.cob"));
    std::unique_ptr<sepa::frm_sepa> ecra(new sepa::frm_sepa);
    ecra->show();
    ecra->usa_ficheiro(cob);
    auto* gravar = filho<QPushButton>(ecra.get(), "cmd_gravar");
    EXPECT_FALSE(gravar->isEnabled());
    EXPECT_TRUE(primeiro_de(linhas(ecra.get())).startsWith(QStringLiteral("Indique a data de assinatura")));
    QTest::keyClicks(filho<QLineEdit>(ecra.get(), "txt_data_assinatura"), QStringLiteral("2020-05-04"));
    filho<QComboBox>(ecra.get(), "cbo_sequencia")->setCurrentIndex(1);
    filho<QPushButton>(ecra.get(), "cmd_preparar")->click();
    captura(ecra.get(), QStringLiteral("sepa_cobrancas"));
    EXPECT_TRUE(gravar->isEnabled());
    EXPECT_EQ(ecra->exportacao().conversao().documento.sequencia, QStringLiteral("FRST"));
    EXPECT_TRUE(filho<QLabel>(ecra.get(), "lbl_resumo")->text().contains(QStringLiteral("pain.008.001.02")));

    QByteArray errado = fixture("ordens/fornecedores.for");
    errado[82 + 28] = '9';
    const QString mau = app(QStringLiteral("TRANSFER/FORNECED/mau.for"));
    escreve(mau, errado);
    ecra->usa_ficheiro(mau);
    EXPECT_FALSE(gravar->isEnabled());
    const QStringList l = linhas(ecra.get());
    ASSERT_GE(l.size(), 2);
    EXPECT_TRUE(l[0].startsWith(QStringLiteral("O ficheiro não passa a validação PS2")));
    EXPECT_TRUE(l.join(u'\n').contains(QStringLiteral("NIB incorrecto."))) << l.join(u'\n').toStdString();
}

// The main window's entry opens the screen on the file chosen in TRANSFER; after the editor
// writes a file the export is offered with No as the default, and Yes opens the screen on it.
TEST_F(FrmSepa, MainWindowEntryAndTheOfferAfterAFileIsWritten) {
    arranque::frm_Utilitarios w;
    ASSERT_TRUE(w.carrega());
    const QString ps2 = app(QStringLiteral("TRANSFER/FORNECED/261214001.for"));
    escreve(ps2, fixture("ordens/fornecedores.for"));
    const auto ecras = [] {
        QList<sepa::frm_sepa*> l;
        for (QWidget* j : QApplication::topLevelWidgets())
            if (auto* s = qobject_cast<sepa::frm_sepa*>(j); s && s->isVisible())
                l << s;
        return l;
    };

    ui.ficheiros.push_back(ps2);
    w.findChild<QAction*>(QStringLiteral("mnu_exportar_sepa"))->trigger();
    ASSERT_EQ(ecras().size(), 1);
    EXPECT_EQ(ui.dialogos.back().pasta, app(QStringLiteral("TRANSFER")));
    EXPECT_TRUE(ecras().first()->exportacao().pronta());
    ecras().first()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ui.ficheiros.push_back(ps2);
    w.findChild<QAction*>(QStringLiteral("mnu_manut_fornecedores"))->trigger();
    auto* editor = [] {
        for (QWidget* j : QApplication::topLevelWidgets())
            if (auto* e = qobject_cast<orders::frm_manut_ficheiros*>(j))
                return e;
        return static_cast<orders::frm_manut_ficheiros*>(nullptr);
    }();
    ASSERT_NE(editor, nullptr);
    const size_t antes = ui.mensagens.size();
    ui.respostas.push_back(app::Resposta::Nao);
    emit editor->ficheiro_gravado(ps2);
    ASSERT_EQ(ui.mensagens.size(), antes + 1);
    EXPECT_EQ(ui.mensagens.back().texto, QStringLiteral("Pretende gerar também o ficheiro SEPA (XML)?"));
    EXPECT_TRUE(ui.mensagens.back().nao_por_omissao);
    EXPECT_TRUE(ecras().isEmpty());
    ui.respostas.push_back(app::Resposta::Sim);
    emit editor->ficheiro_gravado(ps2);
    ASSERT_EQ(ecras().size(), 1);
    EXPECT_EQ(ecras().first()->findChild<QLineEdit*>(QStringLiteral("txt_destino"))->text(),
              ps2 + QStringLiteral(".xml"));
    ecras().first()->close();
    editor->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
