#include "sheet/store/core/sheetstorepaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace {

const QString FileName = QStringLiteral("calcsheet.sqlite");
// The shared folder's name, the same for both programs.
const QString SharedFolder = QStringLiteral("Calcsheet");

// The folder the programs' own folders are in: %APPDATA% or $XDG_DATA_HOME
// (with the organisation's name, where one is set).
QString dataRoot()
{
    const QString own = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString name = QCoreApplication::applicationName();
    if (name.isEmpty() || QDir(own).dirName() != name)
        return own;
    return QDir::cleanPath(own + QStringLiteral("/.."));
}

} // namespace

QString SheetStorePaths::defaultPath()
{
    return dataRoot() + QLatin1Char('/') + SharedFolder + QLatin1Char('/') + FileName;
}

QString SheetStorePaths::programFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

// Named by the folders earlier versions used, not by today's program names:
// a program renamed later still finds its old file.
QVector<SheetStorePaths::EarlierFile> SheetStorePaths::earlierFiles()
{
    QVector<EarlierFile> files;
    for (const QString &program : {QStringLiteral("Pilecalc"), QStringLiteral("Insulcoat")})
        files << EarlierFile{program,
                             dataRoot() + QLatin1Char('/') + program + QLatin1Char('/') + FileName};
    return files;
}

QString SheetStorePaths::lockPath(const QString &path)
{
    return path + QStringLiteral(".lock");
}

QString SheetStorePaths::migrationBackupPath(const QString &path, int fromVersion)
{
    return path + QStringLiteral(".v%1-backup").arg(fromVersion);
}

QString SheetStorePaths::sharingBackupPath(const QString &path)
{
    return path + QStringLiteral(".before-sharing");
}

QString SheetStorePaths::carryOverPath(const QString &path)
{
    return path + QStringLiteral(".carry-over");
}

QString SheetStorePaths::carryOverMarkerPath(const QString &path)
{
    return path + QStringLiteral(".carry-over-marker");
}
