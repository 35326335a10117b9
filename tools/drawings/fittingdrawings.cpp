#include "kinddrawings.h"

#include <QPainterPathStroker>
#include <QtMath>

#include <cmath>

// The fittings, each in side view or section with its insulation, dimensioned
// with the fittings page's letters: D the pipe's outer diameter and δ the
// insulation's thickness. Like the pipe and duct drawings, the insulation is
// a stipple inside a dotted edge; the metal is outlined over the front fill.

namespace {

// Dots wherever the insulation lies: inside outer and clear of the solid it
// wraps; then its dotted edge, which is all of outer unless given.
void insulation(QPainter &p, const QPainterPath &outer, const QPainterPath &solid,
                const QPainterPath &edge = QPainterPath())
{
    // Dots keep two pixels off both edges, as on the pipe and duct.
    QPainterPathStroker stroker;
    stroker.setWidth(4);
    const QPainterPath solidMargin = stroker.createStroke(solid);
    const QPainterPath outerMargin = stroker.createStroke(outer);
    Kit::dotBand(p, outer.boundingRect().toAlignedRect(), [&](const QPointF &pt) {
        return outer.contains(pt) && !outerMargin.contains(pt) && !solid.contains(pt) &&
               !solidMargin.contains(pt);
    });
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Kit::insulationPen());
    p.setBrush(Qt::NoBrush);
    p.drawPath(edge.isEmpty() ? outer : edge);
    p.restore();
}

void metal(QPainter &p, const QPainterPath &path)
{
    Kit::outline(p, path, Kit::frontFill());
}

QPainterPath rect(qreal left, qreal top, qreal right, qreal bottom, qreal radius = 0)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(left, top), QPointF(right, bottom)), radius, radius);
    return path;
}

// A straight pipe between x1 and x2, its axis at axisY.
QPainterPath pipe(qreal x1, qreal x2, qreal axisY, qreal diameter)
{
    return rect(x1, axisY - diameter / 2, x2, axisY + diameter / 2);
}

// D inside the pipe's end, near x, its letter on the pipe's axis.
void pipeDiameter(QPainter &p, qreal x, qreal axisY, qreal diameter)
{
    Kit::verticalDimension(p, x, axisY - diameter / 2 + 0.5, axisY + diameter / 2 - 0.5,
                           QStringLiteral("D"), false);
}

// The band between two radii about centre, from startAngle (degrees,
// counter-clockwise from three o'clock) turning by sweep.
QPainterPath annulusSector(const QPointF &centre, qreal inner, qreal outer, qreal startAngle,
                           qreal sweep)
{
    const QRectF outerBox(centre - QPointF(outer, outer), centre + QPointF(outer, outer));
    const QRectF innerBox(centre - QPointF(inner, inner), centre + QPointF(inner, inner));
    QPainterPath path;
    path.arcMoveTo(outerBox, startAngle);
    path.arcTo(outerBox, startAngle, sweep);
    path.arcTo(innerBox, startAngle + sweep, -sweep);
    path.closeSubpath();
    return path;
}

// A bend turning by angle (degrees) about centre, bendRadius out along its
// centre-line. Its lower leg rises from a level face at centre.y(), to the
// left of the centre, and carries D and δ in one chain below that face.
void paintBend(QPainter &p, const QPointF &centre, qreal bendRadius, qreal diameter,
               qreal thickness, qreal angle)
{
    const qreal r = diameter / 2;
    const QPainterPath body = annulusSector(centre, bendRadius - r, bendRadius + r, 180, -angle);
    insulation(
        p,
        annulusSector(centre, bendRadius - r - thickness, bendRadius + r + thickness, 180, -angle),
        body);
    metal(p, body);

    // The centre-line, running a little past both faces.
    const QRectF axisBox(centre - QPointF(bendRadius, bendRadius),
                         centre + QPointF(bendRadius, bendRadius));
    QPainterPath axis;
    axis.moveTo(centre.x() - bendRadius, centre.y() + 6);
    axis.arcTo(axisBox, 180, -angle);
    const qreal end = qDegreesToRadians(180 - angle);
    axis.lineTo(axis.currentPosition() + QPointF(std::sin(end), std::cos(end)) * 6);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    QPen dashDot = Kit::linePen();
    dashDot.setStyle(Qt::DashDotLine);
    p.setPen(dashDot);
    p.drawPath(axis);
    p.restore();

    const qreal faceY = centre.y();
    const qreal dimY = faceY + 9;
    const qreal outerX = centre.x() - bendRadius - r;
    const qreal innerX = centre.x() - bendRadius + r;
    for (qreal x : {outerX, innerX, innerX + thickness})
        Kit::extensionLine(p, x, faceY + 2, x, dimY + 3);
    Kit::horizontalDimension(p, outerX, innerX, dimY, QStringLiteral("D"), false);
    Kit::dimensionLetterPast(p, QPointF(innerX, dimY), QPointF(innerX + thickness, dimY),
                             QStringLiteral("δ"), 9);
}

} // namespace

