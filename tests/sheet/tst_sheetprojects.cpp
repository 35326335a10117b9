// Projects (工程) in the store: the migration of a version-1 file, creating,
// renaming, deleting and restoring projects, the current one across a
// restart, rows numbered per project and read in slices, the 汇总.

#include "kinddescription.h"
#include "sheet/model/sheetsummary.h"
#include "sheet/store/sheetstore.h"
#include "sheetfixtures.h"
#include "sheetgenerator.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

namespace {

// Runs statements on the file directly, beside the store; the last one's first value.
QVariant onFile(const QString &path, const QStringList &statements)
{
    // A connection name of its own keeps these statements apart from Qt's default connection; it
    // is removed at the end, so every call can add the same name again.
    const QString name = QStringLiteral("test-direct");
    QVariant value;
    {
        // The database handle and its queries live in this inner scope so they are gone before
        // removeDatabase, which Qt requires to drop a connection cleanly.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            for (const QString &sql : statements) {
                QSqlQuery query(db);
                // Each statement overwrites the value, so only the last statement's first column
                // of its first row is returned. A statement that yields no row (UPDATE, INSERT,
                // DROP) or fails gives an invalid QVariant, and so does a file that does not open.
                value = query.exec(sql) && query.next() ? query.value(0) : QVariant();
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return value;
}

// Each row as "item-result quantity": "1-2 104.30" is the second result of item 1, with 104.30 as
// its quantity text.
QStringList numbered(const QVector<SheetRow> &rows)
{
    QStringList lines;
    for (const SheetRow &row : rows)
        lines << QStringLiteral("%1-%2 %3")
                     .arg(row.itemNumber)
                     .arg(row.resultNumber)
                     .arg(row.quantity);
    return lines;
}

// Each project as "name/itemCount", in the order the store lists them, e.g. "未命名工程/50" for the
// default project holding fifty items.
QStringList names(const QVector<SheetProject> &projects)
{
    QStringList found;
    for (const SheetProject &project : projects)
        found << project.name + QLatin1Char('/') + QString::number(project.itemCount);
    return found;
}

} // namespace

namespace {

// A signature with just one field set. Any field name other than the three matched, "date"
// included, sets the date.
SheetSignature signatureWith(const QString &field, const QString &text)
{
    SheetSignature signature;
    if (field == QLatin1String("organisation"))
        signature.organisation = text;
    else if (field == QLatin1String("preparer"))
        signature.preparer = text;
    else if (field == QLatin1String("checker"))
        signature.checker = text;
    else
        signature.date = text;
    return signature;
}

// A pipe described as Insulcoat describes it for the bill: its outer
// diameter and δ make the 项目特征 of its area.
const KindDescription &billedPipe()
{
    // Built once, on the first call. The static gives the kind a fixed address for the whole run,
    // so the pointer handed to SheetTotalling::describeKinds stays valid.
    static const KindDescription kind = [] {
        KindDescription pipe;
        pipe.id = QStringLiteral("pipe");
        pipe.results.push_back({QStringLiteral("管道外表面积(m2):"), QStringLiteral("S"),
                                QStringLiteral("m²"), QString()});
        // The inputs whose texts make the 项目 of the area line; the _data rows below expect them as
        // "D219 δ50".
        pipe.featureInputs = QStringList{QStringLiteral("D"), QStringLiteral("δ")};
        return pipe;
    }();
    return kind;
}

} // namespace

// The slots drive SheetStore's projects through its public calls; where an older program's writes
// are needed, they go to the same file through onFile.
class TestSheetProjects : public StoreTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void migratesOlderFiles_data();
    void migratesOlderFiles();
    void createsAndRenames();
    void refusesWhatNoFileCanHold_data();
    void refusesWhatNoFileCanHold();
    void removesAndRestores();
    void removingTheLastProjectLeavesAnEmptyOne();
    void currentProjectSurvivesARestart();
    void signatureIsKeptPerProject();
    void numbersRowsPerProject();
    void readsInSlices_data();
    void readsInSlices();
    void clearHidesOnlyTheNamedRows();
    void seesOtherCopiesCommit();
    void totalsAreTheDetailSums();
    void storeTotalsEqualTheRowSums();
    void linesOfOtherSizesAreBilledApart_data();
    void linesOfOtherSizesAreBilledApart();
    void repeatAfterAProjectChangeIsKept_data();
    void repeatAfterAProjectChangeIsKept();
    void eachCopyHasItsOwnProject();
    void deletionsOfAnOlderCopyStayHidden_data();
    void deletionsOfAnOlderCopyStayHidden();

private:
};

