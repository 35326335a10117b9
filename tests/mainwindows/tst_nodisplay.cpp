// Both programs started where no display can be opened: one clear line and
// exit status 1, instead of Qt's abort.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

namespace {

// A display number no X server on this machine answers: neither a lock file
// nor a socket, named or abstract, exists for it.
QString unusedDisplay()
{
    QFile sockets(QStringLiteral("/proc/net/unix"));
    const QByteArray listening =
        sockets.open(QIODevice::ReadOnly) ? sockets.readAll() : QByteArray();
    for (int n = 97; n < 500; ++n) {
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
        if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) || QFile::exists(socket) ||
            listening.contains(socket.toLatin1() + '\n'))
            continue;
        return QStringLiteral(":%1").arg(n);
    }
    return QString();
}

} // namespace

class TestNoDisplay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void exitsWithOneLine_data();
    void exitsWithOneLine();
};

void TestNoDisplay::exitsWithOneLine_data()
{
    QTest::addColumn<QString>("binary");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("displaySet");

    QTest::newRow("Pilecalc, display without server")
        << QStringLiteral(PILECALC_BIN) << QStringLiteral("Pilecalc") << true;
    QTest::newRow("Pilecalc, no DISPLAY")
        << QStringLiteral(PILECALC_BIN) << QStringLiteral("Pilecalc") << false;
    QTest::newRow("Insulcoat, display without server")
        << QStringLiteral(INSULCOAT_BIN) << QStringLiteral("Insulcoat") << true;
    QTest::newRow("Insulcoat, no DISPLAY")
        << QStringLiteral(INSULCOAT_BIN) << QStringLiteral("Insulcoat") << false;
}

void TestNoDisplay::exitsWithOneLine()
{
    QFETCH(QString, binary);
    QFETCH(QString, name);
    QFETCH(bool, displaySet);

    // Qt picks its default platform, X11, and finds nothing to talk to.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("XDG_SESSION_TYPE"));
    env.remove(QStringLiteral("DISPLAY"));
    if (displaySet) {
        const QString display = unusedDisplay();
        QVERIFY(!display.isEmpty());
        env.insert(QStringLiteral("DISPLAY"), display);
    }

    QProcess program;
    program.setProcessEnvironment(env);
    program.start(binary, QStringList());
    QVERIFY2(program.waitForFinished(60000), "the program did not end");
    const QString errors = QString::fromUtf8(program.readAllStandardError());

    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    const QString line =
        name + QStringLiteral(": 需要图形界面显示 (no graphical display could be opened; is "
                              "DISPLAY set?)");
    QVERIFY2(errors.split(QLatin1Char('\n')).count(line) == 1, qPrintable(errors));
    // Qt's own fatal text, which tells the user nothing useful, is replaced.
    QVERIFY2(!errors.contains(QLatin1String("Reinstalling the application")), qPrintable(errors));
}

QTEST_GUILESS_MAIN(TestNoDisplay)
#include "tst_nodisplay.moc"
