/*
 * Draws the quantity calculation sheet onto any paged paint device. SheetPageLayout splits the
 * job's rows into pages of blocks, and each block is painted according to its kind, with a
 * page-number footer under every page. Printing collects the layout's warnings plus one for a
 * missing Chinese font. It counts each detail row through SheetExportProgress and stops when the
 * caller cancels. writePdf runs the same printing into a temporary file beside the target and
 * renames it over the target only after every write has succeeded.
 */
#include "sheetdocument.h"

#include "sheetexportfile.h"
#include "sheetexportprogress.h"
#include "sheetpagelayout.h"
#include "sheettext.h"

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

// Every margin of the A4 page, so the printed width is 210 − 2 × 15 = 180 mm.
constexpr qreal MarginMm = 15;
// Pen width in points; print converts it to device units.
constexpr qreal LinePoints = 0.5;

QString today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy年M月d日"));
}

// Each wrapped line takes one font line height below the previous one, so three lines fill three
// heights from the box's top.
void drawWrapped(QPainter &painter, const QRectF &box, const QString &text, bool alignRight)
{
    const QFontMetricsF metrics(painter.font(), painter.device());
    qreal y = box.top();
    for (const QString &line :
         SheetPageLayout::wrap(text, painter.font(), box.width(), painter.device())) {
        painter.drawText(QRectF(box.left(), y, box.width(), metrics.height()),
                         Qt::AlignTop | (alignRight ? Qt::AlignRight : Qt::AlignLeft), line);
        y += metrics.height();
    }
}

// Cells run left to right from x = 0 with the layout's column widths. Header rows are filled first
// so the border drawn next stays on top, and number columns are right-aligned inside the padding.
void drawTable(QPainter &painter, const SheetPageLayout &layout, const Block &block)
{
    painter.setFont(layout.font(block));
    const QStringList texts = layout.cells(block);
    const QVector<qreal> widths = layout.columns(block);
    const bool header = block.kind == Block::DetailHeader || block.kind == Block::TotalsHeader;
    const qreal pad = layout.padding();
    qreal x = 0;
    for (int c = 0; c < texts.size(); ++c) {
        const QRectF cell(x, block.top, widths.at(c), block.height);
        if (header)
            painter.fillRect(cell, QColor(235, 242, 250));
        painter.drawRect(cell);
        drawWrapped(painter, cell.adjusted(pad, pad, -pad, -pad), texts.at(c),
                    layout.isNumberColumn(block, c));
        x += widths.at(c);
    }
}

