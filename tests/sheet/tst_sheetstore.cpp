/*
 * Tests SheetStore, the SQLite store of calculation items, by building stores on the fixture paths
 * and feeding them pipe and pile calculations from sheetfixtures. Each test then checks items,
 * rows, signals and the file itself. The scalar helper opens its own QSQLITE connection to the
 * same file, so checks see what reached disk and not what the store holds in memory. Undo is
 * exercised through the batch ids that remove and clear return, which are then passed back to
 * restore. Later tests block the file, damage it or give it a newer version before opening, then
 * check the notices, the fallback to memory, and the moving aside of the damaged file.
 */
#include "sheet/model/sheetrow.h"
#include "sheet/model/sheetrowbuilder.h"
#include "sheet/store/sheetstore.h"
#include "sheetfixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

namespace {

// Asks the file directly, beside the store.
QVariant scalar(const QString &path, const QString &sql)
{
    // A connection name of its own keeps this query off the default connection. removeDatabase
    // runs only after the block, once db and query have gone out of scope, so Qt does not warn
    // about a connection still in use.
    const QString name = QStringLiteral("test-scalar");
    QVariant value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            // Only the first column of the first row is read. Statements without a result set,
            // such as CREATE TABLE, still run but leave value null.
            if (query.exec(sql) && query.next())
                value = query.value(0);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return value;
}

// The rows as the window numbers them.
QStringList numbers(const SheetStore &store)
{
    // Each entry is "item-result project", for example "1-2 管道刷油绝热 绝热层体积", built from the numbers
    // SheetRow carries. Tests can then check how rows renumber after deletions.
    QStringList numbers;
    for (const SheetRow &row : store.rows())
        numbers << QStringLiteral("%1-%2 ").arg(row.itemNumber).arg(row.resultNumber) +
                       row.project();
    return numbers;
}

// Every code needs a colon because parts.at(1) is read unconditionally. "pipe:100" becomes
// pipeCalculation("100"), and any prefix other than "pipe" becomes pileCalculation, so "pile:2"
// gives pileCalculation("2").
Calculation byCode(const QString &code)
{
    // "pipe:100" or "pile:2"
    const QStringList parts = code.split(QLatin1Char(':'));
    return parts.at(0) == QLatin1String("pipe") ? pipeCalculation(parts.at(1))
                                                : pileCalculation(parts.at(1));
}

} // namespace

// Qt Test runs the private slots in declaration order and feeds each *_data slot's rows to the
// slot of the same name without the suffix.
class TestSheetStore : public StoreTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void opensOnlyWhenAsked();
    void keepsEverything();
    void manyTitlesReadBack();
    void dedupe_data();
    void dedupe();
    void deletesAndRestores_data();
    void deletesAndRestores();
    void undoesInAnyOrder();
    void clearsAndRestores();
    void recalculatingADeletedItemKeepsItAgain();
    void keepsRemarks();
    void earlierRoundingShownAsNow_data();
    void earlierRoundingShownAsNow();
    void keepsSettings();
    void schemaIsVersioned();
    void newerFileIsLeftAlone();
    void unusablePlaceFallsBackToMemory_data();
    void unusablePlaceFallsBackToMemory();
    void damagedFileIsMovedAside_data();
    void damagedFileIsMovedAside();
    void readingNeverChangesAnything();

private:
};

void TestSheetStore::opensOnlyWhenAsked()
{
    // A store built without a path stays Closed, and reading items() does not open it or create
    // the file.
    SheetStore store;
    QCOMPARE(store.state(), SheetStore::State::Closed);
    QVERIFY(store.items().isEmpty());
    const QString expected = homePath() + QStringLiteral("/data/Calcsheet/calcsheet.sqlite");
    QVERIFY(!QFileInfo::exists(expected));
    // The first calculation opens the file in the data folder both programs share.
    QVERIFY(store.append(pipeCalculation()));
    QCOMPARE(store.state(), SheetStore::State::OnDisk);
    QCOMPARE(store.path(), expected);
    QVERIFY(QFileInfo::exists(expected));
}

