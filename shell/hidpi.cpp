#include "hidpi.h"

#include <QFile>
#include <QGuiApplication>
#include <QImageReader>

namespace {

// Every drawing is a PNG. Asked for a file without a known format, Qt loads
// each image plugin it has (GIF, JPEG, SVG ...) to ask it; that costs the
// start-up a few milliseconds for nothing.
QPixmap readPng(const QString &resource)
{
    QImageReader reader(resource, QByteArrayLiteral("png"));
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

} // namespace

QPixmap loadDrawing(const QString &resource)
{
    // QPixmap itself never looks for "@2x" files; QIcon does, but a label
    // showing a fixed-size drawing wants a pixmap.
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    if (ratio > 1.0) {
        const QString twin = resource + QStringLiteral("@2x");
        if (QFile::exists(twin)) {
            QPixmap pixmap = readPng(twin);
            pixmap.setDevicePixelRatio(2.0);
            return pixmap;
        }
    }
    return readPng(resource);
}
