// Figures of the 计算书's store on large files, printed, never asserted:
// reading 100 000 items (300 000 rows) whole and by slices, deleting them all
// and undoing it, a project of 10 000 items against an empty one, migrating a
// version-1 file of 10 000 items, carrying a damaged file over.

#include "insulcoatkinds.h"
#include "pilekinds.h"
#include "sheet/model/sheetsummary.h"
#include "sheet/store/sheetstore.h"
#include "sheetfixtures.h"
#include "sheetgenerator.h"

#include <QElapsedTimer>
#include <QFile>
#include <QtTest>

#include <functional>

namespace {

// Resident memory of this process in kB, from /proc (0 elsewhere).
qint64 residentKb()
{
    // VmRSS is read from the status file Linux keeps for each process; if the file cannot be
    // opened, as on other systems, the figure is 0 and every "+MB" remark shows only zero or a
    // negative drift.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // The whole file is read at once and split on newlines. A line like "VmRSS:    123456 kB"
    // loses its six-character tag, is trimmed to "123456 kB", and its first space-separated token
    // gives 123456.
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    // No VmRSS line gives 0, the same as an unreadable file.
    return 0;
}

// The work runs exactly once, with no warm-up or repeats, so each figure includes cold caches.
// Nanoseconds divided by 1e6 give milliseconds, e.g. 2 500 000 ns prints as 2.5 ms.
template <typename Work> double milliseconds(Work work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

// Items of the large store: 100 000 unless SHEET_BENCH_ITEMS says otherwise
// (the sanitizer build runs the same steps on fewer, or it would take hours).
int largeItems()
{
    // An unset or non-numeric variable reads as 0, so 0, negative or unreadable values all fall
    // back to 100 000.
    const int items = qEnvironmentVariableIntValue("SHEET_BENCH_ITEMS");
    return items > 0 ? items : 100000;
}

// "generate %1 items", the count filled in.
QByteArray withItems(const char *what, int items)
{
    // The count replaces %1, so "汇总 of %1 rows" with 300 000 becomes "汇总 of 300000 rows".
    return QString::fromUtf8(what).arg(items).toUtf8();
}

// more: a remark made after the work was timed.
void print(const QByteArray &what, double ms, const std::function<QString()> &more = {})
{
    // The name is left-aligned in 58 columns and the time right-aligned in 9 with one decimal. The
    // time is already measured when print is entered, so more() runs after the work and can report
    // what it produced; an empty function prints nothing there.
    qInfo("%-58s %9.1f ms %s", what.constData(), ms, more ? qPrintable(more()) : "");
}

} // namespace

class TestStoreBench : public StoreTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void largeStore();
    void projects();
    void migration();
    void sections();
    void damagedLargeStore();

private:
};

// The rows' 项目特征 and what the 汇总 adds up, as both programs describe
// their kinds: the figures include making them.
void TestStoreBench::initTestCase()
{
    SheetTotalling::describeKinds(PileKinds::all());
    SheetTotalling::describeKinds(InsulcoatKinds::all());
}

