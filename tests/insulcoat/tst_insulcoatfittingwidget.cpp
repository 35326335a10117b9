/*
 * Tests the fittings page: a selector of fittings, the typed inputs D, δ and N, read-only results
 * and copy buttons, mostly driven through PageDriver and the shared check helpers. init builds a
 * fresh page for every test function and cleanup deletes it, so no text, selection or tooltip
 * carries from one test into the next. Fittings are addressed by their selector index, looked up
 * once by id in InsulcoatKinds, and most checks start from the valve example and its hand-worked
 * results. The last test builds an InsulcoatKindPage from a page shape with an extra kind, to see
 * which fields each kind shows and reads.
 */
#include "insulcoatfittingwidget.h"
#include "insulcoatkindpage.h"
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

    void toolTipsShowWorking_data();
    void toolTipsShowWorking();
    void changeGreysResults_data();
    void changeGreysResults();
    void emptyResultsNeverGrey();
    void longResultsShowLeadingDigits();
    void onlyAsciiDigits_data();
    void onlyAsciiDigits();
    void unconvertibleTextCalculatesNothing();
    void secondDiameterOnlyForItsKind();

private:
    PageDriver driver() const { return PageDriver(page); }
    // The first QComboBox found under the page is taken as the fitting selector.
    QComboBox *selector() const { return page->findChild<QComboBox *>(); }
    // The first child label holding a non-null pixmap, or nullptr when no label has one.
    QLabel *drawing() const;

    // Owned by the test: created in init, deleted and reset in cleanup.
    InsulcoatFittingWidget *page = nullptr;
};

namespace {

// A fitting is named by its index in the selector, which shows the list of
// fittings in order; the tables find the fittings they name by id.
int fittingIndex(const char *id)
{
    // Looks the id up in the same list the selector is filled from, so the position found is also
    // the selector index.
    for (size_t k = 0; k < InsulcoatKinds::fittings().size(); ++k) {
        if (InsulcoatKinds::fittings()[k]->id == QLatin1String(id))
            return int(k);
    }
    // No fitting has that id; a row built from it would hand -1 to the selector.
    return -1;
}

// Computed once before any test runs, by calling InsulcoatKinds::fittings() during static
// initialisation.
const int Valve = fittingIndex("valve");
const int Flange = fittingIndex("flange");
const int Elbow90 = fittingIndex("elbow-90");
const int Elbow45 = fittingIndex("elbow-45");
const int Head = fittingIndex("head");

// The inputs in typing order D, δ, N; the results below are painted area, protective-layer area
// and insulation volume.
const QStringList ValveExample{QStringLiteral("108"), QStringLiteral("50"), QStringLiteral("10")};
const QStringList ValveExampleResults{QStringLiteral("0.96"), QStringLiteral("1.90"),
                                      QStringLiteral("0.07")};

// Splits on single spaces only, so "159 40 3" gives three items and a double space would give an
// empty one.
QStringList words(const char *text)
{
    return QString::fromUtf8(text).split(QLatin1Char(' '));
}

} // namespace

void TestInsulcoatFittingWidget::initTestCase()
{
    // Loads the compiled-in resources once for the whole run, before any page that needs them is
    // built.
    Q_INIT_RESOURCE(insulcoatresources);
}

void TestInsulcoatFittingWidget::init()
{
    // A top-level page with no parent; exposing it first lets the key, mouse and focus checks
    // reach real windows.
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
    // Labels are searched in findChildren order, and the first one with a picture wins.
    for (QLabel *label : page->findChildren<QLabel *>()) {
        if (!label->pixmap(Qt::ReturnByValue).isNull())
            return label;
    }
    return nullptr;
}

void TestInsulcoatFittingWidget::selectorListsFittings()
{
    QStringList items;
    for (int i = 0; i < selector()->count(); ++i)
        items << selector()->itemText(i);
    QStringList titles;
    for (const KindDescription *kind : InsulcoatKinds::fittings())
        titles << kind->title;
    // The selector must list every fitting's title, in the kinds' own order.
    QCOMPARE(items, titles);
    // The page opens on the first fitting, which is what the Valve-based rows and checks rely on.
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

    // Zero rows: with δ = 0 the protective-layer area equals the painted one and the volume is
    // 0.00; with D = 0 every figure vanishes, except for the head below.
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
    // The fitting is chosen before typing, as the page expects.
    selector()->setCurrentIndex(fitting);
    checkCalculates(driver(), typed, expected);
}

