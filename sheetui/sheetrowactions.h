#pragma once

#include <QModelIndex>
#include <QObject>
#include <QString>
#include <QVector>

class QTableView;
class QWidget;
class SheetHistory;
class SheetStore;
class SheetTableModel;

// What the 计算书 window does with its rows: 复制 the selected ones for a
// spreadsheet, 删除 them, 清空 the project, move the selected items up, down
// or to another 部位 and copy them to another 部位 or project; every change
// goes into the window's history, to be undone and redone. Before each it
// lets the window read what other running copies wrote (aboutToAct), so it
// acts on the store as it is.
class SheetRowActions : public QObject
{
    Q_OBJECT

public:
    SheetRowActions(SheetStore *store, SheetTableModel *model, QTableView *table,
                    SheetHistory *history, QWidget *window);

    // The items of the selected rows, in table order, each once.
    QVector<qint64> selectedItems() const;
    // The count and sum of the selected rows the table shows.
    QString selectionSum() const;
    // A deletion made elsewhere in the window (a project) joins the history.
    void keepDeletion(const QString &name, const QVector<qint64> &ids, qint64 batch,
                      const QVector<qint64> &items);
    // Moves the selected items to the end of a 部位 or copies them there.
    void moveSelectionTo(qint64 sectionId, const QString &sectionName);
    // Items dropped in the table: into a 部位, before an item (0: at its end).
    void moveDropped(const QVector<qint64> &itemIds, qint64 sectionId, qint64 beforeItemId);
    void copySelectionTo(qint64 sectionId, const QString &placeName);

Q_SIGNALS:
    void aboutToAct();
    void message(const QString &text);

public Q_SLOTS:
    void copySelection();
    void deleteSelection();
    void clearSheet();
    void moveSelectionUp();
    void moveSelectionDown();

private:
    QModelIndexList shownSelectedRows() const;
    QVector<qint64> selectedResults() const;
    void moveSelection(int step);
    bool moveItems(const QVector<qint64> &items, qint64 sectionId, qint64 beforeItemId,
                   const QString &name);
    void reselect(const QVector<qint64> &itemIds);

    SheetStore *m_store;
    SheetTableModel *m_model;
    QTableView *m_table;
    SheetHistory *m_history;
    QWidget *m_window;
};
