#include "sheetexport.h"
#include "sheetfixtures.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

Q_DECLARE_METATYPE(SheetExport::Format)

namespace {

SheetRow row(const QString &number, const QString &project, const QString &remark,
             const QString &formula, const QString &unit, const QString &quantity)
{
    SheetRow row;
    row.itemNumber = number.section(QLatin1Char('-'), 0, 0).toInt();
    row.resultNumber = number.section(QLatin1Char('-'), 1, 1).toInt();
    row.kindTitle = project.section(QLatin1Char(' '), 0, 0);
    row.caption = project.section(QLatin1Char(' '), 1);
    row.remark = remark;
    row.formula = QStringLiteral("readable, never exported");
    row.spreadsheetFormula = formula;
    row.unit = unit;
    row.quantity = quantity;
    return row;
}

QVector<SheetRow> sampleRows()
{
    return {
        row("1-1", "管道刷油绝热 管道外表面积", "一层, 东侧", "3.1415926*0.219*100", "m²", "68.80"),
        row("1-2", "管道刷油绝热 绝热层体积", "", "3.1415926*(0.219+1.033*0.05)*1.033*0.05*100",
            "m³", "4.39"),
        row("2-1", "矩形桩 桩体积", "说\"明\"", "=2*0.5", "m³", "1234.50")};
}

QVector<SheetRow> manyRows(int count)
{
    QVector<SheetRow> rows;
    for (int i = 0; i < count; ++i)
        rows << row(QString::number(i + 1) + QStringLiteral("-1"), "矩形桩 桩体积",
                    "部位" + QString::number(i), "2*0.5*0.6*(10+0.5)", "m³", "6.30");
    return rows;
}

#ifdef Q_OS_UNIX
// Makes writes past a size fail, as on a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};
#endif

} // namespace

class TestSheetExport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void formatForPath_data();
    void formatForPath();
    void csvBytes_data();
    void csvBytes();
    void tabSeparatedText();
    void xlsxAsASpreadsheetReadsIt();
    void replacesTheTargetWhole_data();
    void replacesTheTargetWhole();
    void refusesUnusablePlaces_data();
    void refusesUnusablePlaces();
    void failedWriteKeepsTheOldFile_data();
    void failedWriteKeepsTheOldFile();

private:
    QTemporaryDir m_dir;
};

void TestSheetExport::formatForPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("format"); // -1: none
    QTest::newRow("xlsx") << "/a/计算书.xlsx" << int(SheetExport::Format::Xlsx);
    QTest::newRow("upper-case XLSX") << "/a/B.XLSX" << int(SheetExport::Format::Xlsx);
    QTest::newRow("csv") << "c.csv" << int(SheetExport::Format::Csv);
    QTest::newRow("mixed-case Csv") << "c.Csv" << int(SheetExport::Format::Csv);
    QTest::newRow("xls") << "c.xls" << -1;
    QTest::newRow("txt") << "c.txt" << -1;
    QTest::newRow("no extension") << "计算书" << -1;
    QTest::newRow("extension of a folder only") << "/a.xlsx/b" << -1;
}

void TestSheetExport::formatForPath()
{
    QFETCH(QString, path);
    QFETCH(int, format);
    const std::optional<SheetExport::Format> found = SheetExport::formatForPath(path);
    QCOMPARE(found ? int(*found) : -1, format);
}

void TestSheetExport::csvBytes_data()
{
    QTest::addColumn<QString>("remark");
    QTest::addColumn<QByteArray>("field");
    QTest::newRow("plain") << "一层" << QByteArray("一层");
    QTest::newRow("empty") << "" << QByteArray("");
    QTest::newRow("comma") << "A,B" << QByteArray("\"A,B\"");
    QTest::newRow("quote") << "6\" 管" << QByteArray("\"6\"\" 管\"");
    QTest::newRow("line feed") << "a\nb" << QByteArray("\"a\nb\"");
    QTest::newRow("carriage return") << "a\rb" << QByteArray("\"a\rb\"");
    QTest::newRow("semicolon and tab untouched") << "a;b\tc" << QByteArray("a;b\tc");
}

