/*
 * Presents the working copy's detail records as a flat table model. It has one row per line of the
 * copy, a first column with the 1-based line number, and one column per field slice listed in
 * colunas. data re-reads the raw record for each cell it is asked for. A deleted record shows
 * "***" in the second column and blanks elsewhere; any other record has each slice decoded from
 * CP1252 and trimmed. recarrega and marca keep the grey marked row in step with the copy.
 */
#include "orders/ui/ModeloEditorPS2.h"

#include "app/Encoding.h"
#include "files/EdicaoPS2.h"

#include <QBrush>
#include <QColor>

#include <iterator>

namespace quorvel::orders {

namespace {

// Positions (1-based) and lengths of the detail fields the columns show.
struct Coluna {
    int inicio, comprimento;
};
// The slices run one after another: 1+3 gives 4 and 4+1 gives 5, up to 64+15 giving 79, so
// together they cover positions 1 to 78 of a record. For example, {10, 4} is positions 10 to 13.
constexpr Coluna colunas[] = {{1, 3},  {4, 1},   {5, 2},  {7, 2},   {9, 1},   {10, 4},
                              {14, 4}, {18, 11}, {29, 2}, {31, 13}, {44, 20}, {64, 15}};
// 13 columns: the line number plus the 12 slices.
constexpr int n_colunas = 1 + int(std::size(colunas));

} // namespace

ModeloEditorPS2::ModeloEditorPS2(const files::EdicaoPS2& edicao, QStringList cabecalhos, QObject* parent)
    : QAbstractTableModel(parent), m_edicao(edicao), m_cabecalhos(std::move(cabecalhos)) {}

int ModeloEditorPS2::rowCount(const QModelIndex& pai) const {
    // The table is flat, so any valid parent has no children.
    return pai.isValid() ? 0 : int(m_edicao.linhas());
}

int ModeloEditorPS2::columnCount(const QModelIndex& pai) const {
    return pai.isValid() ? 0 : n_colunas;
}

QVariant ModeloEditorPS2::data(const QModelIndex& i, int papel) const {
    if (!i.isValid())
        return {};
    if (papel == Qt::BackgroundRole)
        return i.row() == m_marcada ? QVariant(QBrush(QColor(221, 221, 221))) : QVariant();
    if (papel != Qt::DisplayRole)
        return {};
    if (i.column() == 0)
        return QString::number(i.row() + 1);
    const QByteArray r = m_edicao.registo_linha(i.row());
    if (files::eliminado_ps2(r))
        return i.column() == 1 ? QStringLiteral("***") : QString();
    // The shift by one is there because column 0 holds the number, so column 1 reads colunas[0],
    // which is positions 1 to 3.
    const Coluna& c = colunas[i.column() - 1];
    return app::de_cp1252(files::campo_ps2(r, c.inicio, c.comprimento)).trimmed();
}

QVariant ModeloEditorPS2::headerData(int seccao, Qt::Orientation o, int papel) const {
    if (papel != Qt::DisplayRole || o != Qt::Horizontal)
        return {};
    return seccao == 0 ? QString() : m_cabecalhos.value(seccao - 1);
}

void ModeloEditorPS2::recarrega() {
    beginResetModel();
    // A marked row past the end is dropped, for example after the copy lost rows.
    if (m_marcada >= m_edicao.linhas())
        m_marcada = -1;
    endResetModel();
}

void ModeloEditorPS2::marca(qint64 linha) {
    const qint64 antes = m_marcada;
    m_marcada = linha;
    // Both the old and the new marked row are repainted across all 13 columns. The range check
    // skips -1, so marking from or to "none" emits for one row only.
    for (const qint64 l : {antes, linha})
        if (l >= 0 && l < rowCount())
            emit dataChanged(index(int(l), 0), index(int(l), n_colunas - 1), {Qt::BackgroundRole});
}

} // namespace quorvel::orders
