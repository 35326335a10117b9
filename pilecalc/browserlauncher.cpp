#include "browserlauncher.h"

#include <QEvent>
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

// A message whose address can be selected with the mouse and the keyboard.
// QMessageBox puts its style's own flags back on every style change, which
// the pages' style sheets cause when the box is shown; so they are set again
// after each.
class AddressBox : public QMessageBox
{
public:
    AddressBox(QWidget *parent, const QString &url)
        : QMessageBox(QMessageBox::Information, QStringLiteral("提示"),
                      QStringLiteral("无法打开浏览器，请手动访问：\n") + url, QMessageBox::Ok,
                      parent)
    {
        // Plain text, so no character of the address is taken for markup.
        setTextFormat(Qt::PlainText);
        makeSelectable();
    }

protected:
    void changeEvent(QEvent *event) override
    {
        QMessageBox::changeEvent(event);
        if (event->type() == QEvent::StyleChange)
            makeSelectable();
    }

private:
    void makeSelectable()
    {
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
};

} // namespace

bool launchFallbackBrowser(const QString &url)
{
    return currentLauncher(url);
}

void showAddressToVisit(QWidget *parent, const QString &url)
{
    AddressBox box(parent, url);
    box.exec();
}

BrowserLauncher setBrowserLauncher(BrowserLauncher launcher)
{
    const BrowserLauncher previous = currentLauncher;
    currentLauncher = launcher;
    return previous;
}
