#pragma once

#include "calculation.h"
#include "sheetitem.h"
#include "sheetrow.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>

class QSqlDatabase;
class QSqlQuery;
class QTemporaryDir;
class QThread;
class SheetLock;
struct SheetTotal;

// The 计算书's storage: one SQLite file per program, every change its own
// committed transaction, so a killed program loses nothing it reported as
// kept and several running copies of a program can add to the same file.
// Opening, inspecting, creating and moving a damaged file aside happen under
// a lock file beside the store, one running copy at a time. Every item
// belongs to a project (工程). A calculation that cannot be written waits in
// memory, in order, until it can. When the file cannot be used at all the
// store still works, in memory only, and says so once.
class SheetStore : public QObject
{
    Q_OBJECT

public:
    enum class State
    {
        Closed,
        OnDisk,
        ReadOnly,       // openForReading(): the command line
        MemoryOnly,     // no usable file: everything in memory
        ReadOnlyFolder, // the file is read, new calculations wait in memory
        CarryingOver,   // a damaged file's rows are being carried into a fresh
                        // one; new calculations wait in memory meanwhile
    };
    enum class Notice
    {
        MovedAside,   // the file was damaged; path: where it was moved to
        NewerVersion, // a newer program's file, left alone; path: the file
        Unavailable,  // no file could be opened or created; path: the file
        WriteFailed,  // a calculation could not be kept yet; path: the file
        ReadOnly      // the folder cannot be written: new items wait in memory
    };
    Q_ENUM(Notice)

    static constexpr int SchemaVersion = 3;

    // An empty path stands for defaultPath(), looked up when first opened.
    explicit SheetStore(const QString &path = QString(), QObject *parent = nullptr);
    ~SheetStore() override;

    // calcsheet.sqlite in the program's data folder; needs the application name set.
    static QString defaultPath();
    // The name of a store's lock file and of the copy kept before a migration.
    static QString lockPath(const QString &path);
    static QString migrationBackupPath(const QString &path, int fromVersion = 1);
    // For tests: decides whether new files can be made in a folder (as root,
    // permissions do not say). Null restores the real check.
    static void setFolderCheckForTesting(std::function<bool(const QString &folder)> check);

    QString path() const { return m_path; }
    State state() const { return m_state; }
    bool isMemoryOnly() const { return m_state == State::MemoryOnly; }
    QString movedAsidePath() const { return m_movedAside; }
    // The copy of an older file kept before it was migrated; empty otherwise.
    QString migrationCopyPath() const { return m_migrationCopy; }
    QString lastError() const { return m_error; }
    // The items saved from a damaged file into the fresh one (MovedAside), or
    // read from it (isPartial()), and their rows; 0 otherwise. Items and
    // rows of deleted projects, or deleted rows, are not counted.
    int salvagedCount() const { return m_salvaged; }
    int salvagedRowCount() const { return m_salvagedRows; }
    // The damaged file's list of deleted rows could not be read whole: rows
    // deleted there may be shown again.
    bool salvageMayShowDeleted() const { return m_deletionsUnread; }
    // Carrying a damaged file over can take a while: in the background, the
    // store is CarryingOver until carryOverFinished(); else open() waits.
    void setCarryOverInBackground(bool background) { m_background = background; }
    // The fresh file is built under this name and takes the store's place
    // only when whole; the marker says the exchange has begun, and where the
    // damaged file goes, so a later start can complete it.
    static QString carryOverPath(const QString &path);
    static QString carryOverMarkerPath(const QString &path);
    // For tests: called at each step of putting a carried-over file in
    // place ("built", "marked", "moved aside", "in place"), so that a test
    // process can be killed exactly there. Null removes it.
    static void setCarryOverStepForTesting(std::function<void(const QString &step)> step);
    // After openForReading(): the file is damaged and only its readable rows
    // are offered; lastError() names the damage.
    bool isPartial() const { return m_partial; }

    // Opens, creates, migrates or replaces a damaged file; falls back to
    // memory. Does nothing once open.
    void open();
    // How openForReading() looks at a file first: every page (a large file
    // takes a while), or its header, size and tables only, leaving damage
    // elsewhere to be found by the reads (readFoundDamage()).
    enum class ReadCheck
    {
        Whole,
        Light
    };
    // Opens an existing file for reading only: never creates, repairs, migrates
    // or moves anything. A missing file is an empty 计算书; a damaged one
    // offers what can be read (isPartial()).
    bool openForReading(QString *error, ReadCheck check = ReadCheck::Whole);

