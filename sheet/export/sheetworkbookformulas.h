#pragma once

#include <QByteArray>
#include <QString>

// The formulas of the workbook's cells, rows 0-based as libxlsxwriter counts
// them, written with row numbers as a spreadsheet shows them.
namespace SheetWorkbookFormulas {

// The detail sheet, and what its 小计 lines hold in the 序号 column.
constexpr char DetailSheet[] = "计算书";
constexpr char SubtotalWord[] = "小计";
// A hidden column beside the table: 1 on a row a bill adds up, 0 on one it
// does not (a pile's 截面面积), so that a typed line of the same 项目 and
// 单位 never brings such rows into a sum when the spreadsheet recalculates.
constexpr char CountedColumn = 'G';

// A line of the 汇总 (项目 in A, 单位 in B): its row count, or with sum its
// total, over the table's rows first to last.
QByteArray total(quint32 line, quint32 first, quint32 last, bool sum);
// A 小计 over its 部位's rows first to last.
QByteArray subtotal(quint32 line, quint32 first, quint32 last);
bool isArithmetic(const QString &form);

} // namespace SheetWorkbookFormulas
