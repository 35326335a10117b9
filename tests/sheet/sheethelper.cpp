// Appends calculations to a 计算书 file and reports each one after its
// commit, for the tests that kill it or run two at once.
//   sheethelper DATABASE TAG COUNT [PAUSE_MS]

#include "sheetfixtures.h"
#include "sheetstore.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: sheethelper DATABASE TAG COUNT [PAUSE_MS]\n");
        return 2;
    }
    const QString tag = args.at(2);
    const int count = args.at(3).toInt();
    const int pause = args.value(4).toInt();
    SheetStore store(args.at(1));
    store.open();
    if (store.state() != SheetStore::State::OnDisk) {
        std::fprintf(stderr, "not on disk: %s\n", qPrintable(store.lastError()));
        return 1;
    }
    for (int i = 0; i < count; ++i) {
        // The tag tells the writers apart; the length makes each item new.
        Calculation calculation = pipeCalculation(QString::number(i));
        calculation.inputTexts[0] = tag;
        if (!store.append(calculation)) {
            std::fprintf(stderr, "append %d failed: %s\n", i, qPrintable(store.lastError()));
            return 1;
        }
        std::printf("kept %s %d\n", qPrintable(tag), i);
        std::fflush(stdout);
        if (pause > 0)
            QThread::msleep(pause);
    }
    return 0;
}
