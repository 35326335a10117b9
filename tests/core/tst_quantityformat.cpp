// The figures as a checker with a calculator or a spreadsheet shows them:
// 四舍五入 of the decimal the formula means, two decimals, never "-0.00".

#include "quantityformat.h"

#include <QtTest>

#include <cmath>
#include <limits>

class TestQuantityFormat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundsAsTheCodeRounds_data();
    void roundsAsTheCodeRounds();
};

void TestQuantityFormat::roundsAsTheCodeRounds_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    // Half a hundredth whose double lies just below it.
    QTest::newRow("0.075") << 0.075 << "0.08";
    QTest::newRow("rectangular section 0.25 x 0.3") << 0.25 * 0.3 << "0.08";
    QTest::newRow("2.695") << 2.695 << "2.70";
    QTest::newRow("22 x 0.35 x 0.35") << 22 * 0.35 * 0.35 << "2.70";
    QTest::newRow("1.005") << 1.005 << "1.01";
    QTest::newRow("0.005") << 0.005 << "0.01";
    QTest::newRow("a carry into the units") << 9.995 << "10.00";
    QTest::newRow("negative half, away from zero") << -2.695 << "-2.70";
    QTest::newRow("deduction of a half") << -0.075 << "-0.08";
    // Whose double lies just above: as before.
    QTest::newRow("0.125") << 0.125 << "0.13";
    QTest::newRow("1.015") << 1.015 << "1.02";
    // Nothing near a half: as before.
    QTest::newRow("4.39") << 4.39 << "4.39";
    QTest::newRow("pipe outer area") << 3.1415926 * 0.219 * 100 << "68.80";
    QTest::newRow("just under a half") << 0.00499999 << "0.00";
    QTest::newRow("zero") << 0.0 << "0.00";
    QTest::newRow("negative zero") << -0.0 << "0.00";
    QTest::newRow("a negative that rounds to zero") << -0.004 << "0.00";
    QTest::newRow("below the thousandths") << 1e-300 << "0.00";
    QTest::newRow("a whole number") << 12.0 << "12.00";
    // Fifteen digits reach the hundredths only below 1e13.
    QTest::newRow("twelve digits and a half") << 123456789012.345 << "123456789012.35";
    QTest::newRow("just under the limit") << 9999999999999.99 << "9999999999999.99";
    QTest::newRow("at the limit: the double's own value") << 1e13 << "10000000000000.00";
    QTest::newRow("beyond: the double's own value") << 12345678901234.565 << "12345678901234.56";
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "inf";
}

void TestQuantityFormat::roundsAsTheCodeRounds()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(formatQuantity(value), text);
}

QTEST_MAIN(TestQuantityFormat)
#include "tst_quantityformat.moc"
