/*
 * Qt Test cases for CalcSheet, the object a calculator's main window attaches to keep its
 * calculations in a 计算书 store, show the 计算书 window, title the link in the TitleBar, and open a
 * kept item back into a calculator page to change it in place. Each case first leaves a file at
 * databasePath(), through a plain SheetStore, raw SQLite or generateSheet. It then drives a main
 * window: a bare QWidget, FakeMainWindow, or EditingMainWindow whose FakeBody publishes
 * calculations through CalculationFeed the way a program's pages do. It checks the store's state
 * and rows, the link's text and tooltip, and the notices a ModalCloser saw.
 */
#include "calcsheet.h"
#include "calculationfeed.h"
#include "kindpageopener.h"
#include "modalcloser.h"
#include "sheet/model/sheettypedline.h"
#include "sheetattachment.h"
#include "sheetfixtures.h"
#include "sheetgenerator.h"
#include "sheettablemodel.h"
#include "sheetwindow.h"
#include "sheetwindowhelpers.h"
#include "smallfilesystem.h"
#include "style.h"
#include "titlebar.h"
#include "vxclicklabel.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest>

#include <map>

// Every slot works on the file at databasePath(). A slot with a _data twin runs once for each row
// its twin adds, reading that row's columns through QFETCH.
class TestCalcSheet : public StoreTestCase
{
    Q_OBJECT

public:
    // The store a program opens without a path, as the command line and the
    // calculators do.
    TestCalcSheet() : StoreTestCase(File::Default) {}

private Q_SLOTS:
    void trialCalculationsWaitForRecord_data();
    void trialCalculationsWaitForRecord();
    void opensOnlyOnStart();
    void recordsWithoutStart();
    void showsOneWindow();
    void windowGoesWithTheMainWindow();
    void carryOverRunsBesideTheCalculators();
    void fileProblemsAreToldOnce_data();
    void fileProblemsAreToldOnce();
    void focusReturnsAfterANotice_data();
    void focusReturnsAfterANotice();
    void titleBarNamesTheProject();
    void titleBarShowsWaitingCalculations();
    void fullDiskNoticeLeavesTheCalculatorInUse();
    void closingWithWaitingCalculationsAsks_data();
    void closingWithWaitingCalculationsAsks();
    void editing_data();
    void editing();
    void changeInPlaceWaitsForRecordWhenAsked();
    void editedItemFollowsItsNumber();
    void failedChangeIsToldAndKept();

private:
    // Leaves a file that opens into the given notice at start.
    void prepareProblem(const QString &problem);
};

// Construction must leave the store Closed and the disk untouched; only start() opens it, creating
// the file and reaching OnDisk. The CalcSheet is made with new and never deleted, because it is a
// child of mainWindow and goes when mainWindow does.
void TestCalcSheet::opensOnlyOnStart()
{
    QWidget mainWindow;
    auto *sheet = new CalcSheet(QStringLiteral("桩基础"), &mainWindow);
    QCOMPARE(sheet->parent(), &mainWindow);
    QCOMPARE(sheet->store()->state(), SheetStore::State::Closed);
    QVERIFY(!QFileInfo::exists(databasePath()));
    sheet->start();
    QCOMPARE(sheet->store()->state(), SheetStore::State::OnDisk);
    QVERIFY(QFileInfo::exists(databasePath()));
}

// record() before start() still keeps calculations. Three records give two items here because the
// repeated pipeCalculation() is kept once.
void TestCalcSheet::recordsWithoutStart()
{
    QWidget mainWindow;
    CalcSheet *sheet = new CalcSheet(QStringLiteral("桩基础"), &mainWindow);
    sheet->record(pipeCalculation());
    sheet->record(pipeCalculation());
    sheet->record(pileCalculation());
    QCOMPARE(sheet->store()->items().size(), 2);
}

// Each row lists the pipe lengths calculated while 自动记入 is off, the number of 记入 clicks that
// follow, and the lengths found in the store afterwards.
void TestCalcSheet::trialCalculationsWaitForRecord_data()
{
    // The calculations made with 自动记入 off, then how many 记入 presses;
    // the lengths of the pipes kept.
    QTest::addColumn<QStringList>("tried");
    QTest::addColumn<int>("presses");
    QTest::addColumn<QStringList>("kept");
    // Nothing is kept while 自动记入 is off until 记入 is pressed.
    QTest::newRow("tried, none recorded") << QStringList{"1", "2", "3"} << 0 << QStringList{};
    // One press keeps only the latest trial, "3", not the two before it.
    QTest::newRow("the latest recorded") << QStringList{"1", "2", "3"} << 1 << QStringList{"3"};
    // A second press has no new calculation to keep, so "4" is stored once.
    QTest::newRow("记入 twice keeps it once") << QStringList{"4"} << 2 << QStringList{"4"};
    // Pressing 记入 with nothing calculated adds nothing.
    QTest::newRow("nothing to record") << QStringList{} << 1 << QStringList{};
}

// The case uses the Insulcoat sheet and finds the 自动记入 box and the 记入 button by object name. It
// starts with the box checked and the button off, because each calculation is kept at once while
// the box is checked.
void TestCalcSheet::trialCalculationsWaitForRecord()
{
    QFETCH(QStringList, tried);
    QFETCH(int, presses);
    QFETCH(QStringList, kept);
    QWidget mainWindow;
    CalcSheet *sheet = new CalcSheet(QStringLiteral("Insulcoat"), &mainWindow);
    sheet->start();
    sheet->showWindow();
    auto *automatic = sheet->window()->findChild<QCheckBox *>(QStringLiteral("sheetAutoRecord"));
    auto *record = sheet->window()->findChild<QPushButton *>(QStringLiteral("sheetRecordButton"));
    QVERIFY(automatic && record);
    QVERIFY(automatic->isChecked());
    QVERIFY(!record->isEnabled());
    automatic->click();
    QVERIFY(record->isEnabled());
    // pipeCalculation(length) puts the length in the last input text, which is what the loop
    // further down reads back.
    for (const QString &length : tried)
        sheet->record(pipeCalculation(length));
    for (int n = 0; n < presses; ++n)
        record->click();
    QStringList lengths;
    for (const SheetItem &item : sheet->store()->items())
        lengths << item.inputTexts.constLast();
    QCOMPARE(lengths, kept);
    // Kept for the next start; on again, each calculation is kept at once.
    {
        // A second SheetStore on the same path reads the setting from the file. This shows the
        // unchecked box was written and not only held in memory. The inner scope closes that store
        // before the sheet records again.
        SheetStore other(sheet->store()->path());
        other.open();
        QVERIFY(!other.autoRecord());
    }
    // With the box checked again, record() keeps "99" straight away, with no 记入 click.
    automatic->click();
    sheet->record(pipeCalculation(QStringLiteral("99")));
    QCOMPARE(sheet->store()->items().constLast().inputTexts.constLast(), QStringLiteral("99"));
}

