#include "hidpi.h"

#include <QFile>
#include <QGuiApplication>

QPixmap loadDrawing(const QString &resource)
{
    // QPixmap itself never looks for "@2x" files; QIcon does, but a label
    // showing a fixed-size drawing wants a pixmap.
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    if (ratio > 1.0) {
        const QString twin = resource + QStringLiteral("@2x");
        if (QFile::exists(twin)) {
            QPixmap pixmap(twin);
            pixmap.setDevicePixelRatio(2.0);
            return pixmap;
        }
    }
    return QPixmap(resource);
}
