// The feedback link's fallback outside Windows: the system's browser command,
// started without a shell.

#include "browserlauncher.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestBrowserLauncher : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void addressIsOneArgument();
};

void TestBrowserLauncher::addressIsOneArgument()
{
    // A stand-in browser on an otherwise empty PATH writes down what it got.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString report = dir.filePath(QStringLiteral("report.txt"));
    QFile browser(dir.filePath(QStringLiteral("x-www-browser")));
    QVERIFY(browser.open(QIODevice::WriteOnly));
    browser.write("#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"$BROWSER_REPORT.tmp\"\n"
                  "/bin/mv \"$BROWSER_REPORT.tmp\" \"$BROWSER_REPORT\"\n");
    browser.close();
    browser.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(dir.path()));
    qputenv("BROWSER_REPORT", QFile::encodeName(report));
    // Blanks and shell syntax must reach the browser untouched.
    const QString url = QStringLiteral("https://example.org/a b?x=1&y=$(false);z");
    launchFallbackBrowser(url);
    qputenv("PATH", oldPath);

    QTRY_VERIFY(QFile::exists(report));
    QFile result(report);
    QVERIFY(result.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(result.readAll()), QStringLiteral("1|") + url);
}

QTEST_GUILESS_MAIN(TestBrowserLauncher)
#include "tst_browserlauncher.moc"
