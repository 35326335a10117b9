#pragma once

#include "sheet/model/sheetrow.h"

#include <QVariant>

// How each kind of line of the 明细 looks, role by role: an item's row, a
// 部位's line across the table, and a 小计 under a 部位.
class SheetLineData
{
public:
    static QVariant item(const SheetRow &row, int column, int role);
    static QVariant sectionLine(const SheetRow &row, int column, int role);
    // sectionName empty when the project shows no 部位 lines.
    static QVariant subtotal(const SheetRow &row, int column, int role, const QString &sectionName);
    static int alignment(int column);
};
