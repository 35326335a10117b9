/*
 * Lays out the printed 计算书 page by page before anything is painted. The constructor fixes fonts
 * and page metrics from the device. It then places the title, the detail header, each item's rows,
 * the 汇总 caption, header and totals, and the signature, each as a Block with a top and a height.
 * measure() gets a block's height from cells(), columns() and font(), wrapping every cell with
 * wrap(), and place() opens a new page when a block would pass m_height. A painter reads pages()
 * afterwards and asks cells(), columns(), font() and isNumberColumn() again for each block, while
 * m_y holds the next block's top on the current page.
 */
#include "sheetpagelayout.h"

#include "sheettext.h"

#include <QFontMetricsF>
#include <QPaintDevice>

#include <numeric>

namespace {

// The printed page's own look: a CJK face that Windows and Debian both have
// one of, sizes in points.
const QStringList DocumentFamilies{QStringLiteral("Microsoft YaHei"),
                                   QStringLiteral("WenQuanYi Micro Hei"),
                                   QStringLiteral("Noto Sans CJK SC"), QStringLiteral("SimSun")};
// Millimetres become device pixels through m_mm; PaddingMm is the inner margin on each side of a
// cell, GapMm the space around titles and above the page number.
constexpr qreal BodyPoints = 9;
constexpr qreal TitlePoints = 16;
constexpr qreal PaddingMm = 1.2;
constexpr qreal GapMm = 4;

// Shares of the page's width, left to right.
const QVector<qreal> DetailShares{0.07, 0.23, 0.14, 0.36, 0.07, 0.13};
// Each list sums to 1, so the columns fill the whole width: on a page 4960 px wide the 计算式 column
// gets 0.36 × 4960 = 1785.6 px.
const QVector<qreal> TotalShares{0.08, 0.5, 0.1, 0.1, 0.22};

// Six titles, one per DetailShares entry in the same order.
QStringList detailTitles()
{
    return {QStringLiteral("序号"),   QStringLiteral("项目"), QStringLiteral("部位/备注"),
            QStringLiteral("计算式"), QStringLiteral("单位"), QStringLiteral("工程量")};
}

// Five titles matching TotalShares; cells() fills a Total block in this same order.
QStringList totalTitles()
{
    return {QStringLiteral("序号"), QStringLiteral("项目"), QStringLiteral("单位"),
            QStringLiteral("行数"), QStringLiteral("工程量合计")};
}

// setFamilies gives the faces in order of preference, so whichever of them is installed is used.
QFont documentFont(qreal points, bool bold)
{
    QFont font;
    font.setFamilies(DocumentFamilies);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

} // namespace

namespace {

// Where a line may end: after a blank, an operator or a closing bracket,
// before an opening one, and between Chinese characters.
bool breaksAfter(QChar c, QChar next)
{
    // The break returned lies after c: for "a+b" it is after '+', and in a run of characters at or
    // above U+2E80 every adjacent pair allows one.
    static const QString after = QStringLiteral(" +-×*/÷=),，、；;");
    return after.contains(c) || next == QLatin1Char('(') ||
           (c.unicode() >= 0x2E80 && next.unicode() >= 0x2E80);
}

} // namespace

// Paragraphs split at each '\n' are handled apart; one that fits is kept whole, so an empty text
// gives one empty line. A longer one is filled greedily, character by character, and is cut at the
// last break point seen, or where the width ran out when there was none.
QStringList SheetPageLayout::wrap(const QString &text, const QFont &font, qreal width,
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
                advance += metrics.horizontalAdvance(paragraph.at(end));
                // end > start takes at least one character per line, so a character wider than the
                // whole width still moves on instead of looping.
                if (advance > width && end > start)
                    break;
                if (end + 1 < paragraph.size() &&
                    breaksAfter(paragraph.at(end), paragraph.at(end + 1)))
                    lastBreak = end + 1;
                if (paragraph.at(end) == QLatin1Char(' '))
                    lastBlank = end + 1;
                ++end;
            }
            // A blank in the second half of the line beats a later break
            // between two characters: "管道刷油绝热 / 管道外表面积".
            if (end < paragraph.size() && lastBlank > start + (end - start) / 2)
                end = lastBlank;
            else if (end < paragraph.size() && lastBreak > start)
                end = lastBreak;
            // With start 0 and the width running out at end 10, a blank after index 7 (lastBlank 8
            // > 5) ends the line at 8, even if a break between Chinese characters came at 9; the
            // blank stays at the end of its line.
            lines << paragraph.mid(start, end - start);
            start = end;
        }
    }
    return lines;
}

