#include "sheet/document/sheetprintcolumns.h"

#include <algorithm>

void SheetPrintColumns::add(Fit fit, qreal widest, qreal minimum, qreal share)
{
    m_columns.append(Column{fit, std::max(widest, minimum), minimum, share});
}

QVector<qreal> SheetPrintColumns::widths(qreal width) const
{
    QVector<qreal> widths;
    qreal used = 0;
    qreal restShare = 0;
    qreal narrowable = 0; // what the capped columns could give up
    for (const Column &column : m_columns) {
        qreal w = 0;
        if (column.fit == Fit::Content)
            w = column.widest;
        else if (column.fit == Fit::Capped)
            w = std::max(column.minimum, std::min(column.widest, column.share * width));
        else
            restShare += column.share;
        if (column.fit == Fit::Capped)
            narrowable += w - column.minimum;
        widths << w;
        used += w;
    }
    // The capped columns give up room, each as much as it has above its
    // header, until the rest has its share.
    const qreal wanted = restShare * width - (width - used);
    if (wanted > 0 && narrowable > 0) {
        const qreal part = std::min(1.0, wanted / narrowable);
        for (int c = 0; c < m_columns.size(); ++c) {
            if (m_columns.at(c).fit != Fit::Capped)
                continue;
            const qreal given = (widths.at(c) - m_columns.at(c).minimum) * part;
            widths[c] -= given;
            used -= given;
        }
    }
    // The rest shared among the columns that take it.
    int rests = 0;
    for (const Column &column : m_columns)
        rests += column.fit == Fit::Rest;
    for (int c = 0; c < m_columns.size(); ++c) {
        if (m_columns.at(c).fit == Fit::Rest)
            widths[c] = std::max(m_columns.at(c).minimum, (width - used) / rests);
    }
    return widths;
}
