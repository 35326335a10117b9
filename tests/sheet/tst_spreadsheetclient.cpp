// What leaves the programs, opened in the real client: LibreOffice Calc, headless,
// imports the CSV, the clipboard's plain text and HTML (as SheetExport::mimeData
// offers them) in the Chinese and the English locale, and recalculates the
// workbook. Every cell is checked against the store's rows.

#include "exportrows.h"
#include "sheet/export/sheetexport.h"
#include "sheet/export/sheetworkbook.h"
#include "sheet/model/sheetsummary.h"
#include "sheet/store/sheetstore.h"
#include "sheetfixtures.h"

#include <QDir>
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

// 项目 texts that a SUMIFS criterion reads as wildcards, comparisons or
// without case, and what an older 计算书 may hold that no file carries; each
// 项目's rows add up to a total of its own. Shown: as the exports show it.
struct Hostile
{
    const char *project;
    const char *shown;
    const char *unit;
};
const Hostile HostileProjects[] = {
    {"桩 *", "桩 *", "m³"},
    {"桩 ?", "桩 ?", "m³"},
    {"桩 ~", "桩 ~", "m³"},
    {"桩 ~*", "桩 ~*", "m³"},
    {"桩 a*c", "桩 a*c", "m³"},
    {"桩 abc", "桩 abc", "m³"},
    {"=桩 体积", "=桩 体积", "m³"},
    {"桩 体积", "桩 体积", "m³"},
    {"桩 体积", "桩 体积", "M³"},
    {"<桩 体积", "<桩 体积", "m³"},
    {">桩 体积", ">桩 体积", "m³"},
    {"<>桩 体积", "<>桩 体积", "m³"},
    {"Ab 体积", "Ab 体积", "m³"},
    {"aB 体积", "aB 体积", "m³"},
    {"=1+1 桩", "=1+1 桩", "m³"},
    // Alike once cleaned: one line of the workbook's 汇总.
    {"桩\v 体积", "桩\uFFFD 体积", "m³"},
    {"桩\x0c 体积", "桩\uFFFD 体积", "m³"},
};

QJsonObject g_cells;
QJsonObject g_hostile;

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

// The header and a line per row; under them, in the workbook, only the
// 合计 lines (rows in no 部位).
bool cellsThenGrandTotals(const QJsonArray &cells, int rows, bool workbook)
{
    if (!workbook)
        return cells.size() == rows + 1;
    if (cells.size() <= rows + 1)
        return false;
    for (int r = rows + 1; r < cells.size(); ++r) {
        if (cellText(cells.at(r).toArray().at(0)) != QStringLiteral("合计"))
            return false;
    }
    return true;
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
    void totalsMatchTheirProjectExactly();
    void figuresAsTheSpreadsheetShowsThem();
    void workbookPrintsOnePageWide();
    void subtotalsAreLiveFormulas();

private:
    QTemporaryDir m_dir;
    QScopedPointer<PrivateDataHome> m_home;
    QVector<SheetRow> m_rows;
    QVector<SheetRow> m_hostile; // as written
    QVector<SheetRow> m_shown;   // as the exports show them
};

