// The pile input pages, driven as a user drives them: typing into the fields,
// pressing the calculate button and reading the result fields. Each page is
// built by the factory from its kind, as the body builds it.

#include "kinddescription.h"
#include "modalcloser.h"
#include "pcxcalcresultwidget.h"
#include "pilekinds.h"
#include "pilepagefactory.h"
#include "resultfieldchecks.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// A kind is named by its index in the program's list of kinds; the tables
// below find the kinds they name by id.
int indexOf(const char *id)
{
    // Searches the program's list of kinds in order and gives the position of the first whose id
    // equals the text, so the tables keep naming the right kind if the list is reordered.
    for (size_t k = 0; k < PileKinds::all().size(); ++k) {
        if (PileKinds::all()[k]->id == QLatin1String(id))
            return int(k);
    }
    // No kind carries that id.
    return -1;
}

// Each constant is worked out once, before any test runs, by calling indexOf on the list of kinds.
const int Rectangular = indexOf("rectangular-pile");
const int Circular = indexOf("circular-pile");
const int CircularBall = indexOf("ball-bottom-pile");
const int WellPile1 = indexOf("well-pile-1");
const int WellPile2 = indexOf("well-pile-2");
const int LinedPile = indexOf("lined-pile");

// The index must lie inside the list; at() is applied to it after a cast to size_t.
const KindDescription &kindOf(int kind)
{
    return *PileKinds::all().at(size_t(kind));
}

// The page has no parent and is not shown. The caller's unique_ptr owns it. refusedKeystrokes and
// millimetresOnTheLinedPile only need keystrokes to reach the fields, so they use this directly.
std::unique_ptr<QWidget> createPage(int kind)
{
    return std::unique_ptr<QWidget>(createPilePage(kindOf(kind), nullptr));
}

// The input fields are the page's own line edits, created in field order;
// the result fields belong to the result panel.
QList<QLineEdit *> inputFields(QWidget *page)
{
    // The result panel's edits carry the same object name. Keeping to direct children leaves them
    // out, so index i is input field i.
    return page->findChildren<QLineEdit *>(QStringLiteral("lineEdit"), Qt::FindDirectChildrenOnly);
}

QList<QLineEdit *> resultFields(QWidget *page)
{
    // Edits named "lineEdit" at any depth under the page's result panel. The page must contain a
    // PcxCalcResultWidget, because the found pointer is used without a check.
    return page->findChild<PcxCalcResultWidget *>()->findChildren<QLineEdit *>(
        QStringLiteral("lineEdit"));
}

QStringList resultTexts(QWidget *page)
{
    // One text per result field, in panel order, so a row's expected list such as words("21.00
    // 4.20 0.40 4.20") compares whole.
    QStringList texts;
    for (QLineEdit *field : resultFields(page))
        texts << field->text();
    return texts;
}

QPushButton *calcButton(QWidget *page)
{
    return page->findChild<QPushButton *>(QStringLiteral("calcButton"));
}

void typeInputs(QWidget *page, const QStringList &inputs)
{
    // A failed QCOMPARE in this helper returns from the helper only. The test is still marked
    // failed, but its caller runs on.
    const QList<QLineEdit *> fields = inputFields(page);
    QCOMPARE(fields.size(), inputs.size());
    for (int i = 0; i < inputs.size(); ++i) {
        // Clearing first makes typing replace a value already there, for example after
        // computedPage, instead of appending to it. keyClicks passes through the field's
        // validator, and the check after it requires the validator to keep every keystroke.
        fields[i]->clear();
        QTest::keyClicks(fields[i], inputs[i]);
        QCOMPARE(fields[i]->text(), inputs[i]);
    }
}

// Gives back null when the window is never exposed; every caller checks the result with
// QVERIFY(page).
std::unique_ptr<QWidget> shownPage(int kind)
{
    std::unique_ptr<QWidget> page = createPage(kind);
    page->show();
    if (!QTest::qWaitForWindowExposed(page.get()))
        return nullptr;
    return page;
}

// Splits on single spaces: "2 10 0.5" gives {"2", "10", "0.5"}. Doubled spaces would leave empty
// entries.
QStringList words(const char *text)
{
    return QString::fromUtf8(text).split(QLatin1Char(' '));
}

// The worked example each kind describes, in field order.
QStringList example(int kind)
{
    // One string per input field; changeGreysResults and longResultsShowLeadingDigits also use its
    // length as the field count.
    return kindOf(kind).example;
}

