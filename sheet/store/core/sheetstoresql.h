#pragma once

// What the store's files share about SQLite and the server's dialect; not
// part of the store's interface.

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

namespace SheetSql {

// Long enough for another running copy of the program to finish its commit.
inline constexpr char ConnectOptions[] = "QSQLITE_BUSY_TIMEOUT=5000";
inline constexpr char ReadOnlyOptions[] = "QSQLITE_BUSY_TIMEOUT=5000;QSQLITE_OPEN_READONLY";
inline constexpr char UriReadOnlyOptions[] =
    "QSQLITE_BUSY_TIMEOUT=5000;QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI";

// The project a version-1 file's items are read into, and a new store's first.
inline QString defaultProjectName()
{
    return QStringLiteral("未命名工程");
}

inline bool onServer(const QSqlDriver *driver)
{
    return driver && driver->dbmsType() == QSqlDriver::PostgreSQL;
}

inline bool onServer(const QSqlQuery &query)
{
    return onServer(query.driver());
}

// The store's statements are written for SQLite; the few of its forms that
// PostgreSQL spells otherwise are turned here, so that both stores run the
// same statements.
inline QString serverDialect(QString sql)
{
    if (sql.startsWith(QLatin1String("INSERT OR IGNORE INTO "))) {
        sql.replace(0, 22, QStringLiteral("INSERT INTO "));
        sql += QLatin1String(" ON CONFLICT DO NOTHING");
    } else if (sql.startsWith(QLatin1String("INSERT OR REPLACE INTO meta "))) {
        sql.replace(0, 23, QStringLiteral("INSERT INTO "));
        sql += QLatin1String(" ON CONFLICT (key) DO UPDATE SET value = excluded.value");
    }
    // SQLite keeps a CROSS JOIN's order as written; PostgreSQL plans its own
    // and has no ON for it.
    sql.replace(QLatin1String(" CROSS JOIN "), QLatin1String(" JOIN "));
    sql.replace(QLatin1String("SELECT max(("), QLatin1String("SELECT greatest(("));
    // meta.value is bytes on the server.
    sql.replace(QLatin1String("CAST(value AS INTEGER)"),
                QLatin1String("CAST(convert_from(value, 'UTF8') AS BIGINT)"));
    sql.replace(QLatin1String("FROM json_each(?) j JOIN result r ON r.id = j.value"),
                QLatin1String("FROM json_array_elements_text(CAST(? AS json)) j(value)"
                              " JOIN result r ON r.id = CAST(j.value AS BIGINT)"));
    // A bare parameter in a select list has no type the server can infer.
    sql.replace(QLatin1String(", ? FROM "), QLatin1String(", CAST(? AS BIGINT) FROM "));
    return sql;
}

// A server's statements stay prepared on its connection: preparing one
// anew costs two more round trips, and a change makes a dozen of them while
// the other writers wait. Per thread (a connection is used by one), by the
// connection's driver.
inline QHash<const QSqlDriver *, QHash<QString, QSqlQuery>> &preparedStatements()
{
    thread_local QHash<const QSqlDriver *, QHash<QString, QSqlQuery>> prepared;
    return prepared;
}

// Before a server's connection closes.
inline void forgetPrepared(const QSqlDriver *driver)
{
    preparedStatements().remove(driver);
}

// On a server, query becomes the statement prepared before, if any; it is
// used as ever (bound, run, read), one statement at a time.
inline bool prepareOnServer(QSqlQuery &query, const QString &sql)
{
    QHash<QString, QSqlQuery> &prepared = preparedStatements()[query.driver()];
    const auto kept = prepared.constFind(sql);
    if (kept != prepared.cend()) {
        query = *kept;
        return true;
    }
    if (!query.prepare(sql))
        return false;
    prepared.insert(sql, query);
    return true;
}

inline bool prepare(QSqlQuery &query, const QString &sql)
{
    return onServer(query) ? prepareOnServer(query, serverDialect(sql)) : query.prepare(sql);
}

inline bool exec(QSqlQuery &query, const QString &sql)
{
    return query.exec(onServer(query) ? serverDialect(sql) : sql);
}

// An INSERT whose new row's id insertedId() then gives: SQLite tells the last
// rowid, the server returns it.
inline bool prepareInsert(QSqlQuery &query, const QString &sql)
{
    return onServer(query)
               ? prepareOnServer(query, serverDialect(sql) + QLatin1String(" RETURNING id"))
               : query.prepare(sql);
}

inline qint64 insertedId(QSqlQuery &query)
{
    if (!onServer(query))
        return query.lastInsertId().toLongLong();
    const qint64 id = query.next() ? query.value(0).toLongLong() : 0;
    query.finish();
    return id;
}

// The meta key of a project's own signature block.
inline QString signatureKey(qint64 projectId)
{
    return QStringLiteral("signature:%1").arg(projectId);
}

// The meta key of the project chosen last, as an SQL expression: on a
// server shared by a team each estimator has his own.
inline QString currentProjectKey(const QSqlQuery &query)
{
    return onServer(query.driver()) ? QStringLiteral("'current-project@' || current_user")
                                    : QStringLiteral("'current-project'");
}

// A meta key as an SQL expression of the key bound in its place: on a
// server a person's own setting is kept under his role's name.
inline QString metaKey(const QSqlQuery &query, bool personal)
{
    return personal && onServer(query.driver()) ? QStringLiteral("? || '@' || current_user")
                                                : QStringLiteral("?");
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

// SQL that holds for a result aliased r while it is shown (not deleted).
// Before version 3 a deleted row carried its batch itself; since then it is
// listed in the narrow table hidden. Older files are read as they are. A
// third-version file read without its upgrade (the command line) may not
// have the trigger yet that lists an older copy's deletions in hidden, so
// both are asked there; every opening for writing makes the trigger.
inline QString shownResult(int schemaVersion)
{
    const QString notHidden =
        QStringLiteral("NOT EXISTS (SELECT 1 FROM hidden h WHERE h.result_id = r.id)");
    if (schemaVersion < 3)
        return QStringLiteral("r.deleted = 0");
    if (schemaVersion == 3)
        return QStringLiteral("r.deleted = 0 AND ") + notHidden;
    return notHidden;
}

} // namespace SheetSql