// The window is made lazily: none exists after a calculation until showWindow() is called.
void TestCalcSheet::showsOneWindow()
{
    QWidget mainWindow;
    CalcSheet *sheet = new CalcSheet(QStringLiteral("Insulcoat"), &mainWindow);
    sheet->start();
    sheet->record(pipeCalculation());
    QVERIFY(!sheet->window());
    sheet->showWindow();
    SheetWindow *window = sheet->window();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->windowTitle(), QStringLiteral("计算书 - Insulcoat"));
    // Three rows for one pipe calculation. The seven below are for that pipe plus one pile, so a
    // pile adds four rows.
    QCOMPARE(window->table()->model()->rowCount(), 3);
    QVERIFY(window->isWindow());
    // close() only hides the window. The next showWindow() brings back the same object rather than
    // building another.
    window->close();
    sheet->showWindow();
    QCOMPARE(sheet->window(), window);
    QVERIFY(window->isVisible());
    // Recorded while shown: the window follows.
    sheet->record(pileCalculation());
    QCOMPARE(window->table()->model()->rowCount(), 7);
}

// The QPointer turns null once the inner scope destroys mainWindow. This shows the separate
// top-level window still goes with the main window through the CalcSheet.
void TestCalcSheet::windowGoesWithTheMainWindow()
{
    QPointer<SheetWindow> window;
    const QRect placed(60, 70, 600, 300);
    {
        QWidget mainWindow;
        CalcSheet *sheet = new CalcSheet(QStringLiteral("桩基础"), &mainWindow);
        sheet->showWindow();
        window = sheet->window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // A new CalcSheet for the same program, made after the first is gone, must open its window
        // at this geometry.
        window->setGeometry(placed);
    }
    QVERIFY(window.isNull());
    // Its place was kept on the way out.
    QWidget mainWindow;
    CalcSheet *sheet = new CalcSheet(QStringLiteral("桩基础"), &mainWindow);
    sheet->showWindow();
    QCOMPARE(sheet->window()->geometry(), placed);
}

// Sets up the file that start() will meet. "unwritable" puts a file where the database's folder
// must go, so the folder cannot be made. "damaged" writes bytes that are not a database. "newer"
// stamps a real database with a user_version the store must refuse.
void TestCalcSheet::prepareProblem(const QString &problem)
{
    const QString folder = QFileInfo(databasePath()).absolutePath();
    if (problem == QLatin1String("unwritable")) {
        QVERIFY(QDir().mkpath(QFileInfo(folder).absolutePath()));
        QVERIFY(writeBytes(folder, "a file where the folder should be"));
    } else {
        QVERIFY(QDir().mkpath(folder));
    }
    if (problem == QLatin1String("damaged")) {
        // 4096 bytes of a single repeated value, so the file exists but cannot be opened as
        // SQLite.
        QVERIFY(writeBytes(databasePath(), QByteArray(4096, '\x5a')));
    } else if (problem == QLatin1String("newer")) {
        // A private connection name keeps this connection apart from the store's own. The db
        // handle is emptied before removeDatabase, because Qt warns about removing a connection
        // that is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "newer");
        db.setDatabaseName(databasePath());
        QVERIFY(db.open());
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("PRAGMA user_version = 7")));
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("newer");
    }
}

// A large damaged file is carried over beside the calculators: they go on,
// their results wait and arrive after the carried-over rows; the progress
// shows when it takes more than a moment.
void TestCalcSheet::carryOverRunsBesideTheCalculators()
{
    // The generated file holds enough items for the carry-over to take a while.
    QVERIFY(QDir().mkpath(QFileInfo(databasePath()).absolutePath()));
    QVERIFY(generateSheet(databasePath(), 20000, 2));
    {
        // The second project was the one last chosen.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "chosen");
        db.setDatabaseName(databasePath());
        QVERIFY(db.open());
        QVERIFY(QSqlQuery(db).exec(
            QStringLiteral("UPDATE meta SET value = '2' WHERE key = 'current-project'")));
        db.close();
    }
    // The connection is removed only after the scope has destroyed db, for the same reason as in
    // prepareProblem.
    QSqlDatabase::removeDatabase(QStringLiteral("chosen"));
    QByteArray bytes = fileBytes(databasePath());
    // Rounded down to a 4096-byte boundary. For a 10,000,000-byte file, 5,000,000 / 4096 = 1220,
    // so middle = 1220 × 4096 = 4,997,120, and three whole blocks from there are zeroed.
    const int middle = bytes.size() / 2 / 4096 * 4096;
    bytes.replace(middle, 3 * 4096, QByteArray(3 * 4096, '\0'));
    QVERIFY(writeBytes(databasePath(), bytes));

    QWidget mainWindow;
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    // closer.seen() lists the message boxes shown while it lives, so the number of notices can be
    // counted.
    ModalCloser closer;
    CalcSheet *sheet = new CalcSheet(QStringLiteral("桩基础"), &mainWindow);
    sheet->start();
    // start() returns while the file is still being carried over. The calculation recorded now
    // cannot be written, so it waits: pendingCount() is 1.
    QCOMPARE(sheet->store()->state(), SheetStore::State::CarryingOver);
    sheet->record(pileCalculation(QStringLiteral("7")));
    QCOMPARE(sheet->store()->pendingCount(), 1);
    // The progress dialog is checked only if the carry-over is still running after its delay plus
    // a 300 ms margin, because a fast machine may already have finished.
    QTest::qWait(CalcSheet::CarryOverDialogDelayMs + 300);
    if (sheet->store()->state() == SheetStore::State::CarryingOver) {
        auto *progress = mainWindow.findChild<QProgressDialog *>();
        QVERIFY(progress && progress->isVisible());
        // A non-modal progress dialog leaves the calculator taking input.
        QVERIFY(!progress->isModal());
    }
    // Nothing said of a failed write meanwhile: only the carry-over's notice.
    QTRY_COMPARE_WITH_TIMEOUT(sheet->store()->state(), SheetStore::State::OnDisk, 120000);
    QCOMPARE(sheet->store()->pendingCount(), 0);
    QTRY_COMPARE(closer.seen().size(), 1);
    QVERIFY2(closer.seen().at(0).text.contains(QStringLiteral("项计算（")),
             qPrintable(closer.seen().at(0).text));
    QTRY_VERIFY(!mainWindow.findChild<QProgressDialog *>());
    const QVector<SheetItem> items = sheet->store()->items();
    // Every salvaged item plus the one recorded during the carry-over; the waiting one comes after
    // the carried-over rows.
    QCOMPARE(items.size(), sheet->store()->salvagedCount() + 1);
    QCOMPARE(items.constLast().inputTexts.at(0), QStringLiteral("7"));
    // Where the link says it went: the project chosen last, shown as current.
    QCOMPARE(sheet->store()->currentProjectName(), QStringLiteral("工程2"));
    QCOMPARE(items.constLast().projectId, sheet->store()->currentProject());
}

