/*
 * Paints an export job on A4 portrait pages with 15 mm margins, either to any paged device or to a
 * PDF file. SheetPageLayout supplies the pages as lists of blocks with their tops, heights, fonts,
 * column widths and cell lines, and drawBlock sends each block by its kind to the table, running
 * header, title, signature or totals title painter. print also counts the job's rows for progress
 * and can stop when cancelled. writePdf runs print into a SheetExportFile and commits the file
 * only when printing and writing both succeeded.
 */
#include "sheet/document/sheetdocument.h"

#include "sheet/document/sheetlinebreaker.h"
#include "sheet/document/sheetpagelayout.h"
#include "sheet/document/sheetprintstyle.h"
#include "sheet/model/sheettext.h"
#include "sheet/output/sheetexportfile.h"
#include "sheet/output/sheetexportprogress.h"

#include <QDate>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

namespace {

using Block = SheetPageLayout::Block;

constexpr qreal MarginMm = 15;
// A width in points; print turns it into device units, e.g. 0.5 × 600 / 72 ≈ 4.17 at the PDF
// writer's 600 dpi.
constexpr qreal LinePoints = 0.5;

// Light fills: every other item, 部位 lines, 小计 and 合计, headers.
const QColor HeaderFill(QRgb(SheetPrintStyle::HeaderFill));
const QColor BandFill(QRgb(SheetPrintStyle::BandFill));
const QColor SectionFill(QRgb(SheetPrintStyle::SectionFill));
const QColor SumFill(QRgb(SheetPrintStyle::SumFill));
const QColor RuleColour(QRgb(SheetPrintStyle::RuleColour));

// Each line gets its own row one font height tall, starting at the box's top; the box's height is
// not consulted.
void drawLines(QPainter &painter, const QRectF &box, const QStringList &lines,
               Qt::Alignment alignment)
{
    const qreal height = QFontMetricsF(painter.font(), painter.device()).height();
    qreal y = box.top();
    for (const QString &line : lines) {
        painter.drawText(QRectF(box.left(), y, box.width(), height), Qt::AlignTop | alignment,
                         line);
        y += height;
    }
}

QStringList wrapped(QPainter &painter, const QString &text, qreal width)
{
    return SheetLineBreaker::wrap(text, painter.font(), width, painter.device());
}

// An invalid QColor means no fill. A subtotal row is tested before a section line, and other items
// alternate by number: items 2 and 4 are banded, 1 and 3 plain.
QColor fillOf(const SheetPageLayout &layout, const Block &block)
{
    switch (block.kind) {
    case Block::DetailHeader:
    case Block::TotalsHeader:
        return HeaderFill;
    case Block::GrandTotal:
        return SumFill;
    case Block::Line: {
        const SheetRow &line = layout.line(block.index);
        if (line.subtotal)
            return SumFill;
        if (line.isSectionLine())
            return SectionFill;
        return line.itemNumber % 2 == 0 ? BandFill : QColor();
    }
    default:
        return QColor();
    }
}

// Cells run from x = 0 across the column widths, left to right; each is filled, outlined with the
// current pen, and given its lines inside the padding.
void drawTable(QPainter &painter, const SheetPageLayout &layout, const Block &block)
{
    painter.setFont(layout.font(block));
    const QVector<qreal> widths = layout.columns(block);
    const QColor fill = fillOf(layout, block);
    const qreal pad = layout.padding();
    qreal x = 0;
    for (int c = 0; c < widths.size(); ++c) {
        const QRectF cell(x, block.top, widths.at(c), block.height);
        if (fill.isValid())
            painter.fillRect(cell, fill);
        painter.drawRect(cell);
        drawLines(painter, cell.adjusted(pad, pad, -pad, -pad), layout.cellLines(block, c),
                  layout.alignment(block, c));
        x += widths.at(c);
    }
}

// The project on the left, the 部位 of the page's first row on the right,
// a rule under them.
void drawRunningHeader(QPainter &painter, const SheetPageLayout &layout, const Block &block,
                       const QString &title, const QString &section)
{
    painter.setFont(layout.font(block));
    const qreal width = layout.width();
    // The width kept on the right for the section, taken off the title's width.
    const qreal right = layout.runningSectionWidth();
    drawLines(painter, QRectF(0, block.top, width - right, block.height),
              wrapped(painter, title, width - right), Qt::AlignLeft);
    if (!section.isEmpty())
        drawLines(
            painter, QRectF(width - right, block.top, right, block.height),
            wrapped(painter, QStringLiteral("部位：") + section, right - 2 * layout.padding()),
            Qt::AlignRight);
    // The rule lies one padding above the block's bottom, drawn at half the pen's width in the
    // rule colour; the pen is put back afterwards.
    const qreal rule = block.top + block.height - layout.padding();
    const QPen pen = painter.pen();
    painter.setPen(QPen(RuleColour, pen.widthF() / 2));
    painter.drawLine(QPointF(0, rule), QPointF(width, rule));
    painter.setPen(pen);
}

// The organisation line spans the full width after a gap; below it, the name lines share the width
// in equal columns.
void drawSignature(QPainter &painter, const SheetPageLayout &layout, const Block &block,
                   const SheetSignature &names)
{
    painter.setFont(layout.font(block));
    const qreal width = layout.width();
    const qreal pad = layout.padding();
    const qreal line = QFontMetricsF(painter.font(), painter.device()).height();
    const qreal gap = layout.gap();
    const QStringList organisation = wrapped(painter, names.organisationLine(), width);
    qreal y = block.top + gap;
    drawLines(painter, QRectF(0, y, width, organisation.size() * line), organisation,
              Qt::AlignLeft);
    y += organisation.size() * line + gap;
    const QStringList parts = names.nameLines();
    // With three name lines on a 180-unit width, each column is 60 units wide.
    const qreal third = width / parts.size();
    QVector<QStringList> lines;
    int tallest = 1;
    for (const QString &part : parts) {
        lines << wrapped(painter, part, third - 2 * pad);
        tallest = std::max(tallest, int(lines.constLast().size()));
    }
    // A line to sign on under each name, all at the height of the tallest.
    const qreal rule = y + tallest * line + pad / 2;
    const QFontMetricsF metrics(painter.font(), painter.device());
    for (int i = 0; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        drawLines(painter, QRectF(i * third, y, third - 2 * pad, tallest * line), lines.at(i),
                  Qt::AlignLeft);
        // The signing rule starts after the text up to and including the first fullwidth colon;
        // without one, indexOf gives -1, left(0) is empty and the rule starts at the column's left
        // edge.
        const qreal start =
            i * third + metrics.horizontalAdvance(part.left(part.indexOf(QChar(0xFF1A)) + 1));
        painter.drawLine(QPointF(start, rule), QPointF((i + 1) * third - 2 * pad, rule));
    }
}

void drawBlock(QPainter &painter, const SheetPageLayout &layout, const Block &block,
               const SheetExportJob &job, const QString &section)
{
    const QString title = layout.title();
    const qreal width = layout.width();
    switch (block.kind) {
    case Block::RunningHeader:
        drawRunningHeader(painter, layout, block, title, section);
        return;
    // The wrapped title is centred, and the printed date is set right-aligned in the body font one
    // padding below its last line.
    case Block::Title: {
        painter.setFont(layout.font(block));
        const QStringList lines = wrapped(painter, title, width);
        const qreal height = QFontMetricsF(painter.font(), painter.device()).height();
        drawLines(painter, QRectF(0, block.top, width, lines.size() * height), lines,
                  Qt::AlignHCenter);
        painter.setFont(layout.bodyFont());
        drawLines(
            painter,
            QRectF(0, block.top + lines.size() * height + layout.padding(), width, block.height),
            {QStringLiteral("编制日期：") + SheetText::cleaned(job.signature.printedDate())},
            Qt::AlignRight);
        return;
    }
    case Block::TotalsTitle:
        painter.setFont(layout.font(block));
        painter.drawText(QRectF(0, block.top, width, block.height - layout.padding()),
                         Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("汇总"));
        return;
    case Block::Signature:
        drawSignature(painter, layout, block, job.signature);
        return;
    case Block::DetailHeader:
    case Block::Line:
    case Block::GrandTotal:
    case Block::TotalsHeader:
    case Block::Total:
        drawTable(painter, layout, block);
        return;
    }
}

QPageLayout a4Portrait()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(MarginMm, MarginMm, MarginMm, MarginMm), QPageLayout::Millimeter);
}

} // namespace

