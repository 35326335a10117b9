#pragma once

#include <QObject>
#include <QVector>

class QTableView;
class QWidget;
class SheetStore;
class SheetTableModel;

// What the 计算书 window does with its rows: 复制 the selected ones for a
// spreadsheet, 删除 them, 清空 the project, and take any deletion back with
// Ctrl+Z while the window is open. Before each it lets the window read what
// other running copies wrote (aboutToAct), so it acts on the store as it is.
class SheetRowActions : public QObject
{
    Q_OBJECT

public:
    SheetRowActions(SheetStore *store, SheetTableModel *model, QTableView *table, QWidget *window);

    // Deletions made elsewhere in the window (a project) join the same undo.
    void keepUndo(qint64 batch);
    void forgetUndo();

Q_SIGNALS:
    void aboutToAct();
    void message(const QString &text);

public Q_SLOTS:
    void copySelection();
    void deleteSelection();
    void clearSheet();
    void undo();

private:
    QVector<qint64> selectedResults() const;

    SheetStore *m_store;
    SheetTableModel *m_model;
    QTableView *m_table;
    QWidget *m_window;
    QVector<qint64> m_undo;
};
