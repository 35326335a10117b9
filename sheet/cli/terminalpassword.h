#pragma once

#include <QString>

// A password typed on the terminal the command line runs in, never echoed.
// Empty when there is no terminal (a script, a pipe): nothing is asked then.
class TerminalPassword
{
public:
    static QString ask(const QString &prompt);
};
