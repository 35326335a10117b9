#include "xsession.h"

#include <QtTest>

// The built program on a real X server, driven by keyboard alone: the Tab key
// walks the pipe page's fields and buttons, the space bar presses a button.
class TestInsulcoatDesktop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pipeExampleReachesTheClipboard();
};

void TestInsulcoatDesktop::pipeExampleReachesTheClipboard()
{
    XSession session;
    QVERIFY2(session.isRunning(), qPrintable(session.errorText()));
    AppProcess app(session, QStringLiteral(INSULCOAT_BIN));
    QVERIFY(app.started());
    const QString window = session.waitForWindow(QStringLiteral("Insulcoat"));
    QVERIFY(!window.isEmpty());

    const auto keys = [&](const QStringList &args) {
        bool ok = false;
        session.xdotool(args, &ok);
        QVERIFY2(ok, qPrintable(args.join(QLatin1Char(' '))));
    };
    // The window gives the keyboard to its first field, the outer diameter.
    keys({"windowfocus", "--sync", window});
    keys({"type", "219"});
    keys({"key", "Tab"});
    keys({"type", "50"});
    keys({"key", "Tab"});
    keys({"type", "100"});
    // Past the three result fields to the calculate button, then copy-all.
    keys({"key", "Tab", "Tab", "Tab", "Tab", "space"});
    keys({"key", "Tab", "space"});

    // The program handles the keys in its own time; the clipboard is read
    // until the copy shows up.
    QTRY_COMPARE_WITH_TIMEOUT(session.clipboardText(), QStringLiteral("68.80\t104.36\t4.39"),
                              10000);
}

QTEST_GUILESS_MAIN(TestInsulcoatDesktop)
#include "tst_insulcoatdesktop.moc"
