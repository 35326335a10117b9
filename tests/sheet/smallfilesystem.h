#pragma once

// A small file system (tmpfs) mounted over a folder for one test, filled to
// its last byte and freed again as a user's disk fills and is cleared, so
// that writes meet ENOSPC wherever they happen to fall. Mounting needs root:
// REQUIRE_MOUNTED skips elsewhere, but fails in CI, where it must run.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>

class SmallFileSystem
{
public:
    SmallFileSystem(const QString &folder, const QString &size) : m_folder(folder)
    {
        QDir().mkpath(folder);
        m_mounted = QProcess::execute(QStringLiteral("mount"),
                                      {QStringLiteral("-t"), QStringLiteral("tmpfs"),
                                       QStringLiteral("-o"), QStringLiteral("size=") + size,
                                       QStringLiteral("tmpfs"), folder}) == 0;
    }
    ~SmallFileSystem()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), m_folder});
    }
    SmallFileSystem(const SmallFileSystem &) = delete;
    SmallFileSystem &operator=(const SmallFileSystem &) = delete;

    bool isMounted() const { return m_mounted; }
    QString folder() const { return m_folder; }
    // Every free byte taken by another file.
    void fill() const
    {
        QProcess::execute(QStringLiteral("dd"),
                          {QStringLiteral("if=/dev/zero"), QStringLiteral("of=") + fillerPath(),
                           QStringLiteral("bs=4k"), QStringLiteral("status=none")});
    }
    bool free() const { return QFile::remove(fillerPath()); }

private:
    QString fillerPath() const { return m_folder + QStringLiteral("/filler"); }

    QString m_folder;
    bool m_mounted = false;
};

#define REQUIRE_MOUNTED(fileSystem)                                                                \
    do {                                                                                           \
        if (!(fileSystem).isMounted()) {                                                           \
            if (qgetenv("CI") == "true")                                                           \
                QFAIL("cannot mount a small file system here");                                    \
            QSKIP("mounting a file system needs root");                                            \
        }                                                                                          \
    } while (false)
