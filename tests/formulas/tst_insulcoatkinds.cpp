#include "insulcoatkinds.h"

#include <QRegularExpression>
#include <QtTest>

namespace {

const KindDescription *kindById(const QString &id)
{
    for (const KindDescription *kind : InsulcoatKinds::all()) {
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
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("toolTip");

    QTest::newRow("pipe 219/50/100 管道外表面积")
        << "pipe" << QString("219 50 100").split(QLatin1Char(' ')) << 0
        << QString::fromUtf8("S = π×D×L\n= 3.1415926×0.219×100\n= 68.80 m²");
    QTest::newRow("pipe 219/50/100 保温层表面积")
        << "pipe" << QString("219 50 100").split(QLatin1Char(' ')) << 1
        << QString::fromUtf8(
               "S = π×(D+2.1δ+0.0082)×L\n= 3.1415926×(0.219+2.1×0.05+0.0082)×100\n= 104.36 m²");
    QTest::newRow("pipe 219/50/100 保温体积")
        << "pipe" << QString("219 50 100").split(QLatin1Char(' ')) << 2
        << QString::fromUtf8("V = π×(D+1.033δ)×1.033δ×L\n= "
                             "3.1415926×(0.219+1.033×0.05)×1.033×0.05×100\n= 4.39 m³");
    QTest::newRow("duct 1000/500/50/20 保温前面积")
        << "duct" << QString("1000 500 50 20").split(QLatin1Char(' ')) << 0
        << QString::fromUtf8("S = 2×(a+b)×L\n= 2×(1+0.5)×20\n= 60.00 m²");
    QTest::newRow("duct 1000/500/50/20 保温层表面积")
        << "duct" << QString("1000 500 50 20").split(QLatin1Char(' ')) << 1
        << QString::fromUtf8(
               "S = [2×(a+b)+8.4δ+0.0328]×L\n= [2×(1+0.5)+8.4×0.05+0.0328]×20\n= 69.06 m²");
    QTest::newRow("duct 1000/500/50/20 保温体积")
        << "duct" << QString("1000 500 50 20").split(QLatin1Char(' ')) << 2
        << QString::fromUtf8("V = [(a+2.066δ)×(b+2.066δ)-a×b]×L\n= "
                             "[(1+2.066×0.05)×(0.5+2.066×0.05)-1×0.5]×20\n= 3.31 m³");
    QTest::newRow("valve 108/50/10 防腐面积")
        << "valve" << QString("108 50 10").split(QLatin1Char(' ')) << 0
        << QString::fromUtf8("S = π×D×2.5D×1.05×N\n= 3.1415926×0.108×2.5×0.108×1.05×10\n= 0.96 m²");
    QTest::newRow("valve 108/50/10 保护层面积")
        << "valve" << QString("108 50 10").split(QLatin1Char(' ')) << 1
        << QString::fromUtf8("S = π×(D+2.1δ)×2.5D×1.05×N\n= "
                             "3.1415926×(0.108+2.1×0.05)×2.5×0.108×1.05×10\n= 1.90 m²");
    QTest::newRow("valve 108/50/10 保温体积")
        << "valve" << QString("108 50 10").split(QLatin1Char(' ')) << 2
        << QString::fromUtf8(
               "V = π×(D+1.033δ)×2.5D×1.033δ×1.05×N\n= "
               "3.1415926×(0.108+1.033×0.05)×2.5×0.108×1.033×0.05×1.05×10\n= 0.07 m³");
    QTest::newRow("flange 108/50/10 保温体积")
        << "flange" << QString("108 50 10").split(QLatin1Char(' ')) << 2
        << QString::fromUtf8(
               "V = π×(D+1.033δ)×1.5D×1.033δ×1.05×N\n= "
               "3.1415926×(0.108+1.033×0.05)×1.5×0.108×1.033×0.05×1.05×10\n= 0.04 m³");
    QTest::newRow("elbow-90 108/50/10 防腐面积")
        << "elbow-90" << QString("108 50 10").split(QLatin1Char(' ')) << 0
        << QString::fromUtf8("S = π×D×1.5D×1.05×2π×N/4\n= "
                             "3.1415926×0.108×1.5×0.108×1.05×2×3.1415926×10/4\n= 0.91 m²");
    QTest::newRow("elbow-90 108/50/10 保护层面积")
        << "elbow-90" << QString("108 50 10").split(QLatin1Char(' ')) << 1
        << QString::fromUtf8("S = π×(D+2.1δ)×1.5D×2π×N/4\n= "
                             "3.1415926×(0.108+2.1×0.05)×1.5×0.108×2×3.1415926×10/4\n= 1.70 m²");
    QTest::newRow("elbow-90 108/50/10 保温体积")
        << "elbow-90" << QString("108 50 10").split(QLatin1Char(' ')) << 2
        << QString::fromUtf8(
               "V = π×(D+1.033δ)×1.5D×2π×1.033δ×N/4\n= "
               "3.1415926×(0.108+1.033×0.05)×1.5×0.108×2×3.1415926×1.033×0.05×10/4\n= 0.07 m³");
    QTest::newRow("elbow-45 108/50/10 保护层面积")
        << "elbow-45" << QString("108 50 10").split(QLatin1Char(' ')) << 1
        << QString::fromUtf8("S = π×(D+2.1δ)×1.5D×2π×N/8\n= "
                             "3.1415926×(0.108+2.1×0.05)×1.5×0.108×2×3.1415926×10/8\n= 0.85 m²");
    QTest::newRow("head 2000/100/2 防腐面积")
        << "head" << QString("2000 100 2").split(QLatin1Char(' ')) << 0
        << QString::fromUtf8("S = (D/2)²×π×1.5×N\n= (2/2)²×3.1415926×1.5×2\n= 9.42 m²");
    QTest::newRow("head 2000/100/2 保护层面积")
        << "head" << QString("2000 100 2").split(QLatin1Char(' ')) << 1
        << QString::fromUtf8(
               "S = ((D+2.1δ)/2)²×π×1.5×N\n= ((2+2.1×0.1)/2)²×3.1415926×1.5×2\n= 11.51 m²");
    QTest::newRow("head 2000/100/2 保温体积")
        << "head" << QString("2000 100 2").split(QLatin1Char(' ')) << 2
        << QString::fromUtf8("V = ((D+1.033δ)/2)²×π×1.033δ×1.5×N\n= "
                             "((2+1.033×0.1)/2)²×3.1415926×1.033×0.1×1.5×2\n= 1.08 m³");
}

void TestInsulcoatKinds::toolTips()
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

void TestInsulcoatKinds::spreadsheetForms_data()
{
    QTest::addColumn<QString>("kind");
    for (const KindDescription *kind : InsulcoatKinds::all())
        QTest::newRow(qPrintable(kind->id)) << kind->id;
}

void TestInsulcoatKinds::spreadsheetForms()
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

QTEST_GUILESS_MAIN(TestInsulcoatKinds)
#include "tst_insulcoatkinds.moc"
