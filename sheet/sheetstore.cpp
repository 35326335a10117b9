/*
 * Keeps the 计算书 in an SQLite file through a Qt SQL connection named uniquely per store, with
 * settings such as the preparer and checker stored as UTF-8 values in the meta table. Every write
 * runs through change(): begin() takes the write lock, the work runs on one query, and commit() or
 * fail() ends the transaction, leaving the reason in m_error. report() emits each kind of notice
 * once until forgetReport() clears it.
 */
#include "sheetstore.h"

#include "sheetlock.h"
#include "sheetstoresql.h"
#include "sheettext.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>
#include <QVariant>

#include <atomic>

namespace {

const char PreparerKey[] = "preparer";
const char CheckerKey[] = "checker";

} // namespace

SheetStore::SheetStore(const QString &path, QObject *parent) : QObject(parent), m_path(path)
{
    // The counter gives each store its own connection name, so two stores in one process neither
    // share nor remove each other's connection.
    static std::atomic<int> counter{0};
    m_connection = QStringLiteral("calcsheet-%1").arg(++counter);
    qRegisterMetaType<SheetItem>();
    qRegisterMetaType<SheetStore::Notice>();
}

SheetStore::~SheetStore()
{
    // A carry-over still running is left unfinished: its fresh file has not
    // taken the store's place, and the next start carries the file over again.
    if (m_carryThread) {
        // The thread is waited for before it is deleted and before the connection closes.
        m_carryThread->wait();
        delete m_carryThread;
    }
    closeConnection();
}

QString SheetStore::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/calcsheet.sqlite");
}

QString SheetStore::lockPath(const QString &path)
{
    return path + QStringLiteral(".lock");
}

QString SheetStore::migrationBackupPath(const QString &path, int fromVersion)
{
    return path + QStringLiteral(".v%1-backup").arg(fromVersion);
}

QString SheetStore::preparer() const
{
    return QString::fromUtf8(setting(QLatin1String(PreparerKey)));
}

bool SheetStore::setPreparer(const QString &name)
{
    // A name that storable() rejects is not written; storable() is handed m_error for the reason.
    return SheetText::storable(name, &m_error) &&
           setSetting(QLatin1String(PreparerKey), name.toUtf8());
}

QString SheetStore::checker() const
{
    return QString::fromUtf8(setting(QLatin1String(CheckerKey)));
}

bool SheetStore::setChecker(const QString &name)
{
    return SheetText::storable(name, &m_error) &&
           setSetting(QLatin1String(CheckerKey), name.toUtf8());
}

QByteArray SheetStore::setting(const QString &key) const
{
    // No connection, a failed query and a missing key all give an empty value.
    if (!QSqlDatabase::contains(m_connection))
        return QByteArray();
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(QStringLiteral("SELECT value FROM meta WHERE key = ?"));
    query.addBindValue(key);
    if (!query.exec() || !query.next())
        return QByteArray();
    return query.value(0).toByteArray();
}

bool SheetStore::setSetting(const QString &key, const QByteArray &value)
{
    return change([&](QSqlQuery &query) {
        query.prepare(QStringLiteral("INSERT OR REPLACE INTO meta (key, value) VALUES (?, ?)"));
        query.addBindValue(key);
        query.addBindValue(value);
        return query.exec();
    });
}

// One transaction around a change; a failure rolls it back and is kept in
// lastError().
bool SheetStore::change(const std::function<bool(QSqlQuery &)> &work)
{
    // When no connection could be opened, the failure shows up through begin(), with its fallback
    // message if the driver gives none.
    open();
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!begin(db))
        return false;
    QSqlQuery query(db);
    if (!work(query)) {
        fail(db, query.lastError().text());
        return false;
    }
    // The query is finished before COMMIT so its statement is no longer active when the
    // transaction ends.
    query.finish();
    return commit(db);
}

bool SheetStore::begin(QSqlDatabase &db)
{
    // IMMEDIATE takes the write lock up front, waiting out another writer,
    // instead of failing half-way when a read turns into a write.
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return true;
    m_error = query.lastError().text();
    // A failure with no text from the driver still gets a message.
    if (m_error.trimmed().isEmpty())
        m_error = QStringLiteral("the 计算书 is not open");
    return false;
}

bool SheetStore::commit(QSqlDatabase &db)
{
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("COMMIT")))
        return true;
    m_error = query.lastError().text();
    // A failed COMMIT can leave the transaction open, so it is rolled back here.
    QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
    return false;
}

void SheetStore::fail(QSqlDatabase &db, const QString &error)
{
    // An empty error keeps whatever message m_error already holds.
    if (!error.trimmed().isEmpty())
        m_error = error;
    // SQLite aborts the caller's unfinished reads along with the transaction.
    QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
}

void SheetStore::closeConnection()
{
    if (!QSqlDatabase::contains(m_connection))
        return;
    {
        // This QSqlDatabase copy lives in its own scope because it must be gone before
        // removeDatabase is called.
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

void SheetStore::report(Notice kind, const QString &path)
{
    // Each Notice kind owns one bit: kind 2 is 1 << 2 = 4.
    const int bit = 1 << static_cast<int>(kind);
    if (m_reported & bit)
        return;
    m_reported |= bit;
    Q_EMIT notice(kind, path);
}

void SheetStore::forgetReport(Notice kind)
{
    m_reported &= ~(1 << static_cast<int>(kind));
}
