/*
 * Exercises the file validation screen and the file chooser used by maintenance operations. Tests
 * write a file, queue its path as the dialog answer and call escolhe_e_valida, which returns a
 * guarded pointer to the screen, null when the file is refused or the screen has closed. Checks
 * read widget texts, button visibility, recorded messages and the active-window code in shared app
 * state, which is set while the screen is open and cleared once it is gone. The last group runs
 * frm_selfic over a table of operations, each with its own folder and outcome.
 */
#include "support/FicheirosTeste.h"
#include "support/Fixture.h"

#include "app/Estado.h"
#include "main/frm_Utilitarios.h"
#include "banking/Tabelas.h"
#include "files/ui/frm_selfic.h"
#include "sdd/ui/frm_validacao.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

using namespace quorvel;
using quorvel::testes::QuorvelTest;

namespace {

class FrmValidacao : public QuorvelTest {
protected:
    void SetUp() override {
        QuorvelTest::SetUp();
        banking::carrega_tabelas();
    }
    // Chooses the file through the screen's own path, as "Validação de Ficheiros" does.
    QPointer<sdd::frm_validacao> valida(const QByteArray& bytes) {
        escreve(app("TRANSFER/FORNECED/ordem.for"), bytes);
        ui.ficheiros.push_back(app("TRANSFER/FORNECED/ordem.for"));
        return sdd::escolhe_e_valida(nullptr, true);
    }
    // Searches recursively by object name and type; returns null when no such child exists.
    template <class T> T* filho(QWidget* w, const char* nome) { return w->findChild<T*>(QLatin1String(nome)); }
    bool visivel(QWidget* w, const char* nome) { return filho<QWidget>(w, nome)->isVisibleTo(w); }
};

TEST_F(FrmValidacao, ValidFile) {
    auto ecra = valida(testes::ficheiro_ps2(3));
    ASSERT_TRUE(ecra);
    // For a valid file the only message is the PS2-or-EAN notice, titled Informação.
    EXPECT_EQ(ui.textos(), QStringList{QStringLiteral("Atenção - só válido para ficheiros PS2 ou EAN.")});
    EXPECT_EQ(ui.mensagens[0].titulo, QStringLiteral("Informação"));
    EXPECT_EQ(ui.dialogos.at(0).pasta, app("TRANSFER"));
    // The screen puts its code in shared state while open; the test expects it cleared again once
    // the screen is gone.
    EXPECT_EQ(app::estado().janela_activa, QStringLiteral("043"));
    EXPECT_EQ(filho<QLineEdit>(ecra, "txt_tipo")->text(), QStringLiteral("PS2"));
    // For a valid file the declared total and the computed sum show the same text.
    EXPECT_EQ(filho<QLineEdit>(ecra, "txt_importancia_total")->text(),
              filho<QLineEdit>(ecra, "txt_soma_importancias")->text());
    EXPECT_EQ(filho<QLineEdit>(ecra, "txt_reg")->text(), QStringLiteral("3"));
    EXPECT_EQ(filho<QListWidget>(ecra, "lst_erros")->count(), 0);
    // A clean file shows OK and exit and hides the errors and cancel buttons.
    EXPECT_TRUE(visivel(ecra, "cmd_ok"));
    EXPECT_TRUE(visivel(ecra, "cmd_sair"));
    EXPECT_FALSE(visivel(ecra, "cmd_erros"));
    EXPECT_FALSE(visivel(ecra, "cmd_cancelar"));
    captura(ecra, QStringLiteral("frm_validacao_valido"));
    filho<QPushButton>(ecra, "cmd_sair")->click();
    // Sair queues the screen's deletion, and the flush carries it out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ecra.isNull());
    EXPECT_EQ(app::estado().janela_activa, QString());
}

TEST_F(FrmValidacao, FaultyDetailsOnly) {
    QByteArray f = testes::ficheiro_ps2(3);
    // Records are 82 bytes with their line end, as the chop in the next test also relies on. So 82
    // + 17 = 99 is byte 17 of the second record, the first detail, matching "Registo :  2" below.
    f[82 + 17] = 'X'; // account of the first detail
    auto ecra = valida(f);
    ASSERT_TRUE(ecra);
    // Only the opening notice: a faulty detail is not a grave error.
    EXPECT_EQ(ui.mensagens.size(), 1u); // no "Ficheiro com erros graves"
    EXPECT_TRUE(visivel(ecra, "cmd_erros"));
    EXPECT_FALSE(visivel(ecra, "cmd_ok"));
    filho<QPushButton>(ecra, "cmd_erros")->click();
    auto* lista = filho<QListWidget>(ecra, "lst_erros");
    // At least the record heading and one error line below it.
    ASSERT_GE(lista->count(), 2);
    EXPECT_EQ(lista->item(0)->text(), QStringLiteral("Registo :  2"));
    captura(ecra, QStringLiteral("frm_validacao_erros"));
    ecra->close();
}

TEST_F(FrmValidacao, GraveErrors) {
    QByteArray f = testes::ficheiro_ps2(2);
    // Removing the last 82 bytes drops the trailer record, which the screen treats as a grave
    // error.
    f.chop(82); // no trailer
    auto ecra = valida(f);
    ASSERT_TRUE(ecra);
    EXPECT_TRUE(ui.textos().contains(QStringLiteral("Ficheiro com erros graves")));
    EXPECT_TRUE(visivel(ecra, "cmd_erros"));
    EXPECT_TRUE(visivel(ecra, "cmd_sair"));
    ecra->close();
}

TEST_F(FrmValidacao, AnotherFileOnTheSameScreen) {
    auto ecra = valida(testes::ficheiro_ps2(1));
    ASSERT_TRUE(ecra);
    // The closed dialog leaves the screen on its previous file.
    ui.ficheiros.push_back(QString()); // dialog closed: nothing happens
    filho<QPushButton>(ecra, "cmd_novo")->click();
    EXPECT_EQ(filho<QLineEdit>(ecra, "txt_ficheiro")->text(), app("TRANSFER/FORNECED/ordem.for"));

    // An EAN file: validated on the same screen, without the PS2 totals.
    app::estado().id_cred_empresa = QStringLiteral("123456");
    escreve(app("TRANSFER/EAN/aut.ean"),
            "11234560035000112345678901480000007772600000000000000000000T\r\n"
            "11234560035000112345678901489876543213600000000000987654321P\r\n");
    ui.ficheiros.push_back(app("TRANSFER/EAN/aut.ean"));
    filho<QPushButton>(ecra, "cmd_novo")->click();
    ASSERT_TRUE(ecra);
    EXPECT_EQ(filho<QLineEdit>(ecra, "txt_tipo")->text(), QStringLiteral("EAN"));
    // EAN files have no PS2 totals, so the totals panel is hidden.
    EXPECT_FALSE(visivel(ecra, "pnl_totais"));
    // On failure, prints the recorded messages to help diagnosis.
    EXPECT_TRUE(visivel(ecra, "cmd_ok")) << ui.textos().join(u'|').toStdString();
    EXPECT_EQ(filho<QListWidget>(ecra, "lst_erros")->count(), 0);
    captura(ecra, QStringLiteral("frm_validacao_ean"));
    ecra->close();
}

// The file could not be checked: the screen says why and closes, with no counters left
// standing as if they were the file's verdict.
TEST_F(FrmValidacao, WorkingFolderThatCannotBeWrittenClosesWithoutAVerdict) {
    QDir(app("TMP")).removeRecursively();
    // A plain file now has the working folder's name, so the folder cannot be created or written
    // to.
    escreve(app("TMP"), "não é uma pasta");
    QPointer<sdd::frm_validacao> ecra = valida(testes::ficheiro_ps2(2));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ecra.isNull());
    // The opening notice and the write error, with no grave-error verdict between them.
    ASSERT_EQ(ui.textos().size(), 2);
    EXPECT_TRUE(ultimo_de(ui.textos()).startsWith(QStringLiteral("Não é possível escrever na pasta de trabalho")));
    EXPECT_FALSE(ui.textos().contains(QStringLiteral("Ficheiro com erros graves")));
    EXPECT_EQ(app::estado().janela_activa, QString());
}

