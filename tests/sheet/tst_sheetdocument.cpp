// The printed 计算书, read back from its PDF with poppler's pdftotext and pdffonts.

#include "exportrows.h"
#include "sheetdocument.h"
#include "sheetfixtures.h"
#include "sheetsummary.h"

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
        const int results = 1 + item % 4;
        for (int result = 1; result <= results; ++result) {
            QString formula = QStringLiteral("3.1415926*(0.%1+2.1*0.05)*%2").arg(item).arg(result);
            for (int more = 0; more < (item % 7) * 3; ++more)
                formula += QStringLiteral("+0.%1*(1.5+%2)").arg(more + 1).arg(item);
            rows << exportRow(item, result,
                              item % 3 ? "管道刷油绝热 绝热层外表面积" : "矩形桩 桩体积",
                              item % 5 ? QString() : QStringLiteral("第%1层 东侧").arg(item),
                              formula, item % 3 ? "m²" : "m³", item * 10.0 + result + 0.125);
        }
    }
    return rows;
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
    void remarkLongerThanAPageIsCut();
    void textsAPdfCannotHoldAreReplaced_data();
    void textsAPdfCannotHoldAreReplaced();
    void emptyProject();

private:
    QString pdfText(const QStringList &options = {}) const;

    QTemporaryDir m_dir;
    SheetExportJob m_job;
    QStringList m_pages;
};

void TestSheetDocument::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        if (qEnvironmentVariableIsSet("CI"))
            QFAIL("poppler-utils (pdftotext) is not installed, and CI needs this test");
        QSKIP("poppler-utils (pdftotext, pdffonts) is not installed");
    }
    m_job.rows = documentRows(120);
    m_job.projectName = QStringLiteral("一号楼");
    m_job.preparer = QStringLiteral("张三");
    m_job.checker = QStringLiteral("李四");
    m_job.path = m_dir.path() + QStringLiteral("/计算书.pdf");
    m_job.format = SheetExport::Format::Pdf;
    const SheetExportReport report = SheetExport::write(m_job);
    QVERIFY2(report.ok, qPrintable(report.error));
    QVERIFY(report.warnings.isEmpty());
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
    QVERIFY(
        m_pages.first().contains(QStringLiteral("编制日期：") +
                                 QDate::currentDate().toString(QStringLiteral("yyyy年M月d日"))));
    const QRegularExpression header(
        QStringLiteral("序号\\s+项目\\s+部位/备注\\s+计算式\\s+单位\\s+工程量"));
    for (int p = 0; p < m_pages.size(); ++p) {
        const QString page = m_pages.at(p);
        QVERIFY2(header.match(page).hasMatch() || p == m_pages.size() - 1, qPrintable(page));
        QVERIFY2(withoutBlanks(page).contains(
                     QStringLiteral("第%1页共%2页").arg(p + 1).arg(m_pages.size())),
                 qPrintable(page));
    }
}

void TestSheetDocument::everyRowWithItsItemAndItsWholeFormula()
{
    QHash<int, int> pageOfItem;
    for (const SheetRow &row : m_job.rows) {
        const QRegularExpression line(QStringLiteral("(^|\\n)%1\\s[^\\n]*\\s%2\\n")
                                          .arg(QRegularExpression::escape(row.number()),
                                               QRegularExpression::escape(row.quantity)));
        int page = -1;
        for (int p = 0; p < m_pages.size() && page < 0; ++p)
            page = line.match(m_pages.at(p)).hasMatch() ? p : -1;
        QVERIFY2(page >= 0, qPrintable(row.number()));
        // An item's rows stay on one page.
        QCOMPARE(pageOfItem.value(row.itemNumber, page), page);
        pageOfItem.insert(row.itemNumber, page);
    }
    // The 计算式 column alone, every page: each formula is there in full, in order.
    const QString column = withoutBlanks(pdfText({"-x", "268", "-y", "0", "-W", "182", "-H", "842"})
                                             .remove(QStringLiteral("计算式")));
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
    QVERIFY(QRegularExpression(QStringLiteral("序号\\s+项目\\s+单位\\s+行数\\s+工程量合计"))
                .match(last)
                .hasMatch());
    const QVector<SheetTotal> totals = sheetTotals(m_job.rows);
    for (int i = 0; i < totals.size(); ++i) {
        const QRegularExpression line(
            QStringLiteral("%1\\s+%2\\s+%3\\s+%4\\s+%5\\n")
                .arg(i + 1)
                .arg(QRegularExpression::escape(totals.at(i).project),
                     QRegularExpression::escape(totals.at(i).unit))
                .arg(totals.at(i).rowCount)
                .arg(QRegularExpression::escape(totalText(totals.at(i).total))));
        QVERIFY2(line.match(last).hasMatch(), qPrintable(last));
    }
    QVERIFY(QRegularExpression(QStringLiteral("编制人：张三\\s+审核人：李四\\s+日期：\\d{4}年"))
                .match(last)
                .hasMatch());
}

void TestSheetDocument::fontsAreEmbedded()
{
    const QStringList lines =
        run(QStringLiteral("pdffonts"), {m_job.path}).split(QLatin1Char('\n'));
    QVERIFY(lines.size() > 2);
    int fonts = 0;
    for (const QString &line : lines.mid(2)) {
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
    QCOMPARE(document.pageCount(&writer), m_pages.size());
    QCOMPARE(writer.pageLayout().pageSize().id(), QPageSize::A4);
    QCOMPARE(writer.pageLayout().orientation(), QPageLayout::Portrait);
}

void TestSheetDocument::remarkLongerThanAPageIsCut()
{
    SheetExportJob job = m_job;
    job.rows = documentRows(3);
    job.rows[1].remark = QString(20000, QChar(0x5899));
    job.path = m_dir.path() + QStringLiteral("/长.pdf");
    const SheetExportReport report = SheetExport::write(job);
    QVERIFY2(report.ok, qPrintable(report.error));
    QCOMPARE(report.warnings.size(), 1);
    QVERIFY2(report.warnings.first().contains(job.rows.at(1).number()),
             qPrintable(report.warnings.first()));
}

void TestSheetDocument::emptyProject()
{
    SheetExportJob job = m_job;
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
    SheetExportJob job = m_job;
    job.rows = documentRows(3);
    if (field == QLatin1String("name"))
        job.projectName = text;
    else if (field == QLatin1String("preparer"))
        job.preparer = text;
    else if (field == QLatin1String("project"))
        job.rows[1].caption = text.section(QLatin1Char(' '), 1);
    else
        job.rows[1].remark = text;
    job.path = m_dir.path() + QStringLiteral("/旧.pdf");
    const SheetExportReport report = SheetExport::write(job);
    QVERIFY2(report.ok, qPrintable(report.error));
    const QString shown = run(QStringLiteral("pdftotext"), {"-layout", job.path, "-"});
    QVERIFY2(shown.contains(printed), qPrintable(shown));
    for (const QChar c : shown)
        QVERIFY2(c.unicode() >= 0x20 || c == '\n' || c == '\f',
                 qPrintable(QString::number(c.unicode(), 16)));
}

QTEST_MAIN(TestSheetDocument)
#include "tst_sheetdocument.moc"
