// Opening a 计算书 that is damaged or lies in a folder that cannot be
// written: what can be read is never hidden, and nothing is overwritten.

#include "sheet/store/sheetstore.h"
#include "sheetfixtures.h"
#include "sheetgenerator.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

namespace {

const int PageSize = 4096;

// "length: the three result texts" of each item, which the generator makes unique.
QMap<QString, QString> contents(const QVector<SheetItem> &items)
{
    QMap<QString, QString> found;
    for (const SheetItem &item : items) {
        QStringList texts;
        for (const SheetResult &result : item.results)
            texts << result.text + QLatin1Char(' ') + result.substituted;
        found.insert(item.inputTexts.value(2), texts.join(QLatin1Char('|')));
    }
    return found;
}

QByteArray damaged(const QByteArray &whole, const QString &damage)
{
    QByteArray bytes = whole;
    const int pages = bytes.size() / PageSize;
    if (damage.startsWith(QLatin1String("truncated "))) {
        bytes.truncate(int(bytes.size() * damage.section(QLatin1Char(' '), 1).toDouble()));
    } else if (damage == QLatin1String("first page only")) {
        bytes.truncate(PageSize);
    } else if (damage == QLatin1String("pages zeroed in the middle")) {
        bytes.replace(pages / 2 * PageSize, 3 * PageSize, QByteArray(3 * PageSize, '\0'));
    } else if (damage == QLatin1String("page zeroed near the end")) {
        bytes.replace((pages - 3) * PageSize, PageSize, QByteArray(PageSize, '\0'));
    } else if (damage == QLatin1String("garbage bytes")) {
        QRandomGenerator generator(11);
        generator.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    }
    return bytes;
}

// Zeroes the root page of a table (or index), as damage to that page alone.
bool zeroRootPage(const QString &path, const QString &table)
{
    int root = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "pages");
        db.setDatabaseName(path);
        db.open();
        QSqlQuery query(db);
        query.prepare(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?"));
        query.addBindValue(table);
        if (query.exec() && query.next())
            root = query.value(0).toInt();
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("pages"));
    if (root < 2)
        return false;
    QByteArray bytes = fileBytes(path);
    bytes.replace((root - 1) * PageSize, PageSize, QByteArray(PageSize, '\0'));
    return writeBytes(path, bytes);
}

// The rows shown per project name, "name: lengths".
QStringList shownByProject(SheetStore &store)
{
    QStringList lines;
    for (const SheetProject &project : store.projects(false)) {
        QStringList lengths;
        for (const SheetRow &row : store.rows(project.id))
            if (row.resultNumber == 1)
                lengths << row.inputs.section(QLatin1Char('='), -1);
        lines << project.name + QStringLiteral(": ") + lengths.join(QLatin1Char(','));
    }
    return lines;
}

// A database of another program, without any of the store's tables.
QByteArray foreignDatabase(const QString &folder)
{
    const QString path = folder + QStringLiteral("/foreign.sqlite");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "foreign");
        db.setDatabaseName(path);
        db.open();
        QSqlQuery(db).exec(QStringLiteral("CREATE TABLE accounts (name, balance)"));
        QSqlQuery(db).exec(QStringLiteral("INSERT INTO accounts VALUES ('a', 1)"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
    const QByteArray bytes = fileBytes(path);
    QFile::remove(path);
    return bytes;
}

} // namespace

class TestSheetRecovery : public StoreTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void damagedFileGivesUpWhatCanBeRead_data();
    void damagedFileGivesUpWhatCanBeRead();
    void readOnlyFolderShowsTheStore_data();
    void readOnlyFolderShowsTheStore();
    void carriedItemsNeverLandInADeletedProject_data();
    void carriedItemsNeverLandInADeletedProject();
    void killedCarryOverLosesNothing_data();
    void killedCarryOverLosesNothing();

private:
    QString m_mounted;
};

void TestSheetRecovery::cleanup()
{
    SheetStore::setFolderCheckForTesting(nullptr);
    if (!m_mounted.isEmpty())
        QProcess::execute(QStringLiteral("umount"), {m_mounted});
    m_mounted.clear();
    StoreTestCase::cleanup();
}

