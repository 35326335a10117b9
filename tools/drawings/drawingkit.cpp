#include "drawingkit.h"

#include <QPainterPath>

namespace Kit {

QColor lineGrey()
{
    return QColor(136, 136, 136);
}

QColor letterGrey()
{
    return QColor(68, 68, 68);
}

QPen linePen(qreal width)
{
    QPen pen(lineGrey(), width);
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

QFont letterFont(int pixelSize)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

static void arrowHead(QPainter &p, const QPointF &tip, const QPointF &direction)
{
    // A filled 4-pixel head pointing along direction (a unit vector).
    const QPointF normal(-direction.y(), direction.x());
    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(tip - direction * 4 + normal * 2);
    head.lineTo(tip - direction * 4 - normal * 2);
    head.closeSubpath();
    p.fillPath(head, letterGrey());
}

void horizontalDimension(QPainter &p, qreal x1, qreal x2, qreal y, const QString &letter,
                         bool letterAbove)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(dimensionPen());
    p.drawLine(QPointF(x1, y), QPointF(x2, y));
    arrowHead(p, QPointF(x1, y), QPointF(-1, 0));
    arrowHead(p, QPointF(x2, y), QPointF(1, 0));
    p.restore();
    letterAt(p, QPointF((x1 + x2) / 2, letterAbove ? y - 8 : y + 9), letter);
}

void verticalDimension(QPainter &p, qreal x, qreal y1, qreal y2, const QString &letter,
                       bool letterLeft)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(dimensionPen());
    p.drawLine(QPointF(x, y1), QPointF(x, y2));
    arrowHead(p, QPointF(x, y1), QPointF(0, -1));
    arrowHead(p, QPointF(x, y2), QPointF(0, 1));
    p.restore();
    const qreal offset = 4 + 4.0 * letter.size();
    letterAt(p, QPointF(letterLeft ? x - offset : x + offset, (y1 + y2) / 2), letter);
}

void letterAt(QPainter &p, const QPointF &centre, const QString &letter, int pixelSize)
{
    p.save();
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setFont(letterFont(pixelSize));
    p.setPen(letterGrey());
    const QRectF box(centre.x() - 20, centre.y() - 10, 40, 20);
    p.drawText(box, Qt::AlignCenter, letter);
    p.restore();
}

} // namespace Kit