// An empty text for each of the kind's results.
QStringList noResults(int kind)
{
    // A vector of n default, empty strings turned into a list. Four results give {"", "", "", ""}.
    // Tests compare it with the result texts when nothing was computed, and with the tooltips when
    // no working is shown.
    return QVector<QString>(int(kindOf(kind).results.size())).toList();
}

QByteArray kindName(int kind)
{
    // The kind's id in Latin-1, used to name data rows.
    return kindOf(kind).id.toLatin1();
}

QStringList resultToolTips(QWidget *page)
{
    // The result fields' tooltips, in panel order; after a calculation they hold the working.
    QStringList tips;
    for (QLineEdit *field : resultFields(page))
        tips << field->toolTip();
    return tips;
}

void pressCalc(QWidget *page)
{
    // A real mouse click on the button; returnStartsNoCalculation shows that Return and Enter in a
    // field do not start a calculation.
    QTest::mouseClick(calcButton(page), Qt::LeftButton);
}

// The page of the kind, shown, with its example computed.
std::unique_ptr<QWidget> computedPage(int kind)
{
    // If the page never became exposed, nothing is typed and the null comes back to the caller's
    // QVERIFY.
    std::unique_ptr<QWidget> page = shownPage(kind);
    if (page) {
        typeInputs(page.get(), example(kind));
        pressCalc(page.get());
    }
    return page;
}

bool allStale(QWidget *page)
{
    // True when the helper finds every result field greyed, which means it shows figures computed
    // from inputs that have since changed.
    return allLookStale(resultFields(page));
}

bool allCurrent(QWidget *page)
{
    // True when the helper finds every result field in the normal colour, answering the inputs as
    // they now stand.
    return allLookCurrent(resultFields(page));
}

// Every result field carries its own working, ending in the figure it shows
// with the unit of its result.
bool allShowWorking(QWidget *page, int kind)
{
    // Field i is checked against the unit of the kind's i-th result, so the panel's fields must
    // follow the order of the description's results.
    const QList<QLineEdit *> fields = resultFields(page);
    for (int index = 0; index < fields.size(); ++index) {
        if (!showsWorking(fields[index], kindOf(kind).results.at(size_t(index)).unit))
            return false;
    }
    return true;
}

} // namespace

// Most slots have a _data function that builds rows by kind index. Each test builds its own page
// and frees it through a unique_ptr when the test ends.
class TestPilePages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void drawing_data();
    void drawing();
    void calculate_data();
    void calculate();
    void emptyFieldCalculatesNothing_data();
    void emptyFieldCalculatesNothing();
    void equalDiameterRefusal();
    void refusedKeystrokes_data();
    void refusedKeystrokes();
    void millimetresOnTheLinedPile_data();
    void millimetresOnTheLinedPile();
    void returnStartsNoCalculation();
    void tabOrder_data();
    void tabOrder();

    void toolTips_data();
    void toolTips();
    void changeGreysResults_data();
    void changeGreysResults();
    void emptyResultsNeverGrey_data();
    void emptyResultsNeverGrey();
    void longResultsShowLeadingDigits_data();
    void longResultsShowLeadingDigits();
    void onlyAsciiDigits_data();
    void onlyAsciiDigits();
    void unconvertibleTextCalculatesNothing_data();
    void unconvertibleTextCalculatesNothing();

private:
    // Fills the single "kind" column with one row per kind, named by its id; four _data functions
    // share it.
    static void addKindRows();
};

void TestPilePages::drawing_data()
{
    // Five fixed sizes per named kind, then one row per kind taken from its description. The
    // hand-written size and the described size must agree for those five.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QSize>("size");

    QTest::newRow("rectangular") << int(Rectangular) << QSize(140, 174);
    QTest::newRow("circular") << int(Circular) << QSize(140, 152);
    QTest::newRow("ball bottom") << int(CircularBall) << QSize(140, 144);
    QTest::newRow("well pile I") << int(WellPile1) << QSize(140, 213);
    QTest::newRow("well pile II") << int(WellPile2) << QSize(140, 143);
    // Every kind shows the drawing its description names, at its size.
    for (size_t k = 0; k < PileKinds::all().size(); ++k) {
        QTest::addRow("%s, as described", kindName(int(k)).constData())
            << int(k) << PileKinds::all()[k]->drawingSize;
    }
}