void TestInsulcoatFittingWidget::emptyInputLeavesResults_data()
{
    QTest::addColumn<QStringList>("typed");
    // Each row would change every result if it were computed.
    QTest::newRow("D empty") << QStringList{"", "40", "3"};
    // With δ empty the painted area could still be computed, since it needs no thickness, yet it
    // must keep its old value too.
    QTest::newRow("thickness empty, painted area included") << QStringList{"159", "", "3"};
    QTest::newRow("N empty") << QStringList{"159", "40", ""};
    QTest::newRow("all empty") << QStringList{"", "", ""};
}

void TestInsulcoatFittingWidget::emptyInputLeavesResults()
{
    QFETCH(QStringList, typed);
    // The valve example is calculated first, so its results are what the empty input must leave in
    // place.
    checkEmptyInputLeavesResults(driver(), ValveExample, ValveExampleResults, typed);
}

void TestInsulcoatFittingWidget::copyButtonsCopyTheirRows_data()
{
    // One row per result, named after it, each paired with the valve result its button should
    // copy.
    addCopyButtonRows({"painted area", "protective-layer area", "insulation volume"},
                      ValveExampleResults);
}

void TestInsulcoatFittingWidget::copyButtonsCopyTheirRows()
{
    checkCopyButton(driver(), ValveExample, ValveExampleResults);
}

void TestInsulcoatFittingWidget::directCallCopiesNothing()
{
    checkDirectCallCopiesNothing(driver(), ValveExample);
}

void TestInsulcoatFittingWidget::drawingFollowsSelector()
{
    QList<QImage> shown;
    // Walks every choice in the selector, not only the named fittings.
    for (int fitting = 0; fitting < selector()->count(); ++fitting) {
        selector()->setCurrentIndex(fitting);
        QVERIFY(drawing());
        const QPixmap pixmap = drawing()->pixmap(Qt::ReturnByValue);
        // Divided by the device pixel ratio so the drawing's 143×130 logical size holds on
        // high-density screens too.
        QCOMPARE(pixmap.size() / pixmap.devicePixelRatio(), QSize(143, 130));
        const QImage image = pixmap.toImage();
        // Every drawing must differ from all the ones shown before it, so no two fittings share a
        // picture.
        for (int earlier = 0; earlier < shown.size(); ++earlier)
            QVERIFY2(
                image != shown[earlier],
                qPrintable(QStringLiteral("%1 shows the drawing of %2")
                               .arg(selector()->itemText(fitting), selector()->itemText(earlier))));
        shown << image;
    }
    // Back to the first choice, back to its drawing.
    selector()->setCurrentIndex(Valve);
    // shown.first() is the picture for index 0, so this holds only while Valve is the first
    // fitting.
    QCOMPARE(drawing()->pixmap(Qt::ReturnByValue).toImage(), shown.first());
}

void TestInsulcoatFittingWidget::tabVisitsSelectorInputsResultsThenButtons()
{
    // Tab moves focus only in the active window, so the page is activated and waited for first.
    page->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(page));
    const PageDriver d = driver();
    // Expected stops: the selector, the inputs, the results, calculate, copy-all, then each row's
    // copy button.
    QList<QWidget *> expected{selector()};
    for (QLineEdit *edit : d.inputs() + d.results())
        expected << edit;
    expected << d.calcButton() << d.copyAllButton();
    for (QPushButton *button : d.rowCopyButtons())
        expected << button;
    QCOMPARE(tabSequence(selector()), expected);
}

