// What the user waits for with a large 计算书: adding a calculation, opening
// the window on 100,000 items, taking back a delete-all, switching projects,
// exporting, and working it by 部位 (moves, edits, typed lines, the filter).
// Prints figures; never fails on a time.

#include "insulcoatkinds.h"
#include "pilekinds.h"
#include "sheet/export/sheetexport.h"
#include "sheet/model/sheetsummary.h"
#include "sheet/store/sheetstore.h"
#include "sheetfilter.h"
#include "sheetfixtures.h"
#include "sheetgenerator.h"
#include "sheetsummarymodel.h"
#include "sheetsummaryview.h"
#include "sheettablemodel.h"
#include "sheetwindow.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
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

// The other program's 计算书 window on the same file, in a process of its
// own, following what this one writes as a second program on the shared
// file does.
class OtherProgram
{
public:
    OtherProgram(bool open, const QString &path)
    {
        if (!open)
            return;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_process.setProcessEnvironment(env);
        m_process.start(QStringLiteral(SHEET_WINDOW_HOST_BIN), {path});
        m_process.waitForStarted();
        // Its window has read the file before the steps are timed.
        QTest::qWait(3000);
    }
    ~OtherProgram()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
};

void bothProgramsData()
{
    QTest::addColumn<bool>("bothPrograms");
    QTest::newRow("one program's items") << false;
    QTest::newRow("both programs' items, the other program open") << true;
}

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
            m_stepLongest = qMax(m_stepLongest, now - m_last);
            m_last = now;
        });
        m_last = m_clock.nsecsElapsed();
        m_timer.start();
    }
    double longestMs() const { return m_longest / 1e6; }
    // The longest since the last call.
    double stepMs()
    {
        const double step = m_stepLongest / 1e6;
        m_stepLongest = 0;
        return step;
    }

private:
    QElapsedTimer m_clock;
    QTimer m_timer;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    qint64 m_stepLongest = 0;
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
    void initTestCase();
    void addingACalculation();
    void openingALargeSheet_data();
    void openingALargeSheet();
    void undoingADeleteAll();
    void switchingProjects();
    void exportingALargeSheet();
    void workingBySection_data();
    void workingBySection();

private:
};

// The rows' 项目特征 and what the 汇总 adds up, as both programs describe
// their kinds: the figures include making them.
void TestSheetBench::initTestCase()
{
    SheetTotalling::describeKinds(PileKinds::all());
    SheetTotalling::describeKinds(InsulcoatKinds::all());
}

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

void TestSheetBench::openingALargeSheet_data()
{
    bothProgramsData();
}