void TestPilePages::drawing()
{
    QFETCH(int, kind);
    QFETCH(QSize, size);

    const std::unique_ptr<QWidget> page = shownPage(kind);
    QVERIFY(page);
    QLabel *drawing = nullptr;
    // Of the page's direct-child labels, the last one that has a pixmap is taken as the drawing.
    for (QLabel *label : page->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!label->pixmap(Qt::ReturnByValue).isNull())
            drawing = label;
    }
    QVERIFY(drawing);
    const QPixmap pixmap = drawing->pixmap(Qt::ReturnByValue);
    // Dividing by the device pixel ratio gives the logical size. A 280×348 pixmap at ratio 2
    // compares as 140×174.
    QCOMPARE(pixmap.size() / pixmap.devicePixelRatio(), size);
    // The label must be at least as large as the drawing, so the drawing is not cut off.
    QVERIFY(drawing->width() >= size.width() && drawing->height() >= size.height());
}

void TestPilePages::calculate_data()
{
    // Results are in panel order: pile length, pile volume, section area, then a fourth figure.
    // Take the rectangular row: L = 2×(10+0.5) = 21.00, S = 2×0.4×0.5 = 0.40, V = 0.40×10.5 =
    // 4.20.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QStringList>("results");

    QTest::newRow("rectangular") << int(Rectangular) << words("2 10 0.5 0.4 0.5")
                                 << words("21.00 4.20 0.40 4.20");
    // V = 3×π×0.8²/4×(12+0.5) = 18.85, and S = 3×π×0.8²/4 = 1.51.
    QTest::newRow("circular") << int(Circular) << words("3 12 0.5 0.8")
                              << words("37.50 18.85 1.51 18.85");
    // A count of 1 with every dimension 0 is computed and gives zeros; it is not refused.
    QTest::newRow("circular all zero")
        << int(Circular) << words("1 0 0 0") << words("0.00 0.00 0.00 0.00");
    QTest::newRow("ball bottom") << int(CircularBall) << words("2 8 0.3 1")
                                 << words("16.60 12.83 1.57 12.83");
    // With H1 at 0 only the cylinder is left: π×1.2²/4×10 = 11.31.
    QTest::newRow("ball bottom, no cap")
        << int(CircularBall) << words("1 10 0 1.2") << words("10.00 11.31 1.13 11.31");
    QTest::newRow("well pile I") << int(WellPile1) << words("1 6 1 0.5 0.3 1 1.6")
                                 << words("7.80 7.38 0.79 7.38");
    QTest::newRow("well pile I, equal diameters")
        << int(WellPile1) << words("1 6 1 0.5 0.3 1 1") << words("7.80 6.02 0.79 6.02");
    QTest::newRow("well pile II") << int(WellPile2) << words("1 6 1 0.5 0.3 1 1.6")
                                  << words("7.80 7.38 0.79 7.38");
    QTest::newRow("well pile II, two piles")
        << int(WellPile2) << words("2 8 1.2 0.6 0.5 1.2 2") << words("20.60 28.49 2.26 28.49");
    QTest::newRow("well pile II, no cap")
        << int(WellPile2) << words("1 6 1 0.5 0 1 1.6") << words("7.50 7.07 0.79 7.07");
    QTest::newRow("well pile II, narrowing")
        << int(WellPile2) << words("1 7 0.8 0.4 0.6 1.5 1.2") << words("8.80 14.42 1.77 14.42");
    // With every well pile dimension 0, the length is 4×12 = 48.00. The lining figure is 22.12,
    // and the fourth figure, 63.71, is 41.59 + 22.12.
    QTest::newRow("lined pile") << LinedPile << words("4 12 0 0 0 1 1 0.15 0.1")
                                << words("48.00 41.59 22.12 63.71");
    // Without a lining the core is well pile I's solid with D1 = d.
    QTest::newRow("lined pile, no lining")
        << LinedPile << words("1 6 1 0.5 0.3 1 1.6 0 0") << words("7.80 7.38 0.00 7.38");
    QTest::newRow("lined pile, no bell, D2 = d")
        << LinedPile << words("2 10 0 0 0 0.8 0.8 0.15 0.1") << words("20.00 11.36 7.64 19.01");
    // A number left ending in its point converts as the number before it.
    QTest::newRow("unfinished decimal")
        << int(Rectangular) << words("2 10. 0.5 0.4 0.5") << words("21.00 4.20 0.40 4.20");
}

