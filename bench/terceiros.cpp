// Suppliers figures: a CSV of N suppliers for quorvel-cli importar, a database with an active
// company, and the suppliers screen with the list filled: opening it, saving one change and
// reloading (medians of 5).

#include "parties/Terceiros.h"
#include "app/Config.h"
#include "app/Estado.h"
#include "app/Mensagens.h"
#include "app/ui/GrelhaMarcavel.h"
#include "banking/Nib.h"
#include "banking/Tabelas.h"
#include "db/clsBaseDados.h"
#include "db/EmpresaActiva.h"
#include "db/Esquema.h"
#include "parties/ui/frm_manforn.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace quorvel;

namespace {

// Builds the whole CSV in memory: a header line, then one line per supplier, encoded as UTF-8 and
// ending in CRLF. It writes everything at once and succeeds only if every byte was written.
int gera(int n, const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    QByteArray b =
        "Codigo;nome;morada;cpostal;cpostal2;localidade;pais;referencia1;referencia2;importancia;banco;"
        "balcao;conta;chdgt;act_economica\r\n";
    for (int i = 1; i <= n; ++i) {
        const QString conta = QString::number(i).rightJustified(11, u'0');
        const QString cd = banking::calcula_nib(QStringLiteral("00350001") + conta);
        // The first arg fills every %1 with i, and the second fills %2 with i % 1000. Supplier
        // 1234 gives "F1234;Fornecedor 1234 Lda;...;234,50;...". The account and check digits are
        // appended before arg, and they contain no '%'.
        b += (QStringLiteral(
                  "F%1;Fornecedor %1 Lda;Rua %1;1100;200;Lisboa;Portugal;REF%1;R2;%2,50;0035;0001;") +
              conta + u';' + cd + QStringLiteral(";Comércio\r\n"))
                 .arg(i)
                 .arg(i % 1000)
                 .toUtf8();
    }
    return f.write(b) == b.size() ? 0 : 1;
}

double mediana(std::vector<double> v) {
    // Sorts a copy of the samples and returns the middle one: index 2 of five.
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    // A call with no mode exits with the usage status.
    if (argc < 2) {
        std::fprintf(stderr, "uso: terceiros gera N FICHEIRO | prepara | ecra\n");
        return 64;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    const QString modo = QString::fromLocal8Bit(argv[1]);
    if (modo == QStringLiteral("gera") && argc == 4)
        return gera(QString::fromLocal8Bit(argv[2]).toInt(), QString::fromLocal8Bit(argv[3]));

    app::InterfaceSilenciosa ui;
    app::instala_interface(&ui);
    app::LeConfig();
    app::define_aplicacao(QStringLiteral("VRZ"));
    auto& e = app::estado();
    // prepara creates the database and one active company only. It writes no suppliers.
    if (modo == QStringLiteral("prepara")) {
        db::manutencaodeBD();
        db::clsBaseDados bd;
        if (!bd.AbrirSemAviso(e.base_dados_terminal))
            return 1;
        return bd.ExecutarCmd(
                   QStringLiteral("insert into empresas (DesignacaoEmpr, Activa) values ('Bancada', TRUE)"))
                   ? 0
                   : 1;
    }
    // Beyond gera and prepara, only ecra is accepted.
    if (modo != QStringLiteral("ecra"))
        return 64;
    banking::carrega_tabelas();
    {
        // This scope closes the connection before any screen opens. The active company has been
        // applied by then.
        db::clsBaseDados bd;
        if (!bd.AbrirSemAviso(e.base_dados_terminal))
            return 1;
        db::aplica_empresa_activa(db::le_empresa_activa(bd));
    }
    std::vector<double> abrir, gravar;
    int linhas = 0;
    // The opening time covers building the screen, showing it and handling its pending events.
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer t;
        t.start();
        parties::frm_manforn w;
        w.show();
        QCoreApplication::processEvents();
        abrir.push_back(double(t.nsecsElapsed()) / 1e6);
        linhas = w.grelha()->linhas();

        // Marks the middle row (row 5 of 10) and enters change mode. The name is set to "Alterado
        // i", so each round saves a different value.
        w.grelha()->MarcaLinha(linhas / 2);
        w.findChild<QPushButton*>(QStringLiteral("cmd_alterar_manforn"))->click();
        w.campo(&parties::Registo::nome)->setText(QStringLiteral("Alterado %1").arg(i));
        // The timer restarts just before the confirmation, so the save figure covers only writing
        // the change and reloading the list.
        t.restart();
        w.findChild<QPushButton*>(QStringLiteral("cmd_ok_inser_manforn"))->click();
        QCoreApplication::processEvents();
        gravar.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::printf(
        "ecrã de fornecedores com %d linhas: abrir %.0f ms; gravar uma alteração e recarregar %.0f ms "
        "(medianas de 5)\n",
        linhas, mediana(abrir), mediana(gravar));
    return 0;
}
