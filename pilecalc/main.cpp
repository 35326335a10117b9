#include "pcxmainwidget.h"

#include "insulcoatkinds.h"
#include "pilekinds.h"
#include "programnames.h"
#include "sheet/cli/sheetcommandline.h"
#include "sheet/model/sheetsummary.h"
#include "startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // The 汇总 adds up what the kinds say a bill adds up, in the window and
    // on the command line alike. Both programs' kinds: they share the 计算书,
    // and each must total the other's items as the other does.
    SheetTotalling::describeKinds(PileKinds::all());
    SheetTotalling::describeKinds(InsulcoatKinds::all());
    // --help, --version and --export-sheet run without a window or a display.
    if (const std::optional<int> status = runSheetCommandLine(
            argc, argv, {ProgramNames::pilecalc().applicationName, ProgramNames::pilecalc().title}))
        return *status;
    // Names the folder of the 计算书's database.
    QCoreApplication::setApplicationName(ProgramNames::pilecalc().applicationName);
    prepareApplication();
    watchForMissingDisplay("Pilecalc");
    QApplication app(argc, argv);
    endDisplayWatch();
    installTranslations(app);
    PcxMainWidget window;
    window.show();
    return app.exec();
}
