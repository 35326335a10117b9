// The built Pilecalc on a real X server, driven with the mouse and keyboard.
// Where to click is learnt from a twin of the window built in this process
// with the same code and fonts, so no pixel offsets are written down here.

#include "kinddescription.h"
#include "pcxcalcresultwidget.h"
#include "pcxmainwidget.h"
#include "pilekinds.h"
#include "programnames.h"
#include "serverfixture.h"
#include "sheet/model/sheetrow.h"
#include "sheet/store/sheetstore.h"
#include "sheetfixtures.h"
#include "sheetwindow.h"
#include "vxclicklabel.h"
#include "xsession.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

class Twin
{
public:
    Twin()
    {
        m_window.show();
        m_exposed = QTest::qWaitForWindowExposed(&m_window);
    }

    bool exposed() const { return m_exposed; }

    QPoint entry(int k) { return centreOf(labels()[k]); }

    // A row wider than the window shows a part of its entries at a time.
    bool entryInView(int k) { return labels()[k]->isVisible(); }
    int entries() { return labels().size(); }

    // The arrow that brings entry k nearer, or none in a row that fits: the
    // entries in view follow one another from the first shown.
    QToolButton *arrowTowards(int k)
    {
        const QList<VxClickLabel *> all = labels();
        int first = 0;
        while (first < all.size() && !all[first]->isVisible())
            ++first;
        return m_window.findChild<QToolButton *>(k < first ? QStringLiteral("navigationBack")
                                                           : QStringLiteral("navigationForward"));
    }

    QPoint arrowCentre(QToolButton *button) { return centreOf(button); }