void TestSheetProjects::migratesOlderFiles_data()
{
    // What lies at the copy's name before the upgrade: nothing, another
    // file, the copy an upgrade killed after making it left (the file itself
    // still at the old version), or a copy of this file before it changed.
    QTest::addColumn<int>("version");
    // "" leaves the copy's name free; "other" puts bytes there that are no database; "killed" puts
    // an exact copy of the file as it is about to be opened; "older" puts a copy taken before the
    // file changed.
    QTest::addColumn<QString>("earlier");
    QTest::newRow("version 1, first migration") << 1 << "";
    QTest::newRow("version 1, an earlier copy is there") << 1 << "other";
    QTest::newRow("version 1, a killed upgrade's copy is there") << 1 << "killed";
    QTest::newRow("version 1, a copy of the file before it changed") << 1 << "older";
    QTest::newRow("version 2, a killed upgrade's copy is there") << 2 << "killed";
    QTest::newRow("version 2") << 2 << "";
}

void TestSheetProjects::migratesOlderFiles()
{
    QFETCH(int, version);
    QFETCH(QString, earlier);
    const QString path = databasePath();
    // Fifty items in one project, written at the given schema version; together they make 150
    // rows.
    QVERIFY(generateSheet(path, 50, 1, version));
    const QString backup = SheetStore::migrationBackupPath(path, version);
    // As the store makes its copy.
    const QString copyNow = QStringLiteral("VACUUM INTO '%1'").arg(backup);
    // Taken before the edits below, so the bytes at the copy's name are a copy but no longer this
    // file; the store must leave them and pick another name.
    if (earlier == QLatin1String("older"))
        onFile(path, {copyNow});
    // Deleted as the older program deleted: the batch in the row itself.
    onFile(path, {QStringLiteral("UPDATE result SET remark = '承台 A' WHERE id = 2"),
                  QStringLiteral("UPDATE result SET deleted = 1 WHERE id = 3"),
                  QStringLiteral("INSERT INTO meta (key, value) VALUES ('window-geometry', 'g')")});
    // Bytes that no database reads, sitting where the store wants to put its copy.
    if (earlier == QLatin1String("other"))
        QVERIFY(writeBytes(backup, "an earlier copy"));
    // Taken after the edits, so it is this file exactly, as an upgrade killed right after copying
    // would leave it.
    if (earlier == QLatin1String("killed"))
        onFile(path, {copyNow});
    const QByteArray earlierBytes = fileBytes(backup);
    // Only "other" and "older" occupy the name with something other than this file; "killed"
    // leaves a copy the store takes as its own.
    const bool copyNameTaken =
        earlier == QLatin1String("other") || earlier == QLatin1String("older");

    SheetStore store(path);
    QSignalSpy notices(&store, &SheetStore::notice);
    // Opening is what migrates: the file ends at SchemaVersion, and no notice is raised for any of
    // the earlier cases.
    store.open();
    QCOMPARE(store.state(), SheetStore::State::OnDisk);
    QCOMPARE(notices.count(), 0);
    QCOMPARE(onFile(path, {QStringLiteral("PRAGMA user_version")}).toInt(),
             SheetStore::SchemaVersion);
    QCOMPARE(names(store.projects()), QStringList{"未命名工程/50"});
    QCOMPARE(store.currentProjectName(), QStringLiteral("未命名工程"));
    const QVector<SheetRow> rows = store.rows();
    // The 150 generated rows, less the row with id 3 that was marked deleted above.
    QCOMPARE(rows.size(), 149);
    // Index 1 holds the row with id 2, whose remark was set directly on the file before the
    // upgrade.
    QCOMPARE(rows.at(1).remark, QStringLiteral("承台 A"));
    QCOMPARE(store.setting(QStringLiteral("window-geometry")), QByteArray("g"));

    // The copy is the older file as it was; an earlier copy stays.
    const QString copy = store.migrationCopyPath();
    QCOMPARE(copy, copyNameTaken ? backup + QStringLiteral("-2") : backup);
    if (!earlier.isEmpty())
        QCOMPARE(fileBytes(backup), earlierBytes);
    // A killed upgrade's copy is the one kept: no second full-size copy.
    QCOMPARE(QFileInfo::exists(backup + QStringLiteral("-2")), copyNameTaken);
    // The copy still reads as the old version and still holds the 149 undeleted rows, so it is the
    // file just before migration, whichever way the copy was made.
    QCOMPARE(onFile(copy, {QStringLiteral("PRAGMA user_version")}).toInt(), version);
    QCOMPARE(
        onFile(copy, {QStringLiteral("SELECT count(*) FROM result WHERE deleted = 0")}).toInt(),
        149);

    // The older deletion is still one that can be taken back, and new ones
    // take later batches.
    const qint64 batch = store.remove({rows.at(0).resultId});
    QVERIFY(batch > 1);
    // Restoring batch 1 brings back the row the older program deleted: 148 rows become 149 again.
    QVERIFY(store.restore(1));
    QCOMPARE(store.rows().size(), 149);
    QVERIFY(store.restore(batch));

    // New items join the project; a second opening migrates nothing.
    QVERIFY(store.append(pileCalculation()));
    // Restoring batch takes the rows to 150, and a pile calculation adds its 4 rows: 154.
    QCOMPARE(store.rows().size(), 154);
    SheetStore again(path);
    again.open();
    // An empty path here shows that the second opening made no copy, the file being at the current
    // version already.
    QVERIFY(again.migrationCopyPath().isEmpty());
    QCOMPARE(names(again.projects()), QStringList{"未命名工程/51"});
}

