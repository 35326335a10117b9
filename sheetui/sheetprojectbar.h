#pragma once

#include <QWidget>

#include <functional>

class QComboBox;
class QPushButton;
class SheetHistory;
class SheetStore;

// The 工程 selector at the top of the 计算书 window, with 新建, 重命名 and
// 删除. New calculations go to the project chosen here; a deleted project
// can be taken back with the window's Ctrl+Z.
class SheetProjectBar : public QWidget
{
    Q_OBJECT

public:
    using AskName = std::function<QString(QWidget *parent, const QString &title,
                                          const QString &label, const QString &text)>;

    SheetProjectBar(SheetStore *store, QWidget *parent);

    // Test seam: stands in for QInputDialog::getText; null restores it.
    static void setAskName(AskName function);
    // A name asked as the seam asks it (the 部位 bar asks the same way).
    static QString ask(QWidget *parent, const QString &title, const QString &label,
                       const QString &text);
    // Whether 新建, 重命名 and 删除 are offered; the selector always is (a
    // role that may only read still looks at every project).
    void setChangesAllowed(bool allowed);
    // Where creating, renaming and deleting projects is kept, to be undone.
    void setHistory(SheetHistory *history) { m_history = history; }

Q_SIGNALS:
    void message(const QString &text);

public Q_SLOTS:
    void refresh();
    void createProject();
    void renameProject();
    void removeProject();

private:
    void createFields();
    void layOut();
    void connectSignals();
    void choose(int index);
    QString askName(const QString &title, const QString &text);
    void tellFailure(const QString &title);

    SheetStore *m_store;
    SheetHistory *m_history = nullptr;
    QComboBox *m_selector = nullptr;
    QPushButton *m_newButton = nullptr;
    QPushButton *m_renameButton = nullptr;
    QPushButton *m_removeButton = nullptr;
};