namespace {

// LibreOffice, headless with a profile of its own in folder, turning a file
// into another format there.
bool convert(const QString &soffice, const QString &folder, const QString &format,
             const QString &path)
{
    QProcess office;
    office.setProcessChannelMode(QProcess::MergedChannels);
    office.start(
        soffice,
        {QStringLiteral("-env:UserInstallation=file://") + folder + QStringLiteral("/profile"),
         QStringLiteral("--headless"), QStringLiteral("--norestore"),
         QStringLiteral("--convert-to"), format, QStringLiteral("--outdir"), folder, path});
    if (!office.waitForFinished(240 * 1000)) {
        office.kill();
        office.waitForFinished();
        return false;
    }
    return true;
}

// The rows in two 部位, the first half of the items in one.
SheetExportJob bySections(const QVector<SheetRow> &rows)
{
    SheetExportJob job;
    job.rows = rows;
    const int half = rows.isEmpty() ? 0 : rows.constLast().itemNumber / 2;
    for (SheetRow &row : job.rows)
        row.sectionId = row.itemNumber <= half ? 1 : 2;
    job.sections = {SheetSection{1, 1, QStringLiteral("基础")},
                    SheetSection{2, 1, QStringLiteral("主体")}};
    job.sectionLines = true;
    return job;
}

// The four forms of rows in folder, read back by LibreOffice, and the
// workbook of the rows in two 部位.
QJsonObject landed(const QString &soffice, const QString &folder, const QVector<SheetRow> &rows)
{
    SheetExportJob sections = bySections(rows);
    sections.projectName = QStringLiteral("未命名工程");
    sections.path = folder + "/sections.xlsx";
    if (!SheetExport::write(sections).ok)
        qFatal("cannot write the workbook by 部位");
    for (const SheetExport::Format format : {SheetExport::Format::Csv, SheetExport::Format::Xlsx}) {
        SheetExportJob job;
        job.rows = rows;
        job.projectName = QStringLiteral("未命名工程");
        job.format = format;
        job.path = folder + (format == SheetExport::Format::Csv ? "/sheet.csv" : "/sheet.xlsx");
        const SheetExportReport report = SheetExport::write(job);
        if (!report.ok)
            qFatal("%s", qPrintable(report.error));
    }
    const QScopedPointer<QMimeData> clipboard(SheetExport::mimeData(rows));
    if (!writeBytes(folder + "/clip.txt", clipboard->data("text/plain")) ||
        !writeBytes(folder + "/clip.html", clipboard->data("text/html")))
        return {};
    QProcess python;
    python.setProcessChannelMode(QProcess::SeparateChannels);
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(SHEET_TEST_SOURCE_DIR "/spreadsheetclient.py"), soffice, folder});
    if (!python.waitForFinished(20 * 60 * 1000) || python.exitCode() != 0) {
        qWarning("LibreOffice failed: %s", python.readAllStandardError().constData());
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

} // namespace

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
        for (int i = 0; i < rows.size(); ++i) {
            const QString remark = HostileRemarks.at(i % HostileRemarks.size());
            // The store refuses a tab, but an older 计算书 may hold one: it is
            // given to the exports as read.
            QVERIFY(remark.contains(QLatin1Char('\t')) ||
                    store.setRemark(rows.at(i).resultId, remark));
        }
        m_rows = store.rows();
        for (int i = 0; i < m_rows.size(); ++i)
            m_rows[i].remark = HostileRemarks.at(i % HostileRemarks.size());
    }
    QVERIFY(m_rows.size() >= HostileRemarks.size());

    g_cells = landed(soffice, m_dir.path(), m_rows);
    QVERIFY(!g_cells.isEmpty());

    int item = 0;
    double value = 0.25;
    for (const Hostile &hostile : HostileProjects) {
        ++item;
        for (int result = 1; result <= 2; ++result) {
            const QString number = QString::number(value * result, 'f', 2);
            m_hostile << exportRow(item, result, hostile.project, QStringLiteral("东\x01侧"),
                                   number, hostile.unit, value * result);
            m_shown << exportRow(item, result, hostile.shown, QStringLiteral("东\uFFFD侧"), number,
                                 hostile.unit, value * result);
        }
        value *= 2;
    }
    // Two piles' section areas, which a bill does not add up, beside a typed
    // line of the same 项目 and 单位, which it does.
    for (int pile = 1; pile <= 2; ++pile) {
        SheetRow area =
            exportRow(++item, 3, QStringLiteral("矩形桩 截面面积"), QString(),
                      QStringLiteral("%1*0.5*0.5").arg(pile), QStringLiteral("m²"), 0.25 * pile);
        area.totalled = false;
        m_hostile << area;
        m_shown << area;
    }
    const SheetRow typed = exportRow(++item, 1, QStringLiteral("矩形桩 截面面积"), QString(),
                                     QStringLiteral("1.25"), QStringLiteral("m²"), 1.25);
    m_hostile << typed;
    m_shown << typed;
    const QString hostile = m_dir.path() + QStringLiteral("/hostile");
    QVERIFY(QDir().mkpath(hostile));
    g_hostile = landed(soffice, hostile, m_hostile);
    QVERIFY(!g_hostile.isEmpty());
}

