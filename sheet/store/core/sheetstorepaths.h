#pragma once

#include <QString>
#include <QVector>

// The files a store keeps beside its own, named from its path.
class SheetStorePaths
{
public:
    // One file of an earlier version's, kept by one program for itself.
    struct EarlierFile
    {
        QString program; // the folder's name, as the notices tell it
        QString path;
    };

    // calcsheet.sqlite in the data folder both programs share; needs the
    // application name set.
    static QString defaultPath();
    // The running program's own folder: what is its alone (the server it
    // uses, a viewer's settings) stays there.
    static QString programFolder();
    // Where earlier versions kept each program's own 计算书, before the two
    // shared one: carried into the shared file.
    static QVector<EarlierFile> earlierFiles();
    static QString lockPath(const QString &path);
    // The copy of a file kept before it is migrated from an older version.
    static QString migrationBackupPath(const QString &path, int fromVersion = 1);
    // The copy of an earlier program's file kept before it is carried into
    // the shared one.
    static QString sharingBackupPath(const QString &path);
    // A damaged file's fresh one, built under this name until whole, and the
    // marker that says the exchange has begun.
    static QString carryOverPath(const QString &path);
    static QString carryOverMarkerPath(const QString &path);
};
