/*
 * Keeps typed passwords in a process-wide map keyed by each server's libpq connection string, so
 * texts giving the same parameters share one entry; each call holds the one mutex.
 */
#include "sheet/store/server/sheetpasswords.h"

#include "sheet/store/server/sheetserver.h"

#include <QHash>
#include <QMutex>

namespace {

// Stores open on other threads (an export) may ask at once.
QMutex s_lock;

QHash<QString, QString> &passwords()
{
    // Built on first use, so the order in which statics are initialised does not matter.
    static QHash<QString, QString> kept;
    return kept;
}

} // namespace

QString SheetPasswords::of(const SheetServer &server)
{
    const QMutexLocker locker(&s_lock);
    return passwords().value(server.connectionString());
}

void SheetPasswords::keep(const SheetServer &server, const QString &password)
{
    const QMutexLocker locker(&s_lock);
    passwords().insert(server.connectionString(), password);
}

void SheetPasswords::forget(const SheetServer &server)
{
    const QMutexLocker locker(&s_lock);
    passwords().remove(server.connectionString());
}
