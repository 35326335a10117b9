#include "sheetlinedata.h"

#include "calculation.h"

#include <QColor>
#include <QDateTime>
#include <QFont>

namespace {

// Every second item is tinted, so the rows of one calculation read as a group.
const QColor GroupTint(0xf1, 0xf5, 0xfa);
const QColor SectionTint(0xe3, 0xea, 0xf3);
const QColor SubtotalTint(0xf7, 0xf3, 0xe6);

// 部位 lines and 小计 stand out from the items in bold.
QFont boldFont()
{
    QFont font;
    font.setBold(true);
    return font;
}

QString formulaToolTip(const SheetRow &row)
{
    ResultLine line;
    line.symbolic = row.symbolic;
    line.substituted = row.formula;
    line.text = row.quantity;
    line.unit = row.unit;
    return line.toolTip();
}

QString itemToolTip(const SheetRow &row)
{
    const QString when = row.created.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    return row.inputs.isEmpty() ? when : when + QLatin1Char('\n') + row.inputs;
}

} // namespace

// Figures line up on the right, short codes in the middle; headers follow their cells.
int SheetLineData::alignment(int column)
{
    if (column == SheetRow::Quantity)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (column == SheetRow::Number || column == SheetRow::Unit)
        return int(Qt::AlignCenter);
    return int(Qt::AlignLeft | Qt::AlignVCenter);
}

QVariant SheetLineData::item(const SheetRow &row, int column, int role)
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        switch (column) {
        case SheetRow::Number:
            return row.number();
        case SheetRow::Project:
            return row.project();
        case SheetRow::Remark:
            return row.remark;
        case SheetRow::Formula:
            return row.formula;
        case SheetRow::Unit:
            return row.unit;
        case SheetRow::Quantity:
            return row.quantity;
        }
        return QVariant();
    case Qt::TextAlignmentRole:
        return alignment(column);
    case Qt::ToolTipRole:
        if (column == SheetRow::Formula)
            return formulaToolTip(row);
        if (column == SheetRow::Remark)
            return row.remark.isEmpty() ? QStringLiteral("双击填写部位或备注") : row.remark;
        return itemToolTip(row);
    case Qt::BackgroundRole:
        if (row.itemNumber % 2 == 0)
            return GroupTint;
        return QVariant();
    default:
        return QVariant();
    }
}

// A 部位's line: its name across the row, set off from the items.
QVariant SheetLineData::sectionLine(const SheetRow &row, int column, int role)
{
    switch (role) {
    case Qt::DisplayRole:
        return column == SheetRow::Number ? QStringLiteral("部位：%1").arg(row.caption)
                                          : QVariant();
    case Qt::FontRole:
        return boldFont();
    case Qt::BackgroundRole:
        return SectionTint;
    case Qt::ToolTipRole:
        return QStringLiteral("部位“%1”").arg(row.caption);
    default:
        return QVariant();
    }
}

// A 小计: the sum of a 项目's rows in the 部位 above, in the 工程量 column
// like the rows it adds up.
QVariant SheetLineData::subtotal(const SheetRow &row, int column, int role,
                                 const QString &sectionName)
{
    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case SheetRow::Number:
            return QStringLiteral("小计");
        case SheetRow::Project:
            return row.caption;
        case SheetRow::Unit:
            return row.unit;
        case SheetRow::Quantity:
            return row.quantity;
        }
        return QVariant();
    case Qt::TextAlignmentRole:
        return alignment(column);
    case Qt::FontRole:
        return boldFont();
    case Qt::BackgroundRole:
        return SubtotalTint;
    case Qt::ToolTipRole:
        return QStringLiteral("%1“%2”的 %3 行之和（按未经四舍五入的数值相加）")
            .arg(sectionName.isEmpty() ? QStringLiteral("本工程中")
                                       : QStringLiteral("部位“%1”中").arg(sectionName),
                 row.caption)
            .arg(row.resultNumber);
    default:
        return QVariant();
    }
}