void TestSheetStore::keepsEverything()
{
    // Going back one millisecond lets a creation time taken in the same millisecond as this one
    // still pass the >= check below.
    const QDateTime before = QDateTime::currentDateTime().addMSecs(-1);
    {
        // The store is destroyed at the closing brace, so the reopened store can only read what
        // reached the file.
        SheetStore store(databasePath());
        QSignalSpy added(&store, &SheetStore::itemAdded);
        QVERIFY(store.append(pipeCalculation()));
        QCOMPARE(added.count(), 1);
        // itemAdded carries the SheetItem as a QVariant that already has ids from the file: a
        // positive item id and an id on each of the three results.
        const SheetItem item = added.at(0).at(0).value<SheetItem>();
        QVERIFY(item.id > 0);
        QCOMPARE(item.results.size(), 3);
        QVERIFY(item.results.at(2).id > 0);
    }
    SheetStore reopened(databasePath());
    // open() is needed here because, as opensOnlyWhenAsked shows, reading alone leaves a store
    // Closed and empty.
    reopened.open();
    const QVector<SheetItem> items = reopened.items();
    QCOMPARE(items.size(), 1);
    const SheetItem &item = items.at(0);
    const Calculation expected = pipeCalculation();
    QVERIFY(item.created >= before && item.created <= QDateTime::currentDateTime());
    // The creation time comes back as local time, not UTC.
    QCOMPARE(item.created.timeSpec(), Qt::LocalTime);
    QCOMPARE(item.kindId, expected.kindId);
    QCOMPARE(item.kindTitle, expected.kindTitle);
    QCOMPARE(item.inputSymbols, expected.inputSymbols);
    QCOMPARE(item.inputTexts, expected.inputTexts);
    QCOMPARE(item.results.size(), int(expected.results.size()));
    for (int i = 0; i < item.results.size(); ++i) {
        const SheetResult &kept = item.results.at(i);
        const ResultLine &line = expected.results.at(size_t(i));
        // Positions run from 0 in the calculation's order. The remark is empty because none was
        // set.
        QCOMPARE(kept.position, i);
        QCOMPARE(kept.caption, line.caption);
        QCOMPARE(kept.unit, line.unit);
        QCOMPARE(kept.value, line.value);
        QCOMPARE(kept.text, line.text);
        QCOMPARE(kept.symbolic, line.symbolic);
        QCOMPARE(kept.substituted, line.substituted);
        QCOMPARE(kept.spreadsheet, line.spreadsheet);
        QCOMPARE(kept.remark, QString());
    }
}

// Titles, captions and units repeat over many rows, and a read decodes each
// once: more of them than it holds at a time, of one length, must each come
// back as written.
void TestSheetStore::manyTitlesReadBack()
{
    SheetStore store(databasePath());
    QVector<Calculation> kept;
    // Titles cycle mod 47, captions mod 53 and units mod 41, all zero-padded to two digits so
    // every string of a kind has the same length. For example, n=50 gives title 管道03, the same as
    // n=3, and n=0 with at=2 gives caption 面积02.
    for (int n = 0; n < 90; ++n) {
        Calculation calculation = pipeCalculation(QString::number(100 + n));
        calculation.kindTitle = QStringLiteral("管道%1").arg(n % 47, 2, 10, QLatin1Char('0'));
        for (size_t at = 0; at < calculation.results.size(); ++at) {
            ResultLine &line = calculation.results[at];
            line.caption =
                QStringLiteral("面积%1").arg((n * 3 + int(at)) % 53, 2, 10, QLatin1Char('0'));
            line.unit = QStringLiteral("u%1").arg((n + int(at)) % 41, 2, 10, QLatin1Char('0'));
        }
        QVERIFY(store.append(calculation));
        kept << calculation;
    }
    const QVector<SheetRow> rows = store.rows();
    // Each pipe calculation gives three rows, so 90 items give 270 rows. They come in append
    // order, which is why row at belongs to item at/3 and to result at%3.
    QCOMPARE(rows.size(), kept.size() * 3);
    for (int at = 0; at < rows.size(); ++at) {
        const Calculation &calculation = kept.at(at / 3);
        const ResultLine &line = calculation.results.at(size_t(at % 3));
        QCOMPARE(rows.at(at).kindTitle, calculation.kindTitle);
        QCOMPARE(rows.at(at).unit, line.unit);
        // The row caption is derived through plainCaption from caption and unit, so it is compared
        // in that form and not as stored.
        QCOMPARE(rows.at(at).caption, SheetRow::plainCaption(line.caption, line.unit));
    }
}