SheetDocument::SheetDocument(const SheetExportJob &job) : m_job(job) {}

// The page layout is set before measuring, as in print, so the count matches what print produces.
int SheetDocument::pageCount(QPagedPaintDevice *device)
{
    device->setPageLayout(a4Portrait());
    return SheetPageLayout(m_job, device).pages().size();
}

bool SheetDocument::print(QPagedPaintDevice *device)
{
    device->setPageLayout(a4Portrait());
    const SheetPageLayout layout(m_job, device);
    // Warnings hold only what the latest print found.
    m_warnings.clear();
    // Without a Chinese face the document would print empty boxes: say so.
    const QString family = QFontInfo(layout.bodyFont()).family();
    // Tests the family the font actually resolved to, not the one asked for.
    if (!QFontDatabase().writingSystems(family).contains(QFontDatabase::SimplifiedChinese))
        m_warnings << QStringLiteral("找不到中文字体，PDF 中的汉字可能显示为方框（Debian: 安装 "
                                     "fonts-wqy-microhei） (no Chinese font found, got %1)")
                          .arg(family);
    const QVector<SheetPageLayout::Page> pages = layout.pages();
    QPainter painter;
    if (!painter.begin(device))
        return false;
    QPen pen(Qt::black);
    pen.setWidthF(LinePoints * device->logicalDpiY() / 72.0);
    painter.setPen(pen);
    const QFont footerFont = layout.bodyFont();
    // Progress is reckoned over the job's rows, not over pages or blocks.
    SheetExportProgress progress(m_job.progress, m_job.rows.size());
    m_cancelled = false;
    for (int p = 0; p < pages.size(); ++p) {
        // The device starts on its first page; each later page needs newPage.
        if (p > 0 && !device->newPage())
            return false;
        const QString section = layout.sectionOf(pages.at(p));
        for (const Block &block : pages.at(p)) {
            drawBlock(painter, layout, block, m_job, section);
            // A row counts once, on the block holding its first line, and header rows do not
            // count; a refused advance ends the painter and marks the run as cancelled.
            if (block.kind == Block::Line && block.firstLine == 0 &&
                !layout.line(block.index).isHeader() && !progress.advance()) {
                m_cancelled = true;
                painter.end();
                return false;
            }
        }
        // The page number goes in the footer area below the page's content height.
        painter.setFont(footerFont);
        painter.drawText(QRectF(0, layout.pageHeight(), layout.width(), layout.footerHeight()),
                         Qt::AlignHCenter | Qt::AlignBottom,
                         QStringLiteral("第 %1 页 共 %2 页").arg(p + 1).arg(pages.size()));
    }
    return painter.end();
}

bool SheetDocument::writePdf(const QString &path, QString *error)
{
    SheetExportFile file(path);
    if (!file.open(error))
        return false;
    {
        // The writer lives in its own scope, so it is gone before the file's state is checked and
        // committed.
        QPdfWriter writer(&file.file());
        writer.setTitle(SheetPrintContent::titleOf(m_job.projectName));
        writer.setCreator(QStringLiteral("计算书"));
        // 600 dots per inch sets the device units the layout measures in.
        writer.setResolution(600);
        if (!print(&writer)) {
            // A write the file refused stops the printing: its reason is the one to tell.
            if (error)
                *error = m_cancelled ? SheetExportProgress::cancelled().error
                         : !file.writeFailure().isEmpty()
                             ? file.writeFailure()
                             : QStringLiteral("cannot print the document");
            return false;
        }
    }
    // Even after a finished print, a write failure or an error left on the file makes the export
    // fail instead of committing.
    if (!file.writeFailure().isEmpty() || file.file().error() != QFileDevice::NoError) {
        if (error)
            *error = file.file().errorString();
        return false;
    }
    return file.commit(error);
}
