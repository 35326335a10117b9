#include "insulcoatmainwindow.h"

#include "hidpi.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    enableHighDpi();
    QApplication app(argc, argv);
    InsulcoatMainWindow window;
    window.show();
    return app.exec();
}
