/*
 * A producer thread opens its own libpq connection, declares a cursor inside a read-only
 * repeatable-read transaction and fetches batches into a queue that next() drains on the caller's
 * thread. One mutex and condition variable guard the queue and the done and stopping flags: the
 * producer waits while the queue is full, the reader while it is empty, and each notifies after
 * changing it.
 */
#include "sheet/store/server/sheetserverfeed.h"

#include "sheet/store/server/pqlibrary.h"

namespace {

// Rows a batch holds, and batches fetched ahead of the reader.
const char FetchSql[] = "FETCH FORWARD 10000 FROM calcsheet_feed";
// Two queued batches of 10000 rows, plus one the thread holds while it waits in hand().
const size_t BatchesAhead = 2;

QString messageOf(const PqLibrary *pq, PGconn *connection)
{
    return QString::fromUtf8(pq->errorMessage(connection)).trimmed();
}

} // namespace

// The thread starts here; m_thread is declared last, so the mutex, queue and flags it touches
// already exist.
SheetServerFeed::SheetServerFeed(const QByteArray &conninfo, const QByteArray &password,
                                 const QByteArray &sql)
    : m_thread(&SheetServerFeed::run, this, conninfo, password, sql)
{
}

SheetServerFeed::~SheetServerFeed()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // A hand() waiting for room wakes on this flag and drops its batch, so the join below
        // cannot block on a full queue.
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
    for (pg_result *batch : m_batches)
        PqLibrary::instance()->clear(batch);
}

pg_result *SheetServerFeed::next()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_batches.empty() || m_done; });
    // Empty here only once m_done is set, at the end or on a failure.
    if (m_batches.empty())
        return nullptr;
    pg_result *batch = m_batches.front();
    m_batches.pop_front();
    lock.unlock();
    m_changed.notify_all();
    return batch;
}

QString SheetServerFeed::error() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_error;
}

void SheetServerFeed::run(const QByteArray &conninfo, const QByteArray &password,
                          const QByteArray &sql)
{
    const PqLibrary *pq = PqLibrary::instance();
    if (!pq) {
        finish(QStringLiteral("libpq cannot be loaded"));
        return;
    }
    // The string is read as libpq reads the store's own; the password goes
    // beside it, never into it.
    const char *const keywords[] = {"dbname", password.isEmpty() ? nullptr : "password", nullptr};
    const char *const values[] = {conninfo.constData(), password.constData(), nullptr};
    PGconn *connection = pq->connectdbParams(keywords, values, 1);
    if (pq->status(connection) != CONNECTION_OK) {
        finish(messageOf(pq, connection));
        pq->finish(connection);
        return;
    }
    // Planned for all its rows, as a whole read wants, not for the first few.
    const QByteArray declare = "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY;"
                               " SET LOCAL cursor_tuple_fraction = 1;"
                               " DECLARE calcsheet_feed NO SCROLL CURSOR FOR " +
                               sql;
    PGresult *begun = pq->exec(connection, declare.constData());
    const bool declared = pq->resultStatus(begun) == PGRES_COMMAND_OK;
    pq->clear(begun);
    // A batch that cannot be fetched is a failure, never taken for the end.
    QString error = declared ? QString() : messageOf(pq, connection);
    for (bool more = declared; more;) {
        PGresult *batch = pq->exec(connection, FetchSql);
        if (pq->resultStatus(batch) != PGRES_TUPLES_OK) {
            error = messageOf(pq, connection);
            pq->clear(batch);
            break;
        }
        more = pq->ntuples(batch) > 0;
        if (!more)
            pq->clear(batch);
        else
            more = hand(batch); // false: the reader is gone, nothing failed
    }
    // Reached on every path once connected, so the transaction ends and the connection closes even
    // after a failed fetch or a departed reader.
    pq->clear(pq->exec(connection, "COMMIT"));
    pq->finish(connection);
    finish(error);
}

bool SheetServerFeed::hand(pg_result *batch)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_batches.size() < BatchesAhead || m_stopping; });
    if (m_stopping) {
        lock.unlock();
        PqLibrary::instance()->clear(batch);
        return false;
    }
    m_batches.push_back(batch);
    lock.unlock();
    m_changed.notify_all();
    return true;
}

void SheetServerFeed::finish(const QString &error)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_done = true;
        m_error = error;
    }
    m_changed.notify_all();
}
