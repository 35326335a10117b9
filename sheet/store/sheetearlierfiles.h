#pragma once

#include "sheet/store/core/sheetearlierfile.h"

#include <functional>

class SheetStore;

// Before the two programs shared one 计算书, each kept its own file. At every
// opening of the shared file, what those files hold that was not carried in
// yet comes in: all of it the first time (each file first copied aside),
// afterwards only what a copy of an earlier version, still running on its
// own file, wrote there since. A file unchanged since it was last looked at
// (its size and times) is not opened.
class SheetEarlierFiles
{
public:
    static SheetCarryInReport carryIn(SheetStore &shared);
    // Called after each step with the program's name: "copied", "read",
    // "carried"; so that a test process can be killed exactly there.
    static void setStepForTesting(std::function<void(const QString &step)> step);

private:
    static bool read(SheetStore &earlier, const QString &program, SheetEarlierFile *file);
    static QByteArray stampOf(const QString &path);
};
