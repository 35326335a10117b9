// The workbook as a spreadsheet program finds it, read with openpyxl.

#include "exportrows.h"
#include "sheet/export/sheetexport.h"
#include "sheet/export/sheetworkbook.h"
#include "sheet/model/sheetsummary.h"
#include "sheetfixtures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

namespace {

// Runs the reader script under python3 on path and parses its standard output as one JSON object.
// When the script does not finish within 60 seconds, or exits nonzero, its stderr is logged and an
// empty object is returned. Callers then see empty values and fail their comparisons.
QJsonObject readWorkbook(const QString &path)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(SHEET_TEST_SOURCE_DIR "/readxlsx.py"), path});
    // A timeout and an error exit are treated alike. Both end in an empty result, so a hung script
    // does not block the test past the wait.
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        qWarning("%s", python.readAllStandardError().constData());
        return {};
    }
    // If the output is not a JSON object, fromJson gives a null document whose object() is empty,
    // the same result as a failed run.
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// Writes rows as xlsx to path, with a fixed project name and a four-part signature. detailSheet
// compares the title and signature lines against these same texts, so a change here must be made
// there too.
SheetExportReport exportTo(const QString &path, const QVector<SheetRow> &rows)
{
    SheetExportJob job;
    job.rows = rows;
    // The workbook's title is this name followed by " 工程量计算书", as detailSheet checks.
    job.projectName = QStringLiteral("一号楼");
    job.signature = {QStringLiteral("某某工程造价咨询有限公司"), QStringLiteral("张三"),
                     QStringLiteral("李四"), QStringLiteral("2026年12月1日")};
    job.path = path;
    job.format = SheetExport::Format::Xlsx;
    return SheetExport::write(job);
}

} // namespace

// Each slot writes a workbook into m_dir and reads it back through readWorkbook. It then checks
// the cells, formulas, cached values and page setup. The data-driven slots run once per row their
// _data function adds.
class TestSheetWorkbook : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void detailSheet();
    void sectionsWithSubtotals();
    void totalsSheet_data();
    void totalsSheet();
    void longRemarkIsCutWithAWarning_data();
    void longRemarkIsCutWithAWarning();
    void textsAFileCannotHoldAreReplaced_data();
    void textsAFileCannotHoldAreReplaced();

private:
    // One temporary directory serves every slot. Each slot writes its own file name, and data rows
    // of the same slot overwrite that slot's file.
    QTemporaryDir m_dir;
};

