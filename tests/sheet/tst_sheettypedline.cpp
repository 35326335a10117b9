// A typed line of the 计算书: its calculation from the three texts, what it
// refuses and where, and the line kept, read back, edited, exported and
// added up in the store.

#include "calcconstants.h"
#include "sheet/export/sheetexport.h"
#include "sheet/model/sheetsummary.h"
#include "sheet/model/sheettypedline.h"
#include "sheet/store/sheetstore.h"
#include "sheetfixtures.h"

#include <QtTest>

#include <cmath>

namespace {

// Returns the first row of the item, or null. The pointer points into rows, so callers keep that
// vector alive in a local while they use it.
const SheetRow *rowOfItem(const QVector<SheetRow> &rows, qint64 itemId)
{
    for (const SheetRow &row : rows) {
        if (row.itemId == itemId)
            return &row;
    }
    return nullptr;
}

// π÷π×… is near 1 however long, while every π becomes nine characters in
// the spreadsheet's form.
QString longFormOfShortText()
{
    // 3300 repeats of four characters plus "1" give 13201 characters, under the 32767 limit. In
    // the spreadsheet form each repeat becomes "3.1415926/3.1415926*", 20 characters, so the whole
    // form runs to 66001.
    QString text;
    for (int i = 0; i < 3300; ++i)
        text += QStringLiteral("π÷π×");
    return text + QLatin1Char('1');
}

} // namespace

// Checks SheetTypedLine::calculation, which turns a typed name, unit and formula into a one-result
// Calculation of kind "typed-line". It then follows that line through SheetStore, SheetExport::csv
// and the totals.
class TestSheetTypedLine : public StoreTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void calculation_data();
    void calculation();
    void refusal_data();
    void refusal();
    void textsComeBack_data();
    void textsComeBack();
    void otherItemsAreNotTypedLines();
    void storedRowAndExport_data();
    void storedRowAndExport();
    void editedLineReplacesItsRow();
    void deductionAddsUpWithTheCalculatorsRows();
    void unitsAsABillWritesThem_data();
    void unitsAsABillWritesThem();
    void oneUnitWrittenTwoWaysTotalsOnce();
    void readableNotation_data();
    void readableNotation();
};

