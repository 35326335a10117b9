// The feedback link's fallback outside Windows: the system's browser command,
// started without a shell, and whether it could be started.

#include "browserlauncher.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Puts a stand-in x-www-browser with the given content into the folder;
// no file at all for a null content.
bool writeBrowser(const QTemporaryDir &dir, const QByteArray &content)
{
    if (content.isNull())
        return true;
    QFile browser(dir.filePath(QStringLiteral("x-www-browser")));
    return browser.open(QIODevice::WriteOnly) && browser.write(content) == content.size() &&
           browser.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Runs the fallback with PATH holding only the given folder.
bool launchWithPath(const QString &folder, const QString &url)
{
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(folder));
    const bool started = launchFallbackBrowser(url);
    qputenv("PATH", oldPath);
    return started;
}

} // namespace

class TestBrowserLauncher : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void addressIsOneArgument();
    void reportsWhetherStarted_data();
    void reportsWhetherStarted();
};

void TestBrowserLauncher::addressIsOneArgument()
{
    // A stand-in browser on an otherwise empty PATH writes down what it got.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString report = dir.filePath(QStringLiteral("report.txt"));
    QVERIFY(writeBrowser(dir, "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"$BROWSER_REPORT.tmp\"\n"
                              "/bin/mv \"$BROWSER_REPORT.tmp\" \"$BROWSER_REPORT\"\n"));
    qputenv("BROWSER_REPORT", QFile::encodeName(report));
    // Blanks and shell syntax must reach the browser untouched.
    const QString url = QStringLiteral("https://example.org/a b?x=1&y=$(false);z");
    QVERIFY(launchWithPath(dir.path(), url));

    QTRY_VERIFY(QFile::exists(report));
    QFile result(report);
    QVERIFY(result.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(result.readAll()), QStringLiteral("1|") + url);
}

void TestBrowserLauncher::reportsWhetherStarted_data()
{
    QTest::addColumn<QByteArray>("browser");
    QTest::addColumn<bool>("started");

    QTest::newRow("browser starts") << QByteArray("#!/bin/sh\nexit 0\n") << true;
    QTest::newRow("no browser on PATH") << QByteArray() << false;
    // Executable, but neither a program nor a script: the start itself fails.
    QTest::newRow("browser cannot run") << QByteArray("\x01\x02garbage", 9) << false;
}

void TestBrowserLauncher::reportsWhetherStarted()
{
    QFETCH(QByteArray, browser);
    QFETCH(bool, started);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeBrowser(dir, browser));
    QCOMPARE(launchWithPath(dir.path(), QStringLiteral("https://example.org/")), started);
}

QTEST_GUILESS_MAIN(TestBrowserLauncher)
#include "tst_browserlauncher.moc"
