#pragma once

#include "sheetrow.h"

#include <QHash>
#include <QString>
#include <QVector>

// One line of the 汇总: the rows of one 项目 and 单位 added up.
struct SheetTotal
{
    QString project; // "挖孔桩(护壁) 桩芯体积", as SheetRow::project()
    QString unit;
    double total = 0; // the sum of the unrounded values
    int rowCount = 0;
};

// Adds rows up per 项目 and 单位, the lines in order of first appearance and
// each sum taken in the order its rows come, whether they come whole, in
// slices or from the store's own read.
class SheetTotalsAdder
{
public:
    // The line of this 项目 and 单位, made when it is first asked for.
    int line(const QString &project, const QString &unit);
    void add(int line, double value);
    void add(const SheetRow &row) { add(line(row.project(), row.unit), row.value); }
    const QVector<SheetTotal> &totals() const { return m_totals; }

private:
    QVector<SheetTotal> m_totals;
    QHash<QString, int> m_lines;
};

// Per 项目 and 单位, in order of first appearance.
QVector<SheetTotal> sheetTotals(const QVector<SheetRow> &rows);
// Two decimals, as the rows show their figures.
QString totalText(double total);
