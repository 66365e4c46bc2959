// Collection orders' figures: every client of a company (10 000 by default) loaded into the
// collection list, each checked against the company's received authorisations in a RAD table of
// 100 000 rows (the clients' own, then rows of other debtors and of another company): the core
// load alone, and the screen's "Processamento de todos os Clientes". Medians of 5.

#include "orders/Cobrancas.h"
#include "app/Config.h"
#include "app/Estado.h"
#include "app/Mensagens.h"
#include "app/ui/GrelhaMarcavel.h"
#include "banking/Nib.h"
#include "banking/Tabelas.h"
#include "db/clsBaseDados.h"
#include "db/EmpresaActiva.h"
#include "db/Esquema.h"
#include "orders/ui/frm_rec_ord_cob.h"
#include "parties/Terceiros.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRadioButton>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace quorvel;

namespace {

const QString credor = QStringLiteral("123456");

// Takes the samples by value and sorts the copy, then returns the middle element. With the five
// samples pushed by main, the index is 5 / 2 = 2, which is the third smallest value.
double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Builds a 21-character account number. It starts with bank and branch "00350001", then the index
// zero-padded to 11 digits (7 becomes "00000000007"), then what calcula_nib returns for those 19
// digits. prepara slices that last part as two check characters.
QString nib(int i) {
    const QString conta = QString::number(i).rightJustified(11, u'0');
    return QStringLiteral("00350001") + conta + banking::calcula_nib(QStringLiteral("00350001") + conta);
}

// Answers Yes and counts: a load where every debtor is authorised asks nothing.
class Contador final : public sdd::PerguntasAdc {
public:
    // Counts both questions and notices, so after a load it tells how many times the load turned
    // to the user.
    int perguntas = 0;
    // The count is incremented before the comparison, so the result is true on every call. Every
    // question is answered Yes and still counted.
    bool pergunta(const QString&, const QString&) override { return ++perguntas > 0; }
    void informa(const QString&) override { ++perguntas; }
};

// Fills the database with one active company holding credor, then the clients C1..Cn, then the RAD
// rows. Returns false at the first statement that fails, and the caller treats that as an unusable
// database.
bool prepara(db::clsBaseDados& bd, int clientes, int rad) {
    if (!bd.ExecutarCmd(
            QStringLiteral("insert into empresas (DesignacaoEmpr, Id_Cred, Activa) values (?, ?, ?)"),
            {QStringLiteral("Bancada"), credor, true}))
        return false;
    std::vector<parties::Registo> registos;
    for (int i = 1; i <= clientes; ++i) {
        parties::Registo r;
        r.codigo = QStringLiteral("C%1").arg(i);
        r.nome = QStringLiteral("Cliente %1").arg(i);
        r.referencia1 = QString::number(i);
        // Amounts repeat every 1000 clients and use a decimal comma: client 1234 gets "234,50".
        r.importancia = QStringLiteral("%1,50").arg(i % 1000);
        const QString n = nib(i);
        // The account number is cut into bank (4), branch (4), account (11) and check (2). This
        // way client i stores exactly the NIB that RAD row i carries as NIBDEV.
        r.banco = n.mid(0, 4);
        r.balcao = n.mid(4, 4);
        r.conta = n.mid(8, 11);
        r.chdgt = n.mid(19, 2);
        registos.push_back(r);
    }
    if (!parties::grava_registos(bd, parties::tabela_clientes(), 1, registos,
                                 std::vector<bool>(registos.size(), false))
             .gravado)
        return false;
    // All RAD rows go through one prepared statement inside a single transaction, so filling 100
    // 000 rows does not pay a commit per row.
    bd.BeginTrans();
    if (!bd.Prepara(QStringLiteral("insert into RAD (ID_CRED, NIBDEV, TIP_ACT, MONT_MAX, DT_LIM, NUM_AUT) "
                                   "values (?, ?, ?, ?, ?, ?)")))
        return false;
    for (int i = 1; i <= rad; ++i) {
        // The clients' own authorisations first, then other debtors', half of them another company's.
        const bool outra = i > clientes && i % 2 == 0;
        if (!bd.ExecutaPreparado({outra ? QStringLiteral("654321") : credor, nib(i), QStringLiteral("A"),
                                  QStringLiteral("0000000000000"), QStringLiteral("000000"),
                                  QString::number(i).rightJustified(11, u'0')}))
            return false;
    }
    bd.CommitTrans();
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // The platform has to be chosen before QApplication is constructed, so that the screen can be
    // shown with no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    // toInt returns 0 for text that is not a number, which would load no clients at all.
    const int clientes = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    const int rad = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 100000;
    // The silent interface is installed before any step that could show a message, so nothing
    // waits for a user.
    app::InterfaceSilenciosa ui;
    app::instala_interface(&ui);
    app::LeConfig();
    app::define_aplicacao(QStringLiteral("VRZ"));
    auto& e = app::estado();
    db::manutencaodeBD();
    banking::carrega_tabelas();
    {
        db::clsBaseDados bd;
        // The benchmark stops with status 1 if the database cannot be opened or filled, before any
        // timing starts.
        if (!bd.AbrirSemAviso(e.base_dados_terminal) || !prepara(bd, clientes, rad)) {
            std::fprintf(stderr, "cobrancas: a base de dados da bancada não pôde ser preparada\n");
            return 1;
        }
        // The company just inserted is read back and made active before the screens are built.
        db::aplica_empresa_activa(db::le_empresa_activa(bd));
    }

    std::vector<double> nucleo, ecra;
    int linhas = 0, perguntas = 0;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer t;
        t.start();
        {
            db::clsBaseDados bd;
            bd.AbrirSemAviso(e.base_dados_terminal);
            orders::ListaOrdem l;
            Contador c;
            // Loads into l the clients of company number 1 for credor, as of today, with Contador
            // answering anything the load asks.
            orders::carrega_clientes(bd, orders::ordem_cobrancas(), 1, credor, l, c, app::hoje());
            linhas = l.tamanho();
            perguntas = c.perguntas;
        }
        nucleo.push_back(double(t.nsecsElapsed()) / 1e6);

        // The screen is built, shown and given its pending events before the timer restarts. Only
        // the processing of all clients is measured.
        orders::frm_rec_ord_cob w;
        w.show();
        QCoreApplication::processEvents();
        t.restart();
        // Clicking the "all clients" option starts the processing. The following processEvents
        // lets queued work finish before the time is read.
        w.findChild<QRadioButton*>(QStringLiteral("opt_todos_reccob"))->click();
        QCoreApplication::processEvents();
        ecra.push_back(double(t.nsecsElapsed()) / 1e6);
        // The core and the screen must load the same number of lines. Otherwise the two figures
        // would measure different work, and the run exits with 1.
        if (w.lista().tamanho() != linhas) {
            std::fprintf(stderr, "cobrancas: o ecrã carregou %d linhas, o núcleo %d\n", w.lista().tamanho(),
                         linhas);
            return 1;
        }
    }
    // linhas and perguntas hold the values from the last round, while the times are the medians of
    // the five.
    std::printf(
        "cobranças: %d clientes com RAD de %d linhas (%d perguntas): carregamento %.0f ms, no ecrã %.0f ms "
        "(medianas de 5)\n",
        linhas, rad, perguntas, mediana(nucleo), mediana(ecra));
    return 0;
}
