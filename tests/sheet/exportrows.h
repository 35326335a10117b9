#pragma once

// Rows as the store hands them to an export, made by hand.

#include "quantityformat.h"
#include "sheet/model/sheetrow.h"

#include <QVector>

inline SheetRow exportRow(int item, int result, const QString &project, const QString &remark,
                          const QString &formula, const QString &unit, double value)
{
    SheetRow row;
    // Ids as the store's: an item's row is never taken for a line of the window's.
    row.itemId = item;
    row.resultId = qint64(item) * 100 + result;
    row.itemNumber = item;
    row.resultNumber = result;
    row.kindTitle = project.section(QLatin1Char(' '), 0, 0);
    row.caption = project.section(QLatin1Char(' '), 1);
    row.remark = remark;
    row.formula = formula;
    row.formula.replace(QLatin1Char('*'), QChar(0xD7));
    row.spreadsheetFormula = formula;
    row.unit = unit;
    row.value = value;
    row.quantity = formatQuantity(value);
    return row;
}

inline QVector<SheetRow> sampleRows()
{
    return {exportRow(1, 1, "管道刷油绝热 管道外表面积", "一层, 东侧", "3.1415926*0.219*100", "m²",
                      68.8026),
            exportRow(1, 2, "管道刷油绝热 绝热层体积", "",
                      "3.1415926*(0.219+1.033*0.05)*1.033*0.05*100", "m³", 4.3931),
            exportRow(2, 1, "矩形桩 桩体积", "说\"明\"", "2*0.5*0.6*(10+0.5)", "m³", 1234.504)};
}

inline QVector<SheetRow> manyRows(int count)
{
    QVector<SheetRow> rows;
    for (int i = 0; i < count; ++i)
        rows << exportRow(i + 1, 1, "矩形桩 桩体积", "部位" + QString::number(i),
                          "2*0.5*0.6*(10+0.5)", "m³", 6.3);
    return rows;
}