// Each row gives a problem, a phrase its single notice must contain, and whether the store then
// keeps only to memory. A damaged file is moved aside and replaced on disk, and the notice names
// where it went.
void TestCalcSheet::fileProblemsAreToldOnce_data()
{
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("told");
    QTest::addColumn<bool>("memoryOnly");
    QTest::newRow("damaged") << "damaged"
                             << "计算书文件已损坏，已另存为 " << false;
    QTest::newRow("newer") << "newer"
                           << "由较新版本的程序建立" << true;
    QTest::newRow("unwritable") << "unwritable"
                                << "无法打开或建立计算书文件" << true;
}

void TestCalcSheet::fileProblemsAreToldOnce()
{
    QFETCH(QString, problem);
    QFETCH(QString, told);
    QFETCH(bool, memoryOnly);
    prepareProblem(problem);

    QWidget mainWindow;
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    ModalCloser closer;
    CalcSheet *sheet = new CalcSheet(QStringLiteral("桩基础"), &mainWindow);
    sheet->start();
    sheet->record(pipeCalculation());
    sheet->record(pileCalculation());
    // QTRY waits for the notice, which shows after start() has returned and the two records have
    // been made.
    QTRY_COMPARE(closer.seen().size(), 1);
    const ModalCloser::Seen seen = closer.seen().at(0);
    QCOMPARE(seen.title, QStringLiteral("计算书"));
    QVERIFY2(seen.text.contains(told), qPrintable(seen.text));
    if (memoryOnly)
        QVERIFY(seen.text.contains(QStringLiteral("只记在内存中")));
    else
        QVERIFY(seen.text.contains(QDir::toNativeSeparators(sheet->store()->movedAsidePath())));
    QCOMPARE(sheet->store()->isMemoryOnly(), memoryOnly);
    // Calculating goes on, and nothing more is said.
    QCOMPARE(sheet->store()->items().size(), 2);
    sheet->start();
    sheet->record(pipeCalculation(QStringLiteral("7")));
    sheet->showWindow();
    // Ten rows: the pipe (3), the pile (4) and the new pipe "7" (3). The second start() must not
    // reset the store.
    QCOMPARE(sheet->window()->table()->model()->rowCount(), 10);
    // A 100 ms pause gives a late second notice time to show before the count is checked again.
    QTest::qWait(100);
    QCOMPARE(closer.seen().size(), 1);
}

namespace {

// A page as the calculators build it: a read-only result before the inputs
// in the Tab order would be a trap, so there is one.
struct FakeMainWindow
{
    // The order matters: TitleBar first, then the read-only result, then first, then one more
    // field. After a notice, focus has to skip the read-only result and land in first.
    FakeMainWindow()
    {
        auto *layout = new QVBoxLayout(&window);
        title = new TitleBar(QStringLiteral("桩基础"), &window);
        layout->addWidget(title);
        auto *result = new QLineEdit(&window);
        result->setReadOnly(true);
        first = new QLineEdit(&window);
        first->setObjectName(QStringLiteral("first"));
        layout->addWidget(result);
        layout->addWidget(first);
        layout->addWidget(new QLineEdit(&window));
    }
    QWidget window;
    TitleBar *title;
    QLineEdit *first;
};

// The 计算书 link sits inside the title bar as the VxClickLabel named "sheetLabel".
VxClickLabel *sheetLink(const FakeMainWindow &main)
{
    return main.title->findChild<VxClickLabel *>(QStringLiteral("sheetLabel"));
}

} // namespace

// The same three problems as fileProblemsAreToldOnce, each giving a notice at start.
void TestCalcSheet::focusReturnsAfterANotice_data()
{
    QTest::addColumn<QString>("problem");
    QTest::newRow("damaged") << "damaged";
    QTest::newRow("newer") << "newer";
    QTest::newRow("unwritable") << "unwritable";
}

// Digits typed after closing the notice land in the first field.
void TestCalcSheet::focusReturnsAfterANotice()
{
    // Here the sheet is attached through attachCalcSheet and started by the window showing, not by
    // a start() call.
    QFETCH(QString, problem);
    prepareProblem(problem);
    FakeMainWindow main;
    ModalCloser closer;
    CalcSheet *sheet = attachCalcSheet(&main.window, main.title, QStringLiteral("桩基础"));
    QVERIFY(sheet);
    main.window.show();
    // Focus is only given inside an active window, so the case waits for activation rather than
    // exposure.
    QVERIFY(QTest::qWaitForWindowActive(&main.window));
    QTRY_COMPARE(closer.seen().size(), 1);
    QTRY_COMPARE(QApplication::focusWidget(), main.first);
    // The keys go to whatever has focus, so "12" in first shows that typing lands in the first
    // field.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
    QCOMPARE(main.first->text(), QStringLiteral("12"));
}

