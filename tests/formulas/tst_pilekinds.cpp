#include "pilekinds.h"

#include <QRegularExpression>
#include <QtTest>

namespace {

const KindDescription *kindById(const QString &id)
{
    for (const KindDescription *kind : PileKinds::all()) {
        if (kind->id == id)
            return kind;
    }
    return nullptr;
}

// The longest text each field admits: nine digits for a count, seven digits
// and two decimals for a dimension (all different, so that no kind refuses
// equal diameters).
QStringList largestInputs(const KindDescription &kind)
{
    QStringList texts;
    for (const InputDescription &input : kind.inputs) {
        texts << (input.unit == InputUnit::Count
                      ? QStringLiteral("999999999")
                      : QStringLiteral("999999%1.99").arg(texts.size() % 10));
    }
    return texts;
}

} // namespace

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
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("toolTip");

    QTest::newRow("rectangular-pile 2/10/0.5/0.4/0.5 桩长度")
        << "rectangular-pile" << QString("2 10 0.5 0.4 0.5").split(QLatin1Char(' ')) << 0
        << QString::fromUtf8("L = N×(H+H1)\n= 2×(10+0.5)\n= 21.00 m");
    QTest::newRow("rectangular-pile 2/10/0.5/0.4/0.5 桩体积")
        << "rectangular-pile" << QString("2 10 0.5 0.4 0.5").split(QLatin1Char(' ')) << 1
        << QString::fromUtf8("V = N×A×B×(H+H1)\n= 2×0.4×0.5×(10+0.5)\n= 4.20 m³");
    QTest::newRow("rectangular-pile 2/10/0.5/0.4/0.5 截面面积")
        << "rectangular-pile" << QString("2 10 0.5 0.4 0.5").split(QLatin1Char(' ')) << 2
        << QString::fromUtf8("S = N×A×B\n= 2×0.4×0.5\n= 0.40 m²");
    QTest::newRow("rectangular-pile 2/10/0.5/0.4/0.5 土方体积")
        << "rectangular-pile" << QString("2 10 0.5 0.4 0.5").split(QLatin1Char(' ')) << 3
        << QString::fromUtf8("V = N×A×B×(H+H1)\n= 2×0.4×0.5×(10+0.5)\n= 4.20 m³");
    QTest::newRow("circular-pile 3/12/0.5/0.8 桩体积")
        << "circular-pile" << QString("3 12 0.5 0.8").split(QLatin1Char(' ')) << 1
        << QString::fromUtf8("V = N×π×D²/4×(H+H1)\n= 3×3.1415926×0.8²/4×(12+0.5)\n= 18.85 m³");
    QTest::newRow("circular-pile 3/12/0.5/0.8 截面面积")
        << "circular-pile" << QString("3 12 0.5 0.8").split(QLatin1Char(' ')) << 2
        << QString::fromUtf8("S = N×π×D²/4\n= 3×3.1415926×0.8²/4\n= 1.51 m²");
    QTest::newRow("ball-bottom-pile 2/8/0.3/1 桩体积")
        << "ball-bottom-pile" << QString("2 8 0.3 1").split(QLatin1Char(' ')) << 1
        << QString::fromUtf8("V = N×π×[D²/4×H+H1/6×(3×D²/4+H1²)]\n= "
                             "2×3.1415926×[1²/4×8+0.3/6×(3×1²/4+0.3²)]\n= 12.83 m³");
    QTest::newRow("well-pile-1 1/6/1/0.5/0.3/1/1.6 桩长度")
        << "well-pile-1" << QString("1 6 1 0.5 0.3 1 1.6").split(QLatin1Char(' ')) << 0
        << QString::fromUtf8("L = N×(H1+H2+H3+H4)\n= 1×(6+1+0.5+0.3)\n= 7.80 m");
    QTest::newRow("well-pile-1 1/6/1/0.5/0.3/1/1.6 桩体积")
        << "well-pile-1" << QString("1 6 1 0.5 0.3 1 1.6").split(QLatin1Char(' ')) << 1
        << QString::fromUtf8(
               "V = N×π×[D1²/4×H1+H2/12×(D1²+D1×D2+D2²)+D2²/4×H3+H4/6×(3×D2²/4+H4²)]\n= "
               "1×3.1415926×[1²/4×6+1/12×(1²+1×1.6+1.6²)+1.6²/4×0.5+0.3/6×(3×1.6²/4+0.3²)]\n= 7.38 "
               "m³");
    QTest::newRow("well-pile-2 2/8/1.2/0.6/0.5/1.2/2 桩体积")
        << "well-pile-2" << QString("2 8 1.2 0.6 0.5 1.2 2").split(QLatin1Char(' ')) << 1
        << QString::fromUtf8(
               "V = N×π×[D1²/4×H1+H2/12×(D1²+D1×D2+D2²)+D2²/4×H3+H4/6×(3×D2²/4+H4²)]\n= "
               "2×3.1415926×[1.2²/4×8+1.2/12×(1.2²+1.2×2+2²)+2²/4×0.6+0.5/6×(3×2²/4+0.5²)]\n= "
               "28.49 m³");
    QTest::newRow("well-pile-2 2/8/1.2/0.6/0.5/1.2/2 土方体积")
        << "well-pile-2" << QString("2 8 1.2 0.6 0.5 1.2 2").split(QLatin1Char(' ')) << 3
        << QString::fromUtf8(
               "V = N×π×[D1²/4×H1+H2/12×(D1²+D1×D2+D2²)+D2²/4×H3+H4/6×(3×D2²/4+H4²)]\n= "
               "2×3.1415926×[1.2²/4×8+1.2/12×(1.2²+1.2×2+2²)+2²/4×0.6+0.5/6×(3×2²/4+0.5²)]\n= "
               "28.49 m³");
}

void TestPileKinds::toolTips()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, inputs);
    QFETCH(int, result);
    const KindDescription *description = kindById(kind);
    QVERIFY(description);
    const CalcOutcome outcome = calculate(*description, inputs);
    QCOMPARE(outcome.status, CalcStatus::Done);
    QTEST(outcome.calculation.results.at(size_t(result)).toolTip(), "toolTip");
}

void TestPileKinds::spreadsheetForms_data()
{
    QTest::addColumn<QString>("kind");
    for (const KindDescription *kind : PileKinds::all())
        QTest::newRow(qPrintable(kind->id)) << kind->id;
}

void TestPileKinds::spreadsheetForms()
{
    QFETCH(QString, kind);
    const KindDescription *description = kindById(kind);
    QVERIFY(description);
    const CalcOutcome outcome = calculate(*description, largestInputs(*description));
    QCOMPARE(outcome.status, CalcStatus::Done);
    QCOMPARE(outcome.calculation.results.size(), description->results.size());
    // Numbers and + - * / ^ ( ) only: no π, no ×, no grouping.
    const QRegularExpression plain(QStringLiteral("^[0-9.+\\-*/^()]+$"));
    for (const ResultLine &line : outcome.calculation.results) {
        QVERIFY2(plain.match(line.spreadsheet).hasMatch(), qPrintable(line.spreadsheet));
        QVERIFY2(line.spreadsheet.size() <= 255, qPrintable(line.spreadsheet));
    }
}

QTEST_GUILESS_MAIN(TestPileKinds)
#include "tst_pilekinds.moc"
