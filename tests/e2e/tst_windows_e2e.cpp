// Starts the built programs on a private X server and handles their windows
// as a person would: looks at them, drags them by the title bar, closes them.

#include "xsession.h"

#include <QtTest>

class TestWindowsEndToEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void window_data();
    void window();
    void scaledWindow_data();
    void scaledWindow();

private:
    QScopedPointer<XSession> m_x;
};

void TestWindowsEndToEnd::initTestCase()
{
    m_x.reset(new XSession);
    QVERIFY2(m_x->isRunning(), qPrintable(m_x->errorText()));
}

void TestWindowsEndToEnd::window_data()
{
    QTest::addColumn<QString>("binary");
    QTest::addColumn<QString>("title");
    QTest::newRow("Pilecalc") << QStringLiteral(PILECALC_BIN) << QStringLiteral("桩基础");
    QTest::newRow("Insulcoat") << QStringLiteral(INSULCOAT_BIN) << QStringLiteral("Insulcoat");
}

void TestWindowsEndToEnd::window()
{
    QFETCH(QString, binary);
    QFETCH(QString, title);
    AppProcess app(*m_x, binary, {QStringLiteral("--unknown-argument")});
    QVERIFY(app.started());
    const QString id = m_x->waitForWindow(title);
    QVERIFY2(!id.isEmpty(), "the window did not appear");
    QRect geometry = m_x->windowGeometry(id);
    QCOMPARE(geometry.size(), QSize(442, 460));

    auto drag = [&](int button, const QPoint &from, const QPoint &by) {
        const QString b = QString::number(button);
        m_x->xdotool({"mousemove", QString::number(from.x()), QString::number(from.y()),
                      "mousedown", b, "mousemove", QString::number(from.x() + by.x() / 2),
                      QString::number(from.y() + by.y() / 2), "mousemove",
                      QString::number(from.x() + by.x()), QString::number(from.y() + by.y()),
                      "mouseup", b});
    };

    // The title text is part of the drag area, 20 pixels in from the left.
    const QPoint onTitle = geometry.topLeft() + QPoint(30, 20);
    drag(1, onTitle, QPoint(60, 40));
    const QRect moved = m_x->waitForGeometryChange(id, geometry);
    QCOMPARE(moved.topLeft(), geometry.topLeft() + QPoint(60, 40));
    QCOMPARE(moved.size(), QSize(442, 460));

    // A right drag must not move it; a later left drag proves events still flow.
    drag(3, moved.topLeft() + QPoint(200, 20), QPoint(50, 50));
    drag(1, moved.topLeft() + QPoint(200, 20), QPoint(-20, 10));
    const QRect after = m_x->waitForGeometryChange(id, moved);
    QCOMPARE(after.topLeft(), moved.topLeft() + QPoint(-20, 10));

    // The cross sits 15 pixels in from the right edge, centred in the 38-pixel bar.
    const QPoint cross = after.topLeft() + QPoint(442 - 3 - 15 - 5, 3 + 19);
    m_x->xdotool(
        {"mousemove", QString::number(cross.x()), QString::number(cross.y()), "click", "1"});
    QCOMPARE(app.waitForExit(), 0);
}

void TestWindowsEndToEnd::scaledWindow_data()
{
    window_data();
}

void TestWindowsEndToEnd::scaledWindow()
{
    // A 200 % screen: the whole window doubles, in device pixels.
    QFETCH(QString, binary);
    QFETCH(QString, title);
    QProcessEnvironment env;
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    AppProcess app(*m_x, binary, {}, env);
    QVERIFY(app.started());
    const QString id = m_x->waitForWindow(title);
    QVERIFY2(!id.isEmpty(), "the window did not appear");
    QCOMPARE(m_x->windowGeometry(id).size(), QSize(884, 920));
}

QTEST_GUILESS_MAIN(TestWindowsEndToEnd)
#include "tst_windows_e2e.moc"