void TestPilePages::calculate()
{
    QFETCH(int, kind);
    QFETCH(QStringList, inputs);
    QFETCH(QStringList, results);

    // Records any modal box that opens while the test runs; the check at the end requires that
    // none opened.
    ModalCloser closer;
    const std::unique_ptr<QWidget> page = shownPage(kind);
    QVERIFY(page);
    typeInputs(page.get(), inputs);
    pressCalc(page.get());

    QCOMPARE(resultTexts(page.get()), results);
    QVERIFY(closer.seen().isEmpty());
}

// emptyField is the index of the input left empty. The ball bottom rows reuse the circular page's
// four inputs.
void TestPilePages::emptyFieldCalculatesNothing_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<int>("emptyField");

    const QStringList rectangular = words("2 10 0.5 0.4 0.5");
    const QStringList circular = words("3 12 0.5 0.8");
    const QStringList wellPile = words("1 6 1 0.5 0.3 1 1.6");
    QTest::newRow("rectangular, count") << int(Rectangular) << rectangular << 0;
    QTest::newRow("rectangular, B") << int(Rectangular) << rectangular << 4;
    QTest::newRow("circular, H1") << int(Circular) << circular << 2;
    QTest::newRow("circular, D") << int(Circular) << circular << 3;
    QTest::newRow("ball bottom, count") << int(CircularBall) << circular << 0;
    QTest::newRow("ball bottom, H") << int(CircularBall) << circular << 1;
    QTest::newRow("well pile I, H3") << int(WellPile1) << wellPile << 3;
    QTest::newRow("well pile I, D2") << int(WellPile1) << wellPile << 6;
    QTest::newRow("well pile II, count") << int(WellPile2) << wellPile << 0;
    QTest::newRow("well pile II, D1") << int(WellPile2) << wellPile << 5;
    QTest::newRow("lined pile, d") << LinedPile << example(LinedPile) << 5;
    QTest::newRow("lined pile, t2") << LinedPile << example(LinedPile) << 8;
}

void TestPilePages::emptyFieldCalculatesNothing()
{
    QFETCH(int, kind);
    QFETCH(QStringList, inputs);
    QFETCH(int, emptyField);

    // inputs is this test's own copy from QFETCH, so emptying one entry leaves the row's data and
    // the complete copy alone.
    ModalCloser closer;
    const std::unique_ptr<QWidget> page = shownPage(kind);
    QVERIFY(page);
    const QStringList complete = inputs;
    inputs[emptyField].clear();
    typeInputs(page.get(), inputs);

    pressCalc(page.get());
    // With one field empty, no result field gets a figure.
    QCOMPARE(resultTexts(page.get()), noResults(kind));

    // The same inputs with the field filled in do calculate; and emptying it
    // again keeps those results.
    typeInputs(page.get(), complete);
    pressCalc(page.get());
    const QStringList results = resultTexts(page.get());
    const QStringList toolTips = resultToolTips(page.get());
    QVERIFY(!results.contains(QString()));
    // The field is emptied directly rather than through keystrokes, and the earlier results are
    // still shown.
    inputFields(page.get())[emptyField]->clear();
    pressCalc(page.get());
    QCOMPARE(resultTexts(page.get()), results);
    // The figures keep their working, and stay grey: they answer other inputs.
    QCOMPARE(resultToolTips(page.get()), toolTips);
    QVERIFY(allStale(page.get()));
    QVERIFY(closer.seen().isEmpty());
}

