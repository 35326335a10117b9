/*
 * Builds the fixed description of each pile kind: its input fields, four result fields with their
 * formula text, a lambda that turns the entered values into the four results, an error text,
 * default values, a decimal count and a list of symbols. Each kind lives in a function-local
 * static that is built on first call and returned by reference, so every caller shares one object.
 * all() gathers the six kinds into one vector of pointers. The helpers in the anonymous namespace
 * build the repeated input and result descriptions. inResultOrder flattens a PileQuantities into
 * the order in which the results are listed.
 */
#include "pilekinds.h"

#include "pilequantities.h"

namespace {

// Flattens the totals as length, volume, section and earthwork, the order results() lists them in;
// for the rectangular defaults this yields {21, 4.2, 0.4, 4.2}.
std::vector<double> inResultOrder(const PileQuantities &q)
{
    return {q.pileLength, q.pileVolume, q.sectionArea, q.earthworkVolume};
}

// The pile count is the first input of every kind, which is why every lambda reads it from v[0].
InputDescription count()
{
    return {QStringLiteral("N"), QStringLiteral("桩根数:"), InputUnit::Count};
}

InputDescription length(const char *symbol)
{
    // The symbol appears in the label as well: length("H1") gives the symbol H1 and a label ending
    // in H1(m):. Both are read from a Latin-1 literal.
    return {QString::fromLatin1(symbol), QStringLiteral("桩长%1(m):").arg(QLatin1String(symbol)),
            InputUnit::Metre};
}

InputDescription diameter(const char *symbol)
{
    // Built the same way as a length field; only the label's wording differs.
    return {QString::fromLatin1(symbol), QStringLiteral("桩直径%1(m):").arg(QLatin1String(symbol)),
            InputUnit::Metre};
}

// The four results of a pile page, in the result panel's index order, each
// with its own formula: a kind whose earthwork is not its pile's volume says
// so here. The section area explains the volume; a bill does not add it up.
struct PileFormulas
{
    const char *length;
    const char *volume;
    const char *section;
    const char *earthwork;
};

std::vector<ResultDescription> results(const PileFormulas &formulas)
{
    // Only the section result has totalled cleared; the other three keep the ResultDescription
    // default. The listed order must match inResultOrder, because each lambda's values are paired
    // with these fields by position.
    ResultDescription section{QStringLiteral("截面面积:"), QStringLiteral("S"),
                              QStringLiteral("m²"), QString::fromUtf8(formulas.section)};
    section.totalled = false;
    return {
        {QStringLiteral("桩长度:"), QStringLiteral("L"), QStringLiteral("m"),
         QString::fromUtf8(formulas.length)},
        {QStringLiteral("桩体积:"), QStringLiteral("V"), QStringLiteral("m³"),
         QString::fromUtf8(formulas.volume)},
        section,
        {QStringLiteral("土方体积"), QStringLiteral("V"), QStringLiteral("m³"),
         QString::fromUtf8(formulas.earthwork)},
    };
}

// Both well piles are the same solid: a shaft, a widening, a bell and a cap.
constexpr const char *WellPileVolume =
    "N×π×[D1²/4×H1+H2/12×(D1²+D1×D2+D2²)+D2²/4×H3+H4/6×(3×D2²/4+H4²)]";

std::vector<InputDescription> wellPileInputs()
{
    // These are the seven inputs in the order both well-pile lambdas read them: N, H1 to H4, D1,
    // D2.
    return {count(),      length("H1"),   length("H2"),  length("H3"),
            length("H4"), diameter("D1"), diameter("D2")};
}

} // namespace

