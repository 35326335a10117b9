// The 计算书 on a PostgreSQL server: the same steps give the same 计算书 as
// on the SQLite file; several writers; a server that goes away; a role that
// may only read; a wrong password; two estimators changing one item.

#include "serverfixture.h"
#include "sheet/model/sheetsummary.h"
#include "sheet/store/server/sheetpasswords.h"
#include "sheet/store/server/sheetserverschema.h"
#include "sheet/store/sheetstore.h"
#include "sheetfixtures.h"

#include <QDirIterator>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

using Steps = std::function<void(SheetStore &)>;
using Change = std::function<bool(SheetStore &)>;

// Each i gives its own length, 100+i, so items are told apart and none is a repeat.
Calculation numbered(int i)
{
    Calculation calculation = pipeCalculation(QString::number(100 + i));
    // A value whose last bit a text round trip would lose.
    calculation.results[0].value = 0.1 + 0.2 + i;
    return calculation;
}

qint64 firstSection(SheetStore &store)
{
    // With no sections, value(0) gives a default section whose id is 0.
    return store.sections(store.currentProject()).value(0).id;
}

QVector<qint64> itemIdsOf(SheetStore &store)
{
    // rows() gives one row per result, with an item's results next to each other. Collapsing
    // consecutive equal ids and skipping 0 turns 7,7,7,9,9 into [7,9].
    QVector<qint64> ids;
    for (const SheetRow &row : store.rows()) {
        if (row.itemId != 0 && (ids.isEmpty() || ids.constLast() != row.itemId))
            ids << row.itemId;
    }
    return ids;
}

// Everything a user can see of a 计算书, without the keys the store chose.
QStringList picture(SheetStore &store)
{
    // Sections appear by name and rows by their numbers, not by ids. Values use 17 significant
    // digits, so doubles must match exactly.
    QStringList lines;
    lines << QStringLiteral("current %1 / %2")
                 .arg(store.currentProjectName(), store.currentSectionName());
    lines << QStringLiteral("auto-record %1").arg(store.autoRecord());
    for (const SheetProject &project : store.projects()) {
        lines << QStringLiteral("project %1 (%2 items)").arg(project.name).arg(project.itemCount);
        QHash<qint64, QString> sectionNames;
        for (const SheetSection &section : store.sections(project.id)) {
            sectionNames.insert(section.id, section.name);
            lines << QStringLiteral("  部位 %1").arg(section.name);
        }
        for (const SheetRow &row : store.rows(project.id))
            lines << QStringLiteral("  %1.%2 [%3] %4 %5 %6 %7 = %8 (%9) %10")
                         .arg(row.itemNumber)
                         .arg(row.resultNumber)
                         .arg(sectionNames.value(row.sectionId), row.project(), row.remark,
                              row.formula, row.unit, row.quantity)
                         .arg(row.value, 0, 'g', 17)
                         .arg(row.inputs);
        for (const SheetTotal &total : store.totals(project.id))
            lines << QStringLiteral("  合计 %1 %2 %3 (%4)")
                         .arg(total.project, total.unit)
                         .arg(total.total, 0, 'g', 17)
                         .arg(total.rowCount);
        const SheetSignature signature = store.signature(project.id);
        lines << QStringLiteral("  签 %1/%2/%3/%4")
                     .arg(signature.organisation, signature.preparer, signature.checker,
                          signature.date);
    }
    return lines;
}

} // namespace

// Lets QTest carry the step and change lambdas in data columns.
Q_DECLARE_METATYPE(Steps)
Q_DECLARE_METATYPE(Change)

class TestServerStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void sameAsOnTheFile_data();
    void sameAsOnTheFile();
    void slicesMakeTheWhole();
    void fourWritersLoseNothing();
    void longReadCutOffIsTold();
    void serverRestartedMidRun();
    void connectionDroppedInTransaction();
    void readOnlyRoleChangesNothing_data();
    void readOnlyRoleChangesNothing();
    void passwordRefusedPlainly_data();
    void passwordRefusedPlainly();
    void secondEditOfAnItemIsRefused();
    void othersChangesAreToldAtOnce();
    void settingsArePersonalSignaturesShared();
    void commandLine();
    void firmRecipe();

private:
    // Opens a store for the given role. The state is left for the caller to check.
    std::unique_ptr<SheetStore> serverStore(const QString &user = QStringLiteral("writer"))
    {
        auto store = std::make_unique<SheetStore>(m_fixture.server(user));
        store->open();
        return store;
    }

    ServerFixture m_fixture;
    // Holds the SQLite files of sameAsOnTheFile. m_fileNumber gives each data row a file of its
    // own.
    QTemporaryDir m_files;
    int m_fileNumber = 0;
};

void TestServerStore::initTestCase()
{
    QVERIFY(m_files.isValid());
    SERVER_FIXTURE_START(m_fixture);
}

void TestServerStore::init()
{
    QString error;
    QVERIFY2(m_fixture.freshTables(&error), qPrintable(error));
    // A password typed is kept for the run: each test starts without one.
    SheetPasswords::forget(m_fixture.server());
}

