// The navigation body: the entries' looks, the page shown and the window
// size requested on each click.

#include "calculationfeed.h"
#include "pcxbody.h"
#include "pcxcalcresultwidget.h"
#include "pilekinds.h"
#include "style.h"
#include "vxclicklabel.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>

#include <algorithm>

namespace {

const QColor Accent(0, 144, 250);
const QColor Black(0, 0, 0);

QList<VxClickLabel *> selectLabels(PcxBody &body)
{
    return body.findChildren<VxClickLabel *>(QStringLiteral("selectLabel"));
}

// Entry k's column is item 2k of the navigation row (a spacing follows each
// column); the bar sits under the select label.
QLabel *underlineBar(PcxBody &body, int k)
{
    QLayout *row = selectLabels(body).first()->parentWidget()->layout();
    return qobject_cast<QLabel *>(row->itemAt(2 * k)->layout()->itemAt(1)->widget());
}

QStackedWidget *pageStack(PcxBody &body)
{
    return body.findChild<QStackedWidget *>();
}

QList<QLineEdit *> inputFields(QWidget *page)
{
    return page->findChildren<QLineEdit *>(QStringLiteral("lineEdit"), Qt::FindDirectChildrenOnly);
}

void verifySelected(PcxBody &body, int selected)
{
    const QList<VxClickLabel *> labels = selectLabels(body);
    for (int k = 0; k < labels.size(); ++k) {
        const bool on = k == selected;
        QCOMPARE(labels[k]->palette().color(labels[k]->foregroundRole()), on ? Accent : Black);
        QCOMPARE(underlineBar(body, k)->styleSheet(), on ? SelectedBarStyle : UnselectedBarStyle);
    }
    QCOMPARE(pageStack(body)->currentIndex(), selected);
}

// The window heights of the kinds the navigation has always had; a kind added
// since asks for what its page needs (at least the well piles' height).
int windowHeightFor(int entry)
{
    const QString id = PileKinds::all().at(size_t(entry))->id;
    if (id == QLatin1String("well-pile-1") || id == QLatin1String("well-pile-2"))
        return 540;
    if (id == QLatin1String("rectangular-pile") || id == QLatin1String("circular-pile") ||
        id == QLatin1String("ball-bottom-pile"))
        return 460;
    return -1;
}

// Copies of the program's kinds in turn under the given titles, none of them
// the program's.
std::vector<KindDescription> copiesTitled(const QStringList &titles)
{
    std::vector<KindDescription> all;
    for (const QString &title : titles) {
        KindDescription kind = *PileKinds::all().at(all.size() % PileKinds::all().size());
        kind.title = title;
        all.push_back(kind);
    }
    return all;
}

// More kinds than the window is wide, under titles short and long.
const std::vector<const KindDescription *> &manyKinds()
{
    static const std::vector<KindDescription> kinds = copiesTitled({
        QStringLiteral("方桩"),
        QStringLiteral("预应力管桩"),
        QStringLiteral("钻孔灌注桩(扩底)"),
        QStringLiteral(" 桩Ⅲ"),
        QStringLiteral("人工挖孔桩(带护壁)"),
        QStringLiteral("沉管灌注桩"),
        QStringLiteral("CFG桩"),
        QStringLiteral("水泥土搅拌桩"),
        QStringLiteral("旋挖桩"),
        QStringLiteral("钢板桩(拉森Ⅳ型)"),
    });
    static const std::vector<const KindDescription *> list = kindList(kinds);
    return list;
}

// A row that fits whatever the program's list has grown to.
const std::vector<const KindDescription *> &fewKinds()
{
    static const std::vector<KindDescription> kinds =
        copiesTitled({QStringLiteral("方桩"), QStringLiteral("管桩")});
    static const std::vector<const KindDescription *> list = kindList(kinds);
    return list;
}

QToolButton *arrow(QWidget &body, const char *name)
{
    return body.findChild<QToolButton *>(QLatin1String(name));
}

// The entries in view follow one another from the first shown: an entry
// before it lies behind the back arrow, one after it behind the forward one.
int firstInView(PcxBody &body)
{
    const QList<VxClickLabel *> labels = selectLabels(body);
    for (int k = 0; k < labels.size(); ++k) {
        if (labels[k]->isVisible())
            return k;
    }
    return -1;
}

// Brings the entry into view with the row's arrows, as a user would; a row
// that fits has none and shows every entry. False when no arrow brings it in.
bool bringIntoView(PcxBody &body, int entry)
{
    const QList<VxClickLabel *> labels = selectLabels(body);
    for (int clicks = 0; !labels[entry]->isVisible(); ++clicks) {
        const int first = firstInView(body);
        QToolButton *towards = arrow(body, entry < first ? "navigationBack" : "navigationForward");
        if (first < 0 || clicks >= labels.size() || !towards || !towards->isEnabled())
            return false;
        QTest::mouseClick(towards, Qt::LeftButton);
    }
    // The row lays out the entries now in view.
    QCoreApplication::processEvents();
    return true;
}

bool clickEntry(PcxBody &body, int entry)
{
    if (!bringIntoView(body, entry))
        return false;
    QTest::mouseClick(selectLabels(body)[entry], Qt::LeftButton);
    return true;
}

// The body at the window's width, shown and active, so that its keys work.
bool showAsInWindow(PcxBody &body)
{
    body.setFixedWidth(Style::FrameWidth - 2 * Style::ShadowRings);
    body.resize(body.width(), 502);
    body.show();
    body.activateWindow();
    return QTest::qWaitForWindowActive(&body);
}

// Whether a user sees the whole entry and can click it: it stands inside
// the body, left of the arrows, and nothing lies over its text.
QString hiddenPart(PcxBody &body, VxClickLabel *label)
{
    if (!label->isVisible())
        return QStringLiteral("not shown");
    const qreal textWidth = QFontMetricsF(label->font()).horizontalAdvance(label->text());
    if (label->contentsRect().width() < textWidth)
        return QStringLiteral("%1 px for a title of %2 px")
            .arg(label->contentsRect().width())
            .arg(textWidth);
    const QRect onBody(label->mapTo(&body, QPoint(0, 0)), label->size());
    if (!body.rect().contains(onBody))
        return QStringLiteral("outside the body");
    if (QToolButton *back = arrow(body, "navigationBack")) {
        if (onBody.right() >= back->mapTo(&body, QPoint(0, 0)).x())
            return QStringLiteral("under the arrows");
    }
    for (const QPoint &point : {onBody.topLeft(), onBody.center(), onBody.bottomRight()}) {
        if (body.childAt(point) != label)
            return QStringLiteral("covered at %1,%2").arg(point.x()).arg(point.y());
    }
    return QString();
}

// Whether the kinds' entries stand side by side in the row a window gives
// them: each column as wide as its title or its bar, with the gap after it.
// Each entry is measured in view, where its gap has its width.
bool entriesFitTheRow(const std::vector<const KindDescription *> &kinds)
{
    PcxBody body(nullptr, kinds);
    if (!showAsInWindow(body))
        return false;
    QLayout *row = selectLabels(body).first()->parentWidget()->layout();
    int needed = 0;
    for (int k = 0; k < int(kinds.size()); ++k) {
        if (!bringIntoView(body, k))
            return false;
        needed +=
            std::max(selectLabels(body)[k]->sizeHint().width(), underlineBar(body, k)->width()) +
            row->itemAt(2 * k + 1)->sizeHint().width();
    }
    return needed <= row->contentsRect().width();
}

} // namespace