void TestSheetProjects::createsAndRenames()
{
    SheetStore store(databasePath());
    QSignalSpy changed(&store, &SheetStore::projectsChanged);
    // The name is trimmed before it is kept, so the lookup without spaces finds it.
    const qint64 first = store.createProject(QStringLiteral(" 一号楼 "));
    QVERIFY(first > 0);
    QCOMPARE(store.projectId(QStringLiteral("一号楼")), first);
    QCOMPARE(changed.count(), 1);
    // A name already taken, one of spaces only and a null string are each refused with 0 and a
    // lastError, and none of them emits projectsChanged.
    for (const QString &refused : {QStringLiteral("一号楼"), QStringLiteral("  "), QString()}) {
        QCOMPARE(store.createProject(refused), qint64(0));
        QVERIFY(!store.lastError().isEmpty());
    }
    QCOMPARE(changed.count(), 1);
    QVERIFY(store.renameProject(first, QStringLiteral("二号楼")));
    // Renaming to the name it already has succeeds; taking another project's name, or renaming an
    // id no project has, fails.
    QVERIFY(store.renameProject(first, QStringLiteral("二号楼")));
    QVERIFY(!store.renameProject(first, QStringLiteral("未命名工程")));
    QVERIFY(!store.renameProject(first + 100, QStringLiteral("无此工程")));
    QCOMPARE(names(store.projects()), (QStringList{"未命名工程/0", "二号楼/0"}));
    QCOMPARE(store.projectId(QStringLiteral("一号楼")), qint64(0));
}

// Each text carries a control character, a noncharacter (U+FFFF, U+FFFE) or an unpaired high
// surrogate; every path into the store must refuse it.
void TestSheetProjects::refusesWhatNoFileCanHold_data()
{
    // Whatever path a text takes into the store, it is one a workbook can hold.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::newRow("vertical tab in a new project's name") << "create"
                                                          << "一号\v楼";
    // The explicit length keeps the NUL and the character after it; without a length, fromUtf16
    // would stop at the NUL.
    QTest::newRow("NUL in a new project's name") << "create" << QString::fromUtf16(u"一号\0楼", 4);
    QTest::newRow("line feed in a project's new name") << "rename"
                                                       << "二号\n楼";
    QTest::newRow("U+FFFF in a project's new name")
        << "rename" << QString::fromUtf16(u"二号\xFFFF");
    QTest::newRow("form feed in 编制人") << "preparer"
                                         << "张\f三";
    QTest::newRow("half a pair in 审核人") << "checker" << QString::fromUtf16(u"李\xD840");
    QTest::newRow("escape in 编制单位") << "organisation"
                                        << "某某咨询\x1b公司";
    QTest::newRow("U+FFFE in 日期") << "date" << QString::fromUtf16(u"2026年\xFFFE");
    QTest::newRow("escape in a remark") << "remark"
                                        << "东侧\x1b[0m";
    QTest::newRow("half a pair at a remark's end") << "remark" << QString::fromUtf16(u"东侧\xD840");
}

void TestSheetProjects::refusesWhatNoFileCanHold()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    SheetStore store(databasePath());
    store.open();
    // One calculation is kept first, so a result row exists for the remark case to write to.
    QVERIFY(store.append(pipeCalculation()));
    const qint64 result = store.rows().first().resultId;
    bool stored = true;
    if (field == QLatin1String("create"))
        stored = store.createProject(text) != 0;
    else if (field == QLatin1String("rename"))
        stored = store.renameProject(store.currentProject(), text);
    else if (field == QLatin1String("remark"))
        stored = store.setRemark(result, text);
    else
        stored = store.setSignature(store.currentProject(), signatureWith(field, text));
    QVERIFY(!stored);
    // The error names the offending code point in its U+ form.
    QVERIFY2(store.lastError().contains(QStringLiteral("U+")), qPrintable(store.lastError()));
    // A second store on the file shows nothing was written: one project with its one item, an
    // empty signature and an empty remark.
    SheetStore reopened(databasePath());
    reopened.open();
    QCOMPARE(names(reopened.projects()), QStringList{"未命名工程/1"});
    QVERIFY(reopened.signature(reopened.currentProject()) == SheetSignature());
    QCOMPARE(reopened.rows().first().remark, QString());
}