namespace PileKinds {

const KindDescription &rectangular()
{
    static const KindDescription kind{
        QStringLiteral("rectangular-pile"),
        QStringLiteral(" 矩形桩"),
        QStringLiteral(":/Resource/RectangularStake"),
        QSize(140, 174),
        {count(),
         length("H"),
         length("H1"),
         {QStringLiteral("A"), QStringLiteral("截面宽度A(m):"), InputUnit::Metre},
         {QStringLiteral("B"), QStringLiteral("截面高度B(m):"), InputUnit::Metre}},
        // Its hole is the pile: the earthwork is its volume.
        results({"N×(H+H1)", "N×A×B×(H+H1)", "N×A×B", "N×A×B×(H+H1)"}),
        [](const std::vector<double> &v) -> std::optional<std::vector<double>> {
            // v holds the five inputs in field order. int(v[0]) truncates toward zero, so a count
            // of 2.9 is billed as 2. This calculation never returns empty, which is why the error
            // text after the lambda is empty.
            return inResultOrder(calcRectangularStake(int(v[0]), v[1], v[2], v[3], v[4]));
        },
        QString(),
        QStringList{"2", "10", "0.5", "0.4", "0.5"},
        2,
        {QStringLiteral("A"), QStringLiteral("B")},
    };
    return kind;
}

const KindDescription &circular()
{
    static const KindDescription kind{
        QStringLiteral("circular-pile"),
        QStringLiteral(" 圆形柱"),
        QStringLiteral(":/Resource/CirculeStake"),
        QSize(140, 152),
        {count(), length("H"), length("H1"), diameter("D")},
        results({"N×(H+H1)", "N×π×D²/4×(H+H1)", "N×π×D²/4", "N×π×D²/4×(H+H1)"}),
        [](const std::vector<double> &v) -> std::optional<std::vector<double>> {
            // The same shape as the rectangular lambda, with the diameter D in place of the two
            // sides.
            return inResultOrder(calcCirculeStake(int(v[0]), v[1], v[2], v[3]));
        },
        QString(),
        QStringList{"3", "12", "0.5", "0.8"},
        2,
        {QStringLiteral("D")},
    };
    return kind;
}

// The volume adds a spherical segment of height H1 on a base of diameter D, π×H1/6×(3×D²/4+H1²),
// below the cylinder of height H. The earthwork repeats that formula.
const KindDescription &ballBottom()
{
    static const KindDescription kind{
        QStringLiteral("ball-bottom-pile"),
        QStringLiteral("圆形柱(球冠底)"),
        QStringLiteral(":/Resource/CirculeBallStake"),
        QSize(140, 144),
        {count(), length("H"), length("H1"), diameter("D")},
        results({"N×(H+H1)", "N×π×[D²/4×H+H1/6×(3×D²/4+H1²)]", "N×π×D²/4",
                 "N×π×[D²/4×H+H1/6×(3×D²/4+H1²)]"}),
        [](const std::vector<double> &v) -> std::optional<std::vector<double>> {
            return inResultOrder(calcCirculeBallStake(int(v[0]), v[1], v[2], v[3]));
        },
        QString(),
        QStringList{"2", "8", "0.3", "1"},
        2,
        {QStringLiteral("D")},
    };
    return kind;
}

const KindDescription &wellPile1()
{
    static const KindDescription kind{
        QStringLiteral("well-pile-1"),
        QStringLiteral(" 井桩Ⅰ"),
        QStringLiteral(":/Resource/WellPile1Stake"),
        QSize(140, 213),
        wellPileInputs(),
        results({"N×(H1+H2+H3+H4)", WellPileVolume, "N×π×D1²/4", WellPileVolume}),
        [](const std::vector<double> &v) -> std::optional<std::vector<double>> {
            // This uses the same seven inputs as well pile II. The calculation has no refused
            // case, so the error text stays empty.
            return inResultOrder(calcWellPile1Stake(int(v[0]), v[1], v[2], v[3], v[4], v[5], v[6]));
        },
        QString(),
        QStringList{"1", "6", "1", "0.5", "0.3", "1", "1.6"},
        2,
        {QStringLiteral("D1"), QStringLiteral("D2")},
    };
    return kind;
}

const KindDescription &wellPile2()
{
    static const KindDescription kind{
        QStringLiteral("well-pile-2"),
        QStringLiteral(" 井桩Ⅱ"),
        QStringLiteral(":/Resource/WellPile2Stake"),
        QSize(140, 143),
        wellPileInputs(),
        results({"N×(H1+H2+H3+H4)", WellPileVolume, "N×π×D1²/4", WellPileVolume}),
        [](const std::vector<double> &v) -> std::optional<std::vector<double>> {
            // An empty result means D1 and D2 fell within the tolerance. The lambda passes the
            // emptiness on, and the text after it is the one paired with that case. The defaults
            // D1 = 1.2 and D2 = 2 stay clear of it.
            const std::optional<PileQuantities> q =
                calcWellPile2Stake(int(v[0]), v[1], v[2], v[3], v[4], v[5], v[6]);
            if (!q)
                return std::nullopt;
            return inResultOrder(*q);
        },
        QStringLiteral("请输入正确参数，D2不能等于D1"),
        QStringList{"2", "8", "1.2", "0.6", "0.5", "1.2", "2"},
        2,
        {QStringLiteral("D1"), QStringLiteral("D2")},
    };
    return kind;
}

// The earthwork is dug at the lining's outer diameter D = d+2×t1; each ring's
// inner face runs from d to d2 = D−2×t2. The core is what the lining leaves.
// The 计算式 write d²+d×d2+d2² as 3×d²+6×d×(t1-t2)+4×(t1-t2)², which keeps
// the spreadsheet form of the largest inputs within a cell's 255 characters.
const KindDescription &linedPile()
{
    // The rewrite can be checked with the defaults d = 0.8, t1 = 0.175, t2 = 0.1, giving d2 = 0.95
    // and t1−t2 = 0.075. Then 3×0.64+6×0.8×0.075+4×0.005625 = 2.3025, which equals
    // 0.64+0.76+0.9025.
    static const KindDescription kind{
        QStringLiteral("lined-pile"),
        QStringLiteral("挖孔桩(护壁)"),
        QStringLiteral(":/Resource/LinedPileStake"),
        QSize(140, 222),
        {count(),
         {QStringLiteral("H1"), QStringLiteral("护壁段长H1(m):"), InputUnit::Metre},
         length("H2"),
         length("H3"),
         length("H4"),
         {QStringLiteral("d"), QStringLiteral("桩芯直径d(m):"), InputUnit::Metre},
         {QStringLiteral("D2"), QStringLiteral("扩底直径D2(m):"), InputUnit::Metre},
         {QStringLiteral("t1"), QStringLiteral("护壁上口厚t1(m):"), InputUnit::Metre},
         {QStringLiteral("t2"), QStringLiteral("护壁下口厚t2(m):"), InputUnit::Metre}},
        {{QStringLiteral("桩长度:"), QStringLiteral("L"), QStringLiteral("m"),
          QStringLiteral("N×(H1+H2+H3+H4)")},
         {QStringLiteral("桩芯体积:"), QStringLiteral("V"), QStringLiteral("m³"),
          QStringLiteral("N×π×[(3×d²+6×d×(t1-t2)+4×(t1-t2)²)/12×H1+H2/12×(d²+d×D2+D2²)+"
                         "D2²/4×H3+H4/6×(3×D2²/4+H4²)]")},
         {QStringLiteral("护壁体积:"),
          QStringLiteral("V"),
          QStringLiteral("m³"),
          QStringLiteral("N×π×[(d+2×t1)²/4-(3×d²+6×d×(t1-t2)+4×(t1-t2)²)/12]×H1"),
          true,
          {QStringLiteral("d"), QStringLiteral("t1"), QStringLiteral("t2")}},
         {QStringLiteral("土方体积"), QStringLiteral("V"), QStringLiteral("m³"),
          QStringLiteral("N×π×[(d+2×t1)²/4×H1+H2/12×(d²+d×D2+D2²)+D2²/4×H3+H4/6×(3×D2²/4+H4²)]")}},
        [](const std::vector<double> &v) -> std::optional<std::vector<double>> {
            // The four values are taken field by field rather than through inResultOrder, because
            // here the second and third results are the core and the lining.
            const std::optional<LinedPileQuantities> q =
                calcLinedPile(int(v[0]), v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
            if (!q)
                return std::nullopt;
            return std::vector<double>{q->pileLength, q->coreVolume, q->liningVolume,
                                       q->earthworkVolume};
        },
        QStringLiteral("请输入正确参数，t2不能大于d/2+t1"),
        QStringList{"1", "10.9", "1", "0", "0.2", "0.8", "1.2", "0.175", "0.1"},
        // Rings of a hand-dug pile are measured to the millimetre (t1 = 0.175).
        3,
        {QStringLiteral("d"), QStringLiteral("D2")},
    };
    return kind;
}

const std::vector<const KindDescription *> &all()
{
    // The list is built on first call from the six kind functions, which also brings each kind's
    // static into being. The pointers stay valid because they point at function-local statics.
    static const std::vector<const KindDescription *> kinds{
        &rectangular(), &circular(), &ballBottom(), &wellPile1(), &wellPile2(), &linedPile()};
    return kinds;
}

} // namespace PileKinds
