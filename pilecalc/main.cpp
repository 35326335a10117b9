#include "pcxmainwidget.h"

#include "hidpi.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    enableHighDpi();
    QApplication app(argc, argv);
    PcxMainWidget window;
    window.show();
    return app.exec();
}
