#pragma once

#include "sheet/store/core/sheetreadscope.h"
#include "sheet/store/core/sheetrowcursor.h"

#include <memory>

class QSqlDatabase;
class QSqlQuery;

// What a change touches: what everyone sees, or one person's own settings
// and choices, which on a server neither wait for other writers nor tell the
// other copies.
enum class SheetChange
{
    Shared,
    Personal
};

// What one kind of store does its own way: the SQLite file, or the PostgreSQL
// server. The store's parts ask it instead of asking which kind they are on.
class SheetBackend
{
public:
    using Change = SheetChange;
    using ReadScope = SheetReadScope;
    using ItemVisit = SheetItemVisit;
    using ResultVisit = SheetResultVisit;

    virtual ~SheetBackend() = default;

    // Opening a closed store, for writing or for reading only.
    virtual void open() = 0;
    virtual bool openForReading(QString *error, SheetReadCheck check) = 0;
    // A store opened for reading only because it could not be written may
    // be writable now (a folder remounted); a role that may only read stays so.
    virtual void reopenIfWritable() = 0;
    // The next open() tries at once (a password was typed).
    virtual void tryNow() = 0;
    // False while a change cannot even be tried (a server not reached).
    virtual bool canTry() const = 0;

    // How a writer takes its turn, one at a time, at the start of a change's
    // transaction; and what follows its commit.
    virtual bool begin(QSqlQuery &query, Change kind) = 0;
    virtual void committed() = 0;
    // A connection found broken is closed, so that the next use opens it
    // again; true when it was.
    virtual bool dropIfLost() = 0;
    // The rows of a statement with named parameters (":project"), on this
    // kind of store's connection; not valid (every step ends at once) when
    // the statement does not compile.
    virtual std::unique_ptr<SheetRowCursor> cursor(const QSqlDatabase &db,
                                                   const QString &sql) const = 0;
    // A number that any copy's commit changes.
    virtual QString changeCounterSql() const = 0;

    // The items and rows shown, in order (see SheetStoreReader).
    virtual void readShown(const ReadScope &scope, const ItemVisit &item,
                           const ResultVisit &result) = 0;

    // Items carry a version that each change moves on, so that an editor
    // opened before someone else's change is refused.
    virtual bool keepsVersions() const = 0;
    // Names a calculation waiting to be written, so that one whose commit was
    // cut off with the connection is not written twice; empty where no commit
    // can be cut off unseen.
    virtual QString pendingToken() const = 0;
    // Why this copy can only read, for the user.
    virtual QString readOnlyReason() const = 0;
    // A role that may only read: it keeps its own settings on this computer.
    virtual bool isViewer() const = 0;
};