void drawBlock(QPainter &painter, const SheetPageLayout &layout, const Block &block,
               const SheetExportJob &job)
{
    const qreal width = layout.width();
    switch (block.kind) {
    case Block::Title: {
        painter.setFont(layout.font(block));
        const QFontMetricsF title(painter.font(), painter.device());
        painter.drawText(QRectF(0, block.top, width, title.height()), Qt::AlignCenter,
                         SheetText::cleaned(job.projectName) + QStringLiteral(" 工程量计算书"));
        painter.setFont(layout.font(Block()));
        const QFontMetricsF body(layout.font(Block{Block::Detail}), painter.device());
        painter.setFont(layout.font(Block{Block::Detail}));
        painter.drawText(
            QRectF(0, block.top + title.height() + layout.padding(), width, body.height()),
            Qt::AlignRight, QStringLiteral("编制日期：") + today());
        return;
    }
    case Block::TotalsTitle:
        painter.setFont(layout.font(block));
        painter.drawText(QRectF(0, block.top, width, block.height - layout.padding()),
                         Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("汇总"));
        return;
    case Block::Signature: {
        painter.setFont(layout.font(block));
        const QStringList parts{QStringLiteral("编制人：") + SheetText::cleaned(job.preparer),
                                QStringLiteral("审核人：") + SheetText::cleaned(job.checker),
                                QStringLiteral("日期：") + today()};
        // The width is split into equal thirds, so 180 mm gives 60 mm to each of the three labels.
        const qreal third = width / parts.size();
        const QFontMetricsF metrics(painter.font(), painter.device());
        for (int i = 0; i < parts.size(); ++i) {
            const QRectF box(i * third, block.top, third, block.height - 2 * layout.padding());
            painter.drawText(box, Qt::AlignLeft | Qt::AlignBottom, parts.at(i));
            // A line to sign on, under the name.
            const qreal start =
                box.left() +
                metrics.horizontalAdvance(parts.at(i).left(parts.at(i).indexOf(QChar(0xFF1A)) + 1));
            // The line starts where the text up to the first U+FF1A character ends; without one,
            // indexOf gives -1, left(0) is empty and the line starts at the box's left. It ends
            // two paddings short of the third's right edge, so the lines of neighbouring thirds
            // keep apart.
            const qreal end = box.right() - 2 * layout.padding();
            painter.drawLine(QPointF(start, box.bottom() + layout.padding()),
                             QPointF(end, box.bottom() + layout.padding()));
        }
        return;
    }
    case Block::DetailHeader:
    case Block::Detail:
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

// Sets the same page layout as print, so the count matches the pages printed.
int SheetDocument::pageCount(QPagedPaintDevice *device)
{
    device->setPageLayout(a4Portrait());
    return SheetPageLayout(m_job.rows, device).pages().size();
}

bool SheetDocument::print(QPagedPaintDevice *device)
{
    // The page layout is set before SheetPageLayout is built, as the layout measures this device.
    device->setPageLayout(a4Portrait());
    const SheetPageLayout layout(m_job.rows, device);
    m_warnings = layout.warnings();
    // Without a Chinese face the document would print empty boxes: say so.
    const QString family = QFontInfo(layout.font(Block{Block::Detail})).family();
    if (!QFontDatabase().writingSystems(family).contains(QFontDatabase::SimplifiedChinese))
        m_warnings << QStringLiteral("找不到中文字体，PDF 中的汉字可能显示为方框（Debian: 安装 "
                                     "fonts-wqy-microhei） (no Chinese font found, got %1)")
                          .arg(family);
    const QVector<SheetPageLayout::Page> pages = layout.pages();
    QPainter painter;
    if (!painter.begin(device))
        return false;
    QPen pen(Qt::black);
    // With a logical dpi of 600, as writePdf sets, 0.5 × 600 / 72 ≈ 4.17 device units, which is
    // the same half point at any resolution.
    pen.setWidthF(LinePoints * device->logicalDpiY() / 72.0);
    painter.setPen(pen);
    const QFont footerFont = layout.font(Block{Block::Detail});
    // The total is the row count and only Detail blocks advance it, so the done count is the
    // number of rows printed.
    SheetExportProgress progress(m_job.progress, m_job.rows.size());
    // Cleared on each print, so writePdf reads only this run's cancellation.
    m_cancelled = false;
    for (int p = 0; p < pages.size(); ++p) {
        // The device starts on its first page, so newPage is called only between pages.
        if (p > 0 && !device->newPage())
            return false;
        for (const Block &block : pages.at(p)) {
            drawBlock(painter, layout, block, m_job);
            if (block.kind == Block::Detail && !progress.advance()) {
                m_cancelled = true;
                // The painter is ended before returning so the device is left finished; writePdf
                // then reports the cancellation.
                painter.end();
                return false;
            }
        }
        // The footer sits below the page body, in the band from pageHeight to pageHeight plus
        // footerHeight, reading 第 2 页 共 5 页 on the second of five pages.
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
        // The writer lives only in this block, so it is gone before the file's errors are checked
        // and the file is committed.
        QPdfWriter writer(&file.file());
        writer.setTitle(SheetText::cleaned(m_job.projectName) + QStringLiteral(" 工程量计算书"));
        writer.setCreator(QStringLiteral("计算书"));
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
    // Printing can finish even though a write failed. ExportTemporaryFile puts the system's reason
    // into errorString, and either sign stops the rename, so the target is left as it was.
    if (!file.writeFailure().isEmpty() || file.file().error() != QFileDevice::NoError) {
        if (error)
            *error = file.file().errorString();
        return false;
    }
    // Flushes, syncs and renames the temporary file over the target; when this is not reached, the
    // temporary file goes with SheetExportFile.
    return file.commit(error);
}
