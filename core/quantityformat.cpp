#include "quantityformat.h"

QString formatQuantity(double value)
{
    // A difference that is 0 but for its last bit (a core without a lining
    // around it, say) must not show as "-0.00".
    const QString text = QString::number(value, 'f', 2);
    return text == QLatin1String("-0.00") ? text.mid(1) : text;
}
