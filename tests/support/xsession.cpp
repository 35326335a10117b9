/*
 * Starts a private Xvfb display and runs helper programs against it. The XSession constructor
 * launches Xvfb and learns its display number through a pipe; only once that number is read is
 * m_display set, and isRunning() depends on it. environment() gives each child program the system
 * environment pointed at this display, and run(), waitForWindow(), windowGeometry(),
 * waitForGeometryChange() and clipboardText() all start their tools with it. AppProcess starts the
 * program under test with the same environment plus any extra variables, and kills it if it is
 * still running when the object is destroyed.
 */
#include "xsession.h"

#include <QDeadlineTimer>
#include <QThread>

#include <fcntl.h>
#include <unistd.h>

XSession::XSession()
{
    // Xvfb picks a free display itself and writes its number to the pipe,
    // so parallel tests never collide on a display number.
    int fds[2];
    // If the pipe cannot be made, m_display stays empty, so isRunning() reports false and
    // errorText() says why.
    if (pipe(fds) != 0) {
        m_error = QStringLiteral("pipe failed");
        return;
    }
    m_server.setProgram(QStringLiteral("Xvfb"));
    m_server.setArguments({QStringLiteral("-displayfd"), QString::number(fds[1]),
                           QStringLiteral("-screen"), QStringLiteral("0"),
                           QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                           QStringLiteral("tcp")});
    m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_server.setStandardOutputFile(QProcess::nullDevice());
    m_server.setInputChannelMode(QProcess::ForwardedInputChannel);
    m_server.start();
    ::close(fds[1]);
    if (!m_server.waitForStarted(10000)) {
        ::close(fds[0]);
        m_error = QStringLiteral("Xvfb did not start: ") + m_server.errorString();
        return;
    }
    QByteArray number;
    char c;
    // Clears the descriptor's status flags, including O_NONBLOCK, so each read waits for Xvfb's
    // next byte.
    fcntl(fds[0], F_SETFL, 0);
    // Collects bytes up to the newline or end-of-file: "99\n" gives "99", and the display becomes
    // ":99".
    while (::read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(fds[0]);
    if (number.isEmpty()) {
        m_error = QStringLiteral("Xvfb gave no display number");
        return;
    }
    m_display = QLatin1Char(':') + QString::fromLatin1(number);
}

XSession::~XSession()
{
    if (m_server.state() != QProcess::NotRunning) {
        // A polite SIGTERM comes first; kill follows only if Xvfb has not exited after 5 seconds.
        m_server.terminate();
        if (!m_server.waitForFinished(5000))
            m_server.kill();
        m_server.waitForFinished(2000);
    }
}

QProcessEnvironment XSession::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    // Without these variables, Qt programs started here cannot pick an offscreen or Wayland
    // platform inherited from the test run, so they use this X display.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return env;
}

QString XSession::run(const QString &program, const QStringList &args, bool *ok,
                      int timeoutMs) const
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(program, args);
    // Success requires all four checks: a start within 5 seconds, an end within timeoutMs, a
    // normal exit and exit code 0. The checks stop at the first one that fails.
    bool good = process.waitForStarted(5000) && process.waitForFinished(timeoutMs) &&
                process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    // A program that outlived the timeout is killed, so that nothing runs on. The output it wrote
    // so far is still returned.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(2000);
    }
    if (ok)
        *ok = good;
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QString XSession::xdotool(const QStringList &args, bool *ok) const
{
    return run(QStringLiteral("xdotool"), args, ok);
}

QString XSession::waitForWindow(const QString &title, int timeoutMs) const
{
    // --sync makes xdotool wait for the window itself: no polling here.
    bool ok = false;
    const QString ids =
        run(QStringLiteral("xdotool"),
            {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
             QStringLiteral("--name"), QLatin1Char('^') + title + QLatin1Char('$')},
            &ok, timeoutMs);
    // Returns the first id when several windows match, and an empty text when xdotool timed out or
    // failed.
    return ok ? ids.section(QLatin1Char('\n'), 0, 0) : QString();
}

QRect XSession::windowGeometry(const QString &windowId) const
{
    const QString out =
        xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), windowId});
    // If xdotool prints no WIDTH or HEIGHT line, the -1 defaults make the returned QRect invalid.
    int x = 0, y = 0, w = -1, h = -1;
    for (const QString &line : out.split(QLatin1Char('\n'))) {
        const QString key = line.section(QLatin1Char('='), 0, 0);
        const int value = line.section(QLatin1Char('='), 1).toInt();
        if (key == QLatin1String("X"))
            x = value;
        else if (key == QLatin1String("Y"))
            y = value;
        else if (key == QLatin1String("WIDTH"))
            w = value;
        else if (key == QLatin1String("HEIGHT"))
            h = value;
    }
    return QRect(x, y, w, h);
}

QRect XSession::waitForGeometryChange(const QString &windowId, const QRect &before,
                                      int timeoutMs) const
{
    QDeadlineTimer deadline(timeoutMs);
    QRect now = windowGeometry(windowId);
    // Polls every 50 ms. On timeout it returns the last reading, which still equals `before`.
    while (now == before && !deadline.hasExpired()) {
        QThread::msleep(50);
        now = windowGeometry(windowId);
    }
    return now;
}

QString XSession::clipboardText() const
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"),
                                            QStringLiteral("clipboard")});
    // No success flag: if xclip fails or times out, whatever it printed is returned, possibly
    // nothing.
    process.waitForFinished(10000);
    // Not trimmed: tabs and blanks are part of what was copied.
    return QString::fromUtf8(process.readAllStandardOutput());
}

AppProcess::AppProcess(const XSession &session, const QString &binary, const QStringList &args,
                       const QProcessEnvironment &extraEnv)
{
    QProcessEnvironment env = session.environment();
    env.insert(extraEnv);
    m_process.setProcessEnvironment(env);
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    m_process.start(binary, args);
    m_started = m_process.waitForStarted(10000);
}

AppProcess::~AppProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

int AppProcess::waitForExit(int timeoutMs)
{
    // waitForFinished also returns false when the process had already ended, so the state check is
    // what separates a real timeout from an earlier exit.
    if (!m_process.waitForFinished(timeoutMs) && m_process.state() != QProcess::NotRunning)
        return -1;
    if (m_process.exitStatus() != QProcess::NormalExit)
        return -1;
    return m_process.exitCode();
}
