#pragma once

#include "app/ui/frmRedes.h"
#include "app/ui/QtInterface.h"
#include "main/TraducaoQt.h"

#include <QLocale>
#include <QObject>

#include <memory>
#include <optional>

class QElapsedTimer;

namespace quorvel::app {
class UserInterface;
} // namespace quorvel::app

namespace quorvel::arranque {

class frm_Utilitarios;

// The desktop program's start-up, as main() runs it: Qt's own dialogs in Portuguese, the real
// message boxes, the network step and then the main window. Lives as long as the event loop.
class Arranque final : public QObject {
    Q_OBJECT
public:
    // With a stopwatch (the start-up benchmark) the time to the main window is printed and
    // the program leaves as soon as the window shows.
    explicit Arranque(const QElapsedTimer* cronometro = nullptr);
    ~Arranque() override;

    // Runs the network step; with a stored network the main window opens at once. An exit
    // status when the program must end before its event loop starts (the reason was shown);
    // nothing when the loop is to run.
    std::optional<int> inicia();

    app::frmRedes& redes() { return m_redes; }
    // The main window once the network is known; null before.
    frm_Utilitarios* principal() const { return m_principal.get(); }
    // Whether the installed translation of Qt's dialogs was found.
    bool traducao_instalada() const { return m_traducao_instalada; }

private:
    void abre_principal();
    void termina(int codigo);

    const QElapsedTimer* m_cronometro;
    TraducaoQt m_traducao;
    bool m_traducao_instalada = false;
    bool m_sai_com_ultima;
    app::UserInterface* m_interface_anterior;
    QLocale m_locale_anterior;
    app::QtInterface m_interface;
    std::optional<int> m_fim;
    std::unique_ptr<frm_Utilitarios> m_principal;
    app::frmRedes m_redes;
};

} // namespace quorvel::arranque
