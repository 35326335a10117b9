/*
 * Runs the shared kind checks over PileKinds::all(). toolTips compares the exact tooltip of one
 * result per worked example. spreadsheetForms checks each kind's spreadsheet forms for the largest
 * inputs the fields admit. Pile inputs are already in metres, so the tooltip repeats them as
 * entered. Each _data slot fills the columns its slot reads with QFETCH.
 */
#include "kindchecks.h"
#include "pilekinds.h"

#include <QtTest>

// The 计算式 of every pile kind: the exact tooltips of worked examples,
// and spreadsheet forms that stay within what a spreadsheet cell takes.
class TestPileKinds : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void toolTips_data();
    void toolTips();
    void spreadsheetForms_data();
    void spreadsheetForms();
};

void TestPileKinds::toolTips_data()
{
    addToolTipColumns();

    // The fields in order are N = 2, H = 10, H1 = 0.5, A = 0.4 and B = 0.5. Result 0 is the
    // length: 2×(10+0.5) = 21.00.
    QTest::newRow("rectangular-pile 2/10/0.5/0.4/0.5 桩长度")
        << "rectangular-pile" << words("2 10 0.5 0.4 0.5") << 0
        << QString::fromUtf8("L = N×(H+H1)\n= 2×(10+0.5)\n= 21.00 m");
    QTest::newRow("rectangular-pile 2/10/0.5/0.4/0.5 桩体积")
        << "rectangular-pile" << words("2 10 0.5 0.4 0.5") << 1
        << QString::fromUtf8("V = N×A×B×(H+H1)\n= 2×0.4×0.5×(10+0.5)\n= 4.20 m³");
    QTest::newRow("rectangular-pile 2/10/0.5/0.4/0.5 截面面积")
        << "rectangular-pile" << words("2 10 0.5 0.4 0.5") << 2
        << QString::fromUtf8("S = N×A×B\n= 2×0.4×0.5\n= 0.40 m²");
    // The earthwork uses the same expression as the pile volume, so both give 4.20.
    QTest::newRow("rectangular-pile 2/10/0.5/0.4/0.5 土方体积")
        << "rectangular-pile" << words("2 10 0.5 0.4 0.5") << 3
        << QString::fromUtf8("V = N×A×B×(H+H1)\n= 2×0.4×0.5×(10+0.5)\n= 4.20 m³");
    // 3×3.1415926×0.64/4×12.5 = 18.85.
    QTest::newRow("circular-pile 3/12/0.5/0.8 桩体积")
        << "circular-pile" << words("3 12 0.5 0.8") << 1
        << QString::fromUtf8("V = N×π×D²/4×(H+H1)\n= 3×3.1415926×0.8²/4×(12+0.5)\n= 18.85 m³");
    QTest::newRow("circular-pile 3/12/0.5/0.8 截面面积")
        << "circular-pile" << words("3 12 0.5 0.8") << 2
        << QString::fromUtf8("S = N×π×D²/4\n= 3×3.1415926×0.8²/4\n= 1.51 m²");
    // 1²/4×8 = 2 and 0.3/6×(0.75+0.09) = 0.042. Then 2×3.1415926×2.042 = 12.83.
    QTest::newRow("ball-bottom-pile 2/8/0.3/1 桩体积")
        << "ball-bottom-pile" << words("2 8 0.3 1") << 1
        << QString::fromUtf8("V = N×π×[D²/4×H+H1/6×(3×D²/4+H1²)]\n= "
                             "2×3.1415926×[1²/4×8+0.3/6×(3×1²/4+0.3²)]\n= 12.83 m³");
    // Fields in order: N = 1, H1 = 6, H2 = 1, H3 = 0.5, H4 = 0.3, D1 = 1, D2 = 1.6. The length
    // sums the four heights: 6+1+0.5+0.3 = 7.80.
    QTest::newRow("well-pile-1 1/6/1/0.5/0.3/1/1.6 桩长度")
        << "well-pile-1" << words("1 6 1 0.5 0.3 1 1.6") << 0
        << QString::fromUtf8("L = N×(H1+H2+H3+H4)\n= 1×(6+1+0.5+0.3)\n= 7.80 m");
    QTest::newRow("well-pile-1 1/6/1/0.5/0.3/1/1.6 桩体积")
        << "well-pile-1" << words("1 6 1 0.5 0.3 1 1.6") << 1
        << QString::fromUtf8(
               "V = N×π×[D1²/4×H1+H2/12×(D1²+D1×D2+D2²)+D2²/4×H3+H4/6×(3×D2²/4+H4²)]\n= "
               "1×3.1415926×[1²/4×6+1/12×(1²+1×1.6+1.6²)+1.6²/4×0.5+0.3/6×(3×1.6²/4+0.3²)]\n= 7.38 "
               "m³");
    QTest::newRow("well-pile-2 2/8/1.2/0.6/0.5/1.2/2 桩体积")
        << "well-pile-2" << words("2 8 1.2 0.6 0.5 1.2 2") << 1
        << QString::fromUtf8(
               "V = N×π×[D1²/4×H1+H2/12×(D1²+D1×D2+D2²)+D2²/4×H3+H4/6×(3×D2²/4+H4²)]\n= "
               "2×3.1415926×[1.2²/4×8+1.2/12×(1.2²+1.2×2+2²)+2²/4×0.6+0.5/6×(3×2²/4+0.5²)]\n= "
               "28.49 m³");
    // Result 3 uses the same expression as result 1, so both give 28.49.
    QTest::newRow("well-pile-2 2/8/1.2/0.6/0.5/1.2/2 土方体积")
        << "well-pile-2" << words("2 8 1.2 0.6 0.5 1.2 2") << 3
        << QString::fromUtf8(
               "V = N×π×[D1²/4×H1+H2/12×(D1²+D1×D2+D2²)+D2²/4×H3+H4/6×(3×D2²/4+H4²)]\n= "
               "2×3.1415926×[1.2²/4×8+1.2/12×(1.2²+1.2×2+2²)+2²/4×0.6+0.5/6×(3×2²/4+0.5²)]\n= "
               "28.49 m³");
    // Fields: N = 4, H1 = 12, H2 = H3 = H4 = 0, then 1 and 1, then t1 = 0.15 and t2 = 0.1. Zero
    // heights still appear in the tooltip's formula.
    QTest::newRow("lined-pile 4/12/0/0/0/1/1/0.15/0.1 桩长度")
        << "lined-pile" << words("4 12 0 0 0 1 1 0.15 0.1") << 0
        << QString::fromUtf8("L = N×(H1+H2+H3+H4)\n= 4×(12+0+0+0)\n= 48.00 m");
    // (3 + 0.3 + 0.01)/12×12 = 3.31, and 4×3.1415926×3.31 = 41.59. The terms with zero heights add
    // nothing.
    QTest::newRow("lined-pile 4/12/0/0/0/1/1/0.15/0.1 桩芯体积")
        << "lined-pile" << words("4 12 0 0 0 1 1 0.15 0.1") << 1
        << QString::fromUtf8(
               "V = N×π×[(3×d²+6×d×(t1-t2)+4×(t1-t2)²)/12×H1+H2/12×(d²+d×D2+D2²)+D2²/4×H3+H4/"
               "6×(3×D2²/4+H4²)]\n= "
               "4×3.1415926×[(3×1²+6×1×(0.15-0.1)+4×(0.15-0.1)²)/12×12+0/12×(1²+1×1+1²)+1²/"
               "4×0+0/6×(3×1²/4+0²)]\n= 41.59 m³");
    // 1.3²/4 = 0.4225 and 3.31/12 = 0.27583. Their difference ×12×4×π gives 22.12.
    QTest::newRow("lined-pile 4/12/0/0/0/1/1/0.15/0.1 护壁体积")
        << "lined-pile" << words("4 12 0 0 0 1 1 0.15 0.1") << 2
        << QString::fromUtf8("V = N×π×[(d+2×t1)²/4-(3×d²+6×d×(t1-t2)+4×(t1-t2)²)/12]×H1\n= "
                             "4×3.1415926×[(1+2×0.15)²/4-(3×1²+6×1×(0.15-0.1)+4×(0.15-0.1)²)/12]×12"
                             "\n= 22.12 m³");
    // A second set of inputs, with nonzero H2 and H4 so their terms count. The positions show d =
    // 0.8 and D2 = 1.2. The terms sum to 3.5414 + 0.2533 + 0 + 0.0373 = 3.8321, and ×π gives
    // 12.04.
    QTest::newRow("lined-pile 1/10.9/1/0/0.2/0.8/1.2/0.17/0.1 土方体积")
        << "lined-pile" << words("1 10.9 1 0 0.2 0.8 1.2 0.17 0.1") << 3
        << QString::fromUtf8(
               "V = N×π×[(d+2×t1)²/4×H1+H2/12×(d²+d×D2+D2²)+D2²/4×H3+H4/6×(3×D2²/4+H4²)]\n= "
               "1×3.1415926×[(0.8+2×0.17)²/4×10.9+1/12×(0.8²+0.8×1.2+1.2²)+1.2²/4×0+0.2/6×(3×1.2²/"
               "4+0.2²)]\n= 12.04 m³");
}

void TestPileKinds::toolTips()
{
    checkToolTip(PileKinds::all());
}

void TestPileKinds::spreadsheetForms_data()
{
    addKindRows(PileKinds::all());
}

void TestPileKinds::spreadsheetForms()
{
    checkSpreadsheetForms(PileKinds::all());
}

// Only formulas are exercised, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TestPileKinds)
#include "tst_pilekinds.moc"
