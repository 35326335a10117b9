#include "inputpatterns.h"

// The decimals are [0-9], not \d: \d also takes other scripts' digits ("5.５"),
// which no conversion turns into a number.
const QString DecimalInputPattern = QStringLiteral(
    "^([0]|[1-9][0-9]{0,8})|(([0]|[1-9][0-9]{0,7})(?:\\.[0-9]{1}))|(([0]|[1-9][0-9]{0,6})"
    "(?:\\.[0-9]{2}))$");

const QString CountInputPattern = QStringLiteral("^([1-9][0-9]{0,8})$");

QString decimalInputPattern(int decimals)
{
    if (decimals <= 2)
        return DecimalInputPattern;
    // Nine digits in all, as with two decimals.
    QString pattern = DecimalInputPattern;
    pattern.chop(1);
    for (int places = 3; places <= decimals && places < 9; ++places)
        pattern +=
            QStringLiteral("|(([0]|[1-9][0-9]{0,%1})(?:\\.[0-9]{%2}))").arg(8 - places).arg(places);
    return pattern + QLatin1Char('$');
}
