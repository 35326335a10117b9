/*
 * Tests the insulation-coating body inside its real main window. Three clickable entries switch a
 * stacked widget between the pipe, duct and fitting pages, each entry with a marker bar, and a
 * note label sits alongside. init builds and shows a fresh window before every test function and
 * data row, and cleanup deletes it, so no state carries over between them. verifySelected is the
 * common check: entry colours, bar styles, the page on top, the note's visibility, and fixed
 * window and stack sizes. Later tests open kinds by id through the body, watch its kindShown
 * signal and the CalculationFeed singleton, and compare against the kind descriptions' own
 * calculate().
 */
#include "calculationfeed.h"
#include "insulcoatbody.h"
#include "insulcoatfittingwidget.h"
#include "insulcoathavcwidget.h"
#include "insulcoatkinds.h"
#include "insulcoatmainwindow.h"
#include "insulcoatpipelinewidget.h"
#include "vxclicklabel.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QtTest>

// The note text expected on the pipe page at start.
static const QString PipeNote =
    QStringLiteral("注：本数据计算依据《GB50856-2013 通用安装工程工程量计算规范》");

// The body inside the real frame window, so that the window's size can be
// watched while the entries are clicked.
class TestInsulcoatBody : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void startsOnPipePage();
    void entriesLookAlike();
    void clickingEntriesSwitchesPages_data();
    void clickingEntriesSwitchesPages();
    void directCallSelectsNothing_data();
    void directCallSelectsNothing();
    void keysSwitchPages_data();
    void keysSwitchPages();
    void pagesKeepInputsAcrossSwitches();
    void fittingsSelectorShowsItsItems_data();
    void fittingsSelectorShowsItsItems();
    void openingAKindFillsItsPage_data();
    void openingAKindFillsItsPage();
    void openingRefusesWhatItCannotShow_data();
    void openingRefusesWhatItCannotShow();
    void choosingAnotherFittingTellsTheKind();

private:
    // The entries are the children named selectLabel. Indexes 0 to 2 rely on their creation order:
    // pipe, duct, fittings.
    QList<VxClickLabel *> entries() const;
    // The body's own labels besides the entries, in creation order: bar 0,
    // bar 1, the note, then the fittings entry's bar 2.
    QList<QLabel *> plainLabels() const;
    // Index 2, per the order given above.
    QLabel *note() const { return plainLabels().at(2); }
    QList<QLabel *> bars() const
    {
        const QList<QLabel *> labels = plainLabels();
        // Skips index 2, which is the note, so that bar k lines up with entry k.
        return {labels.at(0), labels.at(1), labels.at(3)};
    }
    // Takes the first stacked widget found below the body.
    QStackedWidget *stack() const { return body->findChild<QStackedWidget *>(); }
    InsulcoatKindPage *currentPage() const
    {
        // Null when the page on top is not an InsulcoatKindPage.
        return qobject_cast<InsulcoatKindPage *>(stack()->currentWidget());
    }
    void verifySelected(int index);

    // Created by init and deleted by cleanup; body points into it and is never deleted on its own.
    InsulcoatMainWindow *window = nullptr;
    InsulcoatBody *body = nullptr;
};

void TestInsulcoatBody::init()
{
    // A new window per test and per data row, so every test starts on the pipe page with all
    // fields empty.
    window = new InsulcoatMainWindow;
    window->show();
    // Waits for exposure so that the sizes and visibility checked later are those of a shown
    // window.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    body = window->findChild<InsulcoatBody *>();
    QVERIFY(body);
}

void TestInsulcoatBody::cleanup()
{
    // Deleting the window deletes the body and its pages with it. Both pointers are cleared so
    // that nothing stale survives into the next init.
    delete window;
    window = nullptr;
    body = nullptr;
}

QList<VxClickLabel *> TestInsulcoatBody::entries() const
{
    return body->findChildren<VxClickLabel *>(QStringLiteral("selectLabel"));
}

QList<QLabel *> TestInsulcoatBody::plainLabels() const
{
    QList<QLabel *> labels;
    // Direct children only, so labels inside the pages are not counted. The entries are QLabels
    // too, so they are filtered out by type.
    for (QLabel *label : body->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!qobject_cast<VxClickLabel *>(label))
            labels << label;
    }
    return labels;
}

