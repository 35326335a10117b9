#include "drawingkit.h"

QVector<Drawing> insulcoatDrawings()
{
    return {};
}