void TestInsulcoatFittingWidget::toolTipsShowWorking_data()
{
    QTest::addColumn<int>("fitting");
    addWorkingColumns();
    // Worked: 0.108² = 0.011664, ×2.5 = 0.02916, ×3.1415926 ≈ 0.09161, ×1.05 ≈ 0.09619, ×10 ≈
    // 0.962, shown as 0.96.
    QTest::newRow("valve, painted area")
        << int(Valve) << ValveExample << ValveExampleResults << 0
        << QString::fromUtf8("S = π×D×2.5D×1.05×N\n= 3.1415926×0.108×2.5×0.108×1.05×10\n= 0.96 m²");
    // Worked: (2 + 0.1033)/2 = 1.05165, squared ≈ 1.10597, ×π ≈ 3.4745, ×0.1033 ≈ 0.35892, ×1.5 ≈
    // 0.53838, ×2 ≈ 1.077, shown as 1.08.
    QTest::newRow("head after a valve, insulation volume")
        << int(Head) << words("2000 100 2") << words("9.42 11.51 1.08") << 2
        << QString::fromUtf8("V = ((D+1.033δ)/2)²×π×1.033δ×1.5×N\n= "
                             "((2+1.033×0.1)/2)²×3.1415926×1.033×0.1×1.5×2\n= 1.08 m³");
}

void TestInsulcoatFittingWidget::toolTipsShowWorking()
{
    QFETCH(int, fitting);
    QCOMPARE(driver().resultToolTips(), NoFigures);
    // Another fitting's working first, for the new one to replace.
    if (fitting != Valve) {
        driver().typeInputs(ValveExample);
        driver().calculate();
    }
    selector()->setCurrentIndex(fitting);
    checkWorking(driver());
}

void TestInsulcoatFittingWidget::changeGreysResults_data()
{
    // Valid values are -1 or an input index: 0 for D, 1 for thickness, 2 for N.
    QTest::addColumn<int>("input");     // -1 for the selector
    QTest::addColumn<QString>("typed"); // appended; none clears the input
    QTest::newRow("D changed") << 0 << QStringLiteral("9");
    QTest::newRow("thickness changed") << 1 << QStringLiteral(".5");
    QTest::newRow("N changed") << 2 << QStringLiteral("0");
    QTest::newRow("D cleared") << 0 << QString();
    QTest::newRow("thickness cleared") << 1 << QString();
    QTest::newRow("N cleared") << 2 << QString();
    QTest::newRow("another fitting") << -1 << QString();
}

void TestInsulcoatFittingWidget::changeGreysResults()
{
    QFETCH(int, input);
    QFETCH(QString, typed);
    checkChangeGreysResults(driver(), ValveExample, ValveExampleResults, [&] {
        // A negative index switches to the flange instead of editing an input.
        if (input < 0)
            selector()->setCurrentIndex(Flange);
        else
            changeInput(driver().inputs().at(input), typed);
    });
}

void TestInsulcoatFittingWidget::emptyResultsNeverGrey()
{
    // The change made after calculating is a switch to the head.
    checkEmptyResultsNeverGrey(driver(), ValveExample, 0,
                               [&] { selector()->setCurrentIndex(Head); });
}

void TestInsulcoatFittingWidget::longResultsShowLeadingDigits()
{
    selector()->setCurrentIndex(Head);
    // Nine-digit inputs in every field, with all three results checked, since the head's figures
    // all grow large.
    checkLongResults(driver(), words("999999999 999999999 999999999"), {0, 1, 2});
}

void TestInsulcoatFittingWidget::onlyAsciiDigits_data()
{
    addOtherDigitInputRows({{"D", 0}, {"thickness", 1}});
    // For N, full-width digits typed or pasted come out as 15, while an Arabic-Indic digit from an
    // input method and a pasted full-width point leave an empty text in the last column.
    QTest::newRow("N, full-width, typed")
        << 2 << QStringLiteral("1５") << int(Entry::Keys) << QStringLiteral("15");
    QTest::newRow("N, Arabic-Indic, input method")
        << 2 << QStringLiteral("٥") << int(Entry::InputMethod) << QString();
    QTest::newRow("N, full-width, pasted")
        << 2 << QStringLiteral("1５") << int(Entry::Paste) << QStringLiteral("15");
    QTest::newRow("N, full-width point, pasted")
        << 2 << QStringLiteral("1。5") << int(Entry::Paste) << QString();
}

void TestInsulcoatFittingWidget::onlyAsciiDigits()
{
    // Relies on the selector's first kind being the valve, whose example is used.
    checkOnlyAsciiDigits(driver(), ValveExample, *InsulcoatKinds::fittings().front());
}