void TestSheetProjects::removesAndRestores()
{
    SheetStore store(databasePath());
    // The default project gets one pipe (3 rows); 二号楼 gets two piles of 4 rows each, 8 rows in
    // all, and is left current.
    QVERIFY(store.append(pipeCalculation()));
    const qint64 other = store.createProject(QStringLiteral("二号楼"));
    QVERIFY(store.setCurrentProject(other));
    QVERIFY(store.append(pileCalculation()));
    QVERIFY(store.append(pileCalculation(QStringLiteral("3"))));
    QSignalSpy projects(&store, &SheetStore::projectsChanged);
    QSignalSpy current(&store, &SheetStore::currentProjectChanged);
    QSignalSpy items(&store, &SheetStore::itemsChanged);

    // Removing the current project moves the store back to the remaining one, emitting each of the
    // three signals exactly once. A second removal of the same id returns 0.
    const qint64 batch = store.removeProject(other);
    QVERIFY(batch > 0);
    QCOMPARE(names(store.projects()), QStringList{"未命名工程/1"});
    QCOMPARE(store.currentProjectName(), QStringLiteral("未命名工程"));
    QCOMPARE(store.rows(other).size(), 0);
    QCOMPARE(projects.count(), 1);
    QCOMPARE(current.count(), 1);
    QCOMPARE(items.count(), 1);
    QCOMPARE(store.removeProject(other), qint64(0));

    // A later deletion of rows is undone apart from the project's.
    const qint64 rowsBatch = store.remove({store.rows().at(0).resultId});
    QVERIFY(rowsBatch > batch);
    // Restoring the project's batch brings back its 8 rows and its item count, but neither touches
    // the later row deletion nor makes the project current again.
    QVERIFY(store.restore(batch));
    QCOMPARE(names(store.projects()), (QStringList{"未命名工程/1", "二号楼/2"}));
    QCOMPARE(store.rows(other).size(), 8);
    QCOMPARE(store.rows().size(), 2);
    QCOMPARE(store.currentProjectName(), QStringLiteral("未命名工程"));
    // The later batch is undone on its own, and the pipe has its 3 rows again.
    QVERIFY(store.restore(rowsBatch));
    QCOMPARE(store.rows().size(), 3);
}

void TestSheetProjects::removingTheLastProjectLeavesAnEmptyOne()
{
    SheetStore store(databasePath());
    QVERIFY(store.append(pipeCalculation()));
    const qint64 only = store.currentProject();
    // The store never stays without a project: a new empty 未命名工程 takes the removed one's place as
    // current.
    const qint64 batch = store.removeProject(only);
    QVERIFY(batch > 0);
    QCOMPARE(names(store.projects()), QStringList{"未命名工程/0"});
    QVERIFY(store.currentProject() != only);
    // Restored beside the new one under a name of its own.
    QVERIFY(store.restore(batch));
    // The restored project's name clashes with the new one, so it comes back as "未命名工程 (2)" with
    // its one item.
    QCOMPARE(names(store.projects()), (QStringList{"未命名工程 (2)/1", "未命名工程/0"}));
}

void TestSheetProjects::currentProjectSurvivesARestart()
{
    qint64 chosen = 0;
    {
        SheetStore store(databasePath());
        chosen = store.createProject(QStringLiteral("三号楼"));
        QSignalSpy current(&store, &SheetStore::currentProjectChanged);
        // setCurrentProject emits once for a real change; an id no project has is refused.
        QVERIFY(store.setCurrentProject(chosen));
        QCOMPARE(current.count(), 1);
        QVERIFY(!store.setCurrentProject(chosen + 100));
    }
    // The first store is gone with its scope, so this one reads the chosen project back from the
    // file.
    SheetStore reopened(databasePath());
    reopened.open();
    QCOMPARE(reopened.currentProject(), chosen);
    QCOMPARE(reopened.currentProjectName(), QStringLiteral("三号楼"));
}

// Each project is signed for on its own; one an older version kept names
// for has them until it gets its own.
void TestSheetProjects::signatureIsKeptPerProject()
{
    // Organisation, preparer, checker and date, set for the first project only.
    const SheetSignature own{QStringLiteral("某某工程造价咨询有限公司"), QStringLiteral("张三"),
                             QStringLiteral("李四"), QStringLiteral("2026年12月1日")};
    qint64 first = 0;
    qint64 second = 0;
    {
        SheetStore store(databasePath());
        first = store.currentProject();
        second = store.createProject(QStringLiteral("二号楼"));
        QVERIFY(store.setSignature(first, own));
    }
    // As the older version kept them, for every project.
    onFile(databasePath(),
           {QStringLiteral("INSERT INTO meta (key, value) VALUES ('preparer', '王工')"),
            QStringLiteral("INSERT INTO meta (key, value) VALUES ('checker', '赵工')")});
    SheetStore reopened(databasePath());
    reopened.open();
    // A project with a signature of its own ignores the older per-file names.
    QVERIFY(reopened.signature(first) == own);
    const SheetSignature older = reopened.signature(second);
    QCOMPARE(older.preparer, QStringLiteral("王工"));
    QCOMPARE(older.checker, QStringLiteral("赵工"));
    // The older version kept only preparer and checker, so the second project inherits those two
    // and no organisation; with no date kept for it, the day passed to printedDate is what it
    // prints.
    QCOMPARE(older.organisation, QString());
    QCOMPARE(older.printedDate(QDate(2026, 12, 13)), QStringLiteral("2026年12月13日"));
}

