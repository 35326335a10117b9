/*
 * Checks the pile-quantity formulas three ways: against fixed worked examples, against closed-form
 * volumes on random inputs, and at extreme inputs for their refusals and number formatting. A kind
 * is looked up by id in PileKinds::all() and run through compute() with its inputs in field order.
 * Its figures are rendered by formatQuantity, so the tables can state the expected two-decimal
 * texts. The worked-example table is a function-local static that two tests share: one runs each
 * row, and the other requires every registered kind to have at least one row. The closed-form
 * checks call the calc functions directly and compare with closeTo's relative tolerance.
 */
#include "pilekinds.h"
#include "pilequantities.h"
#include "quantityformat.h"

#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>
#include <cmath>

namespace {

// The kinds the tables name, by id.
const QString Rectangular = QStringLiteral("rectangular-pile");
const QString Circular = QStringLiteral("circular-pile");
const QString BallBottom = QStringLiteral("ball-bottom-pile");
const QString WellPile1 = QStringLiteral("well-pile-1");
const QString WellPile2 = QStringLiteral("well-pile-2");
const QString LinedPile = QStringLiteral("lined-pile");

// Linear search over the registered kinds. Returns null when no kind has the id, which
// workedExamples reports before computing anything.
const KindDescription *kindById(const QString &id)
{
    for (const KindDescription *kind : PileKinds::all()) {
        if (kind->id == id)
            return kind;
    }
    return nullptr;
}

// Runs the kind's formula on inputs in field order (count first), as a page
// does; the figures in the result panel's index order.
std::optional<std::vector<double>> compute(const QString &id, const QVector<double> &in)
{
    // Gives nullopt for an unknown id; otherwise it passes on whatever the kind's compute returns,
    // which may itself be empty.
    const KindDescription *kind = kindById(id);
    if (!kind)
        return std::nullopt;
    // Converts the QVector into the std::vector that the kind's compute is called with.
    return kind->compute(std::vector<double>(in.begin(), in.end()));
}

// Formats each figure with the program's own formatQuantity, so the tables compare what a result
// field would show rather than raw doubles.
QStringList texts(const std::vector<double> &values)
{
    QStringList list;
    for (double value : values)
        list << formatQuantity(value);
    return list;
}

bool closeTo(double actual, double expected, double relative = 1e-9)
{
    // The tolerance is relative above magnitude one and absolute below it, so that an expected
    // zero can still be matched. For expected 1000 and the default 1e-9, any result within 1e-6
    // passes; for expected 0.001, or for 0, the bound is 1e-9.
    return std::fabs(actual - expected) <= relative * std::max(1.0, std::fabs(expected));
}

// A kind's inputs in field order (count first) and its figures in the result
// panel's index order: pile length, pile volume (the lined pile's core),
// section area (its lining), earthwork volume.
struct WorkedExample
{
    // A literal row label, passed straight to QTest::newRow.
    const char *name;
    QString kind;
    QVector<double> inputs;
    // Four formatted figures, compared whole with texts() of the result.
    QStringList expected;
};

// The worked examples of every kind, the place for a new kind's rows.
const std::vector<WorkedExample> &workedExampleTable()
{
    // Built once, on the first call. Rectangular row traced: 2 piles of (10 + 0.5) give length 21;
    // 2 × 0.4 × 0.5 gives section 0.40; times 10.5 gives volume 4.20. In every row but the lined
    // pile's, the last figure repeats the pile volume.
    static const std::vector<WorkedExample> rows{
        {"rectangular", Rectangular, {2, 10, 0.5, 0.4, 0.5}, {"21.00", "4.20", "0.40", "4.20"}},
        {"circular", Circular, {3, 12, 0.5, 0.8}, {"37.50", "18.85", "1.51", "18.85"}},
        {"ball bottom", BallBottom, {2, 8, 0.3, 1}, {"16.60", "12.83", "1.57", "12.83"}},
        {"ball bottom, no cap", BallBottom, {1, 10, 0, 1.2}, {"10.00", "11.31", "1.13", "11.31"}},
        {"well pile I", WellPile1, {1, 6, 1, 0.5, 0.3, 1, 1.6}, {"7.80", "7.38", "0.79", "7.38"}},
        {"well pile I, equal diameters",
         WellPile1,
         {1, 6, 1, 0.5, 0, 1, 1},
         {"7.50", "5.89", "0.79", "5.89"}},
        {"well pile II, same solid as I",
         WellPile2,
         {1, 6, 1, 0.5, 0.3, 1, 1.6},
         {"7.80", "7.38", "0.79", "7.38"}},
        {"well pile II, two piles",
         WellPile2,
         {2, 8, 1.2, 0.6, 0.5, 1.2, 2},
         {"20.60", "28.49", "2.26", "28.49"}},
        {"well pile II, no cap",
         WellPile2,
         {1, 6, 1, 0.5, 0, 1, 1.6},
         {"7.50", "7.07", "0.79", "7.07"}},
        {"well pile II, narrowing",
         WellPile2,
         {1, 7, 0.8, 0.4, 0.6, 1.5, 1.2},
         {"8.80", "14.42", "1.77", "14.42"}},
        {"circular, all zero", Circular, {1, 0, 0, 0}, {"0.00", "0.00", "0.00", "0.00"}},
        {"rectangular, section times count",
         Rectangular,
         {2, 0, 0, 0.4, 0.5},
         {"0.00", "0.00", "0.40", "0.00"}},
        // Inputs N, H1, H2, H3, H4, d, D2, t1, t2.
        {"lined pile, shaft and bell",
         LinedPile,
         {1, 10.9, 1, 0, 0.2, 0.8, 1.2, 0.175, 0.1},
         {"12.10", "7.48", "4.75", "12.23"}},
        {"lined pile, shaft only",
         LinedPile,
         {4, 12, 0, 0, 0, 1, 1, 0.15, 0.1},
         {"48.00", "41.59", "22.12", "63.71"}},
        {"lined pile, unlined",
         LinedPile,
         {1, 6, 1, 0.5, 0.3, 1, 1.6, 0, 0},
         {"7.80", "7.38", "0.00", "7.38"}},
        {"lined pile, straight lining",
         LinedPile,
         {2, 10, 0, 0, 0, 0.8, 0.8, 0.15, 0.15},
         {"20.00", "10.05", "8.95", "19.01"}},
        {"lined pile, all zero",
         LinedPile,
         {1, 0, 0, 0, 0, 0, 0, 0, 0},
         {"0.00", "0.00", "0.00", "0.00"}},
    };
    return rows;
}

} // namespace