    // Keeps a calculation in the current project unless it repeats the one this
    // store just kept. True when a new item was committed; a calculation that
    // could not be written waits (pendingCount()) and is written later.
    bool append(const Calculation &calculation);
    // Calculations waiting to be written, oldest first.
    int pendingCount() const { return int(m_pending.size()); }
    QString pendingReason() const { return m_pendingReason; }
    // Writes what waits, in order; true when nothing waits afterwards.
    bool retryPending();

    // The items of every project oldest first, each with its results not deleted.
    QVector<SheetItem> items() const;
    // Rows of one project (the current one without an argument), numbered 1..
    // by item within that project, as the command line and the exports do.
    QVector<SheetRow> rows() const;
    QVector<SheetRow> rows(qint64 projectId) const;
    // What a row carries: everything, or what an export writes (without the
    // inputs, the time and the symbolic formula, which only the window shows).
    enum class RowDetail
    {
        Full,
        Export
    };
    // A slice for loading a large sheet without freezing: up to itemLimit
    // items with id > afterItemId, numbered from firstItemNumber.
    QVector<SheetRow> rows(qint64 projectId, qint64 afterItemId, int itemLimit, int firstItemNumber,
                           RowDetail detail = RowDetail::Full) const;

    // Deleting marks the rows with a new batch number, which restore() takes
    // back (a project's batch too); 0 when nothing was deleted or it failed.
    qint64 remove(const QVector<qint64> &resultIds);
    // Hides exactly the rows named (the ones the window shows).
    qint64 clear(const QVector<qint64> &resultIds);
    // Every row of the current project.
    qint64 clear();
    bool restore(qint64 batch);
    bool setRemark(qint64 resultId, const QString &remark);

    // Why a read since the store was opened stopped before its end (empty
    // when none did), and whether that was damage to the file.
    QString readFailure() const { return m_readFailure; }
    bool readFoundDamage() const { return m_readDamaged; }
    // Reads that stopped before their end since the store was opened, and
    // why the latest did: a reader compares the count before and after its
    // read to learn of a failure of its own.
    int readFailureCount() const { return m_readFailures; }
    QString lastReadFailure() const { return m_lastReadFailure; }

    // True when another connection committed since the last call; cheap.
    bool changedElsewhere();

    // Projects oldest first; deleted ones are not listed.
    QVector<SheetProject> projects() const;
    // The same without itemCount (left 0): counting visits every item.
    QVector<SheetProject> projects(bool withCounts) const;
    // Where this running copy's new calculations go. Each copy has its own;
    // the store keeps the last one chosen, for the next start only. There is
    // always one once the store is open (0 before, like every read).
    qint64 currentProject() const { return m_current; }
    QString currentProjectName() const;
    bool setCurrentProject(qint64 id);
    qint64 projectId(const QString &name) const; // 0 when there is none of that name
    qint64 createProject(const QString &name);   // 0 when empty or taken (lastError says)
    bool renameProject(qint64 id, const QString &name);
    // Hides the project and its rows under a new batch that restore() takes
    // back; if it was current, another becomes current.
    qint64 removeProject(qint64 id);
    // When another copy deleted the current project, another becomes current
    // (currentProjectChanged()); true when it is still there.
    bool keepCurrentProjectLive();
    // The 汇总 of a project as sheetTotals(rows(projectId)) gives it, added
    // up from one narrow read instead of every row.
    QVector<SheetTotal> totals(qint64 projectId) const;
    // The items of a project, shown or deleted: a bound for the rows to come,
    // read from an index alone.
    int itemCount(qint64 projectId) const;

    // Names for the printed document's signature block.
    QString preparer() const; // 编制人
    bool setPreparer(const QString &name);
    QString checker() const; // 审核人
    bool setChecker(const QString &name);

