// The export's text forms: CSV, the clipboard's plain text and HTML, the guard.

#include "exportrows.h"
#include "sheet/export/sheetexport.h"
#include "sheetfixtures.h"

#include <QMimeData>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

// Qt Test suite for SheetExport's text outputs; each slot with a _data partner runs once for every
// row its _data adds, with the row name shown on failure.
class TestSheetExport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void formatForPath_data();
    void formatForPath();
    void guarded_data();
    void guarded();
    void csvBytes_data();
    void csvBytes();
    void csvFieldsAsTheLongWay();
    void tabSeparatedText();
    void clipboardCarriesOnlyWhatItCanHold_data();
    void clipboardCarriesOnlyWhatItCanHold();
    void htmlMarksTextCells();
    void mimeDataOffersBoth();
    void oldWriteStillWorks();
};

// Each row pairs a path with the Format its extension should map to, stored as int so that no
// format can be -1. The rows expect a case-insensitive match on the last path component only:
// "/a.xlsx/b" gives nothing because the suffix belongs to a folder, and neither "xls" nor "txt" is
// accepted.
void TestSheetExport::formatForPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("format"); // -1: none
    QTest::newRow("xlsx") << "/a/计算书.xlsx" << int(SheetExport::Format::Xlsx);
    QTest::newRow("upper-case XLSX") << "/a/B.XLSX" << int(SheetExport::Format::Xlsx);
    QTest::newRow("csv") << "c.csv" << int(SheetExport::Format::Csv);
    QTest::newRow("mixed-case Csv") << "c.Csv" << int(SheetExport::Format::Csv);
    QTest::newRow("pdf") << "c.pdf" << int(SheetExport::Format::Pdf);
    QTest::newRow("upper-case PDF") << "-v.PDF" << int(SheetExport::Format::Pdf);
    QTest::newRow("xls") << "c.xls" << -1;
    QTest::newRow("txt") << "c.txt" << -1;
    QTest::newRow("no extension") << "计算书" << -1;
    QTest::newRow("extension of a folder only") << "/a.xlsx/b" << -1;
}

// Folds the optional result into the same int encoding as the data column, so an absent format
// compares equal to -1.
void TestSheetExport::formatForPath()
{
    QFETCH(QString, path);
    QFETCH(int, format);
    const std::optional<SheetExport::Format> found = SheetExport::formatForPath(path);
    QCOMPARE(found ? int(*found) : -1, format);
}

// Each row gives an input and what SheetExport::guarded must return for it: kept texts come back
// unchanged, and guarded texts come back with one apostrophe in front.
void TestSheetExport::guarded_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("guarded");
    // None of these would be turned into a formula, number, date or boolean, so the guard must
    // leave them alone. "2(1)" and "1.5 米" show that a leading digit alone does not trigger it,
    // and "'已有撇号" shows that an existing apostrophe is not doubled.
    const QStringList kept{"",          "一层",     "2(1)",        "3号楼", "东侧-2", "A=1",
                           "'已有撇号", "说\"明\"", "2026年1月的", "m²",    "1.5 米", "TRUE 值"};
    for (const QString &text : kept)
        QTest::newRow(qPrintable("kept: " + text)) << text << text;
    // Formula starters (=, +, -, @, and a tab or carriage return before =), plus texts a
    // spreadsheet would convert: leading zeros, exponent, fraction, date, time, percentage, a
    // negative in parentheses, thousands grouping, booleans in either case and full-width digits.
    const QStringList guarded{"=1+1",
                              "=HYPERLINK(\"http://example.org\",\"点击\")",
                              "=CMD|'/c calc'!A1",
                              "+cmd|' /C calc'!A0",
                              "@SUM(1+1)*cmd|' /C calc'!A0",
                              "-2+3",
                              "\t=1",
                              "\r=1",
                              "0012",
                              "1E5",
                              "1/2",
                              "3-4",
                              "12:30",
                              "50%",
                              "(5)",
                              "1,000",
                              "3月4日",
                              "true",
                              "FALSE",
                              "１２"};
    for (const QString &text : guarded)
        QTest::newRow(qPrintable("guarded: " + text)) << text << "'" + text;
}

void TestSheetExport::guarded()
{
    QFETCH(QString, text);
    QFETCH(QString, guarded);
    QCOMPARE(SheetExport::guarded(text), guarded);
}

