// The connection to the store's SQLite database (a file, a read-only copy of
// one, or memory), and the store's state once it is open.

#include "sheet/store/sqlite/sheetstoreconnection.h"

#include "sheet/store/core/sheetstoreprojects.h"
#include "sheet/store/core/sheetstorereader.h"
#include "sheet/store/core/sheetstoresql.h"
#include "sheet/store/sqlite/sheetstoreschema.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>
#include <QVariant>

void SheetStoreConnection::settle(Outcome outcome, State ready)
{
    switch (outcome) {
    case Outcome::Ready:
        m_context.state = ready;
        m_context.current = m_context.projects->keptCurrentProject();
        // A carried-over file may hold deleted projects only.
        if (m_context.current == 0 && ready == SheetStoreState::OnDisk)
            m_context.projects->keepCurrentProjectLive();
        m_context.reader->changedElsewhere();
        return;
    case Outcome::Newer:
        m_context.closeConnection();
        openMemory(SheetStoreNotice::NewerVersion);
        return;
    case Outcome::Damaged:
    case Outcome::Failed:
        m_context.closeConnection();
        openMemory(SheetStoreNotice::Unavailable);
        return;
    }
}

// Opens a file for reading only. Where the index of its log cannot be made
// (a read-only folder) a log that holds commits is read from a private copy
// of the two, as nothing else can read it there; without a log, or when
// withLog is false, the file is read as it lies on disk, never touching any
// file: nobody can be writing to it there.
SheetStoreConnection::Outcome SheetStoreConnection::openReading(QSqlDatabase &db,
                                                                const QString &path, bool withLog)
{
    auto openWithLog = [&db](const QString &file) {
        db.setConnectOptions(QString::fromLatin1(SheetSql::ReadOnlyOptions));
        db.setDatabaseName(file);
        if (db.open() && QSqlQuery(db).exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
            return true;
        db.close();
        return false;
    };
    if (withLog) {
        if (openWithLog(path))
            return Outcome::Ready;
        if (QFileInfo(path + QStringLiteral("-wal")).size() > 0) {
            // Read as it lies, the file would lack the log's commits: a
            // part of the store shown as the whole of it.
            if (!m_context.readCopy.folder || m_context.readCopy.of != path) {
                m_context.readCopy.folder = std::make_shared<QTemporaryDir>();
                QString copy;
                QString error;
                if (!SheetSql::copyWithLog(path, *m_context.readCopy.folder, &copy, &error)) {
                    m_context.readCopy = {};
                    m_context.error =
                        QStringLiteral("its log %1-wal can only be read from a copy, and "
                                       "none could be made (%2)")
                            .arg(path, error);
                    return Outcome::Failed;
                }
                m_context.readCopy.of = path;
            }
            if (openWithLog(m_context.readCopy.folder->filePath(QFileInfo(path).fileName())))
                return Outcome::Ready;
            m_context.error = db.lastError().text();
            return SheetSql::isDamage(db.lastError()) ? Outcome::Damaged : Outcome::Failed;
        }
    }
    db.setConnectOptions(QString::fromLatin1(SheetSql::UriReadOnlyOptions));
    db.setDatabaseName(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) +
                       QStringLiteral("?immutable=1"));
    if (db.open())
        return Outcome::Ready;
    m_context.error = db.lastError().text();
    return SheetSql::isDamage(db.lastError()) ? Outcome::Damaged : Outcome::Failed;
}

SheetStoreConnection::Outcome SheetStoreConnection::openConnection(const QString &path,
                                                                   bool readOnly)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_context.connection);
    if (readOnly) {
        const Outcome outcome = openReading(db, path);
        if (outcome == Outcome::Ready)
            m_context.schemaVersion = SheetStoreSchema(m_context).readVersion(db, nullptr);
        return outcome;
    }
    db.setConnectOptions(QString::fromLatin1(SheetSql::ConnectOptions));
    db.setDatabaseName(path);
    if (!db.open()) {
        m_context.error = db.lastError().text();
        return Outcome::Failed;
    }
    QSqlQuery query(db);
    // WAL lets a reader (the export, a second copy) work while one writes;
    // FULL syncs each commit, so a kept calculation survives a power cut too.
    query.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    query.exec(QStringLiteral("PRAGMA synchronous=FULL"));
    query.exec(QStringLiteral("PRAGMA cache_size=-16384"));
    return SheetStoreSchema(m_context).prepareSchema(db);
}

void SheetStoreConnection::openMemory(Notice why)
{
    const QString error = m_context.error;
    openConnection(QStringLiteral(":memory:"), false);
    m_context.error = error;
    m_context.state = SheetStoreState::MemoryOnly;
    m_context.current = m_context.projects->keptCurrentProject();
    m_context.report(why, m_context.path);
}

// A name beside the file that neither it nor its companions take yet.
QString SheetStoreConnection::asideName(const QString &path) const
{
    const QString stem = path + QStringLiteral(".damaged-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    auto taken = [](const QString &name) {
        for (const QString &companion : SheetSql::companions()) {
            if (QFileInfo::exists(name + companion))
                return true;
        }
        return false;
    };
    QString target = stem;
    for (int n = 2; taken(target); ++n)
        target = stem + QLatin1Char('-') + QString::number(n);
    return target;
}