void TestSheetRecovery::damagedFileGivesUpWhatCanBeRead_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("someSaved");
    QTest::newRow("truncated at a quarter") << "truncated 0.25" << true;
    QTest::newRow("truncated at a half") << "truncated 0.5" << true;
    QTest::newRow("truncated at nine tenths, mid-page") << "truncated 0.9001" << true;
    QTest::newRow("first page only") << "first page only" << false;
    QTest::newRow("pages zeroed in the middle") << "pages zeroed in the middle" << true;
    QTest::newRow("page zeroed near the end") << "page zeroed near the end" << true;
    QTest::newRow("foreign database") << "foreign" << false;
    QTest::newRow("garbage bytes") << "garbage bytes" << false;
}

void TestSheetRecovery::damagedFileGivesUpWhatCanBeRead()
{
    QFETCH(QString, damage);
    QFETCH(bool, someSaved);
    const QString path = databasePath();
    QMap<QString, QString> original;
    if (damage == QLatin1String("foreign")) {
        QVERIFY(writeBytes(path, foreignDatabase(homePath())));
    } else {
        QVERIFY(generateSheet(path, 600));
        {
            SheetStore store(path);
            store.open();
            original = contents(store.items());
        }
        QCOMPARE(original.size(), 600);
        QVERIFY(!QFileInfo::exists(path + QStringLiteral("-wal")));
        QVERIFY(writeBytes(path, damaged(fileBytes(path), damage)));
    }
    const QByteArray bytes = fileBytes(path);

    // Read only, as the command line does: what can be read, and the damage named.
    SheetStore reader(path);
    QString error;
    QVERIFY(reader.openForReading(&error));
    QVERIFY(reader.isPartial());
    QVERIFY(!error.isEmpty());
    QCOMPARE(reader.lastError(), error);
    const QVector<SheetItem> readItems = reader.items();
    const QMap<QString, QString> read = contents(readItems);
    int results = 0;
    for (const SheetItem &item : readItems)
        results += item.results.size();
    QCOMPARE(reader.rows().size(), results);
    QCOMPARE(fileBytes(path), bytes);
    // Besides the log's side files, which any reader of the file makes.
    QStringList files = QDir(homePath()).entryList(QDir::Files);
    files = files.filter(QRegularExpression(QStringLiteral("^(?!.*-(wal|shm)$)")));
    QCOMPARE(files, QStringList{"calcsheet.sqlite"});

    // Opened to work in: moved aside whole, what can be read carried over.
    SheetStore store(path);
    QSignalSpy notices(&store, &SheetStore::notice);
    store.open();
    QCOMPARE(store.state(), SheetStore::State::OnDisk);
    QCOMPARE(notices.count(), 1);
    QCOMPARE(notices.at(0).at(0).value<SheetStore::Notice>(), SheetStore::Notice::MovedAside);
    QCOMPARE(fileBytes(store.movedAsidePath()), bytes);
    const QMap<QString, QString> saved = contents(store.items());
    QCOMPARE(store.salvagedCount(), saved.size());
    QCOMPARE(saved, read);
    QCOMPARE(saved.isEmpty(), !someSaved);
    qInfo("%d of %d items saved", int(saved.size()), int(original.size()));
    // Each row as it was (an item may have lost a row to the damage).
    for (auto item = saved.cbegin(); item != saved.cend(); ++item) {
        const QStringList kept = original.value(item.key()).split(QLatin1Char('|'));
        for (const QString &row : item.value().split(QLatin1Char('|')))
            QVERIFY2(kept.contains(row), qPrintable(row));
    }
    // Still in their order, and numbered as they were kept.
    QStringList order;
    for (const SheetItem &item : store.items())
        order << item.inputTexts.at(2);
    QStringList sorted = order;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
    QCOMPARE(order, sorted);
    QVERIFY(store.append(pileCalculation()));
}

void TestSheetRecovery::readOnlyFolderShowsTheStore_data()
{
    QTest::addColumn<bool>("mount");
    QTest::addColumn<int>("version");
    QTest::newRow("folder check says no") << false << int(SheetStore::SchemaVersion);
    QTest::newRow("folder check says no, version 1 file") << false << 1;
    QTest::newRow("read-only mount") << true << int(SheetStore::SchemaVersion);
}

