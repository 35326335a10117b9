// The printed 计算书, read back from its PDF with poppler's pdftotext and pdffonts.

#include "exportrows.h"
#include "sheet/document/sheetdocument.h"
#include "sheet/document/sheetlinebreaker.h"
#include "sheet/document/sheetpagelayout.h"
#include "sheet/export/sheetexport.h"
#include "sheet/model/sheetsummary.h"
#include "sheetfixtures.h"

#include <QBuffer>
#include <QDate>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

namespace {

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString withoutBlanks(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

// Items of one to four rows, 计算式 from short to a few lines, some remarks.
QVector<SheetRow> documentRows(int items)
{
    QVector<SheetRow> rows;
    for (int item = 1; item <= items; ++item) {
        // Each item gets 1 + item % 4 rows, so items 1, 2, 3 and 4 get 2, 3, 4 and 1 rows, and the
        // cycle repeats from item 5.
        const int results = 1 + item % 4;
        for (int result = 1; result <= results; ++result) {
            QString formula = QStringLiteral("3.1415926*(0.%1+2.1*0.05)*%2").arg(item).arg(result);
            // Each item adds (item % 7) * 3 terms. Item 6 gets 18 extra terms and item 7 none, so
            // formulas run from one short expression to several printed lines.
            for (int more = 0; more < (item % 7) * 3; ++more)
                formula += QStringLiteral("+0.%1*(1.5+%2)").arg(more + 1).arg(item);
            // Items divisible by 3 are 桩体积 in m³ and the rest are areas in m². Only every fifth
            // item has a remark. A quantity is item * 10 + result + 0.125, so item 2, row 3 gives
            // 23.125.
            rows << exportRow(item, result,
                              item % 3 ? "管道刷油绝热 绝热层外表面积" : "矩形桩 桩体积",
                              item % 5 ? QString() : QStringLiteral("第%1层 东侧").arg(item),
                              formula, item % 3 ? "m²" : "m³", item * 10.0 + result + 0.125);
        }
    }
    return rows;
}

// The layout a PDF of the job has: A4 portrait at 600 dpi, 15 mm margins.
struct PrintedLayout
{
    // The buffer is declared before the writer, so it exists when writer(&buffer) runs. The
    // resolution and page layout are set before SheetPageLayout is built on the writer, so it gets
    // the 600 dpi A4 page that crop's conversions assume.
    explicit PrintedLayout(const SheetExportJob &job) : writer(&buffer)
    {
        buffer.open(QIODevice::WriteOnly);
        writer.setResolution(600);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        layout.reset(new SheetPageLayout(job, &writer));
    }

    // A cell's box in points, as pdftotext's -x -y -W -H take it.
    QStringList crop(const SheetPageLayout::Block &block, int column) const
    {
        // The widths are in device pixels at 600 dpi. left sums the widths of the columns before
        // the asked one, giving that column's left edge inside the margin.
        const QVector<qreal> widths = layout->columns(block);
        qreal left = 0;
        for (int c = 0; c < column; ++c)
            left += widths.at(c);
        // This converts device pixels to PDF points: 600 pixels are one inch, which is 72 points.
        const qreal point = 72.0 / 600;
        // 15 mm is 15 / 25.4 inch, which is about 42.52 points. It serves as both the left and the
        // top margin.
        const qreal margin = 15 / 25.4 * 72;
        // Each value is truncated to whole points, then the box is moved in by one point and
        // shrunk by two, so neighbouring cells and rules stay out. A column starting 1000 pixels
        // in gives 42.52 + 120 = 162.52, then 162, then x = 163.
        return {"-x", QString::number(int(margin + left * point) + 1),
                "-y", QString::number(int(margin + block.top * point) + 1),
                "-W", QString::number(int(widths.at(column) * point) - 2),
                "-H", QString::number(int(block.height * point) - 2)};
    }

    // The declaration order matters. Members are destroyed in reverse, so the layout, which was
    // built on the writer, goes first, then the writer, then the buffer it writes into.
    QBuffer buffer;
    QPdfWriter writer;
    QScopedPointer<SheetPageLayout> layout;
};

// What the PDF shows in one cell of a row, over every page the row is on.
QString cellText(const SheetExportJob &job, int row, int column)
{
    // A fresh layout is built for each call from the job passed in, so it matches the PDF that job
    // was written to.
    const PrintedLayout printed(job);
    const QVector<SheetPageLayout::Page> pages = printed.layout->pages();
    QString text;
    // p counts from 0, while pdftotext's -f and -l count pages from 1, hence p + 1 for both.
    for (int p = 0; p < pages.size(); ++p) {
        for (const SheetPageLayout::Block &block : pages.at(p)) {
            // A row split over pages has one Line block on each page. Each block's cell text is
            // appended in page order. A failed pdftotext run adds nothing, so a lost part shows up
            // as a mismatch.
            if (block.kind == SheetPageLayout::Block::Line &&
                printed.layout->line(block.index).resultId == job.rows.at(row).resultId)
                text +=
                    run(QStringLiteral("pdftotext"),
                        QStringList{"-f", QString::number(p + 1), "-l", QString::number(p + 1)} +
                            printed.crop(block, column) + QStringList{job.path, "-"});
        }
    }
    return text;
}

// The job with one of its texts set: the project's name, a signature name,
// or the 项目 or remark of its second row.
SheetExportJob withText(SheetExportJob job, const QString &field, const QString &text)
{
    // The job is taken and returned by value, so the caller's job is untouched. Any unrecognised
    // field sets the second row's remark, and every case assumes the job has at least two rows.
    if (field == QLatin1String("name"))
        job.projectName = text;
    else if (field == QLatin1String("preparer"))
        job.signature.preparer = text;
    else if (field == QLatin1String("organisation"))
        job.signature.organisation = text;
    else if (field == QLatin1String("date"))
        job.signature.date = text;
    else if (field == QLatin1String("project"))
        job.rows[1].caption = text.section(QLatin1Char(' '), 1);
    else
        job.rows[1].remark = text;
    return job;
}

// Items in two 部位 and an empty third, as the window shows them.
SheetExportJob sectionJob(SheetExportJob job)
{
    // Six items are spread over three 部位. Items 1 to 4 go to section 11 and items 5 and 6 to
    // section 12, while section 13 gets no rows.
    job.rows = documentRows(6);
    job.sections = {SheetSection{11, 1, QStringLiteral("1#楼 承台")},
                    SheetSection{12, 1, QStringLiteral("2#楼 承台")},
                    SheetSection{13, 1, QStringLiteral("室外")}};
    for (SheetRow &row : job.rows)
        row.sectionId = row.itemNumber <= 4 ? 11 : 12;
    job.sectionLines = true;
    return job;
}

} // namespace

class TestSheetDocument : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void titleHeaderAndPageNumbersOnEveryPage();
    void everyRowWithItsItemAndItsWholeFormula();
    void totalsAndSignature();
    void fontsAreEmbedded();
    void pageCountMatches();
    void tallerThanAPageGoesOn_data();
    void tallerThanAPageGoesOn();
    void sectionsWithSubtotals();
    void oneSectionPrintsEachSumOnce();
    void namesAreNeverCut_data();
    void namesAreNeverCut();
    void wrapKeepsCharactersWhole_data();
    void wrapKeepsCharactersWhole();
    void textsAPdfCannotHoldAreReplaced_data();
    void textsAPdfCannotHoldAreReplaced();
    void emptyProject();

private:
    // pdfText puts the extra options before the file path and "-", which sends the text to
    // standard output.
    QString pdfText(const QStringList &options = {}) const;

