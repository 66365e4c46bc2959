/*
 * Turns staged documents into painted pages on a Qt paged device and into PDF files.
 * desenha_documentos sets each document's page layout from its template, starts a new page between
 * documents and hands each one to desenha_documento. desenha_documento measures the heading,
 * column titles and footer, works out how many body rows fit on a page, and paints the document
 * page by page. preenche_campos fills the heading-column, {pagina} and {paginas} fields in all of
 * these texts. grava_pdf runs the painting through a QPdfWriter on the file that
 * app::grava_destino supplies, and DestinoPdf collects documents until grava is called.
 */
#include "reports/Renderizador.h"

#include "app/Destino.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace quorvel::reports {
namespace {

// Only "A3" and "Letter" are matched, case-sensitively; any other name, the empty one included,
// falls back to A4.
QPageSize tamanho_pagina(const QString& nome) {
    if (nome == QLatin1String("A3"))
        return QPageSize(QPageSize::A3);
    if (nome == QLatin1String("Letter"))
        return QPageSize(QPageSize::Letter);
    return QPageSize(QPageSize::A4);
}

// The margins are read in millimetres, in the order left, top, right, bottom, so the template's
// margin fields must hold millimetres.
QPageLayout disposicao(const ModeloRelatorio& m) {
    return QPageLayout(tamanho_pagina(m.pagina), m.paisagem ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(m.margem_esquerda, m.margem_topo, m.margem_direita, m.margem_fundo),
                       QPageLayout::Millimeter);
}

// A family whose name holds "Mono" in any case gets the Monospace hint, so a substitute font stays
// fixed-width. The font is rebuilt for device d so that its metrics are in the device's units.
QFont fonte(const FonteModelo& f, QPaintDevice* d) {
    QFont q(f.familia);
    q.setPointSizeF(f.pontos);
    q.setBold(f.negrito);
    if (f.familia.contains(QLatin1String("Mono"), Qt::CaseInsensitive))
        q.setStyleHint(QFont::Monospace);
    return QFont(q, d);
}

// One text line in a font: its height and where its baseline sits.
struct Linha {
    QString texto;
    QFont fonte;
    double altura = 0;
    double ascendente = 0;
};

// The height is the font's line spacing and the baseline offset is its ascent, both measured on
// the device.
Linha faz_linha(const QString& texto, const QFont& f, QPaintDevice* d) {
    const QFontMetricsF fm(f, d);
    return {texto, f, fm.lineSpacing(), fm.ascent()};
}

void desenha_documento(QPainter& p, QPagedPaintDevice& d, const DocumentoRelatorio& doc) {
    const ModeloRelatorio& m = doc.modelo;
    const QFont f_titulo = fonte(m.fonte_titulo, &d);
    const QFont f_cab = fonte(m.fonte_cabecalho, &d);
    const QFont f_col = fonte(m.fonte_colunas, &d);
    const QFont f_corpo = fonte(m.fonte_corpo, &d);
    const QFont f_rodape = fonte(m.fonte_rodape, &d);
    // These are the device's paintable width and height, so y = 0 is the top of the area inside
    // the margins.
    const double largura = d.width();
    const double altura = d.height();

    // The heading is the same on every page but for the page fields, so its height is known
    // before the pages are counted.
    const auto topo = [&](int pagina, int paginas) {
        std::vector<Linha> l;
        const QString titulo = preenche_campos(m.titulo, doc, pagina, paginas);
        if (!titulo.trimmed().isEmpty())
            l.push_back(faz_linha(titulo, f_titulo, &d));
        for (const QString& c : m.cabecalhos) {
            const QString t = preenche_campos(c, doc, pagina, paginas);
            if (!t.trimmed().isEmpty())
                l.push_back(faz_linha(t, f_cab, &d));
        }
        return l;
    };
    // Column titles are filled with page 0 of 0, so a {pagina} in them prints 0. They are built
    // once and reused on every page.
    const auto colunas = [&] {
        std::vector<Linha> l;
        for (const QString& c : m.colunas) {
            const QString t = preenche_campos(c, doc, 0, 0);
            if (!t.trimmed().isEmpty())
                l.push_back(faz_linha(t, f_col, &d));
        }
        return l;
    }();
    // The body font's line spacing is the unit for body rows and for the gaps around the heading.
    const double espaco = QFontMetricsF(f_corpo, &d).lineSpacing();
    double altura_topo = 0;
    // Page 1 of 1 stands in for every page here. The page numbers change only the text, never
    // which lines exist, so each line keeps the same height on every page.
    for (const Linha& l : topo(1, 1))
        altura_topo += l.altura;
    if (altura_topo > 0)
        altura_topo += espaco; // a blank line between the title block and the columns
    for (const Linha& l : colunas)
        altura_topo += l.altura;
    if (!colunas.empty())
        altura_topo += espaco / 2;
    // The footer reserves two footer-font lines of space, though it draws a single line.
    const double altura_rodape = m.rodape.isEmpty() ? 0 : QFontMetricsF(f_rodape, &d).lineSpacing() * 2;
    // Body rows per page are the remaining height divided by espaco, rounded down, and never fewer
    // than 1. Example: height 3300, heading 400, footer 100 and espaco 50 give floor(2800 / 50) =
    // 56 rows.
    const int por_pagina =
        std::max(1, static_cast<int>(std::floor((altura - altura_topo - altura_rodape) / espaco)));
    const int total = static_cast<int>(doc.linhas.size());
    // This is a ceiling division. An empty document still gets one page, so its heading and footer
    // print. Example: 120 rows at 56 per page give 3 pages.
    const int paginas = std::max(1, (total + por_pagina - 1) / por_pagina);

    for (int pagina = 1; pagina <= paginas; ++pagina) {
        // The first page is already open, either from QPainter::begin or from the newPage in
        // desenha_documentos.
        if (pagina > 1)
            d.newPage();
        double y = 0;
        const auto escreve = [&](const Linha& l) {
            p.setFont(l.fonte);
            p.drawText(QPointF(0, y + l.ascendente), l.texto);
            y += l.altura;
        };
        const auto cabeca = topo(pagina, paginas);
        for (const Linha& l : cabeca)
            escreve(l);
        if (!cabeca.empty())
            y += espaco;
        for (const Linha& l : colunas)
            escreve(l);
        if (!colunas.empty()) {
            // The rule sits a quarter line below the column titles, inside the half-line gap added
            // next.
            p.drawLine(QPointF(0, y + espaco / 4), QPointF(largura, y + espaco / 4));
            y += espaco / 2;
        }
        const QFontMetricsF fm(f_corpo, &d);
        p.setFont(f_corpo);
        // Each page draws the rows from inicio to fim - 1, and the last page takes what remains.
        // Example: rows 112 to 119 of 120.
        const int inicio = (pagina - 1) * por_pagina;
        const int fim = std::min(total, inicio + por_pagina);
        for (int i = inicio; i < fim; ++i) {
            p.drawText(QPointF(0, y + fm.ascent()), doc.linhas[static_cast<size_t>(i)].second);
            y += espaco;
        }
        if (!m.rodape.isEmpty()) {
            const QString t = preenche_campos(m.rodape, doc, pagina, paginas);
            p.setFont(f_rodape);
            const QFontMetricsF fr(f_rodape, &d);
            // The footer is right-aligned: its x is the width minus its advance, and its baseline
            // sits one descent above the bottom of the paintable area.
            p.drawText(QPointF(largura - fr.horizontalAdvance(t), altura - fr.descent()), t);
        }
    }
}

} // namespace

