/*
 * Joins the server's parts to the store's interface: the session holds the server, the opening and
 * the reader share it with the store context, and most calls pass straight through to them.
 */
#pragma once

#include "sheet/store/core/sheetbackend.h"
#include "sheet/store/server/sheetserveropening.h"
#include "sheet/store/server/sheetserverreader.h"
#include "sheet/store/server/sheetserversession.h"

// The 计算书 on a PostgreSQL server: nothing is created or moved there, a
// writer's turn is the revision row locked to its commit, whose number and
// notice tell the other copies; items carry versions.
class SheetServerBackend : public SheetBackend
{
public:
    // Members are built in declaration order, so m_session exists before m_opening and m_reader
    // take it; moving the fields below would hand them a session not yet built.
    SheetServerBackend(SheetStoreContext &context, const SheetServer &server)
        : m_context(context), m_session{server}, m_opening(context, m_session),
          m_reader(context, m_session)
    {
    }

    const SheetServerSession &session() const { return m_session; }

    // Differs from openForReading() only in the flag given to the opening.
    void open() override { m_opening.open(false); }
    bool openForReading(QString *error, SheetReadCheck check) override;
    void reopenIfWritable() override {}
    void tryNow() override { m_opening.tryNow(); }
    bool canTry() const override;
    bool begin(QSqlQuery &query, Change kind) override;
    void committed() override;
    bool dropIfLost() override;
    std::unique_ptr<SheetRowCursor> cursor(const QSqlDatabase &db,
                                           const QString &sql) const override
    {
        return std::make_unique<SheetServerCursor>(db, sql);
    }
    // Reads the number begin() raises under the row lock, so a change in it means some copy has
    // written.
    QString changeCounterSql() const override { return QStringLiteral("SELECT n FROM revision"); }
    void readShown(const ReadScope &scope, const ItemVisit &item,
                   const ResultVisit &result) override
    {
        m_reader.read(scope, item, result);
    }
    bool keepsVersions() const override { return true; }
    QString pendingToken() const override;
    QString readOnlyReason() const override;
    bool isViewer() const override;

private:
    SheetStoreContext &m_context;
    SheetServerSession m_session;
    SheetServerOpening m_opening;
    SheetServerReader m_reader;
};