void TestServerStore::sameAsOnTheFile_data()
{
    QTest::addColumn<Steps>("steps");
    QTest::newRow("calculations kept, a repeat not") << Steps([](SheetStore &store) {
        for (int i = 0; i < 3; ++i)
            store.append(numbered(i));
        // The same calculation again. The row's name says it should not be kept twice, and the
        // file and the server must agree on that.
        store.append(numbered(2));
        store.append(pileCalculation());
    });
    QTest::newRow("projects made, renamed, deleted and taken back") << Steps([](SheetStore &store) {
        store.append(numbered(0));
        const qint64 second = store.createProject(QStringLiteral("2号楼"));
        store.setCurrentProject(second);
        store.append(numbered(1));
        store.renameProject(second, QStringLiteral("2号楼 给排水"));
        const qint64 third = store.createProject(QStringLiteral("3号楼"));
        // removeProject returns a key that restore takes to bring the project back.
        store.restore(store.removeProject(third));
        store.removeProject(store.createProject(QStringLiteral("临时")));
    });
    QTest::newRow("部位 made, ordered, renamed, deleted and taken back")
        << Steps([](SheetStore &store) {
               const qint64 project = store.currentProject();
               const qint64 first = firstSection(store);
               const qint64 second = store.createSection(project, QStringLiteral("二层"));
               // The last argument places the new section before first.
               const qint64 third = store.createSection(project, QStringLiteral("一层"), first);
               store.setCurrentSection(second);
               store.append(numbered(0));
               store.setCurrentSection(third);
               store.append(numbered(1));
               // Moves the section to the top.
               store.moveSection(second, 0);
               store.renameSection(first, QStringLiteral("地下室"));
               store.restore(store.removeSection(third));
               store.removeSection(store.createSection(project, QStringLiteral("屋面")));
           });
    QTest::newRow("items moved, put back, copied and changed") << Steps([](SheetStore &store) {
        for (int i = 0; i < 5; ++i)
            store.append(numbered(i));
        const qint64 project = store.currentProject();
        const qint64 other = store.createSection(project, QStringLiteral("二层"));
        QVector<qint64> ids = itemIdsOf(store);
        // Saved before the move, as an undo record, for restorePlaces.
        const QVector<SheetPlace> places = store.places({ids[1], ids[2]});
        store.moveItems({ids[1], ids[2]}, other);
        store.restorePlaces(places);
        // Moves the last item into the first section, ahead of the first item.
        store.moveItems({ids[4]}, firstSection(store), ids[0]);
        const qint64 elsewhere = store.createProject(QStringLiteral("2号楼"));
        store.copyItems({ids[0], ids[3]}, store.sections(elsewhere).value(0).id);
        store.replaceItem(ids[3], pileCalculation(QStringLiteral("7")));
        store.setItemRemark(ids[0], QStringLiteral("承台 CT1；①–③轴"));
        // setRemark acts on a result row, unlike setItemRemark, which acts on the whole item.
        store.setRemark(store.resultIds({ids[2]}).value(0), QStringLiteral("二层"));
    });
    QTest::newRow("a move put back after its 部位 moved up") << Steps([](SheetStore &store) {
        for (int i = 1; i <= 6; ++i)
            store.append(numbered(i));
        const qint64 s1 = store.createSection(store.currentProject(), QStringLiteral("S1"));
        const QVector<qint64> ids = itemIdsOf(store);
        const QVector<SheetPlace> places = store.places({ids[3]});
        store.moveItems({ids[3]}, s1);
        store.moveSection(s1, 0);
        store.restorePlaces(places);
        // The item must land back exactly where it was. A failed QCOMPARE here records the failure
        // but returns only from the lambda.
        QCOMPARE(itemIdsOf(store), ids);
    });
    QTest::newRow("rows deleted, cleared and taken back") << Steps([](SheetStore &store) {
        for (int i = 0; i < 4; ++i)
            store.append(numbered(i));
        const QVector<qint64> ids = itemIdsOf(store);
        // Removes the first two result rows of the second item.
        store.remove(store.resultIds({ids[1]}).mid(0, 2));
        // clear() with no ids returns a key, and restore uses that key to bring the cleared rows
        // back.
        const qint64 cleared = store.clear();
        store.restore(cleared);
        store.clear(store.resultIds({ids[3]}));
    });
    QTest::newRow("typed lines, signature and settings") << Steps([](SheetStore &store) {
        store.append(numbered(0));
        Calculation typed;
        typed.kindId = QStringLiteral("typed");
        typed.kindTitle = QStringLiteral("计算式");
        typed.results.push_back(resultLine(QStringLiteral("垫层"), QStringLiteral("m³"), 1.5,
                                           QStringLiteral("1.50"), QString(),
                                           QStringLiteral("3×0.5"), QStringLiteral("3*0.5")));
        // The last argument is the item's remark.
        store.addItem(typed, firstSection(store), QStringLiteral("手算"));
        SheetSignature signature;
        signature.organisation = QStringLiteral("某某造价咨询有限公司");
        signature.preparer = QStringLiteral("张三");
        signature.checker = QStringLiteral("李四");
        signature.date = QStringLiteral("2026年12月13日");
        store.setSignature(store.currentProject(), signature);
        store.setAutoRecord(false);
    });
}

// Each row's steps on a fresh file and on a fresh server give one picture.
void TestServerStore::sameAsOnTheFile()
{
    QFETCH(Steps, steps);
    // Each row gets a new file, so the file starts as empty as the fresh tables.
    SheetStore file(m_files.filePath(QStringLiteral("alike-%1.sqlite").arg(++m_fileNumber)));
    file.open();
    QCOMPARE(file.state(), SheetStore::State::OnDisk);
    steps(file);
    const std::unique_ptr<SheetStore> server = serverStore();
    QCOMPARE(server->state(), SheetStore::State::OnDisk);
    steps(*server);
    const QStringList onFile = picture(file);
    QCOMPARE(picture(*server), onFile);
    // Read again by another copy: nothing lived only in the first one's memory.
    SheetStore again(m_fixture.server());
    // The first line of the picture, the current project and section, is left out of the
    // comparison below: only the project is set on this copy.
    again.open();
    again.setCurrentProject(server->currentProject());
    QCOMPARE(picture(again).mid(1), onFile.mid(1));
    // No read on the server may have failed along the way.
    QCOMPARE(server->readFailureCount(), 0);
}