void TestSheetStore::dedupe_data()
{
    // These rows expect a repeat to be dropped when it directly follows the same calculation. It
    // is kept when another calculation came between, as in "back to an earlier one", or when the
    // kind differs.
    QTest::addColumn<QStringList>("handedIn");
    QTest::addColumn<QStringList>("kept");
    QTest::newRow("same inputs twice")
        << QStringList{"pipe:100", "pipe:100"} << QStringList{"pipe:100"};
    QTest::newRow("changed input")
        << QStringList{"pipe:100", "pipe:120"} << QStringList{"pipe:100", "pipe:120"};
    QTest::newRow("other kind") << QStringList{"pipe:2", "pile:2"}
                                << QStringList{"pipe:2", "pile:2"};
    QTest::newRow("back to an earlier one") << QStringList{"pipe:100", "pipe:120", "pipe:100"}
                                            << QStringList{"pipe:100", "pipe:120", "pipe:100"};
}

void TestSheetStore::dedupe()
{
    QFETCH(QStringList, handedIn);
    QFETCH(QStringList, kept);
    SheetStore store(databasePath());
    // append's result is left unchecked, since only the items that remain afterwards matter here.
    for (const QString &code : handedIn)
        store.append(byCode(code));
    QStringList found;
    // Rebuilds each kept item's code: the pipe's argument is read back from inputTexts index 2 and
    // the pile's from index 0.
    for (const SheetItem &item : store.items())
        found << (item.kindId == QLatin1String("pipe") ? QStringLiteral("pipe:")
                                                       : QStringLiteral("pile:")) +
                     (item.kindId == QLatin1String("pipe") ? item.inputTexts.at(2)
                                                           : item.inputTexts.at(0));
    QCOMPARE(found, kept);
}

void TestSheetStore::deletesAndRestores_data()
{
    // Rows before: 1-1..1-3 the pipe, 2-1..2-4 the pile.
    QTest::addColumn<QList<int>>("deleted");
    // Indices count across both items. Rows 0-2 are the pipe's (外表面积 of the pipe, 绝热层外表面积, 绝热层体积)
    // and rows 3-6 are the pile's four.
    QTest::addColumn<QStringList>("remaining");
    // Removing row 1 leaves the pipe's other two rows, renumbered 1-1 and 1-2 with no gap.
    QTest::newRow("middle result") << QList<int>{1}
                                   << QStringList{"1-1 管道刷油绝热 管道外表面积",
                                                  "1-2 管道刷油绝热 绝热层体积",
                                                  "2-1 矩形桩 桩长度",
                                                  "2-2 矩形桩 桩体积",
                                                  "2-3 矩形桩 截面面积",
                                                  "2-4 矩形桩 土方体积"};
    // Hiding all three of the pipe's rows removes item 1 from view, so the pile moves up to number
    // 1.
    QTest::newRow("whole first item") << QList<int>{0, 1, 2}
                                      << QStringList{"1-1 矩形桩 桩长度", "1-2 矩形桩 桩体积",
                                                     "1-3 矩形桩 截面面积", "1-4 矩形桩 土方体积"};
    // Rows 2, 3 and 6 take the pipe's last row and the pile's first and last. The pile's remaining
    // 桩体积 then becomes 2-1.
    QTest::newRow("rows of both items")
        << QList<int>{2, 3, 6}
        << QStringList{"1-1 管道刷油绝热 管道外表面积", "1-2 管道刷油绝热 绝热层外表面积",
                       "2-1 矩形桩 桩体积", "2-2 矩形桩 截面面积"};
}

void TestSheetStore::deletesAndRestores()
{
    QFETCH(QList<int>, deleted);
    QFETCH(QStringList, remaining);
    SheetStore store(databasePath());
    store.append(pipeCalculation());
    store.append(pileCalculation());
    const QStringList all = numbers(store);
    // remove takes result ids, not row positions, so the indices are mapped through
    // SheetRowBuilder::rowsOf over the same items.
    const QVector<SheetRow> rows = SheetRowBuilder::rowsOf(store.items());
    QVector<qint64> ids;
    for (int row : deleted)
        ids << rows.at(row).resultId;

    QSignalSpy changed(&store, &SheetStore::itemsChanged);
    // Several ids in one remove form one batch and emit itemsChanged once.
    const qint64 batch = store.remove(ids);
    QVERIFY(batch > 0);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(numbers(store), remaining);
    // Hidden, not gone: the rows stay in the file until restored.
    QCOMPARE(scalar(databasePath(), QStringLiteral("SELECT count(*) FROM result")).toInt(), 7);
    // Ids that are already hidden make no new batch, so remove returns 0.
    QCOMPARE(store.remove(ids), qint64(0));

    QVERIFY(store.restore(batch));
    QCOMPARE(changed.count(), 2);
    QCOMPARE(numbers(store), all);
    // A batch restores once; restoring it a second time returns false.
    QVERIFY(!store.restore(batch));
}