void TestSheetExport::csvBytes()
{
    QFETCH(QString, remark);
    QFETCH(QByteArray, field);
    const QVector<SheetRow> rows{
        row("1-2", "矩形桩 桩体积", remark, "2*0.5*0.6*(10+0.5)", "m³", "6.30")};
    const QByteArray expected = QByteArray("\xEF\xBB\xBF") +
                                "序号,项目,部位/备注,计算式,单位,工程量\r\n"
                                "1-2,矩形桩 桩体积," +
                                field + ",2*0.5*0.6*(10+0.5),m³,6.30\r\n";
    QCOMPARE(SheetExport::csv(rows), expected);
}

void TestSheetExport::tabSeparatedText()
{
    QVector<SheetRow> rows = sampleRows();
    rows[1].remark = QStringLiteral("跨\t两\n行");
    QCOMPARE(SheetExport::tabSeparated(rows),
             QStringLiteral(
                 "序号\t项目\t部位/备注\t计算式\t单位\t工程量\n"
                 "1-1\t管道刷油绝热 管道外表面积\t一层, 东侧\t3.1415926*0.219*100\tm²\t68.80\n"
                 "1-2\t管道刷油绝热 绝热层体积\t跨 两 行\t"
                 "3.1415926*(0.219+1.033*0.05)*1.033*0.05*100\tm³\t4.39\n"
                 "2-1\t矩形桩 桩体积\t说\"明\"\t=2*0.5\tm³\t1234.50\n"));
    QCOMPARE(SheetExport::tabSeparated({}),
             QStringLiteral("序号\t项目\t部位/备注\t计算式\t单位\t工程量\n"));
}

void TestSheetExport::xlsxAsASpreadsheetReadsIt()
{
    const QString path = m_dir.path() + QStringLiteral("/计算书.xlsx");
    QString error;
    QVERIFY2(SheetExport::write(sampleRows(), path, SheetExport::Format::Xlsx, &error),
             qPrintable(error));

    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(SHEET_TEST_SOURCE_DIR "/readxlsx.py"), path});
    QVERIFY(python.waitForFinished(60000));
    QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
    const QJsonObject book = QJsonDocument::fromJson(python.readAllStandardOutput()).object();

    QCOMPARE(book.value("sheets").toArray(), QJsonArray{"计算书"});
    QCOMPARE(book.value("freeze").toString(), QStringLiteral("A2"));
    const QJsonArray cells = book.value("cells").toArray();
    QCOMPARE(cells.size(), 4);
    const QStringList titles{"序号", "项目", "部位/备注", "计算式", "单位", "工程量"};
    const QJsonArray header = cells.at(0).toArray();
    QCOMPARE(header.size(), 6);
    for (int c = 0; c < 6; ++c) {
        QCOMPARE(header.at(c)["value"].toString(), titles.at(c));
        QVERIFY(header.at(c)["bold"].toBool());
    }
    const QVector<SheetRow> rows = sampleRows();
    for (int r = 0; r < rows.size(); ++r) {
        const QJsonArray line = cells.at(r + 1).toArray();
        QCOMPARE(line.at(0)["value"].toString(), rows.at(r).number());
        QCOMPARE(line.at(1)["value"].toString(), rows.at(r).project());
        QCOMPARE(line.at(2)["value"].toVariant().toString(), rows.at(r).remark);
        // Text, never a formula: "=2*0.5" stays as typed.
        QCOMPARE(line.at(3)["type"].toString(), QStringLiteral("s"));
        QCOMPARE(line.at(3)["value"].toString(), rows.at(r).spreadsheetFormula);
        QCOMPARE(line.at(4)["value"].toString(), rows.at(r).unit);
        QCOMPARE(line.at(5)["type"].toString(), QStringLiteral("n"));
        QCOMPARE(line.at(5)["value"].toDouble(), rows.at(r).quantity.toDouble());
        QCOMPARE(line.at(5)["format"].toString(), QStringLiteral("0.00"));
        QVERIFY(!line.at(5)["bold"].toBool());
    }
    const QJsonObject widths = book.value("widths").toObject();
    for (const char *column : {"A", "B", "C", "D", "E", "F"})
        QVERIFY2(widths.value(QLatin1String(column)).toDouble() >= 8, column);
    QVERIFY(widths.value("D").toDouble() > widths.value("A").toDouble());
}

