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

    void toolTipsShowWorking();
    void changeGreysResults_data();
    void changeGreysResults();
    void emptyResultsNeverGrey();
    void longResultsShowLeadingDigits();
    void onlyAsciiDigits_data();
    void onlyAsciiDigits();
    void unconvertibleTextCalculatesNothing();

private:
    InsulcoatPipelineWidget *page = nullptr;
    PageDriver driver() const { return PageDriver(page, 3); }
};

static const QStringList PipeExample{QStringLiteral("219"), QStringLiteral("50"),
                                     QStringLiteral("100")};
static const QStringList PipeExampleResults{QStringLiteral("68.80"), QStringLiteral("104.36"),
                                            QStringLiteral("4.39")};

void TestInsulcoatPipelineWidget::initTestCase()
{
    Q_INIT_RESOURCE(insulcoatresources);
}

void TestInsulcoatPipelineWidget::init()
{
    page = new InsulcoatPipelineWidget(nullptr);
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
    QTest::newRow("zero thickness")
        << QStringList{"219", "0", "100"} << QStringList{"68.80", "71.38", "0.00"};
    QTest::newRow("only the allowance")
        << QStringList{"0", "0", "10"} << QStringList{"0.00", "0.26", "0.00"};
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
    driver().typeInputs(typed);
    driver().calculate();
    QCOMPARE(driver().resultTexts(), expected);
    // Nothing accumulates between presses.
    driver().calculate();
    QCOMPARE(driver().resultTexts(), expected);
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
    driver().typeInputs(PipeExample);
    driver().calculate();
    driver().typeInputs(typed);
    driver().calculate();
    QCOMPARE(driver().resultTexts(), PipeExampleResults);
    QTest::mouseClick(driver().copyAllButton(), Qt::LeftButton);
    QCOMPARE(clipboardText(), QStringLiteral("68.80\t104.36\t4.39"));
}

void TestInsulcoatPipelineWidget::resultFieldsRefuseTyping()
{
    for (QLineEdit *result : driver().results()) {
        QTest::keyClicks(result, QStringLiteral("12"));
        QCOMPARE(result->text(), QString());
    }
}

void TestInsulcoatPipelineWidget::copyButtonsCopyTheirRows_data()
{
    QTest::addColumn<bool>("calculated");
    QTest::addColumn<int>("row"); // -1 for copy-all
    QTest::addColumn<QString>("expected");
    QTest::newRow("outer area") << true << 0 << QStringLiteral("68.80");
    QTest::newRow("insulation area") << true << 1 << QStringLiteral("104.36");
    QTest::newRow("insulation volume") << true << 2 << QStringLiteral("4.39");
    QTest::newRow("copy all") << true << -1 << QStringLiteral("68.80\t104.36\t4.39");
    QTest::newRow("outer area, empty") << false << 0 << QString();
    QTest::newRow("insulation area, empty") << false << 1 << QString();
    QTest::newRow("insulation volume, empty") << false << 2 << QString();
    QTest::newRow("copy all, empty") << false << -1 << QStringLiteral("\t\t");
}

void TestInsulcoatPipelineWidget::copyButtonsCopyTheirRows()
{
    QFETCH(bool, calculated);
    QFETCH(int, row);
    QFETCH(QString, expected);
    if (calculated) {
        driver().typeInputs(PipeExample);
        driver().calculate();
    }
    QPushButton *button = row < 0 ? driver().copyAllButton() : driver().rowCopyButtons().at(row);
    for (int press = 0; press < 2; ++press) {
        setClipboardText(QStringLiteral("before"));
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(clipboardText(), expected);
    }
    const QStringList unchanged = calculated ? PipeExampleResults : QStringList{"", "", ""};
    QCOMPARE(driver().resultTexts(), unchanged);
}

void TestInsulcoatPipelineWidget::directCallCopiesNothing()
{
    driver().typeInputs(PipeExample);
    driver().calculate();
    setClipboardText(QStringLiteral("before"));
    QVERIFY(QMetaObject::invokeMethod(page, "copyData"));
    QCOMPARE(clipboardText(), QStringLiteral("before"));
}

void TestInsulcoatPipelineWidget::tabVisitsInputsResultsThenButtons()
{
    page->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(page));
    const PageDriver d = driver();
    QList<QWidget *> expected;
    for (QLineEdit *edit : d.fields())
        expected << edit;
    expected << d.calcButton() << d.copyAllButton();
    for (QPushButton *button : d.rowCopyButtons())
        expected << button;
    QCOMPARE(tabSequence(d.inputs().first()), expected);
}

void TestInsulcoatPipelineWidget::showsItsDrawing()
{
    QPixmap drawing;
    for (const QLabel *label : page->findChildren<QLabel *>()) {
        if (!label->pixmap(Qt::ReturnByValue).isNull())
            drawing = label->pixmap(Qt::ReturnByValue);
    }
    QCOMPARE(drawing.size() / drawing.devicePixelRatio(), QSize(140, 140));
}

