#pragma once

#include "sheet/document/sheetlinemaker.h"
#include "sheet/model/sheetrow.h"

#include <QAbstractTableModel>
#include <QVector>

#include <functional>
#include <vector>

class QMimeData;
class QTimer;
class SheetStore;
struct SheetItem;

// The current project's rows for a table view, as the store numbers them,
// kept in step with the store: new items are appended as they are kept; a
// remark typed into its cell is stored at once. A large project is read in
// slices from the event loop, so the window never waits for all of it.
class SheetTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // Longer remarks are cut: a spreadsheet cell holds no more.
    static constexpr int RemarkLimit = 32767;
    // Called between slices while finishLoading() works: items read so far;
    // false stops it.
    using Progress = std::function<bool(int itemsRead)>;

    explicit SheetTableModel(SheetStore *store, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    // A 备注 typed on a row, saved against the item's version the editor was
    // opened on (0: as last read).
    bool setRemark(const QModelIndex &index, const QString &typed, qint64 basedOn);
    qint64 versionAt(int row) const;

    // Items are dragged within this table only: a drop asks for the move
    // (dropRequested) and changes nothing here itself.
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }

    // Every line in table order, 部位 lines among them (SheetRow::isHeader()).
    const QVector<SheetRow> &rows() const { return m_rows; }
    // The items' rows alone, as exports, copies and totals take them.
    QVector<SheetRow> itemRows() const;
    bool isHeader(int row) const;
    // A 部位's line (not a 小计), one cell across the table.
    bool isSectionLine(int row) const;
    bool hasSectionLines() const { return m_lines.sectionLinesShown(); }
    QString sectionName(qint64 sectionId) const { return m_lines.sectionName(sectionId); }
    // 小计 lines under each 部位's items, one per 项目 and 单位 a bill adds
    // up; changing it reads the project again.
    void setSubtotalsShown(bool shown);
    bool subtotalsShown() const { return m_lines.subtotals(); }
    bool isLoading() const { return m_loading; }
    // Why the last reading of the project stopped before its end (the file
    // is damaged, or could not be read); empty when every row was read.
    QString readFailure() const { return m_readFailure; }
    qint64 project() const { return m_project; }
    SheetStore *store() const { return m_store; }
    // The widest 工程量 text among the rows read, for the column's width.
    QString widestQuantity() const { return m_widestQuantity; }

    // Reads the current project again: a first slice now, the rest from the
    // event loop.
    void reload();
    // The same, keeping the rows before the item at fromOrder when the
    // change is in this project and every row was read: they are as they
    // were, so a change in the middle of a large project is back in view at
    // once. Anything else (a change while the rows are still being read)
    // reads the whole project.
    void reloadFrom(qint64 projectId, qint64 fromOrder);
    // While held, the rest of a project waits (the window has not painted
    // its first rows yet); releasing goes on where it stopped.
    void setHeld(bool held);
    bool isHeld() const { return m_held; }
    // Reads what is still to come now, for an action that needs every row;
    // false when the progress function stopped it.
    bool finishLoading(const Progress &progress = Progress());
    // The rows of these results as they are now, in table order.
    QVector<SheetRow> rowsOf(const QVector<qint64> &resultIds) const;

Q_SIGNALS:
    void aboutToReload();
    // Every row of the project has been read, or the reading stopped
    // (readFailed() came first).
    void loaded();
    void readFailed(const QString &why);
    // A remark typed into its cell was kept: the item's 备注 before and after.
    void remarkEdited(qint64 itemId, const QString &before, const QString &after);
    // A 备注 typed was not kept: why.
    void remarkRefused(const QString &reason);
    // Items dragged here were dropped: to go into a 部位, before an item of
    // it (0: at its end).
    void dropRequested(const QVector<qint64> &itemIds, qint64 sectionId, qint64 beforeItemId);

private:
    bool readSlice(qint64 budgetMs, int items);
    void resumeAfterKeptRows();
    void readFirstSlice();
    void makeRoom();
    void releaseSome();
    void continueLoading();
    void readTurn();
    void append(const QVector<SheetRow> &rows);
    void addItem(const SheetItem &item);
    void updateRemark(qint64 itemId, const QString &remark);
    void dropClosingLines();
    void readSections();
    QVector<qint64> draggedItems(const QMimeData *data) const;

    SheetStore *m_store;
    QVector<SheetRow> m_rows;
    QString m_widestQuantity;
    QString m_readFailure;
    qint64 m_project = 0;
    SheetLineMaker m_lines;
    int m_closingLines = 0; // SheetLineMaker::closingLines() at the end of m_rows
    qint64 m_lastOrder = 0;
    int m_nextItemNumber = 1;
    bool m_loading = false;
    bool m_held = false;
    bool m_roomMade = false;
    QTimer *m_turns;
    std::vector<QVector<SheetRow>> m_released; // rows read again, to be freed
    QTimer *m_release;
};