void TestSheetProjects::numbersRowsPerProject()
{
    SheetStore store(databasePath());
    // Before open() the store reports no current project as 0.
    QCOMPARE(store.currentProject(), qint64(0)); // reading opens nothing
    store.open();
    const qint64 first = store.currentProject();
    QSignalSpy added(&store, &SheetStore::itemAdded);
    QVERIFY(store.append(pipeCalculation(QStringLiteral("1"))));
    const qint64 second = store.createProject(QStringLiteral("二号楼"));
    QVERIFY(store.setCurrentProject(second));
    QVERIFY(store.append(pileCalculation()));
    QVERIFY(store.setCurrentProject(first));
    QVERIFY(store.append(pipeCalculation(QStringLiteral("2"))));
    QCOMPARE(added.count(), 3);
    // The itemAdded signal carries the kept SheetItem, whose projectId is the project current when
    // it was appended.
    QCOMPARE(added.at(1).at(0).value<SheetItem>().projectId, second);
    // Item numbers count per project: the first project's two pipes are 1 and 2 although a pile
    // came between them in 二号楼. A pipe gives 3 rows and a pile 4.
    QCOMPARE(numbered(store.rows(first)), (QStringList{"1-1 68.80", "1-2 104.30", "1-3 4.39",
                                                       "2-1 68.80", "2-2 104.30", "2-3 4.39"}));
    QCOMPARE(numbered(store.rows(second)),
             (QStringList{"1-1 21.00", "1-2 6.30", "1-3 0.60", "1-4 6.30"}));
    // With no argument, rows() reads the current project, the first one again at this point.
    QCOMPARE(numbered(store.rows()), numbered(store.rows(first)));
    // items() spans every project: two pipes and a pile.
    QCOMPARE(store.items().size(), 3);
}

void TestSheetProjects::readsInSlices_data()
{
    QTest::addColumn<int>("limit");
    QTest::newRow("one item at a time") << 1;
    QTest::newRow("uneven slices") << 7;
    QTest::newRow("all at once") << 1000;
}

void TestSheetProjects::readsInSlices()
{
    QFETCH(int, limit);
    // Sixty items split over two projects; 工程2 holds 30 items of 3 rows each, 90 rows.
    QVERIFY(generateSheet(databasePath(), 60, 2));
    SheetStore store(databasePath());
    store.open();
    const qint64 project = store.projectId(QStringLiteral("工程2"));
    // Every third item deleted whole, and one row of another: a slice still
    // holds limit items shown, so only the last is short.
    QVector<qint64> deleted;
    const QVector<SheetRow> before = store.rows(project);
    for (const SheetRow &row : before) {
        // Items 3, 6, … 30 go whole (10 items, 30 rows), and the second row of item 4 goes alone:
        // 90 − 30 − 1 leaves 59 rows across 20 items.
        if (row.itemNumber % 3 == 0 || (row.itemNumber == 4 && row.resultNumber == 2))
            deleted << row.resultId;
    }
    QVERIFY(store.remove(deleted) > 0);
    const QVector<SheetRow> whole = store.rows(project);
    QCOMPARE(whole.size(), 90 - 30 - 1);
    QVector<SheetRow> sliced;
    bool shortSeen = false;
    for (;;) {
        // Each slice starts after the last row's order and numbers its first item one past the
        // last item number seen, so the joined slices can be compared number for number with the
        // whole read.
        const QVector<SheetRow> slice =
            store.rows(project, sliced.isEmpty() ? 0 : sliced.constLast().order, limit,
                       sliced.isEmpty() ? 1 : sliced.constLast().itemNumber + 1);
        if (slice.isEmpty())
            break;
        // A slice counts in items, not rows; with limit 7 the 20 items arrive as 7, 7 and 6, and
        // only that last slice may be short.
        const int items = slice.constLast().itemNumber - slice.constFirst().itemNumber + 1;
        QVERIFY(items <= limit);
        QVERIFY2(!shortSeen, "a short slice before the last");
        // With limit 1000 the first slice is already short, and the empty slice that follows ends
        // the loop.
        shortSeen = items < limit;
        sliced += slice;
    }
    QCOMPARE(numbered(sliced), numbered(whole));
}

// Another running copy adds to the same store: clear() with the rows this
// copy's window shows leaves the other copy's row alone.
void TestSheetProjects::clearHidesOnlyTheNamedRows()
{
    SheetStore mine(databasePath());
    // This copy's pipe makes the 3 rows its window shows; the other copy then adds a pile of 4.
    QVERIFY(mine.append(pipeCalculation()));
    const QVector<SheetRow> shown = mine.rows();
    SheetStore other(databasePath());
    QVERIFY(other.append(pileCalculation()));
    QVector<qint64> ids;
    for (const SheetRow &row : shown)
        ids << row.resultId;
    const qint64 batch = mine.clear(ids);
    QVERIFY(batch > 0);
    // Only the 3 named rows are hidden; the other copy's pile is left, numbered as item 1.
    QCOMPARE(numbered(mine.rows()), (QStringList{"1-1 21.00", "1-2 6.30", "1-3 0.60", "1-4 6.30"}));
    QVERIFY(mine.restore(batch));
    QCOMPARE(mine.rows().size(), 7);
    // An empty list hides nothing and makes no batch, so the result is 0.
    QCOMPARE(mine.clear({}), qint64(0));
}

