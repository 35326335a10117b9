#pragma once

#include <QString>

// The command line's arguments, read before any application object exists.
// Beside one of the command line's options, anything it would not act on is
// a usage error: an unknown option, an argument nothing takes, an option
// given twice, two that exclude each other, or a missing value. Alone, the
// arguments are the window's, which ignores what it does not know, except an
// option within two letters of one of ours (--exprot-sheet): a script with a
// typing mistake ends instead of waiting on a window. Qt's own options
// (-platform NAME, -style NAME …) pass, for QApplication to take.
struct SheetCommandLineOptions
{
    bool help = false;
    bool version = false;
    bool listProjects = false;
    bool exportWanted = false;
    bool projectWanted = false;
    QString target;
    QString project;
    // The server (a libpq service or connection string) the other options
    // read, or the window uses this run: --sheet-server.
    bool serverWanted = false;
    QString server;
    bool initServer = false; // --init-server: make the tables there
    // --copy-project NAME with --to-server SERVICE (from this program's
    // SQLite file) or --from-server SERVICE (into it).
    bool copyWanted = false;
    QString copyProject;
    bool toServerWanted = false;
    QString toServer;
    bool fromServerWanted = false;
    QString fromServer;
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