    // Scrolls the twin's row too, so that its layout follows.
    void press(QToolButton *button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    QPoint sheetLink()
    {
        return centreOf(m_window.findChild<VxClickLabel *>(QStringLiteral("sheetLabel")));
    }

    // Selects the entry in the twin too, so that its layout follows.
    void select(int k)
    {
        QTest::mouseClick(labels()[k], Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    QWidget *page() { return m_window.findChild<QStackedWidget *>()->currentWidget(); }
    QSize size() const { return m_window.size(); }

    QPoint inputField(int i)
    {
        return centreOf(page()->findChildren<QLineEdit *>(QStringLiteral("lineEdit"),
                                                          Qt::FindDirectChildrenOnly)[i]);
    }

    QPoint calcButton()
    {
        return centreOf(page()->findChild<QPushButton *>(QStringLiteral("calcButton")));
    }

    // Result fields follow the input fields among the page's line edits.
    QPoint resultField(int index)
    {
        return centreOf(page()->findChild<PcxCalcResultWidget *>()->resultFields().at(index));
    }

private:
    QList<VxClickLabel *> labels()
    {
        return m_window.findChildren<VxClickLabel *>(QStringLiteral("selectLabel"));
    }

    QPoint centreOf(QWidget *widget) { return widget->mapTo(&m_window, widget->rect().center()); }

    PcxMainWidget m_window;
    bool m_exposed = false;
};

const QString WindowTitle = QStringLiteral("桩基础");

bool xdotool(const XSession &session, const QStringList &args)
{
    bool ok = false;
    session.xdotool(args, &ok);
    return ok;
}

// A left click at a point in the window's own coordinates.
bool clickAt(const XSession &session, const QString &window, const QPoint &at)
{
    return xdotool(session, {"mousemove", "--window", window, QString::number(at.x()),
                             QString::number(at.y()), "click", "1"});
}

// Brings entry k into view with the row's arrows, in the program and in the
// twin alike, as a user would; a row that fits shows every entry.
bool bringIntoView(const XSession &session, const QString &window, Twin &twin, int k)
{
    for (int clicks = 0; !twin.entryInView(k); ++clicks) {
        QToolButton *arrow = twin.arrowTowards(k);
        if (clicks >= twin.entries() || !arrow || !arrow->isEnabled())
            return false;
        if (!clickAt(session, window, twin.arrowCentre(arrow)))
            return false;
        twin.press(arrow);
        // The program lays its row out anew before the next click, as a user
        // looks before clicking on; nothing on the X server shows when.
        QTest::qWait(100);
    }
    return true;
}

// Clicks each of the page's input fields in turn and types its text.
bool typeInputs(const XSession &session, const QString &window, Twin &twin,
                const QStringList &inputs)
{
    for (int i = 0; i < inputs.size(); ++i) {
        if (!clickAt(session, window, twin.inputField(i)) || !xdotool(session, {"type", inputs[i]}))
            return false;
    }
    return true;
}

} // namespace

class TestPilecalcDesktop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windowFollowsSelectedPage();
    void wellPile2ExampleReachesClipboard();
    void everyKindComputesItsExample_data();
    void everyKindComputesItsExample();
    void sheetHandsTwoPagesToTheClipboard();
    void keptItemIsChangedInPlace();
    void sheetOnATeamServer();
};

void TestPilecalcDesktop::windowFollowsSelectedPage()
{
    XSession session;
    QVERIFY2(session.isRunning(), qPrintable(session.errorText()));
    AppProcess app(session, QStringLiteral(PILECALC_BIN));
    QVERIFY(app.started());
    const QString window = session.waitForWindow(WindowTitle);
    QVERIFY(!window.isEmpty());
    Twin twin;
    QVERIFY(twin.exposed());

    QRect geometry = session.windowGeometry(window);
    QCOMPARE(geometry.size(), QSize(442, 460));
    const QPoint topLeft = geometry.topLeft();

    // Every step changes the size, so each can be waited for.
    const QList<QPair<int, int>> steps{{3, 540}, {0, 460}, {4, 540}, {1, 460}, {3, 540}, {2, 460}};
    for (const auto &[entry, height] : steps) {
        QVERIFY(bringIntoView(session, window, twin, entry));
        QVERIFY(clickAt(session, window, twin.entry(entry)));
        twin.select(entry);
        geometry = session.waitForGeometryChange(window, geometry);
        QCOMPARE(geometry.size(), QSize(442, height));
        QCOMPARE(geometry.topLeft(), topLeft);
    }
}

void TestPilecalcDesktop::wellPile2ExampleReachesClipboard()
{
    XSession session;
    QVERIFY2(session.isRunning(), qPrintable(session.errorText()));
    AppProcess app(session, QStringLiteral(PILECALC_BIN));
    QVERIFY(app.started());
    const QString window = session.waitForWindow(WindowTitle);
    QVERIFY(!window.isEmpty());
    Twin twin;
    QVERIFY(twin.exposed());

    QVERIFY(xdotool(session, {"windowfocus", "--sync", window}));

    const QRect before = session.windowGeometry(window);
    QVERIFY(bringIntoView(session, window, twin, 4));
    QVERIFY(clickAt(session, window, twin.entry(4)));
    twin.select(4);
    QCOMPARE(session.waitForGeometryChange(window, before).size(), QSize(442, 540));

    QVERIFY(typeInputs(session, window, twin, {"1", "6", "1", "0.5", "0.3", "1", "1.6"}));
    QVERIFY(clickAt(session, window, twin.calcButton()));

    // The pile volume: select the read-only field's text and copy it.
    QVERIFY(clickAt(session, window, twin.resultField(1)));
    QVERIFY(xdotool(session, {"key", "ctrl+a", "ctrl+c"}));
    QTRY_COMPARE_WITH_TIMEOUT(session.clipboardText(), QStringLiteral("7.38"), 10000);
}

void TestPilecalcDesktop::everyKindComputesItsExample_data()
{
    QTest::addColumn<int>("entry");
    // The figures a published worked example gives, where a kind's example is one.
    QTest::addColumn<QStringList>("published");
    for (size_t k = 0; k < PileKinds::all().size(); ++k) {
        const KindDescription *kind = PileKinds::all()[k];
        QTest::newRow(qPrintable(kind->id))
            << int(k)
            << (kind == &PileKinds::linedPile() ? QStringList{"12.10", "7.48", "4.75", "12.23"}
                                                : QStringList());
    }
}

// Each kind's entry, its worked example typed and computed: the window takes
// the page's height and stays on the screen, and every result field holds the
// figure the kind's formula gives.
void TestPilecalcDesktop::everyKindComputesItsExample()
{
    QFETCH(int, entry);
    QFETCH(QStringList, published);
    const KindDescription &kind = *PileKinds::all().at(size_t(entry));
    XSession session;
    QVERIFY2(session.isRunning(), qPrintable(session.errorText()));
    QTemporaryDir data;
    QProcessEnvironment env;
    env.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
    AppProcess app(session, QStringLiteral(PILECALC_BIN), {}, env);
    QVERIFY(app.started());
    const QString window = session.waitForWindow(WindowTitle);
    QVERIFY(!window.isEmpty());
    Twin twin;
    QVERIFY(twin.exposed());
    QVERIFY(xdotool(session, {"windowfocus", "--sync", window}));

    // The window low on the screen, its bottom 10 pixels above the edge: a
    // taller page must lift it rather than push its bottom off the screen.
    const QStringList size = session.xdotool({"getdisplaygeometry"}).split(QLatin1Char(' '));
    const QRect screen(0, 0, size.value(0).toInt(), size.value(1).toInt());
    const QRect start = session.windowGeometry(window);
    QVERIFY(xdotool(session, {"windowmove", window, "40",
                              QString::number(screen.height() - start.height() - 10)}));
    const QRect before = session.waitForGeometryChange(window, start);
    QVERIFY(screen.contains(before));

    QVERIFY(bringIntoView(session, window, twin, entry));
    QVERIFY(clickAt(session, window, twin.entry(entry)));
    twin.select(entry);
    QRect geometry = before;
    if (twin.size() != before.size())
        geometry = session.waitForGeometryChange(window, before);
    QCOMPARE(geometry.size(), twin.size());
    QVERIFY2(screen.contains(geometry), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                       .arg(geometry.x())
                                                       .arg(geometry.y())
                                                       .arg(geometry.width())
                                                       .arg(geometry.height())));