TEST_F(FrmValidacao, UnrecognisedFileIsRefused) {
    // A single 21-character line matches no known format, so no screen is returned.
    EXPECT_TRUE(valida("ABCDEFGHIJKLMNOPQRSTU\r\n").isNull());
    EXPECT_EQ(ultimo_de(ui.textos()), QStringLiteral("O ficheiro seleccionado tem um formato que não pode ser validado"));
}

// "Cancelar" is pressed from the validation's own progress (the first time the screen lets
// events run), never after a time, so that a fast build cannot finish first.
TEST_F(FrmValidacao, CancelStopsTheValidation) {
    // Enough detail records that validation is still running when Cancel is pressed.
    const int detalhes = 100000;
    escreve(app("TRANSFER/grande.for"), testes::ficheiro_ps2(detalhes));
    ui.ficheiros.push_back(app("TRANSFER/grande.for"));
    bool clicado = false;
    QTimer vigia;
    // Runs on every event-loop pass during validation and clicks the first visible cancel button
    // once. The clicado flag prevents a second click.
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* b = w->findChild<QPushButton*>(QStringLiteral("cmd_cancelar")); b && b->isVisible() && !clicado) {
                clicado = true;
                b->click();
            }
    });
    vigia.start(0);
    QPointer<sdd::frm_validacao> ecra = sdd::escolhe_e_valida(nullptr, false);
    // Stopped once the call returns, so it cannot click anything afterwards.
    vigia.stop();
    ASSERT_TRUE(clicado);
    ASSERT_TRUE(ecra);
    ASSERT_NE(ecra->contexto(), nullptr);
    // Fewer correct records than details shows that validation stopped early.
    EXPECT_LT(ecra->contexto()->registos_correctos, detalhes);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ecra.isNull());
    ASSERT_FALSE(ui.textos().isEmpty());
    EXPECT_EQ(ultimo_de(ui.textos()), QStringLiteral("Validação cancelada"));
}

} // namespace