    // This directory holds every PDF the tests write. QTemporaryDir removes it when the test
    // object is destroyed.
    QTemporaryDir m_dir;
    SheetExportJob m_job;
    // This is the shared job's -layout text, one string per page. It is filled once in
    // initTestCase and read by several tests.
    QStringList m_pages;
};

void TestSheetDocument::initTestCase()
{
    // QSKIP in initTestCase skips every test in the class. A set CI variable turns the missing
    // tool into a failure instead.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        if (qEnvironmentVariableIsSet("CI"))
            QFAIL("poppler-utils (pdftotext) is not installed, and CI needs this test");
        QSKIP("poppler-utils (pdftotext, pdffonts) is not installed");
    }
    // 120 items give enough rows for the three or more pages checked below.
    m_job.rows = documentRows(120);
    m_job.projectName = QStringLiteral("一号楼");
    m_job.signature.preparer = QStringLiteral("张三");
    m_job.signature.checker = QStringLiteral("李四");
    m_job.path = m_dir.path() + QStringLiteral("/计算书.pdf");
    m_job.format = SheetExport::Format::Pdf;
    const SheetExportReport report = SheetExport::write(m_job);
    QVERIFY2(report.ok, qPrintable(report.error));
    QVERIFY(report.warnings.isEmpty());
    // -layout keeps each row's columns on one text line. Pages are split at form feeds, and the
    // empty piece after the final form feed is dropped.
    m_pages = pdfText({QStringLiteral("-layout")}).split(QLatin1Char('\f'));
    if (m_pages.last().trimmed().isEmpty())
        m_pages.removeLast();
    QVERIFY(m_pages.size() >= 3);
}

