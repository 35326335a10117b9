/*
 * Counts the non-header rows of a selection and sums their values per unit into one status-bar
 * line, listing the units in the order they are first met.
 */
#include "sheetselectionsum.h"

#include "quantityformat.h"
#include "sheet/model/sheetrow.h"

#include <QStringList>

#include <algorithm>
#include <utility>

QString SheetSelectionSum::describe(const QVector<const SheetRow *> &rows)
{
    QVector<std::pair<QString, double>> sums; // unit, sum: few units, in order
    int count = 0;
    for (const SheetRow *row : rows) {
        if (row->isHeader())
            continue;
        ++count;
        // A linear search is enough for a few units and keeps first-seen order: rows of 2 m³, 3 m
        // and 1 m³ give (m³, 3) then (m, 3).
        auto sum = std::find_if(sums.begin(), sums.end(),
                                [row](const auto &each) { return each.first == row->unit; });
        if (sum == sums.end())
            sums.append({row->unit, row->value});
        else
            sum->second += row->value;
    }
    if (count == 0)
        return QString();
    QStringList parts;
    for (const auto &[unit, sum] : qAsConst(sums))
        parts << (unit.isEmpty() ? formatQuantity(sum)
                                 : formatQuantity(sum) + QLatin1Char(' ') + unit);
    return QStringLiteral("选中 %1 行 合计 %2").arg(count).arg(parts.join(QStringLiteral("，")));
}
