#include "drawingkit.h"

#include <QPainterPath>

#include <cmath>
#include <utility>

// The five pile drawings. Solids are outlined in the line grey over light
// fills that tell the faces apart; axis-parallel lines sit on half pixels so
// that they stay one clean pixel wide at 1x and two at 2x.

namespace {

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

// Extension lines are lighter than the dimensions they carry.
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

// A dimension in any direction, with heads like the kit's.
void slantedDimension(QPainter &p, const QPointF &from, const QPointF &to)
{
    const QPointF delta = to - from;
    const QPointF unit = delta / std::hypot(delta.x(), delta.y());
    const QPointF normal(-unit.y(), unit.x());
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Kit::dimensionPen());
    p.drawLine(from, to);
    for (const auto &[tip, direction] : {std::pair{from, -unit}, std::pair{to, unit}}) {
        QPainterPath head;
        head.moveTo(tip);
        head.lineTo(tip - direction * 4 + normal * 2);
        head.lineTo(tip - direction * 4 - normal * 2);
        head.closeSubpath();
        p.fillPath(head, Kit::letterGrey());
    }
    p.restore();
}

void outline(QPainter &p, const QPainterPath &path, const QColor &fill)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Kit::linePen());
    p.setBrush(fill);
    p.drawPath(path);
    p.restore();
}

QPainterPath polygon(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(QVector<QPointF>(points)));
    path.closeSubpath();
    return path;
}

// A stack of vertical dimensions on one line, top to bottom, each level
// carried out to the solid by an extension line that ends at `reach`.
struct Level
{
    qreal y;
    qreal reach;
};

void verticalChain(QPainter &p, qreal x, const QVector<Level> &levels, const QStringList &letters)
{
    for (const Level &level : levels)
        extensionLine(p, x - 3, level.y, level.reach - 2, level.y);
    for (int i = 0; i < letters.size(); ++i)
        Kit::verticalDimension(p, x, levels[i].y, levels[i + 1].y, letters[i]);
}

// A letter beyond the right end of a horizontal dimension, joined to it.
void letterBeyond(QPainter &p, qreal fromX, qreal y, qreal letterX, const QString &letter)
{
    extensionLine(p, fromX, y, letterX - 10, y);
    Kit::letterAt(p, QPointF(letterX, y), letter);
}

// An upright cylinder seen slightly from above: its top ellipse and its two
// sides; the bottom is left to the caller.
void cylinder(QPainter &p, qreal left, qreal right, qreal top, qreal bottom, qreal ry)
{
    const qreal cx = (left + right) / 2;
    const qreal rx = (right - left) / 2;
    QPainterPath body;
    body.moveTo(left, top);
    body.lineTo(left, bottom);
    body.arcTo(QRectF(left, bottom - ry, 2 * rx, 2 * ry), 180, 180);
    body.lineTo(right, top);
    body.arcTo(QRectF(left, top - ry, 2 * rx, 2 * ry), 0, -180);
    outline(p, body, frontFill());
    outline(
        p,
        [&] {
            QPainterPath face;
            face.addEllipse(QPointF(cx, top), rx, ry);
            return face;
        }(),
        topFill());
}