void TestStoreBench::largeStore()
{
    const int items = largeItems();
    bool generated = false;
    print(withItems("generate %1 items", items),
          milliseconds([&] { generated = generateSheet(databasePath(), items); }));
    QVERIFY(generated);
    SheetStore store(databasePath());
    // Only open() is inside the timer; constructing the store is not.
    print("open (lock, inspection with quick_check)", milliseconds([&] { store.open(); }));
    QCOMPARE(store.state(), SheetStore::State::OnDisk);

    QVector<SheetRow> rows;
    // The baseline is taken before rows() so the remark, which runs after timing, shows the growth
    // caused by holding every row in memory.
    const qint64 before = residentKb();
    print("rows() of the project", milliseconds([&] { rows = store.rows(); }), [&] {
        return QStringLiteral("%1 rows, +%2 MB resident")
            .arg(rows.size())
            .arg((residentKb() - before) / 1024.0, 0, 'f', 1);
    });
    // Each generated item gives three rows: 100 000 items make 300 000 rows.
    QCOMPARE(rows.size(), 3 * items);
    QVector<SheetRow> slice;
    print("first slice of 500 items",
          milliseconds([&] { slice = store.rows(store.currentProject(), 0, 500, 1); }));
    print("a slice of 500 items from the middle", milliseconds([&] {
              // The start is the order of the middle row, row 150 000 of 300 000 with the default
              // count.
              slice = store.rows(store.currentProject(), rows.at(rows.size() / 2).order, 500,
                                 items / 2);
          }));
    QVector<SheetTotal> totals;
    print(withItems("汇总 of %1 rows", 3 * items),
          milliseconds([&] { totals = sheetTotals(rows); }));
    QVector<SheetItem> all;
    print("items() (exact local times)", milliseconds([&] { all = store.items(); }));
    // The items are dropped straight away so they do not stay resident through the later steps.
    all.clear();
    print("changedElsewhere()", milliseconds([&] { store.changedElsewhere(); }));

    // Every row's resultId is collected so clear(ids) names all of them; the rows are then
    // released before the deletion is timed.
    QVector<qint64> ids;
    ids.reserve(rows.size());
    for (const SheetRow &row : qAsConst(rows))
        ids << row.resultId;
    rows.clear();
    qint64 batch = 0;
    print(withItems("清空 of %1 named rows", 3 * items),
          milliseconds([&] { batch = store.clear(ids); }));
    QVERIFY(batch > 0);
    bool restored = false;
    print("undo of it (restore)", milliseconds([&] { restored = store.restore(batch); }));
    QVERIFY(restored);
    // With no ids the whole current project is cleared, and its batch is undone the same way as
    // the named rows.
    print("清空 of the whole project", milliseconds([&] { batch = store.clear(); }));
    print("undo of it (restore)", milliseconds([&] { restored = store.restore(batch); }));
    QVERIFY(restored);
}

void TestStoreBench::projects()
{
    const int items = largeItems();
    // The labels assume the items are split evenly over the 10 generated projects, e.g. 10 000 of
    // 100 000 in 工程2.
    QVERIFY(generateSheet(databasePath(), items, 10));
    SheetStore store(databasePath());
    store.open();
    // A fresh empty project measures what rows() costs when the store is full but the project
    // holds nothing.
    const qint64 empty = store.createProject(QStringLiteral("空工程"));
    const qint64 full = store.projectId(QStringLiteral("工程2"));
    QVector<SheetRow> rows;
    print(withItems("rows() of an empty project in a store of %1 items", items),
          milliseconds([&] { rows = store.rows(empty); }));
    print(withItems("rows() of a project of %1 items in it", items / 10),
          milliseconds([&] { rows = store.rows(full); }),
          [&] { return QStringLiteral("%1 rows").arg(rows.size()); });
    QVector<SheetTotal> totals;
    print(withItems("totals() of a project of %1 items", items / 10),
          milliseconds([&] { totals = store.totals(full); }),
          [&] { return QStringLiteral("%1 lines").arg(totals.size()); });
    QVector<SheetProject> projects;
    print("projects() with their item counts", milliseconds([&] { projects = store.projects(); }),
          [&] { return QStringLiteral("%1 projects").arg(projects.size()); });
    qint64 batch = 0;
    print(withItems("delete a project of %1 items", items / 10),
          milliseconds([&] { batch = store.removeProject(full); }));
    print("undo of it", milliseconds([&] { store.restore(batch); }));
}

void TestStoreBench::migration()
{
    QVERIFY(generateSheet(databasePath(), 10000, 1, 1));
    SheetStore store(databasePath());
    print("open a version-1 file of 10 000 items (copy + migration)",
          milliseconds([&] { store.open(); }));
    QCOMPARE(store.state(), SheetStore::State::OnDisk);
    // A non-empty copy path shows the version-1 file was copied before migrating.
    QVERIFY(!store.migrationCopyPath().isEmpty());
    // 10 000 items at three rows each give 30 000 rows after migration.
    QCOMPARE(store.rows().size(), 30000);
}