void TestPilePages::equalDiameterRefusal()
{
    // computedPage starts the page with well pile II's example computed, so there are figures for
    // the refusal to leave in place.
    ModalCloser closer;
    const std::unique_ptr<QWidget> page = computedPage(WellPile2);
    QVERIFY(page);
    const QStringList before = resultTexts(page.get());

    // D1 and D2 (fields 5 and 6) are both 1; this page refuses that and shows a message box.
    typeInputs(page.get(), words("3 5 0 0 0 1 1"));
    pressCalc(page.get());

    // Exactly one box, with the title, text and single OK button checked below; the figures from
    // the example stay unchanged.
    QCOMPARE(closer.seen().size(), 1);
    const ModalCloser::Seen &box = closer.seen().first();
    QCOMPARE(box.title, QStringLiteral("提示"));
    QCOMPARE(box.text, QStringLiteral("请输入正确参数，D2不能等于D1"));
    QCOMPARE(box.buttons, QStringList{QStringLiteral("OK")});
    QCOMPARE(resultTexts(page.get()), before);
    // The figures stay, grey and without a working that no longer applies.
    QCOMPARE(resultToolTips(page.get()), noResults(WellPile2));
    QVERIFY(allStale(page.get()));

    // Correct inputs compute again, with their working, in the normal colour.
    typeInputs(page.get(), words("3 5 0 0 0 1 1.2"));
    // D2 = 1.2 differs from D1. The count of boxes stays at 1, so no second box opened.
    pressCalc(page.get());
    QCOMPARE(closer.seen().size(), 1);
    QVERIFY(!resultToolTips(page.get()).contains(QString()));
    QVERIFY(allCurrent(page.get()));
}

void TestPilePages::refusedKeystrokes_data()
{
    // Field 0 of the rectangular page is its count and field 1 a dimension. typed is sent key by
    // key, and kept is what the validator lets the field hold.
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");

    // The count ends as "5": it never keeps a leading zero. The tenth digit is refused, as is the
    // point.
    QTest::newRow("count, leading zero") << 0 << QStringLiteral("05") << QStringLiteral("5");
    QTest::newRow("count, tenth digit")
        << 0 << QStringLiteral("1234567890") << QStringLiteral("123456789");
    QTest::newRow("count, decimal point") << 0 << QStringLiteral("1.5") << QStringLiteral("15");
    QTest::newRow("dimension, tenth digit")
        << 1 << QStringLiteral("1234567890") << QStringLiteral("123456789");
    QTest::newRow("dimension, third decimal")
        << 1 << QStringLiteral("1.234") << QStringLiteral("1.23");

    // After a leading 0 the 1 is refused, so "01" stays "0". "-1e5" loses its sign and exponent
    // and keeps "15".
    QTest::newRow("dimension, leading zero") << 1 << QStringLiteral("01") << QStringLiteral("0");
    QTest::newRow("dimension, sign and exponent")
        << 1 << QStringLiteral("-1e5") << QStringLiteral("15");
}

void TestPilePages::refusedKeystrokes()
{
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(QString, kept);

    // The page needs no window; keystrokes go straight to the edit.
    const std::unique_ptr<QWidget> page = createPage(Rectangular);
    QLineEdit *edit = inputFields(page.get())[field];
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), kept);
}

void TestPilePages::millimetresOnTheLinedPile_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");

    // Three decimals are kept here and a fourth is refused. In "1234567.123" the final 3 would
    // make ten digits, so the field keeps "1234567.12".
    QTest::newRow("lined pile, a ring to the millimetre")
        << int(LinedPile) << QStringLiteral("0.175") << QStringLiteral("0.175");
    QTest::newRow("lined pile, a fourth decimal")
        << int(LinedPile) << QStringLiteral("0.1755") << QStringLiteral("0.175");
    QTest::newRow("lined pile, nine digits in all")
        << int(LinedPile) << QStringLiteral("1234567.123") << QStringLiteral("1234567.12");
    QTest::newRow("another kind keeps two decimals")
        << int(WellPile1) << QStringLiteral("0.175") << QStringLiteral("0.17");
}

// The hand-dug pile's rings are measured in millimetres: its metre fields
// take a third decimal, every other kind's keep two.
void TestPilePages::millimetresOnTheLinedPile()
{
    QFETCH(int, kind);
    QFETCH(QString, typed);
    QFETCH(QString, kept);

    const std::unique_ptr<QWidget> page = createPage(kind);
    const QList<QLineEdit *> fields = inputFields(page.get());
    // Field 0, the count, is skipped; every other field gets the same keystrokes.
    for (int field = 1; field < fields.size(); ++field) {
        QTest::keyClicks(fields.at(field), typed);
        QCOMPARE(fields.at(field)->text(), kept);
    }
}

// Return and Enter in each field leave every result field empty.
void TestPilePages::returnStartsNoCalculation()
{
    const std::unique_ptr<QWidget> page = shownPage(Rectangular);
    QVERIFY(page);
    typeInputs(page.get(), words("2 10 0.5 0.4 0.5"));
    for (QLineEdit *field : inputFields(page.get())) {
        QTest::keyClick(field, Qt::Key_Return);
        QTest::keyClick(field, Qt::Key_Enter);
    }
    QCOMPARE(resultTexts(page.get()), noResults(Rectangular));
}

