/*
 * Shows one empty, frameless, fixed 442×460 window and runs the event loop, with nothing else set
 * up.
 */
#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.setWindowFlags(window.windowFlags() | Qt::FramelessWindowHint);
    window.setFixedSize(442, 460);
    window.show();
    return app.exec();
}
