#include "calcsheet.h"
#include "modalcloser.h"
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

class TestCalcSheet : public StoreTestCase
{
    Q_OBJECT

public:
    // The store a program opens without a path, as the command line and the
    // calculators do.
    TestCalcSheet() : StoreTestCase(File::Default) {}

private Q_SLOTS:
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

private:
    // Leaves a file that opens into the given notice at start.
    void prepareProblem(const QString &problem);
};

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

void TestCalcSheet::recordsWithoutStart()
{
    QWidget mainWindow;
    CalcSheet *sheet = new CalcSheet(QStringLiteral("桩基础"), &mainWindow);
    sheet->record(pipeCalculation());
    sheet->record(pipeCalculation());
    sheet->record(pileCalculation());
    QCOMPARE(sheet->store()->items().size(), 2);
}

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
    QCOMPARE(window->table()->model()->rowCount(), 3);
    QVERIFY(window->isWindow());
    window->close();
    sheet->showWindow();
    QCOMPARE(sheet->window(), window);
    QVERIFY(window->isVisible());
    // Recorded while shown: the window follows.
    sheet->record(pileCalculation());
    QCOMPARE(window->table()->model()->rowCount(), 7);
}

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
        window->setGeometry(placed);
    }
    QVERIFY(window.isNull());
    // Its place was kept on the way out.
    QWidget mainWindow;
    CalcSheet *sheet = new CalcSheet(QStringLiteral("桩基础"), &mainWindow);
    sheet->showWindow();
    QCOMPARE(sheet->window()->geometry(), placed);
}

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
        QVERIFY(writeBytes(databasePath(), QByteArray(4096, '\x5a')));
    } else if (problem == QLatin1String("newer")) {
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
    QSqlDatabase::removeDatabase(QStringLiteral("chosen"));
    QByteArray bytes = fileBytes(databasePath());
    const int middle = bytes.size() / 2 / 4096 * 4096;
    bytes.replace(middle, 3 * 4096, QByteArray(3 * 4096, '\0'));
    QVERIFY(writeBytes(databasePath(), bytes));

    QWidget mainWindow;
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    ModalCloser closer;
    CalcSheet *sheet = new CalcSheet(QStringLiteral("桩基础"), &mainWindow);
    sheet->start();
    QCOMPARE(sheet->store()->state(), SheetStore::State::CarryingOver);
    sheet->record(pileCalculation(QStringLiteral("7")));
    QCOMPARE(sheet->store()->pendingCount(), 1);
    QTest::qWait(CalcSheet::CarryOverDialogDelayMs + 300);
    if (sheet->store()->state() == SheetStore::State::CarryingOver) {
        auto *progress = mainWindow.findChild<QProgressDialog *>();
        QVERIFY(progress && progress->isVisible());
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
    QCOMPARE(items.size(), sheet->store()->salvagedCount() + 1);
    QCOMPARE(items.constLast().inputTexts.at(0), QStringLiteral("7"));
    // Where the link says it went: the project chosen last, shown as current.
    QCOMPARE(sheet->store()->currentProjectName(), QStringLiteral("工程2"));
    QCOMPARE(items.constLast().projectId, sheet->store()->currentProject());
}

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
    QCOMPARE(sheet->window()->table()->model()->rowCount(), 10);
    QTest::qWait(100);
    QCOMPARE(closer.seen().size(), 1);
}

namespace {

// A page as the calculators build it: a read-only result before the inputs
// in the Tab order would be a trap, so there is one.
struct FakeMainWindow
{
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

VxClickLabel *sheetLink(const FakeMainWindow &main)
{
    return main.title->findChild<VxClickLabel *>(QStringLiteral("sheetLabel"));
}

} // namespace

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
    QFETCH(QString, problem);
    prepareProblem(problem);
    FakeMainWindow main;
    ModalCloser closer;
    CalcSheet *sheet = attachCalcSheet(&main.window, main.title, QStringLiteral("桩基础"));
    QVERIFY(sheet);
    main.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&main.window));
    QTRY_COMPARE(closer.seen().size(), 1);
    QTRY_COMPARE(QApplication::focusWidget(), main.first);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
    QCOMPARE(main.first->text(), QStringLiteral("12"));
}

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
    sheet->record(pileCalculation());
    QCOMPARE(sheetLink(main)->text(), QStringLiteral("已记入 · 一号楼"));
    QTRY_COMPARE_WITH_TIMEOUT(sheetLink(main)->text(), QStringLiteral("计算书 · 一号楼"),
                              TitleBar::ConfirmationMs * 3);
}

