// The workbook as a spreadsheet program finds it, read with openpyxl.

#include "exportrows.h"
#include "sheetexport.h"
#include "sheetfixtures.h"
#include "sheetsummary.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

namespace {

QJsonObject readWorkbook(const QString &path)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(SHEET_TEST_SOURCE_DIR "/readxlsx.py"), path});
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        qWarning("%s", python.readAllStandardError().constData());
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

SheetExportReport exportTo(const QString &path, const QVector<SheetRow> &rows)
{
    SheetExportJob job;
    job.rows = rows;
    job.projectName = QStringLiteral("一号楼");
    job.path = path;
    job.format = SheetExport::Format::Xlsx;
    return SheetExport::write(job);
}

} // namespace

class TestSheetWorkbook : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void detailSheet();
    void totalsSheet_data();
    void totalsSheet();
    void longRemarkIsCutWithAWarning_data();
    void longRemarkIsCutWithAWarning();
    void textsAFileCannotHoldAreReplaced_data();
    void textsAFileCannotHoldAreReplaced();

private:
    QTemporaryDir m_dir;
};

void TestSheetWorkbook::detailSheet()
{
    const QString path = m_dir.path() + QStringLiteral("/计算书.xlsx");
    QVector<SheetRow> rows = sampleRows();
    rows[2].remark = QStringLiteral("=1+1");
    rows[1].spreadsheetFormula = QStringLiteral("=2*0.5");
    const SheetExportReport report = exportTo(path, rows);
    QVERIFY2(report.ok, qPrintable(report.error));
    const QJsonObject book = readWorkbook(path);

    QCOMPARE(book.value("sheets").toArray(), (QJsonArray{"计算书", "汇总"}));
    QCOMPARE(book.value("title").toString(), QStringLiteral("一号楼 工程量计算书"));
    QCOMPARE(book.value("freeze").toString(), QStringLiteral("A2"));
    const QJsonArray cells = book.value("cells").toArray();
    QCOMPARE(cells.size(), rows.size() + 1);
    const QStringList titles = SheetRow::columnTitles();
    const QJsonArray header = cells.at(0).toArray();
    QCOMPARE(header.size(), titles.size());
    for (int c = 0; c < titles.size(); ++c) {
        QCOMPARE(header.at(c)["value"].toString(), titles.at(c));
        QVERIFY(header.at(c)["bold"].toBool());
    }
    for (int r = 0; r < rows.size(); ++r) {
        const QJsonArray line = cells.at(r + 1).toArray();
        QCOMPARE(line.at(0)["value"].toString(), rows.at(r).number());
        QCOMPARE(line.at(1)["value"].toString(), rows.at(r).project());
        QCOMPARE(line.at(2)["value"].toVariant().toString(), rows.at(r).remark);
        // Text, never a formula: "=2*0.5" and "=1+1" stay as typed.
        QCOMPARE(line.at(3)["type"].toString(), QStringLiteral("s"));
        QCOMPARE(line.at(3)["value"].toString(), rows.at(r).spreadsheetFormula);
        if (!rows.at(r).remark.isEmpty())
            QCOMPARE(line.at(2)["type"].toString(), QStringLiteral("s"));
        QCOMPARE(line.at(4)["value"].toString(), rows.at(r).unit);
        // The full value, shown with two decimals.
        QCOMPARE(line.at(5)["type"].toString(), QStringLiteral("n"));
        QCOMPARE(line.at(5)["value"].toDouble(), rows.at(r).value);
        QCOMPARE(line.at(5)["format"].toString(), QStringLiteral("0.00"));
        QVERIFY(!line.at(5)["bold"].toBool());
    }
    const QJsonObject widths = book.value("widths").toObject();
    for (const char *column : {"A", "B", "C", "D", "E", "F"})
        QVERIFY2(widths.value(QLatin1String(column)).toDouble() >= 8, column);
    QVERIFY(widths.value("D").toDouble() > widths.value("A").toDouble());
}

void TestSheetWorkbook::totalsSheet_data()
{
    QTest::addColumn<int>("slice"); // rows handed over at a time; 0: all at once
    QTest::newRow("all rows") << 0;
    QTest::newRow("two rows a slice") << 2;
}

