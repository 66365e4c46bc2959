// Several screens open at once, as a user keeps them: each screen keeps its own current action
// and the company it was opened for, and the active company changes only once the data
// screens of the present one are closed.

#include "db/BaseEmpresas.h"
#include "support/Ecras.h"

#include "app/CodigosEcra.h"
#include "app/Texto.h"
#include "app/ui/GrelhaMarcavel.h"
#include "app/ui/Servicos.h"
#include "banking/Nib.h"
#include "banking/ui/frm_ManutConta.h"
#include "db/Contas.h"
#include "db/EmpresaActiva.h"
#include "db/ui/frm_ManutEmpr.h"
#include "files/RegistoPS2.h"
#include "main/frm_Utilitarios.h"
#include "orders/ui/frm_rec_ord_pag.h"
#include "parties/Terceiros.h"
#include "parties/ui/frm_manforn.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

using namespace quorvel;
using namespace quorvel::testes;
using app::Resposta;

namespace {

const QString ja_existe = QStringLiteral("Código já existente, atribua um código novo.");
const QString pretende_gravar = QStringLiteral("Pretende gravar ?");

class IndependentScreens : public BaseEmpresas {
protected:
    void TearDown() override {
        // Screens still open go without their closing questions.
        for (const QString& codigo : {app::codigo_ecra::fornecedores, app::codigo_ecra::ordens_fornecedores})
            delete app::ecra_dados(codigo);
        m_principal.reset();
        limpa();
        BaseEmpresas::TearDown();
    }

    // The main window as the program starts it, over the companies already in the database.
    arranque::frm_Utilitarios& principal() {
        if (!m_principal) {
            m_principal = std::make_unique<arranque::frm_Utilitarios>();
            EXPECT_TRUE(m_principal->carrega());
            m_principal->show();
        }
        return *m_principal;
    }
    void menu(const char* nome) {
        auto* a = principal().findChild<QAction*>(QLatin1String(nome));
        ASSERT_NE(a, nullptr) << nome;
        a->trigger();
    }
    // Screens closed by now are gone.
    static void limpa() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    db::frm_ManutEmpr* empresas() { return principal().findChild<db::frm_ManutEmpr*>(); }
    banking::frm_ManutConta* contas() { return principal().findChild<banking::frm_ManutConta*>(); }
    static parties::EcraTerceiros* fornecedores() {
        return qobject_cast<parties::EcraTerceiros*>(app::ecra_dados(app::codigo_ecra::fornecedores));
    }
    static orders::EcraOrdem* ordem() {
        return qobject_cast<orders::EcraOrdem*>(app::ecra_dados(app::codigo_ecra::ordens_fornecedores));
    }

    static void clica(QWidget* w, const char* nome) { filho<QPushButton>(w, nome)->click(); }
    static QLineEdit* campo(QWidget* w, const char* nome) { return filho<QLineEdit>(w, nome); }
    static QString painel(QWidget* w) {
        return w->findChild<QStackedWidget*>()->currentWidget()->objectName();
    }
    // A click on a row of a list, as the user makes it.
    static void marca(app::GrelhaMarcavel* g, int linha) {
        const QModelIndex i = g->model()->index(linha, 1);
        g->scrollTo(i);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
    }
    static QStringList coluna(app::GrelhaMarcavel* g, int c) {
        QStringList l;
        for (int i = 0; i < g->linhas(); ++i)
            l << g->valor(i, c);
        return l;
    }
    // A click on the text of a company's line, which ticks it.
    static void clica_empresa(db::frm_ManutEmpr* e, int linha) {
        auto* lista = filho<QTreeWidget>(e, "lst_empresas");
        const QRect r = lista->visualItemRect(lista->topLevelItem(linha));
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {},
                          QPoint(r.center().x() + r.width() / 4, r.center().y()));
    }
    static int empresa_ticada(db::frm_ManutEmpr* e) {
        auto* lista = filho<QTreeWidget>(e, "lst_empresas");
        for (int i = 0; i < lista->topLevelItemCount(); ++i)
            if (lista->topLevelItem(i)->checkState(0) == Qt::Checked)
                return i;
        return -1;
    }