// With no project chosen, the tooltip names 未命名工程. Creating a project and making it current, then
// renaming it, must each update the link and its tooltip at once.
void TestCalcSheet::titleBarNamesTheProject()
{
    FakeMainWindow main;
    CalcSheet *sheet = attachCalcSheet(&main.window, main.title, QStringLiteral("桩基础"));
    main.window.show();
    QTRY_COMPARE(sheet->store()->state(), SheetStore::State::OnDisk);
    QVERIFY(sheetLink(main)->toolTip().contains(QStringLiteral("当前工程：未命名工程")));
    const qint64 id = sheet->store()->createProject(QStringLiteral("幸福小区"));
    QVERIFY(sheet->store()->setCurrentProject(id));
    QVERIFY(sheetLink(main)->toolTip().contains(QStringLiteral("当前工程：幸福小区")));
    QVERIFY(sheet->store()->renameProject(id, QStringLiteral("幸福小区 二期")));
    QVERIFY(sheetLink(main)->toolTip().contains(QStringLiteral("当前工程：幸福小区 二期")));
    QCOMPARE(sheetLink(main)->text(), QStringLiteral("计算书 · 幸福小区 二期"));

    // A long name is elided to leave the title its room; the tooltip has it whole.
    const QString longName = QString(60, QChar(0x697c)); // 楼
    QVERIFY(sheet->store()->renameProject(id, longName));
    const QString text = sheetLink(main)->text();
    QVERIFY2(text.startsWith(QStringLiteral("计算书 · ")) && text.endsWith(QChar(0x2026)),
             qPrintable(text));
    QVERIFY(sheetLink(main)->sizeHint().width() <= 260);
    QVERIFY(sheetLink(main)->toolTip().contains(longName));

    // A kept calculation is confirmed with the project it went to, for a moment.
    QVERIFY(sheet->store()->renameProject(id, QStringLiteral("一号楼")));
    // After a record, the link shows "已记入" for TitleBar::ConfirmationMs and then returns. The wait
    // allows three times that.
    sheet->record(pileCalculation());
    QCOMPARE(sheetLink(main)->text(), QStringLiteral("已记入 · 一号楼"));
    QTRY_COMPARE_WITH_TIMEOUT(sheetLink(main)->text(), QStringLiteral("计算书 · 一号楼"),
                              TitleBar::ConfirmationMs * 3);

    // Once the project has 部位, the link names the one new calculations go to.
    const qint64 cap = sheet->store()->createSection(id, QStringLiteral("承台 CT1"));
    QCOMPARE(sheetLink(main)->text(), QStringLiteral("计算书 · 一号楼 · 承台 CT1"));
    // The first section listed for the project is the one shown as 未分部位.
    QVERIFY(sheet->store()->setCurrentSection(sheet->store()->sections(id).constFirst().id));
    QCOMPARE(sheetLink(main)->text(), QStringLiteral("计算书 · 一号楼 · 未分部位"));
    QVERIFY(sheet->store()->renameSection(cap, QStringLiteral("承台 CT2")));
    QVERIFY(sheet->store()->setCurrentSection(cap));
    QVERIFY(sheetLink(main)->toolTip().contains(QStringLiteral("一号楼 · 承台 CT2")));
    // A record made while 承台 CT2 is current confirms with that section's name.
    sheet->record(pileCalculation(QStringLiteral("4")));
    QCOMPARE(sheetLink(main)->text(), QStringLiteral("已记入 · 一号楼 · 承台 CT2"));
}

// A store that cannot be written keeps new calculations waiting: the link
// counts them in the warning colour and says why, until they are written.
void TestCalcSheet::titleBarShowsWaitingCalculations()
{
    {
        // A plain store writes one pipe calculation first, so the window later has kept rows to
        // show.
        SheetStore store(databasePath());
        store.open();
        QVERIFY(store.append(pipeCalculation()));
    }
    // Forcing the folder check to fail puts the store into ReadOnlyFolder, so every new
    // calculation waits. The check is set back to nullptr at the end of the case.
    SheetStore::setFolderCheckForTesting([](const QString &) { return false; });
    FakeMainWindow main;
    ModalCloser closer;
    CalcSheet *sheet = attachCalcSheet(&main.window, main.title, QStringLiteral("桩基础"));
    main.window.show();
    QTRY_COMPARE(sheet->store()->state(), SheetStore::State::ReadOnlyFolder);
    QCOMPARE(sheetLink(main)->text(), QStringLiteral("计算书 · 未命名工程"));
    sheet->record(pileCalculation());
    sheet->record(pileCalculation(QStringLiteral("5")));
    QCOMPARE(sheet->store()->pendingCount(), 2);
    // The waiting count, 2, goes in parentheses after 计算书, and the link takes the warning colour
    // from Style.
    QCOMPARE(sheetLink(main)->text(), QStringLiteral("计算书 (2) · 未命名工程"));
    QVERIFY(sheetLink(main)->styleSheet().contains(
        QColor(Style::WarningRed, Style::WarningGreen, Style::WarningBlue).name()));
    const QString tip = sheetLink(main)->toolTip();
    QVERIFY2(tip.contains(QStringLiteral("有 2 项计算结果尚未写入计算书")), qPrintable(tip));
    QVERIFY2(tip.contains(sheet->store()->pendingReason()), qPrintable(tip));
    // The rows already kept are still shown, and nothing offers to change them.
    sheet->showWindow();
    // Three rows, the pipe written before the folder check was forced. The two waiting piles are
    // not among them.
    QCOMPARE(sheet->window()->model()->rowCount(), 3);
    QVERIFY(!button(sheet->window(), QStringLiteral("sheetClearButton"))->isEnabled());
    QVERIFY(!button(sheet->window(), QStringLiteral("newProjectButton"))->isEnabled());
    SheetStore::setFolderCheckForTesting(nullptr);
}

