// Appends calculations to a 计算书 file and reports each one after its
// commit, for the tests that kill it or run several at once:
//   sheethelper DATABASE TAG COUNT [PAUSE_MS]
// DATABASE "server:CONNINFO" is a store on a PostgreSQL server.
// or, for the full-disk test, appends COUNT calculations while the size of
// any file it writes is limited (the kernel refuses a write past the limit as
// a full disk would), lifts the limit after FREE_AFTER of them and writes
// what waits:
//   sheethelper --disk-full DATABASE COUNT FREE_AFTER
// or opens a damaged file, carrying it over, and dies at once (as if killed)
// at the named step of putting the fresh file in place, or never ("none"):
//   sheethelper --carry-over DATABASE STEP

#include "sheet/store/sheetstore.h"
#include "sheetfixtures.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

namespace {

void say(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

Calculation tagged(const QString &tag, int i)
{
    // The tag tells the writers apart; the length makes each item new.
    Calculation calculation = pipeCalculation(QString::number(i));
    calculation.inputTexts[0] = tag;
    return calculation;
}

int writeSome(const QStringList &args)
{
    const QString tag = args.at(2);
    const int count = args.at(3).toInt();
    const int pause = args.value(4).toInt();
    const QString database = args.at(1);
    const QString serverPrefix = QStringLiteral("server:");
    std::unique_ptr<SheetStore> opened =
        database.startsWith(serverPrefix)
            ? std::make_unique<SheetStore>(SheetServer::parse(database.mid(serverPrefix.size())))
            : std::make_unique<SheetStore>(database);
    SheetStore &store = *opened;
    store.open();
    if (store.state() != SheetStore::State::OnDisk) {
        std::fprintf(stderr, "not on disk: %s\n", qPrintable(store.lastError()));
        return 1;
    }
    for (int i = 0; i < count; ++i) {
        if (!store.append(tagged(tag, i))) {
            std::fprintf(stderr, "append %d failed: %s\n", i, qPrintable(store.lastError()));
            return 1;
        }
        say(QStringLiteral("kept %1 %2").arg(tag).arg(i));
        if (pause > 0)
            QThread::msleep(pause);
    }
    return 0;
}

#ifdef Q_OS_UNIX
bool limitFileSize(rlim_t bytes)
{
    struct rlimit limit = {};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return false;
    limit.rlim_cur = bytes;
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

int fillTheDisk(const QStringList &args)
{
    const QString path = args.at(2);
    const int count = args.at(3).toInt();
    const int freeAfter = args.at(4).toInt();
    // A write past the limit then fails with EFBIG instead of killing us.
    std::signal(SIGXFSZ, SIG_IGN);
    SheetStore store(path);
    QObject::connect(&store, &SheetStore::notice, &store,
                     [](SheetStore::Notice kind, const QString &) {
                         say(QStringLiteral("notice %1").arg(int(kind)));
                     });
    QObject::connect(&store, &SheetStore::pendingChanged, &store,
                     [](int count) { say(QStringLiteral("pending %1").arg(count)); });
    store.open();
    if (store.state() != SheetStore::State::OnDisk) {
        std::fprintf(stderr, "not on disk: %s\n", qPrintable(store.lastError()));
        return 1;
    }
    // Room for a few more commits in the log, then the disk is full.
    const qint64 used = qMax(QFileInfo(path).size(), QFileInfo(path + "-wal").size());
    if (!limitFileSize(rlim_t(used + 48 * 1024))) {
        std::perror("setrlimit");
        return 1;
    }
    for (int i = 0; i < count; ++i) {
        if (i == freeAfter) {
            if (!limitFileSize(RLIM_INFINITY)) {
                std::perror("setrlimit");
                return 1;
            }
            say(QStringLiteral("freed"));
            store.retryPending();
        }
        if (store.append(tagged(QStringLiteral("f"), i)))
            say(QStringLiteral("kept f %1").arg(i));
        else
            say(QStringLiteral("waiting f %1: %2").arg(i).arg(store.pendingReason()));
    }
    store.retryPending();
    say(QStringLiteral("left %1").arg(store.pendingCount()));
    return 0;
}
#endif

int carryOver(const QStringList &args)
{
    const QString stop = args.at(3);
    SheetStore::setCarryOverStepForTesting([stop](const QString &step) {
        say(QStringLiteral("step ") + step);
        if (step == stop)
            std::_Exit(9);
    });
    SheetStore store(args.at(2));
    store.open();
    say(QStringLiteral("items %1").arg(store.salvagedCount()));
    return store.state() == SheetStore::State::OnDisk ? 0 : 1;
}

// Starts the shared store in the data folder given, as a program of the
// name given would, and is killed at the step named.
int carryIn(const QStringList &args)
{
    const QString stop = args.at(4);
#ifdef Q_OS_UNIX
    // A disk that fills: no file may grow past this many bytes.
    const int limit = qEnvironmentVariableIntValue("SHEET_HELPER_FILE_LIMIT");
    if (limit > 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        if (!limitFileSize(rlim_t(limit))) {
            std::perror("setrlimit");
            return 1;
        }
    }
#endif
    qputenv("XDG_DATA_HOME", QFile::encodeName(args.at(2)));
    QCoreApplication::setApplicationName(args.at(3));
    SheetStore::setCarryInStepForTesting([stop](const QString &step) {
        say(QStringLiteral("step ") + step);
        if (step == stop)
            std::_Exit(9);
    });
    SheetStore store;
    store.open();
    say(QStringLiteral("carried %1").arg(store.carriedIn().sources.size()));
    say(store.carriedIn().text());
    return store.state() == SheetStore::State::OnDisk ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
#ifdef Q_OS_UNIX
    if (args.size() >= 5 && args.at(1) == QLatin1String("--disk-full"))
        return fillTheDisk(args);
#endif
    if (args.size() == 4 && args.at(1) == QLatin1String("--carry-over"))
        return carryOver(args);
    if (args.size() == 5 && args.at(1) == QLatin1String("--carry-in"))
        return carryIn(args);
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: sheethelper DATABASE TAG COUNT [PAUSE_MS]\n"
                             "       sheethelper --disk-full DATABASE COUNT FREE_AFTER\n");
        return 2;
    }
    return writeSome(args);
}
