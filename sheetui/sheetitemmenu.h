#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;
class QPoint;
class QTableView;
class QWidget;
class SheetHistory;
class SheetRowActions;
class SheetStore;
class SheetTableModel;

// The actions on the 计算书's items, with their shortcuts, in the window and
// in the table's right-click menu: 修改, 新增行, 复制, 删除, 上移, 下移,
// 移动到部位…, 复制到…, 撤销 and 重做.
class SheetItemMenu : public QObject
{
    Q_OBJECT

public:
    // Test seam: picks one of the choices (-1: cancelled), offered with the
    // one at current; null restores the dialog.
    using Choose = std::function<int(QWidget *parent, const QString &title, const QString &label,
                                     const QStringList &choices, int current)>;
    static void setChoose(Choose function);

    SheetItemMenu(SheetStore *store, SheetTableModel *model, QTableView *table,
                  SheetRowActions *rows, SheetHistory *history, QWidget *window);

    // An action added here shows in the menu, after the others.
    void addAction(QAction *action);
    QMenu *menu() const { return m_menu; }
    // Enables what the selection and the store allow.
    void updateState(bool selected, bool writable);

Q_SIGNALS:
    void editRequested();
    void addLineRequested();

public Q_SLOTS:
    void moveToSection();
    void copyToSection();

private:
    QAction *add(const QString &text, const QList<QKeySequence> &keys, const char *name);
    void showMenu(const QPoint &at);
    void updateHistory();

    SheetStore *m_store;
    SheetTableModel *m_model;
    QTableView *m_table;
    SheetRowActions *m_rows;
    SheetHistory *m_history;
    QWidget *m_window;
    QMenu *m_menu;
    QAction *m_edit = nullptr;
    QAction *m_addLine = nullptr;
    QAction *m_copy = nullptr;
    QAction *m_delete = nullptr;
    QAction *m_up = nullptr;
    QAction *m_down = nullptr;
    QAction *m_moveTo = nullptr;
    QAction *m_copyTo = nullptr;
    QAction *m_undo = nullptr;
    QAction *m_redo = nullptr;
};
