/*
 * Implements the user-interface operations with Qt widgets. It builds modal message boxes from a
 * Mensagem and maps the button pressed back to a Resposta. It also provides a timed wait that
 * keeps events flowing, an application-wide busy pointer, file and folder dialogs, and opening of
 * addresses or programs through the desktop. Dialogs take the application's active window, if any,
 * as parent. The busy pointer is Qt's override-cursor stack, which cursor_ocupado keeps at no more
 * than one level, and mostra pushes an arrow over it while a box is open.
 */
#include "app/ui/QtInterface.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QProcess>
#include <QTimer>
#include <QUrl>

namespace quorvel::app {

namespace {

// Icone::Nenhum, and any value outside the enum, falls through to NoIcon.
QMessageBox::Icon icone_qt(Icone i) {
    switch (i) {
    case Icone::Informacao:
        return QMessageBox::Information;
    case Icone::Critico:
        return QMessageBox::Critical;
    case Icone::Pergunta:
        return QMessageBox::Question;
    case Icone::Aviso:
        return QMessageBox::Warning;
    case Icone::Nenhum:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

Resposta QtInterface::mostra(const Mensagem& m) {
    QMessageBox box(icone_qt(m.icone), m.titulo, m.texto, QMessageBox::NoButton, QApplication::activeWindow());
    box.setObjectName(QStringLiteral("caixa_mensagem"));
    switch (m.botoes) {
    case Botoes::Ok:
        box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        break;
    case Botoes::SimNao: {
        QPushButton* sim = box.addButton(QStringLiteral("&Sim"), QMessageBox::YesRole);
        QPushButton* nao = box.addButton(QStringLiteral("&Não"), QMessageBox::NoRole);
        // With nao_por_omissao set, Enter answers Não instead of Sim.
        box.setDefaultButton(m.nao_por_omissao ? nao : sim);
        break;
    }
    case Botoes::OkCancelar:
        box.setDefaultButton(box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole));
        box.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
        break;
    }
    // A message always gets the plain pointer, whatever the work behind it set.
    const bool ocupado = QApplication::overrideCursor() != nullptr;
    if (ocupado)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    box.exec();
    if (ocupado)
        QApplication::restoreOverrideCursor();
    // clickedButton is null when the box is closed without pressing a button; buttonRole then
    // gives InvalidRole, which the switch below reads as Nao or Cancelar. A box with only OK
    // reports Ok however it was closed.
    const auto papel = box.buttonRole(box.clickedButton());
    switch (m.botoes) {
    case Botoes::Ok:
        return Resposta::Ok;
    case Botoes::SimNao:
        return papel == QMessageBox::YesRole ? Resposta::Sim : Resposta::Nao;
    case Botoes::OkCancelar:
        return papel == QMessageBox::AcceptRole ? Resposta::Ok : Resposta::Cancelar;
    }
    // Reached only for a Botoes value outside the enum.
    return Resposta::Cancelar;
}

// Runs a local event loop until a single-shot timer quits it, so repaints and input are still
// handled while waiting. Because the loop is the timer's context, the timer goes away with the
// loop.
void QtInterface::espera(int segundos) {
    QEventLoop ciclo;
    QTimer::singleShot(segundos * 1000, &ciclo, &QEventLoop::quit);
    ciclo.exec();
}

void QtInterface::cursor_ocupado() {
    // One level only: the busy pointer is a state, not a stack.
    if (!QApplication::overrideCursor())
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

// Pops every override level, not just one, so the pointer is normal afterwards even if several
// levels were stacked.
void QtInterface::cursor_normal() {
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

QString filtro_qt(const QString& filtro) {
    const QStringList partes = filtro.split(u'|');
    QStringList out;
    for (int i = 0; i + 1 < partes.size(); i += 2) {
        QString padroes = partes[i + 1];
        padroes.replace(u';', u' ');
        QString nome = partes[i];
        const auto par = nome.indexOf(u'(');
        if (par > 0)
            nome = nome.left(par).trimmed();
        out << nome + QStringLiteral(" (") + padroes + u')';
    }
    return out.join(QStringLiteral(";;"));
}

QString QtInterface::escolhe_ficheiro(const QString& titulo, const QString& pasta, const QString& filtro) {
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), titulo, pasta, filtro_qt(filtro));
}

QString QtInterface::escolhe_pasta(const QString& titulo, const QString& pasta) {
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), titulo, pasta);
}

// An existing local path is opened as a file URL; anything else is parsed as a URL as given.
bool QtInterface::abre_endereco(const QString& endereco) {
    const QUrl url = QFileInfo::exists(endereco) ? QUrl::fromLocalFile(endereco) : QUrl(endereco);
    return QDesktopServices::openUrl(url);
}

// Starts the program detached with no arguments; returns whether it was started.
bool QtInterface::inicia_programa(const QString& programa) { return QProcess::startDetached(programa, {}); }

} // namespace quorvel::app