QString TestSheetDocument::pdfText(const QStringList &options) const
{
    return run(QStringLiteral("pdftotext"), options + QStringList{m_job.path, QStringLiteral("-")});
}

void TestSheetDocument::titleHeaderAndPageNumbersOnEveryPage()
{
    QVERIFY(m_pages.first().contains(QStringLiteral("一号楼 工程量计算书")));
    // The date is today's, written without leading zeros on month or day.
    QVERIFY(
        m_pages.first().contains(QStringLiteral("编制日期：") +
                                 QDate::currentDate().toString(QStringLiteral("yyyy年M月d日"))));
    const QRegularExpression header(
        QStringLiteral("序号\\s+项目\\s+部位/备注\\s+计算式\\s+单位\\s+工程量"));
    for (int p = 0; p < m_pages.size(); ++p) {
        const QString page = m_pages.at(p);
        // A loose page is told apart by its running header.
        QVERIFY2(page.trimmed().startsWith(QStringLiteral("一号楼 工程量计算书")),
                 qPrintable(page));
        // Every page must show the column header except the last, which may hold only the 汇总 and
        // the signature.
        QVERIFY2(header.match(page).hasMatch() || p == m_pages.size() - 1, qPrintable(page));
        // Blanks are stripped because layout spacing may split "第 1 页 共 3 页".
        QVERIFY2(withoutBlanks(page).contains(
                     QStringLiteral("第%1页共%2页").arg(p + 1).arg(m_pages.size())),
                 qPrintable(page));
    }
}

void TestSheetDocument::everyRowWithItsItemAndItsWholeFormula()
{
    QHash<int, int> pageOfItem;
    for (const SheetRow &row : m_job.rows) {
        // A row's text line starts with its escaped number and ends with its escaped quantity, so
        // the 计算式 between them may wrap.
        const QRegularExpression line(QStringLiteral("(^|\\n)\\s*%1\\s[^\\n]*\\s%2\\n")
                                          .arg(QRegularExpression::escape(row.number()),
                                               QRegularExpression::escape(row.quantity)));
        int page = -1;
        // This finds the first page whose text has the row's line; the loop stops once page is
        // set.
        for (int p = 0; p < m_pages.size() && page < 0; ++p)
            page = line.match(m_pages.at(p)).hasMatch() ? p : -1;
        QVERIFY2(page >= 0, qPrintable(row.number()));
        // An item's rows stay on one page.
        QCOMPARE(pageOfItem.value(row.itemNumber, page), page);
        pageOfItem.insert(row.itemNumber, page);
    }
    // The 计算式 column alone, every page: each formula is there in full, in order.
    const PrintedLayout printed(m_job);
    // The box is the 计算式 column of a header block. The -y 0 and -H 842 options that follow replace
    // its vertical extent with the whole A4 page, 842 points high. The header word is removed from
    // every page.
    const QString column = withoutBlanks(
        pdfText(printed.crop(SheetPageLayout::Block{SheetPageLayout::Block::DetailHeader},
                             SheetRow::Formula) +
                QStringList{"-y", "0", "-H", "842"})
            .remove(QStringLiteral("计算式")));
    // Searching from one past the last match makes the formulas appear in order. The text is
    // compared without blanks because wrapping inserts line breaks inside a formula.
    int at = 0;
    for (const SheetRow &row : m_job.rows) {
        const int found = column.indexOf(withoutBlanks(row.formula), at);
        QVERIFY2(found >= 0, qPrintable(row.number() + " " + row.formula));
        at = found + 1;
    }
}

