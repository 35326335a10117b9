/*
 * Checks field texts against plain ASCII number patterns before any Qt conversion runs. Decimal
 * texts are rewritten by moving characters rather than by arithmetic, so no rounding can creep in.
 * parseDecimalText and millimetresToMetresText both go through tidyDecimalText, so a point left
 * dangling while typing is dropped by both.
 */
#include "inputtext.h"

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isAsciiDecimal(const QString &text)
{
    int points = 0;
    int digits = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('.'))
            ++points;
        else if (isAsciiDigit(c))
            ++digits;
        else
            return false;
    }
    // Refuses "", ".", "1.2.3" and ".5": there must be at least one digit, at most one point and
    // no leading point, while "12." passes. The digit count is tested first, so front() is never
    // reached on an empty text.
    return digits > 0 && points <= 1 && text.front() != QLatin1Char('.');
}

} // namespace

std::optional<int> parseCountText(const QString &text)
{
    // Nine digits at most keep the value at or below 999999999, inside int, so toInt cannot
    // overflow. An empty text is refused rather than read as 0.
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    for (const QChar c : text) {
        if (!isAsciiDigit(c))
            return std::nullopt;
    }
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<double> parseDecimalText(const QString &text)
{
    if (!isAsciiDecimal(text))
        return std::nullopt;
    bool ok = false;
    const double value = tidyDecimalText(text).toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

QString tidyDecimalText(const QString &text)
{
    return text.endsWith(QLatin1Char('.')) ? text.chopped(1) : text;
}

QString millimetresToMetresText(const QString &text)
{
    const QString tidy = tidyDecimalText(text);
    const int point = tidy.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? tidy : tidy.left(point);
    const QString digits = point < 0 ? tidy : whole + tidy.mid(point + 1);
    // Where the point lands once it moves three places to the left.
    const int newPoint = whole.size() - 3;
    QString result;
    // Traced for "5.5": whole is "5", digits is "55" and newPoint is -2, giving "0." plus "00"
    // plus "55", that is "0.0055". For "1200", newPoint is 1, giving "1.200".
    if (newPoint > 0)
        result = digits.left(newPoint) + QLatin1Char('.') + digits.mid(newPoint);
    else
        result = QStringLiteral("0.") + QString(-newPoint, QLatin1Char('0')) + digits;
    // Both branches put a point into result, so the zeros chopped here always lie after it;
    // "1.200" becomes "1.2", and "1.000" becomes "1." and then "1".
    while (result.endsWith(QLatin1Char('0')))
        result.chop(1);
    if (result.endsWith(QLatin1Char('.')))
        result.chop(1);
    // Leading zeros of the whole part ("0.5" mm stays "0.0005"; "0123" cannot be entered).
    while (result.size() > 1 && result.front() == QLatin1Char('0') &&
           result.at(1) != QLatin1Char('.'))
        result.remove(0, 1);
    return result.isEmpty() ? QStringLiteral("0") : result;
}