// Exactly three entries. The selected entry and its bar are blue; the others are black with a
// transparent bar. Style sheets are compared as whole strings, so any change to the text of a
// style fails here.
void TestInsulcoatBody::verifySelected(int index)
{
    static const QString Blue = QStringLiteral("VxClickLabel {color: #0090fa;}");
    static const QString Black = QStringLiteral("VxClickLabel {color: #000000;}");
    static const QString BlueBar = QStringLiteral("background-color:rgb(0, 144, 250)");
    static const QString HiddenBar = QStringLiteral("background-color:transparent");
    const QList<VxClickLabel *> labels = entries();
    QCOMPARE(labels.size(), 3);
    for (int k = 0; k < 3; ++k) {
        QCOMPARE(labels.at(k)->styleSheet(), k == index ? Blue : Black);
        QCOMPARE(bars().at(k)->styleSheet(), k == index ? BlueBar : HiddenBar);
    }
    if (index == 0)
        QVERIFY(qobject_cast<InsulcoatPipelineWidget *>(stack()->currentWidget()));
    else if (index == 1)
        QVERIFY(qobject_cast<InsulcoatHavcWidget *>(stack()->currentWidget()));
    else
        QVERIFY(qobject_cast<InsulcoatFittingWidget *>(stack()->currentWidget()));
    // The pipes and the fittings follow the code the note names; the duct
    // page keeps it hidden.
    QCOMPARE(note()->isVisible(), index != 1);
    // Switching pages must not resize either the window or the stack.
    QCOMPARE(window->size(), QSize(442, 460));
    QCOMPARE(stack()->height(), 348);
}

void TestInsulcoatBody::startsOnPipePage()
{
    // Entry texts are compared exactly, in creation order.
    QCOMPARE(entries().at(0)->text(), QStringLiteral("管道刷油绝热"));
    QCOMPARE(entries().at(1)->text(), QStringLiteral("暖通刷油绝热"));
    QCOMPARE(entries().at(2)->text(), QStringLiteral("管件刷油绝热"));
    QCOMPARE(note()->text(), PipeNote);
    verifySelected(0);
}

void TestInsulcoatBody::entriesLookAlike()
{
    const QList<VxClickLabel *> labels = entries();
    for (int k = 0; k < 3; ++k) {
        // Each bar is 80 by 2 and starts at its entry's x. The entries share size and font, lie
        // within the body, and run left to right without overlapping.
        QCOMPARE(bars().at(k)->size(), QSize(80, 2));
        QCOMPARE(labels.at(k)->size(), labels.at(0)->size());
        QCOMPARE(labels.at(k)->font(), labels.at(0)->font());
        // Each bar sits under its own entry, the entries side by side.
        QCOMPARE(bars().at(k)->x(), labels.at(k)->x());
        QVERIFY(bars().at(k)->y() > labels.at(k)->y());
        QVERIFY(body->rect().contains(labels.at(k)->geometry()));
        if (k > 0)
            QVERIFY(labels.at(k)->x() > labels.at(k - 1)->x() + labels.at(k - 1)->width());
    }
}

void TestInsulcoatBody::clickingEntriesSwitchesPages_data()
{
    // Click sequences and the entry expected at the end, including clicking the current entry
    // again, which must change nothing.
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<int>("selected");
    QTest::newRow("duct") << QList<int>{1} << 1;
    QTest::newRow("duct, then pipe") << QList<int>{1, 0} << 0;
    QTest::newRow("pipe again") << QList<int>{0} << 0;
    QTest::newRow("duct twice") << QList<int>{1, 1} << 1;
    QTest::newRow("fittings") << QList<int>{2} << 2;
    QTest::newRow("fittings, then pipe") << QList<int>{2, 0} << 0;
    QTest::newRow("duct, then fittings") << QList<int>{1, 2} << 2;
    QTest::newRow("fittings, then duct") << QList<int>{2, 1} << 1;
    QTest::newRow("fittings twice") << QList<int>{2, 2} << 2;
}

void TestInsulcoatBody::clickingEntriesSwitchesPages()
{
    QFETCH(QList<int>, clicks);
    QFETCH(int, selected);
    for (int k : clicks) {
        QTest::mouseClick(entries().at(k), Qt::LeftButton);
        verifySelected(k);
        // Stops at the first failed step, so the report names that click rather than the final
        // check.
        if (QTest::currentTestFailed())
            return;
    }
    verifySelected(selected);
}

void TestInsulcoatBody::directCallSelectsNothing_data()
{
    QTest::addColumn<int>("selected");
    QTest::newRow("on pipe") << 0;
    QTest::newRow("on duct") << 1;
    QTest::newRow("on fittings") << 2;
}

