#include "insulcoatfittingwidget.h"
#include "insulcoatkinds.h"
#include "kinddescription.h"
#include "pagedriver.h"

#include <QComboBox>
#include <QLabel>
#include <QtTest>

// The fittings page: the fitting is chosen first, then D, δ and the count N
// are typed in that order.
class TestInsulcoatFittingWidget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void selectorListsFittings();
    void calculatesTypedInputs_data();
    void calculatesTypedInputs();
    void emptyInputLeavesResults_data();
    void emptyInputLeavesResults();
    void copyButtonsCopyTheirRows_data();
    void copyButtonsCopyTheirRows();
    void directCallCopiesNothing();
    void drawingFollowsSelector();
    void tabVisitsSelectorInputsResultsThenButtons();

    void toolTipsShowWorking();
    void changeGreysResults_data();
    void changeGreysResults();
    void emptyResultsNeverGrey();
    void longResultsShowLeadingDigits();
    void onlyAsciiDigits_data();
    void onlyAsciiDigits();
    void unconvertibleTextCalculatesNothing();

private:
    PageDriver driver() const { return PageDriver(page, 3); }
    QComboBox *selector() const { return page->findChild<QComboBox *>(); }
    QLabel *drawing() const;
    // Chooses the fitting, then types its inputs and presses 计算.
    void calculate(int fitting, const QStringList &typed) const;

    InsulcoatFittingWidget *page = nullptr;
};

namespace {

enum Fitting
{
    Valve,
    Flange,
    Elbow90,
    Elbow45,
    Head
};

const QStringList ValveExample{QStringLiteral("108"), QStringLiteral("50"), QStringLiteral("10")};
const QStringList ValveExampleResults{QStringLiteral("0.96"), QStringLiteral("1.90"),
                                      QStringLiteral("0.07")};

QStringList words(const char *text)
{
    return QString::fromUtf8(text).split(QLatin1Char(' '));
}

} // namespace

void TestInsulcoatFittingWidget::initTestCase()
{
    Q_INIT_RESOURCE(insulcoatresources);
}

void TestInsulcoatFittingWidget::init()
{
    page = new InsulcoatFittingWidget(nullptr);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
}

void TestInsulcoatFittingWidget::cleanup()
{
    delete page;
    page = nullptr;
}

QLabel *TestInsulcoatFittingWidget::drawing() const
{
    for (QLabel *label : page->findChildren<QLabel *>()) {
        if (!label->pixmap(Qt::ReturnByValue).isNull())
            return label;
    }
    return nullptr;
}

void TestInsulcoatFittingWidget::calculate(int fitting, const QStringList &typed) const
{
    selector()->setCurrentIndex(fitting);
    driver().typeInputs(typed);
    driver().calculate();
}

void TestInsulcoatFittingWidget::selectorListsFittings()
{
    QStringList items;
    for (int i = 0; i < selector()->count(); ++i)
        items << selector()->itemText(i);
    QCOMPARE(items, words("阀门 法兰 弯头(90°) 弯头(45°) 封头"));
    QCOMPARE(selector()->currentIndex(), 0);
}

void TestInsulcoatFittingWidget::calculatesTypedInputs_data()
{
    // Expected texts worked out by hand from the fittings' formulas, D and δ
    // in metres, π = 3.1415926, K = 1.05.
    QTest::addColumn<int>("fitting");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("valve 108/50/10") << int(Valve) << ValveExample << ValveExampleResults;
    QTest::newRow("valve 159/40/3") << int(Valve) << words("159 40 3") << words("0.63 0.96 0.03");
    QTest::newRow("flange 108/50/10") << int(Flange) << ValveExample << words("0.58 1.14 0.04");
    QTest::newRow("flange 219/60/4") << int(Flange) << words("219 60 4") << words("0.95 1.50 0.08");
    QTest::newRow("90° elbow 108/50/10") << int(Elbow90) << ValveExample << words("0.91 1.70 0.07");
    QTest::newRow("90° elbow 57/30/20")
        << int(Elbow90) << words("57 30 20") << words("0.51 1.01 0.02");
    QTest::newRow("45° elbow 108/50/10") << int(Elbow45) << ValveExample << words("0.45 0.85 0.03");
    QTest::newRow("45° elbow 325/80/6")
        << int(Elbow45) << words("325 80 6") << words("2.46 3.56 0.24");
    QTest::newRow("head 2000/100/2")
        << int(Head) << words("2000 100 2") << words("9.42 11.51 1.08");
    QTest::newRow("head 1200/50/1") << int(Head) << words("1200 50 1") << words("1.70 2.01 0.10");

    QTest::newRow("valve, zero thickness")
        << int(Valve) << words("108 0 10") << words("0.96 0.96 0.00");
    QTest::newRow("flange, zero diameter")
        << int(Flange) << words("0 50 10") << words("0.00 0.00 0.00");
    QTest::newRow("90° elbow, zero thickness")
        << int(Elbow90) << words("108 0 10") << words("0.91 0.86 0.00");
    QTest::newRow("45° elbow, zero diameter")
        << int(Elbow45) << words("0 50 10") << words("0.00 0.00 0.00");
    // A head of no diameter still has its insulation's own disc.
    QTest::newRow("head, zero diameter")
        << int(Head) << words("0 100 2") << words("0.00 0.10 0.00");
    QTest::newRow("head, zero thickness")
        << int(Head) << words("2000 0 2") << words("9.42 9.42 0.00");
}