// A slice on the server reads only its items; deleted items in between count
// for nothing, so the slices add up to the whole.
void TestServerStore::slicesMakeTheWhole()
{
    // 23 items, 4 of them then removed, leaves 19. The last row's number must be 19, so numbers
    // skip deleted items.
    const std::unique_ptr<SheetStore> store = serverStore();
    for (int i = 0; i < 23; ++i)
        QVERIFY(store->append(numbered(i)));
    const QVector<qint64> ids = itemIdsOf(*store);
    for (int at : {3, 4, 5, 11})
        QVERIFY(store->remove(store->resultIds({ids[at]})) > 0);
    const QVector<SheetRow> whole = store->rows();
    QVector<SheetRow> sliced;
    qint64 after = 0;
    int number = 1;
    // Slices of 2 items each. Every slice starts after the previous slice's last order, numbering
    // from its last item number + 1: items 1–2, then 3–4, and so on, until a slice comes back
    // empty.
    for (QVector<SheetRow> slice = store->rows(store->currentProject(), 0, 2, 1); !slice.isEmpty();
         slice = store->rows(store->currentProject(), after, 2, number)) {
        after = slice.constLast().order;
        number = slice.constLast().itemNumber + 1;
        sliced += slice;
    }
    QCOMPARE(sliced.size(), whole.size());
    for (int i = 0; i < whole.size(); ++i) {
        QCOMPARE(sliced.at(i).resultId, whole.at(i).resultId);
        QCOMPARE(sliced.at(i).itemNumber, whole.at(i).itemNumber);
    }
    QCOMPARE(whole.constLast().itemNumber, 19);
}

// A long read (an export's) whose server goes away half-way: the slices
// stop and the failure is counted, never taken for the project's end.
void TestServerStore::longReadCutOffIsTold()
{
    const std::unique_ptr<SheetStore> store = serverStore();
    QVERIFY(store->append(numbered(0)));
    const qint64 project = store->currentProject();
    bool ok = false;
    // Inserts 20000 items with ord 1024*(g+1) into the project's section. It then gives three
    // results only to items created before 100000, which picks out these items and not the first
    // one, whose results already exist.
    m_fixture.cluster.psql(
        QStringLiteral("INSERT INTO item (created, kind_id, kind_title, input_symbols,"
                       " input_texts, project_id, section_id, ord)"
                       " SELECT g, 'pipe', '管道', '', '', %1, s.id, 1024 * (g + 1)"
                       " FROM generate_series(1, 20000) g, section s WHERE s.project_id = %1;"
                       "INSERT INTO result (item_id, position, caption, unit, value, text,"
                       " symbolic, substituted, spreadsheet) SELECT i.id, n, 'S', 'm²', n, '1.00',"
                       " '', '', '' FROM item i, generate_series(0, 2) n WHERE i.created < 100000")
            .arg(project),
        &ok);
    QVERIFY2(ok, qPrintable(m_fixture.cluster.lastError()));
    const int failures = store->readFailureCount();
    // The first export slice comes while the server is up: 2000 items × 3 results.
    QVector<SheetRow> slice = store->rows(project, 0, 2000, 1, SheetStore::RowDetail::Export);
    QCOMPARE(slice.size(), 3 * 2000);
    QVERIFY(m_fixture.cluster.stop());
    int rows = slice.size();
    // A failed read also returns an empty slice and ends this loop. That is why the failure count
    // is checked instead of trusting the loop's end.
    while (!slice.isEmpty()) {
        slice = store->rows(project, slice.constLast().order, 2000,
                            slice.constLast().itemNumber + 1, SheetStore::RowDetail::Export);
        rows += slice.size();
    }
    QString error;
    // The cluster is restarted before any check can return, so later tests find it running.
    QVERIFY2(m_fixture.cluster.restart(&error), qPrintable(error));
    // All 20001 items would give 3 × 20001 rows. Fewer rows shows the read was cut off.
    QVERIFY(rows < 3 * 20001);
    QVERIFY(store->readFailureCount() > failures);
    QVERIFY(!store->lastReadFailure().isEmpty());
}

// Four programs add to one project at once: every item once, 序号 1..2000.
void TestServerStore::fourWritersLoseNothing()
{
    const int each = 500;
    QString error;
    QVERIFY2(m_fixture.runWriters(QStringLiteral(SHEET_HELPER_BIN), 4, each, &error),
             qPrintable(error));
    const std::unique_ptr<SheetStore> store = serverStore();
    QHash<QString, int> seen;
    int number = 0;
    // Result number 1 appears once per item, so this walks the items in order.
    for (const SheetRow &row : store->rows()) {
        if (row.resultNumber != 1)
            continue;
        QCOMPARE(row.itemNumber, ++number);
        // Inputs hold the writer's tag and length, so a duplicate would count twice under one key.
        ++seen[row.inputs];
    }
    QCOMPARE(number, 4 * each);
    QCOMPARE(seen.size(), 4 * each); // each writer's tag and length: none twice
    // Every item must have its own ord; two writers must never have taken the same place.
    QCOMPARE(m_fixture.count(QStringLiteral("SELECT count(DISTINCT ord) FROM item")),
             qint64(4 * each));
}

