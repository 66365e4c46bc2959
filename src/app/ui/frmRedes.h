#pragma once

#include <QStringList>
#include <QWidget>

class QComboBox;
class QPushButton;

namespace quorvel::app {

// The first window: applies the user's bank network, or asks for it once.
class frmRedes final : public QWidget {
    Q_OBJECT
public:
    enum class Resultado { RedeGuardada, Escolha, SemDirectoria };

    explicit frmRedes(QWidget* parent = nullptr);

    // Runs the network step. With a stored network it is applied at once and the screen is
    // never shown; otherwise the list is filled for the user to choose.
    Resultado inicia();

signals:
    // A network is in force: the main window may open.
    void redeDefinida();

private:
    void ok_click();

    QComboBox* m_redes;
    QPushButton* m_ok;
    QStringList m_codigos; // parallel to the names in the list
};

} // namespace quorvel::app
