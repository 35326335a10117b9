/*
 * Shared colours, pens and painting helpers for the drawings, layered on one another. The colours
 * feed the pens, and outline() and polygon() make filled shapes. dimension() draws a line with a
 * head at each end; horizontalDimension(), verticalDimension(), dimensionAbove() and
 * dimensionLetterPast() add extension lines and letters through extensionLine() and letterAt().
 * Every painting helper saves and restores the painter, so calls can come in any order without
 * passing pens, brushes or fonts on to the caller.
 */
#include "drawingkit.h"

#include <cmath>

namespace Kit {

QColor lineGrey()
{
    return QColor(136, 136, 136);
}

QColor letterGrey()
{
    return QColor(68, 68, 68);
}

QColor wallFill()
{
    return QColor(204, 204, 204);
}

QColor topFill()
{
    return QColor(246, 246, 246);
}

QColor frontFill()
{
    return QColor(236, 236, 236);
}

QColor sideFill()
{
    return QColor(218, 218, 218);
}

QPen linePen(qreal width)
{
    QPen pen(lineGrey(), width);
    // Flat caps and mitre joins make lines end exactly at their points and keep corners sharp.
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

QPen dimensionPen()
{
    QPen pen(letterGrey(), 1.0);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

QPen insulationPen()
{
    QPen pen = linePen();
    pen.setStyle(Qt::DotLine);
    return pen;
}

void outline(QPainter &p, const QPainterPath &path, const QColor &fill)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(linePen());
    p.setBrush(fill);
    p.drawPath(path);
    p.restore();
}

QPainterPath polygon(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(QVector<QPointF>(points)));
    // addPolygon leaves the path open; closing it draws the last edge back to the first point.
    path.closeSubpath();
    return path;
}

QFont letterFont(int pixelSize)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// A filled head with its tip at tip, pointing along direction (a unit
// vector): 4 pixels long and 4 across, small enough for a 10-pixel insulation.
static void arrowHead(QPainter &p, const QPointF &tip, const QPointF &direction)
{
    // The normal is the direction turned a quarter turn. With direction (1,0) and tip (10,0), the
    // back corners are (6,2) and (6,-2).
    const QPointF normal(-direction.y(), direction.x());
    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(tip - direction * 4 + normal * 2);
    head.lineTo(tip - direction * 4 - normal * 2);
    head.closeSubpath();
    p.fillPath(head, letterGrey());
}

void dimension(QPainter &p, const QPointF &from, const QPointF &to)
{
    const QPointF delta = to - from;
    // Requires from and to to differ; otherwise the length is zero and the unit vector is not
    // finite.
    const QPointF unit = delta / std::hypot(delta.x(), delta.y());
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(dimensionPen());
    p.drawLine(from, to);
    // The head at `from` is given the reversed direction, so both heads point outward at their
    // ends.
    arrowHead(p, from, -unit);
    arrowHead(p, to, unit);
    p.restore();
}

void dimensionLetterPast(QPainter &p, const QPointF &from, const QPointF &to, const QString &letter,
                         qreal gap)
{
    dimension(p, from, to);
    const QPointF delta = to - from;
    // The letter sits `gap` beyond `to`, along the line: from (0,0), to (10,0) and gap 6 give a
    // centre of (16,0).
    const QPointF centre = to + delta / std::hypot(delta.x(), delta.y()) * gap;
    // On whole pixels, where the 1x glyph lands anyway, so that the 2x letter
    // sits in the same place rather than half a pixel off.
    letterAt(p, QPointF(std::floor(centre.x()), std::floor(centre.y())), letter);
}

void horizontalDimension(QPainter &p, qreal x1, qreal x2, qreal y, const QString &letter,
                         bool letterAbove)
{
    dimension(p, QPointF(x1, y), QPointF(x2, y));
    // The letter is centred 8 pixels above the line or 9 pixels below it.
    letterAt(p, QPointF((x1 + x2) / 2, letterAbove ? y - 8 : y + 9), letter);
}

void verticalDimension(QPainter &p, qreal x, qreal y1, qreal y2, const QString &letter,
                       bool letterLeft)
{
    dimension(p, QPointF(x, y1), QPointF(x, y2));
    // Longer labels are pushed further out: one character gives 8 pixels, two give 12.
    const qreal offset = 4 + 4.0 * letter.size();
    letterAt(p, QPointF(letterLeft ? x - offset : x + offset, (y1 + y2) / 2), letter);
}

void dimensionAbove(QPainter &p, qreal x1, qreal x2, qreal fromY, qreal y, const QString &letter)
{
    // Each extension line runs from 2 pixels short of fromY to 3 pixels beyond the dimension line
    // at y.
    extensionLine(p, x1, fromY - 2, x1, y - 3);
    extensionLine(p, x2, fromY - 2, x2, y - 3);
    horizontalDimension(p, x1, x2, y, letter);
}

void extensionLine(QPainter &p, qreal x1, qreal y1, qreal x2, qreal y2)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(QColor(176, 176, 176), 1.0);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
    p.restore();
}

void letterAt(QPainter &p, const QPointF &centre, const QString &letter, int pixelSize)
{
    p.save();
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setFont(letterFont(pixelSize));
    p.setPen(letterGrey());
    // A 40 by 20 box centred on `centre`, in which AlignCenter centres the letter both ways.
    const QRectF box(centre.x() - 20, centre.y() - 10, 40, 20);
    p.drawText(box, Qt::AlignCenter, letter);
    p.restore();
}

void letterBeyond(QPainter &p, qreal fromX, qreal y, qreal letterX, const QString &letter)
{
    // The extension stops 10 pixels before the letter's centre, so it does not run into the glyph.
    extensionLine(p, fromX, y, letterX - 10, y);
    letterAt(p, QPointF(letterX, y), letter);
}

void dotBand(QPainter &p, const QRect &bounds, const std::function<bool(const QPointF &)> &inBand)
{
    constexpr int step = 4;
    for (int y = bounds.top(); y <= bounds.bottom(); y += step) {
        // Every other row shifted by half a step reads as a stipple, not a grid.
        const int shift = ((y - bounds.top()) / step) % 2 ? step / 2 : 0;
        for (int x = bounds.left() + shift; x <= bounds.right(); x += step) {
            // Each dot's pixel centre is tested, and the dot is filled as one grey pixel.
            if (inBand(QPointF(x + 0.5, y + 0.5)))
                p.fillRect(QRectF(x, y, 1, 1), lineGrey());
        }
    }
}

} // namespace Kit
