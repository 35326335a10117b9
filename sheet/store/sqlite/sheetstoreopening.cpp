// Opening the store: the lock, the inspection, a damaged file moved aside and
// what could be read from it carried over, a read-only folder, memory.

#include "sheet/store//sqlite/sheetstoreopening.h"
#include "sheet/store/core/sheetstorepaths.h"

#include "sheet/store/core/sheetbackend.h"

#include "sheet/store/core/sheetstoreprojects.h"
#include "sheet/store/core/sheetstorereader.h"
#include "sheet/store/core/sheetstoresql.h"
#include "sheet/store/sqlite/sheetlock.h"
#include "sheet/store/sqlite/sheetstorecarryover.h"
#include "sheet/store/sqlite/sheetstorerecovery.h"
#include "sheet/store/sqlite/sheetstoreschema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>
#include <QVariant>

#include <memory>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// Opening takes milliseconds; a copy that holds the lock longer is carrying
// a large damaged file over. Without the lock nothing is moved aside.
const int LockWaitMs = 20000;

std::function<bool(const QString &)> &folderCheck()
{
    static std::function<bool(const QString &)> check;
    return check;
}

bool folderWritable(const QString &folder)
{
    if (folderCheck())
        return folderCheck()(folder);
#ifdef Q_OS_UNIX
    // access() also says no on a read-only mount, where root's rights do not help.
    return ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
#else
    return QFileInfo(folder).isWritable();
#endif
}

// A file shorter than its first 100 bytes say: the page size and, where the
// header says it is current, the number of pages. Pages a log holds beyond
// that lie in the log until a checkpoint writes them.
bool shorterThanItsHeader(const QByteArray &header, qint64 fileSize)
{
    if (header.size() < 100)
        return true;
    auto number = [&header](int at, int bytes) {
        quint32 value = 0;
        for (int i = 0; i < bytes; ++i)
            value = value << 8 | quint8(header.at(at + i));
        return value;
    };
    const quint32 pageSize = number(16, 2) == 1 ? 65536 : number(16, 2);
    const quint32 pages = number(28, 4);
    const bool current = pages != 0 && number(24, 4) == number(92, 4);
    return current && fileSize < qint64(pageSize) * pages;
}

} // namespace

// A folder that could not be written may be writable now (remounted, space
// made): then the store is opened again, as at the start.
void SheetStoreOpening::reopenIfWritable()
{
    if (m_context.state != SheetStoreState::ReadOnlyFolder ||
        !folderWritable(QFileInfo(m_context.path).absolutePath()))
        return;
    m_context.closeConnection();
    m_context.readCopy = {};
    m_context.state = SheetStoreState::Closed;
    open();
}

void SheetStoreOpening::setFolderCheckForTesting(std::function<bool(const QString &)> check)
{
    folderCheck() = std::move(check);
}

void SheetStoreOpening::open()
{
    if (m_context.path.isEmpty())
        m_context.path = SheetStorePaths::defaultPath();
    const QString folder = QFileInfo(m_context.path).absolutePath();
    if (!QDir().mkpath(folder)) {
        m_context.error = QStringLiteral("cannot create the folder of %1").arg(m_context.path);
        m_connection.openMemory(SheetStoreNotice::Unavailable);
        return;
    }
    auto lock = std::make_unique<SheetLock>(m_context.path);
    const bool writable = folderWritable(folder);
    const bool locked = writable && lock->lock(LockWaitMs);
    if (!writable || (!locked && lock->isDenied())) {
        openInReadOnlyFolder();
        return;
    }
    if (locked)
        m_carryOver.finishInterrupted();
    Outcome outcome = inspect(m_context.path);
    if (outcome == Outcome::Ready)
        outcome = m_connection.openConnection(m_context.path, false);
    if (outcome == Outcome::Damaged) {
        m_context.closeConnection();
        // A file another running copy has open is never moved from under it.
        if (locked && !SheetLock::isOpenElsewhere(m_context.path)) {
            m_carryOver.start(std::move(lock));
            return;
        }
        // Moved aside by another running copy: a fresh one can be made;
        // otherwise it stays where it is, untouched.
        if (!QFileInfo::exists(m_context.path))
            outcome = m_connection.openConnection(m_context.path, false);
    }
    m_connection.settle(outcome, SheetStoreState::OnDisk);
}