// Text without "{" is returned unchanged. Heading cells past the end of doc.cabecalho become ""
// through QStringList::value.
QString preenche_campos(const QString& texto, const DocumentoRelatorio& doc, int pagina, int paginas) {
    if (!texto.contains(u'{'))
        return texto;
    QString r = texto;
    // From the last column back, so that {cab1} does not eat the start of {cab10}.
    for (int i = colunas_cabecalho - 1; i >= 0; --i)
        r.replace(u'{' + coluna_cabecalho(i) + u'}', doc.cabecalho.value(i));
    r.replace(QStringLiteral("{paginas}"), QString::number(paginas));
    r.replace(QStringLiteral("{pagina}"), QString::number(pagina));
    return r;
}

bool desenha_documentos(QPagedPaintDevice& d, const std::vector<DocumentoRelatorio>& documentos,
                        QString& erro) {
    if (documentos.empty()) {
        erro = QStringLiteral("Não há documentos a imprimir.");
        return false;
    }
    // The first layout is set before begin(), which opens the first page with it. Later documents
    // change the layout before newPage, so that the new page takes it.
    d.setPageLayout(disposicao(documentos.front().modelo));
    QPainter p;
    if (!p.begin(&d)) {
        erro = QStringLiteral("Não é possível imprimir neste destino.");
        return false;
    }
    for (size_t i = 0; i < documentos.size(); ++i) {
        if (i > 0) {
            d.setPageLayout(disposicao(documentos[i].modelo));
            d.newPage();
        }
        desenha_documento(p, d, documentos[i]);
    }
    // The result of end() is the overall result; erro is not set in this case.
    return p.end();
}

bool grava_pdf(const QString& caminho, const std::vector<DocumentoRelatorio>& documentos, QString& erro) {
    // A link is followed to its target, a folder, FIFO or device refused; the PDF appears by
    // rename once whole.
    const QString titulo = QFileInfo(caminho).fileName();
    return app::grava_destino(
        caminho,
        [&](QFile& f, QString& e) {
            // Every measure in desenha_documento is in the units of this 300 dpi writer. The PDF
            // title is the bare file name.
            QPdfWriter w(&f);
            w.setResolution(300);
            w.setCreator(QStringLiteral("Quorvel"));
            w.setTitle(titulo);
            return desenha_documentos(w, documentos, e);
        },
        erro);
}

// Only copies the document. Nothing is painted until grava, so erro is never touched and the
// result is always true.
bool DestinoPdf::imprime(const DocumentoRelatorio& doc, QString&) {
    m_documentos.push_back(doc);
    return true;
}

} // namespace quorvel::reports