void TestInsulcoatBody::directCallSelectsNothing()
{
    QFETCH(int, selected);
    // An entry is selected by a real click first; a slot call with no sender must then leave it
    // selected.
    QTest::mouseClick(entries().at(selected), Qt::LeftButton);
    // No sender: no entry was clicked.
    QVERIFY(QMetaObject::invokeMethod(body, "slotSelectIndex"));
    verifySelected(selected);
}

void TestInsulcoatBody::keysSwitchPages_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("selected");
    // Each key is sent with Control from a field of the page on top. Tab moves forward and wraps
    // from fittings to pipe; Backtab moves back and wraps from pipe to fittings; PageDown then
    // PageUp returns to pipe.
    const int next = Qt::Key_Tab;
    // X11 sends Ctrl+Shift+Tab as Backtab.
    const int previous = Qt::Key_Backtab;
    QTest::newRow("Ctrl+Tab to duct") << QList<int>{next} << 1;
    QTest::newRow("Ctrl+Tab on to fittings") << QList<int>{next, next} << 2;
    QTest::newRow("Ctrl+Tab round to pipe") << QList<int>{next, next, next} << 0;
    QTest::newRow("Ctrl+Shift+Tab round to fittings") << QList<int>{previous} << 2;
    QTest::newRow("Ctrl+PgDn, then Ctrl+PgUp")
        << QList<int>{int(Qt::Key_PageDown), int(Qt::Key_PageUp)} << 0;
}

// From a field of the page shown, as a keyboard user would switch.
void TestInsulcoatBody::keysSwitchPages()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, selected);
    // Key focus is set only in an active window, so the window is activated and awaited first.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    for (int key : keys) {
        // Found again for each key, because the page on top changes between keys.
        QLineEdit *field = stack()->currentWidget()->findChild<QLineEdit *>();
        field->setFocus();
        const Qt::KeyboardModifiers modifiers =
            key == Qt::Key_Backtab ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier;
        QTest::keyClick(field, Qt::Key(key), modifiers);
    }
    verifySelected(selected);
}

void TestInsulcoatBody::pagesKeepInputsAcrossSwitches()
{
    // Types into the first field of each page while it is shown, then cycles through all three.
    // The same widgets must still hold their text, so switching keeps the pages and their inputs.
    auto *pipe = body->findChild<InsulcoatPipelineWidget *>();
    auto *duct = body->findChild<InsulcoatHavcWidget *>();
    auto *fitting = body->findChild<InsulcoatFittingWidget *>();
    QLineEdit *diameter = pipe->findChild<QLineEdit *>();
    QLineEdit *sideA = duct->findChild<QLineEdit *>();
    QLineEdit *fittingDiameter = fitting->findChild<QLineEdit *>();
    QTest::keyClicks(diameter, QStringLiteral("219"));
    QTest::mouseClick(entries().at(1), Qt::LeftButton);
    QTest::keyClicks(sideA, QStringLiteral("1000"));
    QTest::mouseClick(entries().at(2), Qt::LeftButton);
    QTest::keyClicks(fittingDiameter, QStringLiteral("108"));
    QTest::mouseClick(entries().at(0), Qt::LeftButton);
    QTest::mouseClick(entries().at(1), Qt::LeftButton);
    QTest::mouseClick(entries().at(2), Qt::LeftButton);
    QCOMPARE(diameter->text(), QStringLiteral("219"));
    QCOMPARE(sideA->text(), QStringLiteral("1000"));
    QCOMPARE(fittingDiameter->text(), QStringLiteral("108"));
}

namespace {

int colourDistance(QRgb a, QRgb b)
{
    // Sum of the absolute channel differences, from 0 to 765; alpha is ignored.
    return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
}

// Pixels of a row that stand out from the row's own background (its most
// common colour), away from any frame drawn round it: the glyphs of its text,
// when they can be read.
int textPixels(QAbstractItemView *view, const QModelIndex &index)
{
    // Inset by 3 pixels on each side to keep clear of any frame drawn round the row.
    const QRect row = view->visualRect(index).adjusted(3, 3, -3, -3);
    const QImage image = view->viewport()->grab(row).toImage();
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    }
    // Starts from black. Any colour seen more often replaces it; on a tie, the colour met earlier
    // in hash order stays.
    QRgb ground = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > counts.value(ground))
            ground = it.key();
    }
    int pixels = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Only pixels more than 200 away from the background count as text.
            if (colourDistance(image.pixel(x, y), ground) > 200)
                ++pixels;
        }
    }
    return pixels;
}

} // namespace

