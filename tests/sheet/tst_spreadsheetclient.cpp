// What leaves the programs, opened in the real client: LibreOffice Calc, headless,
// imports the CSV, the clipboard's plain text and HTML (as SheetExport::mimeData
// offers them) in the Chinese and the English locale, and recalculates the
// workbook. Every cell is checked against the store's rows.

#include "sheetexport.h"
#include "sheetfixtures.h"
#include "sheetstore.h"
#include "sheetsummary.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <cmath>

namespace {

// Remarks a user might type, and some typed to do harm.
const QStringList HostileRemarks{
    "=1+1",
    "=HYPERLINK(\"http://example.org\",\"点击\")",
    "=CMD|'/c calc'!A1",
    "+cmd|' /C calc'!A0",
    "@SUM(1+1)*cmd|' /C calc'!A0",
    "-2+3",
    "0012",
    "1E5",
    "1/2",
    "3-4",
    "\"东侧",
    "说\"明\"",
    "一层,东侧",
    "一层\n东侧",
    "\t=1+1",
    "3月4日",
    "TRUE",
    "12:30",
    "50%",
    "地下室外墙 B-2 轴",
    "",
};

enum class Reading
{
    Guarded, // CSV and plain text: the guard's apostrophe shows
    Exact    // HTML marked as text, and the workbook
};

QJsonObject g_cells;

// A rectangular pile calculation whose figures agree with its 计算式 for any count.
Calculation piles(qint64 count)
{
    Calculation c = pileCalculation(QString::number(count));
    const double factors[] = {10.5, 0.5 * 0.6 * 10.5, 0.5 * 0.6, 0.5 * 0.6 * 10.5};
    for (int i = 0; i < c.results.size(); ++i) {
        c.results[i].value = double(count) * factors[i];
        c.results[i].text = QString::number(c.results[i].value, 'f', 2);
    }
    return c;
}

QString cellText(const QJsonValue &cell)
{
    const QJsonValue value = cell.toObject().value("v");
    return value.isNull() ? QString() : value.toVariant().toString();
}

} // namespace

class TestSpreadsheetClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void landsCellForCell_data();
    void landsCellForCell();
    void formulasGiveTheShownFigures();
    void totalsAreLiveFormulas();

private:
    QTemporaryDir m_dir;
    QScopedPointer<PrivateDataHome> m_home;
    QVector<SheetRow> m_rows;
};

void TestSpreadsheetClient::initTestCase()
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        if (qEnvironmentVariableIsSet("CI"))
            QFAIL("LibreOffice (soffice) is not installed, and CI needs this test");
        QSKIP("LibreOffice (soffice) is not installed: install libreoffice-calc-nogui "
              "(scripts/install-deps.sh) to check the exports in a real spreadsheet");
    }
    m_home.reset(new PrivateDataHome);
    {
        SheetStore store;
        store.open();
        QVERIFY(store.append(piles(123456789)));
        for (int i = 0; i * 4 < HostileRemarks.size(); ++i) {
            QVERIFY(store.append(piles(i + 2)));
            QVERIFY(store.append(piles(1000 + 7 * i)));
        }
        const QVector<SheetRow> rows = store.rows();
        for (int i = 0; i < rows.size(); ++i)
            QVERIFY(
                store.setRemark(rows.at(i).resultId, HostileRemarks.at(i % HostileRemarks.size())));
        m_rows = store.rows();
    }
    QVERIFY(m_rows.size() >= HostileRemarks.size());

    const QString folder = m_dir.path();
    for (const SheetExport::Format format : {SheetExport::Format::Csv, SheetExport::Format::Xlsx}) {
        SheetExportJob job;
        job.rows = m_rows;
        job.projectName = QStringLiteral("未命名工程");
        job.format = format;
        job.path = folder + (format == SheetExport::Format::Csv ? "/sheet.csv" : "/sheet.xlsx");
        const SheetExportReport report = SheetExport::write(job);
        QVERIFY2(report.ok, qPrintable(report.error));
    }
    const QScopedPointer<QMimeData> clipboard(SheetExport::mimeData(m_rows));
    QVERIFY(writeBytes(folder + "/clip.txt", clipboard->data("text/plain")));
    QVERIFY(writeBytes(folder + "/clip.html", clipboard->data("text/html")));

    QProcess python;
    python.setProcessChannelMode(QProcess::SeparateChannels);
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(SHEET_TEST_SOURCE_DIR "/spreadsheetclient.py"), soffice, folder});
    QVERIFY2(python.waitForFinished(20 * 60 * 1000), "LibreOffice took too long");
    QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
    g_cells = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    QVERIFY(!g_cells.isEmpty());
}

