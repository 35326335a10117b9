// The programs' own files of an earlier version carried into the shared
// one: at the first start, and again for what a copy of the earlier version
// still running on its file writes there afterwards; once, in order, and
// never losing or hiding an item, whatever the moment a start is killed.

#include "sheet/store/sheetstore.h"
#include "sheetfixtures.h"
#include "sheetgenerator.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include <functional>
#include <map>

namespace {

// Reads XDG_DATA_HOME anew on every call, so earlierPath follows whatever folder OlderCopyRun::run
// last set with qputenv.
QString dataHome()
{
    return QFile::decodeName(qgetenv("XDG_DATA_HOME"));
}

// Each program's earlier file sits in its own folder under the data home. For example, "Pilecalc"
// gives $XDG_DATA_HOME/Pilecalc/calcsheet.sqlite.
QString earlierPath(const QString &program)
{
    return dataHome() + QLatin1Char('/') + program + QStringLiteral("/calcsheet.sqlite");
}

// p2: a pile of count 2; t5: a pipe of length 5. The code names the item.
Calculation calculationFor(const QString &code)
{
    // The first letter picks the kind and the rest is passed on as the only input. So "t10"
    // becomes pipeCalculation("10") and "p3" becomes pileCalculation("3").
    return code.startsWith(QLatin1Char('p')) ? pileCalculation(code.mid(1))
                                             : pipeCalculation(code.mid(1));
}

QString codeOf(const SheetItem &item)
{
    // Reverses calculationFor. A pipe's code is built from its third input text, and any other
    // kind is coded as a pile from its first. value() gives an empty string for a missing input,
    // so such an item codes as a bare "t" or "p".
    return item.kindId == QLatin1String("pipe") ? QLatin1Char('t') + item.inputTexts.value(2)
                                                : QLatin1Char('p') + item.inputTexts.value(0);
}

// Returns the id of the first 部位 with that name in the project, or 0 when none matches. Callers
// treat 0 as "not found".
qint64 sectionNamed(SheetStore &store, qint64 project, const QString &name)
{
    for (const SheetSection &section : store.sections(project)) {
        if (section.name == name)
            return section.id;
    }
    return 0;
}

// Puts "project/部位=p2,t5" in a store, making the project and the 部位 as
// needed; a new store's own empty project takes the first project's name.
void place(SheetStore &store, const QString &entry)
{
    // For "A/桩基=p2,t5", where is "A/桩基", projectName is "A" and sectionName is "桩基". sectionName
    // takes everything after the first slash, so a 部位 name may itself contain a slash.
    const QString where = entry.section(QLatin1Char('='), 0, 0);
    const QString projectName = where.section(QLatin1Char('/'), 0, 0);
    const QString sectionName = where.section(QLatin1Char('/'), 1);
    // open() is called on every entry, so place works whether or not the caller opened the store
    // first.
    store.open();
    qint64 project = store.projectId(projectName);
    bool fresh = false;
    if (project == 0) {
        const QVector<SheetProject> projects = store.projects();
        // A store holding only its starting project is reused by renaming it instead of getting a
        // second project. That starting project has no items and a single 部位 named 未分部位. Without
        // this, listings would show an extra empty project ahead of the one written.
        if (projects.size() == 1 && projects.first().itemCount == 0 &&
            store.sections(projects.first().id).size() == 1 &&
            store.sections(projects.first().id).first().name == QStringLiteral("未分部位")) {
            project = projects.first().id;
            QVERIFY(store.renameProject(project, projectName));
        } else {
            project = store.createProject(projectName);
        }
        // Marks a project made or renamed here. Its first 部位 is then renamed below rather than a
        // second 部位 being added.
        fresh = true;
    }
    QVERIFY(project != 0);
    qint64 section = sectionNamed(store, project, sectionName);
    // In a fresh project the first existing 部位 takes the wanted name. In a project that already
    // existed, a missing 部位 is created.
    if (section == 0 && fresh) {
        section = store.sections(project).first().id;
        QVERIFY(store.renameSection(section, sectionName));
    } else if (section == 0) {
        section = store.createSection(project, sectionName);
    }
    QVERIFY(section != 0);
    // SkipEmptyParts lets an entry such as "A/空=" create the 部位 with no items, which the empty-部位
    // data row depends on.
    for (const QString &code :
         entry.section(QLatin1Char('='), 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
        QVERIFY(store.addItem(calculationFor(code), section) != 0);
}

// "Pilecalc:A/桩基=p2;A/承台=p3|Insulcoat:B/给水=t5"
void writeEarlier(const QString &files)
{
    // Files are separated by '|', and entries inside one file by ';'. Entries are placed in order,
    // so a later entry reuses the project an earlier one made. For example, "A/桩基=p2;A/承台=p3"
    // gives one project A with two 部位.
    for (const QString &file : files.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const QString program = file.section(QLatin1Char(':'), 0, 0);
        QVERIFY(QDir().mkpath(QFileInfo(earlierPath(program)).absolutePath()));
        SheetStore store(earlierPath(program));
        store.open();
        // Items are written into the earlier file only after the store reports OnDisk. Any other
        // state fails the test here.
        QCOMPARE(store.state(), SheetStore::State::OnDisk);
        for (const QString &entry : file.section(QLatin1Char(':'), 1).split(QLatin1Char(';')))
            place(store, entry);
    }
}

// The store as "project/部位=p2,t5;…", every live project and 部位 in order.
QString listing(SheetStore &store)
{
    // Items are grouped by 部位 once up front. Each 部位 below is then a hash lookup instead of a scan
    // over all items.
    QHash<qint64, QVector<SheetItem>> bySection;
    for (const SheetItem &item : store.items())
        bySection[item.sectionId] << item;
    QStringList entries;
    // Projects and 部位 appear in the order the store returns them. A 部位 with no items still
    // appears, as "name=" with nothing after the equals sign.
    for (const SheetProject &project : store.projects(false)) {
        for (const SheetSection &section : store.sections(project.id)) {
            QVector<SheetItem> items = bySection.value(section.id);
            // Sorting on the order field makes "p2,p3" show the order inside the 部位, whatever
            // order items() returned.
            std::sort(items.begin(), items.end(),
                      [](const SheetItem &a, const SheetItem &b) { return a.order < b.order; });
            QStringList codes;
            for (const SheetItem &item : qAsConst(items))
                codes << codeOf(item);
            entries << project.name + QLatin1Char('/') + section.name + QLatin1Char('=') +
                           codes.join(QLatin1Char(','));
        }
    }
    // Two 部位 of one project come out as "1#办公楼/桩基=p2,p3;1#办公楼/给水=t5". This is the same form
    // writeEarlier and place take, so expected values can be written in it.
    return entries.join(QLatin1Char(';'));
}

QString sharedListing(SheetCarryInReport *report = nullptr)
{
    // A new store, built without a path and opened here, so every call to sharedListing acts as
    // one fresh start of this version.
    SheetStore shared;
    shared.open();
    // The report is read straight after open() and overwritten only when a pointer was given.
    // Callers that pass nothing get just the listing.
    if (report)
        *report = shared.carriedIn();
    return listing(shared);
}

// Deletes the item of that code from the earlier file: the batch to take it back.
qint64 deleteEarlier(SheetStore &store, const QString &code)
{
    // Removes the first item whose code matches, through its result ids. The batch id returned is
    // what restore() later takes to bring the item back. 0 means no item had that code.
    store.open();
    for (const SheetItem &item : store.items()) {
        if (codeOf(item) == code)
            return store.remove(store.resultIds({item.id}));
    }
    return 0;
}

// Writes a setting as an earlier version did, under its bare name.
void keepSetting(const QString &program, const QString &key, const QByteArray &value)
{
    {
        // The connection is named after the key. The database and query handles live in the inner
        // block, so they are destroyed before removeDatabase drops the connection, as Qt requires.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), key);
        db.setDatabaseName(earlierPath(program));
        QVERIFY(db.open());
        QSqlQuery query(db);
        // Writes straight into the meta table. INSERT OR REPLACE overwrites a key that is already
        // there instead of failing on it.
        QVERIFY(query.prepare(
            QStringLiteral("INSERT OR REPLACE INTO meta (key, value) VALUES (?, ?)")));
        query.addBindValue(key);
        query.addBindValue(value);
        QVERIFY(query.exec());
    }
    QSqlDatabase::removeDatabase(key);
}

} // namespace

// Each test writes earlier files with writeEarlier or directly. It then starts this version,
// either in this process through sharedListing or as the helper process, and compares listings and
// report text.
class TestSheetEarlierFiles : public StoreTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void carriedInAtFirstStart_data();
    void carriedInAtFirstStart();
    void settingsStayEachProgramsOwn();
    void damagedFileMovedAsideOthersCarried();
    void olderCopyWritesAfterwards_data();
    void olderCopyWritesAfterwards();
    void olderCopyAgainstModel();
    void killedAtEachStep_data();
    void killedAtEachStep();
    void twoCopiesStartingTogether();
    void fullDiskIsToldAndCarriedLater();
};

void TestSheetEarlierFiles::carriedInAtFirstStart_data()
{
    QTest::addColumn<QString>("earlier");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("told");

    // Each row gives three things: the earlier files, the shared listing expected after the first
    // start, and a phrase the report text must contain.
    QTest::newRow("only Pilecalc's") << "Pilecalc:1#办公楼/桩基=p2,p3"
                                     << "1#办公楼/桩基=p2,p3"
                                     << "Pilecalc 原来单独保存的计算书已记入共用的计算书：2 项";
    QTest::newRow("only Insulcoat's") << "Insulcoat:2#厂房/给水=t10,t11"
                                      << "2#厂房/给水=t10,t11"
                                      << "Insulcoat 原来单独保存的计算书已记入共用的计算书：2 项";
    QTest::newRow("disjoint projects")
        << "Pilecalc:A/桩基=p2|Insulcoat:B/给水=t5"
        << "A/桩基=p2;B/给水=t5"
        << "Insulcoat 原来单独保存的计算书已记入共用的计算书：1 项，新建工程 1 个";
    // Pilecalc's 1#办公楼 is carried first, so its 部位 lead. Insulcoat's t6 joins the existing 承台
    // after p4, and its new 部位 给水 is appended last.
    QTest::newRow("same-named project")
        << "Pilecalc:1#办公楼/桩基=p2,p3;1#办公楼/承台=p4|Insulcoat:1#办公楼/给水=t5;1#办公楼/"
           "承台=t6"
        << "1#办公楼/桩基=p2,p3;1#办公楼/承台=p4,t6;1#办公楼/给水=t5"
        << "同名工程“1#办公楼”已合并为一个：Pilecalc 3 项，Insulcoat 2 项";
    // An empty 部位 (A/空) and a project whose only 部位 has the default name (C) must both survive
    // carrying, so the listing equals the input exactly.
    QTest::newRow("empty 部位 and project kept") << "Pilecalc:A/桩基=p2;A/空=;C/未分部位="
                                                 << "A/桩基=p2;A/空=;C/未分部位="
                                                 << "新建工程 2 个";
}

void TestSheetEarlierFiles::carriedInAtFirstStart()
{
    QFETCH(QString, earlier);
    QFETCH(QString, expected);
    QFETCH(QString, told);
    writeEarlier(earlier);
    QHash<QString, QByteArray> before;
    // A program with no file in the row yields empty bytes here, and the loop below skips it.
    for (const QString &program : {QStringLiteral("Pilecalc"), QStringLiteral("Insulcoat")})
        before.insert(program, fileBytes(earlierPath(program)));

    SheetCarryInReport report;
    QCOMPARE(sharedListing(&report), expected);
    QVERIFY2(report.text().contains(told), qPrintable(report.text()));
    for (auto at = before.cbegin(); at != before.cend(); ++at) {
        if (at.value().isEmpty())
            continue;
        // Left as it was, and a copy kept as it was before the carrying.
        QCOMPARE(fileBytes(earlierPath(at.key())), at.value());
        // The copy sits beside the earlier file with ".before-sharing" added. It is compared by
        // listing rather than by bytes, since only its contents are required to match.
        SheetStore copy(earlierPath(at.key()) + QStringLiteral(".before-sharing"));
        QVERIFY(copy.openForReading(nullptr));
        SheetStore kept(earlierPath(at.key()));
        QVERIFY(kept.openForReading(nullptr));
        QCOMPARE(listing(copy), listing(kept));
    }
    // Once: the next start carries nothing again and says nothing.
    QCOMPARE(sharedListing(&report), expected);
    QVERIFY2(report.isEmpty(), qPrintable(report.text()));
}

// Each program's choices stay its own in the one file; the running
// program opens on the project it had.
void TestSheetEarlierFiles::settingsStayEachProgramsOwn()
{
    // Pilecalc's current-project "2" is expected to open on B, the second project written for it.
    writeEarlier(QStringLiteral("Pilecalc:A/桩基=p2;B/桩基=p3|Insulcoat:C/给水=t5"));
    // As an earlier version kept them, each in its program's own file.
    keepSetting(QStringLiteral("Pilecalc"), QStringLiteral("auto-record"), "0");
    keepSetting(QStringLiteral("Pilecalc"), QStringLiteral("export-folder"), "/home/li/桩");
    keepSetting(QStringLiteral("Pilecalc"), QStringLiteral("current-project"), "2");
    keepSetting(QStringLiteral("Insulcoat"), QStringLiteral("export-folder"), "/home/li/保温");
    // Settings are looked up by application name, so the name is set before each store is opened.
    QCoreApplication::setApplicationName(QStringLiteral("Pilecalc"));
    {
        SheetStore shared;
        shared.open();
        QCOMPARE(shared.currentProjectName(), QStringLiteral("B"));
        QCOMPARE(shared.autoRecord(), false);
        QCOMPARE(shared.setting(QStringLiteral("export-folder")), QByteArray("/home/li/桩"));
    }
    QCoreApplication::setApplicationName(QStringLiteral("Insulcoat"));
    {
        SheetStore shared;
        shared.open();
        QCOMPARE(shared.autoRecord(), true);
        QCOMPARE(shared.setting(QStringLiteral("export-folder")), QByteArray("/home/li/保温"));
        // Insulcoat's auto-record is switched off here. The end of the test checks that Pilecalc
        // switching its own on does not change it.
        QVERIFY(shared.setAutoRecord(false));
    }
    QCoreApplication::setApplicationName(QStringLiteral("Pilecalc"));
    // This store is not opened explicitly; setAutoRecord and autoRecord are called on it directly
    // under each program's name.
    SheetStore shared;
    QVERIFY(shared.setAutoRecord(true));
    QCoreApplication::setApplicationName(QStringLiteral("Insulcoat"));
    QCOMPARE(shared.autoRecord(), false);
    // Leaves the application name as Pilecalc, as it was at the start of this test.
    QCoreApplication::setApplicationName(QStringLiteral("Pilecalc"));
}

void TestSheetEarlierFiles::damagedFileMovedAsideOthersCarried()
{
    writeEarlier(QStringLiteral("Pilecalc:A/桩基=p2,p3"));
    const QString damaged = earlierPath(QStringLiteral("Insulcoat"));
    QVERIFY(QDir().mkpath(QFileInfo(damaged).absolutePath()));
    // 8192 bytes of 'x' do not form an SQLite file, so Insulcoat's file cannot be read while
    // Pilecalc's still carries in.
    const QByteArray garbage(8192, 'x');
    QVERIFY(writeBytes(damaged, garbage));

    SheetCarryInReport report;
    QCOMPARE(sharedListing(&report), QStringLiteral("A/桩基=p2,p3"));
    QVERIFY2(report.text().contains(QStringLiteral("Insulcoat 的计算书")) &&
                 report.text().contains(QStringLiteral("已损坏")),
             qPrintable(report.text()));
    // Moved aside whole, never deleted or overwritten.
    const QStringList aside = QDir(QFileInfo(damaged).absolutePath())
                                  .entryList({QStringLiteral("calcsheet.sqlite.damaged-*")});
    // Exactly one file matching the damaged-* pattern, holding the same bytes, shows the file was
    // moved rather than rewritten or copied twice.
    QCOMPARE(aside.size(), 1);
    QCOMPARE(fileBytes(QFileInfo(damaged).absolutePath() + QLatin1Char('/') + aside.first()),
             garbage);
}

void TestSheetEarlierFiles::olderCopyWritesAfterwards_data()
{
    QTest::addColumn<QString>("afterwards");
    QTest::addColumn<QString>("expected");

    // Before the first start: 1#办公楼/给水=t5,t6, and t9 deleted.
    QTest::newRow("adds an item") << "add 1#办公楼/给水=t7"
                                  << "1#办公楼/桩基=p2;1#办公楼/给水=t5,t6,t7";
    QTest::newRow("adds a project") << "add C/保温=t8"
                                    << "1#办公楼/桩基=p2;1#办公楼/给水=t5,t6;C/保温=t8";
    // Restores the batch that deleted t9 before the first start. t9 reappears in the earlier file
    // and is carried as a later write.
    QTest::newRow("takes back a deletion") << "undo"
                                           << "1#办公楼/桩基=p2;1#办公楼/给水=t5,t6,t9";
    // A deletion in the earlier file after carrying is not repeated in the shared file, so t5
    // stays.
    QTest::newRow("deletes an item, kept here") << "delete t5"
                                                << "1#办公楼/桩基=p2;1#办公楼/给水=t5,t6";
    // 给水 is removed in the shared file, then the older copy adds t7 to its own 给水. The expected
    // listing shows 给水 again, holding only t7.
    QTest::newRow("adds to a 部位 deleted here") << "delete-shared 给水;add 1#办公楼/给水=t7"
                                                 << "1#办公楼/桩基=p2;1#办公楼/给水=t7";
}

void TestSheetEarlierFiles::olderCopyWritesAfterwards()
{
    QFETCH(QString, afterwards);
    QFETCH(QString, expected);
    writeEarlier(QStringLiteral("Pilecalc:1#办公楼/桩基=p2|Insulcoat:1#办公楼/给水=t5,t6,t9"));
    qint64 batch = 0;
    {
        SheetStore older(earlierPath(QStringLiteral("Insulcoat")));
        // t9 is deleted before the first start, so the shared file never sees it unless the undo
        // row restores it.
        batch = deleteEarlier(older, QStringLiteral("t9"));
        QVERIFY(batch != 0);
    }
    QCOMPARE(sharedListing(), QStringLiteral("1#办公楼/桩基=p2;1#办公楼/给水=t5,t6"));

    for (const QString &action : afterwards.split(QLatin1Char(';'))) {
        // Each action is split at its first space. For "add 1#办公楼/给水=t7" the argument is
        // "1#办公楼/给水=t7".
        const QString argument = action.section(QLatin1Char(' '), 1);
        if (action.startsWith(QLatin1String("delete-shared "))) {
            SheetStore shared;
            shared.open();
            const qint64 project = shared.projectId(QStringLiteral("1#办公楼"));
            QVERIFY(shared.removeSection(sectionNamed(shared, project, argument)) != 0);
            continue;
        }
        // A copy of the earlier version, still running on its own file.
        SheetStore older(earlierPath(QStringLiteral("Insulcoat")));
        if (action.startsWith(QLatin1String("add ")))
            place(older, argument);
        else if (action == QLatin1String("undo"))
            QVERIFY(older.restore(batch));
        else
            QVERIFY(deleteEarlier(older, argument) != 0);
    }
    SheetCarryInReport report;
    QCOMPARE(sharedListing(&report), expected);
    // Only rows starting with "delete " and a space skip the report checks, since those carry
    // nothing new. "delete-shared 给水;…" does not match that prefix, so its report is still
    // checked.
    if (!afterwards.startsWith(QLatin1String("delete "))) {
        QCOMPARE(report.sources.size(), 1);
        QVERIFY(report.sources.first().later);
        QVERIFY2(report.text().contains(QStringLiteral("Insulcoat 的较早版本")),
                 qPrintable(report.text()));
    }
    // A second start must give the same listing with an empty report, so later writes are carried
    // only once.
    QCOMPARE(sharedListing(&report), expected);
    QVERIFY2(report.isEmpty(), qPrintable(report.text()));
}

namespace {

// A random run of what a copy of the earlier version does on its own file,
// with starts of this version between: every item it shows at a start comes
// into the shared file then, once, at the end of its 部位, and stays.
struct OlderCopyRun
{
    // olderCopyAgainstModel picks an act with random.bounded(4) cast to Act. The order of these
    // four values therefore sets which number means which act.
    enum class Act
    {
        Add,
        Delete,
        Undo,
        Start
    };
    struct Step
    {
        Act act;
        int which; // the 部位 (Add) or the shown item (Delete), by index
    };

