#include "sheet/store/server/sheetserverbackend.h"

#include "sheet/store/server/pqlibrary.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

bool SheetServerBackend::openForReading(QString *error, SheetReadCheck)
{
    m_opening.open(true);
    if (error)
        *error = m_context.error;
    return m_context.state != SheetStoreState::Closed;
}

bool SheetServerBackend::canTry() const
{
    return m_context.state != SheetStoreState::Closed;
}

// The server's IMMEDIATE: the revision's one row, locked up to the commit,
// lets one writer at a time in, and its number tells the other copies that
// something changed (as SQLite's data_version does), the notification at
// once. A read-only role is refused here, before anything is touched. One's
// own settings and choices neither wait for other writers nor tell them.
bool SheetServerBackend::begin(QSqlQuery &query, Change kind)
{
    m_context.changeRevision = 0;
    if (query.exec(QStringLiteral("BEGIN"))) {
        m_context.inTransaction = true;
        if (kind == Change::Personal)
            return true;
        // One statement: the revision taken, its row locked to the commit,
        // and the notice the commit sends.
        if (query.exec(QStringLiteral("WITH taken AS (UPDATE revision SET n = n + 1 RETURNING n)"
                                      " SELECT n, pg_notify('calcsheet', '') FROM taken")) &&
            query.next()) {
            m_context.changeRevision = query.value(0).toLongLong();
            query.finish();
            return true;
        }
    }
    m_context.error = query.lastError().text().trimmed();
    if (m_context.error.isEmpty())
        m_context.error = QStringLiteral("the 计算书 is not open");
    // A connection that broke says so by being closed: nothing to roll back.
    const QSqlDatabase db = QSqlDatabase::database(m_context.connection, false);
    if (db.isOpen())
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
    m_context.inTransaction = false;
    return false;
}

// Only this copy's own change since the last look is passed over.
void SheetServerBackend::committed()
{
    if (m_context.changeRevision != 0 && m_context.changeRevision == m_context.dataVersion + 1)
        m_context.dataVersion = m_context.changeRevision;
}

bool SheetServerBackend::dropIfLost()
{
    if (!QSqlDatabase::contains(m_context.connection))
        return false;
    bool lost = true;
    {
        const QSqlDatabase db = QSqlDatabase::database(m_context.connection, false);
        if (PGconn *server = db.isOpen() ? SheetServerCursor::handleOf(db) : nullptr)
            lost = PqLibrary::instance()->status(server) != CONNECTION_OK;
    }
    if (!lost)
        return false;
    m_context.closeConnection();
    m_context.state = SheetStoreState::Closed;
    m_context.error = QStringLiteral("与计算书服务器的连接断开了");
    m_context.report(SheetStoreNotice::ServerUnreachable, m_context.path);
    return true;
}

QString SheetServerBackend::pendingToken() const
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString SheetServerBackend::readOnlyReason() const
{
    return QStringLiteral("你在服务器 %1 上的用户只能查看计算书，不能写入")
        .arg(m_session.server.displayName());
}

// A role that may only read opens as a read-only folder does.
bool SheetServerBackend::isViewer() const
{
    return m_context.state == SheetStoreState::ReadOnlyFolder;
}
