#pragma once

#include "db/EmpresaActiva.h"

#include <QPointer>
#include <QWidget>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace quorvel::db {

// "Transferência/Criação Base de Dados": chooses an older database file and adds its rows to
// the main database (through TransferenciaBD), showing the copy made before, what each table
// did, and the summary.
class frm_transfBD final : public QWidget {
    Q_OBJECT
public:
    // principal: the main window, whose caption follows the active company when the screen is left.
    explicit frm_transfBD(QWidget* principal = nullptr);

    const QString& caminho() const { return m_caminho; }

private:
    void selecciona();
    void transfere();
    void sai();
    QString base_actual() const;

    QPointer<QWidget> m_principal;
    EmpresaActiva m_empresa;
    QString m_caminho;
    QGroupBox* m_moldura = nullptr;
    QPushButton* m_seleccionar = nullptr;
    QLabel* m_resultado = nullptr;
    QPushButton* m_transferir = nullptr;
    QLabel* m_resultado2 = nullptr;
    QProgressBar* m_progresso = nullptr;
    QPlainTextEdit* m_resumo = nullptr;
    QPushButton* m_sair = nullptr;
};

// Opens the screen (deleted when closed) for the active company.
frm_transfBD* abre_frm_transfBD(QWidget* principal);

} // namespace quorvel::db
