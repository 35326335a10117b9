#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVector>

#include <functional>
#include <initializer_list>

// One picture of the programs, painted in 100 % coordinates. The tool renders
// it at 1x as "<file>.png" and at 2x as "<file>@2x.png".
struct Drawing
{
    QString file;  // path below resources/, without ".png"
    QSize size;    // at 100 %
    QColor ground; // Qt::white, or Qt::transparent
    std::function<void(QPainter &)> paint;
};

// An application icon, painted on a 256-unit grid; written as SVG and as
// PNGs of the usual icon sizes.
struct AppIcon
{
    QString file;
    void (*paint)(QPainter &);
};

QVector<AppIcon> appIcons();
QVector<Drawing> shellDrawings();

namespace Kit {

// Grey of the line art and the darker grey of dimensions and letters.
QColor lineGrey();
QColor letterGrey();
// A pipe or vessel wall cut in section.
QColor wallFill();
// Light fills that tell a solid's faces apart: the top, the faces seen
// head-on (and fittings in side view), and the faces turned away.
QColor topFill();
QColor frontFill();
QColor sideFill();

// A pen of the given width in the line grey, with flat caps so that lines end
// exactly where they are drawn to.
QPen linePen(qreal width = 1.0);
QPen dimensionPen();
// The dotted outer edge of an insulation layer.
QPen insulationPen();

// A solid: its outline in the line grey over fill.
void outline(QPainter &p, const QPainterPath &path, const QColor &fill);
// A closed polygon through the points.
QPainterPath polygon(std::initializer_list<QPointF> points);

// The letters' font: DejaVu Sans ships with Debian and has Greek (δ).
QFont letterFont(int pixelSize = 12);

// A dimension line in any direction, with arrow heads at both ends.
void dimension(QPainter &p, const QPointF &from, const QPointF &to);
// A horizontal dimension line between x1 and x2 at height y, with small
// arrow heads, and its letter centred above (or below) the line.
void horizontalDimension(QPainter &p, qreal x1, qreal x2, qreal y, const QString &letter,
                         bool letterAbove = true);
// A vertical dimension line between y1 and y2 at x, with its letter to the
// left (or right) of the line.
void verticalDimension(QPainter &p, qreal x, qreal y1, qreal y2, const QString &letter,
                       bool letterLeft = true);
// A dimension too short to hold its letter, which stands on the same line
// beyond the to end, its centre about gap away.
void dimensionLetterPast(QPainter &p, const QPointF &from, const QPointF &to, const QString &letter,
                         qreal gap);
// A horizontal dimension at height y above a solid, carried out to it by
// extension lines that start just clear of its edges at x1 and x2, height
// fromY.
void dimensionAbove(QPainter &p, qreal x1, qreal x2, qreal fromY, qreal y, const QString &letter);
// An extension line, lighter than the dimensions it carries out to a solid.
void extensionLine(QPainter &p, qreal x1, qreal y1, qreal x2, qreal y2);
// A letter centred on a point.
void letterAt(QPainter &p, const QPointF &centre, const QString &letter, int pixelSize = 12);
// A letter beyond the right end of a horizontal dimension, joined to it.
void letterBeyond(QPainter &p, qreal fromX, qreal y, qreal letterX, const QString &letter);

// An insulation layer shown as a stipple: dots on a regular grid within
// bounds wherever inBand says the point lies in the insulation. Dots sit on
// whole pixels so that they stay sharp at 1x and become clean 2 × 2 squares
// at 2x.
void dotBand(QPainter &p, const QRect &bounds, const std::function<bool(const QPointF &)> &inBand);

} // namespace Kit
