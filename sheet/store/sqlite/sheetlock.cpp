#include "sheet/store/sqlite/sheetlock.h"

#include "sheet/store/core/sheetstorepaths.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#endif

SheetLock::SheetLock(const QString &storePath) : m_file(SheetStorePaths::lockPath(storePath))
{
    // Held only as long as its work takes, and carrying a large damaged file
    // over takes longer than Qt's 30 s: a lock is stale only when the copy
    // that holds it is gone, or a second copy would carry over beside it.
    m_file.setStaleLockTime(0);
}

SheetLock::~SheetLock()
{
    if (m_file.isLocked())
        m_file.unlock();
}

bool SheetLock::lock(int timeoutMs)
{
    return m_file.tryLock(timeoutMs);
}

bool SheetLock::isDenied() const
{
    return m_file.error() == QLockFile::PermissionError;
}

bool SheetLock::isOpenElsewhere(const QString &storePath)
{
#ifdef Q_OS_UNIX
    const QByteArray shm = QFile::encodeName(storePath + QStringLiteral("-shm"));
    const int fd = ::open(shm.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    // The byte SQLite's unix VFS locks shared while a connection has the
    // WAL index mapped (its "DMS" lock).
    struct flock probe = {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = 128;
    probe.l_len = 1;
#ifdef F_OFD_GETLK
    // An open-file-description probe also sees this process's own connections.
    const int asked = ::fcntl(fd, F_OFD_GETLK, &probe);
#else
    const int asked = ::fcntl(fd, F_GETLK, &probe);
#endif
    // Closing would drop every POSIX lock this process holds on the file,
    // those of its own SQLite connections too; asked only before a damaged
    // file is moved aside, so the descriptor is left open.
    return asked == 0 && probe.l_type != F_UNLCK;
#else
    Q_UNUSED(storePath)
    return false;
#endif
}
