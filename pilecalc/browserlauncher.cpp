#include "browserlauncher.h"

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <QProcess>
#include <QStandardPaths>
#endif

namespace {

void launchSystemBrowser(const QString &url)
{
#ifdef Q_OS_WIN
    ShellExecuteW(nullptr, L"OPEN", L"IEXPLORE.EXE", reinterpret_cast<LPCWSTR>(url.utf16()),
                  nullptr, SW_SHOWNORMAL);
#else
    // Debian's alternative for the user's default browser. The address is one
    // argument and no shell sees it.
    const QString browser = QStandardPaths::findExecutable(QStringLiteral("x-www-browser"));
    if (!browser.isEmpty())
        QProcess::startDetached(browser, {url});
#endif
}

BrowserLauncher currentLauncher = &launchSystemBrowser;

} // namespace

void launchFallbackBrowser(const QString &url)
{
    currentLauncher(url);
}

BrowserLauncher setBrowserLauncher(BrowserLauncher launcher)
{
    const BrowserLauncher previous = currentLauncher;
    currentLauncher = launcher;
    return previous;
}
