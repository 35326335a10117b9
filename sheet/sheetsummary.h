#pragma once

#include "sheetrow.h"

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

// Per 项目 and 单位, in order of first appearance.
QVector<SheetTotal> sheetTotals(const QVector<SheetRow> &rows);
// Two decimals, as the rows show their figures.
QString totalText(double total);
