/*
 * Tests the three text helpers behind the input fields. parseDecimalText accepts only ASCII digits
 * with at most one point, which must follow a digit. It refuses signs, exponents, blanks, "inf"
 * and non-ASCII digits, even those that look like ASCII ones. parseCountText accepts only unsigned
 * whole ASCII numbers of at most nine digits. millimetresToMetresText moves the point three places
 * in the text itself and drops trailing zeros, and the test checks the result names the same
 * number as the parsed value divided by 1000.
 */
#include "inputtext.h"

#include <QtTest>

class TestInputText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parseDecimal_data();
    void parseDecimal();
    void parseCount_data();
    void parseCount();
    void millimetresToMetres_data();
    void millimetresToMetres();
};

void TestInputText::parseDecimal_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("converts");
    QTest::addColumn<double>("value");

    QTest::newRow("whole") << "12" << true << 12.0;
    QTest::newRow("zero") << "0" << true << 0.0;
    QTest::newRow("two decimals") << "1234567.89" << true << 1234567.89;
    // A trailing point is accepted as the whole number, but a point with no digit before it, as in
    // ".5" or ".", is refused.
    QTest::newRow("dangling point") << "12." << true << 12.0;
    QTest::newRow("nine digits") << "999999999" << true << 999999999.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("bare point") << "." << false << 0.0;
    QTest::newRow("leading point") << ".5" << false << 0.0;
    QTest::newRow("two points") << "1.2.3" << false << 0.0;
    QTest::newRow("sign") << "-3" << false << 0.0;
    QTest::newRow("exponent") << "1e5" << false << 0.0;
    // A leading blank is refused rather than trimmed.
    QTest::newRow("blank") << " 1" << false << 0.0;
    QTest::newRow("infinity") << "inf" << false << 0.0;
    // A full-width digit after an ASCII point must fail, not be read as 5.5.
    QTest::newRow("full-width decimal") << QString::fromUtf8("5.５") << false << 0.0;
    QTest::newRow("Arabic-Indic decimal") << QString::fromUtf8("1.٥") << false << 0.0;
    QTest::newRow("Devanagari decimal") << QString::fromUtf8("0.५") << false << 0.0;
    QTest::newRow("full-width whole") << QString::fromUtf8("５") << false << 0.0;
}

void TestInputText::parseDecimal()
{
    QFETCH(QString, text);
    QFETCH(bool, converts);
    QFETCH(double, value);
    // An empty optional means refused; the value is compared only for texts that convert.
    const std::optional<double> parsed = parseDecimalText(text);
    QCOMPARE(parsed.has_value(), converts);
    if (converts)
        QCOMPARE(*parsed, value);
}

void TestInputText::parseCount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("converts");
    QTest::addColumn<int>("value");

    QTest::newRow("one") << "1" << true << 1;
    QTest::newRow("nine digits") << "999999999" << true << 999999999;
    // Ten digits are refused, so every accepted count stays below 1e9 and fits an int.
    QTest::newRow("ten digits") << "1000000000" << false << 0;
    QTest::newRow("decimal") << "1.5" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    // An explicit plus sign is refused just as a minus is.
    QTest::newRow("sign") << "+2" << false << 0;
    QTest::newRow("full-width") << QString::fromUtf8("２") << false << 0;
    QTest::newRow("Arabic-Indic") << QString::fromUtf8("٢") << false << 0;
}

void TestInputText::parseCount()
{
    QFETCH(QString, text);
    QFETCH(bool, converts);
    QFETCH(int, value);
    const std::optional<int> parsed = parseCountText(text);
    QCOMPARE(parsed.has_value(), converts);
    if (converts)
        QCOMPARE(*parsed, value);
}

void TestInputText::millimetresToMetres_data()
{
    QTest::addColumn<QString>("millimetres");
    QTest::addColumn<QString>("metres");

    // 219 mm becomes 0.219: the point moves three places left, padded with zeros as "8" → "0.008"
    // shows.
    QTest::newRow("three digits") << "219"
                                  << "0.219";
    QTest::newRow("one decimal") << "5.5"
                                 << "0.0055";
    QTest::newRow("two decimals") << "0.05"
                                  << "0.00005";
    // Zero stays "0", not "0.000".
    QTest::newRow("zero") << "0"
                          << "0";
    // "1000" gives "1" and "1200" gives "1.2": trailing zeros and a bare point are dropped.
    QTest::newRow("whole metre") << "1000"
                                 << "1";
    QTest::newRow("trailing zeros") << "1200"
                                    << "1.2";
    QTest::newRow("one digit") << "8"
                               << "0.008";
    QTest::newRow("two digits") << "50"
                                << "0.05";
    QTest::newRow("decimals zero") << "219.50"
                                   << "0.2195";
    QTest::newRow("dangling point") << "12."
                                    << "0.012";
    // The largest inputs keep every digit, where a round trip through double formatting could drop
    // some.
    QTest::newRow("largest whole") << "999999999"
                                   << "999999.999";
    QTest::newRow("largest decimals") << "1234567.89"
                                      << "1234.56789";
}

void TestInputText::millimetresToMetres()
{
    QFETCH(QString, millimetres);
    QFETCH(QString, metres);
    // Also compares the text, read as a double, with parsed millimetres divided by 1000, so the
    // displayed metres match the number the formula uses.
    QCOMPARE(millimetresToMetresText(millimetres), metres);
    // The text names the very number the formula uses.
    QCOMPARE(metres.toDouble(), *parseDecimalText(millimetres) / 1000.0);
}

QTEST_GUILESS_MAIN(TestInputText)
#include "tst_inputtext.moc"