void TestInsulcoatBody::fittingsSelectorShowsItsItems_data()
{
    QTest::addColumn<int>("current");
    // The first and the fifth item current, so the selector must hold at least five items.
    QTest::newRow("first current") << 0;
    QTest::newRow("last current") << 4;
}

// The body's white background must not reach the opened selector so far that
// its current or highlighted item turns white on white: each item's text
// shows about as much highlighted as plain (glyphs differ in how many pixels
// they ink, so each item is compared with itself).
void TestInsulcoatBody::fittingsSelectorShowsItsItems()
{
    QFETCH(int, current);
    // The fittings page is shown first so that its selector can pop up.
    QTest::mouseClick(entries().at(2), Qt::LeftButton);
    auto *selector = body->findChild<InsulcoatFittingWidget *>()->findChild<QComboBox *>();
    QVERIFY(selector);
    selector->setCurrentIndex(current);
    selector->showPopup();
    QAbstractItemView *view = selector->view();
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    const int rows = selector->count();
    for (int row = 0; row < rows; ++row) {
        const QModelIndex item = selector->model()->index(row, 0);
        // Makes the next item current, wrapping at the end, so that the measured item is drawn
        // plain. Then the item itself is made current to draw it highlighted. processEvents lets
        // the view repaint before each grab.
        view->setCurrentIndex(selector->model()->index((row + 1) % rows, 0));
        QCoreApplication::processEvents();
        const int plain = textPixels(view, item);
        view->setCurrentIndex(item);
        QCoreApplication::processEvents();
        const int highlighted = textPixels(view, item);
        // Highlighted text must ink more than half as many pixels as plain text; a white-on-white
        // item would ink almost none.
        QVERIFY2(plain > 0 && highlighted * 2 > plain,
                 qPrintable(QStringLiteral("%1: %2 text pixels highlighted, %3 plain")
                                .arg(selector->itemText(row))
                                .arg(highlighted)
                                .arg(plain)));
    }
    selector->hidePopup();
}

void TestInsulcoatBody::openingAKindFillsItsPage_data()
{
    QTest::addColumn<int>("kind");
    // One row per registered kind, named by its id, holding its index in InsulcoatKinds::all().
    for (size_t k = 0; k < InsulcoatKinds::all().size(); ++k)
        QTest::newRow(qPrintable(InsulcoatKinds::all()[k]->id)) << int(k);
}

// A kept item of each kind, its worked example, opened from another page
// (a fitting from another fitting too): its entry is selected, its page
// computes it and shows the example, which 计算 computes as the kind does and
// hands on with the texts as entered, in the kind's order whatever the Tab
// order.
void TestInsulcoatBody::openingAKindFillsItsPage()
{
    QFETCH(int, kind);
    const KindDescription &opened = *InsulcoatKinds::all().at(size_t(kind));
    // The first entry whose page does not compute the kind.
    int start = 0;
    // Clicks the entries in turn and stops on the first page lacking the kind, so that opening it
    // must switch pages. If every page had the kind, the check below fails.
    for (; start < stack()->count(); ++start) {
        QTest::mouseClick(entries().at(start), Qt::LeftButton);
        if (!currentPage()->hasKind(opened.id))
            break;
    }
    QVERIFY(start < stack()->count());
    auto *selector = body->findChild<InsulcoatFittingWidget *>()->findChild<QComboBox *>();
    // findText gives −1 for a kind that is not a fitting. For a fitting, the next item is made
    // current first, so that opening must also set the selector back.
    const int fitting = selector->findText(opened.title);
    if (fitting >= 0)
        selector->setCurrentIndex((fitting + 1) % selector->count());
    // Created after the setup, so that only signals from the opening are recorded.
    QSignalSpy shown(body, &InsulcoatBody::kindShown);

    QVERIFY(body->hasKind(opened.id));
    QVERIFY(body->openKind(opened.id, opened.example));
    QVERIFY(currentPage()->hasKind(opened.id));
    // The entry marked selected must match the page now on the stack.
    verifySelected(stack()->currentIndex());
    QVERIFY(stack()->currentIndex() != start);
    QCOMPARE(currentPage()->kindId(), opened.id);
    if (fitting >= 0)
        QCOMPARE(selector->currentIndex(), fitting);
    QVERIFY(!shown.isEmpty());
    QCOMPARE(shown.last().at(0).toString(), opened.id);

    std::vector<Calculation> published;
    QObject watcher;
    // The local watcher is the connection's context, so the connection ends when the test returns.
    connect(CalculationFeed::instance(), &CalculationFeed::calculated, &watcher,
            [&published](const Calculation &calculation) { published.push_back(calculation); });
    QTest::mouseClick(currentPage()->findChild<QPushButton *>(QStringLiteral("calcButton")),
                      Qt::LeftButton);
    // The reference result comes from the kind description itself and must be Done. The press must
    // publish exactly one calculation, carrying the example texts as entered.
    const CalcOutcome expected = calculate(opened, opened.example);
    QCOMPARE(expected.status, CalcStatus::Done);
    QCOMPARE(published.size(), size_t(1));
    QCOMPARE(published.front().kindId, opened.id);
    QCOMPARE(published.front().inputTexts, opened.example);
    QList<QLineEdit *> results;
    // The read-only fields, in creation order, are the page's results.
    for (QLineEdit *field : currentPage()->findChildren<QLineEdit *>()) {
        if (field->isReadOnly())
            results << field;
    }
    QCOMPARE(size_t(results.size()), expected.calculation.results.size());
    for (int r = 0; r < results.size(); ++r)
        QCOMPARE(results[r]->text(), expected.calculation.results.at(size_t(r)).text);
}

