#pragma once

#include "calculation.h"
#include "sheet/model/sheetitem.h"
#include "sheet/model/sheetrow.h"
#include "sheet/model/sheetsignature.h"
#include "sheet/store/core/sheetearlierfile.h"
#include "sheet/store/core/sheetstoresignals.h"
#include "sheet/store/core/sheetstoretypes.h"
#include "sheet/store/server/sheetserver.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>

class SheetServerBackend;
class SheetStoreCarryOver;
class SheetStoreOpening;
class SheetStoreProjects;
class SheetStoreReader;
class SheetStoreItems;
class SheetStoreSections;
class SheetStoreTransfer;
class SheetStoreWriter;
struct SheetStoreContext;
struct SheetTotal;

// The 计算书's storage: one SQLite file both programs share, every change its
// own committed transaction, so a killed program loses nothing it reported
// as kept and several running copies of either program can add to the same
// file.
// Opening, inspecting, creating and moving a damaged file aside happen under
// a lock file beside the store, one running copy at a time. Every item
// belongs to a project (工程). A calculation that cannot be written waits in
// memory, in order, until it can. When the file cannot be used at all the
// store still works, in memory only, and says so once.
//
// The store is a front over its parts, each in a class of its own. The parts
// every store has (core/: projects, 部位, items, reading, writing, copying)
// share a SheetStoreContext and ask its SheetBackend for what one kind of
// store does its own way: the SQLite file (sqlite/: opening, schema,
// recovery, carry-over) or the server (server/). Only this front knows both.
class SheetStore : public SheetStoreSignals
{
    Q_OBJECT

public:
    using State = SheetStoreState;
    using Notice = SheetStoreNotice;
    using ReadCheck = SheetReadCheck;
    using RowDetail = SheetRowDetail;
    using CopyReport = SheetCopyReport;

    static constexpr int SchemaVersion = SheetSchemaVersion;

    // An empty path stands for defaultPath(), looked up when first opened.
    explicit SheetStore(const QString &path = QString(), QObject *parent = nullptr);
    // The 计算书 on a PostgreSQL server instead of the SQLite file. It works
    // the same; what differs is told by the states and notices: a server
    // that cannot be reached leaves the store Closed (reads are empty, new
    // calculations wait in memory) and each use tries it again, at most once
    // a second; a role that may only read opens it as ReadOnlyFolder.
    explicit SheetStore(const SheetServer &server, QObject *parent = nullptr);
    ~SheetStore() override;

    // calcsheet.sqlite in the data folder both programs share; needs the
    // application name set. Opened on disk the first time, it carries in
    // what each program's own file of an earlier version holds that it has
    // not yet (CarriedIn tells what).
    static QString defaultPath();
    // The name of a store's lock file and of the copy kept before a migration.
    static QString lockPath(const QString &path);
    static QString migrationBackupPath(const QString &path, int fromVersion = 1);
    // For tests: decides whether new files can be made in a folder (as root,
    // permissions do not say). Null restores the real check.
    static void setFolderCheckForTesting(std::function<bool(const QString &folder)> check);

    // The file, or the server as the user named it.
    QString path() const;
    bool isServer() const;
    SheetServer server() const;
    // The server asked for a password (ServerUnreachable): the next open()
    // gives this one. Kept in memory only, never written or logged.
    bool serverNeedsPassword() const;
    void setServerPassword(const QString &password);
    State state() const;
    bool isMemoryOnly() const { return state() == State::MemoryOnly; }
    QString movedAsidePath() const;
    // The copy of an older file kept before it was migrated; empty otherwise.
    QString migrationCopyPath() const;
    QString lastError() const;
    // The items saved from a damaged file into the fresh one (MovedAside), or
    // read from it (isPartial()), and their rows; 0 otherwise. Items and
    // rows of deleted projects, or deleted rows, are not counted.
    int salvagedCount() const;
    int salvagedRowCount() const;
    // The damaged file's list of deleted rows could not be read whole: rows
    // deleted there may be shown again.
    bool salvageMayShowDeleted() const;
    // Carrying a damaged file over can take a while: in the background, the
    // store is CarryingOver until carryOverFinished(); else open() waits.
    void setCarryOverInBackground(bool background);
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
    bool isPartial() const;
    // What the opening carried in from the earlier files (CarriedIn).
    SheetCarryInReport carriedIn() const;
    // For a reader of the shared file that only reads (the command line):
    // opens it to carry the earlier files in first, where there are any.
    static SheetCarryInReport carryInEarlierFiles();
    // For tests: called at each step of carrying an earlier file in
    // ("copied Pilecalc", "read Pilecalc", "carried Pilecalc"). Null removes it.
    static void setCarryInStepForTesting(std::function<void(const QString &step)> step);

