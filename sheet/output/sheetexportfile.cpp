#include "sheet/output/sheetexportfile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// A write that the disk stops part-way (full, or a quota) leaves QFile with
// "Unknown error": it keeps the system's reason only when nothing at all was
// written. The reason is taken here from the call that failed, so that the
// user reads "No space left on device" rather than nothing.
class ExportTemporaryFile : public QTemporaryFile
{
public:
    using QTemporaryFile::QTemporaryFile;

    // Flushes, naming the system's reason when it fails.
    bool flushTold()
    {
        errno = 0;
        if (flush())
            return true;
        noteCause(errno);
        return false;
    }
    // The first failed write's reason, kept while later writes go on (a
    // document printed to the file does not stop at the first).
    QString cause() const { return m_cause; }

protected:
    qint64 writeData(const char *data, qint64 length) override
    {
        errno = 0;
        const qint64 written = QTemporaryFile::writeData(data, length);
        if (written != length)
            noteCause(errno);
        return written;
    }

private:
    void noteCause(int cause)
    {
        if (cause == 0)
            return;
        if (m_cause.isEmpty())
            m_cause = qt_error_string(cause);
        setErrorString(m_cause);
    }

    QString m_cause;
};

const char PartialMark[] = ".partial-";
const int TemplateLength = 6; // the XXXXXX QTemporaryFile replaces

// The longest file name the folder's file system takes.
int nameLimit(const QString &folder)
{
#ifdef Q_OS_WIN
    Q_UNUSED(folder)
    return 255;
#else
    const long limit = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    return limit > 0 && limit < 4096 ? int(limit) : 255;
#endif
}

bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

#ifndef Q_OS_WIN
// Read where the system says it (Linux), so that no other thread ever sees the
// umask changed; elsewhere set and restored.
mode_t currentUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(mask);
            }
        }
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// The mode a file created here would get: the target's own when it is
// replaced, else what the umask leaves of 0666.
mode_t wantedMode(const QString &target)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(target).constData(), &status) == 0)
        return status.st_mode & 07777;
    return 0666 & ~currentUmask();
}
#endif

bool replaceFile(const QString &from, const QString &to, QString *error)
{
#ifdef Q_OS_WIN
    if (MoveFileExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(from).utf16()),
                    reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(to).utf16()),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    return fail(error, QStringLiteral("cannot replace %1: %2").arg(to, qt_error_string()));
#else
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    return fail(error, QString::fromLocal8Bit(std::strerror(errno)));
#endif
}

} // namespace

SheetExportFile::SheetExportFile(const QString &target)
    : m_target(QFileInfo(target).absoluteFilePath())
{
}

SheetExportFile::~SheetExportFile() = default;

QString SheetExportFile::partialPrefix(const QString &fileName, int nameLimit)
{
    // The temporary name must be one the file system takes wherever the
    // target's is: the end of the name before its extension gives way.
    const QString suffix = QFileInfo(fileName).suffix();
    const QString extension = suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
    QString stem = fileName.left(fileName.size() - extension.size());
    auto length = [](const QString &name) {
#ifdef Q_OS_WIN
        return int(name.size());
#else
        return int(QFile::encodeName(name).size());
#endif
    };
    const int fixed =
        length(QLatin1Char('.') + extension + QLatin1String(PartialMark)) + TemplateLength;
    while (!stem.isEmpty() && length(stem) + fixed > nameLimit) {
        stem.chop(1);
        if (!stem.isEmpty() && stem.at(stem.size() - 1).isHighSurrogate())
            stem.chop(1);
    }
    return QLatin1Char('.') + stem + extension + QLatin1String(PartialMark);
}

void SheetExportFile::removeStale(const QString &folder)
{
    const QDateTime dayAgo = QDateTime::currentDateTimeUtc().addDays(-1);
    const QFileInfoList partials =
        QDir(folder).entryInfoList({QStringLiteral(".*") + QLatin1String(PartialMark) + "??????"},
                                   QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &partial : partials) {
        if (partial.lastModified().toUTC() < dayAgo)
            QFile::remove(partial.absoluteFilePath());
    }
}

bool SheetExportFile::open(QString *error)
{
    const QFileInfo target(m_target);
    if (target.isDir())
        return fail(error, QStringLiteral("%1 is a folder").arg(m_target));
    const QString folder = target.absolutePath();
    if (!QFileInfo(folder).isDir())
        return fail(error, QStringLiteral("no folder %1").arg(folder));
    removeStale(folder);
    m_file = std::make_unique<ExportTemporaryFile>(
        folder + QLatin1Char('/') + partialPrefix(target.fileName(), nameLimit(folder)) +
        QString(TemplateLength, QLatin1Char('X')));
    if (!m_file->open())
        return fail(error, m_file->errorString());
    return true;
}

QString SheetExportFile::writeFailure() const
{
    return m_file ? static_cast<const ExportTemporaryFile &>(*m_file).cause() : QString();
}

QString SheetExportFile::temporaryPath() const
{
    return m_file ? m_file->fileName() : QString();
}

QFile &SheetExportFile::file()
{
    return *m_file;
}

bool SheetExportFile::commit(QString *error)
{
    if (!m_file)
        return fail(error, QStringLiteral("no file"));
    const QString temporary = m_file->fileName();
    if (m_file->isOpen() && !static_cast<ExportTemporaryFile &>(*m_file).flushTold())
        return fail(error, m_file->errorString());
    m_file->close();
#ifndef Q_OS_WIN
    // Reopened, as the workbook is written through a file of its own.
    const int descriptor = ::open(QFile::encodeName(temporary).constData(), O_RDWR);
    if (descriptor < 0)
        return fail(error, QString::fromLocal8Bit(std::strerror(errno)));
    const bool synced = ::fchmod(descriptor, wantedMode(m_target)) == 0 && ::fsync(descriptor) == 0;
    const int savedErrno = errno;
    ::close(descriptor);
    if (!synced)
        return fail(error, QString::fromLocal8Bit(std::strerror(savedErrno)));
#endif
    if (!replaceFile(temporary, m_target, error))
        return false;
    m_file->setAutoRemove(false);
    m_file.reset();
    return true;
}
