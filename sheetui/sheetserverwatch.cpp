#include "sheetserverwatch.h"

#include "sheetserverdialog.h"
#include "sheetstore.h"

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
    m_timer->start();
    if (!m_store->serverNeedsPassword() || m_asking)
        return;
    // Asked once, after the current event: a calculation in progress ends
    // first. Given nothing, the items wait and 服务器… can try again.
    QTimer::singleShot(0, this, [this] {
        m_asking = true;
        const QString password =
            SheetServerDialog::askPassword(m_mainWindow, m_store->server().displayName());
        m_asking = false;
        if (password.isEmpty())
            return;
        m_store->setServerPassword(password);
        retry();
    });
}

void SheetServerWatch::retry()
{
    if (m_store->state() == SheetStore::State::Closed)
        m_store->open();
    if (m_store->state() == SheetStore::State::Closed)
        return;
    if (m_store->retryPending())
        m_timer->stop();
}