class TestPileQuantities : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void workedExamples_data();
    void workedExamples();
    void everyKindHasAWorkedExample_data();
    void everyKindHasAWorkedExample();
    void wellPile2Refusal_data();
    void wellPile2Refusal();
    void largestInputsStayFixedPoint_data();
    void largestInputsStayFixedPoint();
    void randomInputsMatchClosedForms();
    void linedPileRefusal_data();
    void linedPileRefusal();
};

// One row per table entry, named by its label. The kind is kept as an id so that the test can
// report an unknown one by name.
void TestPileQuantities::workedExamples_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QVector<double>>("inputs");
    QTest::addColumn<QStringList>("expected");
    for (const WorkedExample &row : workedExampleTable())
        QTest::newRow(row.name) << row.kind << row.inputs << row.expected;
}

void TestPileQuantities::workedExamples()
{
    QFETCH(QString, kind);
    QFETCH(QVector<double>, inputs);
    QFETCH(QStringList, expected);
    // Checked before computing, so that an unregistered id fails with its own name rather than on
    // has_value.
    QVERIFY2(kindById(kind), qPrintable(kind + QStringLiteral(" is no kind of the program")));
    const auto q = compute(kind, inputs);
    QVERIFY(q.has_value());
    // The comparison is on formatted text, so the expected figures are the rounded two-decimal
    // strings.
    QCOMPARE(texts(*q), expected);
}

