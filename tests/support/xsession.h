#pragma once

#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

// A private X server (Xvfb) for end-to-end tests, and the tools a person's
// hands would be: xdotool for mouse and keyboard, xclip for the clipboard.
class XSession
{
public:
    XSession();
    ~XSession();
    XSession(const XSession &) = delete;
    XSession &operator=(const XSession &) = delete;

    bool isRunning() const { return !m_display.isEmpty(); }
    QString display() const { return m_display; }
    QString errorText() const { return m_error; }
    QProcessEnvironment environment() const;

    // Runs a command on this display; returns its standard output, trimmed.
    QString run(const QString &program, const QStringList &args, bool *ok = nullptr,
                int timeoutMs = 15000) const;
    QString xdotool(const QStringList &args, bool *ok = nullptr) const;

    // Waits until a visible window with exactly this title is mapped; returns
    // its id, or an empty text after timeoutMs.
    QString waitForWindow(const QString &title, int timeoutMs = 20000) const;
    // Geometry of a window in root coordinates.
    QRect windowGeometry(const QString &windowId) const;
    // Waits until the window's geometry differs from `before` (or timeout).
    QRect waitForGeometryChange(const QString &windowId, const QRect &before,
                                int timeoutMs = 5000) const;

    // The text on the CLIPBOARD selection, as xclip reads it.
    QString clipboardText() const;

private:
    QProcess m_server;
    QString m_display;
    QString m_error;
};

// A program under test, started on an XSession.
class AppProcess
{
public:
    AppProcess(const XSession &session, const QString &binary, const QStringList &args = {},
               const QProcessEnvironment &extraEnv = {});
    ~AppProcess();

    bool started() const { return m_started; }
    QProcess &process() { return m_process; }
    // Waits for the program to end; returns its exit code, or -1 on timeout
    // or crash.
    int waitForExit(int timeoutMs = 10000);

private:
    QProcess m_process;
    bool m_started = false;
};
