#pragma once

#include <QPixmap>
#include <QString>

// Scales the windows as a whole on high-DPI screens. Must run before the
// application object is built; nothing changes at 100 %.
void enableHighDpi();

// Loads a drawing from the resources, picking its "@2x" twin on screens of
// device pixel ratio above 1 so that it stays sharp there.
QPixmap loadDrawing(const QString &resource);