    QVERIFY(typeInputs(session, window, twin, kind.example));
    QVERIFY(clickAt(session, window, twin.calcButton()));
    const CalcOutcome expected = calculate(kind, kind.example);
    QCOMPARE(expected.status, CalcStatus::Done);
    for (int index = 0; index < published.size(); ++index)
        QCOMPARE(expected.calculation.results.at(size_t(index)).text, published.at(index));
    for (int index = 0; index < int(expected.calculation.results.size()); ++index) {
        QVERIFY(clickAt(session, window, twin.resultField(index)));
        QVERIFY(xdotool(session, {"key", "ctrl+a", "ctrl+c"}));
        QTRY_COMPARE_WITH_TIMEOUT(session.clipboardText(),
                                  expected.calculation.results.at(size_t(index)).text, 10000);
    }
}

// Two calculations on two pages, the 计算书 opened from the title bar, every
// row selected and copied: the clipboard holds them as a spreadsheet takes
// them, with the spreadsheet form of each 计算式.
void TestPilecalcDesktop::sheetHandsTwoPagesToTheClipboard()
{
    XSession session;
    QVERIFY2(session.isRunning(), qPrintable(session.errorText()));
    QTemporaryDir data; // a 计算书 of this run alone
    QProcessEnvironment env;
    env.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
    AppProcess app(session, QStringLiteral(PILECALC_BIN), {}, env);
    QVERIFY(app.started());
    const QString window = session.waitForWindow(WindowTitle);
    QVERIFY(!window.isEmpty());
    Twin twin;
    QVERIFY(twin.exposed());

    const auto calculate = [&](int entry, const QStringList &inputs) {
        QVERIFY(bringIntoView(session, window, twin, entry));
        QVERIFY(clickAt(session, window, twin.entry(entry)));
        twin.select(entry);
        QVERIFY(typeInputs(session, window, twin, inputs));
        QVERIFY(clickAt(session, window, twin.calcButton()));
    };
    QVERIFY(xdotool(session, {"windowfocus", "--sync", window}));
    calculate(0, {"2", "10", "0.5", "0.4", "0.5"});
    calculate(1, {"3", "12", "0.5", "0.8"});

    QVERIFY(clickAt(session, window, twin.sheetLink()));
    const QString sheet = session.waitForWindow(QStringLiteral("计算书 - 桩基础"));
    QVERIFY(!sheet.isEmpty());
    QVERIFY(xdotool(session, {"windowfocus", "--sync", sheet}));
    QVERIFY(xdotool(session, {"key", "ctrl+a", "ctrl+c"}));

    QTRY_VERIFY_WITH_TIMEOUT(session.clipboardText().count(QLatin1Char('\n')) >= 8, 10000);
    const QStringList lines = session.clipboardText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 9);
    QCOMPARE(lines[0], QStringLiteral("序号\t项目\t部位/备注\t计算式\t单位\t工程量"));
    QCOMPARE(lines[2],
             QStringLiteral("1(2)\t矩形桩 桩体积 A0.4 B0.5\t\t2*0.4*0.5*(10+0.5)\tm³\t4.20"));
    QCOMPARE(lines[6],
             QStringLiteral("2(2)\t圆形柱 桩体积 D0.8\t\t3*3.1415926*0.8^2/4*(12+0.5)\tm³\t18.85"));
}