void TestInsulcoatBody::openingRefusesWhatItCannotShow_data()
{
    QTest::addColumn<QString>("kindId");
    QTest::addColumn<QStringList>("texts");
    const KindDescription &duct = InsulcoatKinds::duct();
    QStringList letter = duct.example;
    letter.last() = QStringLiteral("20m");
    QStringList threeDecimals = duct.example;
    threeDecimals.first() = QStringLiteral("1000.125");
    // Each row fails in exactly one way: an id from the pile program, a letter after a number,
    // three decimals, or one text missing for the duct or for the last fitting.
    QTest::newRow("a kind of another program")
        << QStringLiteral("rectangular-pile") << duct.example;
    QTest::newRow("a letter after the number") << duct.id << letter;
    QTest::newRow("three decimals") << duct.id << threeDecimals;
    QTest::newRow("a text short") << duct.id << QStringList(duct.example.mid(1));
    QTest::newRow("a fitting's texts, one short")
        << InsulcoatKinds::fittings().back()->id
        << QStringList(InsulcoatKinds::fittings().back()->example.mid(1));
}

// Nothing a field would not take reaches it: the page in view, the fitting
// chosen and every field stay as they were.
void TestInsulcoatBody::openingRefusesWhatItCannotShow()
{
    QFETCH(QString, kindId);
    QFETCH(QStringList, texts);
    QSignalSpy shown(body, &InsulcoatBody::kindShown);
    auto *selector = body->findChild<InsulcoatFittingWidget *>()->findChild<QComboBox *>();
    // Refused on a fresh window. The pipe page stays selected, the selector keeps its first item,
    // and no kindShown is emitted.
    QVERIFY(!body->openKind(kindId, texts));
    verifySelected(0);
    QCOMPARE(selector->currentIndex(), 0);
    QVERIFY(shown.isEmpty());
    // The search is recursive, so the fields of all three pages must be empty.
    for (QLineEdit *field : body->findChildren<QLineEdit *>())
        QVERIFY2(field->text().isEmpty(), qPrintable(field->text()));
}

// Another fitting is another kind: what is being changed from the 计算书 is
// left as it was.
void TestInsulcoatBody::choosingAnotherFittingTellsTheKind()
{
    QTest::mouseClick(entries().at(2), Qt::LeftButton);
    auto *selector = body->findChild<InsulcoatFittingWidget *>()->findChild<QComboBox *>();
    QSignalSpy shown(body, &InsulcoatBody::kindShown);
    // The last item, which differs from the initial item 0 when there are two or more. Its index
    // is matched against InsulcoatKinds::fittings(), so both must list the fittings in the same
    // order.
    const int chosen = selector->count() - 1;
    selector->setCurrentIndex(chosen);
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.last().at(0).toString(), InsulcoatKinds::fittings().at(size_t(chosen))->id);
    QTest::mouseClick(entries().at(0), Qt::LeftButton);
    // Switching to the pipe page emits kindShown a second time, with the pipe kind's id.
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown.last().at(0).toString(), InsulcoatKinds::pipe().id);
}

QTEST_MAIN(TestInsulcoatBody)
#include "tst_insulcoatbody.moc"
