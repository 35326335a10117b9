#include "framewindow.h"

#include "fonthelper.h"
#include "sharedconstants.h"
#include "titlebar.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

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
    layout->setContentsMargins(3, 3, 3, 0);
    setLayout(layout);
    connect(titleBar, &TitleBar::close, this, &QWidget::close);
}

void FrameWindow::setFrameSize(int width, int height)
{
    setFixedSize(width, height);
    update();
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