// Each remark lands in the third CSV column, and field holds the exact UTF-8 bytes expected there.
// Comma, quote, line feed, carriage return, semicolon or tab means the field is quoted, with inner
// quotes doubled.
void TestSheetExport::csvBytes_data()
{
    QTest::addColumn<QString>("remark");
    QTest::addColumn<QByteArray>("field");
    QTest::newRow("plain") << "一层" << QByteArray("一层");
    QTest::newRow("empty") << "" << QByteArray("");
    QTest::newRow("comma") << "A,B" << QByteArray("\"A,B\"");
    QTest::newRow("quote") << "6\" 管" << QByteArray("\"6\"\" 管\"");
    QTest::newRow("leading quote") << "\"东侧" << QByteArray("\"\"\"东侧\"");
    QTest::newRow("line feed") << "a\nb" << QByteArray("\"a\nb\"");
    QTest::newRow("carriage return") << "a\rb" << QByteArray("\"a\rb\"");
    QTest::newRow("semicolon and tab quoted") << "a;b\tc" << QByteArray("\"a;b\tc\"");
    QTest::newRow("formula") << "=1+1" << QByteArray("'=1+1");
    // Guard first, then quote: the apostrophe sits inside the quotes and every inner quote is
    // doubled, because the text also holds a comma.
    QTest::newRow("link with commas")
        << "=HYPERLINK(\"http://example.org\",\"点击\")"
        << QByteArray("\"'=HYPERLINK(\"\"http://example.org\"\",\"\"点击\"\")\"");
    QTest::newRow("leading zeros") << "0012" << QByteArray("'0012");
    // The guard looks past ideographic spaces (U+3000) to see "true", yet the field keeps those
    // spaces and needs no quotes.
    QTest::newRow("true between wide blanks")
        << u8"\u3000\u3000true\u3000" << QByteArray(u8"'\u3000\u3000true\u3000");
    QTest::newRow("a word beside true") << "TRUE 值" << QByteArray("TRUE 值");
    // An older 计算书 may hold what no file carries: shown as U+FFFD.
    QTest::newRow("vertical tab") << "a\vb"
                                  << QByteArray("a\xEF\xBF\xBD"
                                                "b");
    // The explicit length of 4 keeps the embedded NUL in the string. NUL and U+001F each become
    // the three bytes of U+FFFD, like the vertical tab above.
    QTest::newRow("NUL and unit separator") << QString::fromUtf16(u"a\0b\x1f", 4)
                                            << QByteArray("a\xEF\xBF\xBD"
                                                          "b\xEF\xBF\xBD");
    // The noncharacter U+FFFE and a lone low surrogate each become U+FFFD, while the CJK character
    // between them passes through unchanged.
    QTest::newRow("U+FFFE and half a pair") << QChar(0xFFFE) + QStringLiteral("东") + QChar(0xDC00)
                                            << QByteArray("\xEF\xBF\xBD东\xEF\xBF\xBD");
}

// Compares the whole file for a one-row sheet: a UTF-8 byte order mark, the header line, then the
// record, both ended by CRLF. The expected record shows exportRow(1, 2, …) as "1(2)", and shows
// 6.3 written with two decimals as "6.30".
void TestSheetExport::csvBytes()
{
    QFETCH(QString, remark);
    QFETCH(QByteArray, field);
    const QVector<SheetRow> rows{
        exportRow(1, 2, "矩形桩 桩体积", remark, "2*0.5*0.6*(10+0.5)", "m³", 6.3)};
    const QByteArray expected = QByteArray("\xEF\xBB\xBF") +
                                "序号,项目,部位/备注,计算式,单位,工程量\r\n"
                                "1(2),矩形桩 桩体积," +
                                field + ",2*0.5*0.6*(10+0.5),m³,6.30\r\n";
    QCOMPARE(SheetExport::csv(rows), expected);
}

