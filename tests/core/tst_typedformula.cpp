/*
 * Tests TypedFormula::evaluate through QtTest data rows. Rows built by addValidRows feed two
 * tests. valid checks the value and the spreadsheet form. spreadsheetReadsAlike feeds that form
 * back in and demands the same double and the same form. invalid_data pairs refused texts with the
 * error position and message that invalid expects.
 */
#include "typedformula.h"

#include "calcconstants.h"

#include <QRegularExpression>
#include <QtTest>

#include <cmath>

// QtTest runs each private slot once per row added by the matching _data slot, so each test body
// handles a single row at a time.
class TestTypedFormula : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void valid_data();
    void valid();
    void spreadsheetReadsAlike_data();
    void spreadsheetReadsAlike();
    void invalid_data();
    void invalid();
};

namespace {

// Builds depth opening brackets, a 1 and depth closing brackets; nested(2) is "((1))". At MaxDepth
// it is the deepest nesting accepted, and at MaxDepth + 1 it is the first refused.
QString nested(int depth)
{
    return QString(depth, QLatin1Char('(')) + QLatin1Char('1') + QString(depth, QLatin1Char(')'));
}

// Exact rows spell out in C++ the very operations, in the very order, the
// text asks for; the others are the decimal result within 1e-12.
void addValidRows()
{
    // value is the expected double, exact chooses == over a relative tolerance, and spreadsheet is
    // the expected form in plain ASCII operators.
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("exact");
    QTest::addColumn<QString>("spreadsheet");

    // Traced: 3.14×0.36 = 1.1304, ×0.8 = 0.90432, ×12 = 10.85184, but the double products need not
    // land on the double nearest that decimal, hence the tolerance. The comment in 【】 leaves no
    // trace in the form.
    QTest::newRow("pile head") << QStringLiteral("3.14×0.6²×0.8【桩头】×12") << 10.85184 << false
                               << "3.14*0.6^2*0.8*12";
    // The expected value is the same C++ expression, evaluated left to right as the text is, so ==
    // can hold.
    QTest::newRow("wall less door") << QStringLiteral("(12.5+3.2)×0.24×2.8-1.5×2.1×0.24【扣门洞】")
                                    << (12.5 + 3.2) * 0.24 * 2.8 - 1.5 * 2.1 * 0.24 << true
                                    << "(12.5+3.2)*0.24*2.8-1.5*2.1*0.24";

    QTest::newRow("plus") << QStringLiteral("1.5+2") << 3.5 << true << "1.5+2";
    // Each full-width or alternate operator character maps to one ASCII operator in the form.
    QTest::newRow("full-width plus") << QStringLiteral("1.5＋2") << 3.5 << true << "1.5+2";
    QTest::newRow("hyphen") << QStringLiteral("5-2.5") << 2.5 << true << "5-2.5";
    QTest::newRow("minus sign") << QStringLiteral("5−2.5") << 2.5 << true << "5-2.5";
    QTest::newRow("full-width minus") << QStringLiteral("5－2.5") << 2.5 << true << "5-2.5";
    QTest::newRow("times sign") << QStringLiteral("2×3.5") << 7.0 << true << "2*3.5";
    QTest::newRow("small x") << QStringLiteral("2x3.5") << 7.0 << true << "2*3.5";
    QTest::newRow("capital X") << QStringLiteral("2X3.5") << 7.0 << true << "2*3.5";
    QTest::newRow("asterisk") << QStringLiteral("2*3.5") << 7.0 << true << "2*3.5";
    QTest::newRow("full-width asterisk") << QStringLiteral("2＊3.5") << 7.0 << true << "2*3.5";
    QTest::newRow("middle dot") << QStringLiteral("2·3.5") << 7.0 << true << "2*3.5";
    QTest::newRow("division sign") << QStringLiteral("7÷2") << 3.5 << true << "7/2";
    QTest::newRow("slash") << QStringLiteral("7/2") << 3.5 << true << "7/2";
    QTest::newRow("full-width slash") << QStringLiteral("7／2") << 3.5 << true << "7/2";
    QTest::newRow("caret") << QStringLiteral("2^10") << 1024.0 << true << "2^10";

    // Full-width digits and point become ASCII ones in the form, so 12.5 comes out the same as if
    // typed in ASCII.
    QTest::newRow("full-width digits and point")
        << QStringLiteral("１２．５×２") << 25.0 << true << "12.5*2";
    QTest::newRow("full-width brackets") << QStringLiteral("（1+2）×3") << 9.0 << true << "(1+2)*3";
    // A bracket may close in the other width or kind; square and curly brackets all become round
    // ones in the form.
    QTest::newRow("bracket closed in the other width")
        << QStringLiteral("（1+2)×［2］") << 6.0 << true << "(1+2)*(2)";
    QTest::newRow("three kinds of brackets")
        << QStringLiteral("{[(1+2)×3]-4}×2") << 10.0 << true << "(((1+2)*3)-4)*2";
    // Plain spaces, tabs and U+3000 are all skipped and never reach the form.
    QTest::newRow("blanks of both widths")
        << QStringLiteral(" 2\u3000× \t3 ") << 6.0 << true << "2*3";
    // Leading zeros are dropped from the form ("007" to "7", "00" to "0") but a trailing decimal
    // zero ("7.50") is kept.
    QTest::newRow("leading zeros") << QStringLiteral("007.50×00") << 0.0 << true << "7.50*0";
    QTest::newRow("zero point") << QStringLiteral("0.25+0") << 0.25 << true << "0.25+0";
    QTest::newRow("hundred nested brackets")
        << nested(TypedFormula::MaxDepth) << 1.0 << true << nested(TypedFormula::MaxDepth);

    // π evaluates to CalcPi and is written as CalcPiText; the rows below expect that text to be
    // 3.1415926.
    QTest::newRow("pi") << QStringLiteral("π") << CalcPi << true << CalcPiText;
    QTest::newRow("pile section") << QStringLiteral("π×0.6²/4") << CalcPi * std::pow(0.6, 2) / 4
                                  << true << "3.1415926*0.6^2/4";
    // A number, π or closing bracket followed by π or an opening bracket is an implied product,
    // written with an explicit * in the form.
    QTest::newRow("number before pi")
        << QStringLiteral("2 π") << 2 * CalcPi << true << "2*3.1415926";
    QTest::newRow("pi before pi") << QStringLiteral("ππ") << CalcPi * CalcPi << true
                                  << "3.1415926*3.1415926";
    QTest::newRow("number before bracket") << QStringLiteral("2(3+4)") << 14.0 << true << "2*(3+4)";
    QTest::newRow("brackets side by side")
        << QStringLiteral("(1+2)(3+4)") << 21.0 << true << "(1+2)*(3+4)";
    QTest::newRow("pi before squared bracket")
        << QStringLiteral("π(0.3)²") << CalcPi * std::pow(0.3, 2) << true << "3.1415926*(0.3)^2";
    QTest::newRow("square before bracket") << QStringLiteral("2²(3)") << 12.0 << true << "2^2*(3)";
    QTest::newRow("implicit product in turn")
        << QStringLiteral("0.1×3(10)") << 0.1 * 3 * 10 << true << "0.1*3*(10)";
    QTest::newRow("divisor in brackets")
        << QStringLiteral("1÷(2π)") << 1 / (2 * CalcPi) << true << "1/(2*3.1415926)";

    // Compared within the tolerance rather than bit for bit.
    QTest::newRow("square") << QStringLiteral("0.6²") << 0.36 << false << "0.6^2";
    QTest::newRow("cube") << QStringLiteral("1.5³") << 3.375 << true << "1.5^3";
    QTest::newRow("squared bracket") << QStringLiteral("(1+2)²") << 9.0 << true << "(1+2)^2";
    // Superscripts stack left to right, (2²)³ = 64, while a caret chain groups to the right, so
    // "2^3^2" below gives 2^9 = 512.
    QTest::newRow("square of a square") << QStringLiteral("2²³") << 64.0 << true << "(2^2)^3";
    QTest::newRow("power of a square") << QStringLiteral("3²^3") << 729.0 << true << "(3^2)^3";
    QTest::newRow("pi squared") << QStringLiteral("π²") << std::pow(CalcPi, 2) << true
                                << "3.1415926^2";
    QTest::newRow("caret right-associative")
        << QStringLiteral("2^3^2") << 512.0 << true << "2^(3^2)";
    QTest::newRow("square in exponent") << QStringLiteral("2^3²") << 512.0 << true << "2^(3^2)";
    // A leading minus binds more loosely than a power, -(2^2) = -4. The form brackets the power
    // because some spreadsheets apply the sign first and would give 4.
    QTest::newRow("minus before caret") << QStringLiteral("-2^2") << -4.0 << true << "-(2^2)";
    QTest::newRow("minus before square") << QStringLiteral("-2²") << -4.0 << true << "-(2^2)";
    QTest::newRow("minus before squared bracket")
        << QStringLiteral("-(2)²×3") << -12.0 << true << "-((2)^2)*3";
    QTest::newRow("minus inside squared bracket")
        << QStringLiteral("(-2)²") << 4.0 << true << "(-2)^2";
    QTest::newRow("negative base cubed") << QStringLiteral("(−2)^3") << -8.0 << true << "(-2)^3";
    // A sign after a caret becomes a bracketed exponent in the form: 2^(-2) = 0.25.
    QTest::newRow("negative exponent") << QStringLiteral("2^-2") << 0.25 << true << "2^(-2)";
    QTest::newRow("minus before caret in exponent")
        << QStringLiteral("2^-2^2") << 0.0625 << true << "2^(-(2^2))";
    QTest::newRow("power of a bracketed power")
        << QStringLiteral("(2^3)^2") << 64.0 << true << "(2^3)^2";

    // Each minus sign nests one level; plus signs add nothing to the form.
    QTest::newRow("two minus signs") << QStringLiteral("--2") << 2.0 << true << "-(-2)";
    QTest::newRow("plus signs dropped") << QStringLiteral("+2×+3") << 6.0 << true << "2*3";
    QTest::newRow("sign after times") << QStringLiteral("3×-2") << -6.0 << true << "3*(-2)";
    QTest::newRow("sign after minus") << QStringLiteral("5--2") << 7.0 << true << "5-(-2)";
    QTest::newRow("sign after bracket") << QStringLiteral("(-1.5+3)") << 1.5 << true << "(-1.5+3)";
    QTest::newRow("minus before bracket")
        << QStringLiteral("-(1+2)×2") << -6.0 << true << "-(1+2)*2";

    // Text in 【】, in ASCII quotes or in curly quotes is skipped entirely, even when it holds
    // operators, brackets or an opening quote.
    QTest::newRow("comment first") << QStringLiteral("【桩基】2×3") << 6.0 << true << "2*3";
    QTest::newRow("ASCII quotes") << QStringLiteral("2×\"长\"3") << 6.0 << true << "2*3";
    QTest::newRow("curly quotes") << QStringLiteral("2“宽”×3“高”") << 6.0 << true << "2*3";
    QTest::newRow("comment before square")
        << QStringLiteral("0.5【直径】²") << 0.25 << true << "0.5^2";
    QTest::newRow("comment before implicit bracket")
        << QStringLiteral("2【根】(3+4)") << 14.0 << true << "2*(3+4)";
    QTest::newRow("comment holding operators")
        << QStringLiteral("1+2【×3-(“】") << 3.0 << true << "1+2";
    QTest::newRow("comments side by side")
        << QStringLiteral("【甲】“乙”\"丙\"5") << 5.0 << true << "5";

    // A negative result is accepted as it stands; the comment has no effect on the sign.
    QTest::newRow("deduction") << QStringLiteral("1.5×2.1-4【扣】") << 1.5 * 2.1 - 4 << true
                               << "1.5*2.1-4";
    QTest::newRow("window deducted")
        << QStringLiteral("-1.5×2.1×0.24【扣窗】") << -1.5 * 2.1 * 0.24 << true << "-1.5*2.1*0.24";

    // Each differs in its last bits, or more, when grouped the other way.
    QTest::newRow("sum in turn") << QStringLiteral("0.1+0.2+0.3") << (0.1 + 0.2) + 0.3 << true
                                 << "0.1+0.2+0.3";
    // (0.1×3)×10 is 3.0000000000000004, while 0.1×(3×10) is exactly 3.
    QTest::newRow("product in turn")
        << QStringLiteral("0.1×3×10") << (0.1 * 3) * 10 << true << "0.1*3*10";
    QTest::newRow("quotients in turn") << QStringLiteral("8÷4÷2") << 1.0 << true << "8/4/2";
    QTest::newRow("differences in turn") << QStringLiteral("10-4-3") << 3.0 << true << "10-4-3";
    // In turn, 1e308×0.1 = 1e307 and ×10 = 1e308 stays finite. The invalid row "overflowing
    // product in turn" puts ×10 first and overflows there.
    QTest::newRow("large product in turn")
        << QStringLiteral("10^308×0.1×10") << std::pow(10.0, 308) * 0.1 * 10 << true
        << "10^308*0.1*10";
}

} // namespace