void paintRectangularStake(QPainter &p)
{
    // Oblique view: front face A wide, side face B deep, a pyramid below.
    const qreal left = 38.5, right = 80.5, top = 44.5, bottom = 126.5;
    const QPointF depth(22, -16);
    const QPointF apex(70.5, 162.5);

    outline(p, polygon({{left, bottom}, {right, bottom}, apex}), frontFill());
    outline(p, polygon({{right, bottom}, QPointF(right, bottom) + depth, apex}), sideFill());
    outline(p, polygon({{left, top}, {right, top}, {right, bottom}, {left, bottom}}), frontFill());
    outline(p,
            polygon({{right, top},
                     QPointF(right, top) + depth,
                     QPointF(right, bottom) + depth,
                     {right, bottom}}),
            sideFill());
    outline(
        p,
        polygon(
            {{left, top}, {right, top}, QPointF(right, top) + depth, QPointF(left, top) + depth}),
        topFill());

    // A along the back edge of the top face, which is as long as the front.
    const qreal backY = top + depth.y();
    const qreal aY = 16.5;
    extensionLine(p, left + depth.x(), backY - 2, left + depth.x(), aY - 3);
    extensionLine(p, right + depth.x(), backY - 2, right + depth.x(), aY - 3);
    Kit::horizontalDimension(p, left + depth.x(), right + depth.x(), aY, QStringLiteral("A"));

    // B on the side face, parallel to its top edge.
    const QPointF bFrom(right + 1, top + 12);
    slantedDimension(p, bFrom, bFrom + depth - QPointF(2, 2 * depth.y() / depth.x()));
    Kit::letterAt(p, QPointF(right + depth.x() / 2 + 1, top + 18), QStringLiteral("B"));

    verticalChain(p, 20.5, {{top, left}, {bottom, left}}, {QStringLiteral("H")});

    // H1 from the middle of the bottom face down to the tip.
    const qreal baseY = bottom + depth.y() / 2;
    extensionLine(p, right + depth.x() + 3, baseY, 127, baseY);
    extensionLine(p, apex.x() + 3, apex.y(), 127, apex.y());
    Kit::verticalDimension(p, 124.5, baseY, apex.y(), QStringLiteral("H1"));
}

void paintCirculeStake(QPainter &p)
{
    const qreal left = 42.5, right = 98.5, top = 32.5, bottom = 108.5, ry = 8;
    const QPointF apex(70.5, 146.5);

    outline(p, polygon({{left, bottom}, {right, bottom}, apex}), sideFill());
    cylinder(p, left, right, top, bottom, ry);

    extensionLine(p, left, top - 2, left, 12.5);
    extensionLine(p, right, top - 2, right, 12.5);
    Kit::horizontalDimension(p, left, right, 15.5, QStringLiteral("D"));

    verticalChain(p, 20.5, {{top, left}, {bottom, left}}, {QStringLiteral("H")});

    extensionLine(p, right + 3, bottom, 128, bottom);
    extensionLine(p, apex.x() + 3, apex.y(), 128, apex.y());
    Kit::verticalDimension(p, 124.5, bottom, apex.y(), QStringLiteral("H1"));
}

void paintCirculeBallStake(QPainter &p)
{
    const qreal left = 42.5, right = 98.5, top = 32.5, bottom = 106.5, ry = 8;
    const qreal capDepth = 28;

    QPainterPath cap;
    cap.moveTo(left, bottom);
    cap.arcTo(QRectF(left, bottom - capDepth, right - left, 2 * capDepth), 180, 180);
    cap.closeSubpath();
    outline(p, cap, sideFill());
    cylinder(p, left, right, top, bottom, ry);

    extensionLine(p, left, top - 2, left, 12.5);
    extensionLine(p, right, top - 2, right, 12.5);
    Kit::horizontalDimension(p, left, right, 15.5, QStringLiteral("D"));

    verticalChain(p, 20.5, {{top, left}, {bottom, left}}, {QStringLiteral("H")});

    const qreal capBottom = bottom + capDepth;
    extensionLine(p, right + 3, bottom, 128, bottom);
    extensionLine(p, (left + right) / 2 + 3, capBottom, 128, capBottom);
    Kit::verticalDimension(p, 124.5, bottom, capBottom, QStringLiteral("H1"));
}

const QStringList WellPileHeights{QStringLiteral("H1"), QStringLiteral("H2"), QStringLiteral("H3"),
                                  QStringLiteral("H4")};

