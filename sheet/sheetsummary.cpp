/*
 * Sums row values per pair of project and unit, each pair getting one SheetTotal line in order of
 * first appearance; line() finds or makes the index and add() accumulates into it.
 */
#include "sheetsummary.h"

#include "quantityformat.h"

int SheetTotalsAdder::line(const QString &project, const QString &unit)
{
    // The U+001F joiner keeps pairs such as "ab"+"c" and "a"+"bc" apart, as long as neither text
    // holds that character itself.
    const QString key = project + QChar(0x1f) + unit;
    auto found = m_lines.find(key);
    if (found == m_lines.end()) {
        found = m_lines.insert(key, m_totals.size());
        SheetTotal total;
        total.project = project;
        total.unit = unit;
        m_totals << total;
    }
    return *found;
}

void SheetTotalsAdder::add(int line, double value)
{
    SheetTotal &total = m_totals[line];
    total.total += value;
    ++total.rowCount;
}

QVector<SheetTotal> sheetTotals(const QVector<SheetRow> &rows)
{
    SheetTotalsAdder adder;
    for (const SheetRow &row : rows)
        adder.add(row);
    return adder.totals();
}

QString totalText(double total)
{
    return formatQuantity(total);
}