// Rows of one item must lie next to each other, since items are found as runs of equal itemNumber.
SheetPageLayout::SheetPageLayout(const QVector<SheetRow> &rows, QPaintDevice *device)
    : m_rows(rows), m_device(device), m_totals(sheetTotals(rows)),
      m_body(documentFont(BodyPoints, false)), m_bold(documentFont(BodyPoints, true)),
      m_title(documentFont(TitlePoints, true))
{
    // Pixels per millimetre from the vertical logical DPI: at 600 dpi, 600 / 25.4 ≈ 23.6.
    m_mm = device->logicalDpiY() / 25.4;
    m_padding = PaddingMm * m_mm;
    m_width = device->width();
    // A body line plus one gap stays free at the bottom of every page for the page number, and
    // m_height is what is left.
    m_footer = QFontMetricsF(m_body, device).height() + GapMm * m_mm;
    m_height = device->height() - m_footer;
    // A null entry means the remark prints as stored; fitRemark() fills an entry only when it
    // cuts.
    m_remarks.resize(rows.size());

    newPage();
    place(Block::Title, 0, false);
    place(Block::DetailHeader, 0, false);
    int first = 0;
    // For itemNumbers 1, 1, 2 the loop places rows 0–1, then row 2; i == rows.size() closes the
    // last run, and with no rows nothing is placed.
    for (int i = 1; i <= rows.size(); ++i) {
        if (i == rows.size() || rows.at(i).itemNumber != rows.at(first).itemNumber) {
            placeItem(first, i - 1);
            first = i;
        }
    }
    // The 汇总's caption and header stay with its first line at least.
    qreal needed = 0;
    // needed is the caption, the header and the first total, or just the first two when there are
    // no totals.
    for (const Block::Kind kind : {Block::TotalsTitle, Block::TotalsHeader, Block::Total}) {
        Block start;
        start.kind = kind;
        if (kind != Block::Total || !m_totals.isEmpty())
            needed += measure(start);
    }
    // The whole 汇总 with the signature goes on one page where it fits.
    qreal whole = needed;
    for (int i = 1; i < m_totals.size(); ++i)
        whole += measure(Block{Block::Total, i});
    whole += measure(Block{Block::Signature});
    // When the whole 汇总 with the signature fits a page, it moves to a new page unless all of it
    // fits below; otherwise only the caption, header and first line need room here.
    if (m_y + (whole <= m_height ? whole : needed) > m_height)
        newPage();
    place(Block::TotalsTitle, 0, false);
    place(Block::TotalsHeader, 0, false);
    Block signature;
    signature.kind = Block::Signature;
    for (int i = 0; i < m_totals.size(); ++i) {
        // The signature block stays with the last total.
        Block total;
        total.kind = Block::Total;
        total.index = i;
        // Only the last total checks this, and on a new page the totals header is repeated first,
        // so the signature never stands alone.
        if (i == m_totals.size() - 1 && m_y + measure(total) + measure(signature) > m_height) {
            newPage();
            place(Block::TotalsHeader, 0, false);
        }
        place(Block::Total, i, true);
    }
    place(Block::Signature, 0, false);
}

void SheetPageLayout::newPage()
{
    m_pages.append(Page());
    m_y = 0;
}

// A block that does not fit starts a new page only when the current one already holds something,
// so a block taller than a page goes onto an empty page rather than being pushed on forever.
void SheetPageLayout::place(Block::Kind kind, int index, bool repeatHeader)
{
    Block block;
    block.kind = kind;
    block.index = index;
    block.height = measure(block);
    if (m_y + block.height > m_height && !m_pages.last().isEmpty()) {
        newPage();
        // A Detail gets the detail header again and a Total the totals header; the header lands on
        // the empty page, so it never causes another break.
        if (repeatHeader)
            place(kind == Block::Detail ? Block::DetailHeader : Block::TotalsHeader, 0, false);
    }
    block.top = m_y;
    m_pages.last().append(block);
    m_y += block.height;
}

// fitRemark() runs first for each row so the heights summed here are those of the remarks as
// printed.
void SheetPageLayout::placeItem(int first, int last)
{
    qreal height = 0;
    for (int i = first; i <= last; ++i) {
        fitRemark(i);
        Block block;
        block.kind = Block::Detail;
        block.index = i;
        height += measure(block);
    }
    Block header;
    header.kind = Block::DetailHeader;
    // An item that fits on a page is not split; a longer one flows on.
    if (m_y + height > m_height && measure(header) + height <= m_height) {
        // Example: with 300 px left on a 2000 px body and an item 500 px tall, the whole item
        // moves to the next page under a fresh header.
        newPage();
        place(Block::DetailHeader, 0, false);
    }
    // Each row still goes through place(), so an item longer than a page breaks between its rows
    // with the header repeated.
    for (int i = first; i <= last; ++i)
        place(Block::Detail, i, true);
}