void TestInsulcoatFittingWidget::calculatesTypedInputs()
{
    QFETCH(int, fitting);
    QFETCH(QStringList, typed);
    QFETCH(QStringList, expected);
    calculate(fitting, typed);
    QCOMPARE(driver().resultTexts(), expected);
    // Nothing accumulates between presses.
    driver().calculate();
    QCOMPARE(driver().resultTexts(), expected);
}

void TestInsulcoatFittingWidget::emptyInputLeavesResults_data()
{
    QTest::addColumn<QStringList>("typed");
    // Each row would change every result if it were computed.
    QTest::newRow("D empty") << QStringList{"", "40", "3"};
    QTest::newRow("thickness empty, painted area included") << QStringList{"159", "", "3"};
    QTest::newRow("N empty") << QStringList{"159", "40", ""};
    QTest::newRow("all empty") << QStringList{"", "", ""};
}

void TestInsulcoatFittingWidget::emptyInputLeavesResults()
{
    QFETCH(QStringList, typed);
    calculate(Valve, ValveExample);
    const QStringList toolTips = driver().resultToolTips();
    driver().typeInputs(typed);
    driver().calculate();
    QCOMPARE(driver().resultTexts(), ValveExampleResults);
    QCOMPARE(driver().resultToolTips(), toolTips);
    for (QLineEdit *result : driver().results())
        QVERIFY(looksStale(result));
    QTest::mouseClick(driver().copyAllButton(), Qt::LeftButton);
    QCOMPARE(clipboardText(), QStringLiteral("0.96\t1.90\t0.07"));
}

void TestInsulcoatFittingWidget::copyButtonsCopyTheirRows_data()
{
    QTest::addColumn<bool>("calculated");
    QTest::addColumn<int>("row"); // -1 for copy-all
    QTest::addColumn<QString>("expected");
    QTest::newRow("painted area") << true << 0 << QStringLiteral("0.96");
    QTest::newRow("protective-layer area") << true << 1 << QStringLiteral("1.90");
    QTest::newRow("insulation volume") << true << 2 << QStringLiteral("0.07");
    QTest::newRow("copy all") << true << -1 << QStringLiteral("0.96\t1.90\t0.07");
    QTest::newRow("painted area, empty") << false << 0 << QString();
    QTest::newRow("protective-layer area, empty") << false << 1 << QString();
    QTest::newRow("insulation volume, empty") << false << 2 << QString();
    QTest::newRow("copy all, empty") << false << -1 << QStringLiteral("\t\t");
}

void TestInsulcoatFittingWidget::copyButtonsCopyTheirRows()
{
    QFETCH(bool, calculated);
    QFETCH(int, row);
    QFETCH(QString, expected);
    if (calculated)
        calculate(Valve, ValveExample);
    QPushButton *button = row < 0 ? driver().copyAllButton() : driver().rowCopyButtons().at(row);
    for (int press = 0; press < 2; ++press) {
        setClipboardText(QStringLiteral("before"));
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(clipboardText(), expected);
    }
    const QStringList unchanged = calculated ? ValveExampleResults : QStringList{"", "", ""};
    QCOMPARE(driver().resultTexts(), unchanged);
}

