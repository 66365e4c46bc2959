/*
 * Draws the tool-bar icons and the product banner with QPainter, so no image files are needed.
 * icone paints each shape into 32×32 pixmaps at device pixel ratios 1 and 2 and adds both to one
 * QIcon, so high-density screens get the sharper one. desenha always works in 32-unit logical
 * coordinates; the pixmap's ratio scales them. Shapes that end with break get the caller's letter
 * drawn over them; the help, information and exit shapes return first.
 */
#include "app/ui/Icones.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace quorvel::app {

namespace {

void desenha(QPainter& p, FormaIcone forma, QChar letra, const QColor& cor) {
    p.setRenderHint(QPainter::Antialiasing);
    // Outlines use the base colour darkened to 150% and a 1.5 px pen.
    const QPen contorno(cor.darker(150), 1.5);
    switch (forma) {
    case FormaIcone::Documento:
    // Criacao is the same sheet as Documento, plus a green round badge with a white plus.
    case FormaIcone::Criacao: {
        QPainterPath folha;
        folha.moveTo(7, 3);
        folha.lineTo(20, 3);
        folha.lineTo(26, 9);
        folha.lineTo(26, 29);
        folha.lineTo(7, 29);
        folha.closeSubpath();
        p.setPen(contorno);
        p.setBrush(QColor(250, 250, 245));
        p.drawPath(folha);
        p.drawLine(QPointF(20, 3), QPointF(20, 9));
        p.drawLine(QPointF(20, 9), QPointF(26, 9));
        p.setPen(QPen(cor.lighter(140), 1));
        // Four grey text lines, at y = 13, 17, 21 and 25.
        for (int y = 13; y <= 25; y += 4)
            p.drawLine(10, y, 18, y);
        if (forma == FormaIcone::Criacao) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(30, 140, 60));
            p.drawEllipse(QPointF(24, 24), 6.5, 6.5);
            p.setPen(QPen(Qt::white, 2));
            p.drawLine(QPointF(24, 20.5), QPointF(24, 27.5));
            p.drawLine(QPointF(20.5, 24), QPointF(27.5, 24));
        }
        break;
    }
    case FormaIcone::BaseDados: {
        p.setPen(contorno);
        p.setBrush(cor.lighter(170));
        p.drawRect(QRectF(6, 8, 20, 18));
        p.setPen(Qt::NoPen);
        // Without a pen, this paints over the top and bottom edges of the first rectangle, so the
        // body keeps only its sides and the ellipses form the cylinder's ends.
        p.drawRect(QRectF(6.8, 8, 18.4, 18));
        p.setPen(contorno);
        p.drawEllipse(QRectF(6, 22, 20, 8));
        p.setBrush(cor.lighter(190));
        // The lighter top ellipse is drawn last, so it sits over the body.
        p.drawEllipse(QRectF(6, 4, 20, 8));
        p.drawLine(QPointF(6, 8), QPointF(6, 26));
        p.drawLine(QPointF(26, 8), QPointF(26, 26));
        break;
    }
    case FormaIcone::Conversor: {
        p.setPen(QPen(cor, 2.5));
        p.setBrush(Qt::NoBrush);
        // Qt takes angles in 1/16 degree: each arc starts at 30° or 210° and spans 150°, leaving
        // 30° gaps where the arrowheads sit.
        p.drawArc(QRectF(6, 6, 20, 20), 30 * 16, 150 * 16);
        p.drawArc(QRectF(6, 6, 20, 20), 210 * 16, 150 * 16);
        p.setBrush(cor);
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygonF({QPointF(25, 4), QPointF(28, 13), QPointF(19, 11)}));
        p.drawPolygon(QPolygonF({QPointF(7, 28), QPointF(4, 19), QPointF(13, 21)}));
        break;
    }
    case FormaIcone::Ajuda:
    case FormaIcone::Informacao: {
        p.setPen(Qt::NoPen);
        p.setBrush(forma == FormaIcone::Ajuda ? QColor(30, 110, 190) : QColor(40, 140, 120));
        p.drawEllipse(QRectF(4, 4, 24, 24));
        // These two shapes always show their own glyph; the caller's letra is ignored.
        letra = forma == FormaIcone::Ajuda ? QChar(u'?') : QChar(u'i');
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setBold(true);
        f.setPixelSize(17);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(4, 4, 24, 24), Qt::AlignCenter, QString(letra));
        // The return skips the small red letter at the end of the function.
        return;
    }
    case FormaIcone::Sair: {
        p.setPen(contorno);
        p.setBrush(QColor(120, 80, 50));
        p.drawRect(QRectF(9, 4, 15, 25));
        p.setBrush(QColor(200, 40, 40));
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygonF({QPointF(3, 16), QPointF(12, 9), QPointF(12, 23)}));
        p.drawRect(QRectF(11, 13.5, 9, 5));
        return;
    }
    }
    // The letter is drawn only for the shapes that break out of the switch, and only when the
    // caller gave one; the default QChar() draws none.
    if (!letra.isNull()) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setBold(true);
        f.setPixelSize(12);
        p.setFont(f);
        p.setPen(QColor(160, 30, 30));
        p.drawText(QRectF(7, 12, 14, 16), Qt::AlignCenter, QString(letra));
    }
}

} // namespace

QIcon icone(FormaIcone forma, QChar letra, const QColor& cor) {
    QIcon ic;
    for (int escala : {1, 2}) {
        QPixmap pm(32 * escala, 32 * escala);
        pm.setDevicePixelRatio(escala);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        desenha(p, forma, letra, cor);
        // The painter ends before the pixmap is added to the icon, so the drawing is complete when
        // it goes in.
        p.end();
        ic.addPixmap(pm);
    }
    return ic;
}

QPixmap marca_quorvel() {
    QPixmap pm(360, 150);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 255, 255, 200), 2));
    p.setBrush(QColor(20, 40, 70, 170));
    // The box is set 1 px in from each edge so the 2 px border is not clipped.
    p.drawRoundedRect(QRectF(1, 1, 358, 148), 18, 18);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(56);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 10, 360, 90), Qt::AlignCenter, QStringLiteral("Quorvel"));
    f.setBold(false);
    f.setPixelSize(15);
    p.setFont(f);
    p.setPen(QColor(220, 230, 240));
    p.drawText(QRectF(0, 95, 360, 36), Qt::AlignCenter, QStringLiteral("Ficheiros bancários PS2 · SDD"));
    return pm;
}

} // namespace quorvel::app