// The first three columns are what was typed, value and text the result, and spreadsheet the form
// written for a spreadsheet. The last four are the title and caption the name splits into, and the
// unit and formula as stored.
void TestSheetTypedLine::calculation_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("spreadsheet");
    QTest::addColumn<QString>("kindTitle");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("keptUnit");
    QTest::addColumn<QString>("keptFormula");

    // A name with one blank splits at it: "C30" becomes the title and "混凝土垫层" the caption. The 【】
    // comment stays in the stored formula but not in the spreadsheet form. The value 1.0368 shows
    // as 1.04.
    QTest::newRow("slab with a comment") << "C30 混凝土垫层"
                                         << "m³"
                                         << "3.6×2.4×0.12【垫层】" << 3.6 * 2.4 * 0.12 << "1.04"
                                         << "3.6*2.4*0.12"
                                         << "C30"
                                         << "混凝土垫层"
                                         << "m³"
                                         << "3.6×2.4×0.12【垫层】";
    // A name without a blank is all title with an empty caption. 15.7×0.24×2.8 = 10.5504, less
    // 0.756, gives 9.7944, shown as 9.79.
    QTest::newRow("wall less its door") << "砖墙"
                                        << "m³"
                                        << "(12.5+3.2)×0.24×2.8-1.5×2.1×0.24【扣门洞】"
                                        << (12.5 + 3.2) * 0.24 * 2.8 - 1.5 * 2.1 * 0.24 << "9.79"
                                        << "(12.5+3.2)*0.24*2.8-1.5*2.1*0.24"
                                        << "砖墙"
                                        << ""
                                        << "m³"
                                        << "(12.5+3.2)×0.24×2.8-1.5×2.1×0.24【扣门洞】";
    // π becomes 3.1415926 and ² becomes ^2 in the spreadsheet form. π×0.36÷4×0.8×12 ≈ 2.714, shown
    // as 2.71.
    QTest::newRow("pile heads with pi")
        << "桩头"
        << "m³"
        << "π×0.6²÷4×0.8×12" << CalcPi * std::pow(0.6, 2) / 4 * 0.8 * 12 << "2.71"
        << "3.1415926*0.6^2/4*0.8*12"
        << "桩头"
        << ""
        << "m³"
        << "π×0.6²÷4×0.8×12";
    // A leading minus is accepted, and "扣 门洞" splits at its blank into title and caption.
    QTest::newRow("deduction") << "扣 门洞"
                               << "m²"
                               << "-1.5×2.1×2" << -1.5 * 2.1 * 2 << "-6.30"
                               << "-1.5*2.1*2"
                               << "扣"
                               << "门洞"
                               << "m²"
                               << "-1.5×2.1×2";
    // Full-width digits, point and brackets evaluate like ASCII, (1.5+2)×3 = 10.5. Only the
    // spreadsheet form turns ASCII; the stored formula keeps what was typed.
    QTest::newRow("full-width digits and brackets") << "钢筋"
                                                    << "t"
                                                    << "（１．５＋２）×３" << 10.5 << "10.50"
                                                    << "(1.5+2)*3"
                                                    << "钢筋"
                                                    << ""
                                                    << "t"
                                                    << "（１．５＋２）×３";
    QTest::newRow("no unit") << "零星用工"
                             << ""
                             << "12" << 12.0 << "12.00"
                             << "12"
                             << "零星用工"
                             << ""
                             << ""
                             << "12";
    // Name, unit and formula are all trimmed before use.
    QTest::newRow("blanks around the texts dropped") << "  垫层  "
                                                     << " m² "
                                                     << "  2×3  " << 6.0 << "6.00"
                                                     << "2*3"
                                                     << "垫层"
                                                     << ""
                                                     << "m²"
                                                     << "2×3";
    // Double-quoted text counts as a comment like 【】: it is dropped from the spreadsheet form but
    // kept in the stored formula.
    QTest::newRow("quoted comment kept as typed") << "栏杆"
                                                  << "m"
                                                  << "2×3\"东侧\"" << 6.0 << "6.00"
                                                  << "2*3"
                                                  << "栏杆"
                                                  << ""
                                                  << "m"
                                                  << "2×3\"东侧\"";
    // A bracketed unit, a trailing colon or two blanks each keep the name whole as the title. The
    // first also shows a typed "m³" kept as is.
    QTest::newRow("a unit in brackets keeps the name whole") << "垫层 (m3)"
                                                             << "m³"
                                                             << "1" << 1.0 << "1.00"
                                                             << "1"
                                                             << "垫层 (m3)"
                                                             << ""
                                                             << "m³"
                                                             << "1";
    QTest::newRow("a colon at the end keeps the name whole") << "垫层 面积："
                                                             << "m²"
                                                             << "1" << 1.0 << "1.00"
                                                             << "1"
                                                             << "垫层 面积："
                                                             << ""
                                                             << "m²"
                                                             << "1";
    QTest::newRow("two blanks keep the name whole") << "A  B"
                                                    << "项"
                                                    << "1" << 1.0 << "1.00"
                                                    << "1"
                                                    << "A  B"
                                                    << ""
                                                    << "项"
                                                    << "1";
    // A negative that rounds to zero shows as "0.00", not "-0.00".
    QTest::newRow("rounds to zero from below") << "调整"
                                               << "m"
                                               << "-0.001" << -0.001 << "0.00"
                                               << "-0.001"
                                               << "调整"
                                               << ""
                                               << "m"
                                               << "-0.001";
}