// The server stops mid-run: what is calculated meanwhile waits in memory and
// is written, once and in order, when it is back.
void TestServerStore::serverRestartedMidRun()
{
    const std::unique_ptr<SheetStore> store = serverStore();
    QSignalSpy told(store.get(), &SheetStore::notice);
    for (int i = 0; i < 5; ++i)
        QVERIFY(store->append(numbered(i)));
    QVERIFY(m_fixture.cluster.stop());
    // While the cluster is down, each append fails and is kept pending instead of being lost.
    for (int i = 5; i < 10; ++i)
        QVERIFY(!store->append(numbered(i)));
    QCOMPARE(store->pendingCount(), 5);
    QVERIFY(!told.isEmpty());
    // The latest notice must be that the server is unreachable.
    QCOMPARE(told.constLast().at(0).value<SheetStore::Notice>(),
             SheetStore::Notice::ServerUnreachable);
    QString error;
    QVERIFY2(m_fixture.cluster.restart(&error), qPrintable(error));
    // retryPending is polled until the restarted server accepts the five waiting items, for up to
    // 10 s.
    QTRY_VERIFY_WITH_TIMEOUT(store->retryPending(), 10000);
    QCOMPARE(store->pendingCount(), 0);
    QStringList lengths;
    for (const SheetRow &row : store->rows()) {
        // The last '='-separated part of the inputs is the length, which gives 100..109 in append
        // order.
        if (row.resultNumber == 1)
            lengths << row.inputs.section(QLatin1Char('='), -1);
    }
    QStringList expected;
    for (int i = 0; i < 10; ++i)
        expected << QString::number(100 + i);
    QCOMPARE(lengths, expected);
}

// The connection is cut while the store waits inside its transaction: the
// calculation waits, and is written once over a new connection.
void TestServerStore::connectionDroppedInTransaction()
{
    const std::unique_ptr<SheetStore> store = serverStore();
    QVERIFY(store->append(numbered(0)));
    // Another session holds the writers' lock; a third cuts the store's
    // connection while it waits for it.
    QProcess holder;
    // Holds the revision row's lock for 2 s in its own transaction.
    holder.start(QStringLiteral("psql"),
                 {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-d"),
                  m_fixture.cluster.conninfo("admin"), QStringLiteral("-c"),
                  QStringLiteral("BEGIN; UPDATE revision SET n = n; SELECT pg_sleep(2); COMMIT;")});
    QVERIFY(holder.waitForStarted());
    QProcess cutter;
    // After 0.8 s, it ends every calcsheet session that is waiting on a lock, which by then is the
    // store's append.
    cutter.start(QStringLiteral("psql"),
                 {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-d"),
                  m_fixture.cluster.conninfo("admin"), QStringLiteral("-c"),
                  QStringLiteral("SELECT pg_sleep(0.8); SELECT pg_terminate_backend(pid) FROM"
                                 " pg_stat_activity WHERE application_name = 'calcsheet'"
                                 " AND wait_event_type = 'Lock'")});
    QVERIFY(cutter.waitForStarted());
    // Timing: the holder starts at 0 ms, the append blocks from about 300 ms, and the cutter ends
    // the store's session at about 800 ms.
    QTest::qWait(300); // the holder has the lock
    QVERIFY(!store->append(numbered(1)));
    QCOMPARE(store->pendingCount(), 1);
    QVERIFY(holder.waitForFinished(10000));
    QVERIFY(cutter.waitForFinished(10000));
    QTRY_VERIFY_WITH_TIMEOUT(store->retryPending(), 10000);
    // The first item plus the retried one, each written once.
    QCOMPARE(m_fixture.count(QStringLiteral("SELECT count(*) FROM item")), qint64(2));
}

void TestServerStore::readOnlyRoleChangesNothing_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("keptHere"); // done, on this computer only
    // Every change but a setting is expected to fail for the reader. A setting is expected to
    // succeed, since it stays on this computer.
    QTest::newRow("calculation") << Change([](SheetStore &s) { return s.append(numbered(9)); })
                                 << false;
    QTest::newRow("new project") << Change([](SheetStore &s) {
        return s.createProject(QStringLiteral("新")) != 0;
    }) << false;
    QTest::newRow("rename project") << Change([](SheetStore &s) {
        return s.renameProject(s.currentProject(), QStringLiteral("改"));
    }) << false;
    QTest::newRow("delete project")
        << Change([](SheetStore &s) { return s.removeProject(s.currentProject()) != 0; }) << false;
    QTest::newRow("new 部位") << Change([](SheetStore &s) {
        return s.createSection(s.currentProject(), QStringLiteral("二层")) != 0;
    }) << false;
    QTest::newRow("备注") << Change([](SheetStore &s) {
        return s.setItemRemark(itemIdsOf(s).value(0), QStringLiteral("改"));
    }) << false;
    QTest::newRow("calculation changed") << Change([](SheetStore &s) {
        return s.replaceItem(itemIdsOf(s).value(0), pileCalculation());
    }) << false;
    QTest::newRow("rows deleted") << Change([](SheetStore &s) { return s.clear() != 0; }) << false;
    QTest::newRow("item moved") << Change([](SheetStore &s) {
        return s.moveItems({itemIdsOf(s).value(1)}, firstSection(s), itemIdsOf(s).value(0));
    }) << false;
    QTest::newRow("setting") << Change([](SheetStore &s) {
        return s.setSetting(QStringLiteral("x"), "1") && s.setting(QStringLiteral("x")) == "1";
    }) << true;
}

