/*
 * Shows a list of SheetTotal lines as a flat table for a summary view. setTotals() replaces the
 * whole list with a model reset, and data() reads each cell straight from the list. Lines that
 * follow one another within the same 部位 name it only on the first of them.
 */
#include "sheetsummarymodel.h"

namespace {

int alignment(int column)
{
    // Numbers are right-aligned so their digits line up, the unit is centred, and text is
    // left-aligned.
    if (column == SheetSummaryModel::Total || column == SheetSummaryModel::RowCount)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (column == SheetSummaryModel::Unit)
        return int(Qt::AlignCenter);
    return int(Qt::AlignLeft | Qt::AlignVCenter);
}

} // namespace

SheetSummaryModel::SheetSummaryModel(QObject *parent) : QAbstractTableModel(parent) {}

int SheetSummaryModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: a valid parent has no rows.
    return parent.isValid() ? 0 : m_totals.size();
}

int SheetSummaryModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SheetSummaryModel::data(const QModelIndex &index, int role) const
{
    // Rows past the list read as empty instead of indexing outside it.
    if (!index.isValid() || index.row() >= m_totals.size())
        return QVariant();
    const SheetTotal &total = m_totals.at(index.row());
    if (role == Qt::TextAlignmentRole)
        return alignment(index.column());
    // The tooltip keeps the 部位 name even on lines whose cell is left blank.
    if (role == Qt::ToolTipRole && index.column() == Section)
        return total.section;
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (index.column()) {
    // Example: sectionIds 7, 7, 9 show the name on rows 0 and 2 only. A 部位 whose lines are not
    // next to each other is named again at each run.
    case Section:
        // Named on a 部位's first line; the lines under it are its own.
        if (index.row() > 0 && m_totals.at(index.row() - 1).sectionId == total.sectionId)
            return QString();
        return total.section;
    case Project:
        return total.project;
    case Unit:
        return total.unit;
    case Total:
        return totalText(total.total);
    case RowCount:
        return total.rowCount;
    }
    return QVariant();
}

QVariant SheetSummaryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QVariant();
    if (role == Qt::TextAlignmentRole)
        return alignment(section);
    if (role != Qt::DisplayRole)
        return QVariant();
    static const QStringList titles{QStringLiteral("部位"), QStringLiteral("项目"),
                                    QStringLiteral("单位"), QStringLiteral("工程量"),
                                    QStringLiteral("行数")};
    // value() gives an empty string for a column beyond the titles.
    return titles.value(section);
}

void SheetSummaryModel::setTotals(const QVector<SheetTotal> &totals)
{
    beginResetModel();
    m_totals = totals;
    endResetModel();
}