void TestSheetTypedLine::calculation()
{
    QFETCH(QString, name);
    QFETCH(QString, unit);
    QFETCH(QString, formula);
    QFETCH(double, value);
    QFETCH(QString, text);
    QFETCH(QString, spreadsheet);
    QFETCH(QString, kindTitle);
    QFETCH(QString, caption);
    QFETCH(QString, keptUnit);
    QFETCH(QString, keptFormula);

    // Seeded with stale values, so a success has to reset them: error to empty and position to -1.
    QString error = QStringLiteral("stale");
    int position = 7;
    const Calculation c = SheetTypedLine::calculation(name, unit, formula, &error, &position);
    QCOMPARE(error, QString());
    QCOMPARE(position, -1);
    QVERIFY(SheetTypedLine::isTypedLine(c));
    QCOMPARE(c.kindId, QStringLiteral("typed-line"));
    QCOMPARE(c.kindTitle, kindTitle);
    // A typed line keeps its formula as the single input 计算式; symbolic and substituted both repeat
    // it.
    QCOMPARE(c.inputSymbols, QStringList{QStringLiteral("计算式")});
    QCOMPARE(c.inputTexts, QStringList{keptFormula});
    QCOMPARE(int(c.results.size()), 1);
    const ResultLine &line = c.results.front();
    QCOMPARE(line.caption, caption);
    QCOMPARE(line.unit, keptUnit);
    // Compared within 1e-12 because the parser and this test's expression may differ in the last
    // bits. On failure the value is printed with 17 digits.
    QVERIFY2(std::abs(line.value - value) < 1e-12,
             qPrintable(QString::number(line.value, 'g', 17)));
    QCOMPARE(line.text, text);
    QCOMPARE(line.symbolic, keptFormula);
    QCOMPARE(line.substituted, keptFormula);
    QCOMPARE(line.spreadsheet, spreadsheet);
}

void TestSheetTypedLine::refusal_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("error");
    // position is the character index the error points at, or -1 when the error concerns the name
    // or unit. "3×4#5" points at the '#' at index 3; "(1+2" points at 4, its length.
    QTest::addColumn<int>("position");

    QTest::newRow("no name") << ""
                             << "m"
                             << "1+1"
                             << "请填写项目名称" << -1;
    QTest::newRow("name of blanks") << " 　 "
                                    << "m"
                                    << "1+1"
                                    << "请填写项目名称" << -1;
    // 101 characters, one over the 100 allowed.
    QTest::newRow("name too long") << QString(101, QChar(0x5899)) << "m"
                                   << "1"
                                   << "项目名称最多 100 个字符" << -1;
    // Exactly 100 characters once the blanks around are trimmed, so the name passes and the error
    // falls on the formula's '#' at index 1.
    QTest::newRow("name at the limit with blanks around")
        << "  " + QString(100, QChar(0x5899)) + "  "
        << "m"
        << "1#"
        << "无法识别的字符“#”" << 1;
    QTest::newRow("tab in the name") << "垫\t层"
                                     << "m"
                                     << "1"
                                     << "项目名称含有控制字符 U+0009，不能保存" << -1;
    // 21 characters, one over the 20 allowed for a unit.
    QTest::newRow("unit too long") << "垫层" << QString(21, QLatin1Char('m')) << "1"
                                   << "单位最多 20 个字符" << -1;
    QTest::newRow("control character in the unit") << "垫层"
                                                   << "m\x01"
                                                   << "1"
                                                   << "单位含有控制字符 U+0001，不能保存" << -1;
    // The name is checked before the formula, so its error wins even though "#" would also be
    // refused.
    QTest::newRow("name refused before the formula") << ""
                                                     << "m"
                                                     << "1#"
                                                     << "请填写项目名称" << -1;
    QTest::newRow("unknown character") << "垫层"
                                       << "m"
                                       << "3×4#5"
                                       << "无法识别的字符“#”" << 3;
    QTest::newRow("bracket not closed") << "垫层"
                                        << "m"
                                        << "(1+2"
                                        << "缺少右括号" << 4;
    QTest::newRow("empty formula") << "垫层"
                                   << "m"
                                   << ""
                                   << "计算式为空" << 0;
    // A formula of blanks points past them, at index 3, its length.
    QTest::newRow("blank formula") << "垫层"
                                   << "m"
                                   << "   "
                                   << "计算式为空" << 3;
    // Points at the ÷, index 1.
    QTest::newRow("division by zero") << "垫层"
                                      << "m"
                                      << "1÷0"
                                      << "除数为零" << 1;
    QTest::newRow("control character in a comment") << "垫层"
                                                    << "m"
                                                    << "1【a\x01】"
                                                    << "计算式含有控制字符 U+0001，不能保存" << 3;
    QTest::newRow("half a surrogate pair in a comment")
        << "垫层"
        << "m" << QStringLiteral("2【") + QChar(0xD800) + QStringLiteral("】")
        << "计算式含有半个代理对 U+D800，不能保存" << 2;
    // 32768 characters point at index 32767, the first character past the limit.
    QTest::newRow("longer than a cell")
        << "垫层"
        << "m" << QString(32768, QLatin1Char('1')) << "计算式最多 32767 个字符" << 32767;
    const QString longForm = longFormOfShortText();
    // The typed text fits, but its spreadsheet form does not, and the error points at the text's
    // end.
    QTest::newRow("spreadsheet form longer than a cell")
        << "垫层"
        << "m" << longForm << "计算式展开后超过一个单元格能放的 32767 个字符"
        << int(longForm.size());
}

