#pragma once

#include "sheet/model/sheetsummary.h"

#include <QAbstractTableModel>
#include <QVector>

// The 汇总 of the current project: one line per 项目 and 单位 (or per 部位,
// 项目 and 单位) with its total and the number of rows behind it.
class SheetSummaryModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        Section, // shown when the totals are by 部位
        Project,
        Unit,
        Total,
        RowCount,
        ColumnCount
    };

    explicit SheetSummaryModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    const QVector<SheetTotal> &totals() const { return m_totals; }
    void setTotals(const QVector<SheetTotal> &totals);

private:
    QVector<SheetTotal> m_totals;
};
