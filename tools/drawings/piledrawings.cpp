#include "kinddrawings.h"

#include <QPainterPath>

// The pile drawings. Solids are outlined in the line grey over light
// fills that tell the faces apart; axis-parallel lines sit on half pixels so
// that they stay one clean pixel wide at 1x and two at 2x.

namespace {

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
        Kit::extensionLine(p, x - 3, level.y, level.reach - 2, level.y);
    for (int i = 0; i < letters.size(); ++i)
        Kit::verticalDimension(p, x, levels[i].y, levels[i + 1].y, letters[i]);
}

// The height of the pile's lower end, on the right and carried out to it
// from where each level meets the solid.
void heightOnRight(QPainter &p, const Level &top, const Level &bottom, const QString &letter)
{
    for (const Level &level : {top, bottom})
        Kit::extensionLine(p, level.reach + 3, level.y, 128, level.y);
    Kit::verticalDimension(p, 124.5, top.y, bottom.y, letter);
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
    Kit::outline(p, body, Kit::frontFill());
    Kit::outline(
        p,
        [&] {
            QPainterPath face;
            face.addEllipse(QPointF(cx, top), rx, ry);
            return face;
        }(),
        Kit::topFill());
}

const QStringList WellPileHeights{QStringLiteral("H1"), QStringLiteral("H2"), QStringLiteral("H3"),
                                  QStringLiteral("H4")};

} // namespace

static void paintRectangularPile(QPainter &p)
{
    // Oblique view: front face A wide, side face B deep, a pyramid below.
    const qreal left = 38.5, right = 80.5, top = 44.5, bottom = 126.5;
    const QPointF depth(22, -16);
    const QPointF apex(70.5, 162.5);

    Kit::outline(p, Kit::polygon({{left, bottom}, {right, bottom}, apex}), Kit::frontFill());
    Kit::outline(p, Kit::polygon({{right, bottom}, QPointF(right, bottom) + depth, apex}),
                 Kit::sideFill());
    Kit::outline(p, Kit::polygon({{left, top}, {right, top}, {right, bottom}, {left, bottom}}),
                 Kit::frontFill());
    Kit::outline(p,
                 Kit::polygon({{right, top},
                               QPointF(right, top) + depth,
                               QPointF(right, bottom) + depth,
                               {right, bottom}}),
                 Kit::sideFill());
    Kit::outline(
        p,
        Kit::polygon(
            {{left, top}, {right, top}, QPointF(right, top) + depth, QPointF(left, top) + depth}),
        Kit::topFill());

    // A along the back edge of the top face, which is as long as the front.
    const qreal backY = top + depth.y();
    const qreal aY = 16.5;
    Kit::dimensionAbove(p, left + depth.x(), right + depth.x(), backY, aY, QStringLiteral("A"));

    // B on the side face, parallel to its top edge.
    const QPointF bFrom(right + 1, top + 12);
    Kit::dimension(p, bFrom, bFrom + depth - QPointF(2, 2 * depth.y() / depth.x()));
    Kit::letterAt(p, QPointF(right + depth.x() / 2 + 1, top + 18), QStringLiteral("B"));

    verticalChain(p, 20.5, {{top, left}, {bottom, left}}, {QStringLiteral("H")});

    // H1 from the middle of the bottom face down to the tip.
    const qreal baseY = bottom + depth.y() / 2;
    heightOnRight(p, {baseY, right + depth.x()}, {apex.y(), apex.x()}, QStringLiteral("H1"));
}
static const KindPainterRegistration RectangularPileDrawing("rectangular-pile",
                                                            &paintRectangularPile);

static void paintCircularPile(QPainter &p)
{
    const qreal left = 42.5, right = 98.5, top = 32.5, bottom = 108.5, ry = 8;
    const QPointF apex(70.5, 146.5);

    Kit::outline(p, Kit::polygon({{left, bottom}, {right, bottom}, apex}), Kit::sideFill());
    cylinder(p, left, right, top, bottom, ry);

    Kit::dimensionAbove(p, left, right, top, 15.5, QStringLiteral("D"));
    verticalChain(p, 20.5, {{top, left}, {bottom, left}}, {QStringLiteral("H")});

    heightOnRight(p, {bottom, right}, {apex.y(), apex.x()}, QStringLiteral("H1"));
}
static const KindPainterRegistration CircularPileDrawing("circular-pile", &paintCircularPile);

static void paintBallBottomPile(QPainter &p)
{
    const qreal left = 42.5, right = 98.5, top = 32.5, bottom = 106.5, ry = 8;
    const qreal capDepth = 28;

    QPainterPath cap;
    cap.moveTo(left, bottom);
    cap.arcTo(QRectF(left, bottom - capDepth, right - left, 2 * capDepth), 180, 180);
    cap.closeSubpath();
    Kit::outline(p, cap, Kit::sideFill());
    cylinder(p, left, right, top, bottom, ry);

    Kit::dimensionAbove(p, left, right, top, 15.5, QStringLiteral("D"));
    verticalChain(p, 20.5, {{top, left}, {bottom, left}}, {QStringLiteral("H")});

    const qreal capBottom = bottom + capDepth;
    heightOnRight(p, {bottom, right}, {capBottom, (left + right) / 2}, QStringLiteral("H1"));
}
static const KindPainterRegistration BallBottomPileDrawing("ball-bottom-pile",
                                                           &paintBallBottomPile);