void TestSheetExport::replacesTheTargetWhole_data()
{
    QTest::addColumn<SheetExport::Format>("format");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("magic");
    QTest::newRow("xlsx") << SheetExport::Format::Xlsx << "old.xlsx" << QByteArray("PK\x03\x04");
    QTest::newRow("csv") << SheetExport::Format::Csv << "old.csv" << QByteArray("\xEF\xBB\xBF");
}

void TestSheetExport::replacesTheTargetWhole()
{
    QFETCH(SheetExport::Format, format);
    QFETCH(QString, name);
    QFETCH(QByteArray, magic);
    QTemporaryDir folder;
    const QString path = folder.path() + QLatin1Char('/') + name;
    QVERIFY(writeBytes(path, QByteArray(100000, 'x')));
    QString error;
    QVERIFY2(SheetExport::write(sampleRows(), path, format, &error), qPrintable(error));
    QVERIFY(fileBytes(path).startsWith(magic));
    // No temporary file is left beside it.
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{name});
}

void TestSheetExport::refusesUnusablePlaces_data()
{
    QTest::addColumn<SheetExport::Format>("format");
    QTest::addColumn<QString>("target");
    QTest::newRow("xlsx in a missing folder") << SheetExport::Format::Xlsx << "missing/a.xlsx";
    QTest::newRow("csv in a missing folder") << SheetExport::Format::Csv << "missing/a.csv";
    QTest::newRow("xlsx onto a folder") << SheetExport::Format::Xlsx << "folder.xlsx";
    QTest::newRow("csv onto a folder") << SheetExport::Format::Csv << "folder.csv";
    QTest::newRow("xlsx under a file") << SheetExport::Format::Xlsx << "file/a.xlsx";
}

void TestSheetExport::refusesUnusablePlaces()
{
    QFETCH(SheetExport::Format, format);
    QFETCH(QString, target);
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("folder.xlsx")));
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("folder.csv")));
    QVERIFY(writeBytes(folder.path() + QStringLiteral("/file"), "a file"));
    const QStringList before =
        QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QString error;
    QVERIFY(!SheetExport::write(sampleRows(), folder.path() + QLatin1Char('/') + target, format,
                                &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             before);
    QVERIFY(QDir(folder.path() + QStringLiteral("/folder.xlsx")).isEmpty());
}

void TestSheetExport::failedWriteKeepsTheOldFile_data()
{
    QTest::addColumn<SheetExport::Format>("format");
    QTest::newRow("xlsx") << SheetExport::Format::Xlsx;
    QTest::newRow("csv") << SheetExport::Format::Csv;
}

void TestSheetExport::failedWriteKeepsTheOldFile()
{
#ifndef Q_OS_UNIX
    QSKIP("needs a file size limit");
#else
    QFETCH(SheetExport::Format, format);
    QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/计算书.") +
                         (format == SheetExport::Format::Xlsx ? "xlsx" : "csv");
    QVERIFY(writeBytes(path, "the export of yesterday"));
    QString error;
    bool written = true;
    {
        const FileSizeLimit limit(4096);
        written = SheetExport::write(manyRows(5000), path, format, &error);
    }
    QVERIFY(!written);
    QVERIFY(!error.isEmpty());
    QCOMPARE(fileBytes(path), QByteArray("the export of yesterday"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QFileInfo(path).fileName()});
#endif
}

QTEST_GUILESS_MAIN(TestSheetExport)
#include "tst_sheetexport.moc"
