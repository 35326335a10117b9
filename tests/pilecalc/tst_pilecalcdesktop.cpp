// The built Pilecalc on a real X server, driven with the mouse and keyboard.
// Where to click is learnt from a twin of the window built in this process
// with the same code and fonts, so no pixel offsets are written down here.

#include "pcxmainwidget.h"
#include "vxclicklabel.h"
#include "xsession.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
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

    // Selects the entry in the twin too, so that its layout follows.
    void select(int k)
    {
        QTest::mouseClick(labels()[k], Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    QWidget *page() { return m_window.findChild<QStackedWidget *>()->currentWidget(); }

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
        const QList<QLineEdit *> all =
            page()->findChildren<QLineEdit *>(QStringLiteral("lineEdit"));
        return centreOf(all[all.size() - 4 + index]);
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

} // namespace

class TestPilecalcDesktop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windowFollowsSelectedPage();
    void wellPile2ExampleReachesClipboard();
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
        const QPoint at = twin.entry(entry);
        bool ok = false;
        session.xdotool({"mousemove", "--window", window, QString::number(at.x()),
                         QString::number(at.y()), "click", "1"},
                        &ok);
        QVERIFY(ok);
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

    const auto xdotool = [&](const QStringList &args) {
        bool ok = false;
        session.xdotool(args, &ok);
        return ok;
    };
    const auto click = [&](const QPoint &at) {
        return xdotool({"mousemove", "--window", window, QString::number(at.x()),
                        QString::number(at.y()), "click", "1"});
    };
    QVERIFY(xdotool({"windowfocus", "--sync", window}));

    const QRect before = session.windowGeometry(window);
    QVERIFY(click(twin.entry(4)));
    twin.select(4);
    QCOMPARE(session.waitForGeometryChange(window, before).size(), QSize(442, 540));

    const QStringList inputs{"1", "6", "1", "0.5", "0.3", "1", "1.6"};
    for (int i = 0; i < inputs.size(); ++i) {
        QVERIFY(click(twin.inputField(i)));
        QVERIFY(xdotool({"type", inputs[i]}));
    }
    QVERIFY(click(twin.calcButton()));

    // The pile volume: select the read-only field's text and copy it.
    QVERIFY(click(twin.resultField(1)));
    QVERIFY(xdotool({"key", "ctrl+a", "ctrl+c"}));
    QTRY_COMPARE_WITH_TIMEOUT(session.clipboardText(), QStringLiteral("7.38"), 10000);
}

QTEST_MAIN(TestPilecalcDesktop)
#include "tst_pilecalcdesktop.moc"