    // A supplier that passes every check.
    static parties::Registo registo(const QString& codigo, const QString& nome, const QString& montante) {
        parties::Registo r;
        r.codigo = codigo;
        r.nome = nome;
        r.importancia = montante;
        r.banco = QStringLiteral("0035");
        r.balcao = QStringLiteral("0001");
        r.conta = QStringLiteral("12345678901");
        r.chdgt = banking::calcula_nib(r.banco + r.balcao + r.conta);
        return r;
    }
    void fornecedor(const QString& empresa, const QString& codigo, const QString& nome,
                    const QString& montante = QStringLiteral("10")) {
        db::clsBaseDados bd;
        ASSERT_TRUE(bd.AbrirSemAviso(app::estado().base_dados_terminal));
        ASSERT_TRUE(parties::grava_registo(bd, parties::tabela_fornecedores(), empresa.toLongLong(),
                                           registo(codigo, nome, montante), QString())
                        .gravado);
    }
    // An ordering account of the company in the network's bank.
    void conta(const QString& empresa, const QString& numero) {
        db::clsBaseDados bd;
        ASSERT_TRUE(bd.AbrirSemAviso(app::estado().base_dados_terminal));
        const QString ck = banking::calcula_nib(QStringLiteral("09010000") + numero);
        ASSERT_EQ(db::GRAVA_CONTA(bd, QStringLiteral("INSERIR"), empresa,
                                  {QStringLiteral("0901"), QStringLiteral("0000"), numero, ck}),
                  1);
    }
    // The suppliers screen's record panel filled with r.
    static void preenche(QWidget* f, const parties::Registo& r) {
        campo(f, "slb_manforn_codigo")->setText(r.codigo);
        campo(f, "slb_manforn_nome")->setText(r.nome);
        campo(f, "slb_manforn_importancia")->setText(r.importancia);
        campo(f, "slb_manforn_banco")->setText(r.banco);
        campo(f, "slb_manforn_balcao")->setText(r.balcao);
        campo(f, "slb_manforn_conta")->setText(r.conta);
        campo(f, "slb_manforn_ckdg")->setText(r.chdgt);
    }
    // A line typed on the order screen's line panel, not written back to the suppliers.
    void nova_linha(QWidget* o, const QString& codigo, const QString& montante) {
        clica(o, "cmd_inserir_recpag");
        campo(o, "slb_recpag_codigo")->setText(codigo);
        campo(o, "slb_recpag_banco")->setText(QStringLiteral("0035"));
        campo(o, "slb_recpag_balcao")->setText(QStringLiteral("0001"));
        campo(o, "slb_recpag_conta")->setText(QStringLiteral("00000000001"));
        campo(o, "slb_recpag_ckdg")->setText(banking::calcula_nib(QStringLiteral("0035000100000000001")));
        campo(o, "slb_recpag_importancia")->setText(montante);
        ui.respostas.push_back(Resposta::Nao);
        clica(o, "cmd_ok_linha_recpag");
    }
    static app::GrelhaMarcavel* linhas_ordem(QWidget* o) {
        return filho<app::GrelhaMarcavel>(o, "gd_recpag");
    }

    std::unique_ptr<arranque::frm_Utilitarios> m_principal;
};

// The active company with its creditor identification; "Inserir" on the companies screen,
// then an account changed (and the change cancelled) on the accounts screen: "&Ok" inserts
// the new company and leaves the active one as it was.
TEST_F(IndependentScreens, ACompanyInsertedWhileTheAccountsScreenChangesAnAccount) {
    SO_FICHEIRO("the Activa flags are the active company only on a local file");
    const QString alfa = empresa(QStringLiteral("Alfa Comércio Lda"), QStringLiteral("123456"), true);
    conta(alfa, QStringLiteral("00012345678"));
    menu("mnu_manut_empresas");
    db::frm_ManutEmpr* e = empresas();
    ASSERT_NE(e, nullptr);
    clica(e, "cmd_inserir");
    escreve_teclas(campo(e, "txt_designacao"), QStringLiteral("Beta SA"));

    menu("mnu_manut_contas");
    banking::frm_ManutConta* c = contas();
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(e->isVisible());
    marca(filho<app::GrelhaMarcavel>(c, "grd_contas"), 0);
    clica(c, "cmd_alterar");
    ASSERT_EQ(painel(c), QStringLiteral("pnl_criar_contas"));
    clica(c, "cmd_cancelar");
    clica(c, "cmd_sair");

    clica(e, "cmd_ok");
    EXPECT_EQ(
        linhas(QStringLiteral("select DesignacaoEmpr, Id_Cred, Activa from empresas order by CodigoEmpr")),
        (QStringList{QStringLiteral("Alfa Comércio Lda|123456|0"), QStringLiteral("Beta SA|Null|1")}));
    EXPECT_EQ(painel(e), QStringLiteral("pnl_empresas"));
}