void TestSheetDocument::totalsAndSignature()
{
    const QString last = m_pages.last();
    QVERIFY(last.contains(QStringLiteral("汇总")));
    // The window's columns, in its order.
    QVERIFY(QRegularExpression(QStringLiteral("序号\\s+项目\\s+单位\\s+工程量\\s+行数"))
                .match(last)
                .hasMatch());
    // Each total is expected on one line: its index from 1, then 项目, unit, totalText of the sum
    // and row count.
    const QVector<SheetTotal> totals = sheetTotals(m_job.rows);
    for (int i = 0; i < totals.size(); ++i) {
        // The two-string arg fills %1 and %2 in one pass, so a % inside the unit or total is not
        // taken as a placeholder. The following arg fills %3.
        const QString figures = QStringLiteral("%1\\s+%2\\s+%3")
                                    .arg(QRegularExpression::escape(totals.at(i).unit),
                                         QRegularExpression::escape(totalText(totals.at(i).total)))
                                    .arg(totals.at(i).rowCount);
        // arg(i + 1) fills %1. The two-string arg then fills the lowest placeholders left, %2 and
        // %3.
        const QRegularExpression line(
            QStringLiteral("\\n\\s*%1\\s+%2\\s+%3\\n")
                .arg(i + 1)
                .arg(QRegularExpression::escape(totals.at(i).project), figures));
        QVERIFY2(line.match(last).hasMatch(), qPrintable(last));
    }
    // A 汇总 by 项目 is what a 合计 under the 明细 would be: each sum once.
    QVERIFY(!QRegularExpression(QStringLiteral("\\n\\s*合计\\s"))
                 .match(m_pages.join(QString()))
                 .hasMatch());
    // This expects 编制单位 left empty on its own line, followed by the preparer, the checker and a
    // date with a four-digit year.
    QVERIFY(QRegularExpression(
                QStringLiteral(
                    "编制单位：\\s*\\n[\\s\\S]*编制人：张三\\s+审核人：李四\\s+日期：\\d{4}年"))
                .match(last)
                .hasMatch());
}

void TestSheetDocument::fontsAreEmbedded()
{
    const QStringList lines =
        run(QStringLiteral("pdffonts"), {m_job.path}).split(QLatin1Char('\n'));
    QVERIFY(lines.size() > 2);
    int fonts = 0;
    // The first two lines of pdffonts output are its heading and the dashes under it.
    for (const QString &line : lines.mid(2)) {
        // Fields are counted from the end, because a font name or type may contain spaces. The
        // last five are emb, sub, uni and the two-part object ID, so size - 5 is emb. Lines with
        // fewer than 6 fields, such as the trailing blank one, are skipped.
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (fields.size() < 6)
            continue;
        ++fonts;
        QVERIFY2(fields.at(fields.size() - 5) == QLatin1String("yes"), qPrintable(line));
    }
    QVERIFY(fonts > 0);
}

void TestSheetDocument::pageCountMatches()
{
    QBuffer buffer;
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    QPdfWriter writer(&buffer);
    SheetDocument document(m_job);
    // The writer starts with no settings of its own. The checks after it expect pageCount to leave
    // the writer at A4 portrait with the same page count pdftotext found.
    QCOMPARE(document.pageCount(&writer), m_pages.size());
    QCOMPARE(writer.pageLayout().pageSize().id(), QPageSize::A4);
    QCOMPARE(writer.pageLayout().orientation(), QPageLayout::Portrait);
}

void TestSheetDocument::tallerThanAPageGoesOn_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QStringList formula;
    // 900 terms make a formula far longer than one page's column.
    for (int i = 1; i <= 900; ++i)
        formula << QStringLiteral("0.%1×(1.5+%1)").arg(i);
    QTest::newRow("计算式") << int(SheetRow::Formula) << formula.join(QLatin1Char('+'));
    QTest::newRow("remark") << int(SheetRow::Remark) << QString(6000, QChar(0x5899));
}