// A store that cannot be written keeps new calculations waiting: the link
// counts them in the warning colour and says why, until they are written.
void TestCalcSheet::titleBarShowsWaitingCalculations()
{
    {
        SheetStore store(databasePath());
        store.open();
        QVERIFY(store.append(pipeCalculation()));
    }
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
    QCOMPARE(sheetLink(main)->text(), QStringLiteral("计算书 (2) · 未命名工程"));
    QVERIFY(sheetLink(main)->styleSheet().contains(
        QColor(Style::WarningRed, Style::WarningGreen, Style::WarningBlue).name()));
    const QString tip = sheetLink(main)->toolTip();
    QVERIFY2(tip.contains(QStringLiteral("有 2 项计算结果尚未写入计算书")), qPrintable(tip));
    QVERIFY2(tip.contains(sheet->store()->pendingReason()), qPrintable(tip));
    // The rows already kept are still shown, and nothing offers to change them.
    sheet->showWindow();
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
    const SmallFileSystem small(QFileInfo(databasePath()).absolutePath(), QStringLiteral("1m"));
    REQUIRE_MOUNTED(small);
    FakeMainWindow main;
    ModalCloser closer;
    CalcSheet *sheet = attachCalcSheet(&main.window, main.title, QStringLiteral("桩基础"));
    main.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&main.window));
    QTRY_COMPARE(sheet->store()->state(), SheetStore::State::OnDisk);
    sheet->record(pileCalculation(QStringLiteral("1")));
    small.fill();
    for (int n = 2; n <= 6; ++n)
        sheet->record(pileCalculation(QString::number(n)));
    QVERIFY(sheet->store()->pendingCount() > 0);
    auto *notice = main.window.findChild<QMessageBox *>(QStringLiteral("sheetWriteNotice"));
    QVERIFY(notice && notice->isVisible());
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY2(notice->text().contains(QStringLiteral("暂时无法写入")), qPrintable(notice->text()));
    // The calculator still takes its keys.
    QTRY_COMPARE(QApplication::focusWidget(), main.first);
    QTest::keyClicks(main.first, QStringLiteral("7"));
    QCOMPARE(main.first->text(), QStringLiteral("7"));
    sheet->record(pileCalculation(QStringLiteral("7")));
    QVERIFY(small.free());
    sheet->record(pileCalculation(QStringLiteral("8")));
    QCOMPARE(sheet->store()->pendingCount(), 0);
    QStringList counts;
    for (const SheetItem &item : sheet->store()->items())
        counts << item.inputTexts.at(0);
    QCOMPARE(counts, QString("1 2 3 4 5 6 7 8").split(QLatin1Char(' ')));
    QVERIFY(closer.seen().isEmpty());
}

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
        SheetStore store(databasePath());
        store.open();
        QVERIFY(store.append(pipeCalculation()));
    }
    SheetStore::setFolderCheckForTesting([](const QString &) { return false; });
    FakeMainWindow main;
    CalcSheet *sheet = nullptr;
    {
        ModalCloser closer;
        sheet = attachCalcSheet(&main.window, main.title, QStringLiteral("桩基础"));
        main.window.show();
        QTRY_COMPARE(closer.seen().size(), 1);
    }
    sheet->record(pileCalculation());
    QString question;
    answerNextBox(answer, &question);
    main.window.close();
    QVERIFY2(question.contains(QStringLiteral("有 1 项计算结果未能写入计算书")),
             qPrintable(question));
    QCOMPARE(main.window.isVisible(), !closed);
    SheetStore::setFolderCheckForTesting(nullptr);
}

QTEST_MAIN(TestCalcSheet)
#include "tst_calcsheet.moc"