void TestSpreadsheetClient::landsCellForCell_data()
{
    QTest::addColumn<QString>("reading");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("hostile"); // the hostile 项目 with control characters
    for (const bool hostile : {false, true}) {
        const QString set = hostile ? QStringLiteral("hostile 项目, ") : QString();
        for (const char *locale : {"zh", "en"}) {
            QTest::newRow(qPrintable(set + QStringLiteral("csv, %1").arg(locale)))
                << QStringLiteral("csv-") + locale << int(Reading::Guarded) << hostile;
            QTest::newRow(qPrintable(set + QStringLiteral("clipboard text, %1").arg(locale)))
                << QStringLiteral("text-") + locale << int(Reading::Guarded) << hostile;
            QTest::newRow(qPrintable(set + QStringLiteral("clipboard html, %1").arg(locale)))
                << QStringLiteral("html-") + locale << int(Reading::Exact) << hostile;
        }
        QTest::newRow(qPrintable(set + QStringLiteral("xlsx")))
            << "xlsx" << int(Reading::Exact) << hostile;
    }
}

void TestSpreadsheetClient::landsCellForCell()
{
    QFETCH(QString, reading);
    QFETCH(int, kind);
    QFETCH(bool, hostile);
    const QVector<SheetRow> &rows = hostile ? m_shown : m_rows;
    const QJsonArray cells = (hostile ? g_hostile : g_cells).value(reading).toArray();
    QVERIFY(cellsThenGrandTotals(cells, rows.size(), reading == QLatin1String("xlsx")));
    const QStringList titles = SheetRow::columnTitles();
    for (int c = 0; c < titles.size(); ++c)
        QCOMPARE(cellText(cells.at(0).toArray().at(c)), titles.at(c));
    for (int r = 0; r < rows.size(); ++r) {
        const SheetRow &row = rows.at(r);
        const QJsonArray line = cells.at(r + 1).toArray();
        // The workbook shows the readable 计算式 (its figure's formula computes it);
        // the text forms carry the spreadsheet form.
        const bool workbook = reading == QLatin1String("xlsx");
        const QString formula =
            workbook && !row.formula.isEmpty() ? row.formula : row.spreadsheetFormula;
        const QStringList texts{row.number(), row.project(), row.remark, formula, row.unit};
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
        // The workbook's figure as LibreOffice computes its formula: the full
        // value, to the last bits an order of operations may move.
        const double got = figure.value("v").toDouble();
        if (workbook)
            QVERIFY2(std::fabs(got - row.value) <= 1e-12 * std::max(1.0, std::fabs(row.value)),
                     qPrintable(QStringLiteral("%1 = %2, kept %3")
                                    .arg(row.spreadsheetFormula)
                                    .arg(got, 0, 'g', 17)
                                    .arg(row.value, 0, 'g', 17)));
        else
            QCOMPARE(got, row.quantity.toDouble());
    }
}

