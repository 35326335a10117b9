#pragma once

#include <QWidget>

class QComboBox;
class QPushButton;
class SheetHistory;
class SheetStore;

// The 部位 of the current project under the 工程 selector: the one chosen
// here takes this running copy's new calculations; 新建, 重命名, 上移, 下移
// and 删除 change the project's list, each kept in the window's history.
class SheetSectionBar : public QWidget
{
    Q_OBJECT

public:
    SheetSectionBar(SheetStore *store, SheetHistory *history, QWidget *parent);

Q_SIGNALS:
    void message(const QString &text);

public Q_SLOTS:
    void refresh();
    void createSection();
    void renameSection();
    void moveSectionUp();
    void moveSectionDown();
    void removeSection();

private:
    void createFields();
    void layOut();
    void connectSignals();
    void choose(int index);
    void moveSection(int step);
    QString askName(const QString &title, const QString &text);
    void tellFailure(const QString &what);

    SheetStore *m_store;
    SheetHistory *m_history;
    QComboBox *m_selector = nullptr;
    QPushButton *m_newButton = nullptr;
    QPushButton *m_renameButton = nullptr;
    QPushButton *m_upButton = nullptr;
    QPushButton *m_downButton = nullptr;
    QPushButton *m_removeButton = nullptr;
};
