#include "main/Arranque.h"

#include "app/Mensagens.h"
#include "main/frm_Utilitarios.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QThread>
#include <QTimer>

#include <cstdio>

namespace quorvel::arranque {

namespace {

// The status of a start-up that could not bring the main window up.
constexpr int falha_arranque = 1;

} // namespace

Arranque::Arranque(const QElapsedTimer* cronometro)
    : m_cronometro(cronometro), m_sai_com_ultima(QGuiApplication::quitOnLastWindowClosed()),
      m_interface_anterior(&app::interface_utilizador()), m_locale_anterior(QLocale()) {
    // Dates, numbers and sizes in Qt's dialogs as in Portugal, whatever the machine's language.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Portugal));
    m_traducao_instalada = m_traducao.carrega();
    QCoreApplication::installTranslator(&m_traducao);
    if (!m_traducao_instalada)
        std::fprintf(stderr, "Quorvel: a tradução portuguesa das janelas do Qt (qt_pt_PT.qm) não foi "
                             "encontrada; instale o pacote qt6-translations-l10n.\n");
    app::instala_interface(&m_interface);
    connect(&m_redes, &app::frmRedes::redeDefinida, this, &Arranque::abre_principal);
}

Arranque::~Arranque() {
    m_principal.reset();
    app::instala_interface(m_interface_anterior);
    QCoreApplication::removeTranslator(&m_traducao);
    QGuiApplication::setQuitOnLastWindowClosed(m_sai_com_ultima);
    QLocale::setDefault(m_locale_anterior);
}

std::optional<int> Arranque::inicia() {
    switch (m_redes.inicia()) {
    case app::frmRedes::Resultado::SemDirectoria:
        // Nothing can be chosen without the application directory: end after the message.
        termina(falha_arranque);
        break;
    case app::frmRedes::Resultado::Escolha:
        m_redes.show();
        break;
    case app::frmRedes::Resultado::RedeGuardada:
        break; // the main window opened from inside the step
    }
    return m_fim;
}

void Arranque::abre_principal() {
    m_principal = std::make_unique<frm_Utilitarios>();
    if (!m_principal->carrega()) {
        termina(falha_arranque);
        return;
    }
    m_principal->mostra_maximizada();
    if (m_cronometro) {
        // Once the window's first events have run, as a user would see it.
        QTimer::singleShot(0, this, [this] {
            std::printf("arranque_ms=%lld\n", static_cast<long long>(m_cronometro->elapsed()));
            std::fflush(stdout);
            termina(0);
        });
    }
}

// Ends the program, the one place that does: the windows close, and the running event loop
// ends with that status, or inicia() reports it when the loop has not started yet (an exit
// then would only make every later dialog return at once).
void Arranque::termina(int codigo) {
    if (!m_fim)
        m_fim = codigo;
    // Windows closing now must not post an ordinary quit, which would replace the status.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    QApplication::closeAllWindows();
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(*m_fim);
}

} // namespace quorvel::arranque
