#include "app/Estado.h"
#include "app/Mensagens.h"
#include "app/ui/QtInterface.h"
#include "app/ui/frmRedes.h"
#include "app/ui/frm_Utilitarios.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

// Without a display a Qt program aborts deep inside the platform plugin; say it plainly.
bool ha_ecra() {
    const QByteArray plataforma = qgetenv("QT_QPA_PLATFORM");
    if (!plataforma.isEmpty() && !plataforma.startsWith("xcb") && !plataforma.startsWith("wayland"))
        return true;
    if (plataforma.startsWith("wayland"))
        return !qgetenv("WAYLAND_DISPLAY").isEmpty();
    return !qgetenv("DISPLAY").isEmpty() || (plataforma.isEmpty() && !qgetenv("WAYLAND_DISPLAY").isEmpty());
}

} // namespace

int main(int argc, char** argv) {
    QElapsedTimer desde_inicio;
    desde_inicio.start();
    if (!ha_ecra()) {
        std::fprintf(stderr, "Quorvel: não há nenhum ecrã gráfico disponível (DISPLAY não está definido); "
                             "execute o programa numa sessão gráfica ou com: xvfb-run -a quorvel\n");
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    QApplication::setApplicationVersion(QStringLiteral(QUORVEL_VERSION));
    // Used by the start-up benchmark: report the time to the main window and leave.
    const bool medir = QApplication::arguments().contains(QStringLiteral("--medir-arranque"));

    quorvel::app::QtInterface interface;
    quorvel::app::instala_interface(&interface);

    std::unique_ptr<quorvel::app::frm_Utilitarios> principal;
    quorvel::app::frmRedes redes;
    QObject::connect(&redes, &quorvel::app::frmRedes::redeDefinida, [&] {
        principal = std::make_unique<quorvel::app::frm_Utilitarios>();
        if (!principal->carrega()) {
            QTimer::singleShot(0, &app, [] { QApplication::exit(1); });
            return;
        }
        principal->mostra_maximizada();
        if (medir) {
            QTimer::singleShot(0, &app, [&] {
                std::printf("arranque_ms=%lld\n", static_cast<long long>(desde_inicio.elapsed()));
                std::fflush(stdout);
                QApplication::exit(0);
            });
        }
    });
    if (redes.inicia() != quorvel::app::frmRedes::Resultado::RedeGuardada)
        redes.show();
    const int rc = QApplication::exec();
    quorvel::app::instala_interface(nullptr);
    return rc;
}