void TestSheetTypedLine::refusal()
{
    QFETCH(QString, name);
    QFETCH(QString, unit);
    QFETCH(QString, formula);
    QFETCH(QString, error);
    QFETCH(int, position);

    QString said;
    // Seeded with -2, so neither -1 nor 0 can pass by accident.
    int at = -2;
    const Calculation c = SheetTypedLine::calculation(name, unit, formula, &said, &at);
    QCOMPARE(said, error);
    QCOMPARE(at, position);
    QVERIFY(c.results.empty());
    QVERIFY(c.kindId.isEmpty());
    // The same refusal without anyone asking for it.
    QVERIFY(SheetTypedLine::calculation(name, unit, formula).results.empty());
}

void TestSheetTypedLine::textsComeBack_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("keptName");
    QTest::addColumn<QString>("keptFormula");

    // texts() rebuilds the name by joining title and caption. The kept name differs from the typed
    // one only by trimming.
    QTest::newRow("name with a blank") << "C30 混凝土垫层"
                                       << "m³"
                                       << "3.6×2.4×0.12【垫层】"
                                       << "C30 混凝土垫层"
                                       << "3.6×2.4×0.12【垫层】";
    QTest::newRow("name with a bracketed unit") << "垫层 (m3)"
                                                << "m³"
                                                << "1"
                                                << "垫层 (m3)"
                                                << "1";
    QTest::newRow("name without a blank, no unit") << "零星用工"
                                                   << ""
                                                   << "-2.5【扣】"
                                                   << "零星用工"
                                                   << "-2.5【扣】";
    QTest::newRow("blanks around") << " 栏杆 扶手 "
                                   << "m"
                                   << " 12.5 "
                                   << "栏杆 扶手"
                                   << "12.5";
}

void TestSheetTypedLine::textsComeBack()
{
    QFETCH(QString, name);
    QFETCH(QString, unit);
    QFETCH(QString, formula);
    QFETCH(QString, keptName);
    QFETCH(QString, keptFormula);

    const Calculation c = SheetTypedLine::calculation(name, unit, formula);
    SheetStore store(databasePath());
    store.open();
    // addItem takes a section and returns a positive id; on failure lastError says why.
    const qint64 id = store.addItem(c, store.currentSection());
    QVERIFY2(id > 0, qPrintable(store.lastError()));
    const SheetItem item = store.item(id);
    QVERIFY(SheetTypedLine::isTypedLine(item));
    const SheetTypedLine::Texts texts = SheetTypedLine::texts(item);
    QCOMPARE(texts.name, keptName);
    // These units stay as typed apart from trimming.
    QCOMPARE(texts.unit, unit.trimmed());
    QCOMPARE(texts.formula, keptFormula);
}