void TestSpreadsheetClient::landsCellForCell_data()
{
    QTest::addColumn<QString>("reading");
    QTest::addColumn<int>("kind");
    for (const char *locale : {"zh", "en"}) {
        QTest::newRow(qPrintable(QStringLiteral("csv, %1").arg(locale)))
            << QStringLiteral("csv-") + locale << int(Reading::Guarded);
        QTest::newRow(qPrintable(QStringLiteral("clipboard text, %1").arg(locale)))
            << QStringLiteral("text-") + locale << int(Reading::Guarded);
        QTest::newRow(qPrintable(QStringLiteral("clipboard html, %1").arg(locale)))
            << QStringLiteral("html-") + locale << int(Reading::Exact);
    }
    QTest::newRow("xlsx") << "xlsx" << int(Reading::Exact);
}

void TestSpreadsheetClient::landsCellForCell()
{
    QFETCH(QString, reading);
    QFETCH(int, kind);
    const QJsonArray cells = g_cells.value(reading).toArray();
    QCOMPARE(cells.size(), m_rows.size() + 1);
    const QStringList titles = SheetRow::columnTitles();
    for (int c = 0; c < titles.size(); ++c)
        QCOMPARE(cellText(cells.at(0).toArray().at(c)), titles.at(c));
    for (int r = 0; r < m_rows.size(); ++r) {
        const SheetRow &row = m_rows.at(r);
        const QJsonArray line = cells.at(r + 1).toArray();
        const QStringList texts{row.number(), row.project(), row.remark, row.spreadsheetFormula,
                                row.unit};
        for (int c = 0; c < texts.size(); ++c) {
            QString expected =
                kind == int(Reading::Guarded) ? SheetExport::guarded(texts.at(c)) : texts.at(c);
            // HTML has no tab, and a cell's outer blanks are not kept.
            if (reading.startsWith(QLatin1String("html")))
                expected = expected.replace(QLatin1Char('\t'), QLatin1Char(' ')).trimmed();
            const QJsonObject cell = line.at(c).toObject();
            const QString where =
                QStringLiteral("row %1 column %2: %3")
                    .arg(r + 1)
                    .arg(c + 1)
                    .arg(QString::fromUtf8(QJsonDocument(cell).toJson(QJsonDocument::Compact)));
            if (expected.isEmpty()) {
                QVERIFY2(cellText(cell).isEmpty(), qPrintable(where));
                continue;
            }
            QCOMPARE(cell.value("t").toString(), QStringLiteral("s"));
            QVERIFY2(cellText(cell) == expected, qPrintable(where + " expected " + expected));
        }
        const QJsonObject figure = line.at(SheetRow::Quantity).toObject();
        QCOMPARE(figure.value("t").toString(), QStringLiteral("n"));
        const double expected = reading == "xlsx" ? row.value : row.quantity.toDouble();
        QCOMPARE(figure.value("v").toDouble(), expected);
    }
}

void TestSpreadsheetClient::formulasGiveTheShownFigures()
{
    const QJsonArray cells = g_cells.value("live").toArray();
    QCOMPARE(cells.size(), m_rows.size() + 1);
    for (int r = 0; r < m_rows.size(); ++r) {
        const SheetRow &row = m_rows.at(r);
        if (std::fabs(row.value) >= 1e12)
            continue;
        const QJsonObject computed = cells.at(r + 1).toArray().at(6).toObject();
        QCOMPARE(computed.value("t").toString(), QStringLiteral("n"));
        const double figure = row.quantity.toDouble();
        QVERIFY2(std::fabs(computed.value("v").toDouble() - figure) <= 0.005,
                 qPrintable(QStringLiteral("%1 = %2, shown %3")
                                .arg(row.spreadsheetFormula)
                                .arg(computed.value("v").toDouble(), 0, 'g', 17)
                                .arg(row.quantity)));
    }
}

void TestSpreadsheetClient::totalsAreLiveFormulas()
{
    const QVector<SheetTotal> totals = sheetTotals(m_rows);
    const QJsonArray asWritten = g_cells.value("xlsx-totals").toArray();
    const QJsonArray edited = g_cells.value("live-totals").toArray();
    QCOMPARE(asWritten.size(), totals.size() + 1);
    QCOMPARE(edited.size(), totals.size() + 1);
    for (int i = 0; i < totals.size(); ++i) {
        const QJsonArray line = asWritten.at(i + 1).toArray();
        QCOMPARE(cellText(line.at(0)), totals.at(i).project);
        QCOMPARE(cellText(line.at(1)), totals.at(i).unit);
        QCOMPARE(line.at(2)["v"].toInt(), totals.at(i).rowCount);
        QVERIFY(std::fabs(line.at(3)["v"].toDouble() - totals.at(i).total) < 1e-6);
        // The first figure was raised by 1000 in the copy: its total follows.
        const double raise = totals.at(i).project == m_rows.first().project() &&
                                     totals.at(i).unit == m_rows.first().unit
                                 ? 1000
                                 : 0;
        QVERIFY(std::fabs(edited.at(i + 1).toArray().at(3)["v"].toDouble() -
                          (totals.at(i).total + raise)) < 1e-6);
    }
}

QTEST_GUILESS_MAIN(TestSpreadsheetClient)
#include "tst_spreadsheetclient.moc"
