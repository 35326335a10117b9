#include "insulcoatmainwindow.h"

#include "startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    prepareApplication();
    QApplication app(argc, argv);
    InsulcoatMainWindow window;
    window.show();
    return app.exec();
}
