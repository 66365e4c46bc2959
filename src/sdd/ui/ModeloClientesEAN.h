#pragma once

#include "sdd/ClientesEAN.h"

#include <QAbstractTableModel>

#include <vector>

namespace quorvel::sdd {

// The rows of GridCliEAN: column 0 the marker ("X"), then "Código", "Nome", "NIB" and "Ref.
// Normalizada". Several rows may be marked at once; marked rows are drawn bold on light grey.
class ModeloClientesEAN final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloClientesEAN(const std::vector<ClienteEAN>& clientes, QObject* parent = nullptr);

    // Takes the clients again (after they were reloaded); no row is marked afterwards.
    void recarrega();
    void marca_todas();
    // Marks an unmarked row, unmarks a marked one.
    void alterna(int linha);
    bool marcada(int linha) const { return m_marcadas[size_t(linha)]; }
    const std::vector<bool>& marcadas() const { return m_marcadas; }

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& i, int papel) const override;
    QVariant headerData(int seccao, Qt::Orientation o, int papel) const override;

private:
    const std::vector<ClienteEAN>& m_clientes;
    std::vector<bool> m_marcadas;
};

} // namespace quorvel::sdd
