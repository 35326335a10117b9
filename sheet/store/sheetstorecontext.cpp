#include "sheet/store/sheetstorecontext.h"

#include "sheet/store/pqlibrary.h"
#include "sheet/store/sheetstoresql.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <atomic>

namespace {

QString newConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("calcsheet-%1").arg(++counter);
}

} // namespace

SheetStoreContext::SheetStoreContext(SheetStore *owner, const QString &file)
    : store(owner), path(file), connection(newConnectionName())
{
}

bool SheetStoreContext::change(const Work &work, Change kind)
{
    store->open();
    if (isServer() && state == SheetStore::State::Closed)
        return false; // the server could not be reached: error says why
    bool done = false;
    {
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        if (begin(db, kind)) {
            QSqlQuery query(db);
            if (work(query)) {
                query.finish();
                done = commit(db);
            } else {
                fail(db, query.lastError().text());
            }
        }
    }
    if (!done)
        dropIfLost();
    return done;
}

bool SheetStoreContext::begin(QSqlDatabase &db, Change kind)
{
    // IMMEDIATE takes the write lock up front, waiting out another writer,
    // instead of failing half-way when a read turns into a write.
    QSqlQuery query(db);
    if (isServer())
        return beginOnServer(query, kind);
    if (query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return true;
    error = query.lastError().text();
    if (error.trimmed().isEmpty())
        error = QStringLiteral("the 计算书 is not open");
    return false;
}

// The server's IMMEDIATE: the revision's one row, locked up to the commit,
// lets one writer at a time in, and its number tells the other copies that
// something changed (as SQLite's data_version does), the notification at
// once. A read-only role is refused here, before anything is touched.
bool SheetStoreContext::beginOnServer(QSqlQuery &query, Change kind)
{
    changeRevision = 0;
    const bool shared = kind == Change::Shared;
    if (query.exec(QStringLiteral("BEGIN"))) {
        inTransaction = true;
        if (!shared)
            return true;
        // One statement: the revision taken, its row locked to the commit,
        // and the notice the commit sends.
        if (query.exec(QStringLiteral("WITH taken AS (UPDATE revision SET n = n + 1 RETURNING n)"
                                      " SELECT n, pg_notify('calcsheet', '') FROM taken")) &&
            query.next()) {
            changeRevision = query.value(0).toLongLong();
            query.finish();
            return true;
        }
    }
    error = query.lastError().text().trimmed();
    if (error.isEmpty())
        error = QStringLiteral("the 计算书 is not open");
    // A connection that broke says so by being closed: nothing to roll back.
    const QSqlDatabase db = QSqlDatabase::database(connection, false);
    if (db.isOpen())
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
    inTransaction = false;
    return false;
}

bool SheetStoreContext::commit(QSqlDatabase &db)
{
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("COMMIT"))) {
        inTransaction = false;
        readsStale = true;
        // Only this copy's own change since the last look is passed over.
        if (isServer() && changeRevision != 0 && changeRevision == dataVersion + 1)
            dataVersion = changeRevision;
        return true;
    }
    error = query.lastError().text();
    QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
    inTransaction = false;
    return false;
}

void SheetStoreContext::fail(QSqlDatabase &db, const QString &why)
{
    if (!why.trimmed().isEmpty())
        error = why;
    // SQLite aborts the caller's unfinished reads along with the transaction.
    QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
    inTransaction = false;
}

bool SheetStoreContext::dropIfLost()
{
    if (!isServer() || !QSqlDatabase::contains(connection))
        return false;
    bool lost = true;
    {
        const QSqlDatabase db = QSqlDatabase::database(connection, false);
        const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
        const PqLibrary *pq = PqLibrary::instance();
        if (db.isOpen() && handle.isValid() && qstrcmp(handle.typeName(), "PGconn*") == 0 && pq)
            lost = pq->status(*static_cast<PGconn *const *>(handle.constData())) != CONNECTION_OK;
    }
    if (!lost)
        return false;
    closeConnection();
    state = SheetStore::State::Closed;
    error = QStringLiteral("与计算书服务器的连接断开了");
    report(SheetStore::Notice::ServerUnreachable, path);
    return true;
}

void SheetStoreContext::noteReadFailure(const QString &why, bool damaged)
{
    if (readFailure.isEmpty()) {
        readFailure = why;
        readDamaged = damaged;
    }
    lastReadFailure = why;
    ++readFailures;
}

void SheetStoreContext::closeConnection()
{
    readsStale = true;
    if (!QSqlDatabase::contains(connection))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        SheetSql::forgetPrepared(db.driver());
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

void SheetStoreContext::report(SheetStore::Notice kind, const QString &file)
{
    const int bit = 1 << static_cast<int>(kind);
    if (reported & bit)
        return;
    reported |= bit;
    Q_EMIT store->notice(kind, file);
}

void SheetStoreContext::forgetReport(SheetStore::Notice kind)
{
    reported &= ~(1 << static_cast<int>(kind));
}