// A disk that fills while the user works: the notice stands beside the
// calculator instead of taking its keys and clicks, so each calculation made
// while it shows waits and is written once, in order, when space is made.
void TestCalcSheet::fullDiskNoticeLeavesTheCalculatorInUse()
{
    // A 1 MB tmpfs covers the database's folder for this case; REQUIRE_MOUNTED skips or fails when
    // it cannot be mounted.
    const SmallFileSystem small(QFileInfo(databasePath()).absolutePath(), QStringLiteral("1m"));
    REQUIRE_MOUNTED(small);
    FakeMainWindow main;
    ModalCloser closer;
    CalcSheet *sheet = attachCalcSheet(&main.window, main.title, QStringLiteral("桩基础"));
    main.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&main.window));
    QTRY_COMPARE(sheet->store()->state(), SheetStore::State::OnDisk);
    // Calculation "1" is written while there is room, before the filler takes the rest.
    sheet->record(pileCalculation(QStringLiteral("1")));
    small.fill();
    for (int n = 2; n <= 6; ++n)
        sheet->record(pileCalculation(QString::number(n)));
    // With the disk full, at least some of "2" to "6" must be waiting.
    QVERIFY(sheet->store()->pendingCount() > 0);
    auto *notice = main.window.findChild<QMessageBox *>(QStringLiteral("sheetWriteNotice"));
    QVERIFY(notice && notice->isVisible());
    // The write notice is shown without being modal, so there is no active modal widget.
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY2(notice->text().contains(QStringLiteral("暂时无法写入")), qPrintable(notice->text()));
    // The calculator still takes its keys.
    QTRY_COMPARE(QApplication::focusWidget(), main.first);
    QTest::keyClicks(main.first, QStringLiteral("7"));
    QCOMPARE(main.first->text(), QStringLiteral("7"));
    // "7" is recorded while the disk is still full, so it joins the others waiting.
    sheet->record(pileCalculation(QStringLiteral("7")));
    QVERIFY(small.free());
    // Recording "8" after the filler is removed writes every waiting calculation before it.
    // Nothing is left pending, and the counts come out in recorded order, 1 to 8.
    sheet->record(pileCalculation(QStringLiteral("8")));
    QCOMPARE(sheet->store()->pendingCount(), 0);
    QStringList counts;
    for (const SheetItem &item : sheet->store()->items())
        counts << item.inputTexts.at(0);
    QCOMPARE(counts, QString("1 2 3 4 5 6 7 8").split(QLatin1Char(' ')));
    QVERIFY(closer.seen().isEmpty());
}

// The answer given to the close question, and whether the main window is then closed.
void TestCalcSheet::closingWithWaitingCalculationsAsks_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("closed");
    QTest::newRow("close anyway") << "仍然关闭" << true;
    QTest::newRow("cancel") << "取消" << false;
}

void TestCalcSheet::closingWithWaitingCalculationsAsks()
{
    QFETCH(QString, answer);
    QFETCH(bool, closed);
    {
        // One calculation is written before the folder check is forced to fail, so the file exists
        // when the sheet opens it.
        SheetStore store(databasePath());
        store.open();
        QVERIFY(store.append(pipeCalculation()));
    }
    SheetStore::setFolderCheckForTesting([](const QString &) { return false; });
    FakeMainWindow main;
    CalcSheet *sheet = nullptr;
    {
        // This closer takes the read-only-folder notice shown at start. Its scope ends before
        // close() so that the close question is left to answerNextBox.
        ModalCloser closer;
        sheet = attachCalcSheet(&main.window, main.title, QStringLiteral("桩基础"));
        main.window.show();
        QTRY_COMPARE(closer.seen().size(), 1);
    }
    sheet->record(pileCalculation());
    QString question;
    // answerNextBox has to be armed before close(), because the question runs inside close() and
    // the timer answers it from the event loop.
    answerNextBox(answer, &question);
    main.window.close();
    QVERIFY2(question.contains(QStringLiteral("有 1 项计算结果未能写入计算书")),
             qPrintable(question));
    // "仍然关闭" lets the window close; "取消" keeps it open.
    QCOMPARE(main.window.isVisible(), !closed);
    SheetStore::setFolderCheckForTesting(nullptr);
}

namespace {

// The kind ids FakeBody holds pages for; keptItem's "elbow" is absent, so hasKind refuses it.
const QString PileKind = QStringLiteral("rectangular-pile");
const QString PipeKind = QStringLiteral("pipe");

// A body of the fixtures' two kinds, each a page of fields in field order,
// opened as the programs' bodies open theirs.
class FakeBody : public QWidget, public KindPageOpener
{
    Q_OBJECT

public:
    // One QLineEdit for each input text of the fixtures' pile and pipe calculations, kept per kind
    // in field order. Only the pile page is shown at first.
    explicit FakeBody(QWidget *parent) : QWidget(parent)
    {
        auto *layout = new QVBoxLayout(this);
        for (const Calculation &kind : {pileCalculation(), pipeCalculation()}) {
            for (int i = 0; i < kind.inputTexts.size(); ++i) {
                auto *field = new QLineEdit(this);
                layout->addWidget(field);
                m_fields[kind.kindId].push_back(field);
            }
        }
        showKind(PileKind);
    }

    bool hasKind(const QString &kindId) const override { return m_fields.count(kindId) > 0; }
    // Returns false, leaving the shown page as it was, when the kind has no page or fillFields
    // does not accept the texts. Otherwise the filled page is shown, which emits kindShown.
    bool openKind(const QString &kindId, const QStringList &inputTexts) override
    {
        if (!hasKind(kindId) || !fillFields(m_fields.at(kindId), inputTexts))
            return false;
        showKind(kindId);
        return true;
    }

    // As a click on the kind's navigation entry.
    void showKind(const QString &kindId)
    {
        // Sets the shown kind, shows only that kind's fields and emits kindShown.
        // EditingMainWindow passes the signal to CalcSheet::kindShown, and the editing case uses
        // that to end a change by switching pages.
        m_shown = kindId;
        for (const auto &[id, fields] : m_fields) {
            for (QLineEdit *field : fields)
                field->setVisible(id == kindId);
        }
        Q_EMIT kindShown(kindId);
    }
    QString shownKind() const { return m_shown; }
    QLineEdit *field(const QString &kindId, int index) const
    {
        // std::map::at and std::vector::at throw for an unknown kind or index. The cast gives the
        // vector its size_t index.
        return m_fields.at(kindId).at(size_t(index));
    }
    QStringList texts(const QString &kindId) const
    {
        QStringList all;
        for (const QLineEdit *field : m_fields.at(kindId))
            all << field->text();
        return all;
    }
    // 计算 on the page in view: the fixtures' calculation of the count, or
    // the length, typed.
    void calculate() const
    {
        const QStringList typed = texts(m_shown);
        // The pile calculation takes its count from field 0 and the pipe from field 2. These are
        // the fields the cases type into and read back.
        CalculationFeed::instance()->publish(m_shown == PileKind ? pileCalculation(typed.at(0))
                                                                 : pipeCalculation(typed.at(2)));
    }

Q_SIGNALS:
    void kindShown(const QString &kindId);

private:
    std::map<QString, std::vector<QLineEdit *>> m_fields;
    QString m_shown;
};

// Wired as the programs' main windows wire their bodies.
struct EditingMainWindow
{
    EditingMainWindow()
    {
        auto *layout = new QVBoxLayout(&window);
        title = new TitleBar(QStringLiteral("桩基础"), &window);
        body = new FakeBody(&window);
        layout->addWidget(title);
        layout->addWidget(body);
        // setPageOpener(body) lets the sheet open an item into FakeBody's pages, which is what
        // double-clicking a row asks for.
        sheet = attachCalcSheet(&window, title, QStringLiteral("桩基础"));
        sheet->setPageOpener(body);
        QObject::connect(body, &FakeBody::kindShown, sheet, &CalcSheet::kindShown);
    }
    VxClickLabel *link() const
    {
        return title->findChild<VxClickLabel *>(QStringLiteral("sheetLabel"));
    }

