// Supplier payment screen figures with N suppliers of the active company (10 000 by default):
// loading every supplier into the order list (9 998 lines, drawn), writing the file through
// the screen's panels, and staging and rendering its covering letter and listing to PDF
// offscreen (medians of 5).

#include "app/Config.h"
#include "app/Estado.h"
#include "app/Mensagens.h"
#include "app/ui/GrelhaMarcavel.h"
#include "banking/Nib.h"
#include "banking/Tabelas.h"
#include "db/clsBaseDados.h"
#include "db/EmpresaActiva.h"
#include "db/Esquema.h"
#include "orders/ImpressaoPS2.h"
#include "orders/ui/frm_rec_ord_pag.h"
#include "parties/Terceiros.h"
#include "reports/Relatorios.h"
#include "reports/Renderizador.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace quorvel;

namespace {

double mediana(std::vector<double> v) {
    // Sorts a copy of the samples and returns the middle one: index 2 of the five collected by
    // main.
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double ms(const QElapsedTimer& t) {
    // Converts the timer's nanoseconds to milliseconds.
    return double(t.nsecsElapsed()) / 1e6;
}

// Creates the database and an active company with no creditor, then makes that company active.
// Writes n suppliers F1..Fn, all at bank 0035 and branch 0001. Supplier i has account i padded to
// 11 digits and check digits computed from those 19 digits. Returns whether the suppliers were
// saved.
bool prepara(int n) {
    db::manutencaodeBD();
    db::clsBaseDados bd;
    if (!bd.AbrirSemAviso(app::estado().base_dados_terminal) ||
        !bd.ExecutarCmd(QStringLiteral("insert into empresas (DesignacaoEmpr, Activa) values (?, ?)"),
                        {QStringLiteral("Bancada"), true}))
        return false;
    const db::EmpresaActiva empresa = db::le_empresa_activa(bd);
    db::aplica_empresa_activa(empresa);
    std::vector<parties::Registo> rs;
    for (int i = 1; i <= n; ++i) {
        parties::Registo r;
        r.codigo = QStringLiteral("F%1").arg(i);
        r.nome = QStringLiteral("Fornecedor %1 Lda").arg(i);
        r.referencia1 = QStringLiteral("FACT %1").arg(i);
        r.referencia2 = QStringLiteral("R2");
        // Amounts repeat every 1000 suppliers: supplier 2500 gets "500,50".
        r.importancia = QStringLiteral("%1,50").arg(i % 1000);
        r.banco = QStringLiteral("0035");
        r.balcao = QStringLiteral("0001");
        r.conta = QString::number(i).rightJustified(11, u'0');
        r.chdgt = banking::calcula_nib(r.banco + r.balcao + r.conta);
        rs.push_back(r);
    }
    return parties::grava_registos(bd, parties::tabela_fornecedores(), empresa.numero(), rs,
                                   std::vector<bool>(rs.size(), false))
        .gravado;
}

// Finds a descendant widget by object name. The callers use the result at once, so each name given
// must exist in the screen.
template <class T = QWidget> T* filho(QWidget& w, const char* nome) {
    return w.findChild<T*>(QLatin1String(nome));
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    const int n = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    // Answers No to every question: no printing offered by the screen, nothing asked on closing.
    app::InterfaceSilenciosa ui;
    app::instala_interface(&ui);
    app::LeConfig();
    app::define_aplicacao(QStringLiteral("VRZ"));
    auto& e = app::estado();
    // Tables and data are prepared once, before any round, and a failure exits with 1.
    if (!banking::carrega_tabelas() || !prepara(n))
        return 1;
    // Gives the payment date. From Friday on (dayOfWeek 5 to 7) it adds three days, so Friday
    // gives Monday and Saturday gives Tuesday. On the other days it gives tomorrow.
    const QDate dia = app::hoje().addDays(app::hoje().dayOfWeek() >= 5 ? 3 : 1);
    const QString conta = QStringLiteral("00012345678");

    std::vector<double> carregar, gravar, pdf;
    int linhas = 0;
    qint64 bytes_pdf = 0;
    // Each round builds a new screen and shows it before the timer starts, so construction is not
    // part of the loading figure.
    for (int i = 0; i < 5; ++i) {
        orders::frm_rec_ord_pag w;
        w.show();
        QCoreApplication::processEvents();

        QElapsedTimer t;
        t.start();
        // After the click, repaint draws the grid at once, so drawing the loaded lines counts in
        // the loading time.
        filho<QRadioButton>(w, "opt_todos_recpag")->click();
        w.repaint();
        QCoreApplication::processEvents();
        carregar.push_back(ms(t));
        linhas = filho<app::GrelhaMarcavel>(w, "gd_recpag")->linhas();

        // The write figure covers opening the write panel, typing the ordering account and date,
        // and confirming both panels.
        t.restart();
        filho<QPushButton>(w, "cmd_gravar_recpag")->click();
        filho<QLineEdit>(w, "txt_codope_recpag")->setText(QStringLiteral("01"));
        filho<QLineEdit>(w, "sdit_recpag_banco")->setText(QStringLiteral("0901"));
        filho<QLineEdit>(w, "sdit_recpag_balc")->setText(QStringLiteral("0000"));
        filho<QLineEdit>(w, "sdit_recpag_cont")->setText(conta);
        filho<QLineEdit>(w, "sdit_recpag_ck")
            ->setText(banking::calcula_nib(QStringLiteral("09010000") + conta));
        filho<QLineEdit>(w, "txt_data_recpag")->setText(dia.toString(QStringLiteral("yyyy-MM-dd")));
        filho<QPushButton>(w, "cmd_ok_ordenante_recpag")->click();
        filho<QPushButton>(w, "cmd_ok_gravar_recpag")->click();
        QCoreApplication::processEvents();
        gravar.push_back(ms(t));
        // A successful write is expected to close the screen and leave a current file set. Either
        // sign missing exits with 1.
        if (w.isVisible() || e.ficheiro_corrente.isEmpty())
            return 1;

        // What "Pretende imprimir?" answered Yes does, with the documents gathered for a PDF.
        t.restart();
        // The carta and the listing both draw into this single PDF destination, which is written
        // once at the end.
        reports::DestinoPdf destino;
        reports::abre_tabela_report();
        orders::DadosImpressao d;
        QString erro;
        // The file just written is read back into printing data. Each print routine must return 1
        // for the round to go on.
        if (!orders::dados_de_ficheiro(e.ficheiro_corrente, d, erro) ||
            orders::imprime_carta_psc(d, destino) != 1 || orders::imprime_detlh_ps2(d, destino) != 1)
            return 1;
        const QString saida = e.path_aplicacao + QStringLiteral("/TMP/ordem.pdf");
        if (!destino.grava(saida, erro))
            return 1;
        pdf.push_back(ms(t));
        // bytes_pdf keeps the size of the PDF from the last round.
        bytes_pdf = QFileInfo(saida).size();
    }
    std::printf("ecrã de pagamento a fornecedores com %d fornecedores: carregar %d linhas %.0f ms; gravar o "
                "ficheiro pelo ecrã %.0f ms; carta e listagem em PDF %.0f ms (%lld bytes) (medianas de 5)\n",
                n, linhas, mediana(carregar), mediana(gravar), mediana(pdf),
                static_cast<long long>(bytes_pdf));
    return 0;
}
