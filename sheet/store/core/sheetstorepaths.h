#pragma once

#include <QString>

// The files a store keeps beside its own, named from its path.
class SheetStorePaths
{
public:
    // calcsheet.sqlite in the program's data folder; needs the application name set.
    static QString defaultPath();
    static QString lockPath(const QString &path);
    // The copy of a file kept before it is migrated from an older version.
    static QString migrationBackupPath(const QString &path, int fromVersion = 1);
    // A damaged file's fresh one, built under this name until whole, and the
    // marker that says the exchange has begun.
    static QString carryOverPath(const QString &path);
    static QString carryOverMarkerPath(const QString &path);
};
