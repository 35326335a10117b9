#include "sheet/export/sheetworkbookformulas.h"

#include <algorithm>

using namespace SheetWorkbookFormulas;

namespace {
// A formula's length in the spreadsheet formats; a longer 计算式 is written as its figure.
constexpr int FormulaLimit = 8000;
} // namespace

// Exact matches over the table's rows, not SUMIFS criteria: a criterion
// takes "*", "?" and "~" as wildcards and a leading "=", "<" or ">" as a
// comparison, and ignores case, so a 项目 such as "<5 桩" or "Ab" would add
// up other rows once a spreadsheet recalculates. The 小计 lines among them
// are passed over, and so are the rows a bill does not add up.
QByteArray SheetWorkbookFormulas::total(quint32 line, quint32 first, quint32 last, bool sum)
{
    const QByteArray from = QByteArray::number(first + 1);
    const QByteArray to = QByteArray::number(last + 1);
    const auto column = [&](char letter) -> QByteArray {
        return QByteArray("'") + DetailSheet + "'!$" + letter + '$' + from + ":$" + letter + '$' +
               to;
    };
    const QByteArray n = QByteArray::number(line + 1);
    QByteArray formula = "=SUMPRODUCT(EXACT(" + column('B') + ",$A" + n + ")*EXACT(" + column('E') +
                         ",$B" + n + ")*(" + column('A') + "<>\"" + SubtotalWord + "\")*(" +
                         column(CountedColumn) + "=1)";
    if (sum)
        formula += ',' + column('F');
    return formula + ')';
}

// A 小计 over its 部位's rows, matching its own 项目 and 单位 exactly.
QByteArray SheetWorkbookFormulas::subtotal(quint32 line, quint32 first, quint32 last)
{
    const QByteArray range = QByteArray::number(first + 1) + ":$";
    const QByteArray to = QByteArray::number(last + 1);
    const QByteArray n = QByteArray::number(line + 1);
    const QByteArray counted =
        QByteArray("$") + CountedColumn + '$' + range + CountedColumn + '$' + to;
    return "=SUMPRODUCT(EXACT($B$" + range + 'B' + '$' + to + ",$B" + n + ")*EXACT($E$" + range +
           'E' + '$' + to + ",$E" + n + ")*(" + counted + "=1),$F$" + range + 'F' + '$' + to + ')';
}

// What a stored 计算式's spreadsheet form may be to become a cell's formula:
// numbers, the four operators, powers and brackets. Nothing else in a
// 计算书, whoever wrote the file, can call a function or reach another cell.
bool SheetWorkbookFormulas::isArithmetic(const QString &form)
{
    static const QString allowed = QStringLiteral("0123456789.+-*/^() ");
    if (form.isEmpty() || form.size() > FormulaLimit)
        return false;
    return std::all_of(form.begin(), form.end(), [](QChar c) { return allowed.contains(c); });
}