// An item from a calculator is not a typed line, and texts() gives three empty strings for it.
void TestSheetTypedLine::otherItemsAreNotTypedLines()
{
    SheetStore store(databasePath());
    store.open();
    const qint64 id = store.addItem(pileCalculation(), store.currentSection());
    QVERIFY(id > 0);
    const SheetItem item = store.item(id);
    QVERIFY(!SheetTypedLine::isTypedLine(item));
    QVERIFY(!SheetTypedLine::isTypedLine(pileCalculation()));
    const SheetTypedLine::Texts texts = SheetTypedLine::texts(item);
    QCOMPARE(texts.name, QString());
    QCOMPARE(texts.unit, QString());
    QCOMPARE(texts.formula, QString());
}

void TestSheetTypedLine::storedRowAndExport_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("quantity");
    // csvTail holds the last three fields and the CRLF that ends each CSV record.
    QTest::addColumn<QByteArray>("csvTail"); // 计算式, 单位 and 工程量 as the CSV writes them

    QTest::newRow("slab") << "C30 混凝土垫层"
                          << "m³"
                          << "3.6×2.4×0.12【垫层】"
                          << "1.04" << QByteArray(",3.6*2.4*0.12,m³,1.04\r\n");
    QTest::newRow("name without a blank")
        << "砖墙"
        << "m³"
        << "(12.5+3.2)×0.24×2.8"
        << "10.55" << QByteArray(",(12.5+3.2)*0.24*2.8,m³,10.55\r\n");
    // A leading minus is guarded as every row's 计算式 is.
    QTest::newRow("deduction") << "扣 门洞"
                               << "m²"
                               << "-1.5×2.1×2"
                               << "-6.30" << QByteArray(",'-1.5*2.1*2,m²,-6.30\r\n");
    QTest::newRow("quoted comment") << "栏杆"
                                    << "m"
                                    << "2×3\"东侧\""
                                    << "6.00" << QByteArray(",2*3,m,6.00\r\n");
    // So is one a spreadsheet would read as a date.
    QTest::newRow("no unit, reads as a date") << "零星用工"
                                              << ""
                                              << "12÷4"
                                              << "3.00" << QByteArray(",'12/4,,3.00\r\n");
}

void TestSheetTypedLine::storedRowAndExport()
{
    QFETCH(QString, name);
    QFETCH(QString, unit);
    QFETCH(QString, formula);
    QFETCH(QString, quantity);
    QFETCH(QByteArray, csvTail);

    SheetStore store(databasePath());
    store.open();
    // The pile goes in first, so the typed line is item 2 and its single row is numbered "2(1)".
    const qint64 pile = store.addItem(pileCalculation(), store.currentSection());
    const qint64 id =
        store.addItem(SheetTypedLine::calculation(name, unit, formula), store.currentSection());
    QVERIFY2(pile > 0 && id > 0, qPrintable(store.lastError()));

    const QVector<SheetRow> rows = store.rows();
    const SheetRow *row = rowOfItem(rows, id);
    QVERIFY(row);
    QCOMPARE(row->number(), QStringLiteral("2(1)"));
    // project() joins with a blank, which a name without one gets at its end.
    QCOMPARE(row->project().trimmed(), name);
    QCOMPARE(row->formula, formula);
    QCOMPARE(row->unit, unit);
    QCOMPARE(row->quantity, quantity);

    const QByteArray csv = SheetExport::csv(rows);
    const QList<QByteArray> lines = csv.split('\n');
    QByteArray typedLine;
    for (const QByteArray &line : lines) {
        // The record is found by its leading number. The '\n' dropped by split is added back so
        // the "\r\n" tail matches.
        if (line.startsWith("2(1),"))
            typedLine = line + '\n';
    }
    QVERIFY2(typedLine.endsWith(csvTail), typedLine.constData());
    // The calculators' rows carry their spreadsheet form the same way.
    QVERIFY(csv.contains(",矩形桩 桩长度,,2*(10+0.5),m,21.00\r\n"));
}

