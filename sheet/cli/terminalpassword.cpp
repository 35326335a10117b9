/*
 * Reads a password from standard input with the terminal's echo switched off, writing the prompt
 * and a closing line break to stderr. An EchoOff guard turns echo off when built and puts the
 * saved console mode or termios settings back when destroyed, so the scope around the read decides
 * when echo returns.
 */
#include "sheet/cli/terminalpassword.h"

#include <cstdio>
#include <string>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <termios.h>
#include <unistd.h>
#endif

namespace {

// Echo off for as long as it lives, and back on however the read ends.
class EchoOff
{
public:
    EchoOff()
    {
#ifdef Q_OS_WIN
        m_input = GetStdHandle(STD_INPUT_HANDLE);
        m_ok = GetConsoleMode(m_input, &m_mode) &&
               SetConsoleMode(m_input, m_mode & ~DWORD(ENABLE_ECHO_INPUT));
#else
        // Only the ECHO local flag is cleared, so the terminal still hands over the line when
        // Enter is pressed.
        m_ok = tcgetattr(STDIN_FILENO, &m_mode) == 0;
        if (m_ok) {
            termios quiet = m_mode;
            quiet.c_lflag &= ~tcflag_t(ECHO);
            m_ok = tcsetattr(STDIN_FILENO, TCSANOW, &quiet) == 0;
        }
#endif
    }
    ~EchoOff()
    {
        // Nothing is restored when saving or changing the mode failed.
        if (!m_ok)
            return;
#ifdef Q_OS_WIN
        SetConsoleMode(m_input, m_mode);
#else
        tcsetattr(STDIN_FILENO, TCSANOW, &m_mode);
#endif
    }
    EchoOff(const EchoOff &) = delete;
    EchoOff &operator=(const EchoOff &) = delete;
    bool ok() const
    {
        return m_ok;
    }

private:
#ifdef Q_OS_WIN
    HANDLE m_input = nullptr;
    DWORD m_mode = 0;
#else
    termios m_mode{};
#endif
    bool m_ok = false;
};

bool onTerminal()
{
#ifdef Q_OS_WIN
    return _isatty(_fileno(stdin)) != 0;
#else
    return isatty(STDIN_FILENO) != 0;
#endif
}

} // namespace

QString TerminalPassword::ask(const QString &prompt)
{
    if (!onTerminal())
        return QString();
    std::fputs(prompt.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    std::string line;
    {
        const EchoOff quiet;
        if (!quiet.ok())
            return QString(); // never read a password that would show
        int c = 0;
        while ((c = std::fgetc(stdin)) != EOF && c != '\n')
            line += char(c);
    }
    // The unechoed Enter left the cursor after the prompt, so a line break ends that line.
    std::fputs("\n", stderr);
    // A line ended by CR LF loses its CR.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromLocal8Bit(line.data(), int(line.size()));
}