void TestSheetStore::undoesInAnyOrder()
{
    SheetStore store(databasePath());
    store.append(pipeCalculation());
    const QVector<SheetRow> rows = SheetRowBuilder::rowsOf(store.items());
    const qint64 first = store.remove({rows.at(0).resultId});
    const qint64 second = store.remove({rows.at(2).resultId});
    // Batch ids grow with each removal.
    QVERIFY(first > 0 && second > first);
    // Only the pipe's middle row remains, and it is renumbered 1-1.
    QCOMPARE(numbers(store), QStringList{"1-1 管道刷油绝热 绝热层外表面积"});
    // Restoring the later batch first brings back only 绝热层体积, leaving the first removal hidden.
    QVERIFY(store.restore(second));
    QCOMPARE(numbers(store),
             (QStringList{"1-1 管道刷油绝热 绝热层外表面积", "1-2 管道刷油绝热 绝热层体积"}));
    QVERIFY(store.restore(first));
    QCOMPARE(numbers(store).size(), 3);
}

void TestSheetStore::clearsAndRestores()
{
    SheetStore store(databasePath());
    // Clearing an empty store makes no batch and returns 0.
    QCOMPARE(store.clear(), qint64(0));
    store.append(pipeCalculation());
    store.append(pileCalculation());
    const QVector<SheetRow> rows = SheetRowBuilder::rowsOf(store.items());
    const qint64 earlier = store.remove({rows.at(0).resultId});
    // clear takes only the six rows still visible; row 0 already belongs to batch earlier.
    const qint64 cleared = store.clear();
    QVERIFY(cleared > earlier);
    QVERIFY(store.items().isEmpty());
    QCOMPARE(store.clear(), qint64(0));
    // Undoing the clear brings back what it cleared, not the earlier deletion.
    QVERIFY(store.restore(cleared));
    // 6 is the 7 rows minus the one removed before the clear.
    QCOMPARE(numbers(store).size(), 6);
    QVERIFY(store.restore(earlier));
    QCOMPARE(numbers(store).size(), 7);
}

void TestSheetStore::recalculatingADeletedItemKeepsItAgain()
{
    SheetStore store(databasePath());
    // After clear hides the first item, the same calculation is not dropped as a repeat of it, so
    // one visible item results.
    QVERIFY(store.append(pipeCalculation()));
    QVERIFY(store.clear() > 0);
    QVERIFY(store.append(pipeCalculation()));
    QCOMPARE(store.items().size(), 1);
}

// A remark typed on any row of an item is the item's 备注, on each of its rows.
void TestSheetStore::keepsRemarks()
{
    qint64 itemId = 0;
    {
        SheetStore store(databasePath());
        store.append(pipeCalculation());
        itemId = store.items().at(0).id;
        // The remark is set through the id of the item's second result.
        const qint64 id = store.items().at(0).results.at(1).id;
        QSignalSpy changed(&store, &SheetStore::itemRemarkChanged);
        // The text mixes a comma and double quotes, so quoting is exercised on the way through the
        // file.
        QVERIFY(store.setRemark(id, QStringLiteral("一层, \"东\"侧")));
        QCOMPARE(changed.count(), 1);
        // The signal carries the id of the owning item, not the id of the result.
        QCOMPARE(changed.at(0).at(0).toLongLong(), itemId);
        // An id 1000 past a real one is expected to match no result: setRemark returns false and
        // no signal is emitted.
        QVERIFY(!store.setRemark(id + 1000, QStringLiteral("无此行")));
        QCOMPARE(changed.count(), 1);
    }
    SheetStore reopened(databasePath());
    reopened.open();
    const SheetItem item = reopened.items().at(0);
    for (const SheetResult &result : item.results)
        QCOMPARE(result.remark, QStringLiteral("一层, \"东\"侧"));
    // item(id) looks up a single item, and its own remark matches the remark on its rows.
    QCOMPARE(reopened.item(itemId).remark, QStringLiteral("一层, \"东\"侧"));
}

