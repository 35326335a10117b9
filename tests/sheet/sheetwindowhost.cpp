// Usage: sheetwindowhost STORE
// The 计算书 window on a store, alone on the display, for the tests that
// drive it on a real X server.

#include "insulcoatkinds.h"
#include "pilekinds.h"
#include "sheet/model/sheetsummary.h"
#include "sheet/store/sheetstore.h"
#include "sheetwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Both programs' kinds, as either program describes them.
    SheetTotalling::describeKinds(PileKinds::all());
    SheetTotalling::describeKinds(InsulcoatKinds::all());
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    SheetStore store(QString::fromLocal8Bit(argv[1]));
    store.open();
    SheetWindow window(&store, QStringLiteral("桩基础"));
    window.setAttribute(Qt::WA_QuitOnClose, true);
    window.show();
    return app.exec();
}
