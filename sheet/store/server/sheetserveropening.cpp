// Opening a 计算书 kept on a PostgreSQL server.

#include "sheet/store/server/sheetserveropening.h"

#include "sheet/store/core/sheetstoreprojects.h"
#include "sheet/store/server/sheetpasswords.h"
#include "sheet/store/server/sheetserverschema.h"
#include "sheet/store/sqlite/sheetstoreconnection.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QVariant>

namespace {

// A server is tried at most this often while it cannot be reached: each
// try may wait for the connection's timeout.
const qint64 ServerRetryMs = 1000;

} // namespace

void SheetServerOpening::open(bool forReading)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (m_lastTry != 0 && now - m_lastTry < ServerRetryMs)
        return;
    m_lastTry = now;
    m_context.path = m_session.server.text();
    m_context.closeConnection();
    using Outcome = SheetStoreContext::Outcome;
    Outcome outcome = Outcome::Failed;
    bool writable = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_context.connection);
        m_session.server.configure(db);
        db.setPassword(SheetPasswords::of(m_session.server));
        if (!db.open()) {
            m_context.error = serverError(db.lastError());
        } else {
            QString why;
            const int version = SheetServerSchema::version(db, &why);
            if (version < 0) {
                m_context.error = why;
            } else if (version == 0) {
                m_context.error = QStringLiteral("服务器上的数据库还没有计算书的表（或这个用户"
                                                 "无权使用它们），请先用 --init-server 建立");
            } else if (version > SheetServerSchema::Version) {
                outcome = Outcome::Newer;
                m_context.error = QStringLiteral("服务器上的计算书由较新版本的程序建立（第 %1"
                                                 " 版），请升级本程序 (the tables are of a newer"
                                                 " version, %1)")
                                      .arg(version);
            } else {
                outcome = Outcome::Ready;
                m_session.version = version;
                writable = SheetServerSchema::writable(db);
                // Others' commits are told at once (the window reads again);
                // the revision says whether one was someone else's.
                if (db.driver()->subscribeToNotification(QStringLiteral("calcsheet")))
                    QObject::connect(db.driver(),
                                     QOverload<const QString &, QSqlDriver::NotificationSource,
                                               const QVariant &>::of(&QSqlDriver::notification),
                                     m_context.events, &SheetStoreSignals::changedOnServer,
                                     Qt::UniqueConnection);
            }
        }
    }
    if (outcome != Outcome::Ready) {
        m_tried = true;
        m_context.closeConnection();
        m_context.state = SheetStoreState::Closed;
        m_context.report(outcome == Outcome::Newer ? SheetStoreNotice::NewerVersion
                                                   : SheetStoreNotice::ServerUnreachable,
                         m_context.path);
        return;
    }
    m_lastTry = 0;
    m_session.needsPassword = false;
    m_context.schemaVersion = SheetSchemaVersion;
    // Back after being away, or there at last after a first try failed
    // (the window may show the empty store already): whatever shows the
    // 计算书 reads it again.
    const bool back = m_tried && !forReading;
    m_tried = true;
    m_context.forgetReport(SheetStoreNotice::ServerUnreachable);
    if (forReading) {
        m_context.state = SheetStoreState::ReadOnly;
        m_context.current = m_context.projects->keptCurrentProject();
        return;
    }
    SheetStoreConnection(m_context).settle(outcome, writable ? SheetStoreState::OnDisk
                                                             : SheetStoreState::ReadOnlyFolder);
    if (!writable) {
        m_context.error = QStringLiteral("服务器上的这个用户只能查看计算书");
        m_context.report(SheetStoreNotice::ReadOnly, m_context.path);
    }
    if (back) {
        Q_EMIT m_context.events->projectsChanged();
        Q_EMIT m_context.events->sectionsChanged();
        Q_EMIT m_context.events->itemsChanged();
    }
}

// Why a server refused the connection, told plainly where it is the password.
// libpq's own text comes in lines, tab-indented: it is told as one sentence.
QString SheetServerOpening::serverError(const QSqlError &error)
{
    const QString raw =
        error.databaseText().trimmed().isEmpty() ? error.text() : error.databaseText();
    const QString text = sentence(raw);
    m_session.needsPassword =
        text.contains(QLatin1String("no password supplied"), Qt::CaseInsensitive);
    if (m_session.needsPassword)
        return QStringLiteral("服务器要求输入密码");
    if (text.contains(QLatin1String("password authentication failed"), Qt::CaseInsensitive)) {
        // A wrong password typed is asked for again, not tried again.
        if (!SheetPasswords::of(m_session.server).isEmpty()) {
            SheetPasswords::forget(m_session.server);
            m_session.needsPassword = true;
        }
        return QStringLiteral("服务器拒绝了用户名或密码（%1）").arg(text);
    }
    return QStringLiteral("无法连接计算书服务器（%1）").arg(text);
}

QString SheetServerOpening::sentence(const QString &libpqText)
{
    QStringList parts;
    for (const QString &line : libpqText.split(QLatin1Char('\n'))) {
        QString part = line.simplified();
        if (part.isEmpty())
            continue;
        part[0] = part.at(0).toUpper();
        parts << part;
    }
    // "…failed: Connection refused" and its hint, as two sentences.
    for (int i = 0; i + 1 < parts.size(); ++i) {
        if (!QStringLiteral(".?!:;").contains(parts.at(i).back()))
            parts[i] += QLatin1Char('.');
    }
    return parts.join(QLatin1Char(' '));
}
