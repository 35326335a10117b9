#pragma once

#include "sheetrow.h"
#include "sheetsummary.h"

#include <QFont>
#include <QRectF>
#include <QStringList>
#include <QVector>

class QPaintDevice;
class QPainter;

// Where each part of the printed 计算书 goes, in the device's pixels: one pass
// measures every row (wrapped texts, never cut) and breaks the pages, so the
// page count is known before the first page is painted.
class SheetPageLayout
{
public:
    struct Block
    {
        enum Kind
        {
            Title,
            DetailHeader,
            Detail,
            TotalsTitle,
            TotalsHeader,
            Total,
            Signature
        };
        Kind kind = Title;
        int index = 0; // the row or total
        qreal top = 0;
        qreal height = 0;
    };
    using Page = QVector<Block>;

    SheetPageLayout(const QVector<SheetRow> &rows, QPaintDevice *device);

    QVector<Page> pages() const { return m_pages; }
    QStringList warnings() const { return m_warnings; }

    // The texts of a block's cells, left to right, and their columns' widths.
    QStringList cells(const Block &block) const;
    QVector<qreal> columns(const Block &block) const;
    QFont font(const Block &block) const;
    qreal padding() const { return m_padding; }
    qreal width() const { return m_width; }
    qreal pageHeight() const { return m_height; }
    qreal footerHeight() const { return m_footer; }
    bool isNumberColumn(const Block &block, int column) const;
    // A text broken into lines that fit the width, never cut: at a blank, an
    // operator or between Chinese characters where possible, anywhere else.
    static QStringList wrap(const QString &text, const QFont &font, qreal width,
                            QPaintDevice *device);
    QVector<SheetTotal> totals() const { return m_totals; }
    const SheetRow &row(int index) const { return m_rows.at(index); }

private:
    qreal measure(const Block &block) const;
    void place(Block::Kind kind, int index, bool repeatHeader);
    void placeItem(int first, int last);
    void newPage();
    void fitRemark(int index);

    const QVector<SheetRow> &m_rows;
    QPaintDevice *m_device;
    QVector<SheetTotal> m_totals;
    QVector<Page> m_pages;
    QStringList m_warnings;
    QVector<QString> m_remarks; // as printed; a remark longer than a page is cut
    QFont m_body;
    QFont m_bold;
    QFont m_title;
    qreal m_mm = 1;
    qreal m_padding = 0;
    qreal m_width = 0;
    qreal m_height = 0; // the page's body, above the page number
    qreal m_footer = 0;
    qreal m_y = 0;
};
