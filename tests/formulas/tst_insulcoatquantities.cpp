/*
 * Checks the widget-free insulation and painting quantities. The pipe and duct functions are
 * compared with tables of figures, each fitting's compute with worked examples, formatQuantity
 * with its rounding cases, and random pipe and duct inputs with the closed-form formulas. Table
 * results are compared as the texts formatQuantity gives, so a change shows up only where a
 * displayed figure changes. The random test compares raw doubles within a tolerance instead. The
 * fitting table is checked both ways: each row must name a fitting, and each fitting must have a
 * row.
 */
#include "insulcoatkinds.h"
#include "insulcoatquantities.h"
#include "quantityformat.h"

#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>
#include <cmath>

namespace {

// Turns a result into its three figures as two-decimal text, in the order the page shows them. A
// comparison then fails only when a displayed figure differs.
QStringList texts(const PipeQuantities &q)
{
    return {formatQuantity(q.outerSurfaceArea), formatQuantity(q.insulationSurfaceArea),
            formatQuantity(q.insulationVolume)};
}

QStringList texts(const DuctQuantities &q)
{
    return {formatQuantity(q.areaBeforeInsulation), formatQuantity(q.insulationSurfaceArea),
            formatQuantity(q.insulationVolume)};
}

QStringList texts(const std::vector<double> &values)
{
    QStringList list;
    for (double value : values)
        list << formatQuantity(value);
    return list;
}

// Returns the first fitting whose id matches, or nullptr if none does. fittingExamples reports a
// null result as a row naming no fitting.
const KindDescription *fittingById(const QString &id)
{
    for (const KindDescription *kind : InsulcoatKinds::fittings()) {
        if (kind->id == id)
            return kind;
    }
    return nullptr;
}

// A fitting's inputs in field order, D and δ in millimetres, then the count
// N; its figures as the page shows them: painted area, protective layer,
// insulation volume. Worked out by hand with π = 3.1415926 and K = 1.05.
struct FittingExample
{
    // Used as the test row's name.
    const char *name;
    QString fitting;
    // These are the raw field values, with D and δ in millimetres, exactly as the page passes them
    // to compute.
    QVector<double> inputs;
    QStringList expected;
};

// The worked examples of every fitting, the place for a new fitting's rows.
const std::vector<FittingExample> &fittingExampleTable()
{
    // A new row's id must be one of InsulcoatKinds::fittings(), or fittingExamples fails. At zero
    // thickness the 90° elbow's protective layer (0.86) falls below its painted area (0.91). Only
    // the painted formula multiplies by 1.05: 0.8634×1.05 = 0.91.
    static const std::vector<FittingExample> rows{
        {"valve 108/50/10", "valve", {108, 50, 10}, {"0.96", "1.90", "0.07"}},
        {"valve 159/40/3", "valve", {159, 40, 3}, {"0.63", "0.96", "0.03"}},
        {"valve, zero thickness", "valve", {108, 0, 10}, {"0.96", "0.96", "0.00"}},
        {"flange 108/50/10", "flange", {108, 50, 10}, {"0.58", "1.14", "0.04"}},
        {"flange 219/60/4", "flange", {219, 60, 4}, {"0.95", "1.50", "0.08"}},
        {"flange, zero diameter", "flange", {0, 50, 10}, {"0.00", "0.00", "0.00"}},
        {"90° elbow 108/50/10", "elbow-90", {108, 50, 10}, {"0.91", "1.70", "0.07"}},
        {"90° elbow 57/30/20", "elbow-90", {57, 30, 20}, {"0.51", "1.01", "0.02"}},
        {"90° elbow, zero thickness", "elbow-90", {108, 0, 10}, {"0.91", "0.86", "0.00"}},
        {"45° elbow 108/50/10", "elbow-45", {108, 50, 10}, {"0.45", "0.85", "0.03"}},
        {"45° elbow 325/80/6", "elbow-45", {325, 80, 6}, {"2.46", "3.56", "0.24"}},
        {"45° elbow, zero diameter", "elbow-45", {0, 50, 10}, {"0.00", "0.00", "0.00"}},
        {"head 2000/100/2", "head", {2000, 100, 2}, {"9.42", "11.51", "1.08"}},
        {"head 1200/50/1", "head", {1200, 50, 1}, {"1.70", "2.01", "0.10"}},
        // A head of no diameter still has its insulation's own disc.
        {"head, zero diameter", "head", {0, 100, 2}, {"0.00", "0.10", "0.00"}},
        {"head, zero thickness", "head", {2000, 0, 2}, {"9.42", "9.42", "0.00"}},
    };
    return rows;
}

bool closeTo(double actual, double expected, double relative = 1e-9)
{
    // The tolerance is relative, but never smaller than relative×1. For an expected value of 0.5
    // it is 1e-9; for 1000 it is 1e-6.
    return std::fabs(actual - expected) <= relative * std::max(1.0, std::fabs(expected));
}

} // namespace

