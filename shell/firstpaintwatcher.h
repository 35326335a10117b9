#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Runs an action once a window has painted itself for the first time, from
// the event loop right after that paint: work the first paint does not need
// (opening the 计算书's database) stays off the start-up path.
class FirstPaintWatcher : public QObject
{
    Q_OBJECT

public:
    FirstPaintWatcher(QWidget *window, std::function<void()> action);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> m_action;
};
