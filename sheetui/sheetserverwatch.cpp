#include "sheetserverwatch.h"

#include "sheet/store/sheetstore.h"
#include "sheetserverdialog.h"

#include <QTimer>
#include <QWidget>

SheetServerWatch::SheetServerWatch(SheetStore *store, QWidget *mainWindow)
    : QObject(store), m_store(store), m_mainWindow(mainWindow), m_timer(new QTimer(this))
{
    m_timer->setInterval(RetryMs);
    connect(m_timer, &QTimer::timeout, this, &SheetServerWatch::retry);
    connect(m_store, &SheetStore::pendingChanged, this, [this](int count) {
        if (count > 0)
            m_timer->start();
    });
}

void SheetServerWatch::serverAway()
{
    // A viewer's role never comes to write: nothing is tried again for it.
    if (m_store->state() != SheetStore::State::ReadOnlyFolder)
        m_timer->start();
    askIfWanted();
}

// Once per run unless the user asks (the window's 输入密码…): a server that
// came back wanting a password is asked for it as surely as one that wanted
// it at the start.
void SheetServerWatch::askIfWanted()
{
    if (m_store->serverNeedsPassword() && !m_asked)
        ask(false);
}

void SheetServerWatch::ask(bool focus)
{
    if (m_asking)
        return;
    m_asking = true;
    m_asked = true;
    // After the current event: a calculation in progress ends first. Given
    // nothing, the items wait and the window offers to ask again.
    SheetServerDialog::askPasswordBeside(
        m_mainWindow, m_store->server().displayName(), this,
        [this](const QString &password) {
            m_asking = false;
            if (password.isEmpty())
                return;
            m_store->setServerPassword(password);
            m_asked = false; // a wrong one is asked for again
            retry();
        },
        focus);
}

void SheetServerWatch::retry()
{
    if (m_store->state() == SheetStore::State::Closed)
        m_store->open();
    if (m_store->state() == SheetStore::State::Closed) {
        askIfWanted();
        return;
    }
    if (m_store->state() == SheetStore::State::ReadOnlyFolder || m_store->retryPending())
        m_timer->stop();
}