void TestServerStore::readOnlyRoleChangesNothing()
{
    QFETCH(Change, change);
    QFETCH(bool, keptHere);
    {
        const std::unique_ptr<SheetStore> writer = serverStore();
        QVERIFY(writer->append(numbered(0)));
        QVERIFY(writer->append(numbered(1)));
    }
    // A snapshot of the revision, the item count, and every remark with its ord. The same query
    // after the change must give identical text.
    const QString before =
        m_fixture.cluster.psql(QStringLiteral("SELECT n FROM revision; SELECT count(*) FROM item;"
                                              " SELECT string_agg(remark || ord, ',') FROM item"));
    const std::unique_ptr<SheetStore> reader = serverStore(QStringLiteral("reader"));
    QCOMPARE(reader->state(), SheetStore::State::ReadOnlyFolder);
    // Two items with three results each.
    QCOMPARE(reader->rows().size(), 6); // it reads
    QCOMPARE(change(*reader), keptHere);
    QCOMPARE(
        m_fixture.cluster.psql(QStringLiteral("SELECT n FROM revision; SELECT count(*) FROM item;"
                                              " SELECT string_agg(remark || ord, ',') FROM item")),
        before);
}

void TestServerStore::passwordRefusedPlainly_data()
{
    QTest::addColumn<QString>("passFileLine");
    QTest::addColumn<bool>("asksForOne");
    QTest::addColumn<QString>("told");
    QTest::newRow("wrong password") << "*:*:*:writer:not-the-secret" << false << "拒绝";
    QTest::newRow("none given") << QString() << true << "密码";
}

