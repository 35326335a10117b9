#include "drawingkit.h"

#include <QPainterPath>
#include <QtMath>

// The insulation is shown as a band of dots; dots sit on whole pixels so that
// they stay sharp at 1x and become clean 2 × 2 squares at 2x.
static constexpr int DotStep = 4;

static QColor wallFill()
{
    return QColor(204, 204, 204);
}

// Dots on a regular grid wherever inBand says the point lies in the insulation.
template <typename InBand> static void dotBand(QPainter &p, const QRect &bounds, InBand inBand)
{
    for (int y = bounds.top(); y <= bounds.bottom(); y += DotStep) {
        // Every other row shifted by half a step reads as a stipple, not a grid.
        const int shift = ((y - bounds.top()) / DotStep) % 2 ? DotStep / 2 : 0;
        for (int x = bounds.left() + shift; x <= bounds.right(); x += DotStep) {
            if (inBand(QPointF(x + 0.5, y + 0.5)))
                p.fillRect(QRectF(x, y, 1, 1), Kit::lineGrey());
        }
    }
}

static void arrowHead(QPainter &p, const QPointF &tip, const QPointF &direction)
{
    const QPointF normal(-direction.y(), direction.x());
    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(tip - direction * 4 + normal * 2);
    head.lineTo(tip - direction * 4 - normal * 2);
    head.closeSubpath();
    p.fillPath(head, Kit::letterGrey());
}

// A dimension along any direction, arrows at both ends, as the kit draws the
// horizontal and vertical ones.
static void slantedDimension(QPainter &p, const QPointF &from, const QPointF &to)
{
    const QPointF delta = to - from;
    const QPointF unit = delta / qSqrt(QPointF::dotProduct(delta, delta));
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Kit::dimensionPen());
    p.drawLine(from, to);
    arrowHead(p, from, -unit);
    arrowHead(p, to, unit);
    p.restore();
}

static void paintPipe(QPainter &p)
{
    const QPointF centre(70, 70);
    const qreal insulationRadius = 68;
    const qreal wallRadius = 44;
    const qreal boreRadius = 36;

    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(centre, insulationRadius, insulationRadius);

    const qreal dotInner = wallRadius + 2;
    const qreal dotOuter = insulationRadius - 2;
    dotBand(p, QRect(0, 0, 140, 140), [&](const QPointF &pt) {
        const QPointF d = pt - centre;
        const qreal r = qSqrt(QPointF::dotProduct(d, d));
        return r >= dotInner && r <= dotOuter;
    });

    QPen outline = Kit::linePen();
    outline.setStyle(Qt::DotLine);
    p.setPen(outline);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, insulationRadius - 0.5, insulationRadius - 0.5);

    p.setPen(Kit::linePen());
    p.setBrush(wallFill());
    p.drawEllipse(centre, wallRadius, wallRadius);
    p.setBrush(Qt::white);
    p.drawEllipse(centre, boreRadius, boreRadius);

    // d across the outer edge of the wall, through the centre.
    Kit::horizontalDimension(p, centre.x() - wallRadius, centre.x() + wallRadius, 70.5,
                             QStringLiteral("d"));

    // δ across the insulation along the upper-left diagonal; its letter sits
    // on the same diagonal in the free corner outside the circle.
    const QPointF upLeft(-M_SQRT1_2, -M_SQRT1_2);
    slantedDimension(p, centre + upLeft * (wallRadius + 0.5), centre + upLeft * insulationRadius);
    Kit::letterAt(p, QPointF(12, 12), QStringLiteral("δ"));
}

static void paintDuct(QPainter &p)
{
    // Outer edge of the insulation and the duct wall, in whole pixels.
    const QRect insulation(2, 2, 118, 124);
    const QRect wall(16, 16, 90, 96);

    // White under the section only: the strip on the right stays transparent
    // and carries the δ.
    p.fillRect(QRect(0, 0, insulation.right() + 2, 130), Qt::white);

    dotBand(p, insulation.adjusted(3, 3, -2, -2),
            [&](const QPointF &pt) { return !QRectF(wall).adjusted(-3, -3, 3, 3).contains(pt); });

    QPen outline = Kit::linePen();
    outline.setStyle(Qt::DotLine);
    p.setPen(outline);
    p.drawRect(QRectF(insulation).adjusted(0.5, 0.5, 0.5, 0.5));

    p.setPen(Kit::linePen(2));
    p.drawRect(wall);

    // a and b span the inside of the wall.
    Kit::horizontalDimension(p, wall.left() + 1, wall.right() + 1, 98.5, QStringLiteral("a"));
    Kit::verticalDimension(p, 88.5, wall.top() + 1, wall.bottom() + 1, QStringLiteral("b"));

    // δ across the insulation at the upper right, its letter in the strip.
    Kit::horizontalDimension(p, wall.right() + 2, insulation.right() + 1, 30.5, QString());
    Kit::letterAt(p, QPointF(132, 30), QStringLiteral("δ"));
}

QVector<Drawing> insulcoatDrawings()
{
    return {
        {QStringLiteral("insulcoat/pipeline"), QSize(140, 140), Qt::transparent, paintPipe},
        {QStringLiteral("insulcoat/havc"), QSize(143, 130), Qt::transparent, paintDuct},
    };
}