// As root, permissions do not stop a write: the folder is either mounted
// read-only (where this machine allows mounting) or reported unwritable by
// the store's folder check.
void TestSheetRecovery::readOnlyFolderShowsTheStore()
{
    QFETCH(bool, mount);
    QFETCH(int, version);
    const QString folder = homePath() + QStringLiteral("/readonly");
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/calcsheet.sqlite");
    QVERIFY(generateSheet(path, 200, 1, version));
    if (mount) {
        if (QProcess::execute(QStringLiteral("mount"),
                              {QStringLiteral("--bind"), folder, folder}) != 0)
            QSKIP("this machine cannot mount a folder read-only");
        m_mounted = folder;
        QCOMPARE(
            QProcess::execute(QStringLiteral("mount"),
                              {QStringLiteral("-o"), QStringLiteral("remount,bind,ro"), folder}),
            0);
    } else {
        SheetStore::setFolderCheckForTesting(
            [folder](const QString &asked) { return asked != folder; });
    }
    const QByteArray before = fileBytes(path);

    SheetStore store(path);
    QSignalSpy notices(&store, &SheetStore::notice);
    QSignalSpy pending(&store, &SheetStore::pendingChanged);
    store.open();
    QCOMPARE(store.state(), SheetStore::State::ReadOnlyFolder);
    QCOMPARE(store.rows().size(), 600);
    QCOMPARE(store.projects().size(), 1);
    QCOMPARE(store.currentProjectName(), QStringLiteral("未命名工程"));
    QCOMPARE(notices.count(), 1);
    QCOMPARE(notices.at(0).at(0).value<SheetStore::Notice>(), SheetStore::Notice::ReadOnly);

    // New calculations wait in memory, in order; the notice is not repeated.
    QVERIFY(!store.append(pipeCalculation(QStringLiteral("1000"))));
    QVERIFY(!store.append(pileCalculation()));
    QCOMPARE(store.pendingCount(), 2);
    QCOMPARE(pending.count(), 2);
    QCOMPARE(pending.at(1).at(0).toInt(), 2);
    QVERIFY(!store.pendingReason().isEmpty());
    QVERIFY(!store.retryPending());
    QCOMPARE(store.pendingCount(), 2);
    QCOMPARE(notices.count(), 1);
    QCOMPARE(fileBytes(path), before);

    // The command line reads it too.
    SheetStore reader(path);
    QString error;
    QVERIFY2(reader.openForReading(&error), qPrintable(error));
    QVERIFY(!reader.isPartial());
    QCOMPARE(reader.rows().size(), 600);

    // Writable again: what waited is written, in order, when asked.
    if (mount)
        QCOMPARE(
            QProcess::execute(QStringLiteral("mount"),
                              {QStringLiteral("-o"), QStringLiteral("remount,bind,rw"), folder}),
            0);
    SheetStore::setFolderCheckForTesting(nullptr);
    QVERIFY(store.retryPending());
    QCOMPARE(store.state(), SheetStore::State::OnDisk);
    QCOMPARE(store.pendingCount(), 0);
    QCOMPARE(pending.constLast().at(0).toInt(), 0);
    const QVector<SheetItem> items = store.items();
    QCOMPARE(items.size(), 202);
    QCOMPARE(items.at(200).inputTexts.at(2), QStringLiteral("1000"));
    QCOMPARE(items.at(201).kindId, QStringLiteral("rectangular-pile"));
}

void TestSheetRecovery::carriedItemsNeverLandInADeletedProject_data()
{
    QTest::addColumn<QString>("damagedTable");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("deletedMayShow");
    // Project 1 deleted with its item; 二号楼 holds two items, one row of
    // the second deleted. Its own project cannot be read: the items go to a
    // live project named for the recovery, the deleted ones stay hidden.
    QTest::newRow("the projects' page")
        << "project" << QStringList{"未命名工程: ", "恢复的计算: 2,3"} << 2 << 5 << false;
    // The list of deleted rows cannot be read: they come back, and the
    // notice says they may have.
    QTest::newRow("the deleted rows' page")
        << "hidden" << QStringList{"二号楼: 2,3"} << 2 << 6 << true;
}