// A kept rectangular pile, double-clicked in the 计算书, opens in its page;
// its count changed and 计算 pressed, the 计算书 shows the new figure under
// the same 序号, and no item is added.
void TestPilecalcDesktop::keptItemIsChangedInPlace()
{
    XSession session;
    QVERIFY2(session.isRunning(), qPrintable(session.errorText()));
    QTemporaryDir data;
    QProcessEnvironment env;
    env.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
    AppProcess app(session, QStringLiteral(PILECALC_BIN), {}, env);
    QVERIFY(app.started());
    const QString window = session.waitForWindow(WindowTitle);
    QVERIFY(!window.isEmpty());
    Twin twin;
    QVERIFY(twin.exposed());
    QVERIFY(xdotool(session, {"windowfocus", "--sync", window}));

    const auto calculate = [&](int entry, const QStringList &inputs) {
        QVERIFY(bringIntoView(session, window, twin, entry));
        QVERIFY(clickAt(session, window, twin.entry(entry)));
        twin.select(entry);
        QVERIFY(typeInputs(session, window, twin, inputs));
        QVERIFY(clickAt(session, window, twin.calcButton()));
    };
    calculate(0, {"2", "10", "0.5", "0.4", "0.5"});
    calculate(1, {"3", "12", "0.5", "0.8"});

    QVERIFY(clickAt(session, window, twin.sheetLink()));
    const QString sheet = session.waitForWindow(QStringLiteral("计算书 - 桩基础"));
    QVERIFY(!sheet.isEmpty());
    // Beside the calculator, so that neither covers the other.
    const QRect placed = session.windowGeometry(sheet);
    QVERIFY(xdotool(session, {"windowmove", sheet, "460", "0"}));
    const QRect sheetGeometry = session.waitForGeometryChange(sheet, placed);

    // Where the first row lies, from a twin of the window over the same file.
    SheetStore store(data.path() + QStringLiteral("/Calcsheet/calcsheet.sqlite"));
    SheetWindow sheetTwin(&store, WindowTitle);
    sheetTwin.resize(sheetGeometry.size());
    sheetTwin.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheetTwin));
    QTRY_COMPARE(sheetTwin.table()->model()->rowCount(), 8);
    QTableView *table = sheetTwin.table();
    const QModelIndex first = table->model()->index(0, SheetRow::Number);
    const QPoint row = table->viewport()->mapTo(&sheetTwin, table->visualRect(first).center());
    QVERIFY(xdotool(session,
                    {"mousemove", "--window", sheet, QString::number(row.x()),
                     QString::number(row.y()), "click", "--repeat", "2", "--delay", "80", "1"}));

    // The rectangular page, its inputs as kept: the count typed over. The
    // program takes the double-click before the clicks that follow it.
    twin.select(0);
    QVERIFY(clickAt(session, window, twin.inputField(0)));
    QVERIFY(xdotool(session, {"key", "ctrl+a"}));
    QVERIFY(xdotool(session, {"type", "3"}));
    QVERIFY(clickAt(session, window, twin.calcButton()));

    QVERIFY(xdotool(session, {"windowfocus", "--sync", sheet}));
    QVERIFY(xdotool(session, {"key", "ctrl+a", "ctrl+c"}));
    QTRY_VERIFY_WITH_TIMEOUT(session.clipboardText().contains(QStringLiteral("3*0.4*0.5")), 10000);
    const QStringList lines = session.clipboardText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 9);
    QCOMPARE(lines[2],
             QStringLiteral("1(2)\t矩形桩 桩体积 A0.4 B0.5\t\t3*0.4*0.5*(10+0.5)\tm³\t6.30"));
    QCOMPARE(lines[6],
             QStringLiteral("2(2)\t圆形柱 桩体积 D0.8\t\t3*3.1415926*0.8^2/4*(12+0.5)\tm³\t18.85"));
}

