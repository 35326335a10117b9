// The 计算书 window on a server: others' commits shown at once with the
// selection kept, a role that may only read, 服务器… choosing the store and
// copying a project, and the password asked for and never kept.

#include "calcsheet.h"
#include "serverfixture.h"
#include "sheetfixtures.h"
#include "sheetprojectbar.h"
#include "sheetserverchoice.h"
#include "sheetserverdialog.h"
#include "sheetstore.h"
#include "sheettablemodel.h"
#include "sheetwindow.h"
#include "sheetwindowhelpers.h"

#include <QComboBox>
#include <QDirIterator>
#include <QLabel>
#include <QRadioButton>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

namespace {

Calculation numbered(int i)
{
    return pipeCalculation(QString::number(100 + i));
}

QString placeOf(const QWidget *window)
{
    return window->findChild<QLabel *>(QStringLiteral("sheetStorePlace"))->text();
}

} // namespace

class TestServerWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void othersChangesShownKeepingSelection();
    void readOnlyRoleOnlyLooks_data();
    void readOnlyRoleOnlyLooks();
    void serverChosenAndProjectCopied();
    void passwordAskedNeverKept();
    void serverAwayAndBack();

private:
    ServerFixture m_fixture;
    std::unique_ptr<QWidget> m_main;
};

void TestServerWindow::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    SERVER_FIXTURE_START(m_fixture);
}

void TestServerWindow::init()
{
    QString error;
    QVERIFY2(m_fixture.freshTables(&error), qPrintable(error));
    QFile::remove(SheetStore::defaultPath());
    QFile::remove(SheetServerChoice::keptPath());
    m_main = std::make_unique<QWidget>();
}

void TestServerWindow::cleanup()
{
    SheetServerDialog::setAskPassword(nullptr);
    m_main.reset();
    QFile::remove(SheetServerChoice::keptPath());
}

