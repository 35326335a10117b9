/*
 * Guards a main window's close with an event filter. A Close event is swallowed whenever
 * mayClose() says no. mayClose lets the window go when nothing waits or retryPending() succeeds,
 * and otherwise asks the user.
 */
#include "sheetcloseguard.h"

#include "sheet/store/sheetstore.h"
#include "sheetdialogs.h"

#include <QCloseEvent>
#include <QWidget>

SheetCloseGuard::SheetCloseGuard(SheetStore *store, QWidget *mainWindow)
    : QObject(mainWindow), m_store(store), m_mainWindow(mainWindow)
{
    m_mainWindow->installEventFilter(this);
}

bool SheetCloseGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_mainWindow && event->type() == QEvent::Close && !mayClose()) {
        // ignore() keeps the window open, and returning true stops the event from reaching it.
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

bool SheetCloseGuard::mayClose()
{
    if (m_store->pendingCount() == 0 || m_store->retryPending())
        return true;
    // The count and the reason are read again after the retry, so the question shows what still
    // waits.
    const QString text = QStringLiteral("有 %1 项计算结果未能写入计算书：%2\n\n"
                                        "关闭程序后，这些结果将会丢失。仍要关闭吗？")
                             .arg(m_store->pendingCount())
                             .arg(m_store->pendingReason());
    return SheetDialogs::confirm(m_mainWindow, QStringLiteral("计算书"), text,
                                 QStringLiteral("仍然关闭"));
}
