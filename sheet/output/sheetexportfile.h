#pragma once

#include <QFile>
#include <QString>

#include <memory>

class QTemporaryFile;

// The file an export is written to: a temporary one beside the target, named
// ".<name>.partial-XXXXXX" so that a user who finds one after a crash knows
// what it is (a long name cut short before its extension, as the file system
// takes no longer name for it than for the target), renamed over the target
// once complete. It is removed when the export fails or is cancelled; one left
// by a killed export is removed by the next export to that folder once it is
// a day old.
class SheetExportFile
{
public:
    explicit SheetExportFile(const QString &target);
    ~SheetExportFile();
    SheetExportFile(const SheetExportFile &) = delete;
    SheetExportFile &operator=(const SheetExportFile &) = delete;

    // Checks the target's folder and creates the temporary file, open for writing.
    bool open(QString *error);
    QString temporaryPath() const;
    QFile &file();
    // Why a write to the file failed, in the system's words ("No space left
    // on device"); empty when none did.
    QString writeFailure() const;

    // Flushes and syncs the temporary file, gives it the permissions the target
    // has (or a new file gets under the umask) and renames it over the target.
    bool commit(QString *error);

    // Shortened where needed so that the temporary name is at most nameLimit
    // bytes (UTF-16 units on Windows), as long as the target's may be.
    static QString partialPrefix(const QString &fileName, int nameLimit = 255);
    // Removes partial files older than a day in the folder.
    static void removeStale(const QString &folder);

private:
    QString m_target;
    std::unique_ptr<QTemporaryFile> m_file;
};