class TestInsulcoatQuantities : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pipe_data();
    void pipe();
    void duct_data();
    void duct();
    void ductSidesCommute();
    void fittingExamples_data();
    void fittingExamples();
    void everyFittingHasAWorkedExample_data();
    void everyFittingHasAWorkedExample();
    void formatQuantity_data();
    void formatQuantity();
    void randomInputsMatchClosedForms();
};

void TestInsulcoatQuantities::pipe_data()
{
    QTest::addColumn<double>("d");
    QTest::addColumn<double>("delta");
    QTest::addColumn<double>("L");
    QTest::addColumn<QStringList>("expected");
    // 3.1415926×0.219×100 = 68.80. In the second figure, 0.219 + 0.105 + 0.0082 = 0.3322, and
    // ×100×π gives 104.36.
    QTest::newRow("example 219/50/100")
        << 219.0 << 50.0 << 100.0 << QStringList{"68.80", "104.36", "4.39"};
    QTest::newRow("example 108/40/12.5")
        << 108.0 << 40.0 << 12.5 << QStringList{"4.24", "7.86", "0.24"};
    // With δ = 0, the second figure keeps its 0.0082 term: (0.219 + 0.0082)×100×π = 71.38. The
    // volume is zero.
    QTest::newRow("zero thickness")
        << 219.0 << 0.0 << 100.0 << QStringList{"68.80", "71.38", "0.00"};
    // Only the fixed 0.0082 term remains: 0.0082×10×π = 0.26.
    QTest::newRow("allowance alone") << 0.0 << 0.0 << 10.0 << QStringList{"0.00", "0.26", "0.00"};
    QTest::newRow("zero length") << 219.0 << 50.0 << 0.0 << QStringList{"0.00", "0.00", "0.00"};
    // The largest value each field admits. The figures must print in full, with no exponent and no
    // grouping.
    QTest::newRow("largest") << 999999999.0 << 999999999.0 << 999999999.0
                             << QStringList{"3141592593716815.00", "9738937066283184.00",
                                            "6597624041948526411776.00"};
}

void TestInsulcoatQuantities::pipe()
{
    QFETCH(double, d);
    QFETCH(double, delta);
    QFETCH(double, L);
    QFETCH(QStringList, expected);
    QCOMPARE(texts(computePipeQuantities(d, delta, L)), expected);
}

void TestInsulcoatQuantities::duct_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("delta");
    QTest::addColumn<double>("L");
    QTest::addColumn<QStringList>("expected");
    // Here 2×(1+0.5)×20 = 60.00. Then (3 + 0.42 + 0.0328)×20 = 69.06, and [(1.1033×0.6033) −
    // 0.5]×20 = 3.31.
    QTest::newRow("example 1000x500/50/20")
        << 1000.0 << 500.0 << 50.0 << 20.0 << QStringList{"60.00", "69.06", "3.31"};
    QTest::newRow("example 630x320/30/15.6")
        << 630.0 << 320.0 << 30.0 << 15.6 << QStringList{"29.64", "34.08", "0.98"};
    // With δ = 0, (3 + 0.0328)×20 = 60.656, which rounds to 60.66.
    QTest::newRow("zero thickness")
        << 1000.0 << 500.0 << 0.0 << 20.0 << QStringList{"60.00", "60.66", "0.00"};
    QTest::newRow("allowance alone")
        << 0.0 << 0.0 << 0.0 << 1.0 << QStringList{"0.00", "0.03", "0.00"};
    QTest::newRow("zero length") << 1000.0 << 500.0 << 50.0 << 0.0
                                 << QStringList{"0.00", "0.00", "0.00"};
}

void TestInsulcoatQuantities::duct()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, delta);
    QFETCH(double, L);
    QFETCH(QStringList, expected);
    QCOMPARE(texts(computeDuctQuantities(a, b, delta, L)), expected);
}

void TestInsulcoatQuantities::ductSidesCommute()
{
    // Each duct formula is symmetric in a and b, so swapping the sides must give the same figures.
    QCOMPARE(texts(computeDuctQuantities(500, 1000, 50, 20)),
             texts(computeDuctQuantities(1000, 500, 50, 20)));
    QCOMPARE(texts(computeDuctQuantities(320, 630, 30, 15.6)),
             texts(computeDuctQuantities(630, 320, 30, 15.6)));
}

void TestInsulcoatQuantities::fittingExamples_data()
{
    QTest::addColumn<QString>("fitting");
    QTest::addColumn<QVector<double>>("inputs");
    QTest::addColumn<QStringList>("expected");
    for (const FittingExample &row : fittingExampleTable())
        QTest::newRow(row.name) << row.fitting << row.inputs << row.expected;
}