void TestSheetStore::keepsSettings()
{
    // The length is given explicitly so the zero byte is kept. The value must round-trip as bytes,
    // not as a C string or text.
    const QByteArray geometry("\x01\x02\x00\xff", 4);
    {
        SheetStore store(databasePath());
        QVERIFY(store.setSetting(QStringLiteral("window-geometry"), geometry));
    }
    SheetStore reopened(databasePath());
    reopened.open();
    QCOMPARE(reopened.setting(QStringLiteral("window-geometry")), geometry);
    // A key never set reads back as an empty QByteArray.
    QCOMPARE(reopened.setting(QStringLiteral("unknown")), QByteArray());
}

void TestSheetStore::schemaIsVersioned()
{
    {
        SheetStore store(databasePath());
        store.open();
        QCOMPARE(store.state(), SheetStore::State::OnDisk);
    }
    // The store writes SchemaVersion into SQLite's user_version. The WAL journal mode is recorded
    // in the file, so the separate connection sees it too.
    QCOMPARE(scalar(databasePath(), QStringLiteral("PRAGMA user_version")).toInt(),
             SheetStore::SchemaVersion);
    // Pins the number, so any change of schema version also has to change this test.
    QCOMPARE(SheetStore::SchemaVersion, 4);
    QCOMPARE(scalar(databasePath(), QStringLiteral("PRAGMA journal_mode")).toString(),
             QStringLiteral("wal"));
}

void TestSheetStore::newerFileIsLeftAlone()
{
    const int newer = SheetStore::SchemaVersion + 1;
    // Gives the file a user_version above the store's. The assignment returns no row, so scalar
    // yields null.
    QVERIFY(scalar(databasePath(), QStringLiteral("PRAGMA user_version = %1").arg(newer)).isNull());
    scalar(databasePath(), QStringLiteral("CREATE TABLE future (x)"));
    QCOMPARE(scalar(databasePath(), QStringLiteral("PRAGMA user_version")).toInt(), newer);
    // These bytes are captured to show that opening writes nothing to the newer file.
    const QByteArray before = fileBytes(databasePath());

    SheetStore store(databasePath());
    QSignalSpy notices(&store, &SheetStore::notice);
    store.open();
    // The store falls back to memory and still takes calculations.
    QVERIFY(store.isMemoryOnly());
    QVERIFY(store.append(pipeCalculation()));
    QVERIFY(store.append(pileCalculation()));
    QCOMPARE(store.items().size(), 2);
    // Exactly one NewerVersion notice is raised, naming the file, and nothing is moved aside.
    QCOMPARE(notices.count(), 1);
    QCOMPARE(notices.at(0).at(0).value<SheetStore::Notice>(), SheetStore::Notice::NewerVersion);
    QCOMPARE(notices.at(0).at(1).toString(), databasePath());
    QCOMPARE(fileBytes(databasePath()), before);
    QVERIFY(store.movedAsidePath().isEmpty());
}

void TestSheetStore::unusablePlaceFallsBackToMemory_data()
{
    QTest::addColumn<QString>("relativePath");
    QTest::addColumn<QString>("blocker");
    // A plain file named "blocked" stands where the database's folder has to be.
    QTest::newRow("folder is a file") << "blocked/calcsheet.sqlite"
                                      << "blocked";
    // The trailing slash selects mkpath below, so a directory takes the database file's own name.
    QTest::newRow("file is a folder") << "calcsheet.sqlite"
                                      << "calcsheet.sqlite/";
}

void TestSheetStore::unusablePlaceFallsBackToMemory()
{
    QFETCH(QString, relativePath);
    QFETCH(QString, blocker);
    const QString root = homePath() + QLatin1Char('/');
    if (blocker.endsWith(QLatin1Char('/')))
        QVERIFY(QDir().mkpath(root + blocker));
    else
        QVERIFY(writeBytes(root + blocker, "not a folder"));

    SheetStore store(root + relativePath);
    QSignalSpy notices(&store, &SheetStore::notice);
    // append still succeeds and moves the store to memory. The clear and restore after it also
    // work there.
    QVERIFY(store.append(pipeCalculation()));
    QVERIFY(store.isMemoryOnly());
    QVERIFY(store.append(pileCalculation()));
    QCOMPARE(numbers(store).size(), 7);
    const qint64 batch = store.clear();
    QVERIFY(batch > 0);
    QVERIFY(store.restore(batch));
    // One Unavailable notice is raised, however many operations follow.
    QCOMPARE(notices.count(), 1);
    QCOMPARE(notices.at(0).at(0).value<SheetStore::Notice>(), SheetStore::Notice::Unavailable);
}

