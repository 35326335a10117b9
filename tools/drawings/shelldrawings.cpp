#include "drawingkit.h"

QVector<Drawing> shellDrawings()
{
    // The title bar's close cross: two white one-pixel diagonals, drawn
    // without antialiasing so that they stay crisp on the blue gradient.
    Drawing close{QStringLiteral("close"), QSize(11, 11), Qt::transparent, [](QPainter &p) {
                      QPen pen(Qt::white, 1.0);
                      pen.setCapStyle(Qt::SquareCap);
                      p.setRenderHint(QPainter::Antialiasing, false);
                      p.setPen(pen);
                      p.drawLine(QPointF(0.5, 0.5), QPointF(10.5, 10.5));
                      p.drawLine(QPointF(10.5, 0.5), QPointF(0.5, 10.5));
                  }};
    return {close};
}
