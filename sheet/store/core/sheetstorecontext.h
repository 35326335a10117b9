#pragma once

#include "calculation.h"
#include "sheet/store/core/sheetbackend.h"
#include "sheet/store/core/sheetstoremarks.h"
#include "sheet/store/core/sheetstoresignals.h"
#include "sheet/store/core/sheetstoretypes.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>

class QSqlDatabase;
class QSqlQuery;
class QTemporaryDir;
class SheetStoreProjects;
class SheetStoreReader;
class SheetStoreItems;
class SheetStoreWriter;

// What the parts of one store share: the connection and the file's state,
// the current project, the calculations waiting to be written, the reads
// that failed; and the transaction every change runs in. Each part keeps a
// reference to it and reaches the others, and the store's signals, through
// it; what only one kind of store needs is that kind's own.
struct SheetStoreContext
{
    enum class Outcome
    {
        Ready,
        Damaged,
        Newer,
        Failed
    };
    struct Pending
    {
        Calculation calculation;
        QDateTime created;
        qint64 projectId = 0;
        qint64 sectionId = 0; // 0: the project's current 部位 when written
        // Names the item on a server, so that one whose commit was cut off
        // with the connection is not written twice.
        QString token;
    };
    using Work = std::function<bool(QSqlQuery &)>;
    using Change = SheetChange;

    SheetStoreContext(SheetStoreSignals *events, const QString &file);
    ~SheetStoreContext();

    // Opens a closed store through its kind.
    void open();
    // One transaction around a change; a failure rolls it back and is kept
    // in error.
    bool change(const Work &work, Change kind = Change::Shared);
    // Names the live row id of a table (a project, a 部位) anew, in one
    // change kept only when there is such a row; *found says whether there was.
    bool renameLive(const QString &table, qint64 id, const QString &name, bool *found);
    bool begin(QSqlDatabase &db, Change kind = Change::Shared);
    bool commit(QSqlDatabase &db);
    void fail(QSqlDatabase &db, const QString &why);
    void closeConnection();
    // A server connection found broken is closed, so that the next use opens
    // it again; true when it was.
    bool dropIfLost();
    // Each kind of notice is told once until forgotten.
    void report(SheetStoreNotice kind, const QString &file);
    void forgetReport(SheetStoreNotice kind);
    int pendingCount() const { return int(pending.size()); }

    // Run once, the first time the store is opened on disk.
    std::function<void()> firstOpenedOnDisk;

    // The store, as what it tells; also the context of its connections.
    SheetStoreSignals *const events;
    // The kind of store: the SQLite file or the server.
    std::unique_ptr<SheetBackend> backend;
    SheetStoreReader *reader = nullptr;
    SheetStoreWriter *writer = nullptr;
    SheetStoreProjects *projects = nullptr;
    SheetStoreItems *items = nullptr;

    QString path; // the file, or the server as the user named it
    // The revision this change's transaction took; see begin().
    qint64 changeRevision = 0;
    bool inTransaction = false;
    // A read continued across slices on the server reads again from here:
    // this copy changed something, or the connection was opened anew.
    bool readsStale = false;

    // The version of each item as this copy last read it from a server: a
    // change to an item someone else changed since is refused.
    QHash<qint64, qint64> seenVersions;
    const QString connection;
    QString movedAside;
    QString migrationCopy;
    QString error;
    QString pendingReason;
    SheetStoreState state = SheetStoreState::Closed;
    int schemaVersion = SheetSchemaVersion; // of the tables as they are read
    qint64 dataVersion = -1;
    qint64 current = 0;
    // The 部位 chosen in this copy; new calculations go there while it is
    // in the current project.
    qint64 currentSection = 0;
    SheetLastKept last;
    bool partial = false;
    bool background = false;
    SheetSalvage salvage; // from a damaged file into this one
    int reported = 0;
    QVector<Pending> pending;
    SheetReadCopy readCopy;
    SheetReadFailures readFailures;
};
