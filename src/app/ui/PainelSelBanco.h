#pragma once

#include <QStringList>
#include <QWidget>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace quorvel::app {

// "Selecção de Código": the bank table (or the group's) for the "?" beside a bank field.
// Rows 1 to 499 show as they stand, later ones as "...Excedeu o limite..." and cannot be
// chosen.
class PainelSelBanco final : public QWidget {
    Q_OBJECT
public:
    explicit PainelSelBanco(const QString& cabecalho, QWidget* parent = nullptr);

    void carrega(const QStringList& tabela, bool ordenada);

    QListWidget* lista() const { return m_lista; }

signals:
    // The whole text of the chosen row (it starts with the 4-digit bank code).
    void escolhido(const QString& linha);
    // "&Ok" with no row that can be chosen (none, or one beyond the limit).
    void sem_escolha();
    void cancelado();

private:
    void ok();

    QLabel* m_cabecalho;
    QListWidget* m_lista;
    QPushButton* m_ok;
    QPushButton* m_cancelar;
};

// The text shown for rows of a bank table beyond the 499th.
inline const QString excedeu_limite = QStringLiteral("...Excedeu o limite...");

} // namespace quorvel::app
