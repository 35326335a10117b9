/*
 * Drives the pipe page of Insulcoat through a PageDriver wrapped around a freshly shown widget. It
 * types into the page's three inputs (d, thickness, L) and checks its three results: outer area,
 * insulation area and insulation volume. Each data-driven test fills its rows in its _data
 * function and hands them, often with the shared example inputs and results, to a check helper.
 * init and cleanup give every test function its own page. The example d 219, thickness 50, L 100
 * gives 68.80, 104.36 and 4.39, and serves other tests as a known starting point.
 */
#include "insulcoatkinds.h"
#include "insulcoatpipelinewidget.h"
#include "pagedriver.h"

#include <QLabel>
#include <QtTest>

class TestInsulcoatPipelineWidget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void calculatesTypedInputs_data();
    void calculatesTypedInputs();
    void emptyInputLeavesResults_data();
    void emptyInputLeavesResults();
    void resultFieldsRefuseTyping();
    void copyButtonsCopyTheirRows_data();
    void copyButtonsCopyTheirRows();
    void directCallCopiesNothing();
    void tabVisitsInputsResultsThenButtons();
    void showsItsDrawing();

    void toolTipsShowWorking_data();
    void toolTipsShowWorking();
    void changeGreysResults_data();
    void changeGreysResults();
    void emptyResultsNeverGrey();
    void longResultsShowLeadingDigits();
    void onlyAsciiDigits_data();
    void onlyAsciiDigits();
    void unconvertibleTextCalculatesNothing();

private:
    // Created in init and deleted in cleanup, so it is null only between test functions.
    InsulcoatPipelineWidget *page = nullptr;
    // Builds a new driver around the current page on each call, so no driver outlives the page it
    // wraps.
    PageDriver driver() const { return PageDriver(page); }
};

// The tooltip working converts d and thickness from millimetres (219 to 0.219, 50 to 0.05) but
// uses L as it stands.
static const QStringList PipeExample{QStringLiteral("219"), QStringLiteral("50"),
                                     QStringLiteral("100")};
// Results in row order; the volume, for example, is π×(0.219+1.033×0.05)×1.033×0.05×100 =
// π×0.27065×5.165 ≈ 4.39.
static const QStringList PipeExampleResults{QStringLiteral("68.80"), QStringLiteral("104.36"),
                                            QStringLiteral("4.39")};

void TestInsulcoatPipelineWidget::initTestCase()
{
    // Registers the resources linked into the test, among them the drawing that showsItsDrawing
    // looks for, before any page is built.
    Q_INIT_RESOURCE(insulcoatresources);
}

void TestInsulcoatPipelineWidget::init()
{
    page = new InsulcoatPipelineWidget(nullptr);
    // The page is shown and exposed before a test runs, so key clicks and focus reach a visible
    // window.
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
}

void TestInsulcoatPipelineWidget::cleanup()
{
    delete page;
    page = nullptr;
}

void TestInsulcoatPipelineWidget::calculatesTypedInputs_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("d219 thickness50 L100") << PipeExample << PipeExampleResults;
    QTest::newRow("d108 thickness40 L12.5")
        << QStringList{"108", "40", "12.5"} << QStringList{"4.24", "7.86", "0.24"};
    // A zero thickness leaves the outer area at 68.80 and zeroes the volume, but the insulation
    // area stays above it at 71.38.
    QTest::newRow("zero thickness")
        << QStringList{"219", "0", "100"} << QStringList{"68.80", "71.38", "0.00"};
    // With d and thickness both zero, only a small area is left: 0.26 over 10 of length.
    QTest::newRow("only the allowance")
        << QStringList{"0", "0", "10"} << QStringList{"0.00", "0.26", "0.00"};
    // All three figures scale with L, so a zero length zeroes them all.
    QTest::newRow("zero length") << QStringList{"219", "50", "0"}
                                 << QStringList{"0.00", "0.00", "0.00"};
    // The validator drops the sign and the third decimal as they are typed.
    QTest::newRow("refused keystrokes")
        << QStringList{"-219", "50.001", "100"} << PipeExampleResults;
}

void TestInsulcoatPipelineWidget::calculatesTypedInputs()
{
    QFETCH(QStringList, typed);
    QFETCH(QStringList, expected);
    checkCalculates(driver(), typed, expected);
}

void TestInsulcoatPipelineWidget::emptyInputLeavesResults_data()
{
    QTest::addColumn<QStringList>("typed");
    // Each row would change every result if it were computed.
    QTest::newRow("d empty") << QStringList{"", "40", "12.5"};
    QTest::newRow("thickness empty, outer area included") << QStringList{"108", "", "12.5"};
    QTest::newRow("L empty") << QStringList{"108", "40", ""};
    QTest::newRow("all empty") << QStringList{"", "", ""};
}

void TestInsulcoatPipelineWidget::emptyInputLeavesResults()
{
    QFETCH(QStringList, typed);
    // The example and its results go in with the row, so the figures meant to stand are known
    // ones.
    checkEmptyInputLeavesResults(driver(), PipeExample, PipeExampleResults, typed);
}