void TestSheetRecovery::carriedItemsNeverLandInADeletedProject()
{
    QFETCH(QString, damagedTable);
    QFETCH(QStringList, expected);
    QFETCH(int, items);
    QFETCH(int, rows);
    QFETCH(bool, deletedMayShow);
    const QString path = databasePath();
    {
        SheetStore store(path);
        store.open();
        const qint64 first = store.currentProject();
        QVERIFY(store.append(pipeCalculation(QStringLiteral("1"))));
        const qint64 second = store.createProject(QStringLiteral("二号楼"));
        QVERIFY(store.setCurrentProject(second));
        QVERIFY(store.append(pipeCalculation(QStringLiteral("2"))));
        QVERIFY(store.append(pipeCalculation(QStringLiteral("3"))));
        QVERIFY(store.remove({store.rows(second).constLast().resultId}) > 0);
        QVERIFY(store.removeProject(first) > 0);
    }
    QVERIFY(!QFileInfo::exists(path + QStringLiteral("-wal")));
    QVERIFY(zeroRootPage(path, damagedTable));

    SheetStore store(path);
    store.open();
    QCOMPARE(store.state(), SheetStore::State::OnDisk);
    QVERIFY(!store.movedAsidePath().isEmpty());
    QCOMPARE(shownByProject(store), expected);
    QCOMPARE(store.salvagedCount(), items);
    QCOMPARE(store.salvagedRowCount(), rows);
    QCOMPARE(store.salvageMayShowDeleted(), deletedMayShow);
    QVERIFY(store.projectId(store.currentProjectName()) == store.currentProject());
}

void TestSheetRecovery::killedCarryOverLosesNothing_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("killAfterMs");
    for (const char *step : {"built", "marked", "moved aside", "in place"})
        QTest::newRow(step) << step << 0;
    // The carry-over of these items takes a hundred milliseconds or more.
    for (int ms : {10, 40, 120})
        QTest::newRow(qPrintable(QStringLiteral("killed after %1 ms").arg(ms))) << "none" << ms;
}

// Killed at any moment while carrying a damaged file over, the next start
// finds either the damaged file, and carries it over again, or the whole
// fresh one: every readable item arrives, and the damaged file is kept.
void TestSheetRecovery::killedCarryOverLosesNothing()
{
    QFETCH(QString, step);
    QFETCH(int, killAfterMs);
    const QString path = databasePath();
    QVERIFY(generateSheet(path, 3000));
    QVERIFY(
        writeBytes(path, damaged(fileBytes(path), QStringLiteral("pages zeroed in the middle"))));
    const QByteArray bytes = fileBytes(path);
    QMap<QString, QString> readable;
    {
        SheetStore reader(path);
        QVERIFY(reader.openForReading(nullptr));
        readable = contents(reader.items());
    }
    QVERIFY(readable.size() > 1500);

    QProcess helper;
    helper.start(QStringLiteral(SHEET_HELPER_BIN), {QStringLiteral("--carry-over"), path, step});
    QVERIFY(helper.waitForStarted());
    if (killAfterMs > 0 && !helper.waitForFinished(killAfterMs)) {
        helper.kill();
        QVERIFY(helper.waitForFinished(60000));
    } else if (killAfterMs == 0) {
        QVERIFY(helper.waitForFinished(60000));
    }
    const QString said = QString::fromUtf8(helper.readAllStandardOutput());
    if (killAfterMs == 0)
        QVERIFY2(said.contains(QStringLiteral("step ") + step), qPrintable(said));

    SheetStore store(path);
    store.open();
    QCOMPARE(store.state(), SheetStore::State::OnDisk);
    QCOMPARE(contents(store.items()), readable);
    // The damaged file is kept whole under its own name, once or more
    // (a start killed after moving it aside moves nothing more).
    const QStringList aside =
        QDir(homePath()).entryList({QStringLiteral("*.damaged-*")}, QDir::Files);
    QStringList whole;
    for (const QString &name : aside) {
        if (!name.endsWith(QLatin1String("-wal")) && !name.endsWith(QLatin1String("-shm")) &&
            fileBytes(homePath() + QLatin1Char('/') + name) == bytes)
            whole << name;
    }
    QVERIFY2(!whole.isEmpty(), qPrintable(aside.join(QLatin1Char(' '))));
    QVERIFY(!QFileInfo::exists(SheetStore::carryOverPath(path)));
    QVERIFY(!QFileInfo::exists(SheetStore::carryOverMarkerPath(path)));
    // A later start finds a sound file and moves nothing.
    SheetStore again(path);
    QSignalSpy notices(&again, &SheetStore::notice);
    again.open();
    QCOMPARE(notices.count(), 0);
    QCOMPARE(contents(again.items()), readable);
}

QTEST_GUILESS_MAIN(TestSheetRecovery)
#include "tst_sheetrecovery.moc"
