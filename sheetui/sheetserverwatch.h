#pragma once

#include <QObject>
#include <QPointer>

class QTimer;
class QWidget;
class SheetStore;

// Looks after a store on a server while the program runs: asks for the
// password the server wants (kept in memory only), tries a server that could
// not be reached again every few seconds, and writes what waited for it, in
// order, once it is back.
class SheetServerWatch : public QObject
{
    Q_OBJECT

public:
    static constexpr int RetryMs = 3000;

    SheetServerWatch(SheetStore *store, QWidget *mainWindow);

    // After a notice that the server refused or could not be reached.
    void serverAway();
    // The password, asked for now (the window's 输入密码…: the prompt takes
    // the keys).
    void ask(bool focus = true);

private:
    void retry();
    void askIfWanted();

    SheetStore *m_store;
    QPointer<QWidget> m_mainWindow;
    QTimer *m_timer;
    bool m_asking = false;
    bool m_asked = false;
};