class TestPcxBody : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void startsOnRectangularPage();
    void entries_data();
    void entries();
    void titlesShowWhole_data();
    void titlesShowWhole();
    void newKindsGetTheirHeight_data();
    void newKindsGetTheirHeight();
    void clicks_data();
    void clicks();
    void valuesSurviveSwitching();
    void arrowsOnlyForALongRow_data();
    void arrowsOnlyForALongRow();
    void manyKindsShowWholeAndClick_data();
    void manyKindsShowWholeAndClick();
    void keysSelectEveryEntry_data();
    void keysSelectEveryEntry();
    void openingAKindFillsItsPage_data();
    void openingAKindFillsItsPage();
    void openingRefusesWhatItCannotShow_data();
    void openingRefusesWhatItCannotShow();

private:
    PcxBody *m_body = nullptr;
};

void TestPcxBody::init()
{
    m_body = new PcxBody(nullptr);
    m_body->resize(436, 502);
    m_body->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_body));
}

void TestPcxBody::cleanup()
{
    delete m_body;
    m_body = nullptr;
}

void TestPcxBody::startsOnRectangularPage()
{
    QSignalSpy spy(m_body, &PcxBody::signleResizeWidget);
    QCoreApplication::processEvents();
    verifySelected(*m_body, 0);
    QVERIFY(pageStack(*m_body)->currentWidget()->inherits("PfxRectangularStakeWidget"));
    QVERIFY(spy.isEmpty());
}