// "Inserir" of a code already taken on the suppliers screen, "&Alterar" on the companies
// screen (cancelled or not): the insertion stays an insertion and is refused.
TEST_F(IndependentScreens, ACompanyChangeDoesNotTurnASupplierInsertionIntoAnOverwrite) {
    const QString alfa = empresa(QStringLiteral("Alfa"), QStringLiteral("Null"), true);
    fornecedor(alfa, QStringLiteral("F1"), QStringLiteral("Original"));
    for (const bool cancelada : {true, false}) {
        SCOPED_TRACE(cancelada ? "Alterar cancelled" : "Alterar left open");
        ui.mensagens.clear();
        menu("mnu_manut_empresas");
        menu("mnu_fornecedores");
        db::frm_ManutEmpr* e = empresas();
        QPointer<parties::EcraTerceiros> f = fornecedores();
        ASSERT_TRUE(e && f);
        clica(f, "cmd_inserir_manforn");
        preenche(f, registo(QStringLiteral("F1"), QStringLiteral("Outro"), QStringLiteral("20")));
        clica(e, "cmd_alterar");
        ASSERT_EQ(painel(e), QStringLiteral("fram_empresa"));
        if (cancelada)
            clica(e, "cmd_cancelar");
        clica(f, "cmd_ok_inser_manforn");
        EXPECT_EQ(ui.textos(), QStringList{ja_existe});
        EXPECT_EQ(painel(f), QStringLiteral("Frame3D3"));
        EXPECT_EQ(linhas(QStringLiteral("select nome from fornecedores")),
                  QStringList{QStringLiteral("Original")});
        if (!cancelada)
            clica(e, "cmd_cancelar");
        f->close();
        limpa();
    }
}

// Line 001 opened for a change on the order screen, "Inserir" on the companies screen: "&Ok"
// of the line panel changes line 001 instead of appending a line.
TEST_F(IndependentScreens, ALineOpenedForAChangeStaysAChange) {
    empresa(QStringLiteral("Alfa"), QStringLiteral("Null"), true);
    menu("mnu_manut_empresas");
    menu("mnu_criar_fornecedores");
    db::frm_ManutEmpr* e = empresas();
    orders::EcraOrdem* o = ordem();
    ASSERT_TRUE(e && o);
    nova_linha(o, QStringLiteral("A"), QStringLiteral("10"));
    marca(linhas_ordem(o), 0);
    clica(o, "cmd_alterar_recpag");
    campo(o, "slb_recpag_importancia")->setText(QStringLiteral("99"));
    clica(e, "cmd_inserir");
    ui.respostas.push_back(Resposta::Nao); // not written back to the suppliers
    clica(o, "cmd_ok_linha_recpag");
    EXPECT_EQ(coluna(linhas_ordem(o), 0), QStringList{QStringLiteral("001")});
    EXPECT_EQ(coluna(linhas_ordem(o), 4), QStringList{QStringLiteral("99,00")});
}

