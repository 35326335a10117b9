/*
 * Tests the rectangular duct page through PageDriver and the shared check helpers, with a fresh
 * page built in init and deleted in cleanup for every test function. Its inputs are typed in the
 * order a, thickness, b, length, which differs from the kind's own a, b, thickness, length, so a
 * mapping is passed where the kind's order matters. The duct example and its hand-worked results
 * are the baseline that the empty-input, copy, tooltip and greying checks all start from.
 */
#include "insulcoathavcwidget.h"
#include "insulcoatkinds.h"
#include "pagedriver.h"

#include <QLabel>
#include <QtTest>

// The duct page's inputs are created, and so typed here, in the order a,
// thickness, b, length.
class TestInsulcoatHavcWidget : public QObject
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
    void copyButtonsCopyTheirRows_data();
    void copyButtonsCopyTheirRows();
    void directCallCopiesNothing();
    void tabVisitsThicknessBeforeSideB();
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
    // Owned by the test: created in init, deleted and reset in cleanup.
    InsulcoatHavcWidget *page = nullptr;
    PageDriver driver() const { return PageDriver(page); }
};

// Typing order: a = 1000 mm, δ = 50 mm, b = 500 mm, L = 20 m.
static const QStringList DuctExample{QStringLiteral("1000"), QStringLiteral("50"),
                                     QStringLiteral("500"), QStringLiteral("20")};
// Area before insulation 2×(1 + 0.5)×20 = 60.00; insulation area (3 + 0.42 + 0.0328)×20 = 69.056,
// shown as 69.06.
static const QStringList DuctExampleResults{QStringLiteral("60.00"), QStringLiteral("69.06"),
                                            QStringLiteral("3.31")};

void TestInsulcoatHavcWidget::initTestCase()
{
    Q_INIT_RESOURCE(insulcoatresources);
}

void TestInsulcoatHavcWidget::init()
{
    page = new InsulcoatHavcWidget(nullptr);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
}

void TestInsulcoatHavcWidget::cleanup()
{
    delete page;
    page = nullptr;
}

void TestInsulcoatHavcWidget::calculatesTypedInputs_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("a1000 b500 thickness50 L20") << DuctExample << DuctExampleResults;
    QTest::newRow("a630 b320 thickness30 L15.6")
        << QStringList{"630", "30", "320", "15.6"} << QStringList{"29.64", "34.08", "0.98"};
    // a and b enter the formulas only as a + b, so swapping them gives the same figures.
    QTest::newRow("sides swapped") << QStringList{"500", "50", "1000", "20"} << DuctExampleResults;
    QTest::newRow("zero thickness")
        << QStringList{"1000", "0", "500", "20"} << QStringList{"60.00", "60.66", "0.00"};
    // With a = b = δ = 0 and L = 1, the insulation area is the allowance alone, 0.0328, shown as
    // 0.03.
    QTest::newRow("only the allowance")
        << QStringList{"0", "0", "0", "1"} << QStringList{"0.00", "0.03", "0.00"};
    // Every formula is multiplied by L, so a zero length zeroes every result.
    QTest::newRow("zero length") << QStringList{"1000", "50", "500", "0"}
                                 << QStringList{"0.00", "0.00", "0.00"};
}

void TestInsulcoatHavcWidget::calculatesTypedInputs()
{
    QFETCH(QStringList, typed);
    QFETCH(QStringList, expected);
    checkCalculates(driver(), typed, expected);
}

void TestInsulcoatHavcWidget::emptyInputLeavesResults_data()
{
    QTest::addColumn<QStringList>("typed");
    // Each row would change every result if it were computed.
    QTest::newRow("a empty") << QStringList{"", "30", "320", "15.6"};
    // Without a thickness the area before insulation could still be computed, yet it too must stay
    // unchanged.
    QTest::newRow("thickness empty, area before insulation included")
        << QStringList{"630", "", "320", "15.6"};
    QTest::newRow("b empty") << QStringList{"630", "30", "", "15.6"};
    QTest::newRow("L empty") << QStringList{"630", "30", "320", ""};
}

void TestInsulcoatHavcWidget::emptyInputLeavesResults()
{
    QFETCH(QStringList, typed);
    checkEmptyInputLeavesResults(driver(), DuctExample, DuctExampleResults, typed);
}

void TestInsulcoatHavcWidget::copyButtonsCopyTheirRows_data()
{
    // One row per result, named after it, each paired with the duct result its button should copy.
    addCopyButtonRows({"area before insulation", "insulation area", "insulation volume"},
                      DuctExampleResults);
}

void TestInsulcoatHavcWidget::copyButtonsCopyTheirRows()
{
    checkCopyButton(driver(), DuctExample, DuctExampleResults);
}