void TestPcxBody::entries_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("barWidth");
    QTest::addColumn<QString>("page");

    QTest::newRow("rectangular") << 0 << QStringLiteral(" 矩形桩") << 52
                                 << QStringLiteral("PfxRectangularStakeWidget");
    QTest::newRow("circular") << 1 << QStringLiteral(" 圆形柱") << 52
                              << QStringLiteral("PfxCirculeStakeWidget");
    QTest::newRow("ball bottom") << 2 << QStringLiteral("圆形柱(球冠底)") << 91
                                 << QStringLiteral("PfxCirculeBallStakeWidget");
    QTest::newRow("well pile I") << 3 << QStringLiteral(" 井桩\u2160") << 52
                                 << QStringLiteral("PfxWellPile1StakeWidget");
    QTest::newRow("well pile II") << 4 << QStringLiteral(" 井桩\u2161") << 52
                                  << QStringLiteral("PfxWellPile2StakeWidget");
    QTest::newRow("lined pile") << 5 << QStringLiteral("挖孔桩(护壁)") << 91
                                << QStringLiteral("PfxKindStakeWidget");
}

void TestPcxBody::titlesShowWhole_data()
{
    QTest::addColumn<int>("entry");
    for (size_t k = 0; k < PileKinds::all().size(); ++k)
        QTest::newRow(qPrintable(PileKinds::all()[k]->id)) << int(k);
}

void TestPcxBody::titlesShowWhole()
{
    QFETCH(int, entry);
    // The body as wide as in the window; run also at 200 %, where the
    // glyphs are hinted at twice the size.
    m_body->setFixedWidth(Style::FrameWidth - 2 * Style::ShadowRings);
    QCoreApplication::processEvents();
    VxClickLabel *label = selectLabels(*m_body)[entry];
    QVERIFY(bringIntoView(*m_body, entry));
    QCOMPARE(label->text(), PileKinds::all()[size_t(entry)]->title);
    const qreal textWidth = QFontMetricsF(label->font()).horizontalAdvance(label->text());
    QVERIFY2(label->contentsRect().width() >= textWidth,
             qPrintable(QStringLiteral("%1 px for a title of %2 px")
                            .arg(label->contentsRect().width())
                            .arg(textWidth)));
    // The entries stay inside the row, clear of the arrows, left to right.
    const QRect row = label->parentWidget()->rect();
    QVERIFY(row.contains(label->geometry()));
    const QString hidden = hiddenPart(*m_body, label);
    QVERIFY2(hidden.isEmpty(), qPrintable(hidden));
    const QList<VxClickLabel *> labels = selectLabels(*m_body);
    if (entry > 0 && labels[entry - 1]->isVisible())
        QVERIFY(labels[entry - 1]->geometry().right() < label->x());
    if (entry + 1 < labels.size() && labels[entry + 1]->isVisible())
        QVERIFY(label->geometry().right() < labels[entry + 1]->x());
}

void TestPcxBody::newKindsGetTheirHeight_data()
{
    QTest::addColumn<int>("entry");
    for (size_t k = 0; k < PileKinds::all().size(); ++k) {
        if (windowHeightFor(int(k)) < 0)
            QTest::newRow(qPrintable(PileKinds::all()[k]->id)) << int(k);
    }
}