void TestInsulcoatPipelineWidget::toolTipsShowWorking()
{
    QCOMPARE(driver().resultToolTips(), (QStringList{"", "", ""}));
    driver().typeInputs(PipeExample);
    // Typed but not yet computed: still no working to show.
    QCOMPARE(driver().resultToolTips(), (QStringList{"", "", ""}));
    driver().calculate();
    QCOMPARE(driver().results().at(2)->toolTip(),
             QString::fromUtf8("V = π×(D+1.033δ)×1.033δ×L\n= "
                               "3.1415926×(0.219+1.033×0.05)×1.033×0.05×100\n= 4.39 m³"));
    QCOMPARE(driver().results().at(0)->toolTip(),
             QString::fromUtf8("S = π×D×L\n= 3.1415926×0.219×100\n= 68.80 m²"));
    const QStringList lastLines{QString::fromUtf8("= 68.80 m²"), QString::fromUtf8("= 104.36 m²"),
                                QString::fromUtf8("= 4.39 m³")};
    for (int row = 0; row < 3; ++row) {
        const QStringList lines = driver().results().at(row)->toolTip().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.last(), lastLines[row]);
    }
    // The figures copied are the bare texts, without the working.
    for (int row = 0; row < 3; ++row) {
        QTest::mouseClick(driver().rowCopyButtons().at(row), Qt::LeftButton);
        QCOMPARE(clipboardText(), PipeExampleResults[row]);
    }
}

void TestInsulcoatPipelineWidget::changeGreysResults_data()
{
    QTest::addColumn<int>("input");
    QTest::addColumn<QString>("typed"); // appended; none clears the input
    QTest::newRow("d changed") << 0 << QStringLiteral("1");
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
    driver().typeInputs(PipeExample);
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

    QCOMPARE(driver().resultTexts(), PipeExampleResults);
    for (QLineEdit *result : driver().results()) {
        QVERIFY(looksStale(result));
        QVERIFY2(darkestInk(result) >= Style::StaleGrey - 8, "a stale figure is drawn grey");
    }
    QTest::mouseClick(driver().copyAllButton(), Qt::LeftButton);
    QCOMPARE(clipboardText(), QStringLiteral("68.80\t104.36\t4.39"));

    // A press that computes nothing leaves them grey; one that computes
    // brings the normal colour back.
    driver().calculate();
    if (typed.isEmpty()) {
        QCOMPARE(driver().resultTexts(), PipeExampleResults);
        for (QLineEdit *result : driver().results())
            QVERIFY(looksStale(result));
        QTest::keyClicks(changed, PipeExample.at(input));
        driver().calculate();
    }
    for (QLineEdit *result : driver().results()) {
        QVERIFY(looksCurrent(result));
        QVERIFY(darkestInk(result) < 100);
    }
}

void TestInsulcoatPipelineWidget::emptyResultsNeverGrey()
{
    driver().typeInputs(PipeExample);
    driver().inputs().at(1)->clear();
    for (QLineEdit *result : driver().results()) {
        QCOMPARE(result->text(), QString());
        QVERIFY(!isResultStale(result));
    }
}

void TestInsulcoatPipelineWidget::longResultsShowLeadingDigits()
{
    driver().typeInputs({"999999999", "999999999", "999999999"});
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

void TestInsulcoatPipelineWidget::onlyAsciiDigits_data()
{
    addOtherDigitRows({{"d", 0}, {"thickness", 1}, {"L", 2}});
}

void TestInsulcoatPipelineWidget::onlyAsciiDigits()
{
    QFETCH(int, input);
    QFETCH(QString, entered);
    QFETCH(int, how);
    QFETCH(QString, kept);
    QStringList typed = PipeExample;
    typed[input].clear();
    driver().typeInputs(typed);
    QLineEdit *field = driver().inputs().at(input);
    enterText(field, entered, Entry(how));
    QCOMPARE(field->text(), kept);

    // What the field kept is what 计算 uses; an empty field computes nothing.
    driver().calculate();
    typed[input] = kept;
    QCOMPARE(driver().resultTexts(), expectedResults(InsulcoatKinds::pipe(), typed));
    QCOMPARE(driver().resultTexts().contains(QString()), kept.isEmpty());
}

void TestInsulcoatPipelineWidget::unconvertibleTextCalculatesNothing()
{
    driver().typeInputs(PipeExample);
    driver().calculate();
    // Put there past the validator, as no user can: still no number.
    driver().inputs().at(2)->setText(QStringLiteral("1٠0"));
    driver().calculate();
    QCOMPARE(driver().resultTexts(), PipeExampleResults);
    for (QLineEdit *result : driver().results())
        QVERIFY(looksStale(result));
}

QTEST_MAIN(TestInsulcoatPipelineWidget)
#include "tst_insulcoatpipelinewidget.moc"
