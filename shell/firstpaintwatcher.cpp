#include "firstpaintwatcher.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

// Waits for the window's first Paint event, stops filtering, then runs the action once from a
// queued call and deletes itself; as a child of the window, it also goes with it.
FirstPaintWatcher::FirstPaintWatcher(QWidget *window, std::function<void()> action)
    : QObject(window), m_action(std::move(action))
{
    window->installEventFilter(this);
}

bool FirstPaintWatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint) {
        watched->removeEventFilter(this);
        // Queued, so the painted frame reaches the screen first.
        QTimer::singleShot(0, this, [this] {
            m_action();
            deleteLater();
        });
    }
    return false;
}