void TestPcxBody::newKindsGetTheirHeight()
{
    QFETCH(int, entry);
    QSignalSpy spy(m_body, &PcxBody::signleResizeWidget);
    QVERIFY(clickEntry(*m_body, entry));
    QCOMPARE(spy.size(), 1);
    // As tall as its fields need, never shorter than the frame: what counts
    // is that the page fits.
    const int height = spy.last().at(1).toInt();
    QVERIFY(height >= Style::FrameHeight);
    // The page fits below the title bar and the navigation.
    m_body->setFixedSize(Style::FrameWidth - 2 * Style::ShadowRings,
                         height - Style::ShadowRings - Style::TitleBarHeight);
    QCoreApplication::processEvents();
    QWidget *page = pageStack(*m_body)->currentWidget();
    QVERIFY2(page->height() >= page->sizeHint().height(),
             qPrintable(QStringLiteral("%1 px for a page of %2 px")
                            .arg(page->height())
                            .arg(page->sizeHint().height())));
    // Nothing is cut off at the bottom (the separator, 442 px wide as on
    // every page, runs past the page's right edge).
    for (QWidget *child : page->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        QVERIFY2(child->y() >= 0 && child->geometry().bottom() < page->height(),
                 qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 in %6x%7")
                                .arg(QLatin1String(child->metaObject()->className()))
                                .arg(child->x())
                                .arg(child->y())
                                .arg(child->width())
                                .arg(child->height())
                                .arg(page->width())
                                .arg(page->height())));
    }
}

void TestPcxBody::entries()
{
    QFETCH(int, entry);
    QFETCH(QString, text);
    QFETCH(int, barWidth);
    QFETCH(QString, page);

    VxClickLabel *label = selectLabels(*m_body)[entry];
    QVERIFY(bringIntoView(*m_body, entry));
    QLabel *bar = underlineBar(*m_body, entry);
    QCOMPARE(label->text(), text);
    QCOMPARE(bar->size(), QSize(barWidth, 2));
    // Every bar in view shows on one line under its text, inside the
    // navigation row.
    const QList<VxClickLabel *> labels = selectLabels(*m_body);
    for (int k = 0; k < labels.size(); ++k) {
        if (labels[k]->isVisible())
            QCOMPARE(underlineBar(*m_body, k)->y(), bar->y());
    }
    QVERIFY(bar->y() > label->geometry().bottom());
    QVERIFY(bar->geometry().bottom() < bar->parentWidget()->height());

    QVERIFY(clickEntry(*m_body, entry));
    QVERIFY(pageStack(*m_body)->currentWidget()->inherits(page.toLatin1()));
}

void TestPcxBody::clicks_data()
{
    QTest::addColumn<QList<int>>("clicks");

    QTest::newRow("well pile I grows, rectangular shrinks") << QList<int>{3, 0};
    QTest::newRow("well pile II grows, ball bottom shrinks") << QList<int>{4, 2};
    QTest::newRow("between the well piles") << QList<int>{3, 4, 3};
    QTest::newRow("circular") << QList<int>{1};
    QTest::newRow("selected entry again") << QList<int>{0, 0};
    QTest::newRow("selected well pile again") << QList<int>{4, 4, 1, 1};
    QTest::newRow("every entry") << [] {
        QList<int> all;
        for (size_t k = 0; k < PileKinds::all().size(); ++k)
            all << int(k);
        return all;
    }();
}

void TestPcxBody::clicks()
{
    QFETCH(QList<int>, clicks);

    QSignalSpy spy(m_body, &PcxBody::signleResizeWidget);
    for (int i = 0; i < clicks.size(); ++i) {
        const int entry = clicks[i];
        QVERIFY(clickEntry(*m_body, entry));
        verifySelected(*m_body, entry);
        QCOMPARE(spy.size(), i + 1);
        QCOMPARE(spy.last().at(0).toInt(), 442);
        if (windowHeightFor(entry) > 0)
            QCOMPARE(spy.last().at(1).toInt(), windowHeightFor(entry));
    }
}

