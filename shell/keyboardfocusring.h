#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

// A thin ring around the button the keyboard has just reached (Tab, Shift+Tab)
// in one window, where the buttons' style sheets draw no focus of their own:
// a calculation started with the space bar shows where it will go. Drawn by
// a child of the window laid over the button, so no button's look changes,
// and gone when the button loses the focus or the mouse takes it.
class KeyboardFocusRing : public QWidget
{
    Q_OBJECT

public:
    explicit KeyboardFocusRing(QWidget *window);

    QAbstractButton *ringed() const { return m_button; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void ring(QAbstractButton *button);
    void follow();

    QWidget *m_window;
    QPointer<QAbstractButton> m_button;
};
