// File editor benchmarks, driven by bench/editor.sh:
//   editor gera N FICHEIRO     writes a valid PS2 supplier file of N details
//   editor abrir FICHEIRO      opens the editor screen on the file, then saves it (seconds each)
//   editor rolar FICHEIRO      opens the editor screen and scrolls its list to the end
//                              (seconds, and the process's peak memory)

#include "app/Config.h"
#include "app/Estado.h"
#include "app/Mensagens.h"
#include "banking/Nib.h"
#include "banking/Tabelas.h"
#include "files/EdicaoPS2.h"
#include "files/Reconhecimento.h"
#include "files/RegistoPS2.h"
#include "orders/ui/frm_manut_ficheiros.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>

#include <cstdio>

using namespace quorvel;

namespace {

// Writes one header, n details and one total line, each ending in CRLF. QSaveFile writes only on
// commit, so a failed run leaves the target untouched. Returns 1 on failure.
int gera(qint64 n, const QString& caminho) {
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    const QString op = QStringLiteral("01");
    // The header's check field is computed from the same bank, branch and account digits, "0901" +
    // "0001" + "00012345678", that the header carries as literal values.
    files::CabecalhoPS2 c{op,
                          QStringLiteral("0901"),
                          QStringLiteral("0001"),
                          QStringLiteral("00012345678"),
                          banking::calcula_nib(u"0901000100012345678"),
                          QStringLiteral("EUR"),
                          QStringLiteral("20261210"),
                          QStringLiteral("EMPRESA TESTE")};
    f.write(files::registo_cabecalho_ps2(c) + "\r\n");
    for (qint64 i = 0; i < n; ++i) {
        // Account numbers start at 1000 and repeat after 5 000 000 details: detail 5 000 000
        // reuses "00000001000".
        const QString conta = QString::number(1000 + i % 5000000).rightJustified(11, u'0');
        files::DetalhePS2 d{op,
                            QStringLiteral("0035"),
                            QStringLiteral("0001"),
                            conta,
                            banking::calcula_nib(QStringLiteral("00350001") + conta),
                            1234,
                            QStringLiteral("REF ") + QString::number(i),
                            QStringLiteral("OUTRA")};
        f.write(files::registo_detalhe_ps2(d) + "\r\n");
    }
    // Each detail amount is 1234, so the total record carries n and n * 1234. For three details
    // that is 3 and 3702.
    f.write(files::registo_total_ps2({op, n, n * 1234}) + "\r\n");
    return f.commit() ? 0 : 1;
}

double segundos(const QElapsedTimer& t) {
    // Converts the timer's nanoseconds to seconds.
    return static_cast<double>(t.nsecsElapsed()) / 1e9;
}

// Peak resident memory of this process, in KiB (VmHWM).
long pico_memoria() {
    // The value comes from the Linux process status file. Where that file cannot be opened, -1 is
    // printed.
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // A line such as "VmHWM:   123456 kB" becomes "123456 kB" after the tag is cut and the text
    // trimmed. Its first space-separated token gives 123456. The result is -1 if no such line
    // exists.
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmHWM:"))
            return l.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    // Every mode needs at least a mode and a file. A shorter command line exits with 64, the usage
    // status.
    if (argc < 3) {
        std::fprintf(stderr, "uso: editor gera N FICHEIRO | abrir FICHEIRO | rolar FICHEIRO\n");
        return 64;
    }
    const QString modo = QString::fromLocal8Bit(argv[1]);
    // Generating only writes a file, so it needs no widgets, working tree or tables.
    if (modo == QStringLiteral("gera") && argc == 4) {
        QCoreApplication a(argc, argv);
        return gera(QByteArray(argv[2]).toLongLong(), QString::fromLocal8Bit(argv[3]));
    }
    // offscreen is used only when the caller has not set a platform, so editor.sh can still run
    // the screen on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication a(argc, argv);
    // The working tree lives in a temporary directory that is removed when dir is destroyed at the
    // end of main. path_aplicacao points the program at it.
    QTemporaryDir dir;
    app::prepara_arvore_trabalho(dir.path(), QStringLiteral(QUORVEL_SOURCE_DATA));
    auto& e = app::estado();
    e.path_aplicacao = dir.path();
    app::define_aplicacao(QStringLiteral("VRZ"));
    banking::carrega_tabelas();
    app::InterfaceSilenciosa silenciosa;
    app::instala_interface(&silenciosa);

    // The file is edited from the supplier folder of the working tree, as the user does.
    const QString origem = QString::fromLocal8Bit(argv[2]);
    // The file is copied under a fixed name into the suppliers folder before the screen opens on
    // it.
    const QString ficheiro = dir.path() + QStringLiteral("/TRANSFER/FORNECED/26121001.for");
    QDir().mkpath(dir.path() + QStringLiteral("/TRANSFER/FORNECED"));
    QFile::copy(origem, ficheiro);
    files::define_ficheiro_corrente(ficheiro);
    files::pesquisa_ref();

    QElapsedTimer t;
    // The opening figure includes building the screen, rendering it once through grab, and
    // handling the events that follow.
    t.start();
    orders::frm_manut_ficheiros* ecra =
        orders::abre_frm_manut_ficheiros(orders::TipoOrdem::Fornecedores, ficheiro);
    if (!ecra)
        return 1;
    // grab paints the whole widget offscreen, so the first drawing of the list counts in the time.
    ecra->grab();
    QCoreApplication::processEvents();
    std::printf("abrir: %.3f s (%lld detalhes)\n", segundos(t),
                static_cast<long long>(ecra->edicao()->quantidade()));

    if (modo == QStringLiteral("abrir")) {
        t.restart();
        // Saving takes two clicks, the save button and then its confirmation. Afterwards the
        // folder listing shows which files the save left behind.
        ecra->findChild<QPushButton*>(QStringLiteral("cmd_gravar"))->click();
        ecra->findChild<QPushButton*>(QStringLiteral("cmd_gravar_ok"))->click();
        ecra->grab();
        std::printf(
            "gravar: %.3f s (%s)\n", segundos(t),
            qPrintable(
                QDir(dir.path() + QStringLiteral("/TRANSFER/FORNECED")).entryList(QDir::Files).join(u' ')));
    } else {
        t.restart();
        // The list is scrolled to its last row and then grabbed, so the rows at the end are
        // actually drawn. The printed scroll bar value against its maximum shows whether the end
        // was reached.
        auto* grelha = ecra->findChild<QTableView*>(QStringLiteral("grd_registos"));
        grelha->scrollToBottom();
        ecra->grab();
        QCoreApplication::processEvents();
        std::printf("rolar até ao fim: %.3f s (barra em %d de %d)\n", segundos(t),
                    grelha->verticalScrollBar()->value(), grelha->verticalScrollBar()->maximum());
    }
    // The peak covers the whole process: opening, and then either saving or scrolling.
    std::printf("memória máxima: %ld KiB\n", pico_memoria());
    // The screen is deleted explicitly while the temporary working tree still exists.
    delete ecra;
    return 0;
}