void TestSheetBench::openingALargeSheet()
{
    QFETCH(bool, bothPrograms);
    {
        // The fonts and styles a main window has loaded before this opens.
        QWidget warmUp;
        warmUp.show();
        QCoreApplication::processEvents();
    }
    const QString empty = homePath() + QStringLiteral("/empty.sqlite");
    openWindow(empty); // once to warm up what the first window loads
    const Opening bare = openWindow(empty);
    QVERIFY(generateSheet(databasePath(), LargeSheet, 1, SheetStore::SchemaVersion, bothPrograms));
    const OtherProgram other(bothPrograms, databasePath());
    const Opening large = openWindow(databasePath());
    QCOMPARE(large.rows, generatedRows(LargeSheet, bothPrograms));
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

namespace {

// Until the item's first row is in the table's view, read and scrolled to
// where it was (or, for one below the view, read): ms on the timer, or -1
// after ten seconds.
double untilInView(SheetWindow &window, qint64 itemId, const QElapsedTimer &timer,
                   bool belowView = false)
{
    QTableView *table = window.table();
    while (timer.elapsed() < 10000) {
        const int top = belowView ? 0 : table->rowAt(0);
        const int bottom = belowView ? -1 : table->rowAt(table->viewport()->height() - 1);
        const QVector<SheetRow> &rows = window.model()->rows();
        for (int r = qMax(0, top); top >= 0 && r <= (bottom < 0 ? rows.size() - 1 : bottom); ++r) {
            if (rows.at(r).itemId == itemId)
                return timer.nsecsElapsed() / 1e6;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return -1;
}

} // namespace

void TestSheetBench::workingBySection_data()
{
    bothProgramsData();
}

// 100 000 items in 1000 部位, the middle in view: each change as the window
// shows it, from the key or the store's commit to the item in view again,
// the window done reading before each.
void TestSheetBench::workingBySection()
{
    QFETCH(bool, bothPrograms);
    QVERIFY(generateSheet(databasePath(), LargeSheet, 1, SheetStore::SchemaVersion, bothPrograms));
    SheetStore store(databasePath());
    store.open();
    const qint64 project = store.currentProject();
    QVector<qint64> ids;
    for (const SheetRow &row :
         store.rows(project, 0, LargeSheet, 1, SheetStore::RowDetail::Export)) {
        if (ids.isEmpty() || ids.constLast() != row.itemId)
            ids << row.itemId;
    }
    const int perSection = qMax(1, LargeSheet / 1000);
    QVector<qint64> sections{store.currentSection()};
    for (int s = 1; s < 1000; ++s) {
        sections << store.createSection(project, QStringLiteral("部位%1").arg(s));
        QVERIFY(store.moveItems(ids.mid(s * perSection, perSection), sections.constLast()));
    }
    const OtherProgram other(bothPrograms, databasePath());
    SheetWindow window(&store, QStringLiteral("桩基础"));
    window.resize(1000, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(waitLoaded(window));
    QTableView *table = window.table();
    const qint64 middle = ids.at(ids.size() / 2);
    int line = 0;
    while (window.model()->rows().at(line).itemId != middle)
        ++line;
    table->scrollTo(window.model()->index(line, 0), QAbstractItemView::PositionAtCenter);
    table->setCurrentIndex(window.model()->index(line, 0));
    QCoreApplication::processEvents();
    StallMeter meter;
    QElapsedTimer timer;

    timer.start();
    QTest::keyClick(table, Qt::Key_Down, Qt::ControlModifier);
    const double moved = untilInView(window, middle, timer);
    QStringList stalls;
    auto step = [&stalls, &meter](const char *name) {
        stalls << QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(meter.stepMs(), 0, 'f', 0);
    };
    step("Ctrl+Down");

    QVERIFY(waitLoaded(window));
    timer.restart();
    QVERIFY(store.replaceItem(middle, pipeCalculation(QStringLiteral("7"))));
    const double edited = untilInView(window, middle, timer);
    step("recalculated");

    QVERIFY(waitLoaded(window));
    timer.restart();
    const qint64 typed = store.addItem(pipeCalculation(QStringLiteral("8")),
                                       store.item(middle).sectionId, QStringLiteral("扣减"));
    QVERIFY(typed != 0);
    const double added = untilInView(window, typed, timer, true);
    step("line added");

    const QVector<qint64> thousand = ids.mid(LargeSheet / 4, qMin(1000, LargeSheet / 2));
    const QVector<SheetPlace> places = store.places(thousand);
    QVERIFY(waitLoaded(window));
    timer.restart();
    QVERIFY(store.moveItems(thousand, sections.at(900)));
    const double movedMany = untilInView(window, middle, timer);
    QVERIFY(waitLoaded(window));
    step("1000 moved");
    timer.restart();
    QVERIFY(store.restorePlaces(places));
    const double undone = untilInView(window, middle, timer);
    QVERIFY(waitLoaded(window));
    step("undone");

    // A keystroke in the filter box to its matches shown.
    auto *field = window.findChild<QLineEdit *>(QStringLiteral("sheetFilter"));
    auto *filter = window.findChild<SheetFilter *>();
    bool filtered = false;
    connect(filter, &SheetFilter::filtered, this, [&filtered] { filtered = true; });
    timer.restart();
    QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QStringLiteral("扣"), Qt::NoModifier);
    while (!filtered && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    const double filterMs = timer.nsecsElapsed() / 1e6;
    step("filter");
    QCOMPARE(filter->shownRows(), 3);
    // The box's clear button fades in: done before the window goes.
    QTest::qWait(400);
    step("after the filter");

    qInfo("working by 部位 on %d items in 1000 部位, the middle in view (each until the item is "
          "in view again; target 50 ms): Ctrl+Down %.0f ms, recalculated in place %.0f ms, a line "
          "added to its 部位 (below the view) read after %.0f ms",
          LargeSheet, moved, edited, added);
    qInfo("moving 1000 items to another 部位 shown after %.0f ms, undoing it %.0f ms (target: "
          "1000 ms each); the filter's matches %.0f ms after a keystroke (target 200 ms, of which "
          "the filter waits 80 ms for the next key); longest stand-still %.0f ms (target 200 ms)",
          movedMany, undone, filterMs, meter.longestMs());
    qInfo("longest stand-still of each step, ms: %s",
          qPrintable(stalls.join(QStringLiteral(", "))));
}

QTEST_MAIN(TestSheetBench)
#include "tst_sheetbench.moc"
