#pragma once

#include <QString>

// The command line's arguments, read before any application object exists.
// Anything the program would not act on is a usage error, so that a script
// never gets a window by a typing mistake: an unknown option, an argument
// nothing takes, an option given twice, two that exclude each other, or a
// missing value. Qt's own options (-platform NAME, -style NAME …) pass, for
// QApplication to take when the window opens; the command line ignores them.
struct SheetCommandLineOptions
{
    bool help = false;
    bool version = false;
    bool listProjects = false;
    bool exportWanted = false;
    bool projectWanted = false;
    QString target;
    QString project;
    // The first usage error, told in Chinese and English; empty when none.
    QString error;

    static SheetCommandLineOptions parse(int argc, char *argv[]);
    // Whether the window opens: no option of the command line and no error.
    bool opensWindow() const;

    // A text on one line: a backslash, tab, line break and every other
    // control character written as in C (\\, \t, \n, \r, \xHH, \uHHHH), so
    // that the text can be told from any other.
    static QString oneLine(const QString &text);
};
