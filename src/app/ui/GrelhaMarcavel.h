#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>
#include <QTableView>

#include <vector>

namespace quorvel::app {

// The rows of a list screen: column 0 is the narrow marker column ("X" on the marked row),
// columns 1..n the values. Kept apart from the view so that large lists fill at once.
// A numbered list (the order screens) shows each row's first value in column 0 instead of
// the marker: its rows then hold the values of columns 0..n.
class ModeloGrelha final : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void define_colunas(const QStringList& cabecalhos);
    void define_linhas(std::vector<QStringList> linhas);
    // Replaces one row's values, or appends a row, without resetting the list (the view
    // keeps its scroll position and marked row).
    void define_linha(int linha, QStringList valores);
    void acrescenta_linha(QStringList valores);
    void define_numerada(bool numerada);
    void define_marcada(int linha);
    void define_cor_cabecalho(const QColor& cor) { m_cor_cabecalho = cor; }

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& i, int papel) const override;
    QVariant headerData(int seccao, Qt::Orientation o, int papel) const override;

    const QStringList& linha(int i) const { return m_linhas[size_t(i)]; }
    // The text shown in a cell.
    QString texto(int linha, int coluna) const;
    int marcada() const { return m_marcada; }
    bool numerada() const { return m_numerada; }

private:
    bool m_numerada = false;
    QStringList m_cabecalhos;
    std::vector<QStringList> m_linhas;
    int m_marcada = -1;
    QColor m_cor_cabecalho = QColor(0, 0, 128);
};

// The list of a data screen: one row marked at a time. A click on a row marks it (every
// other row unmarked), a click on the marked row unmarks it; a double click or Enter on a
// row marks it and activates it (the screen then acts as "&Alterar").
class GrelhaMarcavel final : public QTableView {
    Q_OBJECT
public:
    explicit GrelhaMarcavel(QWidget* parent = nullptr);

    // Headings of columns 1..n; column 0 is the marker and has none.
    void define_colunas(const QStringList& cabecalhos);
    // Replaces the data rows (the values of columns 1..n, or 0..n when numbered); no row
    // is marked afterwards.
    void define_linhas(std::vector<QStringList> linhas);
    // One row changed or added; the marked row stays marked.
    void define_linha(int linha, QStringList valores) { m_modelo.define_linha(linha, std::move(valores)); }
    void acrescenta_linha(QStringList valores) { m_modelo.acrescenta_linha(std::move(valores)); }
    // Column 0 shows each row's number (its first value) instead of the marker.
    void define_numerada(bool numerada) { m_modelo.define_numerada(numerada); }
    // Headings are bold white on this colour.
    void define_cor_cabecalho(const QColor& cor);

    int linhas() const { return m_modelo.rowCount(); }
    // A value of a data row (from 0), column 1..n (0..n when numbered); "" outside the list.
    QString valor(int linha, int coluna) const;

    void MarcaLinha(int linha);
    void DesmarcaLinha(int linha);
    void DesmarcaTodasLinhasGrid();
    // The marked row, -1 when none.
    int linha_marcada() const { return m_modelo.marcada(); }

signals:
    void linhaMarcada(int linha);
    void linhaDesmarcada(int linha);
    void activada(int linha);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void clique(const QModelIndex& i);

    ModeloGrelha m_modelo;
};

} // namespace quorvel::app
