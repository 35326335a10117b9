// What the user waits for with a large 计算书: adding a calculation, opening
// the window on 100,000 items, taking back a delete-all, switching projects
// and exporting. Prints figures; never fails on a time.

#include "sheetexport.h"
#include "sheetfixtures.h"
#include "sheetgenerator.h"
#include "sheetstore.h"
#include "sheetsummarymodel.h"
#include "sheetsummaryview.h"
#include "sheettablemodel.h"
#include "sheetwindow.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <ctime>

namespace {

// Items, three rows each: 100 000 unless SHEET_BENCH_ITEMS says otherwise (the
// sanitizer build runs the same steps on fewer, or it would take hours).
const int LargeSheet = qEnvironmentVariableIntValue("SHEET_BENCH_ITEMS") > 0
                           ? qEnvironmentVariableIntValue("SHEET_BENCH_ITEMS")
                           : 100000;
const int ProjectItems = LargeSheet / 10;

// Processor time, which other work on a shared machine does not inflate.
double cpuMs()
{
    return std::clock() * 1000.0 / CLOCKS_PER_SEC;
}

// The longest time the event loop went without turning, as a user feels it:
// a timer that should fire every millisecond notes the largest gap.
class StallMeter : public QObject
{
public:
    StallMeter()
    {
        m_clock.start();
        m_timer.setInterval(1);
        connect(&m_timer, &QTimer::timeout, this, [this]() {
            const qint64 now = m_clock.nsecsElapsed();
            m_longest = qMax(m_longest, now - m_last);
            m_last = now;
        });
        m_last = m_clock.nsecsElapsed();
        m_timer.start();
    }
    double longestMs() const { return m_longest / 1e6; }

private:
    QElapsedTimer m_clock;
    QTimer m_timer;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

// When a widget first painted itself, on the clock given.
class FirstPaint : public QObject
{
public:
    FirstPaint(QWidget *widget, const QElapsedTimer &clock) : m_clock(clock)
    {
        widget->installEventFilter(this);
    }
    bool painted() const { return m_at >= 0; }
    double atMs() const { return m_at / 1e6; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_at < 0)
            m_at = m_clock.nsecsElapsed();
        return false;
    }

private:
    const QElapsedTimer &m_clock;
    qint64 m_at = -1;
};

// Until the window's table has read its project; false after a minute.
bool waitLoaded(const SheetWindow &window)
{
    QElapsedTimer timer;
    timer.start();
    while (window.model()->isLoading() && timer.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return !window.model()->isLoading();
}

// From nothing to the window's table first painted with its first rows: ms.
struct Opening
{
    double opened = 0; // the store
    double built = 0;  // the window's parts, after the store was open
    double shown = 0;  // the window, after the store was open
    double loaded = 0;
    double stall = 0;
    double cpu = 0;
    int rows = 0;
};

Opening openWindow(const QString &path)
{
    Opening result;
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = cpuMs();
    SheetStore store(path);
    store.open();
    result.opened = timer.nsecsElapsed() / 1e6;
    SheetWindow window(&store, QStringLiteral("桩基础"));
    result.built = timer.nsecsElapsed() / 1e6 - result.opened;
    FirstPaint paint(window.table()->viewport(), timer);
    window.show();
    while (!paint.painted() && timer.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    result.shown = paint.atMs() - result.opened;
    {
        StallMeter meter;
        waitLoaded(window);
        result.stall = meter.longestMs();
    }
    result.loaded = timer.nsecsElapsed() / 1e6;
    result.cpu = cpuMs() - cpuStart;
    result.rows = window.model()->rowCount();
    return result;
}

} // namespace

class TestSheetBench : public StoreTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void addingACalculation();
    void openingALargeSheet();
    void undoingADeleteAll();
    void switchingProjects();
    void exportingALargeSheet();

private:
};

void TestSheetBench::addingACalculation()
{
    SheetStore store(databasePath());
    store.open();
    const int count = 200;
    QVector<double> times;
    QElapsedTimer timer;
    for (int i = 0; i < count; ++i) {
        const Calculation calculation = pileCalculation(QString::number(i + 1));
        timer.start();
        QVERIFY(store.append(calculation));
        times << timer.nsecsElapsed() / 1e6;
    }
    std::sort(times.begin(), times.end());
    qInfo("adding a calculation (committed, synced): median %.2f ms, 95th percentile %.2f ms, "
          "slowest %.2f ms over %d (target: under 5 ms)",
          times.at(count / 2), times.at(count * 95 / 100), times.last(), count);
}

void TestSheetBench::openingALargeSheet()
{
    {
        // The fonts and styles a main window has loaded before this opens.
        QWidget warmUp;
        warmUp.show();
        QCoreApplication::processEvents();
    }
    const QString empty = homePath() + QStringLiteral("/empty.sqlite");
    openWindow(empty); // once to warm up what the first window loads
    const Opening bare = openWindow(empty);
    QVERIFY(generateSheet(databasePath(), LargeSheet));
    const Opening large = openWindow(databasePath());
    QCOMPARE(large.rows, LargeSheet * 3);
    double listing = 0;
    {
        SheetStore store(databasePath());
        store.open();
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(store.projects().value(0).itemCount, LargeSheet);
        listing = timer.nsecsElapsed() / 1e6;
    }
    qInfo("listing the projects with their items: %.1f ms on %d items", listing, LargeSheet);
    qInfo("opening the window: on an empty 计算书 shown in %.1f ms (store opened in %.1f ms); on "
          "%d items (%d rows) built in %.1f ms and shown in %.1f ms (%.1f x, target: within 3 x; "
          "store opened in "
          "%.1f ms), all rows read after %.0f ms, processor time %.0f ms, longest the interface "
          "stood still while reading %.1f ms (target: under 200 ms)",
          bare.shown, bare.opened, LargeSheet, large.rows, large.built, large.shown,
          large.shown / qMax(bare.shown, 0.1), large.opened, large.loaded, large.cpu, large.stall);
}

// Everything deleted and taken back, the view where it was.
void TestSheetBench::undoingADeleteAll()
{
    QVERIFY(generateSheet(databasePath(), LargeSheet));
    SheetStore store(databasePath());
    store.open();
    SheetWindow window(&store, QStringLiteral("桩基础"));
    window.show();
    QVERIFY(waitLoaded(window));
    QTableView *table = window.table();
    table->scrollTo(window.model()->index(LargeSheet * 3 / 2, 0), QAbstractItemView::PositionAtTop);
    const qint64 top = window.model()->rows().at(table->rowAt(0)).resultId;
    QVector<qint64> ids;
    for (const SheetRow &row : window.model()->rows())
        ids << row.resultId;
    QElapsedTimer timer;
    timer.start();
    const qint64 batch = store.clear(ids);
    QVERIFY(batch != 0);
    const double cleared = timer.nsecsElapsed() / 1e6;
    QVERIFY(waitLoaded(window));
    QCOMPARE(window.model()->rowCount(), 0);
    timer.restart();
    StallMeter meter;
    QVERIFY(store.restore(batch));
    const double restored = timer.nsecsElapsed() / 1e6;
    while (window.model()->rows().value(table->rowAt(0)).resultId != top && timer.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double inView = timer.nsecsElapsed() / 1e6;
    QVERIFY(waitLoaded(window));
    const double loaded = timer.nsecsElapsed() / 1e6;
    QCOMPARE(window.model()->rows().at(table->rowAt(0)).resultId, top);
    qInfo("%d rows: deleting them all %.0f ms; undoing it %.0f ms in the store, the view back "
          "where it was after %.0f ms (target: under 1 s), every row read after %.0f ms, longest "
          "stand-still %.1f ms",
          int(ids.size()), cleared, restored, inView, loaded, meter.longestMs());
}

// An empty project and one of 10,000 items, each with its 汇总 in view.
void TestSheetBench::switchingProjects()
{
    QVERIFY(generateSheet(databasePath(), ProjectItems * 2, 2));
    SheetStore store(databasePath());
    store.open();
    const qint64 large = store.currentProject();
    const qint64 empty = store.createProject(QStringLiteral("空工程"));
    QVERIFY(empty != 0);
    SheetWindow window(&store, QStringLiteral("桩基础"));
    window.tabs()->setCurrentWidget(window.summary());
    window.show();
    QVERIFY(waitLoaded(window));
    // The 汇总 in view painted for the new project (saying that it reads),
    // then its totals, added up from the 明细's rows once every one is read.
    struct Switch
    {
        double painted, loaded;
    };
    auto switchTo = [&](qint64 project) {
        QElapsedTimer timer;
        timer.start();
        FirstPaint paint(window.summary()->table()->viewport(), timer);
        store.setCurrentProject(project);
        while (!paint.painted() && timer.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        waitLoaded(window);
        QCoreApplication::processEvents();
        return Switch{paint.atMs(), timer.nsecsElapsed() / 1e6};
    };
    switchTo(empty); // warm-up
    switchTo(large);
    const Switch toEmpty = switchTo(empty);
    const Switch toLarge = switchTo(large);
    QCOMPARE(window.model()->rowCount(), ProjectItems * 3);
    QVERIFY(window.summary()->model()->rowCount() > 0);
    qInfo("switching projects with the 汇总 in view: empty project painted in %.1f ms; %d items "
          "with its 汇总 first painted in %.1f ms (%.1f x the empty one, target: within 3 x), its "
          "totals with every row read after %.1f ms",
          toEmpty.painted, ProjectItems, toLarge.painted,
          toLarge.painted / qMax(toEmpty.painted, 0.1), toLarge.loaded);
}

void TestSheetBench::exportingALargeSheet()
{
    QVERIFY(generateSheet(databasePath(), ProjectItems));
    SheetStore store(databasePath());
    store.open();
    const QVector<SheetRow> rows = store.rows();
    QTemporaryDir folder;
    for (SheetExport::Format format : {SheetExport::Format::Xlsx, SheetExport::Format::Csv}) {
        const bool xlsx = format == SheetExport::Format::Xlsx;
        const QString path = folder.path() + (xlsx ? "/large.xlsx" : "/large.csv");
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = cpuMs();
        QString error;
        QVERIFY2(SheetExport::write(rows, path, format, &error), qPrintable(error));
        qInfo("exporting %d rows to %s: %.1f ms, processor time %.0f ms, %lld bytes%s", rows.size(),
              xlsx ? "XLSX" : "CSV", timer.nsecsElapsed() / 1e6, cpuMs() - cpuStart,
              QFileInfo(path).size(), xlsx ? " (target: under 2 s)" : "");
    }
}

QTEST_MAIN(TestSheetBench)
#include "tst_sheetbench.moc"
