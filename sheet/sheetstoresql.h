#pragma once

// What the store's files share about SQLite; not part of the store's interface.

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace SheetSql {

// Long enough for another running copy of the program to finish its commit.
inline constexpr char ConnectOptions[] = "QSQLITE_BUSY_TIMEOUT=5000";
inline constexpr char ReadOnlyOptions[] = "QSQLITE_BUSY_TIMEOUT=5000;QSQLITE_OPEN_READONLY";
inline constexpr char UriReadOnlyOptions[] =
    "QSQLITE_BUSY_TIMEOUT=5000;QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI";

inline constexpr char CurrentProjectKey[] = "current-project";
// The project a version-1 file's items are read into, and a new store's first.
inline QString defaultProjectName()
{
    return QStringLiteral("未命名工程");
}

inline int sqliteCode(const QSqlError &error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? (code & 0xff) : -1;
}

// A primary result code that says the file is damaged.
inline bool isDamageCode(int code)
{
    return code == 11 /* SQLITE_CORRUPT */ || code == 26 /* SQLITE_NOTADB */;
}

inline bool isDamage(const QSqlError &error)
{
    return isDamageCode(sqliteCode(error));
}

// A store's file and the files SQLite keeps beside it, by their endings.
inline const QStringList &companions()
{
    static const QStringList endings = {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"),
                                        QStringLiteral("-journal")};
    return endings;
}

// Copies a store's file and its log, if it has one, into the folder, where
// SQLite can make the log's index and nothing of the original is touched;
// false with the reason when it cannot.
inline bool copyWithLog(const QString &path, const QTemporaryDir &folder, QString *copy,
                        QString *error)
{
    if (!folder.isValid()) {
        *error = folder.errorString();
        return false;
    }
    *copy = folder.filePath(QFileInfo(path).fileName());
    for (const QString &suffix : {QString(), QStringLiteral("-wal")}) {
        QFile file(path + suffix);
        if (!suffix.isEmpty() && !file.exists())
            continue;
        if (!file.copy(*copy + suffix)) {
            *error = QStringLiteral("%1: %2").arg(file.fileName(), file.errorString());
            return false;
        }
    }
    return true;
}

// The inputs in field order, joined by the unit separator U+001F.
inline QString joinInputs(const QStringList &inputs)
{
    const QChar separator(0x1f);
    QStringList cleaned = inputs;
    for (QString &input : cleaned)
        input.replace(separator, QLatin1Char(' '));
    return cleaned.join(separator);
}

inline QStringList splitInputs(const QString &joined)
{
    return joined.isEmpty() ? QStringList() : joined.split(QChar(0x1f));
}

} // namespace SheetSql
