#include "insulcoatmainwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    InsulcoatMainWindow window;
    window.show();
    return app.exec();
}
