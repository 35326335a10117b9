/*
 * Runs the shared kind checks over InsulcoatKinds::all(), the painting and insulation kinds.
 * toolTips reads a table of worked examples: checkToolTip finds each row's kind by id, calculates
 * from the inputs given as text, and compares the tooltip of the result at the given row.
 * spreadsheetForms gets one row per kind from addKindRows and checks each result's spreadsheet
 * form for the largest inputs the fields admit. Each _data slot fills the columns its slot reads
 * with QFETCH, so the column names in kindchecks.h tie the pairs together.
 */
#include "insulcoatkinds.h"
#include "kindchecks.h"

#include <QtTest>

// The 计算式 of every painting and insulation kind: the exact tooltips of worked examples,
// and spreadsheet forms that stay within what a spreadsheet cell takes.
class TestInsulcoatKinds : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void toolTips_data();
    void toolTips();
    void spreadsheetForms_data();
    void spreadsheetForms();
};

void TestInsulcoatKinds::toolTips_data()
{
    addToolTipColumns();

    // words() splits the inputs on spaces in field order: D = 219 mm, δ = 50 mm, L = 100 m. The
    // tooltip gives the formula, then the same formula with D and δ in metres, then the figure to
    // two decimals: 3.1415926×0.219×100 = 68.80.
    QTest::newRow("pipe 219/50/100 管道外表面积")
        << "pipe" << words("219 50 100") << 0
        << QString::fromUtf8("S = π×D×L\n= 3.1415926×0.219×100\n= 68.80 m²");
    // 0.219 + 2.1×0.05 + 0.0082 = 0.3322, and 0.3322×100×3.1415926 = 104.36.
    QTest::newRow("pipe 219/50/100 保温层表面积")
        << "pipe" << words("219 50 100") << 1
        << QString::fromUtf8(
               "S = π×(D+2.1δ+0.0082)×L\n= 3.1415926×(0.219+2.1×0.05+0.0082)×100\n= 104.36 m²");
    // With 1.033×0.05 = 0.05165, the sum is 0.219 + 0.05165 = 0.27065. Then
    // 0.27065×0.05165×100×3.1415926 gives 4.39.
    QTest::newRow("pipe 219/50/100 保温体积")
        << "pipe" << words("219 50 100") << 2
        << QString::fromUtf8("V = π×(D+1.033δ)×1.033δ×L\n= "
                             "3.1415926×(0.219+1.033×0.05)×1.033×0.05×100\n= 4.39 m³");
    // The sides of 1000 and 500 mm are written as 1 and 0.5, with no trailing zeros. 2×(1+0.5)×20
    // = 60.00.
    QTest::newRow("duct 1000/500/50/20 保温前面积")
        << "duct" << words("1000 500 50 20") << 0
        << QString::fromUtf8("S = 2×(a+b)×L\n= 2×(1+0.5)×20\n= 60.00 m²");
    // 2×1.5 + 8.4×0.05 + 0.0328 = 3.4528, and ×20 = 69.06.
    QTest::newRow("duct 1000/500/50/20 保温层表面积")
        << "duct" << words("1000 500 50 20") << 1
        << QString::fromUtf8(
               "S = [2×(a+b)+8.4δ+0.0328]×L\n= [2×(1+0.5)+8.4×0.05+0.0328]×20\n= 69.06 m²");
    QTest::newRow("duct 1000/500/50/20 保温体积")
        << "duct" << words("1000 500 50 20") << 2
        << QString::fromUtf8("V = [(a+2.066δ)×(b+2.066δ)-a×b]×L\n= "
                             "[(1+2.066×0.05)×(0.5+2.066×0.05)-1×0.5]×20\n= 3.31 m³");
    // For the valve, 0.108²×2.5×1.05×10 = 0.30618, and ×3.1415926 = 0.96.
    QTest::newRow("valve 108/50/10 防腐面积")
        << "valve" << words("108 50 10") << 0
        << QString::fromUtf8("S = π×D×2.5D×1.05×N\n= 3.1415926×0.108×2.5×0.108×1.05×10\n= 0.96 m²");
    QTest::newRow("valve 108/50/10 保护层面积")
        << "valve" << words("108 50 10") << 1
        << QString::fromUtf8("S = π×(D+2.1δ)×2.5D×1.05×N\n= "
                             "3.1415926×(0.108+2.1×0.05)×2.5×0.108×1.05×10\n= 1.90 m²");
    QTest::newRow("valve 108/50/10 保温体积")
        << "valve" << words("108 50 10") << 2
        << QString::fromUtf8(
               "V = π×(D+1.033δ)×2.5D×1.033δ×1.05×N\n= "
               "3.1415926×(0.108+1.033×0.05)×2.5×0.108×1.033×0.05×1.05×10\n= 0.07 m³");
    QTest::newRow("flange 108/50/10 保温体积")
        << "flange" << words("108 50 10") << 2
        << QString::fromUtf8(
               "V = π×(D+1.033δ)×1.5D×1.033δ×1.05×N\n= "
               "3.1415926×(0.108+1.033×0.05)×1.5×0.108×1.033×0.05×1.05×10\n= 0.04 m³");
    // The painted area of an elbow keeps the 1.05 factor. Its protective layer below does not.
    QTest::newRow("elbow-90 108/50/10 防腐面积")
        << "elbow-90" << words("108 50 10") << 0
        << QString::fromUtf8("S = π×D×1.5D×1.05×2π×N/4\n= "
                             "3.1415926×0.108×1.5×0.108×1.05×2×3.1415926×10/4\n= 0.91 m²");
    QTest::newRow("elbow-90 108/50/10 保护层面积")
        << "elbow-90" << words("108 50 10") << 1
        << QString::fromUtf8("S = π×(D+2.1δ)×1.5D×2π×N/4\n= "
                             "3.1415926×(0.108+2.1×0.05)×1.5×0.108×2×3.1415926×10/4\n= 1.70 m²");
    QTest::newRow("elbow-90 108/50/10 保温体积")
        << "elbow-90" << words("108 50 10") << 2
        << QString::fromUtf8(
               "V = π×(D+1.033δ)×1.5D×2π×1.033δ×N/4\n= "
               "3.1415926×(0.108+1.033×0.05)×1.5×0.108×2×3.1415926×1.033×0.05×10/4\n= 0.07 m³");
    // The 45° elbow divides by 8 where the 90° elbow divides by 4. For the same inputs, 0.85 is
    // half of the 90° elbow's 1.70.
    QTest::newRow("elbow-45 108/50/10 保护层面积")
        << "elbow-45" << words("108 50 10") << 1
        << QString::fromUtf8("S = π×(D+2.1δ)×1.5D×2π×N/8\n= "
                             "3.1415926×(0.108+2.1×0.05)×1.5×0.108×2×3.1415926×10/8\n= 0.85 m²");
    // The head's diameter of 2000 mm is written as 2. (2/2)²×3.1415926×1.5×2 = 9.42.
    QTest::newRow("head 2000/100/2 防腐面积")
        << "head" << words("2000 100 2") << 0
        << QString::fromUtf8("S = (D/2)²×π×1.5×N\n= (2/2)²×3.1415926×1.5×2\n= 9.42 m²");
    // (2 + 2.1×0.1)/2 = 1.105, and 1.105² = 1.221025. Then ×3.1415926×3 gives 11.51.
    QTest::newRow("head 2000/100/2 保护层面积")
        << "head" << words("2000 100 2") << 1
        << QString::fromUtf8(
               "S = ((D+2.1δ)/2)²×π×1.5×N\n= ((2+2.1×0.1)/2)²×3.1415926×1.5×2\n= 11.51 m²");
    QTest::newRow("head 2000/100/2 保温体积")
        << "head" << words("2000 100 2") << 2
        << QString::fromUtf8("V = ((D+1.033δ)/2)²×π×1.033δ×1.5×N\n= "
                             "((2+1.033×0.1)/2)²×3.1415926×1.033×0.1×1.5×2\n= 1.08 m³");
}

void TestInsulcoatKinds::toolTips()
{
    checkToolTip(InsulcoatKinds::all());
}

void TestInsulcoatKinds::spreadsheetForms_data()
{
    addKindRows(InsulcoatKinds::all());
}

void TestInsulcoatKinds::spreadsheetForms()
{
    checkSpreadsheetForms(InsulcoatKinds::all());
}

// Only formulas are exercised, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TestInsulcoatKinds)
#include "tst_insulcoatkinds.moc"
