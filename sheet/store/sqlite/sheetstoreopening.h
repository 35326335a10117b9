#pragma once

#include "sheet/store/core/sheetstorecontext.h"
#include "sheet/store/sqlite/sheetstoreconnection.h"

#include <functional>

class QSqlDatabase;
class SheetStoreCarryOver;

// Opening the SQLite file: under the lock, after a look at the file through a
// read-only connection; a damaged file is carried over (SheetStoreCarryOver),
// a folder that cannot be written is read as it is, and when no file can be
// used the store works in memory and says why.
class SheetStoreOpening
{
public:
    using Outcome = SheetStoreContext::Outcome;
    using Notice = SheetStoreNotice;
    using ReadCheck = SheetReadCheck;
    using State = SheetStoreState;

    SheetStoreOpening(SheetStoreContext &context, SheetStoreCarryOver &carryOver)
        : m_context(context), m_carryOver(carryOver)
    {
    }

    static void setFolderCheckForTesting(std::function<bool(const QString &folder)> check);

    // Called when the store is closed.
    void open();
    bool openForReading(QString *error, ReadCheck check);
    void reopenIfWritable();

private:
    void openInReadOnlyFolder();
    Outcome inspect(const QString &path, ReadCheck check = ReadCheck::Whole);

    SheetStoreContext &m_context;
    SheetStoreCarryOver &m_carryOver;
    SheetStoreConnection m_connection{m_context};
};
