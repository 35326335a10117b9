/*
 * Draws a dotted accent ring around a button of one window while that button holds focus from Tab
 * or Backtab. An application-wide event filter sees every focus change. A focus-in inside the
 * window rings the widget if it is a button reached by keyboard, and hides the ring otherwise. A
 * focus-out, hide or press on the ringed button hides the ring, and moving or resizing that button
 * makes the ring follow.
 */
#include "keyboardfocusring.h"

#include "style.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QPainter>

KeyboardFocusRing::KeyboardFocusRing(QWidget *window) : QWidget(window), m_window(window)
{
    setObjectName(QStringLiteral("keyboardFocusRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
    qApp->installEventFilter(this);
}

bool KeyboardFocusRing::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::FocusIn: {
        auto *widget = qobject_cast<QWidget *>(watched);
        // A focus-in on the button already ringed leaves the ring as it is, whatever the reason
        // for the focus.
        if (!widget || widget->window() != m_window || widget == m_button)
            break;
        auto *button = qobject_cast<QAbstractButton *>(widget);
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        const bool byKeyboard = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
        ring(button && byKeyboard ? button : nullptr);
        break;
    }
    case QEvent::FocusOut:
    case QEvent::Hide:
    case QEvent::MouseButtonPress:
        if (watched == m_button)
            ring(nullptr);
        break;
    case QEvent::Move:
    case QEvent::Resize:
        if (watched == m_button)
            follow();
        break;
    default:
        break;
    }
    return false;
}

void KeyboardFocusRing::ring(QAbstractButton *button)
{
    m_button = button;
    if (!button) {
        hide();
        return;
    }
    follow();
    raise();
    show();
}

void KeyboardFocusRing::follow()
{
    if (!m_button)
        return;
    // Mapped into the window's coordinates because the ring is a child of the window, not of the
    // button's parent; the margin then widens it on every side.
    const QRect onWindow(m_button->mapTo(m_window, QPoint()), m_button->size());
    setGeometry(onWindow.adjusted(-Style::FocusRingMargin, -Style::FocusRingMargin,
                                  Style::FocusRingMargin, Style::FocusRingMargin));
}

void KeyboardFocusRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(Style::AccentRed, Style::AccentGreen, Style::AccentBlue));
    pen.setWidthF(1.5);
    pen.setStyle(Qt::DotLine);
    painter.setPen(pen);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 3, 3);
}
