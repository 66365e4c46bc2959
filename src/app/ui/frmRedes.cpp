/*
 * Provides the first window, which settles the bank network before the main window opens. The
 * caller runs inicia. With no application directory it reports and stops; with a network stored
 * for the user it applies it and emits redeDefinida without showing anything. Otherwise it fills
 * the combo box from BANCOS.INI so the user can pick. ok_click then checks the choice, closes the
 * window, stores and applies the chosen code and emits the same signal; m_codigos keeps the codes
 * in the order of the names shown.
 */
#include "app/ui/frmRedes.h"

#include "app/Config.h"
#include "app/Estado.h"
#include "app/Log.h"
#include "app/Mensagens.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace quorvel::app {

frmRedes::frmRedes(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmRedes"));
    setWindowTitle(QStringLiteral("Escolha da Rede Bancária"));
    auto* rotulo = new QLabel(QStringLiteral("Escolha a sua Rede Bancária: "), this);
    rotulo->setObjectName(QStringLiteral("lbl_rede"));
    m_redes = new QComboBox(this);
    m_redes->setObjectName(QStringLiteral("cbo_redes"));
    m_redes->setMinimumWidth(260);
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("cmd_ok"));
    // Enter presses OK.
    m_ok->setDefault(true);

    auto* linha = new QHBoxLayout;
    linha->addWidget(rotulo);
    linha->addWidget(m_redes, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(m_ok);
    auto* corpo = new QVBoxLayout(this);
    corpo->setContentsMargins(18, 18, 18, 14);
    corpo->setSpacing(16);
    corpo->addLayout(linha);
    corpo->addLayout(botoes);
    // Fixed at its natural height and at least 460 pixels wide, then centred on the primary
    // screen's free area.
    setFixedSize(sizeHint().expandedTo(QSize(460, 0)));
    if (const QScreen* ecra = QGuiApplication::primaryScreen())
        move(ecra->availableGeometry().center() - rect().center());

    connect(m_ok, &QPushButton::clicked, this, &frmRedes::ok_click);
}

frmRedes::Resultado frmRedes::inicia() {
    // The paths as the main window will read them again (LeConfig is their one writer).
    LeConfig();
    const auto& e = estado();
    if (e.path_aplicacao.trimmed().isEmpty()) {
        interface_utilizador().mostra({QString(), QStringLiteral("Directoria da aplicação não definida"),
                                       Icone::Nenhum, Botoes::Ok});
        return Resultado::SemDirectoria;
    }
    const QString rede = le_rede_utilizador();
    if (!rede.isEmpty()) {
        // Applied and announced without the window ever being shown.
        define_aplicacao(rede);
        emit redeDefinida();
        return Resultado::RedeGuardada;
    }
    const QString ficheiro = e.path_aplicacao + QStringLiteral("/BANCOS.INI");
    const Redes redes = le_redes(ficheiro);
    m_codigos = redes.codigos;
    m_redes->clear();
    m_redes->addItems(redes.nomes);
    // No row is preselected, so pressing OK without a choice is refused in ok_click.
    m_redes->setCurrentIndex(-1);
    // A missing or empty file still returns Escolha: after the message the window opens with an
    // empty list.
    if (redes.codigos.isEmpty()) {
        regista_log(QStringLiteral("Sem redes bancárias em ") + ficheiro);
        mostra_mensagem(0, QStringLiteral("Não foi encontrada nenhuma rede bancária no ficheiro ") + ficheiro +
                               QStringLiteral("."), 1);
    }
    return Resultado::Escolha;
}

void frmRedes::ok_click() {
    const int i = m_redes->currentIndex();
    // Blank names are refused too, and the index bound also covers a list and m_codigos of
    // different lengths.
    if (i < 0 || i >= m_codigos.size() || m_redes->currentText().trimmed().isEmpty()) {
        interface_utilizador().mostra({QString(), QStringLiteral("Deve escolher rede!"), Icone::Nenhum, Botoes::Ok});
        return;
    }
    const QString codigo = m_codigos.at(i);
    // This screen closes before the main window exists. Closing the only visible window would
    // end the program (the quit is posted then and still carried out after the main window
    // shows), so that rule is off until the main window has taken over.
    const bool sai_com_ultima = QGuiApplication::quitOnLastWindowClosed();
    QGuiApplication::setQuitOnLastWindowClosed(false);
    close();
    // A failed save is only logged; the chosen network is still applied and announced below.
    if (!grava_rede_utilizador(codigo))
        regista_log(QStringLiteral("Não foi possível guardar a rede escolhida em ") + ficheiro_config_utilizador());
    define_aplicacao(codigo);
    emit redeDefinida();
    // The previous setting comes back only after redeDefinida has been emitted.
    QGuiApplication::setQuitOnLastWindowClosed(sai_com_ultima);
}

} // namespace quorvel::app