    QWidget window;
    TitleBar *title = nullptr;
    FakeBody *body = nullptr;
    CalcSheet *sheet = nullptr;
};

// The link text with no project named, nothing waiting and no confirmation showing.
const QString NormalLink = QStringLiteral("计算书 · 未命名工程");

// What is kept as the second item: a pile whose count is 3, or what cannot
// be changed from a calculator.
Calculation keptItem(const QString &item)
{
    // "pile" and "deleted" keep this count-3 pile; "deleted" is removed later by another store.
    Calculation kept = pileCalculation(QStringLiteral("3"));
    if (item == QLatin1String("old")) {
        // Kept by a version that did not keep the inputs.
        kept.inputSymbols.clear();
        // With the inputs cleared there is nothing to fill a page with, and editing expects the
        // change refused.
        kept.inputTexts.clear();
    } else if (item == QLatin1String("typed")) {
        kept = SheetTypedLine::calculation(QStringLiteral("垫层"), QStringLiteral("m³"),
                                           QStringLiteral("3.6×2.4×0.12"));
    } else if (item == QLatin1String("other program")) {
        // The elbow kind has no page in FakeBody.
        kept = pipeCalculation(QStringLiteral("3"));
        kept.kindId = QStringLiteral("elbow");
        kept.kindTitle = QStringLiteral("弯头");
    }
    return kept;
}

// The text of the window's QLabel named "statusLabel", where refusals and confirmations are told.
QString statusText(const SheetWindow *window)
{
    return window->findChild<QLabel *>(QStringLiteral("statusLabel"))->text();
}

// Double-clicks the item's first row in its 序号 column, as a user asks to change it.
bool doubleClickItem(SheetWindow *window, qint64 itemId)
{
    // Only the item's first row is clicked. The function returns false when the window shows no
    // row of the item.
    const QVector<SheetRow> &rows = window->model()->rows();
    for (int r = 0; r < rows.size(); ++r) {
        if (rows.at(r).itemId != itemId)
            continue;
        const QModelIndex index = window->table()->model()->index(r, SheetRow::Number);
        // Scrolling first keeps visualRect on the viewport for an item far down the table.
        window->table()->scrollTo(index);
        // A double-click is a press and a release, then the same again
        // where the second press is the double-click.
        QWidget *viewport = window->table()->viewport();
        const QPoint at = window->table()->visualRect(index).center();
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at);
        return true;
    }
    return false;
}

// Searches the rows the store numbers and returns the item whose number matches; 0 when none does.
qint64 itemNumbered(const SheetStore *store, int number)
{
    for (const SheetRow &row : store->rows()) {
        if (row.itemNumber == number)
            return row.itemId;
    }
    return 0;
}

// The readable 计算式 of the item's first row in the window, once read.
QString shownFormula(const SheetWindow *window, qint64 itemId, int *number)
{
    // Number is written only when a row of the item is found; otherwise it is left as it was and
    // an empty formula is returned.
    for (const SheetRow &row : window->model()->rows()) {
        if (row.itemId == itemId) {
            *number = row.itemNumber;
            return row.formula;
        }
    }
    return QString();
}

} // namespace

// Each row gives the kept second item, what happens between opening it and the next 计算, whether it
// opens in a page, what the status label must contain, and whether 计算 then replaces it rather than
// adding an item.
void TestCalcSheet::editing_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("between");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("told");
    QTest::addColumn<bool>("replaces");

    const QString opened = QStringLiteral("第 2 项已在计算页面中打开");
    QTest::newRow("calculate replaces the item") << "pile"
                                                 << "" << true << opened << true;
    QTest::newRow("Esc leaves it") << "pile"
                                   << "Esc" << true << opened << false;
    QTest::newRow("another page leaves it") << "pile"
                                            << "switch" << true << opened << false;
    QTest::newRow("another kind's calculation leaves it")
        << "pile"
        << "other kind" << true << opened << false;
    QTest::newRow("old item without inputs refused")
        << "old"
        << "" << false << QStringLiteral("这一项由旧版本记入，没有保存输入值，不能修改") << false;
    QTest::newRow("typed line refused")
        << "typed"
        << "" << false << QStringLiteral("第 2 项是在计算书中输入的行") << false;
    QTest::newRow("another program's kind refused")
        << "other program"
        << "" << false << QStringLiteral("第 2 项（弯头）不是本程序的计算") << false;
    QTest::newRow("item deleted meanwhile refused")
        << "deleted"
        << "" << false << QStringLiteral("已不在计算书中") << false;
}