// A row taller than a page is never cut: it goes on over the next pages,
// each part under the table's header with the row's 序号.
void TestSheetDocument::tallerThanAPageGoesOn()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    // This works on a copy of the shared job with three items, where only the second row gets the
    // long text.
    SheetExportJob job = m_job;
    job.rows = documentRows(3);
    if (column == SheetRow::Formula)
        job.rows[1].formula = text;
    else
        job.rows[1].remark = text;
    job.path = m_dir.path() + QStringLiteral("/长.pdf");
    const SheetExportReport report = SheetExport::write(job);
    QVERIFY2(report.ok, qPrintable(report.error));
    QVERIFY(report.warnings.isEmpty());
    // cellText joins the row's parts from every page. Matching the whole text without blanks shows
    // that nothing is lost or doubled at a page break.
    const QString shown = cellText(job, 1, column);
    QVERIFY2(withoutBlanks(shown) == withoutBlanks(text), qPrintable(shown.left(400)));
    const QStringList pages =
        run(QStringLiteral("pdftotext"), {"-layout", job.path, "-"}).split(QLatin1Char('\f'));
    int parts = 0;
    for (const QString &page : pages) {
        // A page holds a part of the row when a line starts with the row's number. Each such page
        // must also carry the 计算式 header.
        if (QRegularExpression(QStringLiteral("\\n\\s*%1\\s")
                                   .arg(QRegularExpression::escape(job.rows.at(1).number())))
                .match(page)
                .hasMatch()) {
            ++parts;
            QVERIFY2(page.contains(QStringLiteral("计算式")), qPrintable(page));
        }
    }
    QVERIFY2(parts >= 2, qPrintable(QString::number(parts)));
}

// 部位 over their items, a 小计 under each, the 合计 at the end; the
// running header names the 部位 of the page's first row.
void TestSheetDocument::sectionsWithSubtotals()
{
    SheetExportJob job = sectionJob(m_job);
    job.summaryBySection = true;
    job.path = m_dir.path() + QStringLiteral("/部位.pdf");
    const SheetExportReport report = SheetExport::write(job);
    QVERIFY2(report.ok, qPrintable(report.error));
    const QString text = run(QStringLiteral("pdftotext"), {"-layout", job.path, "-"});
    const QStringList lines = text.split(QLatin1Char('\n'));
    QStringList outline;
    // The outline keeps a 部位 heading whole, since its name contains a space. From other lines it
    // keeps just the first word when that is 小计 or 合计, or ends in "(1)", which marks an item's
    // first row.
    for (const QString &line : lines) {
        const QString word = line.trimmed().section(QLatin1Char(' '), 0, 0);
        if (word.startsWith(QStringLiteral("部位：")) || word == QStringLiteral("小计") ||
            word == QStringLiteral("合计") || word.endsWith(QStringLiteral("(1)")))
            outline << (word.startsWith(QStringLiteral("部位：")) ? line.trimmed() : word);
    }
    // Each of the two filled 部位 has two 项目, areas and 桩体积, hence two 小计 each. The empty 室外 shows
    // only its heading. The two 合计 are for the two 项目.
    QCOMPARE(outline, (QStringList{"部位：1#楼 承台", "1(1)", "2(1)", "3(1)", "4(1)", "小计",
                                   "小计", "部位：2#楼 承台", "5(1)", "6(1)", "小计", "小计",
                                   "部位：室外", "合计", "合计"}));
    // The 小计 of the first 部位: the sum of its rows of that 项目.
    double base = 0;
    // This sums the m² rows of section 11, which is the first 小计 under the first 部位.
    for (const SheetRow &row : job.rows) {
        if (row.sectionId == 11 && row.unit == QStringLiteral("m²"))
            base += row.value;
    }
    QVERIFY2(QRegularExpression(QStringLiteral("小计\\s+管道刷油绝热[^\\n]*m²\\s+%1\\n")
                                    .arg(QRegularExpression::escape(totalText(base))))
                 .match(text)
                 .hasMatch(),
             qPrintable(text));
    QVERIFY2(text.trimmed().startsWith(QStringLiteral("一号楼 工程量计算书")), qPrintable(text));
    // The first page's running header is followed on the same line by the 部位 of the page's first
    // row.
    QVERIFY2(QRegularExpression(QStringLiteral("一号楼 工程量计算书\\s+部位：1#楼 承台\\n"))
                 .match(text)
                 .hasMatch(),
             qPrintable(text.left(300)));
    // The 汇总 by 部位, as the window groups it: the 部位 on its first line.
    QVERIFY(QRegularExpression(QStringLiteral("序号\\s+部位\\s+项目\\s+单位\\s+工程量\\s+行数"))
                .match(text)
                .hasMatch());
    // The 汇总's first line names the 部位 before the 项目.
    QVERIFY2(QRegularExpression(QStringLiteral("\\n\\s*1\\s+1#楼 承台\\s+管道刷油绝热"))
                 .match(text)
                 .hasMatch(),
             qPrintable(text));
}

