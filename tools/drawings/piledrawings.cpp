#include "drawingkit.h"

QVector<Drawing> pileDrawings()
{
    return {};
}