void TestInsulcoatFittingWidget::unconvertibleTextCalculatesNothing()
{
    // The D field gets a digit string broken by a non-ASCII digit.
    checkUnconvertibleText(driver(), ValveExample, ValveExampleResults, 0, QStringLiteral("1٠8"));
}

// A fitting described with a second diameter beside the page's D, δ and N:
// its results are D+D2, δ and N, so the figures tell which field was read.
static const KindDescription &tracedFitting()
{
    // Built once, on first call, and kept for the rest of the run, so the page below can hold a
    // pointer to it.
    static const KindDescription kind = [] {
        KindDescription traced = *InsulcoatKinds::fittings().front();
        traced.id = QStringLiteral("traced");
        traced.title = QStringLiteral("伴热");
        // D2 goes in at position 1, so the kind's inputs read D, D2, δ, N.
        traced.inputs.insert(
            traced.inputs.begin() + 1,
            {QStringLiteral("D2"), QStringLiteral("伴热管外径D2(mm):"), InputUnit::Millimetre});
        traced.compute = [](const std::vector<double> &v) -> std::optional<std::vector<double>> {
            // Each result is one input, or a sum of two, so each figure tells which field it came
            // from.
            return std::vector<double>{v[0] + v[1], v[2], v[3]};
        };
        return traced;
    }();
    return kind;
}

void TestInsulcoatFittingWidget::secondDiameterOnlyForItsKind()
{
    InsulcoatPageShape shape;
    // The first kind is the real first fitting, followed by the traced one.
    shape.kinds = {InsulcoatKinds::fittings().front(), &tracedFitting()};
    shape.selectorCaption = QStringLiteral("管件类型:");
    InsulcoatKindPage traced(shape, nullptr);
    traced.show();
    QVERIFY(QTest::qWaitForWindowExposed(&traced));
    auto *choice = traced.findChild<QComboBox *>();
    const auto field = [&](const QString &name) {
        for (QLineEdit *edit : traced.findChildren<QLineEdit *>()) {
            if (edit->accessibleName() == name)
                return edit;
        }
        return static_cast<QLineEdit *>(nullptr);
    };
    // Fields are found by accessible name; the lambda returns nullptr when no edit has that name.
    QLineEdit *second = field(QStringLiteral("伴热管外径D2(mm)"));
    QVERIFY(second);
    // D2 belongs only to the traced kind, so it stays hidden while the first kind is chosen.
    QVERIFY(!second->isVisible());

    // The fields the kinds share keep their text; D2 is shown with its kind.
    QVERIFY(traced.showKind(QStringLiteral("valve"), {"108", "50", "2"}));
    choice->setCurrentIndex(1);
    QVERIFY(second->isVisible());
    QCOMPARE(field(QStringLiteral("管道外径D(mm)"))->text(), QStringLiteral("108"));
    QTest::keyClicks(second, QStringLiteral("25"));
    QTest::mouseClick(traced.findChild<QPushButton *>(QStringLiteral("calcButton")),
                      Qt::LeftButton);
    QStringList results;
    // Results are the read-only edits named lineEdit, read in findChildren order.
    for (QLineEdit *edit : traced.findChildren<QLineEdit *>(QStringLiteral("lineEdit"))) {
        if (edit->isReadOnly())
            results << edit->text();
    }
    // 108 + 25 = 133 for the first result, then δ = 50 and N = 2, which proves D2 was read in its
    // own place.
    QCOMPARE(results, (QStringList{"133.00", "50.00", "2.00"}));

    // A record of the traced kind fills its fields in its own order.
    QVERIFY(traced.showKind(QStringLiteral("traced"), {"60", "20", "40", "3"}));
    QCOMPARE(second->text(), QStringLiteral("20"));
    QCOMPARE(field(QStringLiteral("保温厚度δ(mm)"))->text(), QStringLiteral("40"));
    // Back to the first kind, which hides D2 again.
    choice->setCurrentIndex(0);
    QVERIFY(!second->isVisible());
}

QTEST_MAIN(TestInsulcoatFittingWidget)
#include "tst_insulcoatfittingwidget.moc"