void TestPilePages::tabOrder_data()
{
    addKindRows();
}

// Tab must lead through the input fields in order, then the calculate button, then the first
// result field.
void TestPilePages::tabOrder()
{
    QFETCH(int, kind);
    const std::unique_ptr<QWidget> page = shownPage(kind);
    QVERIFY(page);
    // The page is made the active window so that focus changes and keyboard Tab move focus.
    QApplication::setActiveWindow(page.get());
    QVERIFY(QTest::qWaitForWindowActive(page.get()));

    QList<QWidget *> expected;
    for (QLineEdit *field : inputFields(page.get()))
        expected << field;
    expected << calcButton(page.get()) << resultFields(page.get()).first();

    expected.first()->setFocus(Qt::OtherFocusReason);
    QCOMPARE(QApplication::focusWidget(), expected.first());
    for (int i = 1; i < expected.size(); ++i) {
        // Each Tab goes to whatever widget has focus now, so any break in the chain shows at the
        // first wrong step.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), expected[i]);
    }
}

// The row is named by the kind's id and carries only its index.
void TestPilePages::addKindRows()
{
    QTest::addColumn<int>("kind");
    for (size_t kind = 0; kind < PileKinds::all().size(); ++kind)
        QTest::newRow(kindName(int(kind)).constData()) << int(kind);
}

// result is the index of the field whose tooltip is checked. Each tooltip has three lines: the
// formula, the formula with numbers put in (π as 3.1415926), then the figure with its unit.
void TestPilePages::toolTips_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("toolTip");

    QTest::newRow("rectangular, pile length")
        << int(Rectangular) << words("2 10 0.5 0.4 0.5") << 0
        << QString::fromUtf8("L = N×(H+H1)\n= 2×(10+0.5)\n= 21.00 m");
    QTest::newRow("rectangular, section area")
        << int(Rectangular) << words("2 10 0.5 0.4 0.5") << 2
        << QString::fromUtf8("S = N×A×B\n= 2×0.4×0.5\n= 0.40 m²");
    QTest::newRow("circular, pile volume")
        << int(Circular) << words("3 12 0.5 0.8") << 1
        << QString::fromUtf8("V = N×π×D²/4×(H+H1)\n= 3×3.1415926×0.8²/4×(12+0.5)\n= 18.85 m³");
    QTest::newRow("ball bottom, pile volume")
        << int(CircularBall) << words("2 8 0.3 1") << 1
        << QString::fromUtf8("V = N×π×[D²/4×H+H1/6×(3×D²/4+H1²)]\n= "
                             "2×3.1415926×[1²/4×8+0.3/6×(3×1²/4+0.3²)]\n= 12.83 m³");
    QTest::newRow("well pile I, pile length")
        << int(WellPile1) << words("1 6 1 0.5 0.3 1 1.6") << 0
        << QString::fromUtf8("L = N×(H1+H2+H3+H4)\n= 1×(6+1+0.5+0.3)\n= 7.80 m");
    QTest::newRow("well pile II, earthwork volume")
        << int(WellPile2) << words("2 8 1.2 0.6 0.5 1.2 2") << 3
        << QString::fromUtf8(
               "V = N×π×[D1²/4×H1+H2/12×(D1²+D1×D2+D2²)+D2²/4×H3+H4/6×(3×D2²/4+H4²)]\n= "
               "2×3.1415926×[1.2²/4×8+1.2/12×(1.2²+1.2×2+2²)+2²/4×0.6+0.5/6×(3×2²/4+0.5²)]\n= "
               "28.49 m³");
    QTest::newRow("lined pile, lining volume")
        << LinedPile << words("4 12 0 0 0 1 1 0.15 0.1") << 2
        << QString::fromUtf8("V = N×π×[(d+2×t1)²/4-(3×d²+6×d×(t1-t2)+4×(t1-t2)²)/12]×H1\n= "
                             "4×3.1415926×[(1+2×0.15)²/4-(3×1²+6×1×(0.15-0.1)+4×(0.15-0.1)²)/12]×12"
                             "\n= 22.12 m³");
}