void TestPcxBody::valuesSurviveSwitching()
{
    QWidget *rectangular = pageStack(*m_body)->widget(0);
    QWidget *wellPile = pageStack(*m_body)->widget(3);
    const QStringList inputs{QStringLiteral("2"), QStringLiteral("10"), QStringLiteral("0.5"),
                             QStringLiteral("0.4"), QStringLiteral("0.5")};
    for (int i = 0; i < inputs.size(); ++i)
        QTest::keyClicks(inputFields(rectangular)[i], inputs[i]);
    QTest::mouseClick(rectangular->findChild<QPushButton *>(QStringLiteral("calcButton")),
                      Qt::LeftButton);
    auto *results = rectangular->findChild<PcxCalcResultWidget *>();
    QLineEdit *pileLength = results->findChildren<QLineEdit *>().first();
    QCOMPARE(pileLength->text(), QStringLiteral("21.00"));

    QVERIFY(clickEntry(*m_body, 3));
    QTest::keyClicks(inputFields(wellPile)[0], QStringLiteral("7"));
    QVERIFY(clickEntry(*m_body, 0));
    QVERIFY(clickEntry(*m_body, 3));
    QVERIFY(clickEntry(*m_body, 0));

    for (int i = 0; i < inputs.size(); ++i)
        QCOMPARE(inputFields(rectangular)[i]->text(), inputs[i]);
    QCOMPARE(pileLength->text(), QStringLiteral("21.00"));
    QCOMPARE(inputFields(wellPile)[0]->text(), QStringLiteral("7"));
}

namespace {

enum KindList
{
    FewKinds,
    ProgramKinds,
    ManyKinds
};
// The program's row shows arrows once its entries outgrow it, whatever the
// length of its list: the test measures them.
enum Expectation
{
    NoArrows,
    Arrows,
    AsTheWidthsSay
};

const std::vector<const KindDescription *> &kindsOf(int list)
{
    return list == FewKinds ? fewKinds() : list == ManyKinds ? manyKinds() : PileKinds::all();
}

} // namespace

void TestPcxBody::arrowsOnlyForALongRow_data()
{
    QTest::addColumn<int>("kinds");
    QTest::addColumn<int>("expectation");
    QTest::newRow("a few kinds, in one row") << int(FewKinds) << int(NoArrows);
    QTest::newRow("the program's kinds") << int(ProgramKinds) << int(AsTheWidthsSay);
    QTest::newRow("more kinds than fit") << int(ManyKinds) << int(Arrows);
}

void TestPcxBody::arrowsOnlyForALongRow()
{
    QFETCH(int, kinds);
    QFETCH(int, expectation);
    const bool outgrown = !entriesFitTheRow(kindsOf(kinds));
    if (expectation != AsTheWidthsSay)
        QCOMPARE(outgrown, expectation == Arrows);
    PcxBody body(nullptr, kindsOf(kinds));
    QVERIFY(showAsInWindow(body));
    QCOMPARE(bool(arrow(body, "navigationBack")), outgrown);
    QCOMPARE(bool(arrow(body, "navigationForward")), outgrown);
    if (!outgrown) {
        // Every entry stands in view, whole and clickable.
        for (VxClickLabel *label : selectLabels(body)) {
            const QString hidden = hiddenPart(body, label);
            QVERIFY2(hidden.isEmpty(), qPrintable(label->text() + QStringLiteral(": ") + hidden));
        }
        return;
    }
    // At the start there is nothing to the left, more to the right; the
    // arrows say so to a screen reader too.
    QVERIFY(!arrow(body, "navigationBack")->isEnabled());
    QVERIFY(arrow(body, "navigationForward")->isEnabled());
    QVERIFY(!arrow(body, "navigationBack")->accessibleName().isEmpty());
    QVERIFY(!arrow(body, "navigationForward")->accessibleName().isEmpty());
    // The row keeps the height of the program's row, so no page moves.
    PcxBody program(nullptr);
    QVERIFY(showAsInWindow(program));
    QCOMPARE(selectLabels(body).first()->parentWidget()->height(),
             selectLabels(program).first()->parentWidget()->height());
    QCOMPARE(pageStack(body)->y(), pageStack(program)->y());
}

