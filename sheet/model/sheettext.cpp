#include "sheet/model/sheettext.h"

#include <algorithm>

namespace {

constexpr char16_t Replacement = 0xFFFD;

bool isBreak(char16_t u)
{
    return u == '\n' || u == '\r';
}

// The UTF-16 units a character at i takes, or 0 when it is half a pair.
int pairAt(const QString &text, int i)
{
    const QChar c = text.at(i);
    if (c.isHighSurrogate())
        return i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 0;
    return c.isLowSurrogate() ? 0 : 1;
}

// Units that no file format carries: refused anywhere, replaced on export.
bool unwritable(char16_t u)
{
    return (u < 0x20 && u != '\t' && !isBreak(u)) || u == 0xFFFE || u == 0xFFFF;
}

// Also refused where typed: tab and line breaks in a name, DEL and the C1
// controls, which a file could hold but nobody means to type.
bool refused(char16_t u, SheetText::Lines lines)
{
    if (isBreak(u))
        return lines == SheetText::Lines::One;
    return u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0xFFFE || u == 0xFFFF;
}

// Whether a pair starts at i, so that a cut there would split it.
bool splitsPair(const QString &text, int i)
{
    return i > 0 && i < text.size() && text.at(i - 1).isHighSurrogate() &&
           text.at(i).isLowSurrogate();
}

} // namespace

QString SheetText::refusal(const QString &text, Lines lines)
{
    for (int i = 0; i < text.size();) {
        const int units = pairAt(text, i);
        const char16_t u = text.at(i).unicode();
        if (units == 0 || (units == 1 && refused(u, lines))) {
            const QString what = units == 0    ? QStringLiteral("半个代理对")
                                 : u >= 0xFFFE ? QStringLiteral("非字符")
                                               : QStringLiteral("控制字符");
            return QStringLiteral("含有%1 U+%2，不能保存")
                .arg(what, QString::number(u, 16).toUpper().rightJustified(4, QLatin1Char('0')));
        }
        i += units;
    }
    return QString();
}

bool SheetText::storable(const QString &text, QString *why, Lines lines)
{
    const QString refusal = SheetText::refusal(text, lines);
    if (why && !refusal.isEmpty())
        *why = refusal;
    return refusal.isEmpty();
}

QString SheetText::cleaned(const QString &text)
{
    // A scan first: it runs on every cell of a large export, and nearly every
    // text is clean, so is handed back shared, not copied.
    int i = 0;
    while (i < text.size() && !unwritable(text.at(i).unicode()) && pairAt(text, i) != 0)
        i += pairAt(text, i);
    if (i >= text.size())
        return text;
    QString clean = text;
    while (i < clean.size()) {
        const int units = pairAt(clean, i);
        if (units == 0 || unwritable(clean.at(i).unicode())) {
            clean[i] = QChar(Replacement);
            ++i;
        } else {
            i += units;
        }
    }
    return clean;
}

QString SheetText::cut(const QString &text, int length)
{
    if (text.size() <= length)
        return text;
    return text.left(splitsPair(text, length) ? length - 1 : length);
}

SheetText::Fitted SheetText::fit(const QString &text, int cursor, int limit, Lines lines)
{
    Fitted fitted;
    fitted.text.reserve(text.size());
    for (int i = 0; i < text.size();) {
        const int units = pairAt(text, i);
        if (units == 0 || (units == 1 && refused(text.at(i).unicode(), lines))) {
            ++fitted.refused;
        } else {
            fitted.text += text.midRef(i, units);
        }
        if (i < cursor)
            fitted.cursor = fitted.text.size();
        i += std::max(units, 1);
    }
    if (cursor >= text.size())
        fitted.cursor = fitted.text.size();
    const int over = fitted.text.size() - limit;
    if (over > 0) {
        int from = std::max(0, fitted.cursor - over);
        if (splitsPair(fitted.text, from))
            --from;
        fitted.text.remove(from, fitted.cursor - from);
        fitted.text = cut(fitted.text, limit);
        fitted.cursor = from;
    }
    fitted.dropped = text.size() - fitted.refused - fitted.text.size();
    return fitted;
}