void TestSheetProjects::seesOtherCopiesCommit()
{
    SheetStore mine(databasePath());
    QVERIFY(mine.append(pipeCalculation()));
    // The store's own commits never count as changes made elsewhere.
    QVERIFY(!mine.changedElsewhere());
    QVERIFY(mine.append(pileCalculation()));
    QVERIFY(!mine.changedElsewhere());
    SheetStore other(databasePath());
    QVERIFY(other.append(pipeCalculation(QStringLiteral("7"))));
    // The other copy's append is seen once; the second call is false because the first one took
    // note of it.
    QVERIFY(mine.changedElsewhere());
    QVERIFY(!mine.changedElsewhere());
    QVERIFY(other.setRemark(other.rows().at(0).resultId, QStringLiteral("东侧")));
    // A remark edited by the other copy counts as a change as well, not only new items.
    QVERIFY(mine.changedElsewhere());
}

void TestSheetProjects::totalsAreTheDetailSums()
{
    SheetStore store(databasePath());
    for (const QString &length : {QStringLiteral("10"), QStringLiteral("20.5")})
        QVERIFY(store.append(pipeCalculation(length)));
    QVERIFY(store.append(pileCalculation()));
    QVERIFY(store.append(pipeCalculation(QStringLiteral("30"))));
    const QVector<SheetRow> rows = store.rows();
    // sheetTotals groups rows by project() and unit, one total per pair in the order the pairs
    // first appear.
    const QVector<SheetTotal> totals = sheetTotals(rows);
    QStringList seen;
    for (const SheetRow &row : rows) {
        if (!seen.contains(row.project() + row.unit))
            seen << row.project() + row.unit;
    }
    QCOMPARE(totals.size(), seen.size());
    for (int t = 0; t < totals.size(); ++t) {
        const SheetTotal &total = totals.at(t);
        QCOMPARE(total.project + total.unit, seen.at(t));
        double sum = 0;
        int count = 0;
        for (const SheetRow &row : rows) {
            if (row.project() == total.project && row.unit == total.unit) {
                sum += row.value;
                ++count;
            }
        }
        // QCOMPARE on doubles is fuzzy, and the sum runs over the rows in the same order as the
        // grouping does.
        QCOMPARE(total.total, sum);
        QCOMPARE(total.rowCount, count);
    }
    // The unrounded values are summed: three times 68.8026 is 206.41, not 206.40.
    QCOMPARE(totals.at(0).rowCount, 3);
    QCOMPARE(totalText(totals.at(0).total), QStringLiteral("206.41"));
    // Halves round up: 0.005 prints as 0.01.
    QCOMPARE(totalText(0.005), QStringLiteral("0.01"));
}

// The store's grouped 汇总 against sheetTotals() of the rows it reads: several
// kinds and projects, captions that clean to the same 项目, a deleted row, an
// empty project.
void TestSheetProjects::storeTotalsEqualTheRowSums()
{
    SheetStore store(databasePath());
    store.open();
    const qint64 first = store.currentProject();
    const qint64 second = store.createProject(QStringLiteral("二号楼"));
    const qint64 empty = store.createProject(QStringLiteral("空工程"));
    QVERIFY(second != 0 && empty != 0);
    // "管道外表面积" without its unit, "桩体积：" with a colon: each joins its
    // kind's cleaned caption.
    Calculation bare = pipeCalculation(QStringLiteral("3"));
    bare.results[0].caption = QStringLiteral("管道外表面积");
    // 0.1/3 and 1e7/3 have no exact binary form, so adding them up in another order may change the
    // last digits.
    bare.results[0].value = 0.1 / 3;
    Calculation colon = pileCalculation(QStringLiteral("7"));
    colon.results[1].caption = QStringLiteral("桩体积：");
    colon.results[1].value = 1e7 / 3;
    // The two projects get their calculations interleaved, so each project's rows are not
    // contiguous in the file.
    const QVector<QPair<qint64, Calculation>> added{
        {first, pipeCalculation()},  {first, pileCalculation()},  {second, colon}, {first, bare},
        {second, pipeCalculation()}, {second, pileCalculation()}, {first, colon},  {second, bare},
        {first, pipeCalculation()},
    };
    for (const auto &calculation : added) {
        QVERIFY(store.setCurrentProject(calculation.first));
        QVERIFY(store.append(calculation.second));
    }
    // One row of the first project is deleted; both the store's totals and the row sums must leave
    // it out.
    QVERIFY(store.remove({store.rows(first).at(1).resultId}) > 0);
    for (qint64 project : {first, second, empty}) {
        const QVector<SheetTotal> expected = sheetTotals(store.rows(project));
        const QVector<SheetTotal> totals = store.totals(project);
        QCOMPARE(totals.size(), expected.size());
        for (int t = 0; t < totals.size(); ++t) {
            QCOMPARE(totals.at(t).project, expected.at(t).project);
            QCOMPARE(totals.at(t).unit, expected.at(t).unit);
            QCOMPARE(totals.at(t).rowCount, expected.at(t).rowCount);
            // The printed text must agree exactly; the raw sums may differ only within 1e-9 of the
            // expected value, since the store may add them up in another order.
            QCOMPARE(totalText(totals.at(t).total), totalText(expected.at(t).total));
            QVERIFY(qAbs(totals.at(t).total - expected.at(t).total) <=
                    1e-9 * qAbs(expected.at(t).total));
        }
    }
    QVERIFY(!store.totals(first).isEmpty());
    QVERIFY(store.totals(empty).isEmpty());
    // An empty project and the id 0 both give no totals.
    QVERIFY(store.totals(0).isEmpty());
}