static void paintValve(QPainter &p)
{
    // A gate valve flanged between two pipe ends, its stem and handwheel on
    // top; the insulation box wraps the body from flange to flange.
    const qreal axisY = 86.5, diameter = 24, thickness = 10;
    const qreal flangeTop = 62.5, flangeBottom = 110.5;
    const qreal left = 34.5, right = 108.5; // outer faces of the flanges

    const QPainterPath leftPipe = pipe(6.5, left, axisY, diameter);
    const QPainterPath rightPipe = pipe(right, 136.5, axisY, diameter);
    const QPainterPath flanges = rect(left, flangeTop, left + 6, flangeBottom)
                                     .united(rect(right - 6, flangeTop, right, flangeBottom));
    const QPainterPath body =
        rect(left + 10, 64.5, right - 10, 108.5, 12).united(pipe(left + 6, right - 6, axisY, 24));
    const QPainterPath bonnet = rect(61.5, 42.5, 81.5, 64.5).united(rect(56.5, 56.5, 86.5, 63.5));
    const QPainterPath solid =
        leftPipe.united(rightPipe).united(flanges).united(body).united(bonnet);

    const QRectF box(QPointF(left - thickness, flangeTop - thickness),
                     QPointF(right + thickness, flangeBottom + thickness));
    insulation(p, rect(box.left(), box.top(), box.right(), box.bottom()), solid);

    metal(p, leftPipe);
    metal(p, rightPipe);
    metal(p, body);
    metal(p, flanges);
    metal(p, bonnet);
    // Stem, handwheel seen edge on, and the stem's nut.
    metal(p, rect(69.5, 20.5, 73.5, 42.5));
    metal(p, rect(48.5, 20.5, 94.5, 26.5, 3));
    metal(p, rect(67.5, 14.5, 75.5, 20.5));

    pipeDiameter(p, 14.5, axisY, diameter);
    // δ off the flange's face, below the pipe.
    Kit::dimensionLetterPast(p, QPointF(right + 0.5, 104.5), QPointF(box.right(), 104.5),
                             QStringLiteral("δ"), 12);
}
static const KindPainterRegistration ValveDrawing("valve", &paintValve);

