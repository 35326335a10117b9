#pragma once

#include "sheet/document/sheetprintcontent.h"
#include "sheet/model/sheetexportjob.h"

#include <QFont>
#include <QStringList>
#include <QVector>

class QPaintDevice;

// Where each part of the printed 计算书 goes, in the device's pixels: one pass
// measures every line (wrapped texts, never cut) and breaks the pages, so the
// page count is known before the first page is painted. Every page starts
// with a running header and, where a table goes on, that table's header; a
// row taller than a page goes on over the next, its 序号 repeated.
class SheetPageLayout
{
public:
    struct Block
    {
        enum Kind
        {
            RunningHeader,
            Title,
            DetailHeader,
            Line,       // an item's row, a 部位's line or a 小计 (lines())
            GrandTotal, // 合计 under the 明细, per 项目 and 单位
            TotalsTitle,
            TotalsHeader,
            Total, // the 汇总's
            Signature
        };
        Kind kind = Title;
        int index = 0; // the line or total
        qreal top = 0;
        qreal height = 0;
        // The part of a row taller than a page: its cells' text lines from
        // firstLine on, lineCount of them (0: all).
        int firstLine = 0;
        int lineCount = 0;
    };
    using Page = QVector<Block>;

    SheetPageLayout(const SheetExportJob &job, QPaintDevice *device);

    QVector<Page> pages() const { return m_pages; }

    // The texts of a block's cells, left to right, their columns' widths
    // and alignments; a 部位's line is one cell across.
    QStringList cells(const Block &block) const;
    QVector<qreal> columns(const Block &block) const;
    Qt::Alignment alignment(const Block &block, int column) const;
    QFont font(const Block &block) const;
    QFont bodyFont() const { return m_body; }
    // A cell's text as the block shows it: the lines of its part.
    QStringList cellLines(const Block &block, int column) const;
    const SheetRow &line(int index) const { return m_content.lines().at(index); }
    QString title() const { return m_content.title(); }
    // The 部位 a page's first row is in, for its running header.
    QString sectionOf(const Page &page) const;

    qreal padding() const { return m_padding; }
    // Between the parts of the title and of the signature block.
    qreal gap() const;
    qreal width() const { return m_width; }
    qreal pageHeight() const { return m_height; }
    qreal footerHeight() const { return m_footer; }
    // The running header's right part, for the 部位.
    qreal runningSectionWidth() const;
    qreal lineHeight(const QFont &font) const;

private:
    void measureRunningHeader();
    void fitColumns();
    qreal natural(const QString &text, const QFont &font) const;
    qreal measure(const Block &block) const;
    int textLines(const Block &block) const;
    void place(Block block, Block::Kind header = Block::RunningHeader);
    void placeTall(Block block, Block::Kind header);
    void placeItem(int first, int last);
    void placeTotals();
    void newPage(Block::Kind header = Block::RunningHeader);
    void append(Block block);
    qreal room(Block::Kind header) const;

    const SheetExportJob &m_job;
    SheetPrintContent m_content;
    QPaintDevice *m_device;
    QVector<Page> m_pages;
    QVector<qreal> m_detailWidths;
    QVector<qreal> m_totalWidths;
    QFont m_small;
    QFont m_body;
    QFont m_bold;
    QFont m_title;
    qreal m_mm = 1;
    qreal m_padding = 0;
    qreal m_width = 0;
    qreal m_height = 0; // the page's body, above the page number
    qreal m_footer = 0;
    qreal m_runningHeight = 0;
    qreal m_y = 0;
    bool m_fresh = true; // nothing but headers on the page yet
};
