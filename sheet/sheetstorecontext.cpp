/*
 * SheetStoreContext keeps a store, a file and a connection name of its own for the SQL work done
 * for that store. change() opens the store, then runs one piece of work inside a single immediate
 * transaction, committing it or rolling it back and keeping the error text. report() emits each
 * kind of notice once, until forgetReport() allows it again.
 */
#include "sheetstorecontext.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <atomic>

namespace {

QString newConnectionName()
{
    // Atomic, so contexts made on different threads still get distinct names: calcsheet-1,
    // calcsheet-2, and so on.
    static std::atomic<int> counter{0};
    return QStringLiteral("calcsheet-%1").arg(++counter);
}

} // namespace

SheetStoreContext::SheetStoreContext(SheetStore *owner, const QString &file)
    : store(owner), path(file), connection(newConnectionName())
{
}

bool SheetStoreContext::change(const Work &work)
{
    store->open();
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    if (!begin(db))
        return false;
    QSqlQuery query(db);
    if (!work(query)) {
        fail(db, query.lastError().text());
        return false;
    }
    // The query's statement is finished before the COMMIT.
    query.finish();
    return commit(db);
}

bool SheetStoreContext::begin(QSqlDatabase &db)
{
    // IMMEDIATE takes the write lock up front, waiting out another writer,
    // instead of failing half-way when a read turns into a write.
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return true;
    error = query.lastError().text();
    // An empty driver message is replaced, so a failed begin always leaves a reason.
    if (error.trimmed().isEmpty())
        error = QStringLiteral("the 计算书 is not open");
    return false;
}

bool SheetStoreContext::commit(QSqlDatabase &db)
{
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("COMMIT")))
        return true;
    error = query.lastError().text();
    // Rolling back after a failed COMMIT keeps the connection from staying inside a transaction.
    QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
    return false;
}

void SheetStoreContext::fail(QSqlDatabase &db, const QString &why)
{
    // An empty reason keeps the error already recorded.
    if (!why.trimmed().isEmpty())
        error = why;
    // SQLite aborts the caller's unfinished reads along with the transaction.
    QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
}

void SheetStoreContext::closeConnection()
{
    if (!QSqlDatabase::contains(connection))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

void SheetStoreContext::report(SheetStore::Notice kind, const QString &file)
{
    // One bit per kind: WriteFailed (3) is bit 8.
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
