/*
 * Builds the frameless, fixed-size window both programs share and paints its card: a white face
 * inset 3 pixels, with the shadow rings drawn in that margin. The constructor sets the font, flags
 * and translucency. A subclass then calls installChildren() with its title bar and body, and calls
 * setFrameSize() to resize, which moves the window only when it grows.
 */
#include "framewindow.h"

#include "fonthelper.h"
#include "keyboardfocusring.h"
#include "style.h"
#include "titlebar.h"

#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

static void initShellResources()
{
    // Resources compiled into a static library must be registered by hand.
    Q_INIT_RESOURCE(shellresources);
}

FrameWindow::FrameWindow(const QString &title, QWidget *parent) : QWidget(parent)
{
    initShellResources();
    setFont(FontHelper::createFont(Style::BasePointSize, -1, PreferredFontFamily));
    setWindowTitle(title);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setFixedSize(Style::FrameWidth, Style::FrameHeight);
    setAttribute(Qt::WA_MouseTracking, true);
    setAttribute(Qt::WA_TranslucentBackground, true);
}

void FrameWindow::installChildren(TitleBar *titleBar, QWidget *body)
{
    auto *layout = new QVBoxLayout;
    layout->addWidget(titleBar);
    layout->addWidget(body);
    layout->setSpacing(0);
    // Left, top and right margins of 3 match the face's inset in paintFrame(), so the children sit
    // on the white face and leave the shadow rings there uncovered.
    layout->setContentsMargins(3, 3, 3, 0);
    setLayout(layout);
    connect(titleBar, &TitleBar::close, this, &QWidget::close);
    new KeyboardFocusRing(this);
}

void FrameWindow::setFrameSize(int width, int height)
{
    // Compared before setFixedSize() changes height(); a window that shrinks or keeps its height
    // never moves.
    const bool grows = height > this->height();
    setFixedSize(width, height);
    if (grows)
        keepBottomOnScreen();
    update();
}

void FrameWindow::keepBottomOnScreen()
{
    const QScreen *screen = this->screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QRect frame = frameGeometry();
    // The title bar is the only handle of a frameless window, so it must stay
    // reachable: rise to fit, but stop at the top, and never move down.
    const int fittingTop = std::max(available.bottom() + 1 - frame.height(), available.top());
    const int top = std::min(frame.top(), fittingTop);
    if (top != frame.top())
        move(frame.left(), top);
}

void FrameWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintFrame(painter, size());
}

void FrameWindow::paintFrame(QPainter &painter, const QSize &size)
{
    const qreal w = size.width();
    const qreal h = size.height();
    painter.setRenderHint(QPainter::Antialiasing, true);

    QPainterPath face;
    face.setFillRule(Qt::WindingFill);
    face.addRect(3, 3, w - 6, h - 6);
    painter.fillPath(face, QBrush(Qt::white));

    // Ring i lies i pixels outside the face, with alpha 150 - 50 * sqrt(i)
    // truncated: 150, 100, 79.
    static constexpr int RingAlpha[Style::ShadowRings] = {150, 100, 79};
    for (int i = 0; i < Style::ShadowRings; ++i) {
        QPainterPath ring;
        ring.setFillRule(Qt::WindingFill);
        ring.addRect(3 - i, 3 - i, w - 6 + 2 * i, h - 6 + 2 * i);
        painter.setPen(QColor(0, 0, 0, RingAlpha[i]));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(ring);
    }
}