void TestInsulcoatFittingWidget::directCallCopiesNothing()
{
    calculate(Valve, ValveExample);
    setClipboardText(QStringLiteral("before"));
    QVERIFY(QMetaObject::invokeMethod(page, "copyData"));
    QCOMPARE(clipboardText(), QStringLiteral("before"));
}

void TestInsulcoatFittingWidget::drawingFollowsSelector()
{
    QList<QImage> shown;
    for (int fitting = 0; fitting < selector()->count(); ++fitting) {
        selector()->setCurrentIndex(fitting);
        QVERIFY(drawing());
        const QPixmap pixmap = drawing()->pixmap(Qt::ReturnByValue);
        QCOMPARE(pixmap.size() / pixmap.devicePixelRatio(), QSize(143, 130));
        const QImage image = pixmap.toImage();
        for (int earlier = 0; earlier < shown.size(); ++earlier)
            QVERIFY2(
                image != shown[earlier],
                qPrintable(QStringLiteral("%1 shows the drawing of %2")
                               .arg(selector()->itemText(fitting), selector()->itemText(earlier))));
        shown << image;
    }
    // Back to the first choice, back to its drawing.
    selector()->setCurrentIndex(Valve);
    QCOMPARE(drawing()->pixmap(Qt::ReturnByValue).toImage(), shown.first());
}

void TestInsulcoatFittingWidget::tabVisitsSelectorInputsResultsThenButtons()
{
    page->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(page));
    const PageDriver d = driver();
    QList<QWidget *> expected{selector()};
    for (QLineEdit *edit : d.fields())
        expected << edit;
    expected << d.calcButton() << d.copyAllButton();
    for (QPushButton *button : d.rowCopyButtons())
        expected << button;
    QCOMPARE(tabSequence(selector()), expected);
}

void TestInsulcoatFittingWidget::toolTipsShowWorking()
{
    QCOMPARE(driver().resultToolTips(), (QStringList{"", "", ""}));
    calculate(Valve, ValveExample);
    QCOMPARE(
        driver().results().at(0)->toolTip(),
        QString::fromUtf8("S = π×D×2.5D×1.05×N\n= 3.1415926×0.108×2.5×0.108×1.05×10\n= 0.96 m²"));

    calculate(Head, words("2000 100 2"));
    QCOMPARE(driver().results().at(2)->toolTip(),
             QString::fromUtf8("V = ((D+1.033δ)/2)²×π×1.033δ×1.5×N\n= "
                               "((2+1.033×0.1)/2)²×3.1415926×1.033×0.1×1.5×2\n= 1.08 m³"));
    const QStringList units{QStringLiteral("m²"), QStringLiteral("m²"), QStringLiteral("m³")};
    for (int row = 0; row < 3; ++row) {
        QLineEdit *result = driver().results().at(row);
        const QStringList lines = result->toolTip().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.last(),
                 QStringLiteral("= ") + result->text() + QLatin1Char(' ') + units[row]);
    }
    // The figures copied are the bare texts, without the working.
    QTest::mouseClick(driver().copyAllButton(), Qt::LeftButton);
    QCOMPARE(clipboardText(), QStringLiteral("9.42\t11.51\t1.08"));
}

void TestInsulcoatFittingWidget::changeGreysResults_data()
{
    QTest::addColumn<int>("input"); // -1 for the selector
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("clear");
    QTest::newRow("D changed") << 0 << QStringLiteral("9") << false;
    QTest::newRow("thickness changed") << 1 << QStringLiteral(".5") << false;
    QTest::newRow("N changed") << 2 << QStringLiteral("0") << false;
    QTest::newRow("D cleared") << 0 << QString() << true;
    QTest::newRow("thickness cleared") << 1 << QString() << true;
    QTest::newRow("N cleared") << 2 << QString() << true;
    QTest::newRow("another fitting") << -1 << QString() << false;
}

