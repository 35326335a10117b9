#pragma once

#include <QObject>

class SheetStore;
class QWidget;

// Watches a main window's close: while calculations still wait to be
// written to the 计算书, it tries once more and, if they still wait, asks
// before the program ends and they are lost.
class SheetCloseGuard : public QObject
{
    Q_OBJECT

public:
    SheetCloseGuard(SheetStore *store, QWidget *mainWindow);
    void setStore(SheetStore *store) { m_store = store; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool mayClose();

    SheetStore *m_store;
    QWidget *m_mainWindow;
};
