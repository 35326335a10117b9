// The 计算书 window's 复制 on a real X server: the clipboard offers the rows
// as plain text and as an HTML table, as spreadsheets read them. What xclip
// reads is saved for the tests that paste it into a spreadsheet.

#include "insulcoatkinds.h"
#include "pilekinds.h"
#include "sheet/export/sheetexport.h"
#include "sheet/model/sheetsummary.h"
#include "sheet/store/sheetstore.h"
#include "sheetfixtures.h"
#include "xsession.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Runs xclip in the X session's environment to print the clipboard's content for one target. It
// waits at most ten seconds and returns whatever xclip wrote to standard output, which is empty
// when xclip fails or the target is not offered.
QByteArray readClipboard(const XSession &session, const QString &target)
{
    QProcess xclip;
    xclip.setProcessEnvironment(session.environment());
    xclip.start(QStringLiteral("xclip"),
                {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
                 QStringLiteral("-t"), target});
    xclip.waitForFinished(10000);
    return xclip.readAllStandardOutput();
}

} // namespace

// Builds a two-calculation 计算书 and copies all its rows from the window host under a real X
// session. Both clipboard forms are then checked against SheetExport's own output for the same
// rows.
class TestSheetClipboard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void offersTextAndHtml_data();
    void offersTextAndHtml();
};

// The rows made here as the window's host makes them: with both
// programs' kinds, so with their 项目特征.
void TestSheetClipboard::initTestCase()
{
    SheetTotalling::describeKinds(PileKinds::all());
    SheetTotalling::describeKinds(InsulcoatKinds::all());
}

void TestSheetClipboard::offersTextAndHtml_data()
{
    QTest::addColumn<QString>("remark");
    QTest::newRow("plain") << "承台 A-3";
    // A remark with a quote, a comma, a leading formula, a tab and an at sign, each of which the
    // text and the HTML form must carry through unchanged.
    QTest::newRow("hostile") << "\"东侧, =1+1\t@SUM(1)";
}

void TestSheetClipboard::offersTextAndHtml()
{
    QFETCH(QString, remark);
    QTemporaryDir data;
    const QString path = data.filePath(QStringLiteral("calcsheet.sqlite"));
    QVector<SheetRow> rows;
    {
        SheetStore store(path);
        store.open();
        QVERIFY(store.append(pipeCalculation()));
        QVERIFY(store.append(pileCalculation()));
        // The second row's result id, whose remark is replaced below.
        const qint64 row = store.rows().at(1).resultId;
        // A tab is no longer taken as typed; an older 计算书 may hold one.
        if (!store.setRemark(row, remark)) {
            // When setRemark refuses the remark, it is written through a separate SQL connection.
            // The rows are read back from the store afterwards, so the expected text includes the
            // remark either way.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "older");
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery query(db);
            query.prepare(QStringLiteral("UPDATE result SET remark = ? WHERE id = ?"));
            query.addBindValue(remark);
            query.addBindValue(row);
            QVERIFY(query.exec());
            query.finish();
            db.close();
        }
        // Called once the connection's QSqlDatabase and QSqlQuery have gone out of scope, as Qt
        // requires of removeDatabase.
        QSqlDatabase::removeDatabase(QStringLiteral("older"));
        rows = store.rows();
    }
    XSession session;
    QVERIFY2(session.isRunning(), qPrintable(session.errorText()));
    // The host opens the same file after the store above has been closed at the end of its block.
    AppProcess host(session, QStringLiteral(SHEET_WINDOW_HOST_BIN), {path});
    QVERIFY(host.started());
    const QString window = session.waitForWindow(QStringLiteral("计算书 - 桩基础"));
    QVERIFY(!window.isEmpty());
    bool ok = false;
    session.xdotool({"windowfocus", "--sync", window}, &ok);
    QVERIFY(ok);
    session.xdotool({"key", "ctrl+a", "ctrl+c"}, &ok);
    QVERIFY(ok);

    QStringList targets;
    // The window may take a moment to offer its targets, so the list is read again for up to ten
    // seconds until text/html is among them.
    QTRY_VERIFY_WITH_TIMEOUT((targets = QString::fromUtf8(readClipboard(session, "TARGETS"))
                                            .split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                                 .contains(QStringLiteral("text/html")),
                             10000);
    QVERIFY2(targets.contains(QStringLiteral("UTF8_STRING")) ||
                 targets.contains(QStringLiteral("text/plain;charset=utf-8")),
             qPrintable(targets.join(QLatin1Char(' '))));
    const QByteArray text = readClipboard(session, QStringLiteral("UTF8_STRING"));
    const QByteArray html = readClipboard(session, QStringLiteral("text/html"));
    // The plain text must equal SheetExport::tabSeparated on the rows read from the store.
    QCOMPARE(QString::fromUtf8(text), SheetExport::tabSeparated(rows));
    // The fourth row's spreadsheet formula must appear in the HTML in its guarded form.
    QVERIFY(html.contains(SheetExport::guarded(rows.at(3).spreadsheetFormula).toUtf8()));
    QVERIFY(QString::fromUtf8(html).contains(QStringLiteral("<table")));

    // The bytes are kept under the data tag's name, plain or hostile, as .txt and .html, for the
    // tests that paste them.
    const QDir out(QStringLiteral(SHEET_CLIPBOARD_DIR));
    QVERIFY(out.mkpath(QStringLiteral(".")));
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    QVERIFY(writeBytes(out.filePath(name + QStringLiteral(".txt")), text));
    QVERIFY(writeBytes(out.filePath(name + QStringLiteral(".html")), html));
    host.process().terminate();
}

QTEST_MAIN(TestSheetClipboard)
#include "tst_sheetclipboard.moc"
