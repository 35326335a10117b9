/*
 * Holds one store's connection and state, and runs each change as one transaction through the
 * backend: it opens on demand, lets the backend begin, runs the work, then commits or rolls back.
 * After any failure it checks whether the connection was lost. Connection names come from a
 * process-wide counter, so two contexts never share a QSqlDatabase. Notices are reported once per
 * kind until forgotten.
 */
#include "sheet/store/core/sheetstorecontext.h"

#include "sheet/store/core/sheetbackend.h"
#include "sheet/store/core/sheetstoresql.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <atomic>

namespace {

QString newConnectionName()
{
    // Atomic, so contexts made on different threads still get distinct names; the first is
    // "calcsheet-1".
    static std::atomic<int> counter{0};
    return QStringLiteral("calcsheet-%1").arg(++counter);
}

} // namespace

SheetStoreContext::SheetStoreContext(SheetStoreSignals *events, const QString &file)
    : events(events), path(file), connection(newConnectionName())
{
}

SheetStoreContext::~SheetStoreContext() = default;

void SheetStoreContext::open()
{
    // Any state other than Closed returns at once.
    if (state != SheetStoreState::Closed)
        return;
    backend->open();
    if (state == SheetStoreState::OnDisk && firstOpenedOnDisk) {
        // The hook is moved out and cleared before it runs, so it runs only on the first open on
        // disk, even if it opens the store itself.
        const std::function<void()> first = std::move(firstOpenedOnDisk);
        firstOpenedOnDisk = nullptr;
        first();
    }
}

bool SheetStoreContext::change(const Work &work, Change kind)
{
    open();
    if (!backend->canTry())
        return false; // the server could not be reached: error says why
    bool done = false;
    {
        // The scope ends db and query before dropIfLost, which may close and remove this
        // connection while no copy of it is in use.
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        if (begin(db, kind)) {
            QSqlQuery query(db);
            if (work(query)) {
                query.finish();
                // When the commit fails, commit has already set error and rolled back.
                done = commit(db);
            } else {
                fail(db, query.lastError().text());
            }
        }
    }
    // A failed begin, work or commit each leads here, so a broken connection is reopened by the
    // next use.
    if (!done)
        dropIfLost();
    return done;
}

bool SheetStoreContext::renameLive(const QString &table, qint64 id, const QString &name,
                                   bool *found)
{
    *found = false;
    return change([&](QSqlQuery &query) {
        SheetSql::prepare(
            query,
            QStringLiteral("UPDATE %1 SET name = ? WHERE id = ? AND deleted = 0").arg(table));
        query.addBindValue(name);
        query.addBindValue(id);
        *found = query.exec() && query.numRowsAffected() > 0;
        return *found;
    });
}

bool SheetStoreContext::begin(QSqlDatabase &db, Change kind)
{
    QSqlQuery query(db);
    return backend->begin(query, kind);
}

bool SheetStoreContext::commit(QSqlDatabase &db)
{
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("COMMIT"))) {
        inTransaction = false;
        // Every commit marks the reads stale, since the data may now differ from what was read.
        readsStale = true;
        backend->committed();
        return true;
    }
    error = query.lastError().text();
    QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
    inTransaction = false;
    return false;
}

void SheetStoreContext::fail(QSqlDatabase &db, const QString &why)
{
    // A blank message keeps whatever error was set before, such as one the work set itself.
    if (!why.trimmed().isEmpty())
        error = why;
    // SQLite aborts the caller's unfinished reads along with the transaction.
    QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
    inTransaction = false;
}

bool SheetStoreContext::dropIfLost()
{
    return backend && backend->dropIfLost();
}

void SheetStoreContext::closeConnection()
{
    readsStale = true;
    if (!QSqlDatabase::contains(connection))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        // The prepared statements kept for this driver are forgotten before it closes.
        SheetSql::forgetPrepared(db.driver());
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

void SheetStoreContext::report(SheetStoreNotice kind, const QString &file)
{
    // Each notice kind has its own bit; kind 2, for example, uses bit 4.
    const int bit = 1 << static_cast<int>(kind);
    if (reported & bit)
        return;
    reported |= bit;
    Q_EMIT events->notice(kind, file);
}

void SheetStoreContext::forgetReport(SheetStoreNotice kind)
{
    // Clearing the bit lets the same kind be reported once more.
    reported &= ~(1 << static_cast<int>(kind));
}
