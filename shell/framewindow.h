#pragma once

#include <QWidget>

class TitleBar;

// The frameless, translucent window of both programs: a white card with a
// soft three-ring shadow, the title bar on top and the program's body below.
class FrameWindow : public QWidget
{
    Q_OBJECT

public:
    explicit FrameWindow(const QString &title, QWidget *parent = nullptr);

    // Paints the face and shadow for a window of the given size.
    static void paintFrame(QPainter &painter, const QSize &size);

protected:
    // Stacks the two children and lets the title bar's cross close the window.
    void installChildren(TitleBar *titleBar, QWidget *body);
    // Fixes the window to a new size. The top-left corner stays put unless
    // growing would push the bottom off the screen's available area; then the
    // window rises just enough, but never above that area's top.
    void setFrameSize(int width, int height);

    void paintEvent(QPaintEvent *event) override;

private:
    void keepBottomOnScreen();
};
