#include "quantityformat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Beyond this, 15 significant digits do not reach the second decimal.
constexpr double DisplayLimit = 1e13;

// The digits of |value| rounded half away from zero to hundredths, after
// rounding it to the 15 significant digits a spreadsheet displays: the
// decimal the formula means (0.075, not the double just below it).
long long hundredths(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.14e", std::fabs(value));
    // "d.dddddddddddddde±XX": 15 digits and the power of ten of the first.
    char digits[16];
    int count = 0;
    for (const char *c = text; *c != 'e' && count < 15; ++c) {
        if (*c != '.')
            digits[count++] = *c;
    }
    const int exponent = std::atoi(std::strchr(text, 'e') + 1);
    // Digits down to the hundredths, and the one after them that rounds;
    // below 1e13 the hundredths are among the 15.
    const int kept = exponent + 3;
    long long units = 0;
    for (int i = 0; i < kept && i < count; ++i)
        units = units * 10 + (digits[i] - '0');
    if (kept >= 0 && kept < count && digits[kept] >= '5')
        ++units;
    return units;
}

} // namespace

QString formatQuantity(double value)
{
    if (!std::isfinite(value) || std::fabs(value) >= DisplayLimit) {
        // A difference that is 0 but for its last bit (a core without a
        // lining around it, say) must not show as "-0.00".
        const QString text = QString::number(value, 'f', 2);
        return text == QLatin1String("-0.00") ? text.mid(1) : text;
    }
    const long long units = hundredths(value);
    const QString fraction = QStringLiteral("%1").arg(units % 100, 2, 10, QLatin1Char('0'));
    const QString text = QString::number(units / 100) + QLatin1Char('.') + fraction;
    return value < 0 && units != 0 ? QLatin1Char('-') + text : text;
}
