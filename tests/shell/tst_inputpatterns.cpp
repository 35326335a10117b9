/*
 * Data-driven checks on the text patterns that numeric input fields use, on the length of the long
 * style literals, and on how the field set-up helpers configure a line edit. validate_data lists a
 * pattern, a text and the expected validator state. validate builds a validator from the pattern
 * through createPatternValidator, checks it, and then proves that any accepted text also converts
 * to a number. styleTextsAreIntact compares each literal's length with a fixed count. fieldSetUp
 * checks the properties that setUpField and setUpResultField leave on fresh line edits.
 */
#include "fieldsetup.h"
#include "inputpatterns.h"
#include "style.h"

#include <QLineEdit>
#include <QRegExpValidator>
#include <QtTest>

// A QValidator::State value can only travel in a QTest data column once it is registered as a
// metatype.
Q_DECLARE_METATYPE(QValidator::State)

class TestInputPatterns : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void validate_data();
    void validate();
    void styleTextsAreIntact_data();
    void styleTextsAreIntact();
    void fieldSetUp();
};

void TestInputPatterns::validate_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QValidator::State>("state");

    // Both patterns are copied into QStrings so that every row streams the same column type.
    const QString dec = DecimalInputPattern;
    const QString cnt = CountInputPattern;
    // Intermediate is what the rows expect for text that can still grow into an accepted value,
    // such as an empty field or a trailing point.
    const auto Ok = QValidator::Acceptable;
    const auto Partial = QValidator::Intermediate;
    const auto No = QValidator::Invalid;

    QTest::newRow("dec empty") << dec << "" << Partial;
    QTest::newRow("dec 0") << dec << "0" << Ok;
    QTest::newRow("dec 12") << dec << "12" << Ok;
    // Nine digits is the most the whole part may have; the ten-digit row below is refused.
    QTest::newRow("dec nine digits") << dec << "999999999" << Ok;
    QTest::newRow("dec 0.5") << dec << "0.5" << Ok;
    QTest::newRow("dec 12.5") << dec << "12.5" << Ok;
    QTest::newRow("dec 12.25") << dec << "12.25" << Ok;
    // The nine-digit limit counts digits on both sides of the point together: 7 + 2 and 8 + 1 both
    // make nine and pass, while 8 + 2 in the row further down makes ten and is refused.
    QTest::newRow("dec seven digits two decimals") << dec << "1234567.89" << Ok;
    QTest::newRow("dec eight digits one decimal") << dec << "12345678.9" << Ok;
    // A trailing point is only Intermediate, because the decimals may still be typed.
    QTest::newRow("dec trailing point") << dec << "12." << Partial;
    // A leading zero is refused unless the zero stands alone, as in "0" or "0.5".
    QTest::newRow("dec leading zero") << dec << "01" << No;
    QTest::newRow("dec bare point") << dec << ".5" << No;
    QTest::newRow("dec three decimals") << dec << "1.234" << No;
    QTest::newRow("dec sign") << dec << "-3" << No;
    QTest::newRow("dec exponent") << dec << "1e5" << No;
    QTest::newRow("dec ten digits") << dec << "1234567890" << No;
    QTest::newRow("dec eight digits two decimals") << dec << "12345678.91" << No;
    // Nine digits and a point is Invalid rather than Intermediate, because any decimal typed after
    // it would make ten digits.
    QTest::newRow("dec nine digits and point") << dec << "123456789." << No;
    QTest::newRow("dec two points") << dec << "1.2.3" << No;
    QTest::newRow("dec comma") << dec << "1,5" << No;
    QTest::newRow("dec blank") << dec << " 1" << No;
    // A Chinese input method's full-width digits and points are taken as ASCII.
    QTest::newRow("dec full-width digit") << dec << QString::fromUtf8("１") << Ok;
    QTest::newRow("dec full-width decimal") << dec << QString::fromUtf8("5.５") << Ok;
    QTest::newRow("dec full-width two decimals") << dec << QString::fromUtf8("5.５５") << Ok;
    QTest::newRow("dec ideographic full stop") << dec << QString::fromUtf8("12。5") << Ok;
    QTest::newRow("dec full-width full stop") << dec << QString::fromUtf8("１２．５") << Ok;
    QTest::newRow("dec two full stops") << dec << QString::fromUtf8("1。2。3") << No;
    QTest::newRow("dec full-width third decimal") << dec << QString::fromUtf8("1.23４") << No;
    QTest::newRow("dec full-width minus") << dec << QString::fromUtf8("－3") << No;
    // Other scripts' digits, as a paste brings them, before or after the point.
    QTest::newRow("dec Arabic-Indic decimal") << dec << QString::fromUtf8("1.٥") << No;
    QTest::newRow("dec Devanagari decimal") << dec << QString::fromUtf8("0.५") << No;
    QTest::newRow("dec Arabic-Indic whole") << dec << QString::fromUtf8("٣") << No;
    QTest::newRow("dec Devanagari whole") << dec << QString::fromUtf8("५.5") << No;
    QTest::newRow("dec mixed second decimal") << dec << QString::fromUtf8("1.5٥") << No;
    // A count takes a full-width digit but no full stop, because a count has no decimals.
    QTest::newRow("count full-width") << cnt << QString::fromUtf8("２") << Ok;
    QTest::newRow("count full stop") << cnt << QString::fromUtf8("2。") << No;
    // A kind measured to the millimetre takes a third decimal, nine digits in all.
    const QString mm = decimalInputPattern(3);
    QTest::newRow("mm 0.175") << mm << "0.175" << Ok;
    // Fewer decimals than the maximum still pass.
    QTest::newRow("mm 12.5") << mm << "12.5" << Ok;
    QTest::newRow("mm six digits three decimals") << mm << "123456.789" << Ok;
    QTest::newRow("mm seven digits three decimals") << mm << "1234567.891" << No;
    QTest::newRow("mm fourth decimal") << mm << "0.1755" << No;
    QTest::newRow("mm full stop") << mm << QString::fromUtf8("0。175") << Ok;
    QTest::newRow("count Arabic-Indic") << cnt << QString::fromUtf8("1٥") << No;

    QTest::newRow("count empty") << cnt << "" << Partial;
    QTest::newRow("count 1") << cnt << "1" << Ok;
    QTest::newRow("count 25") << cnt << "25" << Ok;
    QTest::newRow("count nine digits") << cnt << "999999999" << Ok;
    // A count refuses zero outright, and a leading zero as well.
    QTest::newRow("count 0") << cnt << "0" << No;
    QTest::newRow("count 05") << cnt << "05" << No;
    QTest::newRow("count 1.5") << cnt << "1.5" << No;
    QTest::newRow("count ten digits") << cnt << "1000000000" << No;
}

