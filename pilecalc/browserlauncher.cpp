#include "browserlauncher.h"

#include <QMessageBox>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <QProcess>
#include <QStandardPaths>
#endif

namespace {

bool launchSystemBrowser(const QString &url)
{
#ifdef Q_OS_WIN
    // Values above 32 mean success; lower ones are error codes.
    const HINSTANCE result =
        ShellExecuteW(nullptr, L"OPEN", L"IEXPLORE.EXE", reinterpret_cast<LPCWSTR>(url.utf16()),
                      nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result) > 32;
#else
    // Debian's alternative for the user's default browser. The address is one
    // argument and no shell sees it.
    const QString browser = QStandardPaths::findExecutable(QStringLiteral("x-www-browser"));
    return !browser.isEmpty() && QProcess::startDetached(browser, {url});
#endif
}

BrowserLauncher currentLauncher = &launchSystemBrowser;

} // namespace

bool launchFallbackBrowser(const QString &url)
{
    return currentLauncher(url);
}

void showAddressToVisit(QWidget *parent, const QString &url)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("提示"),
                    QStringLiteral("无法打开浏览器，请手动访问：\n") + url, QMessageBox::Ok,
                    parent);
    // Plain text, so no character of the address is taken for markup.
    box.setTextFormat(Qt::PlainText);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box.exec();
}

BrowserLauncher setBrowserLauncher(BrowserLauncher launcher)
{
    const BrowserLauncher previous = currentLauncher;
    currentLauncher = launcher;
    return previous;
}
