#include "kinddrawings.h"

#include <QtMath>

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
    Kit::dotBand(p, QRect(0, 0, 140, 140), [&](const QPointF &pt) {
        const QPointF d = pt - centre;
        const qreal r = qSqrt(QPointF::dotProduct(d, d));
        return r >= dotInner && r <= dotOuter;
    });

    p.setPen(Kit::insulationPen());
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, insulationRadius - 0.5, insulationRadius - 0.5);

    p.setPen(Kit::linePen());
    p.setBrush(Kit::wallFill());
    p.drawEllipse(centre, wallRadius, wallRadius);
    p.setBrush(Qt::white);
    p.drawEllipse(centre, boreRadius, boreRadius);

    // d across the outer edge of the wall, through the centre.
    Kit::horizontalDimension(p, centre.x() - wallRadius, centre.x() + wallRadius, 70.5,
                             QStringLiteral("d"));

    // δ across the insulation along the upper-left diagonal; its letter sits
    // on the same diagonal in the free corner outside the circle.
    const QPointF upLeft(-M_SQRT1_2, -M_SQRT1_2);
    Kit::dimensionLetterPast(p, centre + upLeft * (wallRadius + 0.5),
                             centre + upLeft * insulationRadius, QStringLiteral("δ"), 14);
}
static const KindPainterRegistration PipeDrawing("pipe", &paintPipe, Qt::transparent);

static void paintDuct(QPainter &p)
{
    // Outer edge of the insulation and the duct wall, in whole pixels.
    const QRect insulation(2, 2, 118, 124);
    const QRect wall(16, 16, 90, 96);

    // White under the section only: the strip on the right stays transparent
    // and carries the δ.
    p.fillRect(QRect(0, 0, insulation.right() + 2, 130), Qt::white);

    Kit::dotBand(p, insulation.adjusted(3, 3, -2, -2), [&](const QPointF &pt) {
        return !QRectF(wall).adjusted(-3, -3, 3, 3).contains(pt);
    });

    p.setPen(Kit::insulationPen());
    p.drawRect(QRectF(insulation).adjusted(0.5, 0.5, 0.5, 0.5));

    p.setPen(Kit::linePen(2));
    p.drawRect(wall);

    // a and b span the inside of the wall.
    Kit::horizontalDimension(p, wall.left() + 1, wall.right() + 1, 98.5, QStringLiteral("a"));
    Kit::verticalDimension(p, 88.5, wall.top() + 1, wall.bottom() + 1, QStringLiteral("b"));

    // δ across the insulation at the upper right, its letter in the strip.
    Kit::dimensionLetterPast(p, QPointF(wall.right() + 2, 30.5),
                             QPointF(insulation.right() + 1, 30.5), QStringLiteral("δ"), 12);
}
static const KindPainterRegistration DuctDrawing("duct", &paintDuct, Qt::transparent);