// Shares its rows with spreadsheetReadsAlike_data, so both tests cover the same inputs.
void TestTypedFormula::valid_data()
{
    addValidRows();
}

void TestTypedFormula::valid()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QFETCH(bool, exact);
    // On refusal the failure message shows the error text and its position.
    const TypedFormulaResult result = TypedFormula::evaluate(text);
    QVERIFY2(result.ok,
             qPrintable(QStringLiteral("%1 at %2").arg(result.error).arg(result.errorPosition)));
    // The tolerance is relative, 1e-12 × |value|, so it is zero for a zero value; every
    // zero-valued row is exact.
    if (exact)
        QVERIFY2(result.value == value, qPrintable(QString::number(result.value, 'g', 17)));
    else
        QVERIFY2(std::abs(result.value - value) <= 1e-12 * std::abs(value),
                 qPrintable(QString::number(result.value, 'g', 17)));
    // QTEST compares the form with the row's spreadsheet column.
    QTEST(result.spreadsheet, "spreadsheet");
}

void TestTypedFormula::spreadsheetReadsAlike_data()
{
    addValidRows();
}

// The spreadsheet form is itself a typed formula: read back, it must give the
// same double, so no bracket that held an operand together got lost, and it
// must be its own spreadsheet form, so none got added.
void TestTypedFormula::spreadsheetReadsAlike()
{
    QFETCH(QString, text);
    const TypedFormulaResult typed = TypedFormula::evaluate(text);
    QVERIFY(typed.ok);
    // The form may hold only ASCII digits, point, + - * / ^ and round brackets: no π, blanks,
    // comments or other bracket kinds. static compiles the pattern once for all rows.
    static const QRegularExpression plain(QStringLiteral("^[0-9.+\\-*/^()]+$"));
    QVERIFY2(plain.match(typed.spreadsheet).hasMatch(), qPrintable(typed.spreadsheet));
    const TypedFormulaResult again = TypedFormula::evaluate(typed.spreadsheet);
    QVERIFY2(again.ok, qPrintable(again.error));
    // Compared with ==, not a tolerance, since the form must describe the very same operations.
    QVERIFY2(again.value == typed.value, qPrintable(QString::number(again.value, 'g', 17)));
    QCOMPARE(again.spreadsheet, typed.spreadsheet);
}