// The second of three items asked for from the 计算书 window: its page shows
// its inputs and the link says it is being changed, until 计算 changes it in
// place, or Esc, another page or another kind's calculation lets the next
// 计算 add an item as always. What cannot be changed is said in the window,
// and the page and the link stay as they were.
void TestCalcSheet::editing()
{
    QFETCH(QString, item);
    QFETCH(QString, between);
    QFETCH(bool, opens);
    QFETCH(QString, told);
    QFETCH(bool, replaces);

    // Items 1 and 3 are a pile counted "1" and a pipe "7", with the case's item between them as
    // item 2.
    const Calculation kept = keptItem(item);
    {
        SheetStore before(databasePath());
        before.open();
        QVERIFY(before.append(pileCalculation(QStringLiteral("1"))));
        QVERIFY(before.append(kept));
        QVERIFY(before.append(pipeCalculation(QStringLiteral("7"))));
    }
    ModalCloser closer;
    EditingMainWindow main;
    main.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main.window));
    SheetStore *store = main.sheet->store();
    QTRY_COMPARE(store->state(), SheetStore::State::OnDisk);
    QTRY_COMPARE(main.link()->text(), NormalLink);
    const qint64 itemId = itemNumbered(store, 2);
    QVERIFY(itemId != 0);

    main.sheet->showWindow();
    SheetWindow *window = main.sheet->window();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTRY_COMPARE(window->model()->rows().size(), store->rows().size());
    if (item == QLatin1String("deleted")) {
        // By another running copy: the window still shows it.
        SheetStore other(store->path());
        other.open();
        QVERIFY(other.remove(other.resultIds({itemId})) != 0);
    }
    // The pile page as FakeBody builds it, with every field empty. A refused change must leave it
    // that way.
    QStringList emptyPage;
    for (int i = 0; i < pileCalculation().inputTexts.size(); ++i)
        emptyPage << QString();
    // The window changes a typed line itself; one asked for here all the same
    // is refused.
    if (item == QLatin1String("typed"))
        Q_EMIT window->editRequested(itemId);
    else
        QVERIFY(doubleClickItem(window, itemId));
    QVERIFY2(statusText(window).contains(told), qPrintable(statusText(window)));
    if (opens) {
        QCOMPARE(main.sheet->editedItem(), itemId);
        QCOMPARE(main.body->shownKind(), PileKind);
        QCOMPARE(main.body->texts(PileKind), kept.inputTexts);
        QCOMPARE(main.link()->text(), QStringLiteral("修改第 2 项 · 计算书"));
        QVERIFY2(main.link()->toolTip().startsWith(QStringLiteral("修改第 2 项 · 计算书")),
                 qPrintable(main.link()->toolTip()));
        QTRY_VERIFY(main.window.isActiveWindow());
        // Focus goes to the first field of the opened page so the user can type straight away.
        QCOMPARE(QApplication::focusWidget(), main.body->field(PileKind, 0));
    } else {
        QCOMPARE(main.sheet->editedItem(), qint64(0));
        QCOMPARE(main.body->texts(PileKind), emptyPage);
        QCOMPARE(main.link()->text(), NormalLink);
    }

    const QString recordedLink = QStringLiteral("已记入 · 未命名工程");
    // The items the final 计算 adds. For "other kind" it becomes 2, since the published pipe "8" is
    // recorded as an item of its own.
    int added = replaces ? 0 : 1;
    if (between == QLatin1String("Esc")) {
        QTest::keyClick(main.body->field(PileKind, 2), Qt::Key_Escape);
    } else if (between == QLatin1String("switch")) {
        main.body->showKind(PipeKind);
        main.body->showKind(PileKind);
    } else if (between == QLatin1String("other kind")) {
        QVERIFY(main.sheet->editedItem() != 0);
        CalculationFeed::instance()->publish(pipeCalculation(QStringLiteral("8")));
        ++added;
    }
    if (!between.isEmpty()) {
        QCOMPARE(main.sheet->editedItem(), qint64(0));
        // Only "other kind" has recorded anything by now, so only it shows the confirmation.
        QCOMPARE(main.link()->text(), added > 1 ? recordedLink : NormalLink);
    }

    QLineEdit *count = main.body->field(PileKind, 0);
    count->selectAll();
    QTest::keyClicks(count, QStringLiteral("9"));
    // The count is typed as "9" and calculated. If the change is still open, item 2 is replaced;
    // otherwise a new item is appended.
    main.body->calculate();
    QCOMPARE(main.sheet->editedItem(), qint64(0));
    QCOMPARE(main.link()->text(), replaces ? QStringLiteral("已修改第 2 项") : recordedLink);

    const int removed = item == QLatin1String("deleted") ? 1 : 0;
    const QVector<SheetRow> rows = store->rows();
    // The last number is 3 - removed + added. "calculate replaces" gives 3 - 0 + 0 = 3, "other
    // kind" gives 3 + 2 = 5, and "deleted" gives 3 - 1 + 1 = 3.
    QCOMPARE(rows.constLast().itemNumber, 3 - removed + added);
    if (replaces) {
        QCOMPARE(itemNumbered(store, 2), itemId);
        const SheetItem changed = store->item(itemId);
        QCOMPARE(changed.inputTexts, pileCalculation(QStringLiteral("9")).inputTexts);
        // The fixtures' substituted figure for a pile counted 9.
        QCOMPARE(changed.results.at(0).substituted, QStringLiteral("9×(10+0.5)"));
        QVERIFY2(statusText(window).contains(QStringLiteral("已修改第 2 项")),
                 qPrintable(statusText(window)));
        // The window shows the new figure under the same 序号.
        int number = 0;
        QTRY_COMPARE(shownFormula(window, itemId, &number), QStringLiteral("9×(10+0.5)"));
        QCOMPARE(number, 2);
        // Undone and redone in the window like every other change.
        window->undo();
        QCOMPARE(store->item(itemId).inputTexts, kept.inputTexts);
        window->redo();
        QCOMPARE(store->item(itemId).inputTexts, pileCalculation(QStringLiteral("9")).inputTexts);
    } else {
        const SheetItem newest = store->item(rows.constLast().itemId);
        QVERIFY(newest.id != itemId);
        QCOMPARE(newest.inputTexts, pileCalculation(QStringLiteral("9")).inputTexts);
        // A change that did not open leaves the kept item as it was, unless another store had
        // removed it.
        if (!removed)
            QCOMPARE(store->item(itemId).inputTexts, kept.inputTexts);
    }
    // Afterwards the link falls back to NormalLink within three confirmation periods.
    QTRY_COMPARE_WITH_TIMEOUT(main.link()->text(), NormalLink, TitleBar::ConfirmationMs * 3);
    // Nothing was asked in a box on the way.
    QVERIFY(closer.seen().isEmpty());
}