void TestSheetTypedLine::editedLineReplacesItsRow()
{
    SheetStore store(databasePath());
    store.open();
    // The third argument gives the item a remark, which replaceItem has to keep.
    const qint64 id = store.addItem(SheetTypedLine::calculation("垫层", "m³", "3.6×2.4×0.12"),
                                    store.currentSection(), QStringLiteral("一层"));
    QVERIFY(id > 0);
    const SheetTypedLine::Texts before = SheetTypedLine::texts(store.item(id));
    // replaceItem keeps the id and remark and swaps in the new calculation. 1.0368 - 1 = 0.0368,
    // shown as 0.04, and only the new row remains.
    QVERIFY(store.replaceItem(
        id, SheetTypedLine::calculation(before.name + QStringLiteral(" 找平"), QStringLiteral("m²"),
                                        before.formula + QStringLiteral("-1"))));
    const SheetItem item = store.item(id);
    QCOMPARE(item.remark, QStringLiteral("一层"));
    const SheetTypedLine::Texts after = SheetTypedLine::texts(item);
    QCOMPARE(after.name, QStringLiteral("垫层 找平"));
    QCOMPARE(after.unit, QStringLiteral("m²"));
    QCOMPARE(after.formula, QStringLiteral("3.6×2.4×0.12-1"));
    const QVector<SheetRow> rows = store.rows();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.at(0).project(), QStringLiteral("垫层 找平"));
    QCOMPARE(rows.at(0).quantity, QStringLiteral("0.04"));
    QCOMPARE(rows.at(0).spreadsheetFormula, QStringLiteral("3.6*2.4*0.12-1"));
}

void TestSheetTypedLine::deductionAddsUpWithTheCalculatorsRows()
{
    SheetStore store(databasePath());
    store.open();
    QVERIFY(store.addItem(pileCalculation(), store.currentSection()) > 0);
    // Named exactly like the pile's row 矩形桩 桩体积, the typed line joins its total: 6.3 - 1.5 = 4.8
    // over 2 rows.
    QVERIFY(store.addItem(SheetTypedLine::calculation("矩形桩 桩体积", "m³", "-1.5【扣 承台】"),
                          store.currentSection()) > 0);
    // store.totals and sheetTotals over the rows have to agree entry by entry, in the same order.
    const QVector<SheetTotal> fromStore = store.totals(store.currentProject());
    const QVector<SheetTotal> fromRows = sheetTotals(store.rows());
    QCOMPARE(fromStore.size(), fromRows.size());
    bool found = false;
    for (int i = 0; i < fromStore.size(); ++i) {
        QCOMPARE(fromStore.at(i).project, fromRows.at(i).project);
        QCOMPARE(fromStore.at(i).total, fromRows.at(i).total);
        if (fromStore.at(i).project == QStringLiteral("矩形桩 桩体积")) {
            found = true;
            QCOMPARE(fromStore.at(i).unit, QStringLiteral("m³"));
            QCOMPARE(fromStore.at(i).total, 6.3 - 1.5);
            QCOMPARE(fromStore.at(i).rowCount, 2);
        }
    }
    QVERIFY(found);
}

void TestSheetTypedLine::unitsAsABillWritesThem_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    // Spellings of cubic, square and linear metres become m³, m² and m; " m3 " is trimmed first.
    // Other units, and compound ones such as m3/h, stay as typed.
    const QList<QPair<const char *, const char *>> rows{
        {"m3", "m³"},     {"M3", "m³"},     {" m3 ", "m³"},
        {"m^3", "m³"},    {"立方米", "m³"}, {"立方", "m³"},
        {"M³", "m³"},     {"m2", "m²"},     {"M2", "m²"},
        {"平方米", "m²"}, {"平方", "m²"},   {"M²", "m²"},
        {"米", "m"},      {"M", "m"},       {"m", "m"},
        {"m³", "m³"},     {"个", "个"},     {"t", "t"},
        {"kg", "kg"},     {"m3/h", "m3/h"}, {"立方米/小时", "立方米/小时"},
        {"", ""}};
    for (const auto &[typed, kept] : rows)
        QTest::addRow("\"%s\"", typed) << QString::fromUtf8(typed) << QString::fromUtf8(kept);
}

