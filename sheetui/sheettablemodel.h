#pragma once

#include "sheetrow.h"

#include <QAbstractTableModel>
#include <QVector>

class SheetStore;
struct SheetItem;

// The 计算书's rows for a table view, kept in step with the store: new items
// are appended as they are kept; a remark typed into its cell is stored at once.
class SheetTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit SheetTableModel(SheetStore *store, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    const QVector<SheetRow> &rows() const { return m_rows; }

    // Reads every row again from the store.
    void reload();

private:
    void addItem(const SheetItem &item);
    void updateRemark(qint64 resultId, const QString &remark);

    SheetStore *m_store;
    QVector<SheetRow> m_rows;
};
