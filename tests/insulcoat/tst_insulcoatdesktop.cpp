#include "xsession.h"

#include <QtTest>

// The built program on a real X server, driven by keyboard alone: the Tab key
// walks the pipe page's fields and buttons, the space bar presses a button.
class TestInsulcoatDesktop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pipeExampleReachesTheClipboard();
    void resultShowsItsWorkingOnHover();
    void valveExampleReachesTheClipboard();
};

namespace {

// Points in the window's own coordinates: the window has a fixed size and
// layout, so these stay where a person would aim.
const QStringList PipeOuterAreaField{"213", "323"};
const QStringList FittingsEntry{"321", "63"};
const QStringList FittingDiameterField{"358", "150"};

void pressKeys(const XSession &session, const QStringList &args)
{
    bool ok = false;
    session.xdotool(args, &ok);
    QVERIFY2(ok, qPrintable(args.join(QLatin1Char(' '))));
}

void clickAt(const XSession &session, const QString &window, const QStringList &point)
{
    pressKeys(session, QStringList{"mousemove", "--sync", "--window", window} + point);
    pressKeys(session, {"click", "1"});
}

// Types the texts into the focused field and the ones Tab leads to after it.
void typeFields(const XSession &session, const QStringList &texts)
{
    for (int i = 0; i < texts.size(); ++i) {
        if (i > 0)
            pressKeys(session, {"key", "Tab"});
        pressKeys(session, {"type", texts[i]});
    }
}

// From the last input, past the three result fields to the calculate button,
// which the space bar presses; then on to copy-all and press it too.
void calculateAndCopyAll(const XSession &session)
{
    pressKeys(session, {"key", "Tab", "Tab", "Tab", "Tab", "space"});
    pressKeys(session, {"key", "Tab", "space"});
}

} // namespace

void TestInsulcoatDesktop::pipeExampleReachesTheClipboard()
{
    XSession session;
    QVERIFY2(session.isRunning(), qPrintable(session.errorText()));
    AppProcess app(session, QStringLiteral(INSULCOAT_BIN));
    QVERIFY(app.started());
    const QString window = session.waitForWindow(QStringLiteral("Insulcoat"));
    QVERIFY(!window.isEmpty());

    // The window gives the keyboard to its first field, the outer diameter.
    pressKeys(session, {"windowfocus", "--sync", window});
    typeFields(session, {"219", "50", "100"});
    calculateAndCopyAll(session);

    // The program handles the keys in its own time; the clipboard is read
    // until the copy shows up.
    QTRY_COMPARE_WITH_TIMEOUT(session.clipboardText(), QStringLiteral("68.80\t104.36\t4.39"),
                              10000);
}

// After a calculation, resting the mouse on a result opens a second window of
// the program: the tooltip with the 计算式.
void TestInsulcoatDesktop::resultShowsItsWorkingOnHover()
{
    XSession session;
    QVERIFY2(session.isRunning(), qPrintable(session.errorText()));
    AppProcess app(session, QStringLiteral(INSULCOAT_BIN));
    QVERIFY(app.started());
    const QString window = session.waitForWindow(QStringLiteral("Insulcoat"));
    QVERIFY(!window.isEmpty());
    const QString pid = QString::number(app.process().processId());
    const auto visibleWindows = [&] {
        return session.xdotool({"search", "--onlyvisible", "--pid", pid})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
            .size();
    };

    // Before any calculation the result has nothing to explain.
    clickAt(session, window, PipeOuterAreaField);
    QTest::qWait(1500);
    QCOMPARE(visibleWindows(), 1);

    pressKeys(session, {"windowfocus", "--sync", window});
    clickAt(session, window, {"370", "121"}); // the outer diameter
    typeFields(session, {"219", "50", "100"});
    pressKeys(session, {"key", "Tab", "Tab", "Tab", "Tab", "space"});
    pressKeys(session, QStringList{"mousemove", "--sync", "--window", window} + PipeOuterAreaField);
    QTRY_COMPARE_WITH_TIMEOUT(visibleWindows(), 2, 10000);
}

// The fittings page, reached by its entry and driven by the keyboard: the
// valve is the selector's first choice.
void TestInsulcoatDesktop::valveExampleReachesTheClipboard()
{
    XSession session;
    QVERIFY2(session.isRunning(), qPrintable(session.errorText()));
    AppProcess app(session, QStringLiteral(INSULCOAT_BIN));
    QVERIFY(app.started());
    const QString window = session.waitForWindow(QStringLiteral("Insulcoat"));
    QVERIFY(!window.isEmpty());

    pressKeys(session, {"windowfocus", "--sync", window});
    clickAt(session, window, FittingsEntry);
    clickAt(session, window, FittingDiameterField);
    typeFields(session, {"108", "50", "10"});
    calculateAndCopyAll(session);
    QTRY_COMPARE_WITH_TIMEOUT(session.clipboardText(), QStringLiteral("0.96\t1.90\t0.07"), 10000);
}

QTEST_GUILESS_MAIN(TestInsulcoatDesktop)
#include "tst_insulcoatdesktop.moc"