// Each fitting's own formula, looked up in the list by id, as its page runs it.
void TestInsulcoatQuantities::fittingExamples()
{
    QFETCH(QString, fitting);
    QFETCH(QVector<double>, inputs);
    QFETCH(QStringList, expected);
    const KindDescription *kind = fittingById(fitting);
    QVERIFY2(kind, qPrintable(fitting + QStringLiteral(" is no fitting of the program")));
    // The QVector is copied into the std::vector that compute takes. compute returns an optional,
    // which must hold three values.
    const auto results = kind->compute(std::vector<double>(inputs.begin(), inputs.end()));
    QVERIFY(results.has_value());
    QCOMPARE(texts(*results), expected);
}

void TestInsulcoatQuantities::everyFittingHasAWorkedExample_data()
{
    QTest::addColumn<QString>("fitting");
    // Rows come from the program's fittings, not from the table. A fitting added without a worked
    // example fails here.
    for (const KindDescription *kind : InsulcoatKinds::fittings())
        QTest::newRow(qPrintable(kind->id)) << kind->id;
}

void TestInsulcoatQuantities::everyFittingHasAWorkedExample()
{
    QFETCH(QString, fitting);
    const std::vector<FittingExample> &rows = fittingExampleTable();
    QVERIFY2(std::any_of(rows.begin(), rows.end(),
                         [&fitting](const FittingExample &row) { return row.fitting == fitting; }),
             qPrintable(fitting + QStringLiteral(" has no row among the worked examples")));
}

void TestInsulcoatQuantities::formatQuantity_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("whole") << 21.0 << "21.00";
    QTest::newRow("zero") << 0.0 << "0.00";
    // 0.125 is exact in binary: an exact tie rounds away from zero.
    QTest::newRow("exact tie") << 0.125 << "0.13";
    // 1.005 is stored just below 1.005; the 1.005 it means rounds up (四舍五入).
    QTest::newRow("below a tie in binary") << 1.005 << "1.01";
    QTest::newRow("no grouping, no exponent") << 1e21 << "1000000000000000000000.00";
    QTest::newRow("small") << 1e-9 << "0.00";
}

void TestInsulcoatQuantities::formatQuantity()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    // Inside the member slot named formatQuantity, an unqualified call would find the slot itself.
    // The leading :: reaches the free function.
    QCOMPARE(::formatQuantity(value), expected);
}

void TestInsulcoatQuantities::randomInputsMatchClosedForms()
{
    // The seed is fixed, so each run draws the same 5000 cases and a failure can be repeated.
    QRandomGenerator rng(20261212);
    // Gives a value from 0 up to hi, rounded to two decimals, as a field would hold it.
    auto dim = [&rng](double hi) { return std::round(rng.generateDouble() * hi * 100) / 100; };
    for (int i = 0; i < 5000; ++i) {
        const double d = dim(3000), a = dim(3000), b = dim(3000), t = dim(200), L = dim(1000);
        // The functions take the diameter, sides and thickness in millimetres and L in metres.
        // Only the first four are converted to metres for the closed forms.
        const double D = d / 1000, A = a / 1000, B = b / 1000, T = t / 1000;
        const PipeQuantities p = computePipeQuantities(d, t, L);
        const DuctQuantities q = computeDuctQuantities(a, b, t, L);
        for (double v : {p.outerSurfaceArea, p.insulationSurfaceArea, p.insulationVolume,
                         q.areaBeforeInsulation, q.insulationSurfaceArea, q.insulationVolume})
            QVERIFY(std::isfinite(v) && v >= 0);
        QVERIFY(closeTo(p.outerSurfaceArea, CalcPi * D * L));
        QVERIFY(closeTo(p.insulationSurfaceArea, CalcPi * (D + 2.1 * T + 0.0082) * L));
        QVERIFY(closeTo(p.insulationVolume, CalcPi * (D + 1.033 * T) * 1.033 * T * L));
        QVERIFY(closeTo(q.areaBeforeInsulation, 2 * (A + B) * L));
        QVERIFY(closeTo(q.insulationSurfaceArea, (2 * (A + B) + 8.4 * T + 0.0328) * L));
        // The duct volume subtracts A×B from a nearly equal product when T is small. The looser
        // 1e-8 tolerance absorbs the larger rounding differences this causes.
        QVERIFY(closeTo(q.insulationVolume, ((A + 2.066 * T) * (B + 2.066 * T) - A * B) * L, 1e-8));
    }
}

// No application object is created; these checks touch neither widgets nor an event loop.
QTEST_APPLESS_MAIN(TestInsulcoatQuantities)
#include "tst_insulcoatquantities.moc"