// A version-3 file of 100 000 items moved on to 部位, then spread over 1000
// 部位 of 100 items: the changes a take-off makes, each timed once.
void TestStoreBench::sections()
{
    const int items = largeItems();
    QVERIFY(generateSheet(databasePath(), items, 1, 3));
    SheetStore store(databasePath());
    const qint64 before = residentKb();
    print(withItems("open a version-3 file of %1 items (copy + migration)", items),
          milliseconds([&] { store.open(); }), [&] {
              return QStringLiteral("(target 2000 ms) +%1 MB (target 100)")
                  .arg((residentKb() - before) / 1024);
          });
    QCOMPARE(store.state(), SheetStore::State::OnDisk);
    const qint64 project = store.currentProject();
    // With 100 000 items each 部位 gets 100; fewer than 1000 items would give 0, so the floor of 1
    // keeps the slices non-empty.
    const int perSection = qMax(1, items / 1000);
    // Index 0 is the 部位 the items start in; the loop adds 999 more for 1000 in all.
    QVector<qint64> sections{store.currentSection()};
    print("make 999 部位 and spread the items over them", milliseconds([&] {
              for (int s = 1; s < 1000; ++s)
                  sections << store.createSection(project, QStringLiteral("部位%1").arg(s));
              QVector<qint64> ids;
              // An item spans several consecutive rows, so an id is kept only when it differs from
              // the previous one; this relies on an item's rows being adjacent.
              for (const SheetRow &row :
                   store.rows(project, 0, items, 1, SheetStore::RowDetail::Export))
                  if (ids.isEmpty() || ids.constLast() != row.itemId)
                      ids << row.itemId;
              // 部位 s receives ids from s*perSection onwards, e.g. ids 100 to 199 for s = 1; the
              // first slice stays where it was.
              for (int s = 1; s < sections.size(); ++s)
                  store.moveItems(ids.mid(s * perSection, perSection), sections.at(s));
          }));
    // The ids are listed again after the spreading, so the middle item and its neighbour come from
    // the order now stored.
    QVector<qint64> ids;
    for (const SheetRow &row : store.rows(project, 0, items, 1, SheetStore::RowDetail::Export))
        if (ids.isEmpty() || ids.constLast() != row.itemId)
            ids << row.itemId;
    const qint64 middle = ids.at(ids.size() / 2);
    print("move one item up within its 部位", milliseconds([&] {
              // The item just before the middle one in that listing is passed as the third
              // argument.
              QVERIFY(store.moveItems({middle}, store.item(middle).sectionId,
                                      ids.at(ids.size() / 2 - 1)));
          }),
          [] { return QStringLiteral("(target 50 ms)"); });
    print("recalculate one item in place", milliseconds([&] {
              QVERIFY(store.replaceItem(middle, pipeCalculation(QStringLiteral("7"))));
          }),
          [] { return QStringLiteral("(target 50 ms)"); });
    print("add a line to a 部位 in the middle", milliseconds([&] {
              QVERIFY(store.addItem(pipeCalculation(QStringLiteral("8")), sections.at(500)));
          }),
          [] { return QStringLiteral("(target 50 ms)"); });
    // With 100 000 items this takes ids 25 000 to 25 999; for small counts it takes at most half
    // of them.
    const QVector<qint64> thousand = ids.mid(items / 4, qMin(1000, items / 2));
    // Their places are saved before the move, since restorePlaces needs them to put the items
    // back.
    const QVector<SheetPlace> places = store.places(thousand);
    print("move 1000 items to another 部位",
          milliseconds([&] { QVERIFY(store.moveItems(thousand, sections.at(900))); }),
          [] { return QStringLiteral("(target 1000 ms)"); });
    print("undo it (put them back)", milliseconds([&] { QVERIFY(store.restorePlaces(places)); }),
          [] { return QStringLiteral("(target 1000 ms)"); });
}

void TestStoreBench::damagedLargeStore()
{
    const int items = largeItems();
    QVERIFY(generateSheet(databasePath(), items));
    QByteArray bytes = fileBytes(databasePath());
    // 8192 bytes in the middle of the file are overwritten with zeros, leaving the size unchanged.
    bytes.replace(bytes.size() / 2, 8192, QByteArray(8192, '\0'));
    QVERIFY(writeBytes(databasePath(), bytes));
    SheetStore store(databasePath());
    print(withItems("open a damaged file of %1 items (moved aside, carried over)", items),
          milliseconds([&] { store.open(); }),
          [&] { return QStringLiteral("%1 items saved").arg(store.salvagedCount()); });
}

// The test runs without a GUI application object.
QTEST_GUILESS_MAIN(TestStoreBench)
#include "tst_storebench.moc"
