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

    void toolTipsShowWorking();
    void changeGreysResults_data();
    void changeGreysResults();
    void emptyResultsNeverGrey();
    void longResultsShowLeadingDigits();
    void onlyAsciiDigits_data();
    void onlyAsciiDigits();

private:
    InsulcoatHavcWidget *page = nullptr;
    PageDriver driver() const { return PageDriver(page, 4); }
};

static const QStringList DuctExample{QStringLiteral("1000"), QStringLiteral("50"),
                                     QStringLiteral("500"), QStringLiteral("20")};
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
    QTest::newRow("sides swapped") << QStringList{"500", "50", "1000", "20"} << DuctExampleResults;
    QTest::newRow("zero thickness")
        << QStringList{"1000", "0", "500", "20"} << QStringList{"60.00", "60.66", "0.00"};
    QTest::newRow("only the allowance")
        << QStringList{"0", "0", "0", "1"} << QStringList{"0.00", "0.03", "0.00"};
    QTest::newRow("zero length") << QStringList{"1000", "50", "500", "0"}
                                 << QStringList{"0.00", "0.00", "0.00"};
}

void TestInsulcoatHavcWidget::calculatesTypedInputs()
{
    QFETCH(QStringList, typed);
    QFETCH(QStringList, expected);
    driver().typeInputs(typed);
    driver().calculate();
    QCOMPARE(driver().resultTexts(), expected);
}

void TestInsulcoatHavcWidget::emptyInputLeavesResults_data()
{
    QTest::addColumn<QStringList>("typed");
    // Each row would change every result if it were computed.
    QTest::newRow("a empty") << QStringList{"", "30", "320", "15.6"};
    QTest::newRow("thickness empty, area before insulation included")
        << QStringList{"630", "", "320", "15.6"};
    QTest::newRow("b empty") << QStringList{"630", "30", "", "15.6"};
    QTest::newRow("L empty") << QStringList{"630", "30", "320", ""};
}

void TestInsulcoatHavcWidget::emptyInputLeavesResults()
{
    QFETCH(QStringList, typed);
    driver().typeInputs(DuctExample);
    driver().calculate();
    driver().typeInputs(typed);
    driver().calculate();
    QCOMPARE(driver().resultTexts(), DuctExampleResults);
    QTest::mouseClick(driver().copyAllButton(), Qt::LeftButton);
    QCOMPARE(clipboardText(), QStringLiteral("60.00\t69.06\t3.31"));
}

void TestInsulcoatHavcWidget::copyButtonsCopyTheirRows_data()
{
    QTest::addColumn<bool>("calculated");
    QTest::addColumn<int>("row"); // -1 for copy-all
    QTest::addColumn<QString>("expected");
    QTest::newRow("area before insulation") << true << 0 << QStringLiteral("60.00");
    QTest::newRow("insulation area") << true << 1 << QStringLiteral("69.06");
    QTest::newRow("insulation volume") << true << 2 << QStringLiteral("3.31");
    QTest::newRow("copy all") << true << -1 << QStringLiteral("60.00\t69.06\t3.31");
    QTest::newRow("area before insulation, empty") << false << 0 << QString();
    QTest::newRow("insulation area, empty") << false << 1 << QString();
    QTest::newRow("insulation volume, empty") << false << 2 << QString();
    QTest::newRow("copy all, empty") << false << -1 << QStringLiteral("\t\t");
}

void TestInsulcoatHavcWidget::copyButtonsCopyTheirRows()
{
    QFETCH(bool, calculated);
    QFETCH(int, row);
    QFETCH(QString, expected);
    if (calculated) {
        driver().typeInputs(DuctExample);
        driver().calculate();
    }
    QPushButton *button = row < 0 ? driver().copyAllButton() : driver().rowCopyButtons().at(row);
    setClipboardText(QStringLiteral("before"));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(clipboardText(), expected);
}

void TestInsulcoatHavcWidget::directCallCopiesNothing()
{
    driver().typeInputs(DuctExample);
    driver().calculate();
    setClipboardText(QStringLiteral("before"));
    QVERIFY(QMetaObject::invokeMethod(page, "copyData"));
    QCOMPARE(clipboardText(), QStringLiteral("before"));
}

void TestInsulcoatHavcWidget::tabVisitsThicknessBeforeSideB()
{
    page->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(page));
    const PageDriver d = driver();
    QList<QWidget *> expected;
    for (QLineEdit *edit : d.fields())
        expected << edit;
    for (QPushButton *button : d.rowCopyButtons())
        expected << button;
    expected << d.calcButton() << d.copyAllButton();
    const QList<QWidget *> visited = tabSequence(d.inputs().first());
    QCOMPARE(visited, expected);
    // The second stop is the thickness on the third row, below side b.
    QVERIFY(visited.at(1)->y() > visited.at(2)->y());
}

void TestInsulcoatHavcWidget::showsItsDrawing()
{
    QPixmap drawing;
    for (const QLabel *label : page->findChildren<QLabel *>()) {
        if (!label->pixmap(Qt::ReturnByValue).isNull())
            drawing = label->pixmap(Qt::ReturnByValue);
    }
    QCOMPARE(drawing.size() / drawing.devicePixelRatio(), QSize(143, 130));
}

