#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QSize>
#include <QString>
#include <QVector>

#include <functional>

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
QVector<Drawing> pileDrawings();
QVector<Drawing> insulcoatDrawings();

namespace Kit {

// Grey of the line art and the darker grey of dimensions and letters.
QColor lineGrey();
QColor letterGrey();

// A pen of the given width in the line grey, with flat caps so that lines end
// exactly where they are drawn to.
QPen linePen(qreal width = 1.0);
QPen dimensionPen();

// The letters' font: DejaVu Sans ships with Debian and has Greek (δ).
QFont letterFont(int pixelSize = 12);

// A horizontal dimension line between x1 and x2 at height y, with small
// arrow heads, and its letter centred above (or below) the line.
void horizontalDimension(QPainter &p, qreal x1, qreal x2, qreal y, const QString &letter,
                         bool letterAbove = true);
// A vertical dimension line between y1 and y2 at x, with its letter to the
// left (or right) of the line.
void verticalDimension(QPainter &p, qreal x, qreal y1, qreal y2, const QString &letter,
                       bool letterLeft = true);
// A letter centred on a point.
void letterAt(QPainter &p, const QPointF &centre, const QString &letter, int pixelSize = 12);

} // namespace Kit
