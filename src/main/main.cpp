#include "db/Motor.h"
#include "main/Arranque.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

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
    quorvel::db::cala_aviso_libertacao();
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    QApplication::setApplicationVersion(QStringLiteral(QUORVEL_VERSION));
    // Used by the start-up benchmark: report the time to the main window and leave.
    const bool medir = QApplication::arguments().contains(QStringLiteral("--medir-arranque"));

    quorvel::arranque::Arranque arranque(medir ? &desde_inicio : nullptr);
    if (const auto fim = arranque.inicia())
        return *fim;
    return QApplication::exec();
}
