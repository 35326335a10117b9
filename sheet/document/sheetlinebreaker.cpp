/*
 * Breaks a printed cell's text into lines no wider than a given width, measuring each character
 * with the device's font metrics so the wrapping matches what is painted. wrap splits at the
 * text's own newlines first and passes a paragraph that fits through whole. A longer paragraph is
 * filled character by character and then cut at a late blank, at the last allowed break, or where
 * the width ran out. naturalWidth gives the unwrapped width that column fitting starts from.
 */
#include "sheet/document/sheetlinebreaker.h"

#include <QFontMetricsF>

namespace {

// The UTF-16 units of the character at i: 2 for a whole surrogate pair.
int unitsAt(const QString &text, int i)
{
    return i + 1 < text.size() && text.at(i).isHighSurrogate() && text.at(i + 1).isLowSurrogate()
               ? 2
               : 1;
}

char32_t codePointAt(const QString &text, int i)
{
    return unitsAt(text, i) == 2 ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1))
                                 : text.at(i).unicode();
}

// Whether a line may end between the characters at i and next.
bool breaksBetween(const QString &text, int i, int next)
{
    // Characters a line may end after; all lie below U+10000, hence the range check on c below.
    static const QString after = QStringLiteral(" +-×*/÷=),，、；;");
    const char32_t c = codePointAt(text, i);
    const char32_t following = codePointAt(text, next);
    // Two characters both at or above U+2E80, where the CJK blocks begin, may be parted, as 管 and
    // 道 may.
    return (c < 0x10000 && after.contains(QChar(char16_t(c)))) || following == U'(' ||
           (c >= 0x2E80 && following >= 0x2E80);
}

} // namespace

QStringList SheetLineBreaker::wrap(const QString &text, const QFont &font, qreal width,
                                   QPaintDevice *device)
{
    const QFontMetricsF metrics(font, device);
    QStringList lines;
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        if (metrics.horizontalAdvance(paragraph) <= width) {
            lines << paragraph;
            continue;
        }
        int start = 0;
        while (start < paragraph.size()) {
            qreal advance = 0;
            int end = start;
            int lastBreak = -1;
            int lastBlank = -1;
            while (end < paragraph.size()) {
                const int units = unitsAt(paragraph, end);
                // A surrogate pair is measured as one string, so the advance is that of the whole
                // character.
                advance += units == 1 ? metrics.horizontalAdvance(paragraph.at(end))
                                      : metrics.horizontalAdvance(paragraph.mid(end, units));
                // The first character of a line is taken even when it alone is wider than width,
                // so each line holds at least one character and the loop always ends.
                if (advance > width && end > start)
                    break;
                const int next = end + units;
                // lastBreak is the position after end, so a cut there leaves the operator or comma
                // at the end of this line.
                if (next < paragraph.size() && breaksBetween(paragraph, end, next))
                    lastBreak = next;
                if (paragraph.at(end) == QLatin1Char(' '))
                    lastBlank = next;
                end = next;
            }
            // A blank in the second half of the line beats a later break
            // between two characters: "管道刷油绝热 / 管道外表面积".
            if (end < paragraph.size() && lastBlank > start + (end - start) / 2)
                end = lastBlank;
            else if (end < paragraph.size() && lastBreak > start)
                end = lastBreak;
            // Cut at lastBlank, the blank stays at the end of this line; with neither break point,
            // the line ends before the character that overflowed.
            lines << paragraph.mid(start, end - start);
            start = end;
        }
    }
    return lines;
}

qreal SheetLineBreaker::naturalWidth(const QString &text, const QFont &font, QPaintDevice *device)
{
    const QFontMetricsF metrics(font, device);
    // Text with no line breaks of its own is measured once, without splitting.
    if (!text.contains(QLatin1Char('\n')))
        return metrics.horizontalAdvance(text);
    qreal widest = 0;
    for (const QString &paragraph : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(paragraph));
    return widest;
}