void TestInsulcoatHavcWidget::directCallCopiesNothing()
{
    checkDirectCallCopiesNothing(driver(), DuctExample);
}

void TestInsulcoatHavcWidget::tabVisitsThicknessBeforeSideB()
{
    page->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(page));
    const PageDriver d = driver();
    QList<QWidget *> expected;
    // Unlike the fittings page, the stops run fields, then row copy buttons, then calculate and
    // copy-all.
    for (QLineEdit *edit : d.fields())
        expected << edit;
    for (QPushButton *button : d.rowCopyButtons())
        expected << button;
    expected << d.calcButton() << d.copyAllButton();
    // The walk starts at the first input, because this page has no selector.
    const QList<QWidget *> visited = tabSequence(d.inputs().first());
    QCOMPARE(visited, expected);
    // The second stop is the thickness on the third row, below side b.
    QVERIFY(visited.at(1)->y() > visited.at(2)->y());
}

void TestInsulcoatHavcWidget::showsItsDrawing()
{
    QPixmap drawing;
    // Each label with a pixmap overwrites the last, so the drawing checked is the last one found;
    // with none, the empty pixmap fails the size check.
    for (const QLabel *label : page->findChildren<QLabel *>()) {
        if (!label->pixmap(Qt::ReturnByValue).isNull())
            drawing = label->pixmap(Qt::ReturnByValue);
    }
    // Compared in logical pixels, as on the fittings page.
    QCOMPARE(drawing.size() / drawing.devicePixelRatio(), QSize(143, 130));
}

void TestInsulcoatHavcWidget::toolTipsShowWorking_data()
{
    addWorkingColumns();
    // Result index 1 is the insulation area; the working replays the 69.06 from the example in
    // metres.
    QTest::newRow("insulation area")
        << DuctExample << DuctExampleResults << 1
        << QString::fromUtf8("S = [2×(a+b)+8.4δ+0.0328]×L\n= "
                             "[2×(1+0.5)+8.4×0.05+0.0328]×20\n= 69.06 m²");
}

void TestInsulcoatHavcWidget::toolTipsShowWorking()
{
    QCOMPARE(driver().resultToolTips(), NoFigures);
    checkWorking(driver());
}

void TestInsulcoatHavcWidget::changeGreysResults_data()
{
    // Indices follow the typing order, not the kind's.
    QTest::addColumn<int>("input");     // in typing order: a, thickness, b, L
    QTest::addColumn<QString>("typed"); // appended; none clears the input
    QTest::newRow("a changed") << 0 << QStringLiteral("1");
    QTest::newRow("thickness changed") << 1 << QStringLiteral(".5");
    QTest::newRow("b changed") << 2 << QStringLiteral("0");
    QTest::newRow("L changed") << 3 << QStringLiteral(".25");
    QTest::newRow("a cleared") << 0 << QString();
    QTest::newRow("thickness cleared") << 1 << QString();
    QTest::newRow("b cleared") << 2 << QString();
    QTest::newRow("L cleared") << 3 << QString();
}

void TestInsulcoatHavcWidget::changeGreysResults()
{
    QFETCH(int, input);
    QFETCH(QString, typed);
    // Appends the typed text to the chosen input, or clears it when none is given.
    checkChangeGreysResults(driver(), DuctExample, DuctExampleResults,
                            [&] { changeInput(driver().inputs().at(input), typed); });
}

void TestInsulcoatHavcWidget::emptyResultsNeverGrey()
{
    // No change step is passed here, unlike the fittings page, which switches kind.
    checkEmptyResultsNeverGrey(driver(), DuctExample, 3);
}

void TestInsulcoatHavcWidget::longResultsShowLeadingDigits()
{
    // The volume is the widest figure.
    checkLongResults(driver(), {"999999999", "999999999", "999999999", "999999999"}, {2});
}

void TestInsulcoatHavcWidget::onlyAsciiDigits_data()
{
    // Every input gets rows, since the fittings page adds extra rows only for N.
    addOtherDigitInputRows({{"a", 0}, {"thickness", 1}, {"b", 2}, {"L", 3}});
}

// The map gives, for each of the kind's inputs, its place in the typing order.
void TestInsulcoatHavcWidget::onlyAsciiDigits()
{
    // The kind takes a, b, thickness, L.
    checkOnlyAsciiDigits(driver(), DuctExample, InsulcoatKinds::duct(), {0, 2, 1, 3});
}

void TestInsulcoatHavcWidget::unconvertibleTextCalculatesNothing()
{
    // Input 2 is side b, which gets a digit string broken by a non-ASCII zero.
    checkUnconvertibleText(driver(), DuctExample, DuctExampleResults, 2, QStringLiteral("5٠0"));
}

QTEST_MAIN(TestInsulcoatHavcWidget)
#include "tst_insulcoathavcwidget.moc"