void TestInsulcoatFittingWidget::changeGreysResults()
{
    QFETCH(int, input);
    QFETCH(QString, typed);
    QFETCH(bool, clear);
    calculate(Valve, ValveExample);
    for (QLineEdit *result : driver().results()) {
        QVERIFY(looksCurrent(result));
        QVERIFY2(darkestInk(result) < 100, "a current figure is drawn dark");
    }

    if (input < 0)
        selector()->setCurrentIndex(Flange);
    else if (clear)
        driver().inputs().at(input)->clear();
    else
        QTest::keyClicks(driver().inputs().at(input), typed);

    QCOMPARE(driver().resultTexts(), ValveExampleResults);
    for (QLineEdit *result : driver().results()) {
        QVERIFY(looksStale(result));
        QVERIFY2(darkestInk(result) >= Style::StaleGrey - 8, "a stale figure is drawn grey");
    }
    QTest::mouseClick(driver().copyAllButton(), Qt::LeftButton);
    QCOMPARE(clipboardText(), QStringLiteral("0.96\t1.90\t0.07"));

    // A press that computes nothing leaves them grey; one that computes
    // brings the normal colour back.
    driver().calculate();
    if (clear) {
        QCOMPARE(driver().resultTexts(), ValveExampleResults);
        for (QLineEdit *result : driver().results())
            QVERIFY(looksStale(result));
        QTest::keyClicks(driver().inputs().at(input), ValveExample.at(input));
        driver().calculate();
    }
    for (QLineEdit *result : driver().results()) {
        QVERIFY(looksCurrent(result));
        QVERIFY(darkestInk(result) < 100);
    }
}

void TestInsulcoatFittingWidget::emptyResultsNeverGrey()
{
    driver().typeInputs(ValveExample);
    selector()->setCurrentIndex(Head);
    driver().inputs().at(0)->clear();
    for (QLineEdit *result : driver().results()) {
        QCOMPARE(result->text(), QString());
        QVERIFY(!isResultStale(result));
    }
}

void TestInsulcoatFittingWidget::longResultsShowLeadingDigits()
{
    calculate(Head, words("999999999 999999999 999999999"));
    const QStringList units{QStringLiteral("m²"), QStringLiteral("m²"), QStringLiteral("m³")};
    for (int row = 0; row < 3; ++row) {
        QLineEdit *result = driver().results().at(row);
        const QString text = result->text();
        QVERIFY2(text.size() >= 20, qPrintable(text));
        QVERIFY(result->fontMetrics().horizontalAdvance(text) > result->contentsRect().width());
        QCOMPARE(result->cursorPosition(), 0);
        QVERIFY(showsLeadingDigits(result));
        QVERIFY(result->toolTip().endsWith(QStringLiteral("\n= ") + text + QLatin1Char(' ') +
                                           units[row]));
    }
}

void TestInsulcoatFittingWidget::onlyAsciiDigits_data()
{
    addOtherDigitRows({{"D", 0}, {"thickness", 1}});
    QTest::newRow("N, full-width, typed")
        << 2 << QStringLiteral("1５") << int(Entry::Keys) << QStringLiteral("1");
    QTest::newRow("N, Arabic-Indic, input method")
        << 2 << QStringLiteral("٥") << int(Entry::InputMethod) << QString();
    QTest::newRow("N, full-width, pasted")
        << 2 << QStringLiteral("1５") << int(Entry::Paste) << QString();
}

void TestInsulcoatFittingWidget::onlyAsciiDigits()
{
    QFETCH(int, input);
    QFETCH(QString, entered);
    QFETCH(int, how);
    QFETCH(QString, kept);
    QStringList typed = ValveExample;
    typed[input].clear();
    driver().typeInputs(typed);
    QLineEdit *field = driver().inputs().at(input);
    enterText(field, entered, Entry(how));
    QCOMPARE(field->text(), kept);

    // What the field kept is what 计算 uses; an empty field computes nothing.
    driver().calculate();
    typed[input] = kept;
    QCOMPARE(driver().resultTexts(), expectedResults(*InsulcoatKinds::fittings().front(), typed));
    QCOMPARE(driver().resultTexts().contains(QString()), kept.isEmpty());
}

void TestInsulcoatFittingWidget::unconvertibleTextCalculatesNothing()
{
    calculate(Valve, ValveExample);
    // Put there past the validator, as no user can: still no number.
    driver().inputs().at(0)->setText(QStringLiteral("1０8"));
    driver().calculate();
    QCOMPARE(driver().resultTexts(), ValveExampleResults);
    for (QLineEdit *result : driver().results())
        QVERIFY(looksStale(result));
}

QTEST_MAIN(TestInsulcoatFittingWidget)
#include "tst_insulcoatfittingwidget.moc"
