/*
 * Lays out the printed 计算书 in a single pass, in the constructor: it measures fonts and the running
 * header's height and fits the column widths. It then places the title, the detail table's lines,
 * the 合计 and finally the 汇总 with the signature block into pages of Blocks. Placing keeps two
 * pieces of state: m_y, the height filled so far on the current page, and m_fresh, true while only
 * headers are on it, so a block that overflows an empty page is placed anyway instead of opening
 * page after page. place, placeItem, placeTall and placeTotals decide the breaks. measure,
 * textLines, cells and columns serve the painter later too, so its wrapping matches the layout's.
 */
#include "sheet/document/sheetpagelayout.h"

#include "sheet/document/sheetlinebreaker.h"
#include "sheet/document/sheetprintcontent.h"
#include "sheet/model/sheettext.h"

#include <QFontMetricsF>
#include <QPaintDevice>

#include <algorithm>

namespace {

// The printed page's own look: a CJK face that Windows and Debian both have
// one of (and Windows' face for the rarer characters), sizes in points.
const QStringList DocumentFamilies{
    QStringLiteral("Microsoft YaHei"), QStringLiteral("WenQuanYi Micro Hei"),
    QStringLiteral("Noto Sans CJK SC"), QStringLiteral("SimSun"), QStringLiteral("SimSun-ExtB")};
constexpr qreal SmallPoints = 7.5;
constexpr qreal BodyPoints = 9;
constexpr qreal TitlePoints = 16;
// Cell padding on every side and the gap between parts, in millimetres, turned into pixels through
// m_mm.
constexpr qreal PaddingMm = 1.2;
constexpr qreal GapMm = 4;

// The running header's right part, for the 部位; the title takes the left 1 − 0.4 of the width.
constexpr qreal HeaderSectionShare = 0.4; // the running header's 部位

QFont documentFont(qreal points, bool bold)
{
    QFont font;
    // The faces are tried in list order, so whichever of them the system has is used.
    font.setFamilies(DocumentFamilies);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

} // namespace

SheetPageLayout::SheetPageLayout(const SheetExportJob &job, QPaintDevice *device)
    : m_job(job), m_content(job), m_device(device), m_small(documentFont(SmallPoints, false)),
      m_body(documentFont(BodyPoints, false)), m_bold(documentFont(BodyPoints, true)),
      m_title(documentFont(TitlePoints, true))
{
    // Pixels per millimetre: at 1200 dpi, 1200 / 25.4 ≈ 47.2.
    m_mm = device->logicalDpiY() / 25.4;
    m_padding = PaddingMm * m_mm;
    m_width = device->width();
    // The footer is one body line, the page number, plus a gap; m_height is the page body above
    // it.
    m_footer = lineHeight(m_body) + gap();
    m_height = device->height() - m_footer;
    // Both must come before the first newPage: every page starts with the running header, and each
    // measure of a table row uses the column widths.
    measureRunningHeader();
    fitColumns();

    // The first page holds the title, so the detail header is placed after it rather than given to
    // newPage.
    newPage();
    place(Block{Block::Title});
    place(Block{Block::DetailHeader});
    const QVector<SheetRow> &lines = m_content.lines();
    for (int i = 0; i < lines.size();) {
        const SheetRow &line = lines.at(i);
        if (line.isHeader()) {
            // A 部位's line stays with the first row under it.
            if (line.isSectionLine() && i + 1 < lines.size() && !lines.at(i + 1).isHeader()) {
                const qreal both =
                    measure(Block{Block::Line, i}) + measure(Block{Block::Line, i + 1});
                // The pair moves to a new page only if it fits on an empty one under the detail
                // header; otherwise it stays and breaks where it must.
                if (!m_fresh && m_y + both > m_height && both <= room(Block::DetailHeader))
                    newPage(Block::DetailHeader);
            }
            place(Block{Block::Line, i}, Block::DetailHeader);
            ++i;
            continue;
        }
        // last runs over the following rows with the same item number and stops at any header
        // line, which ends an item.
        int last = i;
        while (last + 1 < lines.size() && !lines.at(last + 1).isHeader() &&
               lines.at(last + 1).itemNumber == line.itemNumber)
            ++last;
        placeItem(i, last);
        i = last + 1;
    }
    // The 合计 continue the detail table, so a break among them repeats the detail header.
    for (int i = 0; i < m_content.grandTotals().size(); ++i)
        place(Block{Block::GrandTotal, i}, Block::DetailHeader);
    placeTotals();
}

// Tall enough for the longest name a page's running header may show.
void SheetPageLayout::measureRunningHeader()
{
    // Every running header is as tall as the taller side of the tallest one: the title wrapped
    // into the left part, or the longest 部位 name into the right part.
    qreal lines = SheetLineBreaker::wrap(m_content.title(), m_small,
                                         (1 - HeaderSectionShare) * m_width, m_device)
                      .size();
    for (const SheetSection &section : m_job.sections)
        lines = std::max<qreal>(
            lines, SheetLineBreaker::wrap(QStringLiteral("部位：") + section.name, m_small,
                                          HeaderSectionShare * m_width - 2 * m_padding, m_device)
                       .size());
    m_runningHeight = lines * lineHeight(m_small) + gap();
}

// Each column as wide as its texts need, the 计算式 (the 汇总's 项目) taking
// the rest; headers are never narrower than their titles.
void SheetPageLayout::fitColumns()
{
    // The widest text of each column over the blocks of these kinds.
    auto widest = [this](const QVector<SheetPrintContent::Column> &columns,
                         const QVector<std::pair<Block::Kind, int>> &kinds) {
        // Columns start at zero width; a block with fewer cells than columns widens only the first
        // ones.
        QVector<qreal> widths(columns.size(), 0);
        for (const auto &[kind, count] : kinds) {
            for (int i = 0; i < count; ++i) {
                const Block block{kind, i};
                // A 部位 line is one cell across the page and must not widen the 序号 column.
                if (kind == Block::Line && m_content.lines().at(i).isSectionLine())
                    continue;
                const QStringList texts = cells(block);
                for (int c = 0; c < texts.size(); ++c)
                    widths[c] = std::max(widths.at(c), natural(texts.at(c), font(block)));
            }
        }
        SheetPrintColumns fitted;
        for (int c = 0; c < columns.size(); ++c)
            fitted.add(columns.at(c).fit, widths.at(c), natural(columns.at(c).title, m_bold),
                       columns.at(c).share);
        return fitted.widths(m_width);
    };
    // The 合计 lines share the detail columns, so their texts count toward those widths too.
    m_detailWidths = widest(SheetPrintContent::detailColumns(),
                            {{Block::Line, int(m_content.lines().size())},
                             {Block::GrandTotal, int(m_content.grandTotals().size())}});
    m_totalWidths =
        widest(m_content.totalColumns(), {{Block::Total, int(m_content.totals().size())}});
}

qreal SheetPageLayout::natural(const QString &text, const QFont &font) const
{
    // Padding on both sides plus one pixel of slack over the measured width.
    return SheetLineBreaker::naturalWidth(text, font, m_device) + 2 * m_padding + 1;
}

qreal SheetPageLayout::gap() const
{
    return GapMm * m_mm;
}

qreal SheetPageLayout::runningSectionWidth() const
{
    return HeaderSectionShare * m_width;
}

qreal SheetPageLayout::lineHeight(const QFont &font) const
{
    return QFontMetricsF(font, m_device).height();
}

void SheetPageLayout::newPage(Block::Kind header)
{
    // Each page starts at y = 0 with the running header, then the table header given, if any.
    m_pages.append(Page());
    m_y = 0;
    append(Block{Block::RunningHeader});
    if (header != Block::RunningHeader)
        append(Block{header});
    // Set after the headers, so the next block goes on this page even if it overflows.
    m_fresh = true;
}

void SheetPageLayout::append(Block block)
{
    block.top = m_y;
    // A height already set, as for a part of a tall row, is kept.
    if (block.height == 0)
        block.height = measure(block);
    m_pages.last().append(block);
    m_y += block.height;
}

// The height a page has for rows under its running header and table header.
qreal SheetPageLayout::room(Block::Kind header) const
{
    // For example, a 3300 px body with a 150 px running header and an 80 px detail header leaves
    // 3070 px for rows.
    return m_height - m_runningHeight -
           (header == Block::RunningHeader ? 0 : measure(Block{header}));
}

// On this page if it fits, else on the next under the header given; a row
// taller than a page goes on over the pages it needs.
void SheetPageLayout::place(Block block, Block::Kind header)
{
    block.height = measure(block);
    // Only table lines are split over pages; any other block taller than a page is placed whole.
    if (block.kind == Block::Line && block.height > room(header)) {
        placeTall(block, header);
        return;
    }
    if (!m_fresh && m_y + block.height > m_height)
        newPage(header);
    append(block);
    // Only a table header leaves the page fresh, so the row under it is never pushed away from it.
    m_fresh = block.kind == Block::DetailHeader || block.kind == Block::TotalsHeader;
}

void SheetPageLayout::placeTall(Block block, Block::Kind header)
{
    const int total = textLines(block);
    const qreal line = lineHeight(font(block));
    int first = 0;
    while (first < total) {
        // The whole lines that still fit on this page below m_y, after the cell's padding above
        // and below.
        int fits = int((m_height - m_y - 2 * m_padding) / line);
        // Two lines at least, or the next page; a page always takes one.
        if (fits < std::min(2, total - first) && !m_fresh) {
            newPage(header);
            continue;
        }
        // On a fresh page at least one line is taken, even if none fits, so the loop always
        // advances.
        fits = std::max(fits, 1);
        Block part = block;
        part.firstLine = first;
        part.lineCount = std::min(fits, total - first);
        // For example, 10 lines with room for 4 give a part of 4 here, and the other 6 go on the
        // following pages.
        part.height = part.lineCount * line + 2 * m_padding;
        append(part);
        m_fresh = false;
        first += part.lineCount;
        // A new page opens only between parts; after the last part the next block follows on this
        // page.
        if (first < total)
            newPage(header);
    }
}

// An item's rows on one page where they fit on one.
void SheetPageLayout::placeItem(int first, int last)
{
    qreal height = 0;
    for (int i = first; i <= last; ++i)
        height += measure(Block{Block::Line, i});
    // An item moves whole only if it fits on a page under the detail header; a taller one flows,
    // each of its rows placed on its own.
    if (!m_fresh && m_y + height > m_height && height <= room(Block::DetailHeader))
        newPage(Block::DetailHeader);
    for (int i = first; i <= last; ++i)
        place(Block{Block::Line, i}, Block::DetailHeader);
}

// The 汇总's caption and header stay with its first line, the signature block
// with its last; in between it flows over the pages it needs.
void SheetPageLayout::placeTotals()
{
    // The caption, the header and the first total are kept together; a new page for them has no
    // table header, since the 汇总's own header follows.
    qreal start = measure(Block{Block::TotalsTitle}) + measure(Block{Block::TotalsHeader});
    if (!m_content.totals().isEmpty())
        start += measure(Block{Block::Total, 0});
    if (m_y + start > m_height)
        newPage();
    place(Block{Block::TotalsTitle});
    place(Block{Block::TotalsHeader});
    const qreal signature = measure(Block{Block::Signature});
    for (int i = 0; i < m_content.totals().size(); ++i) {
        const Block total{Block::Total, i};
        // The last total moves with the signature block when both do not fit; a single total (i =
        // 0) is already kept with the caption.
        if (i == m_content.totals().size() - 1 && i > 0 &&
            m_y + measure(total) + signature > m_height)
            newPage(Block::TotalsHeader);
        place(total, Block::TotalsHeader);
    }
    place(Block{Block::Signature});
}

int SheetPageLayout::textLines(const Block &block) const
{
    // A part of a tall row already knows how many lines it holds.
    if (block.lineCount > 0)
        return block.lineCount;
    const QStringList texts = cells(block);
    const QVector<qreal> widths = columns(block);
    const QFont used = font(block);
    // A row is as tall as its cell with the most wrapped lines; a row of empty cells still takes
    // one line.
    int lines = 1;
    for (int c = 0; c < texts.size(); ++c)
        lines = std::max(lines, int(SheetLineBreaker::wrap(texts.at(c), used,
                                                           widths.at(c) - 2 * m_padding, m_device)
                                        .size()));
    return lines;
}

qreal SheetPageLayout::measure(const Block &block) const
{
    const qreal gap = this->gap();
    switch (block.kind) {
    case Block::RunningHeader:
        return m_runningHeight;
    case Block::Title:
        // The title wrapped at full width in the title font, one body line below it, and a gap
        // above and below.
        return SheetLineBreaker::wrap(m_content.title(), m_title, m_width, m_device).size() *
                   lineHeight(m_title) +
               lineHeight(m_body) + 2 * gap;
    case Block::TotalsTitle:
        return gap + lineHeight(m_bold) + m_padding;
    case Block::Signature: {
        // The names stand in three columns, each a third of the width less padding; the block is
        // as tall as the tallest name plus the organisation line wrapped at full width.
        const qreal third = m_width / 3 - 2 * m_padding;
        int parts = 1;
        for (const QString &part : m_job.signature.nameLines())
            parts =
                std::max(parts, int(SheetLineBreaker::wrap(part, m_body, third, m_device).size()));
        const int organisation =
            SheetLineBreaker::wrap(m_job.signature.organisationLine(), m_body, m_width, m_device)
                .size();
        return 3 * gap + (organisation + parts) * lineHeight(m_body) + 2 * m_padding;
    }
    case Block::DetailHeader:
    case Block::Line:
    case Block::GrandTotal:
    case Block::TotalsHeader:
    case Block::Total:
        break;
    }
    return textLines(block) * lineHeight(font(block)) + 2 * m_padding;
}

QStringList SheetPageLayout::cells(const Block &block) const
{
    switch (block.kind) {
    case Block::DetailHeader:
        return SheetPrintContent::titles(SheetPrintContent::detailColumns());
    case Block::TotalsHeader:
        return SheetPrintContent::titles(m_content.totalColumns());
    case Block::Line:
        return m_content.lineCells(block.index);
    case Block::GrandTotal:
        return m_content.grandTotalCells(block.index);
    case Block::Total:
        return m_content.totalCells(block.index);
    case Block::RunningHeader:
    case Block::Title:
    case Block::TotalsTitle:
    case Block::Signature:
        break;
    }
    return {};
}

QStringList SheetPageLayout::cellLines(const Block &block, int column) const
{
    const QStringList texts = cells(block);
    const QVector<qreal> widths = columns(block);
    const QStringList lines = SheetLineBreaker::wrap(texts.at(column), font(block),
                                                     widths.at(column) - 2 * m_padding, m_device);
    if (block.lineCount == 0)
        return lines;
    // Each part of a row taller than a page says whose it is.
    if (block.firstLine > 0 && column == SheetRow::Number && texts.size() > 1)
        return {texts.at(column)};
    return lines.mid(block.firstLine, block.lineCount);
}

QVector<qreal> SheetPageLayout::columns(const Block &block) const
{
    // A 部位 line is one cell as wide as the page.
    if (block.kind == Block::Line && m_content.lines().at(block.index).isSectionLine())
        return {m_width};
    if (block.kind == Block::TotalsHeader || block.kind == Block::Total)
        return m_totalWidths;
    return m_detailWidths;
}

// A header's titles stand as the cells under them.
Qt::Alignment SheetPageLayout::alignment(const Block &block, int column) const
{
    if (block.kind == Block::TotalsHeader || block.kind == Block::Total)
        return m_content.totalColumns().value(column).alignment;
    if (block.kind == Block::Line && m_content.lines().at(block.index).isSectionLine())
        return Qt::AlignLeft;
    return SheetPrintContent::detailColumns().value(column).alignment;
}

QFont SheetPageLayout::font(const Block &block) const
{
    switch (block.kind) {
    case Block::RunningHeader:
        return m_small;
    case Block::Title:
        return m_title;
    case Block::Line:
        // A header line is bold, an item's row in the body font.
        return m_content.lines().at(block.index).isHeader() ? m_bold : m_body;
    case Block::DetailHeader:
    case Block::TotalsHeader:
    case Block::TotalsTitle:
    case Block::GrandTotal:
        return m_bold;
    case Block::Total:
    case Block::Signature:
        break;
    }
    return m_body;
}

QString SheetPageLayout::sectionOf(const Page &page) const
{
    // Without 部位 lines the running header shows no 部位.
    if (!m_job.sectionLines)
        return QString();
    // The page's first Line block decides; a page with no lines, such as one of the 汇总 alone,
    // shows no 部位.
    for (const Block &block : page) {
        if (block.kind == Block::Line)
            return m_content.sectionName(m_content.lines().at(block.index).sectionId);
    }
    return QString();
}
