#pragma once

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

struct pg_result;

// One long read of a server's 计算书 on a connection and a thread of its
// own: a cursor over the whole statement, fetched a batch ahead of the one
// the program is turning into rows, so that the server's work and the
// program's overlap. Its snapshot is its own (a read-only transaction);
// the store's connection stays free for anything else meanwhile.
class SheetServerFeed
{
public:
    // conninfo: libpq's string for the server; password: typed, if any.
    SheetServerFeed(const QByteArray &conninfo, const QByteArray &password, const QByteArray &sql);
    ~SheetServerFeed();
    SheetServerFeed(const SheetServerFeed &) = delete;
    SheetServerFeed &operator=(const SheetServerFeed &) = delete;

    // The next batch of rows (the caller clears it), or null at the end or
    // on a failure, which error() then tells.
    pg_result *next();
    QString error() const;

private:
    void run(const QByteArray &conninfo, const QByteArray &password, const QByteArray &sql);
    // Waits for room in the queue; false when the reader is gone.
    bool hand(pg_result *batch);
    void finish(const QString &error);

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<pg_result *> m_batches;
    bool m_done = false;     // no more batches will come
    bool m_stopping = false; // the reader wants no more
    QString m_error;
    std::thread m_thread;
};
