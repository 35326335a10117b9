#pragma once

#include "sheet/store/core/sheetstorecontext.h"

class QSqlDatabase;
class QSqlQuery;

// The store's tables: making them in a new file, checking an existing file's
// soundness and columns, and moving an older file on to the current version
// after keeping a copy of it.
class SheetStoreSchema
{
public:
    using Outcome = SheetStoreContext::Outcome;
    using ReadCheck = SheetReadCheck;
    static constexpr int SchemaVersion = SheetSchemaVersion;

    explicit SheetStoreSchema(SheetStoreContext &context) : m_context(context) {}

    // Checks an open connection's file: its version, every page's soundness
    // (unless the check is light) and the columns the store reads.
    Outcome inspectOpen(QSqlDatabase &db, ReadCheck check = ReadCheck::Whole);
    // The file's version; -1 when it cannot be read, with the outcome.
    int readVersion(QSqlDatabase &db, Outcome *outcome);
    Outcome prepareSchema(QSqlDatabase &db);

private:
    bool keepMigrationCopy(QSqlDatabase &db, int version);
    static bool placesKeptApart(QSqlQuery &query);

    SheetStoreContext &m_context;
};
