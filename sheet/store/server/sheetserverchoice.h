#pragma once

#include <QString>

// Which store a program's 计算书 uses: its own SQLite file (an empty text)
// or a server. The window's choice is kept per program beside its SQLite
// file; --sheet-server chooses for one run only.
class SheetServerChoice
{
public:
    // This run's choice: the command line's, else the one kept.
    static QString current();
    static void chooseForThisRun(const QString &server);
    static QString kept();
    // Empty: back to the SQLite file. False when it could not be written.
    static bool keep(const QString &server);
    static QString keptPath();
};