void TestSpreadsheetClient::formulasGiveTheShownFigures()
{
    // Each 工程量 recalculated from its formula on loading.
    const QJsonArray cells = g_cells.value("xlsx").toArray();
    QVERIFY(cellsThenGrandTotals(cells, m_rows.size(), true));
    for (int r = 0; r < m_rows.size(); ++r) {
        const SheetRow &row = m_rows.at(r);
        if (std::fabs(row.value) >= 1e12)
            continue;
        const QJsonObject computed = cells.at(r + 1).toArray().at(SheetRow::Quantity).toObject();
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
    // The 汇总's title and header stand above its lines.
    const int first = SheetWorkbook::TotalsHeaderRow + 1;
    QCOMPARE(asWritten.size(), first + totals.size());
    QCOMPARE(edited.size(), first + totals.size());
    for (int i = 0; i < totals.size(); ++i) {
        const QJsonArray line = asWritten.at(first + i).toArray();
        QCOMPARE(cellText(line.at(0)), totals.at(i).project);
        QCOMPARE(cellText(line.at(1)), totals.at(i).unit);
        QCOMPARE(line.at(2)["v"].toInt(), totals.at(i).rowCount);
        QVERIFY(std::fabs(line.at(3)["v"].toDouble() - totals.at(i).total) < 1e-6);
        // The first figure was raised by 1000 in the copy: its total follows.
        const double raise = totals.at(i).project == m_rows.first().project() &&
                                     totals.at(i).unit == m_rows.first().unit
                                 ? 1000
                                 : 0;
        QVERIFY(std::fabs(edited.at(first + i).toArray().at(3)["v"].toDouble() -
                          (totals.at(i).total + raise)) < 1e-6);
    }
}

// Recalculated by LibreOffice, each line of the 汇总 adds up exactly the rows
// of its 项目 and 单位, the values cached in the file.
void TestSpreadsheetClient::totalsMatchTheirProjectExactly()
{
    const QJsonArray recalculated = g_hostile.value("xlsx-totals").toArray();
    const QJsonArray cached = g_hostile.value("xlsx-cached-totals").toArray();
    QCOMPARE(cached.size(), recalculated.size());
    const int first = SheetWorkbook::TotalsHeaderRow + 1;
    for (int i = first; i < recalculated.size(); ++i) {
        const QJsonArray line = recalculated.at(i).toArray();
        const QJsonArray kept = cached.at(i).toArray();
        const QString where = cellText(line.at(0)) + QLatin1Char(' ') + cellText(line.at(1)) +
                              QStringLiteral(": %1 rows, %2; cached %3 rows, %4")
                                  .arg(line.at(2)["v"].toDouble())
                                  .arg(line.at(3)["v"].toDouble())
                                  .arg(kept.at(2)["v"].toDouble())
                                  .arg(kept.at(3)["v"].toDouble());
        QVERIFY2(line.at(2)["v"].toDouble() == kept.at(2)["v"].toDouble() &&
                     line.at(3)["v"].toDouble() == kept.at(3)["v"].toDouble(),
                 qPrintable(where));
    }
    const QVector<SheetTotal> totals = sheetTotals(m_shown);
    QCOMPARE(recalculated.size(), first + totals.size());
    for (int i = 0; i < totals.size(); ++i) {
        const QJsonArray line = recalculated.at(first + i).toArray();
        QCOMPARE(cellText(line.at(0)), totals.at(i).project);
        QCOMPARE(cellText(line.at(1)), totals.at(i).unit);
        QCOMPARE(line.at(2)["v"].toInt(), totals.at(i).rowCount);
        QCOMPARE(line.at(3)["v"].toDouble(), totals.at(i).total);
    }
}

// LibreOffice prints the detail sheet as it is set up: every page holds the
// whole width of the table under its repeated header, the page numbers in
// its footer, and long 计算式 wrapped in their column.
void TestSpreadsheetClient::workbookPrintsOnePageWide()
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("poppler-utils (pdftotext) is not installed");
    SheetExportJob job;
    for (int item = 1; item <= 120; ++item) {
        QString formula = QStringLiteral("3.1415926*(0.%1+2.1*0.05)").arg(item);
        for (int more = 0; more < item % 9; ++more)
            formula += QStringLiteral("+0.%1*(1.5+%2)").arg(more + 1).arg(item);
        job.rows << exportRow(item, 1, "管道刷油绝热 绝热层外表面积",
                              QStringLiteral("第%1层").arg(item), formula, "m²", item + 0.5);
    }
    job.projectName = QStringLiteral("一号楼");
    job.signature.preparer = QStringLiteral("张三");
    job.format = SheetExport::Format::Xlsx;
    const QString folder = m_dir.path() + QStringLiteral("/print");
    QVERIFY(QDir().mkpath(folder));
    job.path = folder + QStringLiteral("/print.xlsx");
    QVERIFY(SheetExport::write(job).ok);
    QVERIFY(convert(soffice, folder, QStringLiteral("pdf"), job.path));
    QProcess text;
    text.start(
        QStringLiteral("pdftotext"),
        {QStringLiteral("-layout"), folder + QStringLiteral("/print.pdf"), QStringLiteral("-")});
    QVERIFY(text.waitForFinished(60000));
    QStringList pages = QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    // The 汇总 sheet prints after the detail's pages, numbered on with them.
    const int printed = pages.size();
    while (!pages.isEmpty() && pages.last().contains(QStringLiteral("工程量合计")))
        pages.removeLast();
    QVERIFY2(pages.size() >= 2, "LibreOffice printed too few pages");
    const QRegularExpression header(
        QStringLiteral("序号\\s+项目\\s+部位/备注\\s+计算式\\s+单位\\s+工程量"));
    for (int p = 0; p < pages.size(); ++p) {
        const QString page = pages.at(p);
        QVERIFY2(header.match(page).hasMatch(), qPrintable(page));
        QVERIFY2(QString(page)
                     .remove(QLatin1Char(' '))
                     .contains(QStringLiteral("第%1页共%2页").arg(p + 1).arg(printed)),
                 qPrintable(page.right(200)));
    }
    QVERIFY(pages.first().contains(QStringLiteral("一号楼 工程量计算书")));
    QVERIFY(pages.first().contains(QStringLiteral("编制人：张三")));
    // Every figure is on a page, beside its 序号.
    const QString all = pages.join(QString());
    for (const SheetRow &row : job.rows)
        QVERIFY2(QRegularExpression(QStringLiteral("\\n\\s*%1\\s[^\\n]*\\s%2\\s*\\n")
                                        .arg(QRegularExpression::escape(row.number()),
                                             QRegularExpression::escape(row.quantity)))
                     .match(all)
                     .hasMatch(),
                 qPrintable(row.number()));
}