void TestPilePages::toolTips()
{
    QFETCH(int, kind);
    QFETCH(QStringList, inputs);
    QFETCH(int, result);
    QFETCH(QString, toolTip);

    ModalCloser closer;
    const std::unique_ptr<QWidget> page = shownPage(kind);
    QVERIFY(page);
    typeInputs(page.get(), inputs);
    // Before 计算 no field shows any working.
    QCOMPARE(resultToolTips(page.get()), noResults(kind));
    pressCalc(page.get());
    QCOMPARE(resultFields(page.get()).at(result)->toolTip(), toolTip);

    // Every field, not only the one checked above, must show its working; on failure all tooltips
    // are printed, separated by '|'.
    QVERIFY2(allShowWorking(page.get(), kind),
             qPrintable(resultToolTips(page.get()).join(QLatin1Char('|'))));
}

// Two rows for each input field of each kind: one appends a keystroke, the other empties the
// field.
void TestPilePages::changeGreysResults_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("field");
    QTest::addColumn<bool>("clear");
    for (int kind = 0; kind < int(PileKinds::all().size()); ++kind) {
        for (int field = 0; field < example(kind).size(); ++field) {
            QTest::addRow("%s, field %d changed", kindName(kind).constData(), field)
                << kind << field << false;
            QTest::addRow("%s, field %d cleared", kindName(kind).constData(), field)
                << kind << field << true;
        }
    }
}

void TestPilePages::changeGreysResults()
{
    QFETCH(int, kind);
    QFETCH(int, field);
    QFETCH(bool, clear);

    ModalCloser closer;
    const std::unique_ptr<QWidget> page = computedPage(kind);
    QVERIFY(page);
    const QStringList results = resultTexts(page.get());
    QVERIFY(allCurrent(page.get()));

    // Appending a 1 keeps D1 apart from D2. A field that refuses it (a 0, or
    // a number with its two decimals) loses its last digit instead, and a 0
    // becomes 1.
    QLineEdit *input = inputFields(page.get()).at(field);
    if (clear) {
        input->clear();
    } else {
        QTest::keyClicks(input, QStringLiteral("1"));
        if (input->text() == example(kind).at(field))
            QTest::keyClick(input, Qt::Key_Backspace);
        if (input->text().isEmpty())
            QTest::keyClicks(input, QStringLiteral("1"));
        QVERIFY(!input->text().isEmpty() && input->text() != example(kind).at(field));
    }
    // Editing alone changes no figure; it only greys every field.
    QCOMPARE(resultTexts(page.get()), results);
    QVERIFY(allStale(page.get()));

    pressCalc(page.get());
    // Typing the example value back into the emptied field and pressing 计算 gives the same figures
    // again, now current.
    if (clear) {
        // Nothing computed: the old figures stay, still grey.
        QCOMPARE(resultTexts(page.get()), results);
        QVERIFY(allStale(page.get()));
        QTest::keyClicks(input, example(kind).at(field));
        pressCalc(page.get());
        QCOMPARE(resultTexts(page.get()), results);
    }
    // Either way the figures now answer the inputs and are in the normal colour.
    QVERIFY(allCurrent(page.get()));
    QVERIFY(closer.seen().isEmpty());
}

void TestPilePages::emptyResultsNeverGrey_data()
{
    addKindRows();
}

// Without any calculation, changing inputs leaves the empty result fields in the normal colour,
// never greyed.
void TestPilePages::emptyResultsNeverGrey()
{
    QFETCH(int, kind);
    const std::unique_ptr<QWidget> page = shownPage(kind);
    QVERIFY(page);
    typeInputs(page.get(), example(kind));
    inputFields(page.get()).first()->clear();
    for (QLineEdit *field : resultFields(page.get())) {
        QCOMPARE(field->text(), QString());
        QVERIFY(!isResultStale(field));
    }
}

void TestPilePages::longResultsShowLeadingDigits_data()
{
    addKindRows();
}