void TestInsulcoatHavcWidget::toolTipsShowWorking()
{
    QCOMPARE(driver().resultToolTips(), (QStringList{"", "", ""}));
    driver().typeInputs(DuctExample);
    driver().calculate();
    QCOMPARE(driver().results().at(1)->toolTip(),
             QString::fromUtf8("S = [2×(a+b)+8.4δ+0.0328]×L\n= "
                               "[2×(1+0.5)+8.4×0.05+0.0328]×20\n= 69.06 m²"));
    const QStringList lastLines{QString::fromUtf8("= 60.00 m²"), QString::fromUtf8("= 69.06 m²"),
                                QString::fromUtf8("= 3.31 m³")};
    for (int row = 0; row < 3; ++row) {
        const QStringList lines = driver().results().at(row)->toolTip().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.last(), lastLines[row]);
    }
    QTest::mouseClick(driver().copyAllButton(), Qt::LeftButton);
    QCOMPARE(clipboardText(), QStringLiteral("60.00\t69.06\t3.31"));
}

void TestInsulcoatHavcWidget::changeGreysResults_data()
{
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
    driver().typeInputs(DuctExample);
    driver().calculate();
    for (QLineEdit *result : driver().results()) {
        QVERIFY(looksCurrent(result));
        QVERIFY2(darkestInk(result) < 100, "a current figure is drawn dark");
    }

    QLineEdit *changed = driver().inputs().at(input);
    if (typed.isEmpty())
        changed->clear();
    else
        QTest::keyClicks(changed, typed);

    QCOMPARE(driver().resultTexts(), DuctExampleResults);
    for (QLineEdit *result : driver().results()) {
        QVERIFY(looksStale(result));
        QVERIFY2(darkestInk(result) >= Style::StaleGrey - 8, "a stale figure is drawn grey");
    }
    QTest::mouseClick(driver().copyAllButton(), Qt::LeftButton);
    QCOMPARE(clipboardText(), QStringLiteral("60.00\t69.06\t3.31"));

    // A press that computes nothing leaves them grey; one that computes
    // brings the normal colour back.
    driver().calculate();
    if (typed.isEmpty()) {
        QCOMPARE(driver().resultTexts(), DuctExampleResults);
        for (QLineEdit *result : driver().results())
            QVERIFY(looksStale(result));
        QTest::keyClicks(changed, DuctExample.at(input));
        driver().calculate();
    }
    for (QLineEdit *result : driver().results()) {
        QVERIFY(looksCurrent(result));
        QVERIFY(darkestInk(result) < 100);
    }
}

void TestInsulcoatHavcWidget::emptyResultsNeverGrey()
{
    driver().typeInputs(DuctExample);
    driver().inputs().at(3)->clear();
    for (QLineEdit *result : driver().results()) {
        QCOMPARE(result->text(), QString());
        QVERIFY(!isResultStale(result));
    }
}

void TestInsulcoatHavcWidget::longResultsShowLeadingDigits()
{
    driver().typeInputs({"999999999", "999999999", "999999999", "999999999"});
    driver().calculate();
    // The volume, some 20 digits, is far wider than its field.
    QLineEdit *volume = driver().results().at(2);
    QVERIFY2(volume->fontMetrics().horizontalAdvance(volume->text()) >
                 volume->contentsRect().width(),
             qPrintable(volume->text()));
    const QStringList units{QStringLiteral("m²"), QStringLiteral("m²"), QStringLiteral("m³")};
    for (int row = 0; row < 3; ++row) {
        QLineEdit *result = driver().results().at(row);
        const QString text = result->text();
        QVERIFY2(showsLeadingDigits(result), qPrintable(text));
        QVERIFY(result->toolTip().endsWith(QStringLiteral("\n= ") + text + QLatin1Char(' ') +
                                           units[row]));
    }
}

void TestInsulcoatHavcWidget::onlyAsciiDigits_data()
{
    addOtherDigitRows({{"a", 0}, {"thickness", 1}, {"b", 2}, {"L", 3}});
}

void TestInsulcoatHavcWidget::onlyAsciiDigits()
{
    QFETCH(int, input);
    QFETCH(QString, entered);
    QFETCH(int, how);
    QFETCH(QString, kept);
    QStringList typed = DuctExample;
    typed[input].clear();
    driver().typeInputs(typed);
    QLineEdit *field = driver().inputs().at(input);
    enterText(field, entered, Entry(how));
    QCOMPARE(field->text(), kept);

    // What the field kept is what 计算 uses; an empty field computes nothing.
    driver().calculate();
    typed[input] = kept;
    const QStringList inKindOrder{typed[0], typed[2], typed[1], typed[3]};
    QCOMPARE(driver().resultTexts(), expectedResults(InsulcoatKinds::duct(), inKindOrder));
    QCOMPARE(driver().resultTexts().contains(QString()), kept.isEmpty());
}

QTEST_MAIN(TestInsulcoatHavcWidget)
#include "tst_insulcoathavcwidget.moc"
