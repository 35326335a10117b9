#pragma once

#include <QPixmap>
#include <QString>

// Loads a drawing from the resources, picking its "@2x" twin on screens of
// device pixel ratio above 1 so that it stays sharp there.
QPixmap loadDrawing(const QString &resource);