// Every row in one 部位: its 小计 would be the 汇总, and so would a 合计.
void TestSheetDocument::oneSectionPrintsEachSumOnce()
{
    SheetExportJob job = sectionJob(m_job);
    // Moving every row into section 11 leaves one 部位 with rows, so a 小计 or 合计 would only repeat
    // the 汇总.
    for (SheetRow &row : job.rows)
        row.sectionId = 11;
    job.path = m_dir.path() + QStringLiteral("/一个部位.pdf");
    const SheetExportReport report = SheetExport::write(job);
    QVERIFY2(report.ok, qPrintable(report.error));
    const QString text = run(QStringLiteral("pdftotext"), {"-layout", job.path, "-"});
    QVERIFY2(text.contains(QStringLiteral("部位：1#楼 承台")), qPrintable(text));
    QVERIFY2(!QRegularExpression(QStringLiteral("\\n\\s*(小计|合计)\\s")).match(text).hasMatch(),
             qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("汇总")));
}

void TestSheetDocument::namesAreNeverCut_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::newRow("a long title") << "name" << QString(40, QChar(0x697C));
    // A signature name containing its own line break.
    QTest::newRow("a name over two lines") << "preparer"
                                           << "张三\n李四";
    QTest::newRow("a long 编制人") << "preparer" << QString(40, QChar(0x5F20));
    QTest::newRow("a long 编制单位")
        << "organisation"
        << QStringLiteral("某某工程造价咨询有限公司第一分公司") + QString(30, QChar(0x5DE5));
    QTest::newRow("a 日期 as typed") << "date"
                                     << "二〇二六年十二月一日";
    // Supplementary-plane characters are broken across lines whole: a face
    // that has them shows them all, and one that has not shows no halves.
    auto repeated = [](const char *character, int times) {
        QString text;
        for (int i = 0; i < times; ++i)
            text += QString::fromUtf8(character);
        return text;
    };
    // Each of these characters is two UTF-16 units, so a break inside one would split a pair.
    QTest::newRow("surrogate pairs in a remark") << "remark" << repeated("😀", 300);
    QTest::newRow("surrogate pairs in 项目") << "project"
                                             << "矩形桩 " + repeated("𝐀", 120);
    QTest::newRow("pairs no face has") << "remark" << repeated("𠀀", 300);
}

void TestSheetDocument::namesAreNeverCut()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    SheetExportJob base = m_job;
    base.rows = documentRows(3);
    // base has three items, so withText has a second row to change.
    SheetExportJob job = withText(base, field, text);
    job.path = m_dir.path() + QStringLiteral("/名.pdf");
    const SheetExportReport report = SheetExport::write(job);
    QVERIFY2(report.ok, qPrintable(report.error));
    const QString shown = run(QStringLiteral("pdftotext"), {job.path, "-"});
    // Valid text must never be replaced, so U+FFFD may not appear anywhere in the output.
    QVERIFY2(!shown.contains(QChar(0xFFFD)), qPrintable(shown.left(400)));
    // Qt writes no text for a character beyond the first plane, so the
    // wrapping of those is tested on the layout (wrapKeepsCharactersWhole).
    if (std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSurrogate(); }))
        return;
    // The 项目 cell shows the row's composed project(), not the raw text, because withText keeps
    // only the part after the space as the caption.
    if (field == QLatin1String("remark") || field == QLatin1String("project")) {
        const int column = field == QLatin1String("remark") ? SheetRow::Remark : SheetRow::Project;
        const QString expected =
            field == QLatin1String("project") ? job.rows.at(1).project() : text;
        QCOMPARE(withoutBlanks(cellText(job, 1, column)), withoutBlanks(expected));
        return;
    }
    // Each character of the name as often as the name is printed: the title
    // once and the running header on every page.
    const int pages =
        run(QStringLiteral("pdftotext"), {"-layout", job.path, "-"}).count(QLatin1Char('\f'));
    const int times = field == QLatin1String("name") ? pages + 1 : 1;
    const QString whole = withoutBlanks(text);
    // The check counts each character rather than the whole name, because wrapping may break the
    // name anywhere. It uses >= because the same character may also appear elsewhere in the
    // document.
    for (const QChar c : whole)
        QVERIFY2(shown.count(c) >= whole.count(c) * times, qPrintable(shown.left(600)));
}

