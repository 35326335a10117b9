#pragma once

#include "sheet/model/sheetrow.h"
#include "sheet/model/sheetsummary.h"

#include <QHash>
#include <QVector>

struct SheetSection;

// The lines around the items' rows, in the window's 明细 and in print: a
// 部位's line over its items (an empty 部位's line too, in its place), and
// the 小计 under each 部位.
// Rows come in table order, a slice at a time; the lines that close the
// table (the last 部位's 小计, the empty 部位 after it) are made apart, as
// they move down whenever more rows come.
class SheetLineMaker
{
public:
    // shown: whether the project shows 部位 lines at all.
    void setSections(const QVector<SheetSection> &sections, bool shown);
    void setSubtotals(bool shown) { m_subtotals = shown; }
    bool subtotals() const { return m_subtotals; }
    bool sectionLinesShown() const { return m_shown; }
    QString sectionName(qint64 sectionId) const { return m_names.value(sectionId); }

    // Nothing read yet; or the rows up to and with the item line last go on
    // being read after (its 部位's items added up again for the 小计).
    void restart();
    void resumeAfter(const QVector<SheetRow> &lines, int last);
    qint64 lastSection() const { return m_lastSection; }

    // The rows with the lines that go before and between them; lastItemNumber
    // is the number of the last item before the first of them.
    QVector<SheetRow> linesFor(const QVector<SheetRow> &rows, int lastItemNumber);
    QVector<SheetRow> closingLines(int lastItemNumber) const;

private:
    QVector<SheetRow> subtotalLines(int lastItemNumber) const;
    int nextIndex(int otherwise) const;
    void addSectionLines(QVector<SheetRow> &to, int fromIndex, int toIndex,
                         int lastItemNumber) const;
    void addSectionLine(QVector<SheetRow> &to, qint64 sectionId, int lastItemNumber) const;
    int indexOf(qint64 sectionId) const { return m_index.value(sectionId, -1); }

    QVector<qint64> m_order;
    QHash<qint64, int> m_index;
    QHash<qint64, QString> m_names;
    bool m_shown = false;
    bool m_subtotals = false;
    qint64 m_lastSection = 0;
    SheetTotalsAdder m_sectionTotals; // the last 部位's items so far
};