// With 自动记入 off, 计算 on an item being changed only tries figures: the
// item stays as it was until 记入 puts the latest in its place.
void TestCalcSheet::changeInPlaceWaitsForRecordWhenAsked()
{
    {
        SheetStore before(databasePath());
        before.open();
        QVERIFY(before.append(pileCalculation(QStringLiteral("1"))));
        QVERIFY(before.append(pileCalculation(QStringLiteral("2"))));
        // 自动记入 is turned off in the file before the sheet opens, so the sheet starts with it off.
        QVERIFY(before.setAutoRecord(false));
    }
    ModalCloser closer;
    EditingMainWindow main;
    main.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main.window));
    SheetStore *store = main.sheet->store();
    QTRY_COMPARE(store->state(), SheetStore::State::OnDisk);
    const qint64 itemId = itemNumbered(store, 2);
    main.sheet->showWindow();
    SheetWindow *window = main.sheet->window();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTRY_COMPARE(window->model()->rows().size(), store->rows().size());
    QVERIFY(doubleClickItem(window, itemId));
    QCOMPARE(main.sheet->editedItem(), itemId);
    QLineEdit *count = main.body->field(PileKind, 0);
    count->selectAll();
    QTest::keyClicks(count, QStringLiteral("9"));
    main.body->calculate();
    // Calculating only tries "9": the stored item still holds "2", and the change stays open.
    QCOMPARE(store->item(itemId).inputTexts, pileCalculation(QStringLiteral("2")).inputTexts);
    QCOMPARE(main.sheet->editedItem(), itemId);
    // recordLatest() writes the last trial over the item and closes the change. No item is added,
    // so the last number stays 2.
    main.sheet->recordLatest();
    QCOMPARE(store->item(itemId).inputTexts, pileCalculation(QStringLiteral("9")).inputTexts);
    QCOMPARE(main.sheet->editedItem(), qint64(0));
    QCOMPARE(store->rows().constLast().itemNumber, 2);
    window->undo();
    QCOMPARE(store->item(itemId).inputTexts, pileCalculation(QStringLiteral("2")).inputTexts);
    QVERIFY(closer.seen().isEmpty());
}

// Deep in a large project, past what is read at a time, the item being
// changed is numbered as rows() numbers it; rows deleted before it renumber
// it, and deleting it ends the change.
void TestCalcSheet::editedItemFollowsItsNumber()
{
    ModalCloser closer;
    QVERIFY(QDir().mkpath(QFileInfo(databasePath()).absolutePath()));
    // A generated file of 4500 items, so item 4321 lies past what the window reads at a time.
    QVERIFY(generateSheet(databasePath(), 4500));
    EditingMainWindow main;
    main.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main.window));
    SheetStore *store = main.sheet->store();
    QTRY_COMPARE(store->state(), SheetStore::State::OnDisk);
    const qint64 first = itemNumbered(store, 1);
    const qint64 deep = itemNumbered(store, 4321);
    // editItem opens the item straight away, with no window, into the pipe page its kind needs.
    main.sheet->editItem(deep);
    QCOMPARE(main.sheet->editedItem(), deep);
    QCOMPARE(main.body->shownKind(), PipeKind);
    QCOMPARE(main.body->texts(PipeKind), store->item(deep).inputTexts);
    QCOMPARE(main.link()->text(), QStringLiteral("修改第 4321 项 · 计算书"));
    // Removing item 1 makes the item being changed number 4320, and the link follows at once.
    QVERIFY(store->remove(store->resultIds({first})) != 0);
    QCOMPARE(main.link()->text(), QStringLiteral("修改第 4320 项 · 计算书"));
    QCOMPARE(main.sheet->editedItem(), deep);
    // Removing the item itself ends the change and brings the link back to normal.
    QVERIFY(store->remove(store->resultIds({deep})) != 0);
    QCOMPARE(main.sheet->editedItem(), qint64(0));
    QCOMPARE(main.link()->text(), NormalLink);
}

// A change the file refuses (another copy holds it longer than the store
// waits) is told beside the calculator, which keeps changing the item: the
// next 计算, once the file is free, changes it.
void TestCalcSheet::failedChangeIsToldAndKept()
{
    ModalCloser closer;
    EditingMainWindow main;
    main.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main.window));
    SheetStore *store = main.sheet->store();
    QTRY_COMPARE(store->state(), SheetStore::State::OnDisk);
    QVERIFY(store->append(pileCalculation(QStringLiteral("1"))));
    QVERIFY(store->append(pileCalculation(QStringLiteral("2"))));
    const qint64 second = itemNumbered(store, 2);
    main.sheet->editItem(second);
    QCOMPARE(main.sheet->editedItem(), second);
    QCOMPARE(main.body->texts(PileKind), pileCalculation(QStringLiteral("2")).inputTexts);

    {
        // A second connection takes SQLite's write lock with BEGIN IMMEDIATE and keeps it until
        // ROLLBACK, so the store's write for this 计算 fails after its wait.
        QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "holder");
        holder.setDatabaseName(store->path());
        QVERIFY(holder.open());
        QVERIFY(QSqlQuery(holder).exec(QStringLiteral("BEGIN IMMEDIATE")));
        QLineEdit *count = main.body->field(PileKind, 0);
        count->selectAll();
        QTest::keyClicks(count, QStringLiteral("5"));
        main.body->calculate();
        // The refusal comes as the non-modal "sheetEditNotice", and the change stays open with its
        // link.
        auto *notice = main.window.findChild<QMessageBox *>(QStringLiteral("sheetEditNotice"));
        QVERIFY(notice && notice->isVisible());
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY2(notice->text().contains(QStringLiteral("无法修改计算书的第 2 项")),
                 qPrintable(notice->text()));
        QCOMPARE(main.sheet->editedItem(), second);
        QCOMPARE(main.link()->text(), QStringLiteral("修改第 2 项 · 计算书"));
        QVERIFY(QSqlQuery(holder).exec(QStringLiteral("ROLLBACK")));
        holder.close();
    }
    // The connection is removed only once the scope has destroyed holder; until then the stored
    // item keeps "2".
    QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    QCOMPARE(store->item(second).inputTexts.at(0), QStringLiteral("2"));

    // The page still holds "5", so one more 计算 now that the lock is gone changes item 2 in place
    // and closes the change. No item is added.
    main.body->calculate();
    QCOMPARE(main.sheet->editedItem(), qint64(0));
    QCOMPARE(store->item(second).inputTexts.at(0), QStringLiteral("5"));
    QCOMPARE(store->rows().constLast().itemNumber, 2);
}

// QTEST_MAIN makes the QApplication these widget cases need. The .moc include after it provides
// the meta-object code for TestCalcSheet and FakeBody, both declared here.
QTEST_MAIN(TestCalcSheet)
#include "tst_calcsheet.moc"