// An insertion pending on the suppliers screen and a line change pending on an order screen,
// opened in either order: each "&Ok" does its own screen's action.
TEST_F(IndependentScreens, APendingInsertionAndALineChangeKeepTheirOwnActions) {
    const QString alfa = empresa(QStringLiteral("Alfa"), QStringLiteral("Null"), true);
    fornecedor(alfa, QStringLiteral("F1"), QStringLiteral("Original"));
    db::aplica_empresa_activa({true, alfa, QStringLiteral("Alfa"), QString()});
    for (const bool insercao_primeiro : {true, false}) {
        SCOPED_TRACE(insercao_primeiro ? "insertion first" : "line change first");
        parties::frm_manforn f;
        f.show();
        orders::frm_rec_ord_pag o;
        o.show();
        nova_linha(&o, QStringLiteral("A"), QStringLiteral("10"));
        const auto insere = [&] {
            clica(&f, "cmd_inserir_manforn");
            preenche(&f, registo(QStringLiteral("F1"), QStringLiteral("Outro"), QStringLiteral("20")));
        };
        const auto altera = [&] {
            marca(linhas_ordem(&o), 0);
            clica(&o, "cmd_alterar_recpag");
            campo(&o, "slb_recpag_importancia")->setText(QStringLiteral("99"));
        };
        if (insercao_primeiro) {
            insere();
            altera();
        } else {
            altera();
            insere();
        }
        ui.mensagens.clear();
        clica(&f, "cmd_ok_inser_manforn");
        EXPECT_EQ(ui.textos(), QStringList{ja_existe});
        EXPECT_EQ(linhas(QStringLiteral("select nome from fornecedores")),
                  QStringList{QStringLiteral("Original")});
        ui.respostas.push_back(Resposta::Nao);
        clica(&o, "cmd_ok_linha_recpag");
        EXPECT_EQ(coluna(linhas_ordem(&o), 4), QStringList{QStringLiteral("99,00")});
    }
}

// Ticking another company with the suppliers screen open closes that screen first (it asks
// nothing: it holds no unsaved lines); opened again it shows the new company's suppliers, and
// "&Eliminar" deletes that company's supplier, not the other one's of the same code.
TEST_F(IndependentScreens, TickingAnotherCompanyClosesTheSuppliersScreenFirst) {
    SO_FICHEIRO("the Activa flags are the active company only on a local file");
    const QString alfa = empresa(QStringLiteral("Alfa"), QStringLiteral("Null"), true);
    const QString beta = empresa(QStringLiteral("Beta"), QStringLiteral("Null"), false);
    fornecedor(alfa, QStringLiteral("X1"), QStringLiteral("De Alfa"));
    fornecedor(beta, QStringLiteral("X1"), QStringLiteral("De Beta"));
    menu("mnu_manut_empresas");
    menu("mnu_fornecedores");
    db::frm_ManutEmpr* e = empresas();
    QPointer<parties::EcraTerceiros> f = fornecedores();
    ASSERT_TRUE(e && f);
    EXPECT_EQ(coluna(filho<app::GrelhaMarcavel>(f, "tbl_manforn"), 2),
              QStringList{QStringLiteral("De Alfa")});

    clica_empresa(e, 1);
    limpa();
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(app::estado().janela_activa, QString());
    EXPECT_EQ(linhas(QStringLiteral("select Activa from empresas order by CodigoEmpr")),
              (QStringList{QStringLiteral("0"), QStringLiteral("1")}));
    EXPECT_EQ(app::estado().codigo_empresa, beta);
    EXPECT_TRUE(ui.mensagens.empty()) << ui.textos().join(u'|').toStdString();

    menu("mnu_fornecedores");
    f = fornecedores();
    ASSERT_TRUE(f);
    auto* lista = filho<app::GrelhaMarcavel>(f, "tbl_manforn");
    EXPECT_EQ(coluna(lista, 2), QStringList{QStringLiteral("De Beta")});
    marca(lista, 0);
    ui.respostas.push_back(Resposta::Sim);
    clica(f, "cmd_eliminar_manforn");
    EXPECT_EQ(linhas(QStringLiteral("select codigo, codigoempr, nome from fornecedores")),
              QStringList{QStringLiteral("X1|") + alfa + QStringLiteral("|De Alfa")});
}