// A large export writes most fields without cleaning, guard or quotes after
// one scan: random texts of the characters that matter to any of the three
// must come out exactly as the long way writes them.
void TestSheetExport::csvFieldsAsTheLongWay()
{
    // The alphabet mixes ASCII and full-width digits and brackets, blanks, the letters of
    // true/false and E, separators, a quote, formula starters, an apostrophe, a percent sign, CJK,
    // a control character, a noncharacter and both surrogate halves. Random texts therefore hit
    // quoting, guarding and replacement together.
    const QVector<QChar> alphabet{
        '0',           '9',           QChar(0xFF11), '(',  ')',  QChar(0xFF08), QChar(0xFF09),
        ' ',           QChar(0x3000), 't',           'r',  'u',  'e',           'f',
        'a',           'l',           's',           'E',  '.',  ',',           ';',
        '"',           '=',           '+',           '-',  '@',  '\'',          '%',
        QChar(0x5E74), QChar(0x53F7), QChar(0x7BA1), '\t', '\n', QChar(1),      QChar(0xFFFE),
        QChar(0xD800), QChar(0xDC00)};
    // A fixed seed gives the same 20000 texts on every run, so any failure can be reproduced.
    QRandomGenerator random(34);
    const QByteArray head = "1(2),矩形桩 桩体积,";
    const QByteArray tail = ",2*0.5*0.6*(10+0.5),m³,6.30\r\n";
    for (int n = 0; n < 20000; ++n) {
        QString text;
        // bounded(9) yields lengths 0 to 8, so the empty text is among the cases.
        for (int length = int(random.bounded(9)); length > 0; --length)
            text += alphabet.at(int(random.bounded(alphabet.size())));
        const QByteArray csv = SheetExport::csv(
            {exportRow(1, 2, "矩形桩 桩体积", text, "2*0.5*0.6*(10+0.5)", "m³", 6.3)});
        // The alphabet holds no carriage return, so the first CRLF ends the header and everything
        // after it is the single record.
        const QByteArray line = csv.mid(csv.indexOf("\r\n") + 2);
        QVERIFY2(line.startsWith(head) && line.endsWith(tail), line.constData());
        // Cuts the field out between the constant head and tail by length, so commas inside the
        // field cannot mislead the split.
        const QByteArray field = line.mid(head.size(), line.size() - head.size() - tail.size());
        // The bytes from the whole-file writer must decode to exactly what csvField returns for
        // the same text.
        QCOMPARE(QString::fromUtf8(field), SheetExport::csvField(text));
    }
}

// Plain-text copy uses tabs and LF line ends with no byte order mark, but applies the same guard
// and quoting. The remark holding a tab and a line feed is quoted, and "-2+3" gains its
// apostrophe.
void TestSheetExport::tabSeparatedText()
{
    QVector<SheetRow> rows = sampleRows();
    rows[1].remark = QStringLiteral("跨\t两\n行");
    rows[2].remark = QStringLiteral("-2+3");
    QCOMPARE(SheetExport::tabSeparated(rows),
             QStringLiteral(
                 "序号\t项目\t部位/备注\t计算式\t单位\t工程量\n"
                 "1(1)\t管道刷油绝热 管道外表面积\t一层, 东侧\t3.1415926*0.219*100\tm²\t68.80\n"
                 "1(2)\t管道刷油绝热 绝热层体积\t\"跨\t两\n行\"\t"
                 "3.1415926*(0.219+1.033*0.05)*1.033*0.05*100\tm³\t4.39\n"
                 "2(1)\t矩形桩 桩体积\t'-2+3\t2*0.5*0.6*(10+0.5)\tm³\t1234.50\n"));
    // An empty row list still yields the header line.
    QCOMPARE(SheetExport::tabSeparated({}),
             QStringLiteral("序号\t项目\t部位/备注\t计算式\t单位\t工程量\n"));
}

// Each row puts a character the clipboard cannot carry into a different column: controls other
// than tab, LF and CR, a lone high surrogate, and U+FFFF.
void TestSheetExport::clipboardCarriesOnlyWhatItCanHold_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::newRow("项目 with a vertical tab") << int(SheetRow::Project) << "矩形桩 桩\v体积";
    QTest::newRow("remark with a bell") << int(SheetRow::Remark) << "东\a侧";
    QTest::newRow("remark with half a pair")
        << int(SheetRow::Remark) << QString::fromUtf16(u"东\xD840");
    QTest::newRow("计算式 with U+FFFF")
        << int(SheetRow::Formula) << QString::fromUtf16(u"2*3\xFFFF");
    QTest::newRow("unit with a backspace") << int(SheetRow::Unit) << "m\b³";
}

