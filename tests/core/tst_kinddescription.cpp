/*
 * Tests calculate() on a small KindDescription. The outcome is Done, Incomplete or Refused, and
 * results are filled only when Done. Each result line carries its caption without the colon,
 * two-decimal text, and symbolic, substituted and spreadsheet forms of its formula.
 * ResultDescription::name strips the colon and unit from a caption, and Calculation::sameInputs
 * compares two calculations by their inputs.
 */
#include "kinddescription.h"

#include <QtTest>

namespace {

// A small kind that shows every path: a count, a millimetre and a metre
// input, and a refusal when the side is zero.
const KindDescription &boxKind()
{
    // In order: id, title with a leading blank that kindTitle later lacks, image resource and
    // size, inputs as symbol, caption and unit, results as caption, symbol, unit and formula, the
    // compute function and the refusal message.
    static const KindDescription kind{
        QStringLiteral("box"),
        QStringLiteral(" 方箱"),
        QStringLiteral(":/Resource/Box"),
        QSize(140, 140),
        {{QStringLiteral("N"), QStringLiteral("数量N(个):"), InputUnit::Count},
         {QStringLiteral("a"), QStringLiteral("边长a(mm):"), InputUnit::Millimetre},
         {QStringLiteral("L"), QStringLiteral("长度L(m):"), InputUnit::Metre}},
        {{QStringLiteral("侧面积(m2):"), QStringLiteral("S"), QStringLiteral("m²"),
          QString::fromUtf8("N×4·a×L")},
         {QStringLiteral("体积:"), QStringLiteral("V"), QStringLiteral("m³"),
          QString::fromUtf8("N×a²×L")}},
        [](const std::vector<double> &v) -> std::optional<std::vector<double>> {
            // The compute function receives a millimetre input as typed: 250 becomes a = 0.25 m
            // here.
            const double a = v[1] / 1000.0;
            // A zero side returns no results, which calculate reports as Refused.
            if (a == 0)
                return std::nullopt;
            // For 2, 250, 3: area 2×(4×0.25)×3 = 6 and volume 2×0.0625×3 = 0.375.
            return std::vector<double>{v[0] * (4 * a) * v[2], v[0] * (a * a) * v[2]};
        },
        QStringLiteral("边长不能为0"),
        QStringList(),
    };
    return kind;
}

} // namespace

// Needed before CalcStatus can be a QTest data column.
Q_DECLARE_METATYPE(CalcStatus)

class TestKindDescription : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void status_data();
    void status();
    void resultLines();
    void resultNames_data();
    void resultNames();
    void sameInputs();
};

void TestKindDescription::status_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<CalcStatus>("status");

    QTest::newRow("all filled") << QStringList{"2", "250", "3"} << CalcStatus::Done;
    QTest::newRow("count empty") << QStringList{"", "250", "3"} << CalcStatus::Incomplete;
    QTest::newRow("last empty") << QStringList{"2", "250", ""} << CalcStatus::Incomplete;
    // A text that does not convert is never taken as 0.
    QTest::newRow("full-width decimal")
        << QStringList{"2", QString::fromUtf8("5.５"), "3"} << CalcStatus::Incomplete;
    QTest::newRow("Devanagari count")
        << QStringList{QString::fromUtf8("२"), "250", "3"} << CalcStatus::Incomplete;
    QTest::newRow("refused") << QStringList{"2", "0", "3"} << CalcStatus::Refused;
    // An empty field wins over a refusal: nothing is looked at further.
    QTest::newRow("refused but empty") << QStringList{"2", "0", ""} << CalcStatus::Incomplete;
    // Fewer texts than inputs give Incomplete rather than reading past the list.
    QTest::newRow("too few texts") << QStringList{"2", "250"} << CalcStatus::Incomplete;
}

void TestKindDescription::status()
{
    QFETCH(QStringList, texts);
    QFETCH(CalcStatus, status);
    const CalcOutcome outcome = calculate(boxKind(), texts);
    QCOMPARE(outcome.status, status);
    // Results must be empty exactly when the status is not Done.
    QCOMPARE(outcome.calculation.results.empty(), status != CalcStatus::Done);
}

void TestKindDescription::resultLines()
{
    // The dangling point in "3." is accepted, and inputTexts keep it as typed.
    const CalcOutcome outcome = calculate(boxKind(), {"2", "250", "3."});
    QCOMPARE(outcome.status, CalcStatus::Done);
    const Calculation &c = outcome.calculation;
    QCOMPARE(c.kindId, QStringLiteral("box"));
    QCOMPARE(c.kindTitle, QStringLiteral("方箱"));
    QCOMPARE(c.inputSymbols, (QStringList{"N", "a", "L"}));
    QCOMPARE(c.inputTexts, (QStringList{"2", "250", "3."}));
    QCOMPARE(int(c.results.size()), 2);

    const ResultLine &area = c.results[0];
    QCOMPARE(area.caption, QStringLiteral("侧面积"));
    QCOMPARE(area.text, QStringLiteral("6.00"));
    QCOMPARE(area.symbolic, QString::fromUtf8("S = N×4a×L"));
    // In the substituted form the millimetre input appears in metres, 0.25, and "3." appears as 3.
    QCOMPARE(area.substituted, QString::fromUtf8("2×4×0.25×3"));
    QCOMPARE(area.spreadsheet, QStringLiteral("2*4*0.25*3"));
    // The tooltip stacks three lines: the symbolic formula, the substituted one, then the text
    // with its unit.
    QCOMPARE(area.toolTip(), QString::fromUtf8("S = N×4a×L\n= 2×4×0.25×3\n= 6.00 m²"));

    const ResultLine &volume = c.results[1];
    QCOMPARE(volume.caption, QStringLiteral("体积"));
    QCOMPARE(volume.value, 0.375);
    // 0.375 is a half hundredth and rounds up to 0.38.
    QCOMPARE(volume.text, QStringLiteral("0.38"));
    QCOMPARE(volume.spreadsheet, QStringLiteral("2*0.25^2*3"));
}

void TestKindDescription::resultNames_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("name");
    // The colon and any bracketed unit are removed from the end, so "保温体积(m3):" gives "保温体积".
    QTest::newRow("colon") << QString::fromUtf8("桩体积:") << QString::fromUtf8("桩体积");
    QTest::newRow("no colon") << QString::fromUtf8("土方体积") << QString::fromUtf8("土方体积");
    QTest::newRow("unit") << QString::fromUtf8("保温体积(m3):") << QString::fromUtf8("保温体积");
}

void TestKindDescription::resultNames()
{
    QFETCH(QString, caption);
    const ResultDescription result{caption, QStringLiteral("V"), QString(), QString()};
    QTEST(result.name(), "name");
}

// Identical texts compare equal, and changing only L from 3 to 4 makes them differ.
void TestKindDescription::sameInputs()
{
    const Calculation first = calculate(boxKind(), {"2", "250", "3"}).calculation;
    QVERIFY(first.sameInputs(calculate(boxKind(), {"2", "250", "3"}).calculation));
    QVERIFY(!first.sameInputs(calculate(boxKind(), {"2", "250", "4"}).calculation));
}

QTEST_GUILESS_MAIN(TestKindDescription)
#include "tst_kinddescription.moc"