void TestSheetStore::damagedFileIsMovedAside_data()
{
    // damage picks how the file is spoiled, companions writes -wal and -shm files beside it, and
    // namesTaken creates the moved-aside names in advance.
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("companions");
    QTest::addColumn<bool>("namesTaken");
    QTest::newRow("random bytes") << "random" << false << false;
    QTest::newRow("random bytes with companions") << "random" << true << false;
    QTest::newRow("short file") << "short" << false << false;
    QTest::newRow("truncated database") << "truncated" << false << false;
    QTest::newRow("pages overwritten") << "overwritten" << false << false;
    // A valid SQLite file that holds only a table the store does not know.
    QTest::newRow("foreign tables") << "foreign" << false << false;
    QTest::newRow("damaged names already taken") << "random" << false << true;
}

void TestSheetStore::damagedFileIsMovedAside()
{
    QFETCH(QString, damage);
    QFETCH(bool, companions);
    QFETCH(bool, namesTaken);
    const QString path = databasePath();
    if (damage == QLatin1String("random")) {
        // 64 KiB from a generator seeded with 7, so each run writes the same bytes. fillRange
        // writes size/4 = 16384 words, which cover every byte.
        QByteArray bytes(64 * 1024, Qt::Uninitialized);
        QRandomGenerator generator(7);
        generator.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
        QVERIFY(writeBytes(path, bytes));
    } else if (damage == QLatin1String("short")) {
        // Ten bytes, shorter than SQLite's 100-byte header.
        QVERIFY(writeBytes(path, "SQLite for"));
    } else if (damage == QLatin1String("truncated") || damage == QLatin1String("overwritten")) {
        {
            // 200 calculations with distinct inputs, so none is dropped as a repeat, grow the file
            // past 64 KiB. The store closes at the brace before the bytes are read.
            SheetStore store(path);
            for (int i = 0; i < 200; ++i)
                QVERIFY(store.append(pipeCalculation(QString::number(i))));
        }
        QByteArray whole = fileBytes(path);
        QVERIFY(whole.size() > 64 * 1024);
        if (damage == QLatin1String("truncated"))
            whole.truncate(whole.size() / 2);
        else // header and schema intact: only a check of every page finds it
            whole.replace(whole.size() / 2, 8192, QByteArray(8192, '\x5a'));
        QVERIFY(writeBytes(path, whole));
    } else {
        // scalar opening the missing path through QSQLITE creates the file that holds this one
        // table.
        scalar(path, QStringLiteral("CREATE TABLE accounts (name, balance)"));
    }
    if (companions) {
        QVERIFY(writeBytes(path + QStringLiteral("-wal"), "wal bytes"));
        QVERIFY(writeBytes(path + QStringLiteral("-shm"), "shm bytes"));
    }
    QStringList taken;
    if (namesTaken) {
        // Names for this second and the next two, in the form the store uses. The store must pick
        // a name other than these and leave their bytes alone.
        const QDateTime now = QDateTime::currentDateTime();
        for (int s = 0; s < 3; ++s) {
            taken << path + QStringLiteral(".damaged-") +
                         now.addSecs(s).toString(QStringLiteral("yyyyMMdd-HHmmss"));
            QVERIFY(writeBytes(taken.last(), "earlier damaged file"));
        }
    }
    // Taken just before opening, to compare against the moved-aside file.
    const QByteArray damaged = fileBytes(path);

    SheetStore store(path);
    QSignalSpy notices(&store, &SheetStore::notice);
    store.open();
    // After moving the file aside, the store is back on disk with a fresh file instead of falling
    // back to memory.
    QCOMPARE(store.state(), SheetStore::State::OnDisk);
    QCOMPARE(notices.count(), 1);
    QCOMPARE(notices.at(0).at(0).value<SheetStore::Notice>(), SheetStore::Notice::MovedAside);
    const QString moved = store.movedAsidePath();
    QCOMPARE(notices.at(0).at(1).toString(), moved);
    QVERIFY(moved.startsWith(path + QStringLiteral(".damaged-")));
    QCOMPARE(fileBytes(moved), damaged);
    for (const QString &name : taken) {
        QVERIFY(name != moved);
        QCOMPARE(fileBytes(name), QByteArray("earlier damaged file"));
    }
    if (companions) {
        // The companion files move with it, under the moved name plus their own suffixes.
        QCOMPARE(fileBytes(moved + QStringLiteral("-wal")), QByteArray("wal bytes"));
        QCOMPARE(fileBytes(moved + QStringLiteral("-shm")), QByteArray("shm bytes"));
    }

    // A fresh 计算书 works and is not reported again.
    QVERIFY(store.append(pileCalculation()));
    // Created after the first append, so it counts only notices that come later.
    QSignalSpy laterNotices(&store, &SheetStore::notice);
    QVERIFY(store.append(pipeCalculation()));
    QCOMPARE(laterNotices.count(), 0);
    SheetStore reopened(path);
    QSignalSpy reopenedNotices(&reopened, &SheetStore::notice);
    reopened.open();
    // What could be read from the damaged file was carried over beside them.
    QCOMPARE(reopened.items().size(), store.salvagedCount() + 2);
    QCOMPARE(reopenedNotices.count(), 0);
}