// The rows come from the registry, not from the table, so a newly registered kind without a worked
// example fails its own row.
void TestPileQuantities::everyKindHasAWorkedExample_data()
{
    QTest::addColumn<QString>("kind");
    for (const KindDescription *kind : PileKinds::all())
        QTest::newRow(qPrintable(kind->id)) << kind->id;
}

void TestPileQuantities::everyKindHasAWorkedExample()
{
    QFETCH(QString, kind);
    const std::vector<WorkedExample> &rows = workedExampleTable();
    QVERIFY2(std::any_of(rows.begin(), rows.end(),
                         [&kind](const WorkedExample &row) { return row.kind == kind; }),
             qPrintable(kind + QStringLiteral(" has no row among the worked examples")));
}

// Near-equal D1 and D2 make well pile II refuse. Rows on either side of the boundary: 5e-7 apart
// is refused, one hundredth apart is accepted, including near 1e7, where one hundredth is a tiny
// relative difference.
void TestPileQuantities::wellPile2Refusal_data()
{
    QTest::addColumn<double>("D1");
    QTest::addColumn<double>("D2");
    QTest::addColumn<bool>("refused");
    QTest::newRow("equal") << 1.0 << 1.0 << true;
    QTest::newRow("equal zero") << 0.0 << 0.0 << true;
    QTest::newRow("within tolerance") << 1.0 << 1.0000005 << true;
    QTest::newRow("one hundredth apart") << 1.0 << 1.01 << false;
    QTest::newRow("largest, one hundredth apart") << 9999999.99 << 9999999.98 << false;
}

void TestPileQuantities::wellPile2Refusal()
{
    QFETCH(double, D1);
    QFETCH(double, D2);
    QFETCH(bool, refused);
    // Only the diameters vary; H2 to H4 are zero, so just a shaft of length 5 contributes. An
    // accepted pair must still give finite figures.
    const auto q = calcWellPile2Stake(3, 5, 0, 0, 0, D1, D2);
    QCOMPARE(!q.has_value(), refused);
    if (q) {
        for (double v : {q->pileLength, q->pileVolume, q->sectionArea, q->earthworkVolume})
            QVERIFY(std::isfinite(v));
    }
}

void TestPileQuantities::largestInputsStayFixedPoint_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QVector<double>>("inputs");
    // Every input, the count included, is 999999999 except the last. The figures must still print
    // as plain digits with two decimals.
    const double big = 999999999;
    // The last field small, so that no two diameters are equal.
    for (const KindDescription *kind : PileKinds::all()) {
        // Sized from the kind's own input list, so each kind gets exactly as many values as it has
        // fields.
        QVector<double> inputs(int(kind->inputs.size()), big);
        inputs.last() = 0.01;
        QTest::newRow(qPrintable(kind->id)) << kind->id << inputs;
    }
}

void TestPileQuantities::largestInputsStayFixedPoint()
{
    QFETCH(QString, kind);
    QFETCH(QVector<double>, inputs);
    const auto q = compute(kind, inputs);
    QVERIFY(q.has_value());
    // Digits, a point, and exactly two decimals. This rejects exponent forms, signs and digit
    // separators.
    const QRegularExpression fixedPoint(QStringLiteral("^[0-9]+\\.[0-9]{2}$"));
    for (const QString &text : texts(*q))
        QVERIFY2(fixedPoint.match(text).hasMatch(), qPrintable(text));
    // Nine-digit count times nine-digit dimensions: far beyond any exponent switch.
    QVERIFY(formatQuantity(q->front()).size() > 20);
}

