/*
 * ModeloGrelha holds the headings, the rows, the marked row and the heading colour. GrelhaMarcavel
 * owns one as a member and passes most setters through to it. There is always one more column than
 * headings: when the list is not numbered, column 0 is the marker and row values shift right by
 * one; when it is numbered, values map straight onto columns. Marking goes through define_marcada,
 * which signals only the old and new rows. Clicks, Space, Enter, double clicks and keyboard moves
 * all lead to MarcaLinha or DesmarcaLinha, then emit linhaMarcada, linhaDesmarcada or activada.
 */
#include "app/ui/GrelhaMarcavel.h"

#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>

namespace quorvel::app {

namespace {

// The list's colours: marked row light grey, the others a darker grey.
const QColor cor_marcada(221, 221, 221);
const QColor cor_normal(192, 192, 192);
constexpr int largura_marcador = 18;

} // namespace

void ModeloGrelha::define_colunas(const QStringList& cabecalhos) {
    beginResetModel();
    m_cabecalhos = cabecalhos;
    endResetModel();
}

void ModeloGrelha::define_linhas(std::vector<QStringList> linhas) {
    beginResetModel();
    m_linhas = std::move(linhas);
    // The old marked index may not exist in the new rows, so the reset clears it.
    m_marcada = -1;
    endResetModel();
}

void ModeloGrelha::define_linha(int linha, QStringList valores) {
    if (linha < 0 || linha >= rowCount())
        return;
    m_linhas[size_t(linha)] = std::move(valores);
    // The range ends at columnCount() - 1, so the marker or number column repaints too.
    emit dataChanged(index(linha, 0), index(linha, columnCount() - 1));
}

void ModeloGrelha::acrescenta_linha(QStringList valores) {
    // The first and last row are both the current count, which appends exactly one row at the end.
    beginInsertRows({}, rowCount(), rowCount());
    m_linhas.push_back(std::move(valores));
    endInsertRows();
}

void ModeloGrelha::define_numerada(bool numerada) {
    beginResetModel();
    m_numerada = numerada;
    endResetModel();
}

QString ModeloGrelha::texto(int linha, int coluna) const {
    if (linha < 0 || linha >= rowCount() || coluna < 0)
        return {};
    // QStringList::value gives "" past the row's end. A row {"7","A"} shows "7" in column 0 when
    // numbered, but "7" in column 1 behind the marker when not.
    if (m_numerada)
        return m_linhas[size_t(linha)].value(coluna);
    if (coluna == 0)
        return linha == m_marcada ? QStringLiteral("X") : QStringLiteral(" ");
    return m_linhas[size_t(linha)].value(coluna - 1);
}

void ModeloGrelha::define_marcada(int linha) {
    const int antes = m_marcada;
    // An index outside the rows clears the mark: define_marcada(99) on 10 rows leaves -1.
    m_marcada = linha >= 0 && linha < rowCount() ? linha : -1;
    const int ultima_coluna = columnCount() - 1;
    // The old row repaints to lose its "X" and bold; the new row repaints to gain them. A -1 in
    // either slot is skipped.
    for (int l : {antes, m_marcada})
        if (l >= 0 && l < rowCount())
            emit dataChanged(index(l, 0), index(l, ultima_coluna));
}

int ModeloGrelha::rowCount(const QModelIndex& pai) const {
    return pai.isValid() ? 0 : static_cast<int>(m_linhas.size());
}

int ModeloGrelha::columnCount(const QModelIndex& pai) const {
    // The +1 holds even when numbered, so numbered rows carry one value more than there are
    // headings.
    return pai.isValid() ? 0 : static_cast<int>(m_cabecalhos.size()) + 1;
}

QVariant ModeloGrelha::data(const QModelIndex& i, int papel) const {
    if (!i.isValid() || i.row() >= rowCount())
        return {};
    const bool marcada = i.row() == m_marcada;
    switch (papel) {
    case Qt::DisplayRole:
        return texto(i.row(), i.column());
    case Qt::BackgroundRole:
        return marcada ? cor_marcada : cor_normal;
    case Qt::ForegroundRole:
        return QColor(Qt::black);
    case Qt::FontRole:
        if (marcada) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    default:
        return {};
    }
}

QVariant ModeloGrelha::headerData(int seccao, Qt::Orientation o, int papel) const {
    if (o != Qt::Horizontal)
        return {};
    switch (papel) {
    case Qt::DisplayRole:
        // Section 0 is the marker or number column, which has no heading.
        return seccao == 0 ? QString() : m_cabecalhos.value(seccao - 1);
    case Qt::FontRole: {
        QFont f;
        f.setBold(true);
        return f;
    }
    case Qt::ForegroundRole:
        return QColor(Qt::white);
    case Qt::BackgroundRole:
        return m_cor_cabecalho;
    default:
        return {};
    }
}

GrelhaMarcavel::GrelhaMarcavel(QWidget* parent) : QTableView(parent), m_modelo(this) {
    setModel(&m_modelo);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    verticalHeader()->hide();
    // A fixed row height of the font height plus 6 px lets the view skip measuring each row.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(true);
    // The header colours are painted by the style only when it is told not to use the
    // platform's own look for sections.
    horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { color: white; font-weight: bold; "
                       "background-color: rgb(0, 0, 128); }"));
    connect(this, &QAbstractItemView::clicked, this, &GrelhaMarcavel::clique);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        if (!i.isValid())
            return;
        MarcaLinha(i.row());
        emit activada(i.row());
    });
}

