#pragma once

#include "sheet/store/core/sheetstorecontext.h"

class QSqlDatabase;

// The store's connection to an SQLite database, and what follows an opening:
// used by the file's opening, its carry-over and recovery, and the server's
// opening, which settles the same way.
class SheetStoreConnection
{
public:
    using Outcome = SheetStoreContext::Outcome;
    using Notice = SheetStoreNotice;
    using State = SheetStoreState;

    explicit SheetStoreConnection(SheetStoreContext &context) : m_context(context) {}

    // The store's state after an opening that ended so.
    void settle(Outcome outcome, State ready);
    // Opens a file for reading only, from a copy where its log cannot be
    // read in place.
    Outcome openReading(QSqlDatabase &db, const QString &path, bool withLog = true);
    Outcome openConnection(const QString &path, bool readOnly);
    void openMemory(Notice why);
    // A name beside the file that neither it nor its companions take yet.
    QString asideName(const QString &path) const;

private:
    SheetStoreContext &m_context;
};