void TestSheetExport::clipboardCarriesOnlyWhatItCanHold()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    QVector<SheetRow> rows = sampleRows();
    SheetRow &row = rows[1];
    switch (column) {
    case SheetRow::Project:
        // The Project text is split at its first space into kindTitle and caption, so the bad
        // character ends up in whichever half holds it.
        row.kindTitle = text.section(QLatin1Char(' '), 0, 0);
        row.caption = text.section(QLatin1Char(' '), 1);
        break;
    case SheetRow::Remark:
        row.remark = text;
        break;
    case SheetRow::Formula:
        row.spreadsheetFormula = text;
        break;
    default:
        row.unit = text;
    }
    // The test owns the returned object, and QScopedPointer deletes it at the end of scope.
    const QScopedPointer<QMimeData> data(SheetExport::mimeData(rows));
    for (const QString &form : {data->text(), data->html()}) {
        // Walks UTF-16 units one by one. Below 0x20 only tab, LF and CR pass, and U+FFFE and
        // U+FFFF fail. A surrogate passes only as the high half of a valid pair, after which the
        // loop skips the low half.
        for (int i = 0; i < form.size(); ++i) {
            const char16_t u = form.at(i).unicode();
            const bool pair = i + 1 < form.size() && form.at(i).isHighSurrogate() &&
                              form.at(i + 1).isLowSurrogate();
            QVERIFY2((u >= 0x20 || u == '\t' || u == '\n' || u == '\r') && u != 0xFFFE &&
                         u != 0xFFFF && (!form.at(i).isSurrogate() || pair),
                     qPrintable(QStringLiteral("U+%1 at %2").arg(u, 4, 16).arg(i)));
            i += pair ? 1 : 0;
        }
        // Each form must also contain U+FFFD, which proves the bad character was replaced rather
        // than dropped.
        QVERIFY(form.contains(QChar(0xFFFD)));
    }
}

void TestSheetExport::htmlMarksTextCells()
{
    QVector<SheetRow> rows = sampleRows();
    rows[0].remark = QStringLiteral("=1+1 <b>&\n二行");
    const QString html = SheetExport::html(rows);
    // Opening tag expected on every text cell: class "t", x:str and an sdnum text format, so a
    // spreadsheet pasting the HTML keeps the cell as text.
    const QString text = QStringLiteral("<td class=\"t\" x:str sdnum=\"1033;0;@\">");
    QVERIFY(html.contains(QStringLiteral("charset=utf-8")));
    QVERIFY(html.contains(text + QStringLiteral("1(1)</td>")));
    // As typed: marked as text, it is never a formula, and escaped for HTML.
    QVERIFY2(
        html.contains(text + QStringLiteral("=1+1 &lt;b&gt;&amp;<br "
                                            "style=\"mso-data-placement:same-cell\">二行</td>")),
        qPrintable(html));
    QVERIFY(html.contains(text + QStringLiteral("说&quot;明&quot;</td>")));
    // Number cells carry the raw value 1234.5 in x:num and sdval, and show the two-decimal text
    // 1234.50, so they paste as numbers.
    QVERIFY(html.contains(
        QStringLiteral("<td class=\"n\" x:num=\"1234.5\" sdval=\"1234.5\" sdnum=\"1033;0;0.00\">"
                       "1234.50</td>")));
    // One <tr> for each row plus one for the header.
    QCOMPARE(html.count(QStringLiteral("<tr>")), rows.size() + 1);
}

// The clipboard object holds exactly the tabSeparated and html output of the same rows, under
// text/plain and text/html.
void TestSheetExport::mimeDataOffersBoth()
{
    const QScopedPointer<QMimeData> data(SheetExport::mimeData(sampleRows()));
    QCOMPARE(data->text(), SheetExport::tabSeparated(sampleRows()));
    QCOMPARE(data->html(), SheetExport::html(sampleRows()));
    QVERIFY(data->hasFormat(QStringLiteral("text/plain")));
    QVERIFY(data->hasFormat(QStringLiteral("text/html")));
}

// Older path-and-format overload. On success the file holds csv()'s bytes; a path beneath a.csv,
// which is now a file, must fail and fill error.
void TestSheetExport::oldWriteStillWorks()
{
    QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/a.csv");
    QString error;
    QVERIFY(SheetExport::write(sampleRows(), path, SheetExport::Format::Csv, &error));
    QCOMPARE(fileBytes(path), SheetExport::csv(sampleRows()));
    QVERIFY(!SheetExport::write(sampleRows(), path + "/x.csv", SheetExport::Format::Csv, &error));
    QVERIFY(!error.isEmpty());
}

QTEST_GUILESS_MAIN(TestSheetExport)
#include "tst_sheetexport.moc"
