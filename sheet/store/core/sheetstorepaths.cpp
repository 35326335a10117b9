#include "sheet/store/core/sheetstorepaths.h"

#include <QStandardPaths>

QString SheetStorePaths::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/calcsheet.sqlite");
}

QString SheetStorePaths::lockPath(const QString &path)
{
    return path + QStringLiteral(".lock");
}

QString SheetStorePaths::migrationBackupPath(const QString &path, int fromVersion)
{
    return path + QStringLiteral(".v%1-backup").arg(fromVersion);
}

QString SheetStorePaths::carryOverPath(const QString &path)
{
    return path + QStringLiteral(".carry-over");
}

QString SheetStorePaths::carryOverMarkerPath(const QString &path)
{
    return path + QStringLiteral(".carry-over-marker");
}