static void paintFlange(QPainter &p)
{
    // Two weld-neck flanges bolted face to face on a pipe, boxed in by the
    // insulation.
    const qreal axisY = 70.5, diameter = 24, thickness = 10;
    const qreal top = 34.5, bottom = 106.5; // the flanges' rims
    const qreal joint = 71.5, disc = 11, neck = 14, bolt = 11;

    QPainterPath hubs;
    for (qreal side : {-1, 1}) {
        const qreal face = joint + side * disc;
        const qreal end = face + side * neck;
        hubs.addPath(Kit::polygon({{end, axisY - diameter / 2},
                                   {face, axisY - diameter / 2 - 6},
                                   {face, axisY + diameter / 2 + 6},
                                   {end, axisY + diameter / 2}}));
    }
    const QPainterPath leftPipe = pipe(6.5, joint - disc - neck, axisY, diameter);
    const QPainterPath rightPipe = pipe(joint + disc + neck, 136.5, axisY, diameter);
    const QPainterPath leftDisc = rect(joint - disc, top, joint, bottom);
    const QPainterPath rightDisc = rect(joint, top, joint + disc, bottom);
    // Bolts near the rim, a nut against either flange.
    QPainterPath bolts;
    QPainterPath nuts;
    for (qreal y : {top + 9, bottom - 9}) {
        bolts.addPath(rect(joint - disc - bolt, y - 2, joint + disc + bolt, y + 2));
        nuts.addPath(rect(joint - disc - 8, y - 5, joint - disc, y + 5));
        nuts.addPath(rect(joint + disc, y - 5, joint + disc + 8, y + 5));
    }
    const QPainterPath solid = leftPipe.united(rightPipe)
                                   .united(hubs)
                                   .united(leftDisc)
                                   .united(rightDisc)
                                   .united(bolts)
                                   .united(nuts);
    insulation(p,
               rect(joint - disc - bolt - thickness, top - thickness,
                    joint + disc + bolt + thickness, bottom + thickness),
               solid);

    metal(p, leftPipe);
    metal(p, rightPipe);
    metal(p, hubs);
    metal(p, bolts);
    metal(p, nuts);
    metal(p, leftDisc);
    metal(p, rightDisc);

    pipeDiameter(p, 14.5, axisY, diameter);
    // δ over the rim, its letter above the insulation.
    Kit::dimensionLetterPast(p, QPointF(joint + 5, top - 0.5), QPointF(joint + 5, top - thickness),
                             QStringLiteral("δ"), 9);
}
static const KindPainterRegistration FlangeDrawing("flange", &paintFlange);

static void paintElbow90(QPainter &p)
{
    paintBend(p, QPointF(109.5, 94.5), 56, 30, 10, 90);
}
static const KindPainterRegistration Elbow90Drawing("elbow-90", &paintElbow90);

static void paintElbow45(QPainter &p)
{
    paintBend(p, QPointF(150.5, 95.5), 90, 32, 10, 45);
}
static const KindPainterRegistration Elbow45Drawing("elbow-45", &paintElbow45);

static void paintHead(QPainter &p)
{
    // An elliptical head (2:1) in section, dome up on its short straight
    // flange: the wall is cut, the insulation follows its outside.
    const qreal cx = 66.5, ey = 72.5; // centre of the ellipses
    const qreal a = 48, b = 24, wall = 5, flange = 20, thickness = 10;

    // The head's outline with semi-axes ax and by, down to the flange's end.
    auto dome = [&](qreal ax, qreal by) {
        QPainterPath path;
        path.moveTo(cx - ax, ey + flange);
        path.lineTo(cx - ax, ey);
        path.arcTo(QRectF(cx - ax, ey - by, 2 * ax, 2 * by), 180, -180);
        path.lineTo(cx + ax, ey + flange);
        return path;
    };
    QPainterPath outside = dome(a, b);
    outside.closeSubpath();
    QPainterPath inside = dome(a - wall, b - wall);
    inside.closeSubpath();
    QPainterPath insulated = dome(a + thickness, b + thickness);
    // The insulation's edge closes across its own thickness only, not across
    // the open end of the head.
    QPainterPath edge = insulated;
    edge.lineTo(cx + a, ey + flange);
    edge.moveTo(cx - a - thickness, ey + flange);
    edge.lineTo(cx - a, ey + flange);
    insulated.closeSubpath();

    insulation(p, insulated, outside, edge);
    Kit::outline(p, outside.subtracted(inside), Kit::wallFill());

    // D across the outside of the wall, δ beside the straight flange.
    const qreal dimY = ey + 10;
    Kit::horizontalDimension(p, cx - a, cx + a, dimY, QStringLiteral("D"));
    Kit::dimensionLetterPast(p, QPointF(cx + a + 0.5, dimY), QPointF(cx + a + thickness, dimY),
                             QStringLiteral("δ"), 10);
}
static const KindPainterRegistration HeadDrawing("head", &paintHead);
