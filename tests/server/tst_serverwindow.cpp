// The 计算书 window on a server: others' commits shown at once with the
// selection kept and a 备注 being typed left open, a role that may only
// read, 服务器… choosing the store and copying a project, and the password
// asked for once, also when the server comes back wanting one, and never
// kept.

#include "calcsheet.h"
#include "serverfixture.h"
#include "sheet/store/server/sheetpasswords.h"
#include "sheet/store/server/sheetserverchoice.h"
#include "sheet/store/sheetstore.h"
#include "sheetfixtures.h"
#include "sheetprojectbar.h"
#include "sheetserverdialog.h"
#include "sheetserverwatch.h"
#include "sheettablemodel.h"
#include "sheetwindow.h"
#include "sheetwindowhelpers.h"

#include <QComboBox>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

namespace {

Calculation numbered(int i)
{
    return pipeCalculation(QString::number(100 + i));
}

// In full, as its tooltip gives it: the label shows what fits.
QString placeOf(const QWidget *window)
{
    return window->findChild<QLabel *>(QStringLiteral("sheetStorePlace"))
        ->toolTip()
        .section(QLatin1Char('\n'), 0, 0);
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
    void remarkBeingTyped_data();
    void remarkBeingTyped();
    void passwordAskedWhenServerComesBack();
    void runsServerShownInDialog();
    void viewerNeverRetried();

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
    SheetPasswords::forget(m_fixture.server());
    SheetServerChoice::chooseForThisRun(QString());
    qputenv("PGPASSFILE", m_fixture.passFile().toLocal8Bit());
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
    // No password file: the password is asked once for everything.
    QTemporaryDir home;
    qputenv("PGPASSFILE", home.filePath(QStringLiteral("none")).toLocal8Bit());
    int asked = 0;
    SheetServerDialog::setAskPassword([&asked](QWidget *, const QString &) {
        ++asked;
        return QStringLiteral("writer-secret");
    });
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
        button(dialog, QStringLiteral("serverTryButton"))->click();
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
    QTRY_COMPARE(placeOf(sheet.window()),
                 QStringLiteral("服务器 ") + sheet.store()->server().displayName());
    QCOMPARE(asked, 1);
    // The server's projects at once, nothing done in the window.
    auto *selector = sheet.window()->findChild<QComboBox *>(QStringLiteral("projectSelector"));
    QTRY_VERIFY(selector->findText(QStringLiteral("1号楼")) >= 0);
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

void TestServerWindow::remarkBeingTyped_data()
{
    QTest::addColumn<bool>("sameRemark"); // the colleague's commit: this 备注, or a new item
    QTest::addColumn<QString>("kept");
    QTest::addColumn<int>("rows");
    // The editor stays, with its text; once saved the window reads the new item too.
    QTest::newRow("a colleague's new item") << false << "L4" << 6;
    // The one typed is refused and said; the colleague's stays and is shown.
    QTest::newRow("a colleague's 备注 on the same item") << true << "Z5" << 3;
}

// A colleague commits while a 备注 is typed: the editor is never closed
// under the user, and what is saved is checked as any edit is.
void TestServerWindow::remarkBeingTyped()
{
    QFETCH(bool, sameRemark);
    QFETCH(QString, kept);
    QFETCH(int, rows);
    SheetStore mine(m_fixture.server());
    mine.open();
    QVERIFY(mine.append(numbered(0)));
    SheetWindow window(&mine, QStringLiteral("Pilecalc"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(window.model()->rowCount(), 3);
    QPointer<QLineEdit> editor = editRemark(window.table(), 0, QStringLiteral("L4"));
    QVERIFY(editor);
    SheetStore theirs(m_fixture.server(QStringLiteral("colleague")));
    theirs.open();
    const qint64 item = theirs.rows().value(0).itemId;
    QVERIFY(sameRemark ? theirs.setItemRemark(item, QStringLiteral("Z5"))
                       : theirs.append(numbered(1)));
    QTest::qWait(1500); // the server's notice has come and gone
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("L4"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(window.model()->rowCount(), rows);
    QTRY_COMPARE(window.model()->index(0, SheetRow::Remark).data().toString(), kept);
    QCOMPARE(theirs.item(item).remark, kept);
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("statusLabel"))
                 ->text()
                 .contains(QStringLiteral("备注没有保存")),
             sameRemark);
}

// Started while the server is down; it comes back wanting a password: asked
// once, beside the calculator, and what waited is written.
void TestServerWindow::passwordAskedWhenServerComesBack()
{
    QTemporaryDir home;
    qputenv("PGPASSFILE", home.filePath(QStringLiteral("none")).toLocal8Bit());
    QVERIFY(SheetServerChoice::keep(m_fixture.cluster.conninfo(QStringLiteral("writer"))));
    int asked = 0;
    SheetServerDialog::setAskPassword([&asked](QWidget *, const QString &) {
        ++asked;
        return QStringLiteral("writer-secret");
    });
    QVERIFY(m_fixture.cluster.stop());
    CalcSheet sheet(QStringLiteral("Pilecalc"), m_main.get());
    sheet.start();
    sheet.record(numbered(0));
    sheet.record(numbered(1));
    QCOMPARE(sheet.store()->pendingCount(), 2);
    sheet.showWindow();
    QTRY_VERIFY(placeOf(sheet.window()).contains(QStringLiteral("2 项等待写入")));
    // libpq's reason, as a sentence.
    QVERIFY2(!sheet.store()->lastError().contains(QLatin1Char('\t')) &&
                 !sheet.store()->lastError().contains(QLatin1Char('\n')),
             qPrintable(sheet.store()->lastError()));
    QCOMPARE(asked, 0);
    QString error;
    QVERIFY2(m_fixture.cluster.restart(&error), qPrintable(error));
    QTRY_COMPARE_WITH_TIMEOUT(sheet.store()->pendingCount(), 0, 15000);
    QCOMPARE(asked, 1);
    QTRY_COMPARE(sheet.window()->model()->rowCount(), 6);
}

// Pointed at a server for this run: 服务器… shows that one as in use.
void TestServerWindow::runsServerShownInDialog()
{
    const QString server = m_fixture.cluster.conninfo(QStringLiteral("writer"));
    SheetServerChoice::chooseForThisRun(server);
    CalcSheet sheet(QStringLiteral("Pilecalc"), m_main.get());
    sheet.start();
    QVERIFY(sheet.store()->isServer());
    sheet.showWindow();
    bool remote = false;
    QString shown;
    onNextModal<SheetServerDialog>([&](SheetServerDialog *dialog) {
        remote =
            dialog->findChild<QRadioButton *>(QStringLiteral("serverRemoteChoice"))->isChecked();
        shown = dialog->findChild<QLineEdit *>(QStringLiteral("serverEdit"))->text();
        dialog->reject();
    });
    button(sheet.window(), QStringLiteral("sheetServerButton"))->click();
    QVERIFY(remote);
    QCOMPARE(shown, server);
}

// A viewer is never connected anew for writes it cannot make; what it
// cannot write is told in Chinese; its window's size stays on this computer.
void TestServerWindow::viewerNeverRetried()
{
    QVERIFY(SheetServerChoice::keep(m_fixture.cluster.conninfo(QStringLiteral("reader"))));
    const auto sessions = [this] {
        return m_fixture.count(QStringLiteral("SELECT coalesce(sum(extract(epoch FROM"
                                              " backend_start))::bigint, 0) FROM pg_stat_activity"
                                              " WHERE usename = 'reader'"));
    };
    {
        CalcSheet sheet(QStringLiteral("Pilecalc"), m_main.get());
        sheet.start();
        QCOMPARE(sheet.store()->state(), SheetStore::State::ReadOnlyFolder);
        sheet.record(numbered(0));
        QCOMPARE(sheet.store()->pendingCount(), 1);
        QVERIFY2(sheet.store()->pendingReason().contains(QStringLiteral("只能查看")),
                 qPrintable(sheet.store()->pendingReason()));
        const qint64 before = sessions();
        QTest::qWait(SheetServerWatch::RetryMs + 1500);
        QCOMPARE(sessions(), before);
        QVERIFY(sheet.store()->setSetting(QStringLiteral("sheet-window-geometry"), "kept here"));
        QCOMPARE(sheet.store()->setting(QStringLiteral("sheet-window-geometry")),
                 QByteArray("kept here"));
    }
    QCOMPARE(
        m_fixture.count(QStringLiteral("SELECT count(*) FROM meta WHERE key LIKE '%geometry%'")),
        qint64(0));
}

QTEST_MAIN(TestServerWindow)
#include "tst_serverwindow.moc"
