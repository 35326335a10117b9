#include "calcsheet.h"
#include "modalcloser.h"
#include "sheetfixtures.h"
#include "sheettablemodel.h"
#include "sheetwindow.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest>

class TestCalcSheet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void opensOnlyOnStart();
    void recordsWithoutStart();
    void showsOneWindow();
    void windowGoesWithTheMainWindow();
    void fileProblemsAreToldOnce_data();
    void fileProblemsAreToldOnce();

private:
    QString databasePath() const
    {
        return m_home->path() + QStringLiteral("/data/Pilecalc/calcsheet.sqlite");
    }
    QScopedPointer<PrivateDataHome> m_home;
};

void TestCalcSheet::init()
{
    m_home.reset(new PrivateDataHome);
}

void TestCalcSheet::cleanup()
{
    m_home.reset();
}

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

QTEST_MAIN(TestCalcSheet)
#include "tst_calcsheet.moc"