// Refused with a clear reason; the calculation waits in memory and nothing,
// password least of all, is written to disk.
void TestServerStore::passwordRefusedPlainly()
{
    QFETCH(QString, passFileLine);
    QFETCH(bool, asksForOne);
    QFETCH(QString, told);
    // XDG_DATA_HOME is moved into this directory as well, so any file the store might write lands
    // where the scan below finds it.
    QTemporaryDir home;
    const QString passFile = home.filePath(QStringLiteral("pgpass"));
    QFile file(passFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(passFileLine.toUtf8() + '\n');
    file.close();
    // Owner-only permissions, because libpq ignores a password file that others can read.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    qputenv("PGPASSFILE", passFile.toLocal8Bit());
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    {
        SheetStore store(m_fixture.server());
        store.open();
        // Neither a refused password nor a missing one opens the store. Only the missing one
        // leaves it asking for a password.
        QCOMPARE(store.state(), SheetStore::State::Closed);
        QCOMPARE(store.serverNeedsPassword(), asksForOne);
        QVERIFY2(store.lastError().contains(told), qPrintable(store.lastError()));
        QVERIFY(!store.append(numbered(0)));
        QCOMPARE(store.pendingCount(), 1);
        // The password typed when asked opens it; the item waiting goes in.
        store.setServerPassword(QStringLiteral("writer-secret"));
        QVERIFY(store.retryPending());
        QCOMPARE(store.state(), SheetStore::State::OnDisk);
    }
    // The environment is restored before the checks, so the fixture's count() can log in as admin.
    qputenv("XDG_DATA_HOME", dataHome);
    qputenv("PGPASSFILE", m_fixture.passFile().toLocal8Bit());
    QCOMPARE(m_fixture.count(QStringLiteral("SELECT count(*) FROM item")), qint64(1));
    // The only file allowed under the directory is the password file written above.
    QDirIterator files(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QVERIFY2(path == passFile, qPrintable(path));
    }
}

// Two estimators change the same item: the second is refused and shown the
// first's change; after that look, his change goes in.
void TestServerStore::secondEditOfAnItemIsRefused()
{
    const std::unique_ptr<SheetStore> first = serverStore();
    QVERIFY(first->append(numbered(0)));
    const std::unique_ptr<SheetStore> second = serverStore();
    const qint64 item = itemIdsOf(*second).value(0);
    QVERIFY(item != 0);
    // Reads the item list so that first's store knows the item's current version before it edits.
    itemIdsOf(*first);
    QVERIFY(first->setItemRemark(item, QStringLiteral("一层")));
    QSignalSpy reread(second.get(), &SheetStore::itemsChanged);
    // second's view predates first's remark. The test expects a refusal and exactly one
    // itemsChanged, which tells the window to read again.
    QVERIFY(!second->setItemRemark(item, QStringLiteral("二层")));
    QVERIFY(second->lastError().contains(QStringLiteral("别人")));
    QCOMPARE(reread.count(), 1);
    // Still refused: second has not yet read the item since the refusal.
    QVERIFY(!second->replaceItem(item, pileCalculation()));
    QCOMPARE(second->item(item).remark, QStringLiteral("一层"));
    // After the read just above, second's edit goes in. first is now the one that is behind.
    QVERIFY(second->replaceItem(item, pileCalculation()));
    QVERIFY(second->setItemRemark(item, QStringLiteral("一层；二层")));
    QVERIFY(!first->setItemRemark(item, QStringLiteral("三层")));
}

void TestServerStore::othersChangesAreToldAtOnce()
{
    const std::unique_ptr<SheetStore> mine = serverStore();
    const std::unique_ptr<SheetStore> theirs = serverStore();
    QVERIFY(!theirs->changedElsewhere());
    QSignalSpy told(theirs.get(), &SheetStore::changedOnServer);
    QVERIFY(mine->append(numbered(0)));
    // Another store's commit must be signalled within 1 s, without that store reading first.
    QVERIFY(told.wait(1000));
    QVERIFY(theirs->changedElsewhere());
    QVERIFY(!mine->changedElsewhere()); // its own commit
    QCOMPARE(theirs->rows().size(), 3);
}

// On a shared server a window's size or export folder is one person's own,
// and changing it disturbs nobody; a project's signature block is everyone's.
void TestServerStore::settingsArePersonalSignaturesShared()
{
    const std::unique_ptr<SheetStore> writer = serverStore();
    QVERIFY(writer->append(numbered(0)));
    const qint64 revision = m_fixture.count(QStringLiteral("SELECT n FROM revision"));
    QVERIFY(writer->setSetting(QStringLiteral("export-folder"), "/home/zhang"));
    // Choosing the current project is a personal setting, so the revision must not move.
    QVERIFY(writer->setCurrentProject(writer->currentProject()));
    QCOMPARE(m_fixture.count(QStringLiteral("SELECT n FROM revision")), revision);
    SheetSignature signature;
    signature.preparer = QStringLiteral("张三");
    QVERIFY(writer->setSignature(writer->currentProject(), signature));
    // A signature is shared, so saving it moves the revision by exactly one.
    QCOMPARE(m_fixture.count(QStringLiteral("SELECT n FROM revision")), revision + 1);

    const std::unique_ptr<SheetStore> reader = serverStore(QStringLiteral("reader"));
    // The reader sees none of the writer's personal settings.
    QCOMPARE(reader->setting(QStringLiteral("export-folder")), QByteArray());
    QCOMPARE(writer->setting(QStringLiteral("export-folder")), QByteArray("/home/zhang"));
    QCOMPARE(reader->signature(reader->currentProject()).preparer, QStringLiteral("张三"));
}

void TestServerStore::commandLine()
{
    const QString cli = QStringLiteral(SHEET_CLI_BIN);
    QTemporaryDir data;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
    // Runs the CLI with the private XDG_DATA_HOME. It returns -1 if the run takes longer than 60
    // s, and otherwise the exit code. stdout and stderr are merged into output.
    auto run = [&](const QStringList &arguments, QString *output) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(cli, arguments);
        if (!process.waitForFinished(60000))
            return -1;
        *output =
            QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
        return process.exitCode();
    };
    QString output;
    // The tables are made once, into an empty database only.
    bool ok = false;
    // An empty schema with no tables, so --init-server has something to create.
    m_fixture.cluster.psql(QStringLiteral("DROP SCHEMA public CASCADE; CREATE SCHEMA public;"
                                          " GRANT USAGE ON SCHEMA public TO PUBLIC;"),
                           &ok);
    QVERIFY(ok);
    const QString admin = m_fixture.cluster.conninfo(QStringLiteral("admin"));
    QCOMPARE(
        run({QStringLiteral("--init-server"), QStringLiteral("--sheet-server"), admin}, &output),
        0);
    QVERIFY2(output.contains(QStringLiteral("已在服务器上建立")), qPrintable(output));
    // The same request with the arguments in another order must change nothing and say so.
    QCOMPARE(
        run({QStringLiteral("--sheet-server"), admin, QStringLiteral("--init-server")}, &output),
        0);
    QVERIFY2(output.contains(QStringLiteral("没有改动")), qPrintable(output));
    QString error;
    // The grants are applied only now, once the tables exist.
    QVERIFY2(m_fixture.grant(&error), qPrintable(error));
    // A project of this computer's file to the server and back, whole.
    {
        // Where the program keeps its own file.
        const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
        // XDG_DATA_HOME and the application name are changed only while the store opens its
        // default file. That places the file under data, where the CLI's runs, given the same
        // XDG_DATA_HOME, look for it.
        const QString name = QCoreApplication::applicationName();
        qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
        QCoreApplication::setApplicationName(QStringLiteral("Pilecalc"));
        SheetStore file;
        file.open();
        qputenv("XDG_DATA_HOME", dataHome);
        QCoreApplication::setApplicationName(name);
        QVERIFY(file.append(numbered(9))); // into 未命名工程
        const qint64 project = file.createProject(QStringLiteral("1号楼"));
        file.setCurrentProject(project);
        file.createSection(project, QStringLiteral("二层"));
        for (int i = 0; i < 3; ++i)
            QVERIFY(file.append(numbered(i)));
    }
    const QString writer = m_fixture.cluster.conninfo(QStringLiteral("writer"));
    // The first copy to a fresh server: the empty project of the same name
    // that opening the server made gives way.
    QVERIFY2(run({QStringLiteral("--copy-project"), QStringLiteral("未命名工程"),
                  QStringLiteral("--to-server"), writer},
                 &output) == 0,
             qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("1 项")), qPrintable(output));
    QVERIFY2(run({QStringLiteral("--copy-project"), QStringLiteral("1号楼"),
                  QStringLiteral("--to-server"), writer},
                 &output) == 0,
             qPrintable(output));
    // Two sections (the default one and the one created above), 3 items and 9 rows.
    QVERIFY2(output.contains(QStringLiteral("2 个部位，3 项，9 行")), qPrintable(output));
    // A second copy of the same project must exit with 1.
    QCOMPARE(run({QStringLiteral("--copy-project"), QStringLiteral("1号楼"),
                  QStringLiteral("--to-server"), writer},
                 &output),
             1); // it is there already: nothing is copied twice
    // 1 item from the first project plus 3 from the second.
    QCOMPARE(m_fixture.count(QStringLiteral("SELECT count(*) FROM item")), qint64(4));
    QCOMPARE(
        run({QStringLiteral("--sheet-server"), writer, QStringLiteral("--list-projects")}, &output),
        0);
    QVERIFY2(output.contains(QStringLiteral("1号楼\t3")), qPrintable(output));
    const QString fromFile = data.filePath(QStringLiteral("file.csv"));
    const QString fromServer = data.filePath(QStringLiteral("server.csv"));
    QCOMPARE(run({QStringLiteral("--export-sheet"), fromFile, QStringLiteral("--project"),
                  QStringLiteral("1号楼")},
                 &output),
             0);
    QCOMPARE(run({QStringLiteral("--sheet-server"), writer, QStringLiteral("--export-sheet"),
                  fromServer, QStringLiteral("--project"), QStringLiteral("1号楼")},
                 &output),
             0);
    // The CSV exported from the file and the one exported from the server must match byte for
    // byte.
    QCOMPARE(fileBytes(fromServer), fileBytes(fromFile));
    // And back, under another name on this computer.
    m_fixture.cluster.psql(
        QStringLiteral("UPDATE project SET name = '1号楼 服务器' WHERE name = '1号楼'"), &ok);
    // The project is renamed on the server, so copying it back does not collide with the file's
    // project of the old name.
    QVERIFY2(ok, qPrintable(m_fixture.cluster.lastError()));
    QCOMPARE(run({QStringLiteral("--copy-project"), QStringLiteral("1号楼 服务器"),
                  QStringLiteral("--from-server"), writer},
                 &output),
             0);
    QVERIFY2(output.contains(QStringLiteral("3 项")), qPrintable(output));
    // Usage errors: a password in the string; a copy without its direction.
    QCOMPARE(run({QStringLiteral("--sheet-server"), writer + QStringLiteral(" password=x"),
                  QStringLiteral("--list-projects")},
                 &output),
             2);
    QVERIFY2(output.contains(QStringLiteral("不能写密码")), qPrintable(output));
    QCOMPARE(run({QStringLiteral("--copy-project"), QStringLiteral("1号楼")}, &output), 2);
    QCOMPARE(run({QStringLiteral("--init-server")}, &output), 2);
    // Tables this program cannot read say why.
    const QVector<QPair<QString, QString>> versions{{"1x", "无法识别"}, {"99", "较新版本"}};
    // Schema versions: one that cannot be parsed and one that is too new. Each must exit with 1
    // and its own message.
    for (const auto &version : versions) {
        m_fixture.cluster.psql(QStringLiteral("UPDATE meta SET value = convert_to('%1', 'UTF8')"
                                              " WHERE key = 'schema-version'")
                                   .arg(version.first),
                               &ok);
        QVERIFY(ok);
        QCOMPARE(run({QStringLiteral("--sheet-server"), writer, QStringLiteral("--list-projects")},
                     &output),
                 1);
        QVERIFY2(output.contains(version.second), qPrintable(output));
    }
    // Tables of the first version, where an undo could give two items of a
    // project one place, are moved on: every item in its own place, in order.
    m_fixture.cluster.psql(
        QStringLiteral("DROP INDEX item_place; CREATE INDEX item_order ON item(project_id, ord);"
                       " UPDATE item SET ord = 1024;"
                       " UPDATE meta SET value = convert_to('1', 'UTF8')"
                       " WHERE key = 'schema-version'"),
        &ok);
    QVERIFY2(ok, qPrintable(m_fixture.cluster.lastError()));
    // Tables set up as version 1 (old index, every item on ord 1024) must be upgraded to version 3
    // with distinct places.
    QCOMPARE(
        run({QStringLiteral("--init-server"), QStringLiteral("--sheet-server"), admin}, &output),
        0);
    QVERIFY2(output.contains(QStringLiteral("从第 1 版升到第 3 版")), qPrintable(output));
    QCOMPARE(m_fixture.count(QStringLiteral("SELECT count(DISTINCT (project_id, ord)) FROM item")),
             m_fixture.count(QStringLiteral("SELECT count(*) FROM item")));
    QCOMPARE(
        run({QStringLiteral("--sheet-server"), writer, QStringLiteral("--list-projects")}, &output),
        0);
    QVERIFY2(output.contains(QStringLiteral("1号楼 服务器\t3")), qPrintable(output));
}

