/*
 * Prepares the application, watches for a missing display only while QApplication is built,
 * installs translations, then runs the main window.
 */
#include "insulcoatmainwindow.h"

#include "startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    prepareApplication();
    watchForMissingDisplay("Insulcoat");
    QApplication app(argc, argv);
    endDisplayWatch();
    installTranslations(app);
    InsulcoatMainWindow window;
    window.show();
    return app.exec();
}