// Ready: the store is open in that state; otherwise it works in memory and
// says why.
// Nothing can be made beside the file: it is read as it is, and new
// calculations wait in memory.
void SheetStoreOpening::openInReadOnlyFolder()
{
    const QString reason = m_context.backend->readOnlyReason();
    if (!QFileInfo::exists(m_context.path)) {
        m_context.error = reason;
        m_connection.openMemory(SheetStoreNotice::Unavailable);
        return;
    }
    Outcome outcome = inspect(m_context.path);
    if (outcome == Outcome::Ready)
        outcome = m_connection.openConnection(m_context.path, true);
    m_connection.settle(outcome, SheetStoreState::ReadOnlyFolder);
    if (outcome == Outcome::Ready) {
        m_context.error = reason;
        m_context.report(Notice::ReadOnly, m_context.path);
    } else if (outcome == Outcome::Damaged) {
        // Nothing can be moved aside here: what can be read is shown from memory.
        SheetStoreRecovery(m_context).salvage(m_context.path);
    }
}

bool SheetStoreOpening::openForReading(QString *error, ReadCheck check)
{
    if (m_context.path.isEmpty())
        m_context.path = SheetStorePaths::defaultPath();
    if (!QFileInfo::exists(m_context.path))
        return true;
    // Not while another copy is still making the file, which would look
    // damaged; where no lock can be made (a read-only folder) nobody makes it.
    SheetLock lock(m_context.path);
    lock.lock(LockWaitMs);
    Outcome outcome = inspect(m_context.path, check);
    if (outcome == Outcome::Ready)
        outcome = m_connection.openConnection(m_context.path, true);
    switch (outcome) {
    case Outcome::Ready:
        m_context.state = SheetStoreState::ReadOnly;
        m_context.current = m_context.projects->keptCurrentProject();
        return true;
    case Outcome::Damaged: {
        // What can be read is offered from memory; the file stays as it is.
        const QString damage = m_context.error;
        m_context.closeConnection();
        if (m_connection.openConnection(QStringLiteral(":memory:"), false) != Outcome::Ready)
            break;
        SheetStoreRecovery(m_context).salvage(m_context.path);
        m_context.partial = true;
        m_context.state = SheetStoreState::ReadOnly;
        m_context.current = m_context.projects->keptCurrentProject();
        m_context.error = QStringLiteral("the file is damaged (%1); %2 items could be read")
                              .arg(damage)
                              .arg(m_context.salvage.items);
        if (error)
            *error = m_context.error;
        return true;
    }
    case Outcome::Newer:
        m_context.error = QStringLiteral("the file was written by a newer version of the program");
        break;
    case Outcome::Failed:
        break;
    }
    m_context.closeConnection();
    if (error)
        *error = m_context.error;
    return false;
}

// Looks at an existing file through a read-only connection, so that a file
// found damaged or too new is moved aside or left alone byte for byte.
SheetStoreOpening::Outcome SheetStoreOpening::inspect(const QString &path, ReadCheck check)
{
    QFile file(path);
    if (!file.exists() || file.size() == 0)
        return Outcome::Ready;
    if (!file.open(QIODevice::ReadOnly)) {
        m_context.error = file.errorString();
        return Outcome::Failed;
    }
    const QByteArray header = file.read(100);
    if (!header.startsWith(QByteArray("SQLite format 3", 16))) {
        m_context.error = QStringLiteral("not an SQLite database");
        return Outcome::Damaged;
    }
    file.close();
    // Shorter than its header says: truncated, or being grown this moment by
    // another copy's checkpoint. Either way every page is checked.
    if (check == ReadCheck::Light && shorterThanItsHeader(header, file.size()))
        check = ReadCheck::Whole;

    const QString name = m_context.connection + QStringLiteral("-inspect");
    Outcome outcome;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        outcome = m_connection.openReading(db, path);
        if (outcome == Outcome::Ready)
            outcome = SheetStoreSchema(m_context).inspectOpen(db, check);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return outcome;
}
