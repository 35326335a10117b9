#include "sheettablemodel.h"

#include "calculation.h"
#include "sheetstore.h"

#include <QColor>

namespace {

// Every second item is tinted, so the rows of one calculation read as a group.
const QColor GroupTint(0xf1, 0xf5, 0xfa);

// Figures line up on the right, short codes in the middle; headers follow their cells.
int alignment(int column)
{
    if (column == SheetRow::Quantity)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (column == SheetRow::Number || column == SheetRow::Unit)
        return int(Qt::AlignCenter);
    return int(Qt::AlignLeft | Qt::AlignVCenter);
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

SheetTableModel::SheetTableModel(SheetStore *store, QObject *parent)
    : QAbstractTableModel(parent), m_store(store)
{
    m_rows = m_store->rows();
    connect(m_store, &SheetStore::itemAdded, this, &SheetTableModel::addItem);
    connect(m_store, &SheetStore::itemsChanged, this, &SheetTableModel::reload);
    connect(m_store, &SheetStore::remarkChanged, this, &SheetTableModel::updateRemark);
}

int SheetTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int SheetTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : SheetRow::ColumnCount;
}

QVariant SheetTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const SheetRow &row = m_rows.at(index.row());
    const int column = index.column();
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

QVariant SheetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QVariant();
    if (role == Qt::DisplayRole)
        return SheetRow::columnTitles().value(section);
    if (role == Qt::TextAlignmentRole)
        return alignment(section);
    return QVariant();
}

Qt::ItemFlags SheetTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == SheetRow::Remark)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool SheetTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.column() != SheetRow::Remark ||
        index.row() >= m_rows.size())
        return false;
    const QString remark = value.toString().trimmed();
    if (remark == m_rows.at(index.row()).remark)
        return true;
    // The store's remarkChanged updates the row once the change is committed.
    return m_store->setRemark(m_rows.at(index.row()).resultId, remark);
}

void SheetTableModel::reload()
{
    beginResetModel();
    m_rows = m_store->rows();
    endResetModel();
}

void SheetTableModel::addItem(const SheetItem &item)
{
    const int itemNumber = m_rows.isEmpty() ? 1 : m_rows.constLast().itemNumber + 1;
    const QVector<SheetRow> rows = SheetRow::fromItems({item}, itemNumber);
    if (rows.isEmpty())
        return;
    beginInsertRows(QModelIndex(), m_rows.size(), m_rows.size() + rows.size() - 1);
    m_rows += rows;
    endInsertRows();
}

void SheetTableModel::updateRemark(qint64 resultId, const QString &remark)
{
    for (int r = 0; r < m_rows.size(); ++r) {
        if (m_rows.at(r).resultId != resultId)
            continue;
        m_rows[r].remark = remark;
        const QModelIndex cell = index(r, SheetRow::Remark);
        Q_EMIT dataChanged(cell, cell);
        return;
    }
}