// An order composed from the active company's suppliers holds unsaved lines: ticking another
// company, or deleting this one, first asks "Pretende gravar ?". "Sim" keeps the order (to
// record it, as the active company's) and the company stays; "Não" drops it and the change
// goes ahead.
TEST_F(IndependentScreens, AnOrderWithLinesIsRecordedOrDroppedBeforeTheCompanyChanges) {
    SO_FICHEIRO("the Activa flags are the active company only on a local file");
    struct Caso {
        const char* nome;
        bool elimina;
        Resposta resposta;
    };
    const Caso casos[] = {
        {"tick, keep the order", false, Resposta::Sim},
        {"tick, drop the order", false, Resposta::Nao},
        {"delete, keep the order", true, Resposta::Sim},
        {"delete, drop the order", true, Resposta::Nao},
    };
    const QString conta_alfa = QStringLiteral("00011111111");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        m_principal.reset();
        limpa();
        executa(QStringLiteral("delete from contas"));
        executa(QStringLiteral("delete from fornecedores"));
        executa(QStringLiteral("delete from empresas"));
        const QString alfa = empresa(QStringLiteral("Alfa Lda"), QStringLiteral("Null"), true);
        const QString beta = empresa(QStringLiteral("Beta SA"), QStringLiteral("Null"), false);
        conta(alfa, conta_alfa);
        conta(beta, QStringLiteral("00022222222"));
        fornecedor(alfa, QStringLiteral("F1"), QStringLiteral("Fornecedor de Alfa"), QStringLiteral("25"));
        menu("mnu_manut_empresas");
        menu("mnu_criar_fornecedores");
        db::frm_ManutEmpr* e = empresas();
        QPointer<orders::EcraOrdem> o = ordem();
        ASSERT_TRUE(e && o);
        filho<QRadioButton>(o, "opt_todos_recpag")->click();
        ASSERT_EQ(coluna(linhas_ordem(o), 1), QStringList{QStringLiteral("F1")});

        ui.mensagens.clear();
        if (c.elimina) {
            ui.respostas.push_back(Resposta::Sim); // "Eliminação de Empresa"
            ui.respostas.push_back(c.resposta);
            clica(e, "cmd_eliminar");
        } else {
            ui.respostas.push_back(c.resposta);
            clica_empresa(e, 1);
        }
        limpa();
        EXPECT_TRUE(ui.textos().contains(pretende_gravar)) << ui.textos().join(u'|').toStdString();
        const bool fica = c.resposta == Resposta::Sim;
        EXPECT_EQ(o.isNull(), !fica);
        const QString empresas_depois =
            linhas(QStringLiteral("select DesignacaoEmpr, Activa from empresas order by CodigoEmpr"))
                .join(u',');
        if (fica) {
            EXPECT_EQ(empresas_depois, QStringLiteral("Alfa Lda|1,Beta SA|0"));
            EXPECT_EQ(app::estado().codigo_empresa, alfa);
            EXPECT_EQ(empresa_ticada(e), 0);
        } else if (c.elimina) {
            EXPECT_EQ(empresas_depois, QStringLiteral("Beta SA|0"));
            EXPECT_EQ(app::estado().codigo_empresa, QString());
        } else {
            EXPECT_EQ(empresas_depois, QStringLiteral("Alfa Lda|0,Beta SA|1"));
            EXPECT_EQ(app::estado().codigo_empresa, beta);
        }
        if (!fica)
            continue;

        // Kept: the order is recorded as the company it was composed for.
        ASSERT_EQ(painel(o), QStringLiteral("fram_ordenante_recpag"));
        EXPECT_EQ(campo(o, "txt_nome_recpag")->text(), QStringLiteral("Alfa Lda"));
        clica(o, "cmd_codope_recpag");
        clica(o, "cmd_ok_sel");
        clica(o, "cmd_nibs_recpag");
        auto* contas_ordem = filho<app::GrelhaMarcavel>(o, "gd_contas_recpag");
        ASSERT_EQ(coluna(contas_ordem, 3), QStringList{conta_alfa});
        marca(contas_ordem, 0);
        clica(o, "cmd_ok_contas_recpag");
        campo(o, "txt_data_recpag")->setText(QStringLiteral("2026-12-11"));
        clica(o, "cmd_ok_ordenante_recpag");
        ASSERT_EQ(painel(o), QStringLiteral("fram_gravar_recpag"));
        ui.respostas.push_back(Resposta::Nao); // "Pretende imprimir?"
        ui.respostas.push_back(Resposta::Nao); // the SEPA message too? No, its default
        clica(o, "cmd_ok_gravar_recpag");
        EXPECT_EQ(ultimo_de(ui.textos()), QStringLiteral("Pretende gerar também o ficheiro SEPA (XML)?"));
        EXPECT_TRUE(ui.mensagens.back().nao_por_omissao);
        const QDir pasta(app("TRANSFER/FORNECED"));
        const QStringList escritos = pasta.entryList({QStringLiteral("*.for")}, QDir::Files);
        ASSERT_EQ(escritos.size(), 1);
        const QByteArray cabecalho = le(pasta.filePath(escritos[0])).split('\r').value(0);
        const auto cab = files::le_cabecalho_ps2(cabecalho);
        EXPECT_EQ(cab.conta.toByteArray(), conta_alfa.toLatin1());
        EXPECT_EQ(cab.nome.toByteArray(), QByteArray("Alfa Lda").leftJustified(20, ' '));
        QFile::remove(pasta.filePath(escritos[0]));
    }
}

