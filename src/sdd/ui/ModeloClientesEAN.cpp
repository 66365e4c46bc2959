/*
 * Table model over a client vector it holds by reference but does not own, paired with its own
 * vector of marks of the same length. The client vector must outlive the model, and recarrega must
 * run after that vector changes so the marks again match it in size. Marking goes through
 * marca_todas and alterna, which emit dataChanged for the affected rows so views redraw the marker
 * and the highlight.
 */
#include "sdd/ui/ModeloClientesEAN.h"

#include <QBrush>
#include <QColor>
#include <QFont>

namespace quorvel::sdd {

namespace {
constexpr int colunas = 5;
// Background of marked rows; unmarked rows keep the view's default colours.
const QColor cinzento_marcada(221, 221, 221);
} // namespace

ModeloClientesEAN::ModeloClientesEAN(const std::vector<ClienteEAN>& clientes, QObject* parent)
    : QAbstractTableModel(parent), m_clientes(clientes), m_marcadas(clientes.size(), false) {}

void ModeloClientesEAN::recarrega() {
    // A full reset tells views that the row count may have changed, not only the values.
    beginResetModel();
    m_marcadas.assign(m_clientes.size(), false);
    endResetModel();
}

void ModeloClientesEAN::marca_todas() {
    // Views are not reset; a single dataChanged covers the whole table, and an empty list emits
    // nothing.
    m_marcadas.assign(m_clientes.size(), true);
    if (!m_clientes.empty())
        emit dataChanged(index(0, 0), index(int(m_clientes.size()) - 1, colunas - 1));
}

void ModeloClientesEAN::alterna(int linha) {
    // Out-of-range rows, including -1, are ignored rather than asserted.
    if (linha < 0 || size_t(linha) >= m_marcadas.size())
        return;
    m_marcadas[size_t(linha)] = !m_marcadas[size_t(linha)];
    // The whole row is signalled because the marker in column 0 and the colours and font of every
    // column change together.
    emit dataChanged(index(linha, 0), index(linha, colunas - 1));
}

int ModeloClientesEAN::rowCount(const QModelIndex& pai) const {
    // A flat table: any valid parent has no children.
    return pai.isValid() ? 0 : int(m_clientes.size());
}

int ModeloClientesEAN::columnCount(const QModelIndex& pai) const {
    return pai.isValid() ? 0 : colunas;
}

QVariant ModeloClientesEAN::data(const QModelIndex& i, int papel) const {
    if (!i.isValid() || size_t(i.row()) >= m_clientes.size())
        return {};
    const bool marcada = m_marcadas[size_t(i.row())];
    if (papel == Qt::DisplayRole) {
        const ClienteEAN& c = m_clientes[size_t(i.row())];
        switch (i.column()) {
        case 0:
            return marcada ? QStringLiteral("X") : QString();
        case 1:
            return c.codigo;
        case 2:
            return c.nome;
        case 3:
            return c.nib;
        default:
            // Only column 4 reaches the default, since columnCount is fixed at 5.
            return c.referencia;
        }
    }
    // For unmarked rows these roles fall through to the null variant, so the view's own styling
    // applies.
    if (papel == Qt::BackgroundRole && marcada)
        return QBrush(cinzento_marcada);
    if (papel == Qt::ForegroundRole && marcada)
        return QBrush(Qt::black);
    if (papel == Qt::FontRole && marcada) {
        QFont f;
        f.setBold(true);
        return f;
    }
    return {};
}

QVariant ModeloClientesEAN::headerData(int seccao, Qt::Orientation o, int papel) const {
    // Vertical headers and other roles keep the base class behaviour.
    if (o != Qt::Horizontal || papel != Qt::DisplayRole)
        return QAbstractTableModel::headerData(seccao, o, papel);
    static const QStringList cabecalhos{QString(), QStringLiteral("Código"), QStringLiteral("Nome"),
                                        QStringLiteral("NIB"), QStringLiteral("Ref. Normalizada")};
    return seccao >= 0 && seccao < colunas ? QVariant(cabecalhos[seccao]) : QVariant();
}

} // namespace quorvel::sdd