void TestPcxBody::manyKindsShowWholeAndClick_data()
{
    QTest::addColumn<int>("entry");
    for (size_t k = 0; k < manyKinds().size(); ++k)
        QTest::newRow(qPrintable(manyKinds()[k]->title.trimmed())) << int(k);
}

// Runs also at 200 % (tst_pcxbody_200).
void TestPcxBody::manyKindsShowWholeAndClick()
{
    QFETCH(int, entry);
    PcxBody body(nullptr, manyKinds());
    QVERIFY(showAsInWindow(body));
    VxClickLabel *label = selectLabels(body)[entry];
    QCOMPARE(label->text(), manyKinds()[size_t(entry)]->title);
    QVERIFY(bringIntoView(body, entry));
    const QString hidden = hiddenPart(body, label);
    QVERIFY2(hidden.isEmpty(), qPrintable(hidden));
    // Every entry in view is whole and clickable, not only this one.
    for (VxClickLabel *other : selectLabels(body)) {
        if (other->isVisible())
            QVERIFY2(hiddenPart(body, other).isEmpty(), qPrintable(other->text()));
    }

    QSignalSpy spy(&body, &PcxBody::signleResizeWidget);
    QTest::mouseClick(label, Qt::LeftButton);
    QCOMPARE(pageStack(body)->currentIndex(), entry);
    QCOMPARE(label->palette().color(label->foregroundRole()), Accent);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.last().at(0).toInt(), Style::FrameWidth);
    QVERIFY(spy.last().at(1).toInt() >= Style::FrameHeight);
}

void TestPcxBody::keysSelectEveryEntry_data()
{
    QTest::addColumn<bool>("many");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("step");
    const int ctrl = Qt::ControlModifier;
    const int ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    for (const bool many : {false, true}) {
        const char *kinds = many ? "many kinds" : "the program's kinds";
        QTest::addRow("Ctrl+Tab, %s", kinds) << many << int(Qt::Key_Tab) << ctrl << 1;
        QTest::addRow("Ctrl+PgDn, %s", kinds) << many << int(Qt::Key_PageDown) << ctrl << 1;
        // X11 sends Shift+Tab as Backtab.
        QTest::addRow("Ctrl+Shift+Tab, %s", kinds)
            << many << int(Qt::Key_Backtab) << ctrlShift << -1;
        QTest::addRow("Ctrl+PgUp, %s", kinds) << many << int(Qt::Key_PageUp) << ctrl << -1;
    }
}

// From a field of the page, each press selects the neighbouring entry, shows
// its page and brings the entry whole into view; the ends wrap round.
void TestPcxBody::keysSelectEveryEntry()
{
    QFETCH(bool, many);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, step);
    const std::vector<const KindDescription *> &kinds = many ? manyKinds() : PileKinds::all();
    PcxBody body(nullptr, kinds);
    QVERIFY(showAsInWindow(body));
    QSignalSpy spy(&body, &PcxBody::signleResizeWidget);
    const int entries = int(kinds.size());
    int selected = 0;
    for (int press = 0; press < entries; ++press) {
        QLineEdit *field = inputFields(pageStack(body)->currentWidget()).first();
        field->setFocus();
        QTest::keyClick(field, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        selected = (selected + step + entries) % entries;
        QCOMPARE(pageStack(body)->currentIndex(), selected);
        QCOMPARE(spy.size(), press + 1);
        VxClickLabel *label = selectLabels(body)[selected];
        QCOMPARE(label->palette().color(label->foregroundRole()), Accent);
        QCoreApplication::processEvents();
        const QString hidden = hiddenPart(body, label);
        QVERIFY2(hidden.isEmpty(), qPrintable(label->text() + QStringLiteral(": ") + hidden));
    }
    QCOMPARE(selected, 0);
}

void TestPcxBody::openingAKindFillsItsPage_data()
{
    QTest::addColumn<int>("entry");
    for (size_t k = 0; k < PileKinds::all().size(); ++k)
        QTest::newRow(qPrintable(PileKinds::all()[k]->id)) << int(k);
}