void TestSheetWorkbook::totalsSheet()
{
    QFETCH(int, slice);
    const QString path = m_dir.path() + QStringLiteral("/汇总.xlsx");
    QVector<SheetRow> rows = sampleRows();
    rows << exportRow(3, 1, "管道刷油绝热 管道外表面积", "", "3.1415926*0.219*50", "m²", 34.4013);
    rows << exportRow(3, 2, "管道刷油绝热 管道外表面积", "", "1", "m", 1.005);
    SheetExportJob job;
    job.rows = rows;
    job.path = path;
    int at = 0;
    if (slice > 0) {
        job.rows.clear();
        job.rowCount = rows.size();
        job.nextRows = [&rows, &at, slice]() {
            const QVector<SheetRow> part = rows.mid(at, slice);
            at += part.size();
            return part;
        };
    }
    const SheetExportReport report = SheetExport::write(job);
    QVERIFY2(report.ok, qPrintable(report.error));
    const QJsonObject totalsSheet = readWorkbook(path)["book"].toObject()["汇总"].toObject();
    const QJsonArray cells = totalsSheet["cells"].toArray();
    const QVector<SheetTotal> totals = sheetTotals(rows);
    QCOMPARE(cells.size(), totals.size() + 1);
    QCOMPARE(totalsSheet["freeze"].toString(), QStringLiteral("A2"));
    const QJsonArray header = cells.at(0).toArray();
    QCOMPARE(header.at(0)["value"].toString(), QStringLiteral("项目"));
    QCOMPARE(header.at(3)["value"].toString(), QStringLiteral("工程量合计"));
    for (int i = 0; i < totals.size(); ++i) {
        const QJsonArray line = cells.at(i + 1).toArray();
        const QString n = QString::number(i + 2);
        QCOMPARE(line.at(0)["value"].toString(), totals.at(i).project);
        QCOMPARE(line.at(1)["value"].toString(), totals.at(i).unit);
        // Exact matches over the rows written: no wildcard, comparison or case
        // folding of a criterion (LibreOffice checks what they compute).
        const QString match =
            "EXACT('计算书'!$B$2:$B$6,$A" + n + ")*EXACT('计算书'!$E$2:$E$6,$B" + n + ")";
        QCOMPARE(line.at(2)["value"].toString(), "=SUMPRODUCT(" + match + ")");
        QCOMPARE(line.at(2)["cached"].toInt(), totals.at(i).rowCount);
        QCOMPARE(line.at(3)["value"].toString(), "=SUMPRODUCT(" + match + ",'计算书'!$F$2:$F$6)");
        QVERIFY(qAbs(line.at(3)["cached"].toDouble() - totals.at(i).total) < 1e-9);
        QCOMPARE(line.at(3)["format"].toString(), QStringLiteral("0.00"));
    }
    // Same 项目, another 单位: a line of its own.
    QCOMPARE(cells.at(1).toArray().at(2)["cached"].toInt(), 2);
    QCOMPARE(cells.last().toArray().at(1)["value"].toString(), QStringLiteral("m"));
}

void TestSheetWorkbook::longRemarkIsCutWithAWarning_data()
{
    QTest::addColumn<QString>("remark");
    QTest::addColumn<int>("kept"); // UTF-16 units in the cell
    QTest::newRow("at the limit") << QString(32767, QChar(0x4E00)) << 32767;
    QTest::newRow("one past") << QString(32768, QLatin1Char('a')) << 32767;
    QTest::newRow("a pair across the limit")
        << QString(32766, QLatin1Char('a')) + QString::fromUtf8("𠀀𠀀") << 32766;
    QTest::newRow("100 000") << QString(100000, QLatin1Char('b')) << 32767;
}