void TestSheetTypedLine::unitsAsABillWritesThem()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    const Calculation calculation = SheetTypedLine::calculation("C30混凝土承台", typed, "1.2*3");
    QCOMPARE(calculation.results.size(), size_t(1));
    QCOMPARE(calculation.results.front().unit, kept);
}

// A 计算书 of an earlier version keeps units as they were typed: "m3" and
// "m³" of one 项目 are one line of the 汇总, shown as a bill writes it.
void TestSheetTypedLine::oneUnitWrittenTwoWaysTotalsOnce()
{
    SheetStore store(databasePath());
    store.open();
    Calculation typedEarlier = SheetTypedLine::calculation("C30混凝土承台", "m³", "41.47");
    // calculation() would store m³, so the unit is overwritten with "m3" to match what an earlier
    // version stored.
    typedEarlier.results.front().unit = QStringLiteral("m3");
    QVERIFY(store.addItem(typedEarlier, store.currentSection()) > 0);
    QVERIFY(store.addItem(SheetTypedLine::calculation("C30混凝土承台", "m³", "13.82"),
                          store.currentSection()) > 0);
    const QVector<SheetRow> rows = store.rows();
    QCOMPARE(rows.size(), 2);
    for (const SheetRow &row : rows)
        QCOMPARE(row.unit, QStringLiteral("m³"));
    // Both ways of totalling are checked: the store's own and sheetTotals over the rows.
    for (const QVector<SheetTotal> &totals :
         {store.totals(store.currentProject()), sheetTotals(rows)}) {
        QCOMPARE(totals.size(), 1);
        QCOMPARE(totals.front().unit, QStringLiteral("m³"));
        QCOMPARE(totals.front().total, 41.47 + 13.82);
        QCOMPARE(totals.front().rowCount, 2);
    }
}

void TestSheetTypedLine::readableNotation_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // readable turns *, /, x, X and the full-width ＊ and ／ into × and ÷. A middle dot is left
    // alone, and so is text inside 【】, "..." or “...”, including an unclosed 【 that runs to the
    // end.
    QTest::newRow("star and slash") << "3.6*2.4/2"
                                    << "3.6×2.4÷2";
    QTest::newRow("letter x") << "2x3X4"
                              << "2×3×4";
    QTest::newRow("full width") << "２＊３／４"
                                << "２×３÷４";
    QTest::newRow("already in notation") << "3.6×2.4÷2"
                                         << "3.6×2.4÷2";
    QTest::newRow("middle dot kept") << "1.033·0.05*2"
                                     << "1.033·0.05×2";
    QTest::newRow("comments as typed") << "2*3【a/b*c】*\"x/y\"/“m*n”"
                                       << "2×3【a/b*c】×\"x/y\"÷“m*n”";
    QTest::newRow("unclosed comment") << "2*3【a*b"
                                      << "2×3【a*b";
}

// The printout and the window write one notation; the line is kept, and
// edited, as it was typed.
void TestSheetTypedLine::readableNotation()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QCOMPARE(SheetTypedLine::readable(typed), shown);

    SheetStore store(databasePath());
    store.open();
    const Calculation line =
        SheetTypedLine::calculation(QStringLiteral("垫层"), QStringLiteral("m³"), typed);
    // A formula that calculation refuses has no row, so only readable is checked for it.
    if (line.results.empty())
        return; // what the formula's reader refuses is shown nowhere
    const qint64 id = store.addItem(line, store.currentSection());
    QVERIFY2(id > 0, qPrintable(store.lastError()));
    const QVector<SheetRow> rows = store.rows();
    const SheetRow *row = rowOfItem(rows, id);
    QVERIFY(row);
    // The row shows the readable form, while texts() still returns the formula as typed.
    QCOMPARE(row->formula, shown);
    QCOMPARE(SheetTypedLine::texts(store.item(id)).formula, typed);
}

QTEST_GUILESS_MAIN(TestSheetTypedLine)
#include "tst_sheettypedline.moc"