// A kept item of each kind, its worked example, opened from another entry:
// its entry is selected and its page shows the example, which 计算 computes
// as the kind does and hands on with the texts as entered.
void TestPcxBody::openingAKindFillsItsPage()
{
    QFETCH(int, entry);
    const KindDescription &kind = *PileKinds::all().at(size_t(entry));
    const int other = (entry + 1) % int(PileKinds::all().size());
    QVERIFY(clickEntry(*m_body, other));
    QSignalSpy shown(m_body, &PcxBody::kindShown);
    QSignalSpy resized(m_body, &PcxBody::signleResizeWidget);

    QVERIFY(m_body->hasKind(kind.id));
    QVERIFY(m_body->openKind(kind.id, kind.example));
    verifySelected(*m_body, entry);
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.last().at(0).toString(), kind.id);
    QCOMPARE(resized.size(), 1);
    QWidget *page = pageStack(*m_body)->currentWidget();
    QStringList texts;
    for (QLineEdit *field : inputFields(page))
        texts << field->text();
    QCOMPARE(texts, kind.example);

    std::vector<Calculation> published;
    QObject watcher;
    connect(CalculationFeed::instance(), &CalculationFeed::calculated, &watcher,
            [&published](const Calculation &calculation) { published.push_back(calculation); });
    QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("calcButton")), Qt::LeftButton);
    const CalcOutcome expected = calculate(kind, kind.example);
    QCOMPARE(expected.status, CalcStatus::Done);
    QCOMPARE(published.size(), size_t(1));
    const Calculation &calculation = published.front();
    QCOMPARE(calculation.kindId, kind.id);
    QCOMPARE(calculation.inputTexts, kind.example);
    const QList<QLineEdit *> results = page->findChild<PcxCalcResultWidget *>()->resultFields();
    QCOMPARE(size_t(results.size()), expected.calculation.results.size());
    for (int r = 0; r < results.size(); ++r) {
        const ResultLine &line = expected.calculation.results.at(size_t(r));
        QCOMPARE(results[r]->text(), line.text);
        QCOMPARE(calculation.results.at(size_t(r)).text, line.text);
    }
}

void TestPcxBody::openingRefusesWhatItCannotShow_data()
{
    QTest::addColumn<QString>("kindId");
    QTest::addColumn<QStringList>("texts");
    const KindDescription &rectangular = PileKinds::rectangular();
    QStringList letter = rectangular.example;
    letter.last() = QStringLiteral("0.5m");
    QStringList threeDecimals = rectangular.example;
    threeDecimals.last() = QStringLiteral("0.125");
    QStringList fractionalCount = rectangular.example;
    fractionalCount.first() = QStringLiteral("1.5");
    QTest::newRow("a kind of another program") << QStringLiteral("pipe") << rectangular.example;
    QTest::newRow("a letter after the number") << rectangular.id << letter;
    QTest::newRow("three decimals") << rectangular.id << threeDecimals;
    QTest::newRow("a count with decimals") << rectangular.id << fractionalCount;
    QTest::newRow("a text short") << rectangular.id << QStringList(rectangular.example.mid(1));
}

// Nothing a field would not take reaches it: the page in view, its entry and
// every field stay as they were.
void TestPcxBody::openingRefusesWhatItCannotShow()
{
    QFETCH(QString, kindId);
    QFETCH(QStringList, texts);
    const int entry = int(PileKinds::all().size()) - 1;
    QVERIFY(clickEntry(*m_body, entry));
    QSignalSpy shown(m_body, &PcxBody::kindShown);
    QVERIFY(!m_body->openKind(kindId, texts));
    verifySelected(*m_body, entry);
    QVERIFY(shown.isEmpty());
    for (int k = 0; k < pageStack(*m_body)->count(); ++k) {
        for (QLineEdit *field : inputFields(pageStack(*m_body)->widget(k)))
            QVERIFY2(field->text().isEmpty(), qPrintable(field->text()));
    }
}

QTEST_MAIN(TestPcxBody)
#include "tst_pcxbody.moc"
