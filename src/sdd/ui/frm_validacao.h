#pragma once

#include "app/ContextoValidacao.h"

#include <QWidget>

#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QStackedWidget;

namespace quorvel::sdd {

// "Validação de Ficheiros": validates the file in hand with counters, bars and the error
// list, and lets the user validate another file on the same screen.
class frm_validacao final : public QWidget, public app::ObservadorValidacao {
    Q_OBJECT
public:
    explicit frm_validacao(QWidget* parent = nullptr);
    ~frm_validacao() override;

    // The opening steps: validates the file in hand (estado().ficheiro_corrente, already
    // recognised; codope_cabecalho is the header operation code the recognition handed over).
    // Returns the validator's result, or 0 when the format was refused.
    int valida(const QString& codope_cabecalho);

    // Observer of the running validation.
    void cede() override;
    void escala(qint64 correctos, qint64 errados, qint64 esperados, qint64 maximo) override;
    void conta(const QString& texto) override;
    void reg(const QString& texto) override;
    void soma_importancias(const QString& texto) override;
    void importancia_total(const QString& texto) override;
    void erro(const QString& linha) override;

    // The last validation shown (null before the first).
    const app::ContextoValidacao* contexto() const { return m_contexto.get(); }

    bool a_validar() const { return m_a_validar; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void cancelar_click();
    void erros_click();
    void ok_click();
    void novo_click();
    void pinta_barras();
    QLineEdit* campo(const char* nome, bool largo = false);

    QLineEdit* m_ficheiro;
    QLineEdit* m_tipo;
    QLineEdit* m_conta;
    QStackedWidget* m_paineis;
    QWidget* m_contadores;
    QGroupBox* m_erros;
    QListWidget* m_lista;
    QProgressBar* m_barras[3];
    QLabel* m_numeros[3];
    QWidget* m_totais;
    QLineEdit* m_importancia_total;
    QLineEdit* m_soma;
    QLineEdit* m_reg;
    QLabel* m_estado;
    QPushButton* m_ok;
    QPushButton* m_bt_erros;
    QPushButton* m_novo;
    QPushButton* m_cancelar;
    QPushButton* m_sair;
    std::unique_ptr<app::ContextoValidacao> m_contexto;
    bool m_a_validar = false;
    bool m_fechar_depois = false;
    qint64 m_ultimo_ciclo = 0;
};

// The main window's "Validação de Ficheiros" (also "Validar Novo Ficheiro"): asks for a
// file under TRANSFER, recognises it and validates it on the screen given, or on a new one.
// Returns the screen used (null when nothing was validated).
frm_validacao* escolhe_e_valida(frm_validacao* ecra, bool aviso_inicial);

} // namespace quorvel::sdd