void TestSheetWorkbook::detailSheet()
{
    const QString path = m_dir.path() + QStringLiteral("/计算书.xlsx");
    QVector<SheetRow> rows = sampleRows();
    // This remark looks like a formula. It must arrive as a string cell, which the type check
    // inside the row loop verifies for each non-empty remark.
    rows[2].remark = QStringLiteral("=1+1");
    // This spreadsheet form already begins with "=". The r == 1 branch below expects its figure as
    // a plain number, not a formula.
    rows[1].spreadsheetFormula = QStringLiteral("=2*0.5");
    const SheetExportReport report = exportTo(path, rows);
    QVERIFY2(report.ok, qPrintable(report.error));
    const QJsonObject book = readWorkbook(path);

    QCOMPARE(book.value("sheets").toArray(), (QJsonArray{"计算书", "汇总"}));
    QCOMPARE(book.value("title").toString(), QStringLiteral("一号楼 工程量计算书"));
    const int header = SheetWorkbook::HeaderRow;
    // HeaderRow is a zero-based index into cells, while sheet rows count from 1. The first data
    // row is therefore sheet row header + 2, and freezing there keeps the heading and everything
    // above it in view.
    QCOMPARE(book.value("freeze").toString(), QStringLiteral("A%1").arg(header + 2));
    const QJsonArray cells = book.value("cells").toArray();
    const QVector<SheetTotal> totals = sheetTotals(rows);
    // The count is header lines above the heading, plus the heading, one line per row and one 合计
    // line per total. No 部位 is set, so there are no 部位 or 小计 lines.
    QCOMPARE(cells.size(), header + 1 + rows.size() + totals.size());
    // The project and the signature block above the table.
    QCOMPARE(cells.at(0).toArray().at(0)["value"].toString(),
             QStringLiteral("一号楼 工程量计算书"));
    // The second half of each signature line sits in the SheetRow::Formula column of the same
    // sheet row, not in a row of its own.
    QCOMPARE(cells.at(1).toArray().at(0)["value"].toString(),
             QStringLiteral("编制单位：某某工程造价咨询有限公司"));
    QCOMPARE(cells.at(1).toArray().at(SheetRow::Formula)["value"].toString(),
             QStringLiteral("日期：2026年12月1日"));
    QCOMPARE(cells.at(2).toArray().at(0)["value"].toString(), QStringLiteral("编制人：张三"));
    QCOMPARE(cells.at(2).toArray().at(SheetRow::Formula)["value"].toString(),
             QStringLiteral("审核人：李四"));
    const QStringList titles = SheetRow::columnTitles();
    const QJsonArray heading = cells.at(header).toArray();
    // The hidden column of which rows a bill adds up stands right of them.
    QCOMPARE(heading.size(), titles.size() + 1);
    for (int c = 0; c < titles.size(); ++c) {
        QCOMPARE(heading.at(c)["value"].toString(), titles.at(c));
        QVERIFY(heading.at(c)["bold"].toBool());
        QCOMPARE(heading.at(c)["border"].toString(), QStringLiteral("thin"));
    }
    for (int r = 0; r < rows.size(); ++r) {
        const SheetRow &row = rows.at(r);
        // Row r of rows lands at index header + 1 + r, directly under the heading.
        const QJsonArray line = cells.at(header + 1 + r).toArray();
        QCOMPARE(line.at(0)["value"].toString(), row.number());
        QCOMPARE(line.at(1)["value"].toString(), row.project());
        // toVariant().toString() turns a null or non-string value into a string, so an empty
        // remark compares equal however the reader reports it.
        QCOMPARE(line.at(2)["value"].toVariant().toString(), row.remark);
        // The readable 计算式, as text and wrapped; "=1+1" stays as typed.
        QCOMPARE(line.at(3)["type"].toString(), QStringLiteral("s"));
        QCOMPARE(line.at(3)["value"].toString(), row.formula);
        QVERIFY(line.at(3)["wrap"].toBool());
        // The type is only checked for non-empty remarks, since an empty cell carries no string
        // type.
        if (!row.remark.isEmpty())
            QCOMPARE(line.at(2)["type"].toString(), QStringLiteral("s"));
        QCOMPARE(line.at(4)["value"].toString(), row.unit);
        // The spreadsheet form as the cell's formula, the full value cached
        // and shown with two decimals; a form that is not plain arithmetic
        // ("=2*0.5") is never made a formula: its figure stands alone.
        const QJsonObject figure = line.at(5).toObject();
        // Row 1 is the row given "=2*0.5" above. Its figure must be a number holding row.value,
        // not a formula.
        if (r == 1) {
            QCOMPARE(figure["type"].toString(), QStringLiteral("n"));
            QCOMPARE(figure["value"].toDouble(), row.value);
        } else {
            QCOMPARE(figure["type"].toString(), QStringLiteral("f"));
            // The cell's formula is "=" plus spreadsheetFormula, so the other rows' spreadsheet
            // forms are stored without a leading equals sign.
            QCOMPARE(figure["value"].toString(), "=" + row.spreadsheetFormula);
            QCOMPARE(figure["cached"].toDouble(), row.value);
        }
        QCOMPARE(figure["format"].toString(), QStringLiteral("0.00"));
        QVERIFY(!figure["bold"].toBool());
        // The thin border covers the ColumnCount visible columns. The hidden column at index
        // ColumnCount is checked only for its 1 or 0.
        for (int c = 0; c < SheetRow::ColumnCount; ++c)
            QCOMPARE(line.at(c)["border"].toString(), QStringLiteral("thin"));
        // Whether a bill adds the row up, for the sums' formulas.
        QCOMPARE(line.at(SheetRow::ColumnCount)["value"].toInt(), row.totalled ? 1 : 0);
    }
    // Rows in no 部位: the 合计 under them, a formula over the whole table.
    for (int t = 0; t < totals.size(); ++t) {
        // The 合计 lines follow the last row, one per total in sheetTotals order.
        const QJsonArray line = cells.at(header + 1 + rows.size() + t).toArray();
        QCOMPARE(line.at(0)["value"].toString(), QStringLiteral("合计"));
        QCOMPARE(line.at(1)["value"].toString(), totals.at(t).project);
        QCOMPARE(line.at(4)["value"].toString(), totals.at(t).unit);
        // from and to are the sheet rows of the first and last data row. For example, with a
        // header index of 4 and three rows, the range is $B$6:$B$8.
        const QString from = QString::number(header + 2);
        const QString to = QString::number(header + 1 + rows.size());
        QVERIFY2(
            line.at(5)["value"].toString().startsWith("=SUMPRODUCT(EXACT($B$" + from + ":$B$" + to),
            qPrintable(line.at(5)["value"].toString()));
        // The cached sum is compared with a tolerance, not exactly, against the total computed in
        // C++.
        QVERIFY(qAbs(line.at(5)["cached"].toDouble() - totals.at(t).total) < 1e-9);
        QVERIFY(line.at(5)["bold"].toBool());
    }
    const QJsonObject widths = book.value("widths").toObject();
    for (const char *column : {"A", "B", "C", "D", "E", "F"})
        QVERIFY2(widths.value(QLatin1String(column)).toDouble() >= 6, column);
    // The 计算式 column D must be wider than the 序号 column A.
    QVERIFY(widths.value("D").toDouble() > widths.value("A").toDouble());
    // Printed as handed in: A4 landscape, one page wide, the header repeated
    // and the page numbers in the footer.
    const QJsonObject page = book.value("page").toObject();
    QCOMPARE(page["orientation"].toString(), QStringLiteral("landscape"));
    // toVariant().toInt() accepts the paper size whether the reader emits it as a JSON number or
    // as a numeric string.
    QCOMPARE(page["paper"].toVariant().toInt(), 9);
    QVERIFY(page["fitToPage"].toBool());
    QCOMPARE(page["fitToWidth"].toInt(), 1);
    // A fit-to height of 0 leaves the page count free, so only the width is fitted to one page.
    QCOMPARE(page["fitToHeight"].toInt(), 0);
    // The repeated print rows are the heading alone: sheet row header + 1, written as $n:$n.
    QCOMPARE(page["titleRows"].toString(), QStringLiteral("$%1:$%1").arg(header + 1));
    // &P and &N are the spreadsheet footer codes for the page number and the page count.
    QCOMPARE(page["footer"].toString(), QStringLiteral("第 &P 页 共 &N 页"));
}