void TestInsulcoatPipelineWidget::resultFieldsRefuseTyping()
{
    // A fresh page's result fields stay empty after typing, which shows they take no keystrokes.
    for (QLineEdit *result : driver().results()) {
        QTest::keyClicks(result, QStringLiteral("12"));
        QCOMPARE(result->text(), QString());
    }
}

void TestInsulcoatPipelineWidget::copyButtonsCopyTheirRows_data()
{
    // One row per result, named in the same order as PipeExampleResults.
    addCopyButtonRows({"outer area", "insulation area", "insulation volume"}, PipeExampleResults);
}

void TestInsulcoatPipelineWidget::copyButtonsCopyTheirRows()
{
    checkCopyButton(driver(), PipeExample, PipeExampleResults);
}

void TestInsulcoatPipelineWidget::directCallCopiesNothing()
{
    checkDirectCallCopiesNothing(driver(), PipeExample);
}

void TestInsulcoatPipelineWidget::tabVisitsInputsResultsThenButtons()
{
    // Keyboard focus, and with it the Tab order, only moves in the active window.
    page->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(page));
    const PageDriver d = driver();
    QList<QWidget *> expected;
    for (QLineEdit *edit : d.fields())
        expected << edit;
    // After the fields come the calculate button, the copy-all button, then one copy button per
    // result row.
    expected << d.calcButton() << d.copyAllButton();
    for (QPushButton *button : d.rowCopyButtons())
        expected << button;
    QCOMPARE(tabSequence(d.inputs().first()), expected);
}

void TestInsulcoatPipelineWidget::showsItsDrawing()
{
    QPixmap drawing;
    // Keeps the last label that carries a pixmap; if none does, the null pixmap's 0×0 size fails
    // the comparison.
    for (const QLabel *label : page->findChildren<QLabel *>()) {
        if (!label->pixmap(Qt::ReturnByValue).isNull())
            drawing = label->pixmap(Qt::ReturnByValue);
    }
    // Dividing by the device pixel ratio compares logical size, so a double-density 280×280 image
    // passes too.
    QCOMPARE(drawing.size() / drawing.devicePixelRatio(), QSize(140, 140));
}

void TestInsulcoatPipelineWidget::toolTipsShowWorking_data()
{
    addWorkingColumns();
    // Columns: inputs, expected results, index of the result whose tooltip is checked, and the
    // working it shows.
    QTest::newRow("insulation volume")
        << PipeExample << PipeExampleResults << 2
        << QString::fromUtf8("V = π×(D+1.033δ)×1.033δ×L\n= "
                             "3.1415926×(0.219+1.033×0.05)×1.033×0.05×100\n= 4.39 m³");
    QTest::newRow("outer area") << PipeExample << PipeExampleResults << 0
                                << QString::fromUtf8(
                                       "S = π×D×L\n= 3.1415926×0.219×100\n= 68.80 m²");
}

void TestInsulcoatPipelineWidget::toolTipsShowWorking()
{
    // Before any calculation the tooltips show no figures.
    QCOMPARE(driver().resultToolTips(), NoFigures);
    checkWorking(driver());
}

void TestInsulcoatPipelineWidget::changeGreysResults_data()
{
    QTest::addColumn<int>("input");
    QTest::addColumn<QString>("typed"); // appended; none clears the input
    QTest::newRow("d changed") << 0 << QStringLiteral("1");
    // Appended to the example text, so thickness 50 becomes 50.5, L 100 becomes 1000 and d 219
    // becomes 2191.
    QTest::newRow("thickness changed") << 1 << QStringLiteral(".5");
    QTest::newRow("L changed") << 2 << QStringLiteral("0");
    QTest::newRow("d cleared") << 0 << QString();
    QTest::newRow("thickness cleared") << 1 << QString();
    QTest::newRow("L cleared") << 2 << QString();
}

void TestInsulcoatPipelineWidget::changeGreysResults()
{
    QFETCH(int, input);
    QFETCH(QString, typed);
    checkChangeGreysResults(driver(), PipeExample, PipeExampleResults,
                            [&] { changeInput(driver().inputs().at(input), typed); });
}

void TestInsulcoatPipelineWidget::emptyResultsNeverGrey()
{
    checkEmptyResultsNeverGrey(driver(), PipeExample, 1);
}

void TestInsulcoatPipelineWidget::longResultsShowLeadingDigits()
{
    // The volume is the widest figure.
    checkLongResults(driver(), {"999999999", "999999999", "999999999"}, {2});
}

void TestInsulcoatPipelineWidget::onlyAsciiDigits_data()
{
    // One row per input, named and indexed in the page's input order.
    addOtherDigitInputRows({{"d", 0}, {"thickness", 1}, {"L", 2}});
}

void TestInsulcoatPipelineWidget::onlyAsciiDigits()
{
    checkOnlyAsciiDigits(driver(), PipeExample, InsulcoatKinds::pipe());
}

void TestInsulcoatPipelineWidget::unconvertibleTextCalculatesNothing()
{
    // L gets an Arabic-Indic zero between two ASCII digits; the example's results are passed for
    // comparison.
    checkUnconvertibleText(driver(), PipeExample, PipeExampleResults, 2, QStringLiteral("1٠0"));
}

QTEST_MAIN(TestInsulcoatPipelineWidget)
#include "tst_insulcoatpipelinewidget.moc"
