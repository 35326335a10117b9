// The least window either program could show: frameless and translucent like
// theirs, under the same Qt settings, with one line of Chinese in the family
// they ask for, so that font matching loads the same CJK font. It is the floor
// for start-up time and memory of any window that shows Chinese text.

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QWidget>

int main(int argc, char *argv[])
{
    // As the programs do before building their application object.
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    QApplication app(argc, argv);

    QWidget window;
    window.setWindowTitle(QStringLiteral("textwindow"));
    window.setWindowFlags(window.windowFlags() | Qt::FramelessWindowHint);
    window.setAttribute(Qt::WA_TranslucentBackground, true);
    window.setFixedSize(442, 460);

    QLabel label(QStringLiteral("桩基础"), &window);
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(17);
    label.setFont(font);
    label.move(18, 13);

    window.show();
    return app.exec();
}