namespace {

class FrmSelfic : public QuorvelTest {};

TEST_F(FrmSelfic, FolderByOperationAndItsMessages) {
    // One operation: its folder, the file bytes, whether the chooser returns the path, and the
    // single expected message, or null for none.
    struct Caso {
        files::FicheiroManutencao tipo;
        const char* pasta;
        QByteArray bytes;
        bool aberto;
        const char* mensagem;
    };
    // Produces 1 + 58 + 2 = 61 bytes, which the salaries chooser refuses as under its minimum
    // size.
    const QByteArray ean61 = "1" + QByteArray(58, '0') + "\r\n";
    const Caso casos[] = {
        {files::FicheiroManutencao::Pagamentos, "TRANSFER/FORNECED", quorvel::testes::ficheiro_ps2(1), true,
         nullptr},
        {files::FicheiroManutencao::Salarios, "TRANSFER/SALARIOS", ean61, false,
         "O ficheiro não têm o tamanho mínimo"},
        {files::FicheiroManutencao::Cobrancas, "TRANSFER/COBRANCA", "curto\r\n", false,
         "Não é conhecido o formato do ficheiro"},
    };
    for (const auto& c : casos) {
        ui.mensagens.clear();
        ui.dialogos.clear();
        const QString f = app(c.pasta) + QStringLiteral("/f.dat");
        escreve(f, c.bytes);
        ui.ficheiros.push_back(f);
        // The chooser returns the path when it accepts the file and an empty string otherwise.
        EXPECT_EQ(files::frm_selfic(c.tipo), c.aberto ? f : QString()) << c.pasta;
        EXPECT_EQ(ui.dialogos.at(0).pasta, app(c.pasta));
        if (c.mensagem)
            EXPECT_EQ(ui.textos(), QStringList{QString::fromUtf8(c.mensagem)});
        else
            EXPECT_TRUE(ui.mensagens.empty());
    }
    ui.mensagens.clear();
    ui.ficheiros.push_back(QString()); // cancelled
    // A cancelled dialog returns empty and shows no message.
    EXPECT_TRUE(files::frm_selfic(files::FicheiroManutencao::Pagamentos).isEmpty());
    EXPECT_TRUE(ui.mensagens.empty());
}

} // namespace