// Leaving the program with an order holding lines asks what leaving the order asks: "Sim"
// keeps the program, and the order screen, until the file is written; "Não" ends both.
TEST_F(IndependentScreens, LeavingTheProgramWaitsForAnOrderToBeRecorded) {
    const QString alfa = empresa(QStringLiteral("Alfa Lda"), QStringLiteral("Null"), true);
    fornecedor(alfa, QStringLiteral("F1"), QStringLiteral("Fornecedor de Alfa"), QStringLiteral("25"));
    for (const Resposta resposta : {Resposta::Sim, Resposta::Nao}) {
        SCOPED_TRACE(resposta == Resposta::Sim ? "keep" : "drop");
        m_principal.reset();
        limpa();
        menu("mnu_criar_fornecedores");
        QPointer<orders::EcraOrdem> o = ordem();
        ASSERT_TRUE(o);
        filho<QRadioButton>(o, "opt_todos_recpag")->click();
        ui.mensagens.clear();
        ui.respostas.push_back(resposta);
        principal().close();
        limpa();
        EXPECT_EQ(ui.textos(), QStringList{pretende_gravar});
        if (resposta == Resposta::Sim) {
            EXPECT_TRUE(principal().isVisible());
            ASSERT_FALSE(o.isNull());
            EXPECT_EQ(painel(o), QStringLiteral("fram_ordenante_recpag"));
            delete o.data();
        } else {
            EXPECT_FALSE(principal().isVisible());
            EXPECT_TRUE(o.isNull());
        }
    }
}

