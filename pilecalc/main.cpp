#include "pcxmainwidget.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    PcxMainWidget window;
    window.show();
    return app.exec();
}
