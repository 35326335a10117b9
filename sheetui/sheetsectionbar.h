#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class SheetHistory;
class SheetStore;

// The 部位 of the current project under the 工程 selector. The one picked
// in the list is the one 重命名, 上移, 下移 and 删除 change, each kept in the
// window's history; the one that takes this running copy's new calculations
// is marked beside it and changes only by 记入此部位 (or 新建部位, which
// says so), never by managing another.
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
    void pick(int index);
    void receiveHere();
    qint64 picked() const;
    QString pickedName() const;
    void moveSection(int step);
    QString askName(const QString &title, const QString &text);
    void tellFailure(const QString &what);

    SheetStore *m_store;
    SheetHistory *m_history;
    QComboBox *m_selector = nullptr;
    QPushButton *m_receiveButton = nullptr;
    QLabel *m_receiving = nullptr;
    QPushButton *m_newButton = nullptr;
    QPushButton *m_renameButton = nullptr;
    QPushButton *m_upButton = nullptr;
    QPushButton *m_downButton = nullptr;
    QPushButton *m_removeButton = nullptr;
    qint64 m_picked = 0; // 0: the one taking new calculations
};