    // Opens, creates, migrates or replaces a damaged file; falls back to
    // memory. Does nothing once open.
    void open();
    // Opens an existing file for reading only: never creates, repairs, migrates
    // or moves anything. A missing file is an empty 计算书; a damaged one
    // offers what can be read (isPartial()).
    bool openForReading(QString *error, ReadCheck check = ReadCheck::Whole);

    // Keeps a calculation in the current project unless it repeats the one this
    // store just kept. True when a new item was committed; a calculation that
    // could not be written waits (pendingCount()) and is written later.
    bool append(const Calculation &calculation);
    // Calculations waiting to be written, oldest first.
    int pendingCount() const;
    QString pendingReason() const;
    // Writes what waits, in order; true when nothing waits afterwards.
    bool retryPending();

    // The items of every project oldest first, each with its results not deleted.
    QVector<SheetItem> items() const;
    // Rows of one project (the current one without an argument), numbered 1..
    // by item within that project, as the command line and the exports do.
    QVector<SheetRow> rows() const;
    QVector<SheetRow> rows(qint64 projectId) const;
    // A slice for loading a large sheet without freezing: up to itemLimit
    // items after the item whose order key is afterOrder (SheetRow::order; 0 for
    // the first), numbered from firstItemNumber.
    QVector<SheetRow> rows(qint64 projectId, qint64 afterOrder, int itemLimit, int firstItemNumber,
                           RowDetail detail = RowDetail::Full) const;

    // Deleting marks the rows with a new batch number, which restore() takes
    // back (a project's batch too); 0 when nothing was deleted or it failed.
    qint64 remove(const QVector<qint64> &resultIds);
    // Hides exactly the rows named (the ones the window shows).
    qint64 clear(const QVector<qint64> &resultIds);
    // Every row of the current project.
    qint64 clear();
    bool restore(qint64 batch);
    // basedOn: the item's version the editor was opened on (a server's;
    // 0: as this copy read it last).
    bool setRemark(qint64 resultId, const QString &remark, qint64 basedOn = 0);

    // Why a read since the store was opened stopped before its end (empty
    // when none did), and whether that was damage to the file.
    QString readFailure() const;
    bool readFoundDamage() const;
    // Reads that stopped before their end since the store was opened, and
    // why the latest did: a reader compares the count before and after its
    // read to learn of a failure of its own.
    int readFailureCount() const;
    QString lastReadFailure() const;

    // True when another connection committed since the last call; cheap.
    bool changedElsewhere();

    // Projects oldest first; deleted ones are not listed.
    QVector<SheetProject> projects() const;
    // The same without itemCount (left 0): counting visits every item.
    QVector<SheetProject> projects(bool withCounts) const;
    // Where this running copy's new calculations go. Each copy has its own;
    // the store keeps the last one chosen, for the next start only. There is
    // always one once the store is open (0 before, like every read).
    qint64 currentProject() const;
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
    // The rows of a project shown, counted by the store itself: what an
    // export, a print or a copy of the whole must hold. -1 when it cannot say.
    int shownRowCount(qint64 projectId) const;