void TestServerWindow::othersChangesShownKeepingSelection()
{
    SheetStore mine(m_fixture.server());
    mine.open();
    for (int i = 0; i < 4; ++i)
        QVERIFY(mine.append(numbered(i)));
    SheetWindow window(&mine, QStringLiteral("Pilecalc"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(window.model()->rowCount(), 12);
    selectRows(window.table(), {4});
    const QString selected = window.model()->index(4, SheetRow::Formula).data().toString();
    QVERIFY(placeOf(&window).contains(QStringLiteral("服务器")));

    SheetStore theirs(m_fixture.server());
    theirs.open();
    QVERIFY(theirs.append(numbered(9)));
    // Told by the server at once, not when this window is next activated.
    QTRY_COMPARE_WITH_TIMEOUT(window.model()->rowCount(), 15, 1000);
    const QModelIndexList rows = window.table()->selectionModel()->selectedRows();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(window.model()->index(rows.first().row(), SheetRow::Formula).data().toString(),
             selected);
}

void TestServerWindow::readOnlyRoleOnlyLooks_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("project selector") << "projectSelector" << true;
    QTest::newRow("new project") << "newProjectButton" << false;
    QTest::newRow("rename project") << "renameProjectButton" << false;
    QTest::newRow("delete project") << "removeProjectButton" << false;
    QTest::newRow("new line") << "sheetAddLineButton" << false;
    QTest::newRow("clear") << "sheetClearButton" << false;
    QTest::newRow("export") << "sheetExportButton" << true;
    QTest::newRow("print") << "sheetPrintButton" << true;
}

void TestServerWindow::readOnlyRoleOnlyLooks()
{
    QFETCH(QString, control);
    QFETCH(bool, enabled);
    {
        SheetStore writer(m_fixture.server());
        writer.open();
        QVERIFY(writer.append(numbered(0)));
        const qint64 second = writer.createProject(QStringLiteral("2号楼"));
        QVERIFY(writer.setCurrentProject(second));
        QVERIFY(writer.append(numbered(1)));
        QVERIFY(writer.append(numbered(2)));
    }
    SheetStore reader(m_fixture.server(QStringLiteral("reader")));
    reader.open();
    SheetWindow window(&reader, QStringLiteral("Pilecalc"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *widget = window.findChild<QWidget *>(control);
    QVERIFY(widget);
    QCOMPARE(widget->isEnabled(), enabled);
    QVERIFY(placeOf(&window).contains(QStringLiteral("只能查看")));
    QVERIFY(window.findChild<QLabel *>(QStringLiteral("statusLabel"))
                ->text()
                .contains(QStringLiteral("只能查看")));
    // Every project can still be looked at.
    auto *selector = window.findChild<QComboBox *>(QStringLiteral("projectSelector"));
    const int other = selector->findText(QStringLiteral("2号楼"));
    QVERIFY(other >= 0);
    selector->setCurrentIndex(other);
    Q_EMIT selector->activated(other); // as a click on it
    QTRY_COMPARE(window.model()->rowCount(), 6);
}

void TestServerWindow::serverChosenAndProjectCopied()
{
    CalcSheet sheet(QStringLiteral("Pilecalc"), m_main.get());
    sheet.start();
    QVERIFY(!sheet.store()->isServer());
    const qint64 project = sheet.store()->createProject(QStringLiteral("1号楼"));
    QVERIFY(sheet.store()->setCurrentProject(project));
    QVERIFY(sheet.store()->append(numbered(0)));
    QVERIFY(sheet.store()->append(numbered(1)));
    sheet.showWindow();
    const QString server = m_fixture.cluster.conninfo(QStringLiteral("writer"));
    QString copied;
    onNextModal<SheetServerDialog>([&](SheetServerDialog *dialog) {
        dialog->findChild<QRadioButton *>(QStringLiteral("serverRemoteChoice"))->setChecked(true);
        dialog->findChild<QLineEdit *>(QStringLiteral("serverEdit"))->setText(server);
        button(dialog, QStringLiteral("serverCopyButton"))->click();
        copied = dialog->findChild<QLabel *>(QStringLiteral("serverResult"))->text();
        dialog->accept();
    });
    button(sheet.window(), QStringLiteral("sheetServerButton"))->click();
    QVERIFY2(copied.contains(QStringLiteral("2 项，6 行")), qPrintable(copied));
    // Taken now and kept for the next start; the window shows the server's.
    QVERIFY(sheet.store()->isServer());
    QCOMPARE(SheetServerChoice::kept(), server);
    QVERIFY(sheet.window());
    QVERIFY(placeOf(sheet.window()).contains(QStringLiteral("服务器")));
    QVERIFY(sheet.store()->setCurrentProject(sheet.store()->projectId(QStringLiteral("1号楼"))));
    QTRY_COMPARE(sheet.window()->model()->rowCount(), 6);
    // And back to this computer's file.
    onNextModal<SheetServerDialog>([](SheetServerDialog *dialog) {
        dialog->findChild<QRadioButton *>(QStringLiteral("serverLocalChoice"))->setChecked(true);
        dialog->accept();
    });
    button(sheet.window(), QStringLiteral("sheetServerButton"))->click();
    QVERIFY(!sheet.store()->isServer());
    QCOMPARE(SheetServerChoice::kept(), QString());
}

void TestServerWindow::passwordAskedNeverKept()
{
    QTemporaryDir home;
    const QString passFile = home.filePath(QStringLiteral("none"));
    qputenv("PGPASSFILE", passFile.toLocal8Bit());
    QVERIFY(SheetServerChoice::keep(m_fixture.cluster.conninfo(QStringLiteral("writer"))));
    QString asked;
    SheetServerDialog::setAskPassword([&asked](QWidget *, const QString &server) {
        asked = server;
        return QStringLiteral("writer-secret");
    });
    {
        CalcSheet sheet(QStringLiteral("Pilecalc"), m_main.get());
        sheet.start();
        QVERIFY(sheet.store()->isServer());
        sheet.record(numbered(0)); // waits while the password is asked
        QTRY_VERIFY(!asked.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(sheet.store()->pendingCount(), 0, 10000);
        QCOMPARE(sheet.store()->state(), SheetStore::State::OnDisk);
    }
    qputenv("PGPASSFILE", m_fixture.passFile().toLocal8Bit());
    QCOMPARE(m_fixture.count(QStringLiteral("SELECT count(*) FROM item")), qint64(1));
    // Nowhere in what the program keeps on disk.
    QDirIterator files(QFileInfo(SheetStore::defaultPath()).absolutePath(), QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY2(!file.readAll().contains("writer-secret"), qPrintable(file.fileName()));
    }
}

// The server stops while the window is open: the calculation waits and the
// window says so; once the server is back it is written and shown, unasked.
void TestServerWindow::serverAwayAndBack()
{
    QVERIFY(SheetServerChoice::keep(m_fixture.cluster.conninfo(QStringLiteral("writer"))));
    CalcSheet sheet(QStringLiteral("Pilecalc"), m_main.get());
    sheet.start();
    sheet.record(numbered(0));
    sheet.showWindow();
    QTRY_COMPARE(sheet.window()->model()->rowCount(), 3);
    QVERIFY(m_fixture.cluster.stop());
    sheet.record(numbered(1));
    QCOMPARE(sheet.store()->pendingCount(), 1);
    QTRY_VERIFY(placeOf(sheet.window()).contains(QStringLiteral("1 项等待写入")));
    QString error;
    QVERIFY2(m_fixture.cluster.restart(&error), qPrintable(error));
    QTRY_COMPARE_WITH_TIMEOUT(sheet.store()->pendingCount(), 0, 10000);
    QTRY_COMPARE(sheet.window()->model()->rowCount(), 6);
    QVERIFY(!placeOf(sheet.window()).contains(QStringLiteral("等待")));
}

QTEST_MAIN(TestServerWindow)
#include "tst_serverwindow.moc"