// Recalculated by LibreOffice, each 小计 adds up its 部位's rows of its 项目
// and 单位, and the 汇总 passes the 小计 over.
void TestSpreadsheetClient::subtotalsAreLiveFormulas()
{
    const SheetExportJob job = bySections(m_rows);
    QHash<QString, double> sums;
    QHash<QString, int> counts;
    for (const SheetRow &row : job.rows) {
        if (!row.totalled)
            continue;
        const QString key = QString::number(row.sectionId) + row.project() + '|' + row.unit;
        sums[key] += row.value;
        ++counts[key];
    }
    // A 项目 of one row in its 部位 has no 小计.
    for (auto count = counts.cbegin(); count != counts.cend(); ++count) {
        if (count.value() < 2)
            sums.remove(count.key());
    }
    const QJsonArray cells = g_cells.value("sections").toArray();
    QVERIFY(cells.size() > job.rows.size());
    QString section;
    int subtotals = 0;
    for (const QJsonValue &value : cells) {
        const QJsonArray line = value.toArray();
        const QString first = cellText(line.at(0));
        if (first.startsWith(QStringLiteral("部位：")))
            section =
                first == QStringLiteral("部位：基础") ? QStringLiteral("1") : QStringLiteral("2");
        if (first != QStringLiteral("小计"))
            continue;
        ++subtotals;
        const QString key = section + cellText(line.at(1)) + '|' + cellText(line.at(4));
        QVERIFY2(sums.contains(key), qPrintable(key));
        const double got = line.at(SheetRow::Quantity)["v"].toDouble();
        QVERIFY2(std::fabs(got - sums.value(key)) <= 1e-9 * std::max(1.0, std::fabs(got)),
                 qPrintable(QStringLiteral("%1: %2, rows add up to %3")
                                .arg(key)
                                .arg(got, 0, 'g', 17)
                                .arg(sums.value(key), 0, 'g', 17)));
    }
    QCOMPARE(subtotals, sums.size());
    const QVector<SheetTotal> totals = sheetTotals(m_rows);
    const QJsonArray lines = g_cells.value("sections-totals").toArray();
    const int first = SheetWorkbook::TotalsHeaderRow + 1;
    QCOMPARE(lines.size(), first + totals.size());
    for (int i = 0; i < totals.size(); ++i) {
        QCOMPARE(lines.at(first + i).toArray().at(2)["v"].toInt(), totals.at(i).rowCount);
        QVERIFY(std::fabs(lines.at(first + i).toArray().at(3)["v"].toDouble() -
                          totals.at(i).total) < 1e-6);
    }
}