// 部位 lines over their items and a 小计 under each, whose formula adds up
// the 部位's rows of its 项目 and 单位; the 汇总 passes the 小计 over.
void TestSheetWorkbook::sectionsWithSubtotals()
{
    const QString path = m_dir.path() + QStringLiteral("/部位.xlsx");
    SheetExportJob job;
    job.rows = sampleRows();
    // A fifth row with the same 项目 and 单位 as the sample's 2(1) row gives 部位 主体 two rows of one 项目,
    // which yields the only 小计 in the outline.
    job.rows << exportRow(3, 1, "矩形桩 桩体积", "", "2*0.5*0.6*10", "m³", 6);
    job.rows[0].sectionId = 1;
    job.rows[1].sectionId = 1;
    job.rows[2].sectionId = 2;
    job.rows[3].sectionId = 2;
    job.sections = {SheetSection{1, 1, QStringLiteral("基础")},
                    SheetSection{2, 1, QStringLiteral("主体")}};
    // Without sectionLines there would be no "部位：" heading lines, and the outline below would not
    // match.
    job.sectionLines = true;
    job.path = path;
    const SheetExportReport report = SheetExport::write(job);
    QVERIFY2(report.ok, qPrintable(report.error));
    const QJsonObject book = readWorkbook(path);
    const QJsonArray cells = book.value("cells").toArray();
    // Each entry is column 0 and column 1 joined by a space. A 部位 line has nothing in column 1, so
    // its entry ends in a bare space.
    QStringList outline;
    for (int r = SheetWorkbook::HeaderRow + 1; r < cells.size(); ++r) {
        const QJsonArray line = cells.at(r).toArray();
        outline << line.at(0)["value"].toString() + QLatin1Char(' ') +
                       line.at(1)["value"].toVariant().toString();
    }
    // 项目 with a single row in their 部位 get no 小计 line. Only the 矩形桩 rows in 主体 do.
    QCOMPARE(outline, (QStringList{"部位：基础 ", "1(1) 管道刷油绝热 管道外表面积",
                                   "1(2) 管道刷油绝热 绝热层体积", "部位：主体 ",
                                   "2(1) 矩形桩 桩体积", "3(1) 矩形桩 桩体积", "小计 矩形桩 桩体积",
                                   "合计 管道刷油绝热 管道外表面积", "合计 管道刷油绝热 绝热层体积",
                                   "合计 矩形桩 桩体积"}));
    const int first = SheetWorkbook::HeaderRow + 1;
    // Traced through the outline: index first is 部位：基础, first+3 is 部位：主体, first+4 and first+5 are
    // 2(1) and 3(1), and first+6 is the 小计.
    const int subtotalAt = first + 6;
    const QJsonObject last = cells.at(subtotalAt).toArray().at(5).toObject();
    const QString n = QString::number(subtotalAt + 1);
    // As 1-based sheet rows, first+5 and first+6 are the rows of 2(1) and 3(1), the two rows this
    // 小计 adds up. Its own row, n, is subtotalAt + 1.
    const QString from = QString::number(first + 5);
    const QString to = QString::number(first + 6);
    // Each row in the range counts only when its 项目 (B) and 单位 (E) exactly match the 小计's own row
    // and its hidden column (G) is 1. SUMPRODUCT then weights column F by that match.
    QCOMPARE(last["value"].toString(), "=SUMPRODUCT(EXACT($B$" + from + ":$B$" + to + ",$B" + n +
                                           ")*EXACT($E$" + from + ":$E$" + to + ",$E" + n +
                                           ")*($G$" + from + ":$G$" + to + "=1),$F$" + from +
                                           ":$F$" + to + ")");
    // The cached value is the 1234.504 of row 2(1) plus the 6 of the appended row.
    QCOMPARE(last["cached"].toDouble(), 1234.504 + 6);
    QVERIFY(last["bold"].toBool());
    // Rows in two 部位: the 合计 under the table, over it whole, 小计 passed over.
    const QJsonObject grand = cells.last().toArray().at(5).toObject();
    QCOMPARE(grand["cached"].toDouble(), 1234.504 + 6);
    // The grand total's range runs from the first line under the heading through the 小计's own row.
    // The formula must therefore skip the 小计, or the cached sum would double to 2 × (1234.504 +
    // 6).
    QVERIFY(grand["value"].toString().contains("$F$" + QString::number(first + 1) + ":$F$" +
                                               QString::number(subtotalAt + 1)));
    // The reader nests each sheet's cells under "book" by sheet name.
    const QJsonArray totals = book["book"]["汇总"]["cells"].toArray();
    QCOMPARE(totals.last().toArray().at(3)["cached"].toDouble(), 1234.504 + 6);
    // The <>"小计" criterion is what keeps 小计 lines out of the 汇总's sums.
    QVERIFY2(
        totals.last().toArray().at(3)["value"].toString().contains(QStringLiteral("<>\"小计\"")),
        qPrintable(totals.last().toArray().at(3)["value"].toString()));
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
    // This row has the same 项目 and 单位 as a sample row, so the two share one 汇总 line, which counts
    // 2 rows.
    rows << exportRow(3, 1, "管道刷油绝热 管道外表面积", "", "3.1415926*0.219*50", "m²", 34.4013);
    // This row has the same 项目 but unit m. It gets a line of its own, the last one.
    rows << exportRow(3, 2, "管道刷油绝热 管道外表面积", "", "1", "m", 1.005);
    SheetExportJob job;
    job.rows = rows;
    job.path = path;
    int at = 0;
    // With slice > 0 the job carries no rows, only their count and a source. With slice 2 and five
    // rows, successive calls return rows 0–1, then 2–3, then 4, and then empty vectors, since mid
    // past the end is empty.
    if (slice > 0) {
        job.rows.clear();
        job.rowCount = rows.size();
        // rows and at are captured by reference. Both are locals that outlive the write call
        // below.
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
    // Its title, then the table's header and a line per 项目 and 单位.
    const int header = SheetWorkbook::TotalsHeaderRow;
    QCOMPARE(cells.size(), header + 1 + totals.size());
    QCOMPARE(totalsSheet["freeze"].toString(), QStringLiteral("A%1").arg(header + 2));
    QVERIFY(
        cells.at(0).toArray().at(0)["value"].toString().endsWith(QStringLiteral("工程量汇总表")));
    QCOMPARE(cells.at(header).toArray().at(0)["value"].toString(), QStringLiteral("项目"));
    QCOMPARE(cells.at(header).toArray().at(3)["value"].toString(), QStringLiteral("工程量合计"));
    // Printed as handed in: A4 portrait (four columns), one page wide, the
    // header repeated, the page numbers in the footer.
    const QJsonObject page = totalsSheet["page"].toObject();
    QCOMPARE(page["orientation"].toString(), QStringLiteral("portrait"));
    QCOMPARE(page["paper"].toVariant().toInt(), 9);
    QCOMPARE(page["fitToWidth"].toInt(), 1);
    QCOMPARE(page["fitToHeight"].toInt(), 0);
    QCOMPARE(page["titleRows"].toString(), QStringLiteral("$%1:$%1").arg(header + 1));
    QCOMPARE(page["footer"].toString(), QStringLiteral("第 &P 页 共 &N 页"));
    for (int i = 0; i < totals.size(); ++i) {
        const QJsonArray line = cells.at(header + 1 + i).toArray();
        // n is the 1-based sheet row of this 汇总 line, which the criteria compare against.
        const QString n = QString::number(header + 2 + i);
        for (int c = 0; c < 4; ++c)
            QCOMPARE(line.at(c)["border"].toString(), QStringLiteral("thin"));
        QCOMPARE(line.at(0)["value"].toString(), totals.at(i).project);
        QCOMPARE(line.at(1)["value"].toString(), totals.at(i).unit);
        // Exact matches over the table's rows, its 小计 passed over: no
        // wildcard, comparison or case folding of a criterion (LibreOffice
        // checks what they compute).
        const QString from = QString::number(SheetWorkbook::HeaderRow + 2);
        // The detail sheet's five data rows span sheet rows HeaderRow + 2 through HeaderRow + 6.
        const QString to = QString::number(SheetWorkbook::HeaderRow + 6);
        auto range = [&from, &to](const QString &column) -> QString {
            return "'计算书'!$" + column + "$" + from + ":$" + column + "$" + to;
        };
        // The four conditions are: B equals this line's 项目 ($A n), E equals its 单位 ($B n), A is
        // not "小计", and G is 1.
        const QString match = "EXACT(" + range(QStringLiteral("B")) + ",$A" + n + ")*EXACT(" +
                              range(QStringLiteral("E")) + ",$B" + n + ")*(" +
                              range(QStringLiteral("A")) + "<>\"小计\")*(" +
                              range(QStringLiteral("G")) + "=1)";
        // Column 2 counts the matching rows; column 3 sums their F figures.
        QCOMPARE(line.at(2)["value"].toString(), "=SUMPRODUCT(" + match + ")");
        QCOMPARE(line.at(2)["cached"].toInt(), totals.at(i).rowCount);
        QCOMPARE(line.at(3)["value"].toString(),
                 "=SUMPRODUCT(" + match + "," + range(QStringLiteral("F")) + ")");
        QVERIFY(qAbs(line.at(3)["cached"].toDouble() - totals.at(i).total) < 1e-9);
        QCOMPARE(line.at(3)["format"].toString(), QStringLiteral("0.00"));
    }
    // Same 项目, another 单位: a line of its own.
    QCOMPARE(cells.at(header + 1).toArray().at(2)["cached"].toInt(), 2);
    QCOMPARE(cells.last().toArray().at(1)["value"].toString(), QStringLiteral("m"));
}

void TestSheetWorkbook::longRemarkIsCutWithAWarning_data()
{
    QTest::addColumn<QString>("remark");
    QTest::addColumn<int>("kept"); // UTF-16 units in the cell
    // 32767 UTF-16 units exactly: the remark is kept whole with no warning.
    QTest::newRow("at the limit") << QString(32767, QChar(0x4E00)) << 32767;
    QTest::newRow("one past") << QString(32768, QLatin1Char('a')) << 32767;
    // 32766 units plus two surrogate pairs make 32770 units. Cutting at 32767 would split the
    // first pair, so the cell keeps 32766.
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
    // rows[2] is the 2(1) row: the warning must name it, and it lands at sheet index HeaderRow +
    // 3.
    rows[2].remark = remark;
    const SheetExportReport report = exportTo(path, rows);
    QVERIFY2(report.ok, qPrintable(report.error));
    // A warning is expected exactly when the remark exceeds 32767 units, the surrogate-pair case
    // included.
    if (remark.size() <= 32767) {
        QVERIFY(report.warnings.isEmpty());
    } else {
        QCOMPARE(report.warnings.size(), 1);
        QVERIFY2(report.warnings.first().contains(QStringLiteral("2(1)")),
                 qPrintable(report.warnings.first()));
    }
    const QString cell = readWorkbook(path)["cells"]
                             .toArray()
                             .at(SheetWorkbook::HeaderRow + 3)
                             .toArray()
                             .at(2)["value"]
                             .toString();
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
    // The replacement character U+FFFD stands in for each character the workbook cannot hold.
    const QString r(QChar(0xFFFD));
    QTest::newRow("vertical tab pasted into the project name") << "一号\v楼"
                                                               << "矩形桩 桩体积"
                                                               << ""
                                                               << "m³"
                                                               << "一号" + r + "楼"
                                                               << "矩形桩 桩体积"
                                                               << ""
                                                               << "m³";
    // \x01, \x1f and \x0c are replaced, while tab, newline and \x7f are kept as they are.
    QTest::newRow("control characters in 项目, remark and unit") << "一号楼"
                                                                 << "矩形桩\x01 桩体积"
                                                                 << "东\x1f侧\t\x0c\n二层"
                                                                 << "m\x7f³"
                                                                 << "一号楼"
                                                                 << "矩形桩" + r + " 桩体积"
                                                                 << "东" + r + "侧\t" + r + "\n二层"
                                                                 << "m\x7f³";
    // The noncharacters U+FFFF and U+FFFE and each lone surrogate become one U+FFFD. The complete
    // pair 𠀀 is kept.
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
    // The appended row is the fourth, so it lands at sheet index HeaderRow + 4. Its cleaned 项目 and
    // 单位 are expected on the last 汇总 line.
    rows << exportRow(3, 1, project, remark, "2*3", unit, 6);
    SheetExportJob job;
    job.rows = rows;
    job.projectName = projectName;
    job.path = path;
    const SheetExportReport report = SheetExport::write(job);
    QVERIFY2(report.ok, qPrintable(report.error));
    // openpyxl refuses a file with a character XML 1.0 has no place for.
    const QJsonObject book = readWorkbook(path);
    // An empty result means the reader script could not open the file.
    QVERIFY(!book.isEmpty());
    QCOMPARE(book["title"].toString(), shownName + QStringLiteral(" 工程量计算书"));
    const QJsonArray line = book["cells"].toArray().at(SheetWorkbook::HeaderRow + 4).toArray();
    QCOMPARE(line.at(1)["value"].toString(), shownProject);
    QCOMPARE(line.at(2)["value"].toVariant().toString(), shownRemark);
    QCOMPARE(line.at(4)["value"].toString(), shownUnit);
    const QJsonArray totals = book["book"]["汇总"]["cells"].toArray();
    QCOMPARE(totals.last().toArray().at(0)["value"].toString(), shownProject);
    QCOMPARE(totals.last().toArray().at(1)["value"].toString(), shownUnit);
}

// This runs the tests with a core application, without a GUI.
QTEST_GUILESS_MAIN(TestSheetWorkbook)
#include "tst_sheetworkbook.moc"
