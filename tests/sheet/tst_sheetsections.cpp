// 部位 and the place of items in the store: the migration of a version-3
// file (one 部位 per project, the rows' remarks joined into one 备注), new
// calculations in the current 部位, moving, copying and recalculating items
// and putting them back, deleting a 部位 and taking it back, and a copy of
// the program from before 部位 still writing to the file.

#include "sheet/store/sheetstore.h"
#include "sheetfixtures.h"
#include "sheetgenerator.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

namespace {

// Runs statements on the file directly, as another program would.
bool onFile(const QString &path, const QStringList &statements)
{
    const QString name = QStringLiteral("test-direct");
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ok = db.open();
        for (const QString &sql : statements) {
            QSqlQuery query(db);
            if (!query.exec(sql)) {
                qWarning("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
                ok = false;
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// "1 a 部位 备注" for each item in the order rows() gives: its number, the
// first input (a pipe's length), its 部位's name and its 备注.
QStringList layout(const SheetStore &store, qint64 project = 0)
{
    if (project == 0)
        project = store.currentProject();
    QHash<qint64, QString> sectionNames;
    for (const SheetSection &section : store.sections(project))
        sectionNames.insert(section.id, section.name);
    QStringList lines;
    qint64 lastItem = 0;
    for (const SheetRow &row : store.rows(project)) {
        if (row.itemId == lastItem)
            continue;
        lastItem = row.itemId;
        const QString length = row.inputs.section(QLatin1Char('='), -1);
        lines << QStringLiteral("%1 L%2 %3 %4")
                     .arg(row.itemNumber)
                     .arg(length, sectionNames.value(row.sectionId, QStringLiteral("?")),
                          row.remark)
                     .trimmed();
    }
    return lines;
}

QStringList sectionNames(const SheetStore &store, qint64 project = 0)
{
    QStringList names;
    for (const SheetSection &section :
         store.sections(project == 0 ? store.currentProject() : project))
        names << section.name;
    return names;
}

QVector<qint64> itemIds(const SheetStore &store)
{
    QVector<qint64> ids;
    for (const SheetRow &row : store.rows()) {
        if (ids.isEmpty() || ids.constLast() != row.itemId)
            ids << row.itemId;
    }
    return ids;
}

} // namespace

class TestSheetSections : public StoreTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void migrationJoinsRowRemarks_data();
    void migrationJoinsRowRemarks();
    void migrationKeepsOrderAndProjects();
    void newCalculationsGoToTheCurrentSection();
    void sectionsAreNamedAndOrdered();
    void movesAndPutsBack_data();
    void movesAndPutsBack();
    void putsBackAfterTheKeysChanged_data();
    void putsBackAfterTheKeysChanged();
    void twoItemsNeverShareAPlace();
    void takenBackUnderAnotherDeletion_data();
    void takenBackUnderAnotherDeletion();
    void changesWhereAnotherCopyDeleted_data();
    void changesWhereAnotherCopyDeleted();
    void manyInsertionsAtOnePlaceKeepTheirOrder();
    void emptiedSectionsPutBackWithoutLayingOut();
    void copiesToAnotherProject();
    void replaceKeepsNumberSectionAndRemark();
    void removedSectionComesBack();
    void removingTheLastSectionLeavesAnEmptyOne();
    void olderCopyStillWrites();
};

void TestSheetSections::migrationJoinsRowRemarks_data()
{
    QTest::addColumn<QStringList>("rowRemarks");
    QTest::addColumn<QString>("itemRemark");
    QTest::newRow("none") << QStringList{"", "", ""} << "";
    QTest::newRow("one row") << QStringList{"", "1#楼", ""} << "1#楼";
    QTest::newRow("same on every row")
        << QStringList{"承台 CT1", "承台 CT1", "承台 CT1"} << "承台 CT1";
    QTest::newRow("distinct in row order") << QStringList{"二层", "一层", "二层"} << "二层；一层";
    QTest::newRow("one contains another")
        << QStringList{"一层", "一层 ①–③轴", ""} << "一层；一层 ①–③轴";
}

void TestSheetSections::migrationJoinsRowRemarks()
{
    QFETCH(QStringList, rowRemarks);
    QFETCH(QString, itemRemark);
    QVERIFY(generateSheet(databasePath(), 3, 1, 3));
    QStringList statements;
    for (int r = 0; r < rowRemarks.size(); ++r)
        statements << QStringLiteral("UPDATE result SET remark = '%1' WHERE item_id = 2"
                                     " AND position = %2")
                          .arg(rowRemarks.at(r))
                          .arg(r);
    QVERIFY(onFile(databasePath(), statements));

    SheetStore store(databasePath());
    store.open();
    QCOMPARE(store.state(), SheetStore::State::OnDisk);
    QVERIFY(QFileInfo::exists(SheetStore::migrationBackupPath(databasePath(), 3)));
    QCOMPARE(store.item(2).remark, itemRemark);
    QCOMPARE(store.item(1).remark, QString());
    for (const SheetRow &row : store.rows()) {
        if (row.itemId == 2)
            QCOMPARE(row.remark, itemRemark);
    }
}

void TestSheetSections::migrationKeepsOrderAndProjects()
{
    QVERIFY(generateSheet(databasePath(), 6, 2, 3));
    SheetStore store(databasePath());
    store.open();
    const QVector<SheetProject> projects = store.projects();
    QCOMPARE(projects.size(), 2);
    for (const SheetProject &project : projects)
        QCOMPARE(sectionNames(store, project.id), QStringList{"未分部位"});
    QCOMPARE(layout(store, projects.at(0).id),
             (QStringList{"1 L1 未分部位", "2 L3 未分部位", "3 L5 未分部位"}));
    QCOMPARE(layout(store, projects.at(1).id),
             (QStringList{"1 L2 未分部位", "2 L4 未分部位", "3 L6 未分部位"}));
}

void TestSheetSections::newCalculationsGoToTheCurrentSection()
{
    SheetStore store(databasePath());
    store.open();
    const qint64 first = store.currentSection();
    QVERIFY(first != 0);
    QVERIFY(store.append(pipeCalculation("1")));
    const qint64 second = store.createSection(store.currentProject(), "1#楼 承台 CT1");
    QVERIFY(second != 0);
    QVERIFY(store.append(pipeCalculation("2")));
    QVERIFY(store.setCurrentSection(second));
    QVERIFY(store.append(pipeCalculation("3")));
    QVERIFY(store.setCurrentSection(first));
    QVERIFY(store.append(pipeCalculation("4")));
    QCOMPARE(store.currentSectionName(), QStringLiteral("未分部位"));
    // A 部位 made becomes the current one until another is chosen; one above
    // the last takes its items before the later 部位's.
    QCOMPARE(layout(store), (QStringList{"1 L1 未分部位", "2 L4 未分部位", "3 L2 1#楼 承台 CT1",
                                         "4 L3 1#楼 承台 CT1"}));

    // Each running copy has its own current 部位.
    SheetStore other(databasePath());
    other.open();
    QCOMPARE(other.currentSection(), second); // the project's last, not this copy's
    QVERIFY(other.append(pipeCalculation("5")));
    QCOMPARE(layout(store).constLast(), QStringLiteral("5 L5 1#楼 承台 CT1"));
    QCOMPARE(store.currentSection(), first);
}

void TestSheetSections::sectionsAreNamedAndOrdered()
{
    SheetStore store(databasePath());
    store.open();
    const qint64 project = store.currentProject();
    const qint64 a = store.currentSection();
    const qint64 b = store.createSection(project, "一层");
    const qint64 c = store.createSection(project, "二层");
    QVERIFY(b && c);
    QCOMPARE(store.createSection(project, "一层"), 0); // taken
    QVERIFY(store.lastError().contains(QStringLiteral("一层")));
    QCOMPARE(store.createSection(project, "  "), 0);
    const qint64 between = store.createSection(project, "夹层", b);
    QCOMPARE(sectionNames(store), (QStringList{"未分部位", "一层", "夹层", "二层"}));
    QVERIFY(store.renameSection(a, "基础"));
    QVERIFY(!store.renameSection(a, "二层"));
    for (qint64 section : {a, b, between, c}) {
        QVERIFY(store.setCurrentSection(section));
        QVERIFY(store.append(pipeCalculation(QString::number(section))));
    }
    QVERIFY(store.moveSection(c, 0));
    QCOMPARE(sectionNames(store), (QStringList{"二层", "基础", "一层", "夹层"}));
    QCOMPARE(layout(store),
             (QStringList{QStringLiteral("1 L%1 二层").arg(c), QStringLiteral("2 L%1 基础").arg(a),
                          QStringLiteral("3 L%1 一层").arg(b),
                          QStringLiteral("4 L%1 夹层").arg(between)}));
    // Another project's 部位 is not this copy's to choose.
    const qint64 elsewhere = store.createProject("二号楼");
    QVERIFY(!store.setCurrentSection(store.sections(elsewhere).constFirst().id));
}

void TestSheetSections::movesAndPutsBack_data()
{
    // Items L1..L6: L1-L3 in 甲, L4-L6 in 乙. Moved items by length, the
    // target 部位, the item they go before (0: the end); the order after.
    QTest::addColumn<QList<int>>("moved");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("before");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("down within its 部位")
        << QList<int>{1} << "甲" << 0
        << QStringList{"1 L2 甲", "2 L3 甲", "3 L1 甲", "4 L4 乙", "5 L5 乙", "6 L6 乙"};
    QTest::newRow("up before the first")
        << QList<int>{3} << "甲" << 1
        << QStringList{"1 L3 甲", "2 L1 甲", "3 L2 甲", "4 L4 乙", "5 L5 乙", "6 L6 乙"};
    QTest::newRow("to the end of another 部位")
        << QList<int>{2, 1} << "乙" << 0
        << QStringList{"1 L3 甲", "2 L4 乙", "3 L5 乙", "4 L6 乙", "5 L2 乙", "6 L1 乙"};
    QTest::newRow("into the middle of another 部位")
        << QList<int>{6, 4} << "甲" << 2
        << QStringList{"1 L1 甲", "2 L6 甲", "3 L4 甲", "4 L2 甲", "5 L3 甲", "6 L5 乙"};
    QTest::newRow("into an empty 部位")
        << QList<int>{5} << "丙" << 0
        << QStringList{"1 L1 甲", "2 L2 甲", "3 L3 甲", "4 L4 乙", "5 L6 乙", "6 L5 丙"};
    // A redo after the item it went before has gone to another 部位.
    QTest::newRow("before an item of another 部位: to the end")
        << QList<int>{2} << "丙" << 4
        << QStringList{"1 L1 甲", "2 L3 甲", "3 L4 乙", "4 L5 乙", "5 L6 乙", "6 L2 丙"};
    QTest::newRow("before one of the moved")
        << QList<int>{2, 3} << "甲" << 3
        << QStringList{"1 L1 甲", "2 L2 甲", "3 L3 甲", "4 L4 乙", "5 L5 乙", "6 L6 乙"};
}

void TestSheetSections::movesAndPutsBack()
{
    QFETCH(QList<int>, moved);
    QFETCH(QString, target);
    QFETCH(int, before);
    QFETCH(QStringList, expected);
    SheetStore store(databasePath());
    store.open();
    const qint64 project = store.currentProject();
    QHash<QString, qint64> sections;
    sections.insert("甲", store.currentSection());
    QVERIFY(store.renameSection(sections.value("甲"), "甲"));
    sections.insert("乙", store.createSection(project, "乙"));
    sections.insert("丙", store.createSection(project, "丙"));
    for (int n = 1; n <= 6; ++n) {
        QVERIFY(store.setCurrentSection(sections.value(n <= 3 ? "甲" : "乙")));
        QVERIFY(store.append(pipeCalculation(QString::number(n))));
    }
    const QStringList original = layout(store);
    const QVector<qint64> ids = itemIds(store); // by length, as appended
    QVector<qint64> movedIds;
    for (int n : moved)
        movedIds << ids.at(n - 1);
    const QVector<SheetPlace> places = store.places(movedIds);
    QVERIFY(store.moveItems(movedIds, sections.value(target), before ? ids.at(before - 1) : 0));
    QCOMPARE(layout(store), expected);
    QVERIFY(store.restorePlaces(places));
    QCOMPARE(layout(store), original);
}

// Six items in 未分部位, the fourth moved to S1; then something changes the
// project's keys or the places around it, from this copy or another, before
// the move is put back.
void TestSheetSections::putsBackAfterTheKeysChanged_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<bool>("byAnotherCopy");
    QTest::addColumn<bool>("putBack");
    QTest::addColumn<QStringList>("expected");
    const QStringList original{"1 L1 未分部位", "2 L2 未分部位", "3 L3 未分部位",
                               "4 L4 未分部位", "5 L5 未分部位", "6 L6 未分部位"};
    for (bool other : {false, true}) {
        const QString who = other ? QStringLiteral(" by another copy") : QString();
        QTest::addRow("S1 moved up%s", qPrintable(who)) << "S1 up" << other << true << original;
        QTest::addRow("many items added before it%s", qPrintable(who))
            << "crowd" << other << true << original;
        QTest::addRow("its neighbour moved away%s", qPrintable(who))
            << "neighbour" << other << true
            << QStringList{"1 L1 未分部位", "2 L2 未分部位", "3 L3 未分部位",
                           "4 L6 未分部位", "5 L4 未分部位", "6 L5 S1"};
        QTest::addRow("its old 部位 deleted%s", qPrintable(who))
            << "delete" << other << false << QStringList{"1 L4 S1"};
    }
}

void TestSheetSections::putsBackAfterTheKeysChanged()
{
    QFETCH(QString, meanwhile);
    QFETCH(bool, byAnotherCopy);
    QFETCH(bool, putBack);
    QFETCH(QStringList, expected);
    SheetStore store(databasePath());
    store.open();
    const qint64 project = store.currentProject();
    const qint64 first = store.currentSection();
    for (int n = 1; n <= 6; ++n)
        QVERIFY(store.append(pipeCalculation(QString::number(n))));
    const qint64 s1 = store.createSection(project, "S1");
    QVERIFY(s1);
    const QVector<qint64> ids = itemIds(store);
    const QVector<SheetPlace> places = store.places({ids.at(3)});
    QVERIFY(store.moveItems({ids.at(3)}, s1));

    SheetStore other(databasePath());
    other.open();
    SheetStore &actor = byAnotherCopy ? other : store;
    if (meanwhile == "S1 up") {
        QVERIFY(actor.moveSection(s1, 0));
    } else if (meanwhile == "crowd") {
        // Enough to use up the room between two keys and lay the project out.
        for (int n = 0; n < 12; ++n) {
            const qint64 added = actor.addItem(pipeCalculation("99"), first);
            QVERIFY(added);
            QVERIFY(actor.moveItems({added}, first, ids.at(0)));
            QVERIFY(actor.remove(actor.resultIds({added})));
        }
    } else if (meanwhile == "neighbour") {
        QVERIFY(actor.moveItems({ids.at(4)}, s1));
    } else if (meanwhile == "delete") {
        QVERIFY(actor.removeSection(first));
    }
    QCOMPARE(store.restorePlaces(places), putBack);
    if (!putBack)
        QVERIFY(!store.lastError().isEmpty());
    QCOMPARE(layout(store, project), expected);
    // Every row of the project is read, none twice.
    QCOMPARE(store.rows(project).size(), expected.size() * 3);
}

// The store itself refuses a second item in one place, whoever writes it.
void TestSheetSections::twoItemsNeverShareAPlace()
{
    {
        SheetStore store(databasePath());
        store.open();
        QVERIFY(store.append(pipeCalculation("1")));
        QVERIFY(store.append(pipeCalculation("2")));
    }
    QVERIFY(!onFile(databasePath(), {"UPDATE item SET ord = 1024"}));
    // A file that holds such a pair from before is laid out on opening, in
    // its order as read, and nothing is hidden.
    QVERIFY(onFile(databasePath(), {"DROP INDEX item_place", "UPDATE item SET ord = 1024"}));
    SheetStore store(databasePath());
    store.open();
    QCOMPARE(layout(store), (QStringList{"1 L1 未分部位", "2 L2 未分部位"}));
    QVERIFY(!onFile(databasePath(), {"UPDATE item SET ord = 1024"}));
}

// An item deleted here, then its 部位 or project deleted by another copy,
// then the first deletion taken back: the item stays out of sight (never
// under a 部位 no one can choose) and comes back with its 部位 or project.
void TestSheetSections::takenBackUnderAnotherDeletion_data()
{
    QTest::addColumn<QString>("deleted");
    QTest::newRow("its 部位") << "section";
    QTest::newRow("its project") << "project";
}

void TestSheetSections::takenBackUnderAnotherDeletion()
{
    QFETCH(QString, deleted);
    SheetStore store(databasePath());
    store.open();
    const qint64 project = store.createProject("二号楼");
    QVERIFY(store.setCurrentProject(project));
    QVERIFY(store.append(pipeCalculation("1")));
    QVERIFY(store.append(pipeCalculation("2")));
    const qint64 first = itemIds(store).constFirst();
    const qint64 mine = store.remove(store.resultIds({first}));
    QVERIFY(mine);
    SheetStore other(databasePath());
    other.open();
    const qint64 theirs = deleted == "section"
                              ? other.removeSection(store.sections(project).constFirst().id)
                              : other.removeProject(project);
    QVERIFY(theirs);
    QVERIFY(store.restore(mine));
    for (const SheetProject &p : store.projects()) {
        for (const SheetRow &row : store.rows(p.id))
            QVERIFY2(row.itemId != first, "shown while its 部位 or project is deleted");
    }
    QCOMPARE(store.shownRowCount(project), store.rows(project).size());
    QVERIFY(other.restore(theirs));
    QCOMPARE(layout(store, project), (QStringList{"1 L1 未分部位", "2 L2 未分部位"}));
}

// What one copy changes after another deleted its item, 部位 or project is
// refused with a reason, never reported done and shown nowhere; a 备注 set
// back to empty (the undo of a first 备注) is kept.
void TestSheetSections::changesWhereAnotherCopyDeleted_data()
{
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("done");
    QTest::newRow("first 备注 taken back") << ""
                                           << "remark back to empty" << true;
    QTest::newRow("备注 of a deleted item") << "item"
                                            << "remark" << false;
    QTest::newRow("备注 by its row, item deleted") << "item"
                                                   << "row remark" << false;
    QTest::newRow("typed line of a deleted item") << "item"
                                                  << "replace" << false;
    QTest::newRow("move into a deleted 部位") << "section"
                                              << "move" << false;
    QTest::newRow("copy into a deleted project") << "project"
                                                 << "copy" << false;
    QTest::newRow("move into a deleted project's 部位") << "project"
                                                        << "move" << false;
}

void TestSheetSections::changesWhereAnotherCopyDeleted()
{
    QFETCH(QString, deleted);
    QFETCH(QString, change);
    QFETCH(bool, done);
    SheetStore store(databasePath());
    store.open();
    QVERIFY(store.append(pipeCalculation("1")));
    const qint64 item = itemIds(store).constFirst();
    const qint64 other = store.createProject("二号楼");
    QVERIFY(other);
    const qint64 target = store.sections(other).constFirst().id;
    QVERIFY(store.setItemRemark(item, "一层"));
    const qint64 row = store.resultIds({item}).value(0);

    SheetStore second(databasePath());
    second.open();
    if (deleted == "item")
        QVERIFY(second.remove(second.resultIds({item})));
    else if (deleted == "section")
        QVERIFY(second.removeSection(target));
    else if (deleted == "project")
        QVERIFY(second.removeProject(other));

    bool result = false;
    if (change == "remark back to empty")
        result = store.setItemRemark(item, QString());
    else if (change == "remark")
        result = store.setItemRemark(item, "二层");
    else if (change == "row remark")
        result = store.setRemark(row, "二层");
    else if (change == "replace")
        result = store.replaceItem(item, pipeCalculation("7"));
    else if (change == "move")
        result = store.moveItems({item}, target);
    else if (change == "copy")
        result = !store.copyItems({item}, target).isEmpty();
    QCOMPARE(result, done);
    if (!done)
        QVERIFY2(!store.lastError().isEmpty(), "a refusal says why");
    if (change == "remark back to empty")
        QCOMPARE(store.item(item).remark, QString());
    // Nothing landed where no one can see it: every item is in a live 部位
    // of a live project, or deleted with its rows.
    int shownItems = 0;
    for (const SheetProject &project : store.projects()) {
        QSet<qint64> items;
        for (const SheetRow &row : store.rows(project.id))
            items.insert(row.itemId);
        shownItems += items.size();
    }
    QCOMPARE(shownItems, deleted == "item" ? 0 : 1);
}

// Each insertion halves the room between two keys; when none is left the
// project is laid out again, and nothing changes its place.
void TestSheetSections::manyInsertionsAtOnePlaceKeepTheirOrder()
{
    SheetStore store(databasePath());
    store.open();
    const qint64 section = store.currentSection();
    QVERIFY(store.append(pipeCalculation("1")));
    QVERIFY(store.append(pipeCalculation("2")));
    const qint64 last = itemIds(store).constLast();
    QStringList expected{"1 L1 未分部位"};
    for (int n = 0; n < 30; ++n) {
        const qint64 item =
            store.addItem(pipeCalculation(QStringLiteral("%1").arg(100 + n)), section);
        QVERIFY(item);
        QVERIFY(store.moveItems({item}, section, last));
        expected << QStringLiteral("%1 L%2 未分部位").arg(n + 2).arg(100 + n);
    }
    expected << QStringLiteral("32 L2 未分部位");
    QCOMPARE(layout(store), expected);
}

// Several neighbouring 部位 emptied at once and put back one after the
// other: each finds room at its end, so the project is not laid out anew
// (which the window sees as every row's key changed: a reload from the top).
void TestSheetSections::emptiedSectionsPutBackWithoutLayingOut()
{
    SheetStore store(databasePath());
    store.open();
    const qint64 project = store.currentProject();
    QVector<qint64> sections{store.currentSection()};
    for (int s = 1; s < 10; ++s)
        sections << store.createSection(project, QStringLiteral("%1层").arg(s));
    QVector<qint64> middle;
    for (int s = 0; s < sections.size(); ++s) {
        for (int n = 0; n < 30; ++n) {
            const qint64 item =
                store.addItem(pipeCalculation(QString::number(s * 100 + n)), sections.at(s));
            QVERIFY(item);
            if (s >= 1 && s <= 8)
                middle << item;
        }
    }
    const QStringList before = layout(store);
    const QVector<SheetPlace> places = store.places(middle);
    QVERIFY(store.moveItems(middle, sections.constLast()));
    QSignalSpy changed(&store, &SheetStore::itemsChanged);
    QVERIFY(store.restorePlaces(places));
    QCOMPARE(layout(store), before);
    QCOMPARE(changed.size(), 1);
    QVERIFY2(changed.first().at(0).toLongLong() == project,
             "the project was laid out anew to put its items back");
}

void TestSheetSections::copiesToAnotherProject()
{
    SheetStore store(databasePath());
    store.open();
    QVERIFY(store.append(pipeCalculation("1")));
    QVERIFY(store.append(pipeCalculation("2")));
    const QVector<qint64> ids = itemIds(store);
    QVERIFY(store.setItemRemark(ids.at(0), "一号楼"));
    QVERIFY(store.clear({store.resultIds({ids.at(1)}).at(1)})); // one row of L2 deleted
    const qint64 other = store.createProject("二号楼");
    const qint64 target = store.sections(other).constFirst().id;
    const QVector<qint64> copies = store.copyItems(ids, target);
    QVERIFY2(copies.size() == 2, qPrintable(store.lastError()));
    QCOMPARE(layout(store, other), (QStringList{"1 L1 未分部位 一号楼", "2 L2 未分部位"}));
    QCOMPARE(store.rows(other).size(), 5); // the deleted row is not copied
    QCOMPARE(layout(store).size(), 2);     // the originals stay
}

void TestSheetSections::replaceKeepsNumberSectionAndRemark()
{
    SheetStore store(databasePath());
    store.open();
    QVERIFY(store.append(pipeCalculation("1")));
    const qint64 section = store.createSection(store.currentProject(), "乙");
    QVERIFY(store.setCurrentSection(section));
    QVERIFY(store.append(pipeCalculation("2")));
    QVERIFY(store.append(pipeCalculation("3")));
    const qint64 edited = itemIds(store).at(1);
    QVERIFY(store.setItemRemark(edited, "改前"));
    const QVector<qint64> rows = store.resultIds({edited});
    QVERIFY(store.clear({rows.at(2)}));

    QVERIFY(store.replaceItem(edited, pipeCalculation("20")));
    QCOMPARE(layout(store), (QStringList{"1 L1 未分部位", "2 L20 乙 改前", "3 L3 乙"}));
    const SheetItem item = store.item(edited);
    QCOMPARE(item.inputTexts.constLast(), QStringLiteral("20"));
    QCOMPARE(item.results.size(), 2); // the deleted row stays deleted
    QCOMPARE(item.results.at(0).id, rows.at(0));
    QVERIFY(item.results.at(0).substituted.endsWith(QStringLiteral("×20")));
    // The same inputs again after an edit make a new item.
    QVERIFY(store.append(pipeCalculation("3")));
    QVERIFY(!store.replaceItem(999, pipeCalculation("1")));
}

void TestSheetSections::removedSectionComesBack()
{
    SheetStore store(databasePath());
    store.open();
    const qint64 project = store.currentProject();
    const qint64 first = store.currentSection();
    const qint64 second = store.createSection(project, "乙");
    QVERIFY(store.append(pipeCalculation("1"))); // into 乙, the last
    QVERIFY(store.setCurrentSection(first));
    QVERIFY(store.append(pipeCalculation("2")));
    QVERIFY(store.setCurrentSection(second));
    QSignalSpy current(&store, &SheetStore::currentSectionChanged);
    const qint64 batch = store.removeSection(second);
    QVERIFY(batch != 0);
    QCOMPARE(current.count(), 1);
    QCOMPARE(sectionNames(store), QStringList{"未分部位"});
    QCOMPARE(layout(store), QStringList{"1 L2 未分部位"});
    QCOMPARE(store.currentSection(), first);
    QVERIFY(store.append(pipeCalculation("3")));
    QVERIFY(store.restore(batch));
    QCOMPARE(sectionNames(store), (QStringList{"未分部位", "乙"}));
    QCOMPARE(layout(store), (QStringList{"1 L2 未分部位", "2 L3 未分部位", "3 L1 乙"}));
}

void TestSheetSections::removingTheLastSectionLeavesAnEmptyOne()
{
    SheetStore store(databasePath());
    store.open();
    QVERIFY(store.append(pipeCalculation("1")));
    const qint64 only = store.currentSection();
    QVERIFY(store.removeSection(only));
    const QVector<SheetSection> left = store.sections(store.currentProject());
    QCOMPARE(left.size(), 1);
    QVERIFY(left.constFirst().id != only);
    QCOMPARE(store.currentSection(), left.constFirst().id);
    QVERIFY(store.rows().isEmpty());
    QVERIFY(store.append(pipeCalculation("2")));
    QCOMPARE(layout(store), QStringList{"1 L2 未分部位"});
}

// A copy of the program from before 部位 adds items and types remarks on
// rows the way it always has; this store shows them in place.
void TestSheetSections::olderCopyStillWrites()
{
    SheetStore store(databasePath());
    store.open();
    QVERIFY(store.append(pipeCalculation("1")));
    const qint64 project = store.currentProject();
    store.createSection(project, "乙");
    QVERIFY(store.setCurrentSection(store.sections(project).constFirst().id));
    QVERIFY(store.append(pipeCalculation("2")));
    const qint64 first = itemIds(store).constFirst();
    QVERIFY(store.setItemRemark(first, "甲"));
    QVERIFY(onFile(
        databasePath(),
        {QStringLiteral("INSERT INTO item (created, kind_id, kind_title, input_symbols,"
                        " input_texts, project_id) VALUES (0, 'pipe', '管道刷油绝热',"
                        " 'L', '9', %1)")
             .arg(project),
         QStringLiteral("INSERT INTO result (item_id, position, caption, unit, value,"
                        " text, symbolic, substituted, spreadsheet, remark) VALUES"
                        " (last_insert_rowid(), 0, '管道外表面积(m2)', 'm²', 1, '1.00',"
                        " 'S', '1', '1', '旧版')"),
         QStringLiteral("UPDATE result SET remark = '乙一' WHERE item_id = %1").arg(first)}));
    QCOMPARE(layout(store),
             (QStringList{"1 L1 未分部位 甲；乙一", "2 L2 未分部位", "3 L9 乙 旧版"}));
    // It clears the remark of one row, then of the others: the 备注 lets go
    // of it with the last.
    const QString clear = QStringLiteral("UPDATE result SET remark = '' WHERE id = "
                                         "(SELECT min(id) FROM result WHERE item_id = %1"
                                         " AND remark <> '')")
                              .arg(first);
    QVERIFY(onFile(databasePath(), {clear}));
    QCOMPARE(layout(store).constFirst(), QStringLiteral("1 L1 未分部位 甲；乙一"));
    QVERIFY(onFile(databasePath(), {clear, clear}));
    QCOMPARE(layout(store).constFirst(), QStringLiteral("1 L1 未分部位 甲"));
}

QTEST_GUILESS_MAIN(TestSheetSections)
#include "tst_sheetsections.moc"