void TestPilePages::longResultsShowLeadingDigits()
{
    QFETCH(int, kind);
    ModalCloser closer;
    const std::unique_ptr<QWidget> page = shownPage(kind);
    QVERIFY(page);
    // The count gets nine digits, the most it takes, and each other field gets nine digits with
    // two decimals.
    QStringList inputs{QStringLiteral("999999999")};
    while (inputs.size() < example(kind).size())
        inputs << QStringLiteral("9999999.99");
    // Well pile II refuses equal diameters.
    inputs.last() = QStringLiteral("9999999.9");
    typeInputs(page.get(), inputs);
    pressCalc(page.get());
    QVERIFY(closer.seen().isEmpty());

    // A result need not grow with its inputs (one may stay 0); each shows its
    // start, and the largest inputs make at least one too long to show whole.
    bool anyOverflows = false;
    // A result counts as too long when the helper reports that it overflows; every field must
    // still show its leading digits.
    for (QLineEdit *field : resultFields(page.get())) {
        anyOverflows = anyOverflows || overflows(field);
        QVERIFY2(showsLeadingDigits(field), qPrintable(field->text()));
    }
    QVERIFY(anyOverflows);
    QVERIFY2(allShowWorking(page.get(), kind),
             qPrintable(resultToolTips(page.get()).join(QLatin1Char('|'))));
}

// addEntryColumns supplies the entered, how and kept columns fetched below. how is an Entry value,
// typed keys or a paste.
void TestPilePages::onlyAsciiDigits_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("field");
    addEntryColumns();
    // A width or diameter of each page: its last field, but D1 on well pile
    // II, where a D2 of 1 would equal D1, and d on the lined pile, where a t2
    // of 3 would be thicker than the hole is wide.
    for (int kind = 0; kind < int(PileKinds::all().size()); ++kind)
        addOtherDigitRows(kindName(kind).constData(), kind,
                          kind == WellPile2 || kind == LinedPile ? 5
                                                                 : int(example(kind).size()) - 1);
    // Full-width digits and the full-width point typed into the count are dropped, leaving "35". A
    // pasted Arabic-Indic digit leaves the count empty.
    QTest::newRow("count, full-width, typed")
        << int(Circular) << 0 << QStringLiteral("3５") << int(Entry::Keys) << QStringLiteral("35");
    QTest::newRow("count, full-width point, typed")
        << int(Circular) << 0 << QStringLiteral("3。5") << int(Entry::Keys) << QStringLiteral("35");
    QTest::newRow("count, Arabic-Indic, pasted")
        << int(Circular) << 0 << QStringLiteral("٣") << int(Entry::Paste) << QString();
}

void TestPilePages::onlyAsciiDigits()
{
    QFETCH(int, kind);
    QFETCH(int, field);
    QFETCH(QString, entered);
    QFETCH(int, how);
    QFETCH(QString, kept);

    ModalCloser closer;
    const std::unique_ptr<QWidget> page = shownPage(kind);
    QVERIFY(page);
    // The example with the field under test emptied is typed in first, so only the entry below
    // fills that field.
    QStringList inputs = example(kind);
    inputs[field].clear();
    typeInputs(page.get(), inputs);
    QLineEdit *edit = inputFields(page.get()).at(field);
    enterText(edit, entered, Entry(how));
    QCOMPARE(edit->text(), kept);

    // What the field kept is what 计算 uses; an empty field computes nothing.
    pressCalc(page.get());
    // The expected figures are worked out from the text the field kept. The leading :: is needed
    // because the slot named calculate hides the free function inside this class.
    inputs[field] = kept;
    QCOMPARE(resultTexts(page.get()), expectedResults(kindOf(kind), inputs));
    // Empty kept text means the calculation is Incomplete; any kept text means Done.
    QCOMPARE(::calculate(kindOf(kind), inputs).status,
             kept.isEmpty() ? CalcStatus::Incomplete : CalcStatus::Done);
}

void TestPilePages::unconvertibleTextCalculatesNothing_data()
{
    addKindRows();
}

void TestPilePages::unconvertibleTextCalculatesNothing()
{
    // This runs for every kind, and field 1 of each example is replaced after the example has been
    // computed.
    QFETCH(int, kind);
    ModalCloser closer;
    const std::unique_ptr<QWidget> page = computedPage(kind);
    QVERIFY(page);
    const QStringList results = resultTexts(page.get());

    // Put there past the validator, as no user can: still no number, not 0.
    inputFields(page.get()).at(1)->setText(QStringLiteral("1٠"));
    pressCalc(page.get());
    // The earlier figures stay, greyed, and no box opens.
    QCOMPARE(resultTexts(page.get()), results);
    QVERIFY(allStale(page.get()));
    QVERIFY(closer.seen().isEmpty());
}

// QTEST_MAIN creates the QApplication that the widget pages need, then runs every slot of
// TestPilePages.
QTEST_MAIN(TestPilePages)
#include "tst_pilepages.moc"