// Pointed at a team's server: what the program calculates is there once, and
// what another estimator adds shows in its 计算书 window unasked.
void TestPilecalcDesktop::sheetOnATeamServer()
{
    ServerFixture server;
    SERVER_FIXTURE_START(server);
    QString error;
    QVERIFY2(server.freshTables(&error), qPrintable(error));
    XSession session;
    QVERIFY2(session.isRunning(), qPrintable(session.errorText()));
    QTemporaryDir data;
    QProcessEnvironment env;
    env.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
    env.insert(QStringLiteral("PGPASSFILE"), server.passFile());
    AppProcess app(
        session, QStringLiteral(PILECALC_BIN),
        {QStringLiteral("--sheet-server"), server.cluster.conninfo(QStringLiteral("writer"))}, env);
    QVERIFY(app.started());
    const QString window = session.waitForWindow(WindowTitle);
    QVERIFY(!window.isEmpty());
    Twin twin;
    QVERIFY(twin.exposed());
    QVERIFY(xdotool(session, {"windowfocus", "--sync", window}));
    QVERIFY(clickAt(session, window, twin.entry(0)));
    twin.select(0);
    QVERIFY(typeInputs(session, window, twin, {"2", "10", "0.5", "0.4", "0.5"}));
    QVERIFY(clickAt(session, window, twin.calcButton()));
    QTRY_COMPARE_WITH_TIMEOUT(server.count(QStringLiteral("SELECT count(*) FROM item")), qint64(1),
                              10000);

    QVERIFY(clickAt(session, window, twin.sheetLink()));
    const QString sheet = session.waitForWindow(QStringLiteral("计算书 - 桩基础"));
    QVERIFY(!sheet.isEmpty());
    SheetStore colleague(server.server());
    colleague.open();
    QVERIFY(colleague.append(pipeCalculation()));
    QTest::qWait(1000);
    QVERIFY(xdotool(session, {"windowfocus", "--sync", sheet}));
    QVERIFY(xdotool(session, {"key", "ctrl+a", "ctrl+c"}));
    QTRY_VERIFY_WITH_TIMEOUT(session.clipboardText().contains(QStringLiteral("管道刷油绝热")),
                             5000);
    const QStringList lines = session.clipboardText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 8); // the header, the program's four rows, the colleague's three
    QCOMPARE(lines[2],
             QStringLiteral("1(2)\t矩形桩 桩体积 A0.4 B0.5\t\t2*0.4*0.5*(10+0.5)\tm³\t4.20"));
    QCOMPARE(server.count(QStringLiteral("SELECT count(*) FROM item")), qint64(2));
}

QTEST_MAIN(TestPilecalcDesktop)
#include "tst_pilecalcdesktop.moc"