// room is a page's body less one detail header, the most space a single row can ever get.
void SheetPageLayout::fitRemark(int index)
{
    Block block;
    block.kind = Block::Detail;
    block.index = index;
    Block header;
    header.kind = Block::DetailHeader;
    const qreal room = m_height - measure(header);
    const QString &remark = m_rows.at(index).remark;
    if (measure(block) <= room)
        return;
    // A remark longer than a page is cut, and the report says so.
    int length = remark.size();
    while (length > 0 && measure(block) > room) {
        // Each pass keeps three quarters: 1000 characters become 750, 562, 421 and so on until the
        // row fits or nothing is left.
        length = length * 3 / 4;
        m_remarks[index] = SheetText::cut(remark, length) + QStringLiteral("…");
    }
    // The count in the warning is what the last cut kept.
    m_warnings << QStringLiteral("序号 %1 的部位/备注长过一页，PDF 中只印了前 %2 个字符 "
                                 "(the remark of row %1 is cut to fit a page)")
                      .arg(m_rows.at(index).number())
                      .arg(length);
}

// Title, TotalsTitle and Signature have fixed heights from their fonts and gaps; a table block is
// as tall as its tallest cell, that is its wrapped line count times the body line height, plus
// padding above and below.
qreal SheetPageLayout::measure(const Block &block) const
{
    const QFontMetricsF body(m_body, m_device);
    switch (block.kind) {
    case Block::Title:
        return QFontMetricsF(m_title, m_device).height() + body.height() + 2 * GapMm * m_mm;
    case Block::TotalsTitle:
        return GapMm * m_mm + QFontMetricsF(m_bold, m_device).height() + m_padding;
    case Block::Signature:
        return 3 * GapMm * m_mm + body.height() + 2 * m_padding;
    case Block::DetailHeader:
    case Block::Detail:
    case Block::TotalsHeader:
    case Block::Total:
        break;
    }
    const QStringList texts = cells(block);
    const QVector<qreal> widths = columns(block);
    qreal height = 0;
    // Each cell is wrapped to its column's width less the padding on both sides.
    for (int c = 0; c < texts.size(); ++c)
        height = std::max(
            height, wrap(texts.at(c), font(block), widths.at(c) - 2 * m_padding, m_device).size() *
                        body.height());
    return height + 2 * m_padding;
}

// Title, TotalsTitle and Signature have no cells and give an empty list.
QStringList SheetPageLayout::cells(const Block &block) const
{
    switch (block.kind) {
    case Block::DetailHeader:
        return detailTitles();
    case Block::TotalsHeader:
        return totalTitles();
    case Block::Detail: {
        const SheetRow &row = m_rows.at(block.index);
        // A cut remark from m_remarks replaces the stored one.
        const QString remark =
            m_remarks.at(block.index).isNull() ? row.remark : m_remarks.at(block.index);
        // The readable 计算式, as the window's tooltip shows it.
        const QString formula = row.formula.isEmpty() ? row.spreadsheetFormula : row.formula;
        // What an older 计算书 may hold and a PDF cannot show is printed as U+FFFD.
        return {row.number(),
                SheetText::cleaned(row.project()),
                SheetText::cleaned(remark),
                SheetText::cleaned(formula),
                SheetText::cleaned(row.unit),
                row.quantity};
    }
    // Totals are numbered from 1 in the order of m_totals.
    case Block::Total: {
        const SheetTotal &total = m_totals.at(block.index);
        return {QString::number(block.index + 1), SheetText::cleaned(total.project),
                SheetText::cleaned(total.unit), QString::number(total.rowCount),
                totalText(total.total)};
    }
    case Block::Title:
    case Block::TotalsTitle:
    case Block::Signature:
        break;
    }
    return {};
}

// DetailHeader and Detail use DetailShares; every other kind, including those without cells, gets
// TotalShares.
QVector<qreal> SheetPageLayout::columns(const Block &block) const
{
    const bool detail = block.kind == Block::DetailHeader || block.kind == Block::Detail;
    QVector<qreal> widths;
    for (const qreal share : detail ? DetailShares : TotalShares)
        widths << share * m_width;
    return widths;
}

// Headers and the totals caption are bold, the title large; every other kind uses the body font.
QFont SheetPageLayout::font(const Block &block) const
{
    switch (block.kind) {
    case Block::Title:
        return m_title;
    case Block::DetailHeader:
    case Block::TotalsHeader:
    case Block::TotalsTitle:
        return m_bold;
    case Block::Detail:
    case Block::Total:
    case Block::Signature:
        break;
    }
    return m_body;
}

// In the 汇总 the 行数 and 工程量合计 columns, indices 3 and 4, are numbers; in a Detail only the column at
// SheetRow::Quantity is.
bool SheetPageLayout::isNumberColumn(const Block &block, int column) const
{
    if (block.kind == Block::Detail)
        return column == SheetRow::Quantity;
    if (block.kind == Block::Total)
        return column >= 3;
    return false;
}