// Deleting the active company closes its suppliers screen before its rows go: an insertion
// pending there can no longer be saved without a company.
TEST_F(IndependentScreens, DeletingTheActiveCompanyClosesItsSuppliersScreen) {
    empresa(QStringLiteral("Alfa"), QStringLiteral("Null"), true);
    empresa(QStringLiteral("Beta"), QStringLiteral("Null"), false);
    menu("mnu_manut_empresas");
    menu("mnu_fornecedores");
    db::frm_ManutEmpr* e = empresas();
    QPointer<parties::EcraTerceiros> f = fornecedores();
    ASSERT_TRUE(e && f);
    clica(f, "cmd_inserir_manforn");
    preenche(f, registo(QStringLiteral("N1"), QStringLiteral("Novo"), QStringLiteral("5")));
    ui.respostas.push_back(Resposta::Sim);
    clica(e, "cmd_eliminar");
    limpa();
    ASSERT_TRUE(f.isNull());
    EXPECT_EQ(linhas(QStringLiteral("select DesignacaoEmpr from empresas")),
              QStringList{QStringLiteral("Beta")});
    EXPECT_EQ(linhas(QStringLiteral("select count(*) from fornecedores")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(app::estado().codigo_empresa, QString());
}

// Opened for a company, a data screen works for it until it closes, whatever company is made
// active meanwhile, or none (without the main window nothing closes it first).
TEST_F(IndependentScreens, ADataScreenWorksForTheCompanyItWasOpenedFor) {
    const QString alfa = empresa(QStringLiteral("Alfa Lda"), QStringLiteral("Null"), true);
    const QString beta = empresa(QStringLiteral("Beta SA"), QStringLiteral("Null"), false);
    fornecedor(alfa, QStringLiteral("X1"), QStringLiteral("De Alfa"), QStringLiteral("10"));
    fornecedor(beta, QStringLiteral("X1"), QStringLiteral("De Beta"), QStringLiteral("20"));
    conta(alfa, QStringLiteral("00011111111"));
    conta(beta, QStringLiteral("00022222222"));
    db::aplica_empresa_activa({true, alfa, QStringLiteral("Alfa Lda"), QString()});
    parties::frm_manforn f;
    f.show();
    orders::frm_rec_ord_pag o;
    o.show();
    banking::frm_ManutConta c;
    c.show();

    db::aplica_empresa_activa({true, beta, QStringLiteral("Beta SA"), QString()});
    filho<QRadioButton>(&o, "opt_todos_recpag")->click();
    EXPECT_EQ(coluna(linhas_ordem(&o), 4), QStringList{QStringLiteral("10,00")});
    clica(&o, "cmd_gravar_recpag");
    EXPECT_EQ(campo(&o, "txt_nome_recpag")->text(), QStringLiteral("Alfa Lda"));
    clica(&o, "cmd_nibs_recpag");
    EXPECT_EQ(coluna(filho<app::GrelhaMarcavel>(&o, "gd_contas_recpag"), 3),
              QStringList{QStringLiteral("00011111111")});
    EXPECT_EQ(coluna(filho<app::GrelhaMarcavel>(&c, "grd_contas"), 3),
              QStringList{QStringLiteral("00011111111")});
    auto* lista = filho<app::GrelhaMarcavel>(&f, "tbl_manforn");
    EXPECT_EQ(coluna(lista, 2), QStringList{QStringLiteral("De Alfa")});
    marca(lista, 0);
    ui.respostas.push_back(Resposta::Sim);
    clica(&f, "cmd_eliminar_manforn");

    // No active company at all (it was deleted): a supplier saved is still the screen's.
    db::aplica_empresa_activa({});
    clica(&f, "cmd_inserir_manforn");
    preenche(&f, registo(QStringLiteral("N1"), QStringLiteral("Novo"), QStringLiteral("5")));
    clica(&f, "cmd_ok_inser_manforn");
    EXPECT_EQ(
        linhas(QStringLiteral("select codigo, codigoempr, nome from fornecedores order by codigo desc")),
        (QStringList{QStringLiteral("X1|") + beta + QStringLiteral("|De Beta"),
                     QStringLiteral("N1|") + alfa + QStringLiteral("|Novo")}));
    EXPECT_EQ(coluna(lista, 1), QStringList{QStringLiteral("N1")});
}

// The database gone from under an open suppliers screen: the screen says so and closes, and
// opening it again says so and opens nothing; the program goes on.
TEST_F(IndependentScreens, ASuppliersScreenWithoutItsDatabaseSaysSoAndCloses) {
    SO_FICHEIRO("the database file taken away");
    empresa(QStringLiteral("Alfa"), QStringLiteral("Null"), true);
    menu("mnu_fornecedores");
    QPointer<parties::EcraTerceiros> f = fornecedores();
    ASSERT_TRUE(f);
    const QString terminal = app::estado().base_dados_terminal;
    ASSERT_TRUE(QFile::rename(terminal, terminal + QStringLiteral(".fora")));
    clica(f, "cmd_inserir_manforn");
    preenche(f, registo(QStringLiteral("N1"), QStringLiteral("Novo"), QStringLiteral("5")));
    clica(f, "cmd_ok_inser_manforn");
    limpa();
    EXPECT_TRUE(f.isNull());
    ASSERT_EQ(ui.mensagens.size(), 1u);
    EXPECT_TRUE(ui.mensagens[0].texto.startsWith(QStringLiteral("Não foi possível abrir a Base de Dados: ")))
        << ui.mensagens[0].texto.toStdString();

    menu("mnu_fornecedores");
    limpa();
    EXPECT_EQ(fornecedores(), nullptr);
    EXPECT_EQ(app::estado().janela_activa, QString());
    EXPECT_EQ(ui.mensagens.size(), 2u);
    EXPECT_TRUE(principal().isVisible());
    ASSERT_TRUE(QFile::rename(terminal + QStringLiteral(".fora"), terminal));
}

} // namespace