void TestSheetWorkbook::longRemarkIsCutWithAWarning()
{
    QFETCH(QString, remark);
    QFETCH(int, kept);
    const QString path = m_dir.path() + QStringLiteral("/长.xlsx");
    QVector<SheetRow> rows = sampleRows();
    rows[2].remark = remark;
    const SheetExportReport report = exportTo(path, rows);
    QVERIFY2(report.ok, qPrintable(report.error));
    if (remark.size() <= 32767) {
        QVERIFY(report.warnings.isEmpty());
    } else {
        QCOMPARE(report.warnings.size(), 1);
        QVERIFY2(report.warnings.first().contains(QStringLiteral("2(1)")),
                 qPrintable(report.warnings.first()));
    }
    const QString cell =
        readWorkbook(path)["cells"].toArray().at(3).toArray().at(2)["value"].toString();
    QCOMPARE(cell, remark.left(kept));
    QCOMPARE(SheetExport::csv(rows).count(remark.toUtf8()), 1); // CSV keeps it whole
}

void TestSheetWorkbook::textsAFileCannotHoldAreReplaced_data()
{
    // What a 计算书 of an older version may hold, and what the workbook shows.
    QTest::addColumn<QString>("projectName");
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("remark");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("shownName");
    QTest::addColumn<QString>("shownProject");
    QTest::addColumn<QString>("shownRemark");
    QTest::addColumn<QString>("shownUnit");
    const QString r(QChar(0xFFFD));
    QTest::newRow("vertical tab pasted into the project name") << "一号\v楼"
                                                               << "矩形桩 桩体积"
                                                               << ""
                                                               << "m³"
                                                               << "一号" + r + "楼"
                                                               << "矩形桩 桩体积"
                                                               << ""
                                                               << "m³";
    QTest::newRow("control characters in 项目, remark and unit") << "一号楼"
                                                                 << "矩形桩\x01 桩体积"
                                                                 << "东\x1f侧\t\x0c\n二层"
                                                                 << "m\x7f³"
                                                                 << "一号楼"
                                                                 << "矩形桩" + r + " 桩体积"
                                                                 << "东" + r + "侧\t" + r + "\n二层"
                                                                 << "m\x7f³";
    QTest::newRow("noncharacters and half pairs")
        << QString::fromUtf16(u"楼\xFFFF") << QString::fromUtf16(u"桩 \xFFFE体积")
        << QString::fromUtf16(u"\xD840东\xDC00𠀀") << "m³"
        << "楼" + r << "桩 " + r + "体积" << r + "东" + r + "𠀀"
        << "m³";
}

void TestSheetWorkbook::textsAFileCannotHoldAreReplaced()
{
    QFETCH(QString, projectName);
    QFETCH(QString, project);
    QFETCH(QString, remark);
    QFETCH(QString, unit);
    QFETCH(QString, shownName);
    QFETCH(QString, shownProject);
    QFETCH(QString, shownRemark);
    QFETCH(QString, shownUnit);
    const QString path = m_dir.path() + QStringLiteral("/旧.xlsx");
    QVector<SheetRow> rows = sampleRows();
    rows << exportRow(3, 1, project, remark, "2*3", unit, 6);
    SheetExportJob job;
    job.rows = rows;
    job.projectName = projectName;
    job.path = path;
    const SheetExportReport report = SheetExport::write(job);
    QVERIFY2(report.ok, qPrintable(report.error));
    // openpyxl refuses a file with a character XML 1.0 has no place for.
    const QJsonObject book = readWorkbook(path);
    QVERIFY(!book.isEmpty());
    QCOMPARE(book["title"].toString(), shownName + QStringLiteral(" 工程量计算书"));
    const QJsonArray line = book["cells"].toArray().at(4).toArray();
    QCOMPARE(line.at(1)["value"].toString(), shownProject);
    QCOMPARE(line.at(2)["value"].toVariant().toString(), shownRemark);
    QCOMPARE(line.at(4)["value"].toString(), shownUnit);
    const QJsonArray totals = book["book"]["汇总"]["cells"].toArray();
    QCOMPARE(totals.last().toArray().at(0)["value"].toString(), shownProject);
    QCOMPARE(totals.last().toArray().at(1)["value"].toString(), shownUnit);
}

QTEST_GUILESS_MAIN(TestSheetWorkbook)
#include "tst_sheetworkbook.moc"
