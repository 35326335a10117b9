#include "pcxmainwidget.h"

#include "pilecalcnames.h"
#include "sheetcommandline.h"
#include "startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // --help, --version and --export-sheet run without a window or a display.
    if (const std::optional<int> status = runSheetCommandLine(
            argc, argv, {PilecalcNames::applicationName(), PilecalcNames::title()}))
        return *status;
    // Names the folder of the 计算书's database.
    QCoreApplication::setApplicationName(PilecalcNames::applicationName());
    prepareApplication();
    watchForMissingDisplay("Pilecalc");
    QApplication app(argc, argv);
    endDisplayWatch();
    installTranslations(app);
    PcxMainWidget window;
    window.show();
    return app.exec();
}