void TestSheetStore::readingNeverChangesAnything()
{
    const QString missing = homePath() + QStringLiteral("/missing/calcsheet.sqlite");
    // openForReading on a path that does not exist succeeds, returns no items and creates no
    // folder.
    SheetStore absent(missing);
    QString error;
    QVERIFY(absent.openForReading(&error));
    QVERIFY(absent.items().isEmpty());
    QVERIFY(!QFileInfo::exists(QFileInfo(missing).absolutePath()));

    QVERIFY(writeBytes(databasePath(), "definitely not a database"));
    SheetStore damaged(databasePath());
    QSignalSpy notices(&damaged, &SheetStore::notice);
    // Nothing can be read from it, and it says so.
    QVERIFY(damaged.openForReading(&error));
    QVERIFY(damaged.isPartial());
    QVERIFY(!error.isEmpty());
    QVERIFY(damaged.rows().isEmpty());
    QCOMPARE(notices.count(), 0);
    QCOMPARE(fileBytes(databasePath()), QByteArray("definitely not a database"));
    // No companion or moved-aside file appears next to the damaged one.
    QCOMPARE(QDir(homePath()).entryList(QDir::Files), QStringList{"calcsheet.sqlite"});
}

void TestSheetStore::earlierRoundingShownAsNow_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("shown");

    // kept is the text an earlier rounding stored from the double's own value; shown is how rows
    // round it now. As a double 0.075 lies just below the half, so it kept 0.07, while the row
    // shows 0.08.
    QTest::newRow("half a hundredth kept rounded down") << 0.075 << "0.07"
                                                        << "0.08";
    // These rows expect the product to lie just below 2.695 as a double, so the earlier text reads
    // 2.69 and the row shows 2.70.
    QTest::newRow("22 x 0.35 x 0.35") << 22 * 0.35 * 0.35 << "2.69"
                                      << "2.70";
    // A negative half rounds away from zero: -1.005 is shown as -1.01.
    QTest::newRow("a negative half") << -1.005 << "-1.00"
                                     << "-1.01";
    // With no half in the figure, both ways agree and the kept text is shown.
    QTest::newRow("no half: the text as kept") << 4.3931 << "4.39"
                                               << "4.39";
}

// A figure an earlier version kept by the double's own value is shown as it
// is rounded now, in the rows every window, copy and export reads.
void TestSheetStore::earlierRoundingShownAsNow()
{
    QFETCH(double, value);
    QFETCH(QString, kept);
    QFETCH(QString, shown);

    SheetStore store(databasePath());
    store.open();
    Calculation calculation = pipeCalculation();
    // Cutting the results to one makes row 0 the figure under test. Its text is set by hand, as an
    // earlier version would have stored it.
    calculation.results.resize(1);
    calculation.results.front().value = value;
    calculation.results.front().text = kept;
    QVERIFY(store.append(calculation));
    // The file keeps the old text; only the quantity shown in the rows changes.
    QCOMPARE(scalar(databasePath(), QStringLiteral("SELECT text FROM result")).toString(), kept);
    QCOMPARE(store.rows().value(0).quantity, shown);
}

// Runs the tests without a GUI application. The moc include is needed because Q_OBJECT is declared
// in this .cpp.
QTEST_GUILESS_MAIN(TestSheetStore)
#include "tst_sheetstore.moc"
