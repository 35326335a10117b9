#pragma once

#include <QString>
#include <QVector>

struct SheetRow;

// What a spreadsheet's status bar says of the cells selected: how many rows,
// and their sum per unit, in the order the units come.
class SheetSelectionSum
{
public:
    // "选中 3 行 合计 12.34 m³"; headers are not rows; empty when no row is.
    static QString describe(const QVector<const SheetRow *> &rows);
};