void TestPileQuantities::randomInputsMatchClosedForms()
{
    // Seeded, so that a failure can be reproduced.
    QRandomGenerator rng(20261212);
    // The program's own CalcPi, so the closed forms and the formulas share one value of pi.
    const double pi = CalcPi;
    auto dim = [&rng](double lo, double hi) {
        // Two decimals, as the fields admit.
        return std::round((lo + rng.generateDouble() * (hi - lo)) * 100) / 100;
    };
    for (int i = 0; i < 5000; ++i) {
        // bounded(1, 1000) yields 1 to 999, since the upper bound is exclusive.
        const int n = int(rng.bounded(1, 1000));
        const double H = dim(0, 60), H1 = dim(0, 5), A = dim(0, 3), B = dim(0, 3);
        const double D = dim(0, 3);
        const double H2 = dim(0, 3), H3 = dim(0, 3), H4 = dim(0, 1.5);
        // D1 starts at 0.3, and D2 is moved half a metre away when the two are within 0.05, so
        // well pile II always answers on these inputs.
        const double D1 = dim(0.3, 2);
        double D2 = dim(0.3, 3);
        if (std::fabs(D2 - D1) < 0.05)
            D2 = D1 + 0.5;

        const PileQuantities r = calcRectangularStake(n, H, H1, A, B);
        QVERIFY(closeTo(r.pileVolume, n * A * B * (H + H1)));
        QVERIFY(closeTo(r.sectionArea, n * A * B));

        const PileQuantities c = calcCirculeStake(n, H, H1, D);
        QVERIFY(closeTo(c.pileVolume, n * pi * D * D / 4 * (H + H1)));

        // A spherical cap of height h on a base of radius a has volume pi h/6 (3a² + h²); here a²
        // = D²/4.
        const double capBall = pi * H1 / 6 * (3 * D * D / 4 + H1 * H1);
        const PileQuantities b = calcCirculeBallStake(n, H, H1, D);
        QVERIFY(closeTo(b.pileVolume, n * (pi * D * D / 4 * H + capBall)));

        const double cap = pi * H4 / 6 * (3 * D2 * D2 / 4 + H4 * H4);
        // Frustum of height H2 between diameters D1 and D2: pi h/12 (D1² + D1·D2 + D2²).
        const double frustum = pi * H2 / 12 * (D1 * D1 + D1 * D2 + D2 * D2);
        // The well-pile solid: a D1 shaft over H1, the frustum over H2, a D2 cylinder over H3 and
        // the cap of height H4, times the count.
        const double solid = n * (pi * D1 * D1 / 4 * H1 + frustum + pi * D2 * D2 / 4 * H3 + cap);
        const PileQuantities w1 = calcWellPile1Stake(n, H1, H2, H3, H4, D1, D2);
        const auto w2 = calcWellPile2Stake(n, H1, H2, H3, H4, D1, D2);
        QVERIFY(w2.has_value());
        // All five results must be finite and non-negative, and each must report earthwork equal
        // to pile volume.
        for (const PileQuantities &q : {r, c, b, w1, *w2}) {
            for (double v : {q.pileLength, q.pileVolume, q.sectionArea, q.earthworkVolume})
                QVERIFY(std::isfinite(v) && v >= 0);
            QVERIFY(closeTo(q.earthworkVolume, q.pileVolume));
        }
        QVERIFY2(closeTo(w1.pileVolume, solid), qPrintable(QString::number(i)));
        // The difference of two cones loses a few digits to cancellation.
        QVERIFY2(closeTo(w2->pileVolume, solid, 1e-7), qPrintable(QString::number(i)));
        QVERIFY(closeTo(w1.pileLength, n * (H1 + H2 + H3 + H4)));
        // Well pile II's section area is the circle of D1, times the count.
        QVERIFY(closeTo(w2->sectionArea, n * pi * D1 * D1 / 4));

        // Without a lining the hand-dug pile is well pile I with D1 = d: its
        // earthwork and core are that solid, its lining nothing.
        const LinedPileQuantities unlined = *calcLinedPile(n, H1, H2, H3, H4, D1, D2, 0, 0);
        QVERIFY2(closeTo(unlined.earthworkVolume, w1.earthworkVolume, 1e-12),
                 qPrintable(QString::number(i)));
        QVERIFY2(closeTo(unlined.coreVolume, w1.pileVolume, 1e-12), qPrintable(QString::number(i)));
        // The zero lining is bounded against the earthwork, allowing rounding of about 1e-12 of
        // it, rather than compared with zero exactly.
        QVERIFY(std::fabs(unlined.liningVolume) <= 1e-12 * unlined.earthworkVolume);
        // Lengths are compared exactly, not with closeTo.
        QCOMPARE(unlined.pileLength, w1.pileLength);

        // With a lining: the closed forms, and the core is what the lining leaves.
        const double t1 = dim(0, 0.3), t2 = dim(0, t1);
        // The lining's outer diameter adds t1 on each side of d, and its inner diameter at the
        // bottom is t2 thinner on each side. For d = 1, t1 = 0.15 and t2 = 0.1, outer is 1.3 and
        // inner is 1.1.
        const double outer = D1 + 2 * t1, inner = outer - 2 * t2;
        const LinedPileQuantities lined = *calcLinedPile(n, H1, H2, H3, H4, D1, D2, t1, t2);
        // The shaft is dug at the outer diameter; the frustum, cylinder and cap below it are
        // unchanged.
        const double dug =
            n * (pi * outer * outer / 4 * H1 + frustum + pi * D2 * D2 / 4 * H3 + cap);
        // Over H1, the lining is the outer cylinder less a frustum that runs from d to the inner
        // diameter.
        const double lining =
            n * pi * (outer * outer / 4 - (D1 * D1 + D1 * inner + inner * inner) / 12) * H1;
        QVERIFY2(closeTo(lined.earthworkVolume, dug), qPrintable(QString::number(i)));
        QVERIFY2(closeTo(lined.liningVolume, lining), qPrintable(QString::number(i)));
        // The core is whatever part of the earthwork the lining leaves.
        QVERIFY(closeTo(lined.coreVolume + lined.liningVolume, lined.earthworkVolume));
        // Nothing below zero but for the last bit of a vanishing lining.
        QVERIFY(lined.liningVolume >= -1e-12 * lined.earthworkVolume);
        // A tiny negative lining must not show a minus sign.
        QVERIFY(formatQuantity(lined.liningVolume) != QLatin1String("-0.00"));
    }
}

