#include "pcxmainwidget.h"

#include "startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    prepareApplication();
    watchForMissingDisplay("Pilecalc");
    QApplication app(argc, argv);
    endDisplayWatch();
    installTranslations(app);
    PcxMainWidget window;
    window.show();
    return app.exec();
}
