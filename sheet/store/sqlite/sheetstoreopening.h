#pragma once

#include "sheet/store/sheetstoreconnection.h"
#include "sheet/store/sheetstorecontext.h"

#include <functional>

class QSqlDatabase;

// Opening the SQLite file: under the lock, after a look at the file through a
// read-only connection; a damaged file is carried over (SheetStoreCarryOver),
// a folder that cannot be written is read as it is, and when no file can be
// used the store works in memory and says why.
class SheetStoreOpening
{
public:
    using Outcome = SheetStoreContext::Outcome;
    using Notice = SheetStore::Notice;
    using ReadCheck = SheetStore::ReadCheck;
    using State = SheetStore::State;

    explicit SheetStoreOpening(SheetStoreContext &context) : m_context(context) {}

    static void setFolderCheckForTesting(std::function<bool(const QString &folder)> check);

    // Called when the store is closed.
    void open();
    bool openForReading(QString *error, ReadCheck check);
    void reopenIfWritable();

private:
    void openInReadOnlyFolder();
    Outcome inspect(const QString &path, ReadCheck check = ReadCheck::Whole);

    SheetStoreContext &m_context;
    SheetStoreConnection m_connection{m_context};
};
