#include "quantityformat.h"

QString formatQuantity(double value)
{
    return QString::number(value, 'f', 2);
}
