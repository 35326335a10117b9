#pragma once

#include <QLockFile>
#include <QString>

// The lock file beside a store. While one running copy holds it, no other
// opens, inspects, creates, migrates or moves that store aside, so none can
// judge another's half-made file damaged.
class SheetLock
{
public:
    explicit SheetLock(const QString &storePath);
    ~SheetLock();
    SheetLock(const SheetLock &) = delete;
    SheetLock &operator=(const SheetLock &) = delete;

    // Waits up to timeoutMs. False when it could not be had: held too long
    // elsewhere, or the folder refuses the file (isDenied()).
    bool lock(int timeoutMs);
    bool isDenied() const;

    // True while any connection, in this process or another, has the store
    // open: SQLite keeps a shared lock on the WAL index for as long as a
    // connection is open. Asks only; takes no lock.
    static bool isOpenElsewhere(const QString &storePath);

private:
    QLockFile m_file;
};