void TestSheetProjects::linesOfOtherSizesAreBilledApart_data()
{
    QTest::addColumn<QStringList>("sizes"); // "D δ" of each pipe, in the order kept
    QTest::addColumn<QStringList>("lines"); // the 汇总's area lines: 项目 and row count
    const QString area = QStringLiteral("管道刷油绝热 管道外表面积 ");
    QTest::newRow("one size, other lengths")
        << QStringList{"219 50", "219 50"} << QStringList{area + "D219 δ50 ×2"};
    QTest::newRow("other diameters") << QStringList{"108 40", "50 40", "108 40"}
                                     << QStringList{area + "D108 δ40 ×2", area + "D50 δ40 ×1"};
    QTest::newRow("other thickness") << QStringList{"108 40", "108 30"}
                                     << QStringList{area + "D108 δ40 ×1", area + "D108 δ30 ×1"};
    // Trailing zeros, a leading zero and a bare point are all read as the same numbers, so the
    // three pipes share a single line.
    QTest::newRow("one size typed two ways")
        << QStringList{"108.0 40", "108 040", "108. 40.00"} << QStringList{area + "D108 δ40 ×3"};
}

// Pipes of other sizes are priced apart: a 汇总 line never adds them up,
// whether the store adds up or the rows do.
void TestSheetProjects::linesOfOtherSizesAreBilledApart()
{
    QFETCH(QStringList, sizes);
    QFETCH(QStringList, lines);
    // The kind is registered first, so the D and δ inputs become part of each area line's 项目.
    SheetTotalling::describeKinds({&billedPipe()});
    SheetStore store(databasePath());
    for (int i = 0; i < sizes.size(); ++i) {
        // Each pipe gets its own length, i + 1, so no two appends repeat one calculation; the
        // first two input texts are then set to D and δ.
        Calculation pipe = pipeCalculation(QString::number(i + 1));
        pipe.inputTexts[0] = sizes.at(i).section(QLatin1Char(' '), 0, 0);
        pipe.inputTexts[1] = sizes.at(i).section(QLatin1Char(' '), 1, 1);
        QVERIFY(store.append(pipe));
    }
    const qint64 project = store.currentProject();
    // The store's grouped totals and sheetTotals over its rows must bill exactly the same lines.
    for (const QVector<SheetTotal> &totals :
         {store.totals(project), sheetTotals(store.rows(project))}) {
        QStringList areas;
        for (const SheetTotal &total : totals) {
            if (total.project.contains(QStringLiteral("管道外表面积")))
                areas << QStringLiteral("%1 ×%2").arg(total.project).arg(total.rowCount);
        }
        QCOMPARE(areas, lines);
    }
}

void TestSheetProjects::repeatAfterAProjectChangeIsKept_data()
{
    // Two buildings of one design: the same calculation in each.
    QTest::addColumn<QString>("change");
    QTest::newRow("another project chosen") << "choose";
    QTest::newRow("a new project made current") << "create";
    QTest::newRow("the project renamed") << "rename";
    QTest::newRow("another project deleted") << "remove other";
    QTest::newRow("the current project deleted") << "remove current";
    QTest::newRow("chosen away and back") << "choose back";
}

void TestSheetProjects::repeatAfterAProjectChangeIsKept()
{
    QFETCH(QString, change);
    SheetStore store(databasePath());
    store.open();
    const qint64 first = store.currentProject();
    const qint64 second = store.createProject(QStringLiteral("二号楼"));
    QVERIFY(store.append(pileCalculation()));
    // Appending the same calculation straight after itself records nothing and returns false.
    QVERIFY(!store.append(pileCalculation())); // pressed again: nothing new
    if (change == QLatin1String("choose")) {
        QVERIFY(store.setCurrentProject(second));
    } else if (change == QLatin1String("create")) {
        QVERIFY(store.setCurrentProject(store.createProject(QStringLiteral("三号楼"))));
    } else if (change == QLatin1String("rename")) {
        QVERIFY(store.renameProject(first, QStringLiteral("一号楼")));
    } else if (change == QLatin1String("remove other")) {
        QVERIFY(store.removeProject(second) > 0);
    } else if (change == QLatin1String("remove current")) {
        QVERIFY(store.removeProject(first) > 0);
    } else if (change == QLatin1String("choose back")) {
        QVERIFY(store.setCurrentProject(second));
        QVERIFY(store.setCurrentProject(first));
    }
    // After "remove current", the store has already moved to the project left, so target is read
    // only after the change.
    const qint64 target = store.currentProject();
    const int before = store.rows(target).size();
    QSignalSpy recorded(&store, &SheetStore::itemRecorded);
    // After any change of project, the same calculation is kept again: 4 more rows, one
    // itemRecorded carrying the current project's name.
    QVERIFY(store.append(pileCalculation()));
    QCOMPARE(store.rows(target).size(), before + 4);
    QCOMPARE(recorded.count(), 1);
    QCOMPARE(recorded.at(0).at(0).toString(), store.currentProjectName());
}

