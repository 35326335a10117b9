#include "drawingkit.h"

QVector<Drawing> shellDrawings()
{
    // The title bar's close cross: two white one-pixel diagonals, set pixel
    // by pixel so that they stay crisp on the blue gradient at any scale.
    Drawing close{QStringLiteral("close"), QSize(11, 11), Qt::transparent, [](QPainter &p) {
                      for (int i = 0; i < 11; ++i) {
                          p.fillRect(QRectF(i, i, 1, 1), Qt::white);
                          p.fillRect(QRectF(10 - i, i, 1, 1), Qt::white);
                      }
                  }};
    return {close};
}