QTEST_GUILESS_MAIN(TestSpreadsheetClient)
// The section areas N × A × B of rectangular piles, N 1–100 and the sides
// 0.25–0.6 m, and the half-cents a checker names: the workbook's cells as
// LibreOffice shows them with 0.00 read as the program's texts. Where the
// double lies just below a half-cent, LibreOffice 7.4 sometimes rounds the
// double itself (3 × 0.3 × 0.35 as 0.31) where the program, a calculator and
// a display of 15 digits round the 0.315 the formula means up: there, and
// only there, it may show the double's own rounding.
void TestSpreadsheetClient::figuresAsTheSpreadsheetShowsThem()
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    QVector<SheetRow> rows;
    auto add = [&rows](const QString &formula, double value) {
        rows << exportRow(rows.size() + 1, 1, QStringLiteral("矩形桩 截面面积"), QString(), formula,
                          QStringLiteral("m²"), value);
    };
    const QStringList named{"0.075", "2.695", "1.005", "0.125", "4.39", "8.575"};
    for (const QString &figure : named)
        add(figure, figure.toDouble());
    for (int n = 1; n <= 100; ++n) {
        for (int a = 25; a <= 60; a += 5) {
            for (int b = 25; b <= 60; b += 5)
                add(QStringLiteral("%1*%2*%3").arg(n).arg(a / 100.0).arg(b / 100.0),
                    double(n) * (a / 100.0) * (b / 100.0));
        }
    }
    const QString folder = m_dir.path() + QStringLiteral("/sweep");
    QVERIFY(QDir().mkpath(folder));
    SheetExportJob job;
    job.rows = rows;
    job.projectName = QStringLiteral("未命名工程");
    job.format = SheetExport::Format::Xlsx;
    job.path = folder + QStringLiteral("/sweep.xlsx");
    QVERIFY(SheetExport::write(job).ok);
    // The detail sheet as LibreOffice shows it, saved as text.
    QVERIFY(convert(soffice, folder, QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1"),
                    job.path));
    QFile csv(folder + QStringLiteral("/sweep.csv"));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = csv.readAll().split('\n');
    QVERIFY(lines.size() > rows.size());
    QStringList differ;
    int halves = 0;
    for (int r = 0; r < rows.size(); ++r) {
        const SheetRow &row = rows.at(r);
        const QString shown = QString::fromUtf8(lines.at(r + 1 + SheetWorkbook::HeaderRow))
                                  .trimmed()
                                  .section(',', -2, -2); // the hidden column is the last
        const QString own = QString::number(row.value, 'f', 2);
        if (row.quantity != own)
            ++halves;
        const bool below = row.quantity != own && r >= named.size();
        if (shown != row.quantity && !(below && shown == own))
            differ << QStringLiteral("%1: LibreOffice %2, program %3")
                          .arg(row.spreadsheetFormula, shown, row.quantity);
    }
    // The sweep holds half-cents the double's own value rounds down.
    QVERIFY(halves > named.size());
    QVERIFY2(differ.isEmpty(), qPrintable(QStringLiteral("%1 of %2 differ, such as %3")
                                              .arg(differ.size())
                                              .arg(rows.size())
                                              .arg(differ.mid(0, 5).join(QStringLiteral("; ")))));
}

#include "tst_spreadsheetclient.moc"