    // Renders steps as, for example, "add@1 delete#3 undo start". which is shown as drawn, before
    // any modulo, for the failure message.
    static QString describe(const QVector<Step> &steps)
    {
        QStringList words;
        for (const Step &step : steps) {
            switch (step.act) {
            case Act::Add:
                words << QStringLiteral("add@%1").arg(step.which);
                break;
            case Act::Delete:
                words << QStringLiteral("delete#%1").arg(step.which);
                break;
            case Act::Undo:
                words << QStringLiteral("undo");
                break;
            case Act::Start:
                words << QStringLiteral("start");
                break;
            }
        }
        return words.join(QLatin1Char(' '));
    }

    // Empty when the shared file held what the model says after every start.
    static QString run(const QVector<Step> &steps, const QString &folder)
    {
        const QStringList sections = {QStringLiteral("桩基"), QStringLiteral("承台")};
        // Wipes the folder and points XDG_DATA_HOME at it. Each run, including each shrinking
        // attempt, then starts with no earlier or shared file.
        QDir(folder).removeRecursively();
        qputenv("XDG_DATA_HOME", QFile::encodeName(folder));
        QDir().mkpath(QFileInfo(earlierPath(QStringLiteral("Pilecalc"))).absolutePath());
        std::map<QString, QStringList> model; // 部位: codes, as carried
        QStringList shown;                    // the earlier file's, in order of adding
        // A stack of (batch id, code) for deletions. Undo always takes back the latest one.
        QVector<QPair<qint64, QString>> batches;
        // Codes p1, p2, … are never reused, so the model can follow each item by its code alone.
        int next = 1;
        SheetStore older(earlierPath(QStringLiteral("Pilecalc")));
        older.open();
        // Both 部位 are created empty first, so listings always show 桩基 before 承台.
        for (const QString &section : sections)
            place(older, QStringLiteral("A/") + section + QLatin1Char('='));
        QString failure;
        for (const Step &step : steps) {
            switch (step.act) {
            case Act::Add: {
                // which picks the 部位 modulo 2; which 3 gives 承台.
                const QString code = QStringLiteral("p%1").arg(next++);
                place(older, QStringLiteral("A/") + sections.at(step.which % sections.size()) +
                                 QLatin1Char('=') + code);
                shown << code;
                break;
            }
            case Act::Delete: {
                if (shown.isEmpty())
                    break;
                // which is taken modulo the shown count. With shown p1,p2,p3 and which 4, p2 is
                // deleted.
                const QString code = shown.takeAt(step.which % shown.size());
                batches << qMakePair(deleteEarlier(older, code), code);
                break;
            }
            case Act::Undo:
                if (batches.isEmpty())
                    break;
                // The restored code goes back to the end of shown, as it is shown again.
                older.restore(batches.constLast().first);
                shown << batches.takeLast().second;
                break;
            case Act::Start: {
                // Collects every code the model already holds. An item carried once is never added
                // again, even if it was deleted and restored in the earlier file meanwhile. Items
                // deleted there stay in the model.
                QSet<QString> carried;
                for (const auto &entry : model)
                    carried += QSet<QString>(entry.second.cbegin(), entry.second.cend());
                // In the earlier file's order: 部位 by 部位, item by item.
                const QString now = listing(older);
                for (const QString &entry : now.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                    const QString section =
                        entry.section(QLatin1Char('='), 0, 0).section(QLatin1Char('/'), 1);
                    for (const QString &code : entry.section(QLatin1Char('='), 1)
                                                   .split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                        // Codes not yet carried are appended to their 部位 in the earlier file's
                        // order.
                        if (!carried.contains(code))
                            model[section] << code;
                    }
                }
                QStringList expected;
                for (const QString &section : sections)
                    expected << QStringLiteral("A/") + section + QLatin1Char('=') +
                                    model[section].join(QLatin1Char(','));
                // Each Start step is a real start of this version, compared against the model
                // built so far.
                const QString got = sharedListing();
                const QString want = expected.join(QLatin1Char(';'));
                // Only the first mismatch is kept, and the rest of the steps still run.
                if (got != want && failure.isEmpty())
                    failure = QStringLiteral("shared %1, model %2").arg(got, want);
                break;
            }
            }
        }
        return failure;
    }
};

} // namespace

void TestSheetEarlierFiles::olderCopyAgainstModel()
{
    using Run = OlderCopyRun;
    const QString folder = homePath() + QStringLiteral("/model");
    // A fixed seed makes the same 12 sequences on every run, so a failure can be repeated.
    QRandomGenerator random(20261214);
    for (int sequence = 0; sequence < 12; ++sequence) {
        QVector<Run::Step> steps;
        // Between 6 and 19 random steps, each with which in 0 to 4. A final Start is added so
        // every sequence is compared at least once.
        const int length = 6 + int(random.bounded(14));
        for (int i = 0; i < length; ++i)
            steps << Run::Step{Run::Act(random.bounded(4)), int(random.bounded(5))};
        steps << Run::Step{Run::Act::Start, 0};
        QString failure = Run::run(steps, folder);
        if (failure.isEmpty())
            continue;
        // Shrunk, a step at a time, until no step can go and it still fails.
        for (bool shrunk = true; shrunk;) {
            shrunk = false;
            // The index starts at size minus two so the final Start is never removed. Walking
            // backwards keeps lower indices valid after a removal.
            for (int at = steps.size() - 2; at >= 0; --at) {
                QVector<Run::Step> shorter = steps;
                shorter.remove(at);
                // Every attempt reruns the whole shorter sequence from an empty folder. A step
                // stays removed only if the run still fails without it.
                const QString still = Run::run(shorter, folder);
                if (!still.isEmpty()) {
                    steps = shorter;
                    failure = still;
                    shrunk = true;
                }
            }
        }
        // Reports the shrunk sequence together with the first mismatch it produced.
        QFAIL(qPrintable(Run::describe(steps) + QStringLiteral(": ") + failure));
    }
}

void TestSheetEarlierFiles::killedAtEachStep_data()
{
    QTest::addColumn<QString>("step");
    for (const char *program : {"Pilecalc", "Insulcoat"}) {
        // Six rows, each step for each program, such as "copied Pilecalc" and "carried Insulcoat".
        for (const char *step : {"copied", "read", "carried"}) {
            const QString name =
                QStringLiteral("%1 %2").arg(QLatin1String(step), QLatin1String(program));
            QTest::newRow(qPrintable(name)) << name;
        }
    }
}

void TestSheetEarlierFiles::killedAtEachStep()
{
    QFETCH(QString, step);
    const QString earlier =
        QStringLiteral("Pilecalc:1#办公楼/桩基=p2,p3|Insulcoat:1#办公楼/给水=t5;B/保温=t6");
    const QString whole = QStringLiteral("1#办公楼/桩基=p2,p3;1#办公楼/给水=t5;B/保温=t6");
    writeEarlier(earlier);
    const QByteArray pile = fileBytes(earlierPath(QStringLiteral("Pilecalc")));
    const QByteArray insulation = fileBytes(earlierPath(QStringLiteral("Insulcoat")));

    QProcess helper;
    // The helper starts on this test's data home as Pilecalc with the step name. It must print
    // "step <name>" and exit with code 9 at that step.
    helper.start(QStringLiteral(SHEET_HELPER_BIN),
                 {QStringLiteral("--carry-in"), dataHome(), QStringLiteral("Pilecalc"), step});
    QVERIFY(helper.waitForFinished(60000));
    const QString said = QString::fromUtf8(helper.readAllStandardOutput());
    QVERIFY2(said.contains(QStringLiteral("step ") + step), qPrintable(said));
    QCOMPARE(helper.exitCode(), 9);

    // The earlier files as they were; the shared file whole, each earlier
    // file in it all or not at all.
    QCOMPARE(fileBytes(earlierPath(QStringLiteral("Pilecalc"))), pile);
    QCOMPARE(fileBytes(earlierPath(QStringLiteral("Insulcoat"))), insulation);
    {
        SheetStore shared(SheetStore::defaultPath());
        QVERIFY(shared.openForReading(nullptr));
        const QString kept = listing(shared);
        // The only accepted states are three. Nothing was carried, leaving just the starting
        // project. Pilecalc's file was carried whole. Both files were carried whole.
        const QStringList wholeOrNone = {QStringLiteral("未命名工程/未分部位="),
                                         QStringLiteral("1#办公楼/桩基=p2,p3"), whole};
        QVERIFY2(wholeOrNone.contains(kept), qPrintable(kept));
    }
    // The next start carries what is left, once.
    QCOMPARE(sharedListing(), whole);
    QCOMPARE(sharedListing(), whole);
}

void TestSheetEarlierFiles::twoCopiesStartingTogether()
{
    writeEarlier(QStringLiteral("Pilecalc:1#办公楼/桩基=p2,p3|Insulcoat:1#办公楼/给水=t5"));
    QProcess first;
    QProcess second;
    // Both copies are started before either is waited on, so their starts overlap. Each must exit
    // with 0.
    for (QProcess *copy : {&first, &second})
        copy->start(QStringLiteral(SHEET_HELPER_BIN),
                    {QStringLiteral("--carry-in"), dataHome(), QStringLiteral("Pilecalc"),
                     QStringLiteral("never")});
    for (QProcess *copy : {&first, &second}) {
        QVERIFY(copy->waitForFinished(60000));
        QCOMPARE(copy->exitCode(), 0);
    }
    // Each earlier item appears once even though two copies started together.
    QCOMPARE(sharedListing(), QStringLiteral("1#办公楼/桩基=p2,p3;1#办公楼/给水=t5"));
}

// A disk that fills while the earlier file is carried in: nothing of it in
// the shared file, the user told, and the next start carries it whole.
void TestSheetEarlierFiles::fullDiskIsToldAndCarriedLater()
{
#ifdef Q_OS_UNIX
    const QString earlier = earlierPath(QStringLiteral("Pilecalc"));
    QVERIFY(QDir().mkpath(QFileInfo(earlier).absolutePath()));
    // 3000 items make the earlier file large enough that half its size is a meaningful limit.
    QVERIFY(generateSheet(earlier, 3000));
    const QByteArray before = fileBytes(earlier);
    QProcess helper;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Half the earlier file's size goes to the helper through its environment as a file size
    // limit. A shared file holding all the items then cannot be written.
    env.insert(QStringLiteral("SHEET_HELPER_FILE_LIMIT"), QString::number(before.size() / 2));
    helper.setProcessEnvironment(env);
    helper.start(QStringLiteral(SHEET_HELPER_BIN),
                 {QStringLiteral("--carry-in"), dataHome(), QStringLiteral("Pilecalc"),
                  QStringLiteral("never")});
    QVERIFY(helper.waitForFinished(60000));
    const QString said = QString::fromUtf8(helper.readAllStandardOutput());
    QVERIFY2(said.contains(QStringLiteral("Pilecalc 的计算书")) &&
                 said.contains(QStringLiteral("没有记入")),
             qPrintable(said));
    QCOMPARE(fileBytes(earlier), before);
    {
        SheetStore shared(SheetStore::defaultPath());
        // The shared file may not exist at all. If it does, it must open and hold no items.
        QVERIFY(!QFileInfo::exists(SheetStore::defaultPath()) || shared.openForReading(nullptr));
        QVERIFY(shared.items().isEmpty());
    }
    SheetCarryInReport report;
    sharedListing(&report);
    // This process runs without the limit, so the next start carries all 3000 items and reports
    // them as the first source's count.
    QCOMPARE(report.sources.value(0).items, 3000);
    SheetStore shared;
    shared.open();
    QCOMPARE(shared.items().size(), 3000);
#else
    // Only Unix builds make the full disk, through a file size limit; elsewhere the test is
    // skipped.
    QSKIP("a disk that fills is made with a file size limit");
#endif
}

// Runs the tests without a GUI application. The moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestSheetEarlierFiles)
#include "tst_sheetearlierfiles.moc"