namespace {

// The SQL block that follows a "<!-- recipe: NAME -->" line in the administrator's guide.
QString recipe(const QString &name)
{
    // Returns an empty string if the guide cannot be read, or if the marker or either fence is
    // missing.
    QFile readme(QStringLiteral(RECIPE_PATH));
    if (!readme.open(QIODevice::ReadOnly))
        return QString();
    const QString text = QString::fromUtf8(readme.readAll());
    const int marker = text.indexOf(QStringLiteral("<!-- recipe: %1 -->").arg(name));
    const int start = text.indexOf(QStringLiteral("```sql\n"), marker);
    const int end = text.indexOf(QStringLiteral("```"), start + 7);
    // start + 7 skips the opening fence of 7 characters (three backticks, sql, newline).
    return marker < 0 || start < 0 || end < 0 ? QString() : text.mid(start + 7, end - start - 7);
}

} // namespace

// The administrator's guide's recipe for a firm, as it stands, on a server of its own.
void TestServerStore::firmRecipe()
{
    // A cluster of its own, so the recipe's roles and database do not touch the fixture's.
    PgTestCluster firm;
    PG_TEST_CLUSTER_START(firm);
    QTemporaryDir work;
    const QString passFile = work.filePath(QStringLiteral("pgpass"));
    QFile pass(passFile);
    QVERIFY(pass.open(QIODevice::WriteOnly));
    // The owner's password is typed when asked (step 2), not kept.
    pass.write("*:*:*:zhang:zhang-secret\n*:*:*:wang:wang-secret\n");
    pass.close();
    pass.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    qputenv("PGPASSFILE", passFile.toLocal8Bit());
    // Writes the SQL to a file and runs it with psql. -w never prompts, and ON_ERROR_STOP makes
    // the first error a non-zero exit. The result is psql's stderr on failure, or empty on
    // success.
    auto runFile = [&](const QString &sql, const QString &conninfo) {
        const QString path = work.filePath(QStringLiteral("step.sql"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QStringLiteral("cannot write the step");
        file.write(sql.toUtf8());
        file.close();
        QProcess psql;
        psql.start(QStringLiteral("psql"),
                   {QStringLiteral("-X"), QStringLiteral("-w"), QStringLiteral("-v"),
                    QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-d"), conninfo,
                    QStringLiteral("-f"), path});
        if (!psql.waitForFinished(30000) || psql.exitCode() != 0)
            return QString::fromUtf8(psql.readAllStandardError());
        return QString();
    };
    const QString roles = recipe(QStringLiteral("roles"));
    const QString grants = recipe(QStringLiteral("grants"));
    QVERIFY(!roles.isEmpty() && !grants.isEmpty());
    // The test server comes with a database of that name.
    const QString superuser = firm.conninfo(QStringLiteral("admin"), QStringLiteral("postgres"));
    // The test cluster already has a calcsheet database, so it is dropped over the postgres
    // database for the recipe to create.
    QString failed = runFile(QStringLiteral("DROP DATABASE calcsheet;"), superuser);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    failed = runFile(roles, superuser);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    const QString owner = firm.conninfo(QStringLiteral("calcsheet_owner"));
    // Step 2 on a terminal (script(1) gives it one), the password typed
    // when asked and never echoed.
    QProcess init;
    init.setProcessChannelMode(QProcess::MergedChannels);
    // script gives the CLI a terminal. -q keeps script quiet, -e returns the child's exit code,
    // and /dev/null discards the typescript.
    init.start(QStringLiteral("script"), {QStringLiteral("-qec"),
                                          QStringLiteral("'%1' --sheet-server '%2' --init-server")
                                              .arg(QStringLiteral(SHEET_CLI_BIN), owner),
                                          QStringLiteral("/dev/null")});
    QVERIFY(init.waitForStarted());
    QByteArray said;
    // Output is read until the password prompt appears, for up to 30 s.
    QTRY_VERIFY_WITH_TIMEOUT((said += init.readAll()).contains("password"), 30000);
    init.write("owner-secret\n");
    QVERIFY(init.waitForFinished(60000));
    said += init.readAll();
    QVERIFY2(init.exitCode() == 0, said.constData());
    // The typed password must not have been echoed back in the output.
    QVERIFY2(!said.contains("owner-secret"), said.constData());
    // For the rest of the recipe the owner's password file holds it.
    QVERIFY(pass.open(QIODevice::Append));
    pass.write("*:*:*:calcsheet_owner:owner-secret\n");
    pass.close();
    failed = runFile(grants, owner);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    // An estimator may not say the tables are of another version; a table a
    // later version adds is granted by default.
    const QString zhangLogin = firm.conninfo(QStringLiteral("zhang"));
    // The estimator's update of the schema version must be refused, so psql's error text is
    // non-empty.
    QVERIFY(!runFile(QStringLiteral("UPDATE meta SET value = convert_to('9', 'UTF8')"
                                    " WHERE key = 'schema-version';"),
                     zhangLogin)
                 .isEmpty());
    // A table the owner adds later must be writable by the estimator without any new grant.
    failed = runFile(QStringLiteral("CREATE TABLE later (n integer);"), owner);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    failed = runFile(QStringLiteral("INSERT INTO later VALUES (1);"), zhangLogin);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));

    SheetStore zhang(SheetServer::parse(firm.conninfo(QStringLiteral("zhang"))));
    zhang.open();
    QCOMPARE(zhang.state(), SheetStore::State::OnDisk);
    QVERIFY(zhang.append(numbered(0)));
    QVERIFY(zhang.createSection(zhang.currentProject(), QStringLiteral("一层")) != 0);
    SheetStore wang(SheetServer::parse(firm.conninfo(QStringLiteral("wang"))));
    wang.open();
    // The second estimator role opens the server read-only and can read, but its append is
    // refused.
    QCOMPARE(wang.state(), SheetStore::State::ReadOnlyFolder);
    QCOMPARE(wang.rows().size(), 3);
    QVERIFY(!wang.append(numbered(1)));
    // PGPASSFILE points back at the fixture's file for later tests.
    qputenv("PGPASSFILE", m_fixture.passFile().toLocal8Bit());
}

QTEST_GUILESS_MAIN(TestServerStore)
#include "tst_serverstore.moc"
