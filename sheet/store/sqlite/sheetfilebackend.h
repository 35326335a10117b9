#pragma once

#include "sheet/store/core/sheetbackend.h"
#include "sheet/store/sqlite/sheetfilereader.h"

class SheetStoreOpening;

// The 计算书 in an SQLite file beside the program's data: opened under its
// lock, a writer's turn taken by BEGIN IMMEDIATE, another copy's commit seen
// in the file's data_version.
class SheetFileBackend : public SheetBackend
{
public:
    SheetFileBackend(SheetStoreContext &context, SheetStoreOpening &opening)
        : m_context(context), m_opening(opening), m_reader(context)
    {
    }

    void open() override;
    bool openForReading(QString *error, SheetReadCheck check) override;
    void reopenIfWritable() override;
    void tryNow() override {}
    bool canTry() const override { return true; }
    bool begin(QSqlQuery &query, Change kind) override;
    void committed() override {}
    bool dropIfLost() override { return false; }
    std::unique_ptr<SheetRowCursor> cursor(const QSqlDatabase &db,
                                           const QString &sql) const override;
    QString changeCounterSql() const override { return QStringLiteral("PRAGMA data_version"); }
    void readShown(const ReadScope &scope, const ItemVisit &item,
                   const ResultVisit &result) override;
    bool keepsVersions() const override { return false; }
    QString pendingToken() const override { return QString(); }
    QString readOnlyReason() const override;
    bool isViewer() const override { return false; }

private:
    SheetStoreContext &m_context;
    SheetStoreOpening &m_opening;
    SheetFileReader m_reader;
};