void TestSheetDocument::wrapKeepsCharactersWhole_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("widthInCharacters");
    // This is one supplementary-plane character, two UTF-16 units.
    const QString pair = QString::fromUtf8("𠀀");
    QTest::newRow("pairs only") << pair.repeated(40) << 7;
    QTest::newRow("pairs among Chinese") << QString(QStringLiteral("墙") + pair).repeated(30) << 5;
    QTest::newRow("pairs after an operator")
        << QString(QStringLiteral("2×") + pair).repeated(30) << 4;
    // A width of 0 is narrower than any character, so each pair must still come out whole, one to
    // a line.
    QTest::newRow("a pair wider than the line") << pair.repeated(3) << 0;
    QTest::newRow("line breaks of its own") << QStringLiteral("张三\n李四") << 20;
}

// Every line ends and begins on a whole character, and together the lines
// are the text.
void TestSheetDocument::wrapKeepsCharactersWhole()
{
    QFETCH(QString, text);
    QFETCH(int, widthInCharacters);
    QPdfWriter writer(m_dir.path() + QStringLiteral("/wrap.pdf"));
    writer.setResolution(600);
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPointSizeF(9);
    // The width is in the writer's 600 dpi units, so 7 leaves room for about seven such
    // characters.
    const qreal width =
        QFontMetricsF(font, &writer).horizontalAdvance(QStringLiteral("墙")) * widthInCharacters;
    const QStringList lines = SheetLineBreaker::wrap(text, font, width, &writer);
    QVERIFY(lines.size() > 1);
    for (const QString &line : lines) {
        QVERIFY(!line.isEmpty());
        // A line starting with a low surrogate or ending with a high surrogate would mean a pair
        // was split.
        QVERIFY2(!line.front().isLowSurrogate() && !line.back().isHighSurrogate(),
                 qPrintable(line));
    }
    // The breaker starts a new line at the text's own line breaks and drops them. So the joined
    // lines equal the text with its '\n' removed.
    QCOMPARE(lines.join(QString()), QString(text).remove(QLatin1Char('\n')));
}

void TestSheetDocument::emptyProject()
{
    SheetExportJob job = m_job;
    // With no rows, the document must still be one page with the title, page number and signature.
    job.rows.clear();
    job.path = m_dir.path() + QStringLiteral("/空.pdf");
    const SheetExportReport report = SheetExport::write(job);
    QVERIFY2(report.ok, qPrintable(report.error));
    const QString text = run(QStringLiteral("pdftotext"), {"-layout", job.path, "-"});
    QVERIFY(text.contains(QStringLiteral("一号楼 工程量计算书")));
    QVERIFY(withoutBlanks(text).contains(QStringLiteral("第1页共1页")));
    QVERIFY(text.contains(QStringLiteral("编制人：张三")));
}

void TestSheetDocument::textsAPdfCannotHoldAreReplaced_data()
{
    // What an older 计算书 may hold: printed as U+FFFD, not as whatever the
    // font makes of a control character.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("printed");
    // U+FFFD is the character each control character is expected to print as.
    const QString r(QChar(0xFFFD));
    QTest::newRow("project name") << "name"
                                  << "一号\v楼"
                                  << "一号" + r + "楼";
    QTest::newRow("编制人") << "preparer"
                            << "张\x01三"
                            << "张" + r + "三";
    QTest::newRow("项目") << "project"
                          << "矩形桩 桩\x1b体积"
                          << "桩" + r + "体积";
    QTest::newRow("remark") << "remark"
                            << "东\x0c侧"
                            << "东" + r + "侧";
}

void TestSheetDocument::textsAPdfCannotHoldAreReplaced()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, printed);
    SheetExportJob base = m_job;
    base.rows = documentRows(3);
    SheetExportJob job = withText(base, field, text);
    job.path = m_dir.path() + QStringLiteral("/旧.pdf");
    const SheetExportReport report = SheetExport::write(job);
    QVERIFY2(report.ok, qPrintable(report.error));
    const QString shown = run(QStringLiteral("pdftotext"), {"-layout", job.path, "-"});
    QVERIFY2(shown.contains(printed), qPrintable(shown));
    // No control character may reach the text except the newlines and form feeds that pdftotext
    // writes itself.
    for (const QChar c : shown)
        QVERIFY2(c.unicode() >= 0x20 || c == '\n' || c == '\f',
                 qPrintable(QString::number(c.unicode(), 16)));
}

// QTEST_MAIN supplies the application object that QFont and QPdfWriter need for font measuring.
QTEST_MAIN(TestSheetDocument)
#include "tst_sheetdocument.moc"
