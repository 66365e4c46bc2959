// Validation benchmarks, driven by bench/validacao.sh:
//   validacao gera N FICHEIRO    writes a valid PS2 file of N details
//   validacao nucleo FICHEIRO    core validator over the file's bytes in memory (MB/s)
//   validacao ecra FICHEIRO      the validation screen on the offscreen platform (seconds)
//   validacao cancelar FICHEIRO  time from "Cancelar" to the screen stopping

#include "app/Config.h"
#include "app/Estado.h"
#include "app/Mensagens.h"
#include "banking/Nib.h"
#include "banking/Tabelas.h"
#include "files/Reconhecimento.h"
#include "files/RegistoPS2.h"
#include "files/ValidaPS2.h"
#include "sdd/ui/frm_validacao.h"
#include "app/ContextoValidacao.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

using namespace quorvel;

namespace {


int gera(qint64 n, const QString& caminho) {
    // Writes one header, n details of 1234 cents each, and a total record. QSaveFile leaves the
    // target untouched if the commit fails.
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    const QString op = QStringLiteral("01");
    files::CabecalhoPS2 c{op, QStringLiteral("0901"), QStringLiteral("0001"), QStringLiteral("00012345678"),
                          banking::calcula_nib(u"0901000100012345678"), QStringLiteral("EUR"),
                          QStringLiteral("20261210"), QStringLiteral("EMPRESA TESTE")};
    f.write(files::registo_cabecalho_ps2(c) + "\r\n");
    qint64 total = 0; // cents
    for (qint64 i = 0; i < n; ++i) {
        // Account numbers start at 1000 and repeat after 5 000 000 details.
        const QString conta = QString::number(1000 + i % 5000000).rightJustified(11, u'0');
        files::DetalhePS2 d{op, QStringLiteral("0035"), QStringLiteral("0001"), conta,
                            banking::calcula_nib(QStringLiteral("00350001") + conta), 1234,
                            QStringLiteral("REF ") + QString::number(i), QStringLiteral("OUTRA")};
        f.write(files::registo_detalhe_ps2(d) + "\r\n");
        total += 1234;
    }
    // The total record carries n and the accumulated sum: three details give 3 and 3702.
    f.write(files::registo_total_ps2({op, n, total}) + "\r\n");
    return f.commit() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    // Every mode needs a mode and a file, and a shorter call exits with 64.
    if (argc < 3) {
        std::fprintf(stderr, "uso: validacao gera N FICHEIRO | nucleo FICHEIRO | ecra FICHEIRO\n");
        return 64;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    const QString modo = QString::fromLocal8Bit(argv[1]);
    // gera returns before the working tree and the tables are set up.
    if (modo == QStringLiteral("gera") && argc == 4)
        return gera(QString::fromLocal8Bit(argv[2]).toLongLong(), QString::fromLocal8Bit(argv[3]));

    app::InterfaceSilenciosa ui;
    app::instala_interface(&ui);
    // The working tree is built in a temporary directory that path_aplicacao points to. It is
    // removed when dir is destroyed.
    QTemporaryDir dir;
    app::prepara_arvore_trabalho(dir.path(), QStringLiteral(QUORVEL_SOURCE_DATA));
    auto& e = app::estado();
    e.path_aplicacao = dir.path();
    app::define_aplicacao(QStringLiteral("VRZ"));
    banking::carrega_tabelas();
    const QString caminho = QString::fromLocal8Bit(argv[2]);

    // The file is read once. Five runs follow, and the fastest one is kept, not the median. MB
    // means 10^6 bytes, so 50 MB in 0.25 s prints 200 MB/s.
    if (modo == QStringLiteral("nucleo")) {
        QFile f(caminho);
        if (!f.open(QIODevice::ReadOnly))
            return 1;
        const QByteArray bytes = f.readAll();
        double melhor = 1e300;
        int resultado = 0;
        qint64 correctos = 0;
        for (int i = 0; i < 5; ++i) {
            QElapsedTimer t;
            t.start();
            // Shown, as the validation screen and the command line run it.
            app::ContextoValidacao contexto;
            // Each run gets a new context, and resultado and correctos come from the last run.
            contexto.mostrada = true;
            resultado = files::valida_ps2_memoria(contexto, bytes).resultado;
            correctos = contexto.registos_correctos;
            melhor = std::min(melhor, static_cast<double>(t.nsecsElapsed()) / 1e9);
        }
        std::printf("nucleo: %.1f MB em %.3f s = %.0f MB/s (resultado %d, %lld registos correctos)\n",
                    bytes.size() / 1e6, melhor, bytes.size() / 1e6 / melhor, resultado,
                    static_cast<long long>(correctos));
        return 0;
    }
    if (modo == QStringLiteral("ecra")) {
        // The file is made current, and pesquisa_ref must return 1. It also supplies the operation
        // code that valida needs.
        files::define_ficheiro_corrente(caminho);
        QString codope;
        if (files::pesquisa_ref(&codope) != 1)
            return 1;
        sdd::frm_validacao ecra;
        QElapsedTimer t;
        t.start();
        // valida runs to completion inside the timed interval, and its result is printed next to
        // the time.
        const int r = ecra.valida(codope);
        std::printf("ecra: %.3f s (resultado %d)\n", static_cast<double>(t.nsecsElapsed()) / 1e9, r);
        return 0;
    }
    if (modo == QStringLiteral("cancelar")) {
        // "Cancelar" pressed once a tenth of the records were counted on the screen: how long
        // until the validation stops.
        files::define_ficheiro_corrente(caminho);
        QString codope;
        if (files::pesquisa_ref(&codope) != 1)
            return 1;
        sdd::frm_validacao ecra;
        // The timer stays invalid until the click, so its validity also records whether the click
        // happened.
        QElapsedTimer desde_clique;
        QTimer vigia;
        QObject::connect(&vigia, &QTimer::timeout, &ecra, [&] {
            const auto* corr = ecra.findChild<QLabel*>(QStringLiteral("lbl_corr"));
            const auto* reg = ecra.findChild<QLabel*>(QStringLiteral("lbl_reg"));
            // The handler does nothing once the click has been made, or while correct records
            // times 10 is below the registered count. With 1000 registered, 99 correct (990) waits
            // and 100 correct (1000) clicks. Label text that is not a number reads as 0.
            if (desde_clique.isValid() || corr->text().toLongLong() * 10 < reg->text().toLongLong())
                return;
            vigia.stop();
            desde_clique.start();
            ecra.findChild<QPushButton*>(QStringLiteral("cmd_cancelar"))->click();
        });
        // An interval of 0 fires whenever the event loop is idle. The watch can therefore act only
        // when valida processes events while it runs.
        vigia.start(0);
        const int r = ecra.valida(codope);
        // An invalid timer here means validation finished before the threshold was reached.
        if (!desde_clique.isValid()) {
            std::printf("cancelar: a validação terminou antes do clique (resultado %d)\n", r);
            return 0;
        }
        // The record reached is the sum of correct and wrong records in the screen's context when
        // it stopped.
        std::printf("cancelar: parou %.1f ms depois do clique (resultado %d, registo %lld)\n",
                    static_cast<double>(desde_clique.nsecsElapsed()) / 1e6, r,
                    static_cast<long long>(ecra.contexto()->registos_correctos + ecra.contexto()->registos_errados));
        return 0;
    }
    return 64;
}