void TestPileQuantities::linedPileRefusal_data()
{
    QTest::addColumn<double>("d");
    QTest::addColumn<double>("t1");
    QTest::addColumn<double>("t2");
    QTest::addColumn<bool>("refused");
    // Traced with the formula above: d = 1 and t1 = 0.15 give outer 1.3. t2 = 0.65 makes the inner
    // diameter 0, which is accepted; t2 = 0.66 makes it −0.02, which is refused. With d = 0, t1 =
    // 0.1 and t2 = 0.2, the inner diameter is −0.2.
    QTest::newRow("rings closing at the bottom") << 1.0 << 0.15 << 0.65 << false;
    QTest::newRow("thicker than the radius") << 1.0 << 0.15 << 0.66 << true;
    QTest::newRow("no core, no lining") << 0.0 << 0.0 << 0.0 << false;
    QTest::newRow("no core, bottom too thick") << 0.0 << 0.1 << 0.2 << true;
}

void TestPileQuantities::linedPileRefusal()
{
    QFETCH(double, d);
    QFETCH(double, t1);
    QFETCH(double, t2);
    QFETCH(bool, refused);
    // All other dimensions are fixed, so only d, t1 and t2 decide.
    const auto q = calcLinedPile(1, 10, 1, 0.5, 0.2, d, 1.2, t1, t2);
    QCOMPARE(!q.has_value(), refused);
    // An accepted input never yields a negative lining or core.
    if (q)
        QVERIFY(q->liningVolume >= 0 && q->coreVolume >= 0);
}

QTEST_APPLESS_MAIN(TestPileQuantities)
#include "tst_pilequantities.moc"