void GrelhaMarcavel::define_colunas(const QStringList& cabecalhos) {
    m_modelo.define_colunas(cabecalhos);
    // The marker column keeps 18 px whatever the headings are.
    setColumnWidth(0, largura_marcador);
}

void GrelhaMarcavel::define_linhas(std::vector<QStringList> linhas) {
    // Widths from the first rows only: measuring 10 000 rows would take longer than showing them.
    m_modelo.define_linhas(std::move(linhas));
    const bool numerada = m_modelo.numerada();
    if (!numerada)
        setColumnWidth(0, largura_marcador);
    // Column 0 is measured only when numbered, since it then holds values.
    for (int c = numerada ? 0 : 1; c < m_modelo.columnCount(); ++c) {
        int largura = fontMetrics().horizontalAdvance(
            m_modelo.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
        for (int l = 0; l < std::min(m_modelo.rowCount(), 50); ++l)
            largura = std::max(largura, fontMetrics().horizontalAdvance(m_modelo.texto(l, c)));
        // Each width is the widest of the heading and the first 50 rows, plus 24. A 30 px heading
        // whose longest text is 100 px gives 124.
        setColumnWidth(c, largura + 24);
    }
}

void GrelhaMarcavel::define_cor_cabecalho(const QColor& cor) {
    m_modelo.define_cor_cabecalho(cor);
    // The style sheet is built again from the colour's name (e.g. "#000080"), because the model's
    // BackgroundRole alone does not colour the sections.
    horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { color: white; font-weight: bold; "
                       "background-color: %1; }")
            .arg(cor.name()));
}

QString GrelhaMarcavel::valor(int linha, int coluna) const {
    // The marker column holds no value.
    if (coluna < 1 && !m_modelo.numerada())
        return {};
    return m_modelo.texto(linha, coluna);
}

void GrelhaMarcavel::MarcaLinha(int linha) {
    if (linha < 0 || linha >= m_modelo.rowCount())
        return;
    m_modelo.define_marcada(linha);
    // The current cell becomes the row's code.
    setCurrentIndex(m_modelo.index(linha, m_modelo.columnCount() > 1 ? 1 : 0));
}

void GrelhaMarcavel::DesmarcaLinha(int linha) {
    // The mark goes only if this row holds it, but the current cell moves to the top left either
    // way.
    if (linha == m_modelo.marcada())
        m_modelo.define_marcada(-1);
    if (m_modelo.rowCount() > 0)
        setCurrentIndex(m_modelo.index(0, 0));
}

void GrelhaMarcavel::DesmarcaTodasLinhasGrid() {
    m_modelo.define_marcada(-1);
}

void GrelhaMarcavel::clique(const QModelIndex& i) {
    if (!i.isValid())
        return;
    // Clicking the marked row unmarks it; clicking any other row moves the mark there.
    if (i.row() == m_modelo.marcada()) {
        DesmarcaLinha(i.row());
        emit linhaDesmarcada(i.row());
    } else {
        MarcaLinha(i.row());
        emit linhaMarcada(i.row());
    }
}

void GrelhaMarcavel::keyPressEvent(QKeyEvent* e) {
    // Enter marks the current row, even if it is already marked, then activates it, like a double
    // click.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && currentIndex().isValid()) {
        const int linha = currentIndex().row();
        MarcaLinha(linha);
        emit activada(linha);
        return;
    }
    if ((e->key() == Qt::Key_Space) && currentIndex().isValid()) {
        // Space acts as a click, so it toggles the mark.
        clique(currentIndex());
        return;
    }
    // Moving to another row with the keyboard marks it, as a click would.
    const int antes = currentIndex().row();
    QTableView::keyPressEvent(e);
    const int depois = currentIndex().row();
    // The arrow keys and page keys mark the row they move to. A move that leaves the row
    // unchanged, or lands on the marked row, emits nothing.
    if (depois >= 0 && depois != antes && depois != m_modelo.marcada()) {
        MarcaLinha(depois);
        emit linhaMarcada(depois);
    }
}

} // namespace quorvel::app