// Two running copies on one file: each calculates into the project it
// shows; one deleting the other's project sends the other's next
// calculation to a live project, which that copy then shows as current.
void TestSheetProjects::eachCopyHasItsOwnProject()
{
    SheetStore a(databasePath());
    SheetStore b(databasePath());
    a.open();
    b.open();
    const qint64 one = a.currentProject();
    // a renames the default project, while b creates 二号楼 and moves to it; a's current project does
    // not follow b's.
    QVERIFY(a.renameProject(one, QStringLiteral("一号楼")));
    const qint64 two = b.createProject(QStringLiteral("二号楼"));
    QVERIFY(b.setCurrentProject(two));
    QCOMPARE(a.currentProject(), one);
    QVERIFY(a.append(pileCalculation()));
    // a's pile lands in the project a shows, none of it in b's.
    QCOMPARE(a.rows(one).size(), 4);
    QCOMPARE(a.rows(two).size(), 0);
    // The last one chosen is where the next start begins.
    {
        SheetStore next(databasePath());
        next.open();
        // A new copy opens on the project last chosen by any copy, which was b's choice of 二号楼.
        QCOMPARE(next.currentProject(), two);
    }

    QVERIFY(b.removeProject(one) > 0);
    QSignalSpy current(&a, &SheetStore::currentProjectChanged);
    QSignalSpy recorded(&a, &SheetStore::itemRecorded);
    // a's current project has been deleted by b, so this calculation goes to a live project, which
    // becomes a's current one with a single currentProjectChanged.
    QVERIFY(a.append(pileCalculation(QStringLiteral("3"))));
    QCOMPARE(current.count(), 1);
    QVERIFY(a.currentProject() != one);
    QCOMPARE(a.rows(a.currentProject()).size(), 4);
    QCOMPARE(recorded.at(0).at(0).toString(), a.currentProjectName());
    QVERIFY(a.currentProjectName() != QStringLiteral("一号楼"));

    // The window's look at the file finds it too, before any calculation.
    QVERIFY(b.setCurrentProject(a.currentProject()));
    const qint64 shown = b.currentProject();
    QVERIFY(a.removeProject(shown) > 0);
    // b's look at the file finds its project gone and moves it before any calculation; the name it
    // then shows maps back to its new id.
    QVERIFY(b.changedElsewhere());
    QVERIFY(b.currentProject() != shown);
    QVERIFY(b.projectId(b.currentProjectName()) == b.currentProject());
}

void TestSheetProjects::deletionsOfAnOlderCopyStayHidden_data()
{
    QTest::addColumn<bool>("movedOnBeforeTheTrigger");
    QTest::newRow("moved on by this version") << false;
    QTest::newRow("moved on by a version before the trigger") << true;
}

// A copy of the program from before version 3, still running when a newer
// copy moved the file on, deletes by marking the row itself.
void TestSheetProjects::deletionsOfAnOlderCopyStayHidden()
{
    QFETCH(bool, movedOnBeforeTheTrigger);
    const QString path = databasePath();
    // Three items (9 rows) written at version 2; opening the store moves the file on to the
    // current version.
    QVERIFY(generateSheet(path, 3, 1, 2));
    {
        SheetStore store(path);
        store.open();
        QCOMPARE(store.rows().size(), 9);
    }
    // The older program marks the row itself, here with a batch of 5.
    const QString olderDeletes = QStringLiteral("UPDATE result SET deleted = 5 WHERE id = 2");
    if (movedOnBeforeTheTrigger) {
        // Dropping the trigger leaves the file as a version before the trigger would have upgraded
        // it; the store must hide the row either way.
        onFile(path, {QStringLiteral("DROP TRIGGER result_deleted_by_older_copy"), olderDeletes});
    } else {
        onFile(path, {olderDeletes});
    }
    SheetStore store(path);
    store.open();
    QCOMPARE(store.rows().size(), 8);
    SheetStore reader(path);
    // A store opened only for reading hides the row as well.
    QVERIFY(reader.openForReading(nullptr));
    QCOMPARE(reader.rows().size(), 8);
    // The older copy's undo brings the row back for every copy.
    onFile(path, {QStringLiteral("UPDATE result SET deleted = 0 WHERE deleted = 5")});
    QCOMPARE(store.rows().size(), 9);
}

// A QCoreApplication only: none of these tests needs widgets.
QTEST_GUILESS_MAIN(TestSheetProjects)
#include "tst_sheetprojects.moc"
