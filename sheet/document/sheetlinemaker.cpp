#include "sheet/document/sheetlinemaker.h"

#include "sheet/model/sheetitem.h"
#include "sheet/model/sheettext.h"

void SheetLineMaker::setSections(const QVector<SheetSection> &sections, bool shown)
{
    m_order.clear();
    m_index.clear();
    m_names.clear();
    for (const SheetSection &section : sections) {
        m_index.insert(section.id, m_order.size());
        m_order << section.id;
        m_names.insert(section.id, section.name);
    }
    m_shown = shown;
}

void SheetLineMaker::restart()
{
    m_lastSection = 0;
    m_sectionTotals = SheetTotalsAdder();
}

void SheetLineMaker::resumeAfter(const QVector<SheetRow> &lines, int last)
{
    restart();
    if (last < 0 || last >= lines.size())
        return;
    m_lastSection = lines.at(last).sectionId;
    if (!m_subtotals)
        return;
    int first = last;
    while (first > 0 && lines.at(first - 1).sectionId == m_lastSection)
        --first;
    for (int r = first; r <= last; ++r) {
        if (!lines.at(r).isHeader())
            m_sectionTotals.add(lines.at(r));
    }
}

QVector<SheetRow> SheetLineMaker::linesFor(const QVector<SheetRow> &rows, int lastItemNumber)
{
    QVector<SheetRow> lines;
    lines.reserve(rows.size() + 1);
    for (const SheetRow &row : rows) {
        // Each 部位's items are read together, after its line; the lines of
        // empty 部位 between the last and this one come first.
        if (row.sectionId != m_lastSection) {
            if (m_subtotals && m_lastSection != 0)
                lines += subtotalLines(lastItemNumber);
            m_sectionTotals = SheetTotalsAdder();
            const int to = indexOf(row.sectionId);
            if (to < 0)
                addSectionLine(lines, row.sectionId, lastItemNumber);
            else
                addSectionLines(lines, qMin(nextIndex(to), to), to + 1, lastItemNumber);
        }
        m_lastSection = row.sectionId;
        if (m_subtotals)
            m_sectionTotals.add(row);
        lines << row;
        lastItemNumber = row.itemNumber;
    }
    return lines;
}

QVector<SheetRow> SheetLineMaker::closingLines(int lastItemNumber) const
{
    QVector<SheetRow> lines;
    if (m_subtotals && m_lastSection != 0)
        lines += subtotalLines(lastItemNumber);
    addSectionLines(lines, nextIndex(m_order.size()), m_order.size(), lastItemNumber);
    return lines;
}

// Where the 部位 after the last one read stands in the list; otherwise
// (a 部位 no longer listed) the place given.
int SheetLineMaker::nextIndex(int otherwise) const
{
    if (m_lastSection == 0)
        return 0;
    const int last = indexOf(m_lastSection);
    return last < 0 ? otherwise : last + 1;
}

// The lines of the 部位 from fromIndex up to (not with) toIndex.
void SheetLineMaker::addSectionLines(QVector<SheetRow> &to, int fromIndex, int toIndex,
                                     int lastItemNumber) const
{
    for (int i = fromIndex; i < toIndex && i < m_order.size(); ++i)
        addSectionLine(to, m_order.at(i), lastItemNumber);
}

void SheetLineMaker::addSectionLine(QVector<SheetRow> &to, qint64 sectionId,
                                    int lastItemNumber) const
{
    if (!m_shown)
        return;
    SheetRow header;
    header.sectionId = sectionId;
    header.caption = m_names.value(sectionId);
    header.itemNumber = lastItemNumber;
    to << header;
}

// Each keeps the number of the item above it, so that the last line read
// still tells how many items were read. A 项目 of one row has none: it
// would only repeat that row.
QVector<SheetRow> SheetLineMaker::subtotalLines(int lastItemNumber) const
{
    QVector<SheetRow> lines;
    for (const SheetTotal &total : m_sectionTotals.totals()) {
        if (total.rowCount < 2)
            continue;
        SheetRow line;
        line.subtotal = true;
        line.sectionId = m_lastSection;
        line.itemNumber = lastItemNumber;
        line.caption = total.project;
        line.unit = total.unit;
        line.value = total.total;
        line.quantity = totalText(total.total);
        line.resultNumber = total.rowCount;
        lines << line;
    }
    return lines;
}