    // 部位: a project's ordered list, this copy's current one (new
    // calculations go there), and changes to it. See SheetStoreSections.
    QVector<SheetSection> sections(qint64 projectId) const;
    // Whether a project has more than its first, unnamed 部位: then the
    // window and the title bar name them.
    bool hasNamedSections(qint64 projectId) const;
    qint64 currentSection() const;
    QString currentSectionName() const;
    bool setCurrentSection(qint64 id);
    qint64 createSection(qint64 projectId, const QString &name, qint64 afterId = 0);
    bool renameSection(qint64 id, const QString &name);
    bool moveSection(qint64 id, int index);
    qint64 removeSection(qint64 id); // a batch for restore()

    // Kept items changed in place, moved, copied and put back; a typed line
    // or a copy added to a 部位. See SheetStoreItems.
    // expected: what a change must find; an undo says what it left, an
    // editor the version it was opened on (SheetExpectation).
    SheetItem item(qint64 itemId) const;
    // The calculation as kept, with its deleted rows, each at its position:
    // what an undone edit of it puts back.
    Calculation keptCalculation(qint64 itemId) const;
    // The item's version as this copy read it last (0 in a file).
    qint64 seenVersion(qint64 itemId) const;
    bool setItemRemark(qint64 itemId, const QString &remark, const SheetExpectation &expected = {});
    bool replaceItem(qint64 itemId, const Calculation &calculation,
                     const SheetExpectation &expected = {});
    QVector<SheetPlace> places(const QVector<qint64> &itemIds) const;
    bool moveItems(const QVector<qint64> &itemIds, qint64 sectionId, qint64 beforeItemId = 0,
                   const SheetExpectation &expected = {});
    bool restorePlaces(const QVector<SheetPlace> &places, const SheetExpectation &expected = {});
    QVector<qint64> copyItems(const QVector<qint64> &itemIds, qint64 sectionId);
    qint64 addItem(const Calculation &calculation, qint64 sectionId,
                   const QString &remark = QString());
    QVector<qint64> resultIds(const QVector<qint64> &itemIds) const;

    // 自动记入: whether each calculation is kept as it is made (the default),
    // or only when the user asks; kept in the 计算书, so per program.
    bool autoRecord() const;
    bool setAutoRecord(bool on);

    // The printed document's signature block, per project. A project without
    // its own has the 编制人 and 审核人 an older version kept for every one.
    SheetSignature signature(qint64 projectId) const;
    bool setSignature(qint64 projectId, const SheetSignature &signature);

    // A setting of this program's (the window's size, the export's folder,
    // 自动记入 …), kept apart from the other program's in the one 计算书;
    // one both kept before they were apart is read until this one sets its
    // own. On a server each user has his own.
    QByteArray setting(const QString &key) const;
    bool setSetting(const QString &key, const QByteArray &value);

    // Copies a project of another store (SQLite or a server) into this one,
    // whole and in one transaction: its 部位 in order, its items with their
    // rows shown, 备注 and signature block. A project of that name here
    // already is refused. The counts, or lastError(), tell what was done.
    CopyReport copyProjectFrom(SheetStore &source, const QString &name);

private:
    friend class SheetEarlierFiles;
    enum class Sharing
    {
        Personal, // one user's own on a server
        Shared
    };
    static QString programsKey(const QString &key);
    QByteArray meta(const QString &key, Sharing sharing) const;
    bool keepsSettingsHere() const;
    bool setMeta(const QString &key, const QByteArray &value, Sharing sharing);

    const std::unique_ptr<SheetStoreContext> m_context;
    const std::unique_ptr<SheetStoreCarryOver> m_carryOver;
    const std::unique_ptr<SheetStoreOpening> m_opening;
    const std::unique_ptr<SheetStoreReader> m_reader;
    const std::unique_ptr<SheetStoreWriter> m_writer;
    const std::unique_ptr<SheetStoreProjects> m_projects;
    const std::unique_ptr<SheetStoreSections> m_sections;
    const std::unique_ptr<SheetStoreItems> m_items;
    const std::unique_ptr<SheetStoreTransfer> m_transfer;
    SheetServerBackend *m_server = nullptr; // the context's backend, on a server
    SheetCarryInReport m_carriedIn;
};
