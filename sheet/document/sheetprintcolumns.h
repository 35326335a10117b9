#pragma once

#include <QVector>

// A printed table's column widths from what its columns hold: a column of
// codes or figures as wide as its widest text, a column of words as wide as
// its widest text up to its share of the page, and one column taking the
// rest, kept at least at its share by narrowing the columns of words.
class SheetPrintColumns
{
public:
    enum class Fit
    {
        Content, // as wide as the widest text
        Capped,  // as wide as the widest text, up to its share
        Rest     // what is left, at least its share
    };

    // width: the page's; the share is of it. minimum: the header's width.
    void add(Fit fit, qreal widest, qreal minimum, qreal share = 0);
    QVector<qreal> widths(qreal width) const;

private:
    struct Column
    {
        Fit fit;
        qreal widest;
        qreal minimum;
        qreal share;
    };
    QVector<Column> m_columns;
};