void paintWellPile1Stake(QPainter &p)
{
    // Side view: shaft D1, widening, straight bell D2, pointed end.
    const qreal cx = 66.5;
    const qreal r1 = 13, r2 = 26;
    const qreal y0 = 8.5, y1 = 60.5, y2 = 80.5, y3 = 98.5, y4 = 114.5;
    outline(p,
            polygon({{cx - r1, y0},
                     {cx + r1, y0},
                     {cx + r1, y1},
                     {cx + r2, y2},
                     {cx + r2, y3},
                     {cx, y4},
                     {cx - r2, y3},
                     {cx - r2, y2},
                     {cx - r1, y1}}),
            frontFill());
    // Where the parts meet.
    p.save();
    p.setPen(Kit::linePen());
    p.drawLine(QPointF(cx - r1, y1), QPointF(cx + r1, y1));
    p.drawLine(QPointF(cx - r2, y2), QPointF(cx + r2, y2));
    p.drawLine(QPointF(cx - r2, y3), QPointF(cx + r2, y3));
    p.restore();

    verticalChain(p, 22.5, {{y0, cx - r1}, {y1, cx - r1}, {y2, cx - r2}, {y3, cx - r2}, {y4, cx}},
                  WellPileHeights);

    // Plan view below, the same widths: D2 outside, D1 inside.
    const QPointF centre(cx, 182.5);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Kit::linePen());
    p.setBrush(sideFill());
    p.drawEllipse(centre, r2, r2);
    p.setBrush(frontFill());
    p.drawEllipse(centre, r1, r1);
    p.restore();

    const qreal d2Y = 140.5;
    extensionLine(p, cx - r2, centre.y() - 2, cx - r2, d2Y - 3);
    extensionLine(p, cx + r2, centre.y() - 2, cx + r2, d2Y - 3);
    Kit::horizontalDimension(p, cx - r2, cx + r2, d2Y, QString());
    letterBeyond(p, cx + r2 + 1, d2Y, 119, QStringLiteral("D2"));

    Kit::horizontalDimension(p, cx - r1, cx + r1, centre.y(), QString());
    letterBeyond(p, cx + r1 + 1, centre.y(), 119, QStringLiteral("D1"));
}

void paintWellPile2Stake(QPainter &p)
{
    // Side view: a narrow shaft D1 on a bulb that is D2 across its widest part.
    const qreal cx = 68.5;
    const qreal r1 = 12, r2 = 32;
    const qreal y0 = 8.5, y1 = 60.5, y2 = 82.5, y3 = 104.5, y4 = 130.5;

    QPainterPath pile;
    pile.moveTo(cx - r1, y0);
    pile.lineTo(cx + r1, y0);
    pile.lineTo(cx + r1, y1);
    pile.cubicTo(QPointF(cx + r1, y1 + 12), QPointF(cx + r2, y2 - 10), QPointF(cx + r2, y2));
    pile.lineTo(cx + r2, y3);
    pile.arcTo(QRectF(cx - r2, y3 - (y4 - y3), 2 * r2, 2 * (y4 - y3)), 0, -180);
    pile.lineTo(cx - r2, y2);
    pile.cubicTo(QPointF(cx - r2, y2 - 10), QPointF(cx - r1, y1 + 12), QPointF(cx - r1, y1));
    pile.closeSubpath();
    outline(p, pile, frontFill());

    verticalChain(p, 22.5, {{y0, cx - r1}, {y1, cx - r1}, {y2, cx - r2}, {y3, cx - r2}, {y4, cx}},
                  WellPileHeights);

    Kit::horizontalDimension(p, cx - r1, cx + r1, 30.5, QString());
    letterBeyond(p, cx + r1 + 1, 30.5, 119, QStringLiteral("D1"));
    Kit::horizontalDimension(p, cx - r2, cx + r2, 93.5, QString());
    Kit::letterAt(p, QPointF(cx, 85), QStringLiteral("D2"));
}

} // namespace

QVector<Drawing> pileDrawings()
{
    return {
        {QStringLiteral("pile/rectangularstake"), QSize(140, 174), Qt::white,
         paintRectangularStake},
        {QStringLiteral("pile/circulestake"), QSize(140, 152), Qt::white, paintCirculeStake},
        {QStringLiteral("pile/circuleballstake"), QSize(140, 144), Qt::white,
         paintCirculeBallStake},
        {QStringLiteral("pile/wellpile1stake"), QSize(140, 213), Qt::white, paintWellPile1Stake},
        {QStringLiteral("pile/wellpile2stake"), QSize(140, 143), Qt::white, paintWellPile2Stake},
    };
}