void TestTypedFormula::invalid_data()
{
    QTest::addColumn<QString>("text");
    // position is the index in the text where evaluate reports the error; error is the exact
    // message expected.
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("error");

    const QString empty = QStringLiteral("计算式为空");
    const QString number = QStringLiteral("此处应为数字");
    const QString operatorMissing = QStringLiteral("缺少运算符");
    const QString unpaired = QStringLiteral("括号不配对");
    const QString divisor = QStringLiteral("除数为零");
    const QString range = QStringLiteral("计算结果超出范围");
    const QString unclosed = QStringLiteral("注释没有结束");
    const QString deep = QStringLiteral("括号或符号嵌套过深");

    // An empty text fails at 0. For blanks and comments only, the error sits at 9, the text's
    // length: space, 【注】 (3), U+3000, "x" (3), space.
    QTest::newRow("empty") << QString() << 0 << empty;
    QTest::newRow("blanks and comments only")
        << QStringLiteral(" 【注】\u3000\"x\" ") << 9 << empty;

    // An unknown character is reported at its own index and quoted in the message; "2@3" fails at
    // 1.
    QTest::newRow("at sign") << QStringLiteral("2@3") << 1 << QStringLiteral("无法识别的字符“@”");
    QTest::newRow("letter") << QStringLiteral("2×a") << 2 << QStringLiteral("无法识别的字符“a”");
    // The emoji is quoted whole; position 2 is the index of its first UTF-16 unit.
    QTest::newRow("character beyond 16 bits")
        << QStringLiteral("2×\U0001F600") << 2 << QStringLiteral("无法识别的字符“\U0001F600”");
    // A control character is named as U+ and its code rather than quoted raw.
    QTest::newRow("control character")
        << QStringLiteral("2\u0001") << 1 << QStringLiteral("无法识别的字符“U+0001”");
    QTest::newRow("stray comment closer")
        << QStringLiteral("2】") << 1 << QStringLiteral("无法识别的字符“】”");
    QTest::newRow("unknown in brackets")
        << QStringLiteral("(2;") << 2 << QStringLiteral("无法识别的字符“;”");

    // A missing number is reported where it should start: "2×" at 2 (the end), "2+【x】" at 5 (after
    // the comment), "2××3" at the second ×, "1+()" at the closing bracket.
    QTest::newRow("trailing operator") << QStringLiteral("2×") << 2 << number;
    QTest::newRow("trailing operator before comment") << QStringLiteral("2+【x】") << 5 << number;
    QTest::newRow("two operators") << QStringLiteral("2××3") << 2 << number;
    QTest::newRow("leading times") << QStringLiteral("×3") << 0 << number;
    QTest::newRow("sign alone") << QStringLiteral("-") << 1 << number;
    QTest::newRow("trailing caret") << QStringLiteral("2^") << 2 << number;
    QTest::newRow("square without base") << QStringLiteral("1+²") << 2 << number;
    QTest::newRow("empty brackets") << QStringLiteral("1+()") << 3 << number;

    // An unclosed bracket fails at the text's end (4). A wrong or stray closer fails at its own
    // index, as "[(1+2]" does at 5.
    QTest::newRow("missing closing bracket")
        << QStringLiteral("(1+2") << 4 << QStringLiteral("缺少右括号");
    QTest::newRow("missing inner closing bracket") << QStringLiteral("[(1+2]") << 5 << unpaired;
    QTest::newRow("round closed by square") << QStringLiteral("(1+2]") << 4 << unpaired;
    QTest::newRow("stray closing bracket") << QStringLiteral("1+2)") << 3 << unpaired;

    // Two operands side by side fail at the second: "12 8" at 3, "π2" at 1, "2²3" at 2. Implied
    // products allow only π or an opening bracket to follow.
    QTest::newRow("two numbers") << QStringLiteral("12 8") << 3 << operatorMissing;
    QTest::newRow("numbers around a comment")
        << QStringLiteral("12【根】8") << 5 << operatorMissing;
    QTest::newRow("number after bracket") << QStringLiteral("(1)2") << 3 << operatorMissing;
    QTest::newRow("number after pi") << QStringLiteral("π2") << 1 << operatorMissing;
    QTest::newRow("number after square") << QStringLiteral("2²3") << 2 << operatorMissing;
    QTest::newRow("number after product") << QStringLiteral("2×3 4") << 4 << operatorMissing;

    QTest::newRow("leading point")
        << QStringLiteral(".5") << 0 << QStringLiteral("小数点前应为数字");
    QTest::newRow("dangling point")
        << QStringLiteral("12.×2") << 2 << QStringLiteral("小数点后应为数字");
    QTest::newRow("two points") << QStringLiteral("1.2.3") << 3 << QStringLiteral("多余的小数点");
    // A 1 followed by 400 zeros is beyond the largest double and fails at the number's start.
    QTest::newRow("number beyond a double")
        << QLatin1Char('1') + QString(400, QLatin1Char('0')) << 0 << QStringLiteral("数字超出范围");

    // Division by zero is reported at the operator: "1+6/0" at 3, the slash. -0 counts as zero,
    // and 0^-1 fails at its caret.
    QTest::newRow("divisor zero") << QStringLiteral("1+6/0") << 3 << divisor;
    QTest::newRow("divisor computes to zero") << QStringLiteral("5÷(2-2)") << 1 << divisor;
    QTest::newRow("divisor negative zero") << QStringLiteral("5÷-0") << 1 << divisor;
    QTest::newRow("zero to a negative power") << QStringLiteral("0^-1") << 1 << divisor;
    QTest::newRow("zero to the zero")
        << QStringLiteral("2+0^0") << 3 << QStringLiteral("零的零次方无意义");
    // Position 4 is the caret: a negative base accepts only a whole exponent, and 1/3 is not one.
    QTest::newRow("root of a negative")
        << QStringLiteral("(-8)^(1/3)") << 4 << QStringLiteral("负数不能作非整数次方");

    // Overflow is reported at the operator whose result overflows. In "10^308×1.7+10^308×1.7" each
    // product, 1.7e308, is finite, and the sum fails at the + (10). In "(10^200)²" it fails at the
    // square (8).
    QTest::newRow("overflowing caret") << QStringLiteral("10^400") << 2 << range;
    QTest::newRow("overflowing square") << QStringLiteral("(10^200)²") << 8 << range;
    QTest::newRow("overflowing product in turn") << QStringLiteral("10^308×10×0.1") << 6 << range;
    QTest::newRow("overflowing sum") << QStringLiteral("10^308×1.7+10^308×1.7") << 10 << range;

    // An unclosed comment fails at its opener: "2×3【桩头" at 3, and "“长”2×“3" at 5, since the first
    // pair is closed. An ASCII quote never closes a curly one.
    QTest::newRow("open bracket comment") << QStringLiteral("2×3【桩头") << 3 << unclosed;
    QTest::newRow("open ASCII quote") << QStringLiteral("2×\"3") << 2 << unclosed;
    QTest::newRow("open curly quote") << QStringLiteral("“长”2×“3") << 5 << unclosed;
    QTest::newRow("curly quote closed by ASCII") << QStringLiteral("2“长\"") << 1 << unclosed;

    // After ÷ or ^ an implied product is refused, since "6÷2(1+2)" reads as 1 or as 9. It is
    // reported where the product would start: the π at 3 in "1÷2π", and the second bracket at 6 in
    // "-2^(3)(4)".
    QTest::newRow("implicit product after divisor")
        << QStringLiteral("1÷2π") << 3 << QStringLiteral("除号后不能省略乘号");
    QTest::newRow("bracket after divisor")
        << QStringLiteral("6÷2(1+2)") << 3 << QStringLiteral("除号后不能省略乘号");
    QTest::newRow("implicit product after caret")
        << QStringLiteral("2^3π") << 3 << QStringLiteral("乘方后不能省略乘号");
    QTest::newRow("bracket after signed caret")
        << QStringLiteral("-2^(3)(4)") << 6 << QStringLiteral("乘方后不能省略乘号");

    // Brackets and leading signs both count toward the depth limit. The first one past it, at
    // index MaxDepth, is reported, and 100000-long inputs fail there just as a short one does.
    QTest::newRow("brackets nested too deep")
        << nested(TypedFormula::MaxDepth + 1) << TypedFormula::MaxDepth << deep;
    QTest::newRow("hostile brackets")
        << QString(100000, QLatin1Char('(')) << TypedFormula::MaxDepth << deep;
    QTest::newRow("hostile signs")
        << QString(100000, QLatin1Char('-')) + QLatin1Char('1') << TypedFormula::MaxDepth << deep;
    // Carets stand at odd positions; the one past the limit is at 2×MaxDepth+1.
    QTest::newRow("hostile carets") << QStringLiteral("2^").repeated(100000) + QLatin1Char('2')
                                    << 2 * TypedFormula::MaxDepth + 1 << deep;
}

// Checks the refusal itself, then the position and the exact message.
void TestTypedFormula::invalid()
{
    QFETCH(QString, text);
    const TypedFormulaResult result = TypedFormula::evaluate(text);
    QVERIFY(!result.ok);
    QTEST(result.errorPosition, "position");
    QTEST(result.error, "error");
}

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication. The .moc include is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestTypedFormula)
#include "tst_typedformula.moc"
