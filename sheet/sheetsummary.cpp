#include "sheetsummary.h"

#include "quantityformat.h"

#include <QHash>

QVector<SheetTotal> sheetTotals(const QVector<SheetRow> &rows)
{
    QVector<SheetTotal> totals;
    QHash<QString, int> index;
    for (const SheetRow &row : rows) {
        const QString project = row.project();
        const QString key = project + QChar(0x1f) + row.unit;
        auto found = index.find(key);
        if (found == index.end()) {
            found = index.insert(key, totals.size());
            SheetTotal total;
            total.project = project;
            total.unit = row.unit;
            totals << total;
        }
        SheetTotal &total = totals[*found];
        total.total += row.value;
        ++total.rowCount;
    }
    return totals;
}

QString totalText(double total)
{
    return formatQuantity(total);
}