    QByteArray setting(const QString &key) const;
    bool setSetting(const QString &key, const QByteArray &value);

Q_SIGNALS:
    void itemAdded(const SheetItem &item); // items of the current project only
    // A calculation was written to the file (now or after waiting), into
    // the project named.
    void itemRecorded(const QString &projectName);
    void itemsChanged(); // rows deleted or restored
    void remarkChanged(qint64 resultId, const QString &remark);
    void notice(SheetStore::Notice kind, const QString &path);
    void projectsChanged();
    void currentProjectChanged();
    void pendingChanged(int count);
    void carryOverStarted();
    void carryOverFinished();

private:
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
    };
    struct ReadScope
    {
        qint64 projectId = 0; // 0: every project
        qint64 afterItemId = 0;
        int itemLimit = -1; // -1: no limit
        bool exactTimes = false;
        RowDetail detail = RowDetail::Full;
    };
    using ItemVisit = std::function<void(const SheetItem &)>;
    using ResultVisit = std::function<void(const SheetResult &)>;
    using Work = std::function<bool(QSqlQuery &)>;

    // opening (sheetstoreopen.cpp, sheetstorerecovery.cpp)
    void openInReadOnlyFolder();
    void reopenIfWritable();
    void settle(Outcome outcome, State ready);
    Outcome inspect(const QString &path, ReadCheck check = ReadCheck::Whole);
    Outcome openReading(QSqlDatabase &db, const QString &path, bool withLog = true);
    Outcome openConnection(const QString &path, bool readOnly);
    void openMemory(Notice why);
    QString asideName(const QString &path) const;
    void salvage(const QString &damagedPath);
    // carrying a damaged file over (sheetstorecarryover.cpp)
    struct CarryOver;
    void carryOver(std::unique_ptr<SheetLock> lock);
    static CarryOver buildFresh(const QString &damagedPath, const QString &freshPath);
    void finishCarryOver(const CarryOver &built);
    void finishInterruptedCarryOver();
    static void removeCarryOverLeftovers(const QString &path);
    // schema (sheetstoreschema.cpp)
    Outcome inspectOpen(QSqlDatabase &db, ReadCheck check = ReadCheck::Whole);
    int readVersion(QSqlDatabase &db, Outcome *outcome);
    Outcome prepareSchema(QSqlDatabase &db);
    bool keepMigrationCopy(QSqlDatabase &db, int version);
    // transactions (sheetstore.cpp)
    bool change(const Work &work);
    bool begin(QSqlDatabase &db);
    bool commit(QSqlDatabase &db);
    void fail(QSqlDatabase &db, const QString &error);
    void closeConnection();
    void report(Notice kind, const QString &path);
    void forgetReport(Notice kind);
    // reading (sheetstoreread.cpp)
    // SQL that holds for a result aliased r while it is shown (not deleted).
    QString shownResult() const;
    void readShown(const ReadScope &scope, const ItemVisit &item, const ResultVisit &result) const;
    // writing (sheetstorewrite.cpp)
    bool writePending(int countBefore);
    bool writeItem(const Pending &waiting, SheetItem *item);
    qint64 markDeleted(const std::function<bool(QSqlQuery &, qint64, int *)> &hide);
    static qint64 nextBatch(QSqlQuery &query);
    static int hideProjectRows(QSqlQuery &query, qint64 project, qint64 batch);
    // projects (sheetstoreprojects.cpp)
    bool nameUsable(const QString &name, qint64 self);
    static qint64 liveProject(QSqlQuery &query, qint64 wanted);
    static bool writeCurrent(QSqlQuery &query, qint64 id);
    // The current project as the file keeps it for the next start.
    qint64 keptCurrentProject() const;
    void takeCurrentProject(qint64 id);
    void forgetLast() { m_hasLast = false; }
    static bool restoreProjects(QSqlQuery &query, qint64 batch, int *restored);

    QString m_path;
    QString m_connection;
    QString m_movedAside;
    QString m_migrationCopy;
    QString m_error;
    QString m_pendingReason;
    State m_state = State::Closed;
    int m_schema = SchemaVersion;
    qint64 m_dataVersion = -1;
    qint64 m_current = 0;
    // The last calculation kept and its project: the same pressed again in
    // the same project adds nothing.
    Calculation m_last;
    qint64 m_lastProject = 0;
    bool m_hasLast = false;
    bool m_partial = false;
    bool m_background = false;
    bool m_deletionsUnread = false;
    int m_salvaged = 0;
    int m_salvagedRows = 0;
    std::unique_ptr<SheetLock> m_carryLock;
    QThread *m_carryThread = nullptr;
    int m_reported = 0;
    QVector<Pending> m_pending;
    // A file whose log could not be read in place (a read-only folder) is
    // read from this copy; kept while the store may read it.
    std::shared_ptr<QTemporaryDir> m_readCopy;
    QString m_readCopyOf;
    mutable QString m_readFailure;
    mutable bool m_readDamaged = false;
    mutable QString m_lastReadFailure;
    mutable int m_readFailures = 0;
};
