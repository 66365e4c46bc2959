#pragma once

#include <QAbstractTableModel>
#include <QStringList>

namespace quorvel::files {
class EdicaoPS2;
}

namespace quorvel::orders {

// The editor's list: one row per detail record of the working copy, read from the copy when
// a cell is drawn (the copy keeps a small block of records at hand), never copied whole.
class ModeloEditorPS2 final : public QAbstractTableModel {
    Q_OBJECT
public:
    // cabecalhos: the 12 headings after the record number's column.
    ModeloEditorPS2(const files::EdicaoPS2& edicao, QStringList cabecalhos, QObject* parent = nullptr);

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& i, int papel) const override;
    QVariant headerData(int seccao, Qt::Orientation o, int papel) const override;

    // Re-reads the copy after an edit (rows may have been added).
    void recarrega();
    // The marked row (-1: none), drawn in grey.
    void marca(qint64 linha);
    qint64 marcada() const { return m_marcada; }

private:
    const files::EdicaoPS2& m_edicao;
    QStringList m_cabecalhos;
    qint64 m_marcada = -1;
};

} // namespace quorvel::orders