void TestInputPatterns::validate()
{
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(QValidator::State, state);
    // owner is the validator's parent, so the validator is deleted when owner leaves scope; the
    // next line checks that createPatternValidator really sets that parent.
    QObject owner;
    QRegExpValidator *validator = createPatternValidator(pattern, &owner);
    QCOMPARE(validator->parent(), &owner);
    // The cursor is placed at the end, as it would be after typing.
    int pos = text.size();
    // validate takes text by reference, so the conversion check below works on whatever the
    // validator left in it.
    QCOMPARE(validator->validate(text, pos), state);
    // Whatever a field accepts must convert: a failed conversion would be
    // calculated as 0 without a word.
    if (state == QValidator::Acceptable) {
        bool ok = false;
        // Counts must convert as base-10 integers and decimals as doubles, matching the two kinds
        // of pattern.
        if (pattern == CountInputPattern)
            text.toInt(&ok, 10);
        else
            text.toDouble(&ok);
        QVERIFY2(ok, qPrintable(text));
    }
}

void TestInputPatterns::styleTextsAreIntact_data()
{
    // The lengths catch a lost or doubled blank in the long literals.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("length");
    // A single blank lost or doubled anywhere in a style literal changes its length by one and
    // fails the row.
    QTest::newRow("calc button") << CalcButtonStyle << 404;
    QTest::newRow("copy button") << CopyButtonStyle << 362;
    QTest::newRow("line edit") << LineEditStyle << 83;
    // 93 characters with \d; the decimals now take [0-9] only.
    QTest::newRow("decimal pattern") << DecimalInputPattern << 99;
}

void TestInputPatterns::styleTextsAreIntact()
{
    QFETCH(QString, text);
    QFETCH(int, length);
    QCOMPARE(text.size(), length);
}

void TestInputPatterns::fieldSetUp()
{
    // setUpField is expected to configure a plain QLineEdit with no further help.
    QLineEdit input;
    setUpField(&input);
    // Input fields and result fields share the object name "lineEdit".
    QCOMPARE(input.objectName(), QStringLiteral("lineEdit"));
    QCOMPARE(input.styleSheet(), LineEditStyle);
    QCOMPARE(input.contextMenuPolicy(), Qt::NoContextMenu);
    // Equal minimum and maximum heights fix the field at 28 pixels.
    QCOMPARE(input.minimumHeight(), 28);
    QCOMPARE(input.maximumHeight(), 28);
    QCOMPARE(input.font().pixelSize(), 14);
    QVERIFY(!input.isReadOnly());

    QLineEdit result;
    setUpResultField(&result);
    QVERIFY(result.isReadOnly());
    QCOMPARE(result.objectName(), QStringLiteral("lineEdit"));
    // Typing into the read-only result field must leave its text empty, which proves the keys are
    // ignored and not merely marked.
    QTest::keyClicks(&result, QStringLiteral("12"));
    QCOMPARE(result.text(), QString());
}

QTEST_MAIN(TestInputPatterns)
#include "tst_inputpatterns.moc"
