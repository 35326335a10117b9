#pragma once

#include "calculation.h"
#include "sheet/store/sheetbackend.h"
#include "sheet/store/sheetserver.h"
#include "sheet/store/sheetstore.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>

class QSqlDatabase;
class QSqlQuery;
class QTemporaryDir;
class SheetStoreCarryOver;
class SheetStoreProjects;
class SheetStoreReader;
class SheetStoreItems;
class SheetStoreRecovery;
class SheetStoreSchema;
class SheetStoreWriter;

// What the parts of one store share: the connection and the file's state,
// the current project, the calculations waiting to be written, the reads
// that failed; and the transaction every change runs in. Each part keeps a
// reference to it and reaches the others, and the store's signals, through it.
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

    SheetStoreContext(SheetStore *owner, const QString &file);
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
    // A read that stopped before its end: counted, the first kept for the
    // command line.
    void noteReadFailure(const QString &why, bool damaged);
    // A server connection found broken is closed, so that the next use opens
    // it again; true when it was.
    bool dropIfLost();
    // Each kind of notice is told once until forgotten.
    void report(SheetStore::Notice kind, const QString &file);
    void forgetReport(SheetStore::Notice kind);
    int pendingCount() const { return int(pending.size()); }

    SheetStore *const store;
    // The kind of store: the SQLite file or the server.
    std::unique_ptr<SheetBackend> backend;
    SheetStoreCarryOver *carryOver = nullptr;
    SheetStoreRecovery *recovery = nullptr;
    SheetStoreSchema *schema = nullptr;
    SheetStoreReader *reader = nullptr;
    SheetStoreWriter *writer = nullptr;
    SheetStoreProjects *projects = nullptr;
    SheetStoreItems *items = nullptr;

    QString path;
    // Valid: the store is this server's, not the SQLite file at path.
    SheetServer server;
    // Typed when the server asked for one; never written anywhere.
    bool needsPassword = false; // the server asked for one that was not given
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
    SheetStore::State state = SheetStore::State::Closed;
    int schemaVersion = SheetStore::SchemaVersion; // of the file as it is read
    int serverVersion = 0;                         // of a server's tables
    qint64 dataVersion = -1;
    qint64 current = 0;
    // The 部位 chosen in this copy; new calculations go there while it is
    // in the current project.
    qint64 currentSection = 0;
    // The last calculation kept and its project: the same pressed again in
    // the same project adds nothing.
    Calculation last;
    qint64 lastProject = 0;
    bool hasLast = false;
    bool partial = false;
    bool background = false;
    bool deletionsUnread = false;
    int salvaged = 0;
    int salvagedRows = 0;
    int reported = 0;
    QVector<Pending> pending;
    // A file whose log could not be read in place (a read-only folder) is
    // read from this copy; kept while the store may read it.
    std::shared_ptr<QTemporaryDir> readCopy;
    QString readCopyOf;
    QString readFailure;
    bool readDamaged = false;
    QString lastReadFailure;
    int readFailures = 0;
};