static void paintWellPile1(QPainter &p)
{
    // Side view: shaft D1, widening, straight bell D2, pointed end.
    const qreal cx = 66.5;
    const qreal r1 = 13, r2 = 26;
    const qreal y0 = 8.5, y1 = 60.5, y2 = 80.5, y3 = 98.5, y4 = 114.5;
    Kit::outline(p,
                 Kit::polygon({{cx - r1, y0},
                               {cx + r1, y0},
                               {cx + r1, y1},
                               {cx + r2, y2},
                               {cx + r2, y3},
                               {cx, y4},
                               {cx - r2, y3},
                               {cx - r2, y2},
                               {cx - r1, y1}}),
                 Kit::frontFill());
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
    p.setBrush(Kit::sideFill());
    p.drawEllipse(centre, r2, r2);
    p.setBrush(Kit::frontFill());
    p.drawEllipse(centre, r1, r1);
    p.restore();

    const qreal d2Y = 140.5;
    Kit::dimensionAbove(p, cx - r2, cx + r2, centre.y(), d2Y, QString());
    Kit::letterBeyond(p, cx + r2 + 1, d2Y, 119, QStringLiteral("D2"));

    Kit::horizontalDimension(p, cx - r1, cx + r1, centre.y(), QString());
    Kit::letterBeyond(p, cx + r1 + 1, centre.y(), 119, QStringLiteral("D1"));
}
static const KindPainterRegistration WellPile1Drawing("well-pile-1", &paintWellPile1);

static void paintWellPile2(QPainter &p)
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
    Kit::outline(p, pile, Kit::frontFill());

    verticalChain(p, 22.5, {{y0, cx - r1}, {y1, cx - r1}, {y2, cx - r2}, {y3, cx - r2}, {y4, cx}},
                  WellPileHeights);

    Kit::horizontalDimension(p, cx - r1, cx + r1, 30.5, QString());
    Kit::letterBeyond(p, cx + r1 + 1, 30.5, 119, QStringLiteral("D1"));
    Kit::horizontalDimension(p, cx - r2, cx + r2, 93.5, QString());
    Kit::letterAt(p, QPointF(cx, 85), QStringLiteral("D2"));
}
static const KindPainterRegistration WellPile2Drawing("well-pile-2", &paintWellPile2);

namespace {

// Diagonal hatching inside a section's outline, the mark of cut concrete.
void hatch(QPainter &p, const QPainterPath &section)
{
    Kit::outline(p, section, Qt::white);
    p.save();
    p.setClipPath(section);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Kit::linePen(0.75));
    const QRectF bounds = section.boundingRect();
    for (qreal x = bounds.left() - bounds.height(); x < bounds.right(); x += 4)
        p.drawLine(QPointF(x, bounds.bottom()), QPointF(x + bounds.height(), bounds.top()));
    p.restore();
}

} // namespace

static void paintLinedPile(QPainter &p)
{
    // Side view, cut through the axis: the shaft's concrete rings (outer
    // face D straight, inner face from d at each ring's top to wider at its
    // bottom) around the core, then the unlined bell as well pile I's.
    const qreal cx = 70.5;
    const qreal outer = 25, coreTop = 17, coreBottom = 20, bell = 33;
    const qreal y0 = 20.5, ring = 42, y1 = y0 + 3 * ring, y2 = y1 + 24, y3 = y2 + 20, y4 = y3 + 20;

    QPainterPath core;
    core.moveTo(cx - coreTop, y0);
    core.lineTo(cx + coreTop, y0);
    for (int i = 0; i < 3; ++i) {
        core.lineTo(cx + coreBottom, y0 + (i + 1) * ring);
        core.lineTo(cx + coreTop, y0 + (i + 1) * ring);
    }
    core.lineTo(cx + bell, y2);
    core.lineTo(cx + bell, y3);
    core.arcTo(QRectF(cx - bell, y3 - (y4 - y3), 2 * bell, 2 * (y4 - y3)), 0, -180);
    core.lineTo(cx - bell, y2);
    for (int i = 3; i > 0; --i) {
        core.lineTo(cx - coreTop, y0 + i * ring);
        core.lineTo(cx - coreBottom, y0 + i * ring);
    }
    core.closeSubpath();
    Kit::outline(p, core, Kit::frontFill());

    for (int i = 0; i < 3; ++i) {
        const qreal top = y0 + i * ring, bottom = top + ring;
        for (int side : {-1, 1}) {
            hatch(p, Kit::polygon({{cx + side * outer, top},
                                   {cx + side * coreTop, top},
                                   {cx + side * coreBottom, bottom},
                                   {cx + side * outer, bottom}}));
        }
    }
    p.save();
    p.setPen(Kit::linePen());
    p.drawLine(QPointF(cx - bell, y2), QPointF(cx + bell, y2));
    p.drawLine(QPointF(cx - bell, y3), QPointF(cx + bell, y3));
    p.restore();

    verticalChain(p, 22.5,
                  {{y0, cx - outer}, {y1, cx - outer}, {y2, cx - bell}, {y3, cx - bell}, {y4, cx}},
                  WellPileHeights);

    Kit::horizontalDimension(p, cx - coreTop, cx + coreTop, y0 + 16, QStringLiteral("d"));
    Kit::dimensionLetterPast(p, QPointF(cx + coreTop, y0 - 6), QPointF(cx + outer, y0 - 6),
                             QStringLiteral("t1"), 12);
    Kit::extensionLine(p, cx + coreTop, y0 - 2, cx + coreTop, y0 - 9);
    Kit::extensionLine(p, cx + outer, y0 - 2, cx + outer, y0 - 9);
    Kit::dimensionLetterPast(p, QPointF(cx + coreBottom, y1 - 5), QPointF(cx + outer, y1 - 5),
                             QStringLiteral("t2"), 12);
    Kit::horizontalDimension(p, cx - bell, cx + bell, y3 - 5.5, QString());
    Kit::letterAt(p, QPointF(cx, y2 + 7), QStringLiteral("D2"));
}
static const KindPainterRegistration LinedPileDrawing("lined-pile", &paintLinedPile);
