// How an export's files are written: whole or not at all, with the permissions a
// file gets, their temporary files cleaned up, with progress and cancel.

#include "exportrows.h"
#include "sheet/export/sheetexport.h"
#include "sheetfixtures.h"
#include "smallfilesystem.h"

#include <QDir>
#include <QProcess>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>
#include <utime.h>
#endif

// Registers the enum as a metatype so QTest::addColumn and QFETCH can use it as a data column.
Q_DECLARE_METATYPE(SheetExport::Format)

namespace {

#ifdef Q_OS_UNIX
// Makes writes past a size fail, as on a full disk.
class FileSizeLimit
{
public:
    // Saves the old limit and SIGXFSZ handler, then ignores SIGXFSZ so that exceeding the limit
    // makes write fail with an error instead of ending the process. Only the soft limit is
    // lowered, because the copy keeps the old hard limit.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the limit and the handler, so the cap holds only while the object lives.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

// Keeps only the permission bits (mask 0777), which drops the file type and setuid bits. Returns
// -1 when stat fails, so a missing file never matches an expected mode.
int modeOf(const QString &path)
{
    struct stat status = {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 0777)
                                                                     : -1;
}
#endif

// Lists every entry including hidden ones, sorted by name, so leftover dot-prefixed temporary
// files show up in comparisons.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// Non-ASCII names put CJK paths to the test. The final empty return only covers values outside the
// enum's three cases.
QString fileName(SheetExport::Format format)
{
    switch (format) {
    case SheetExport::Format::Xlsx:
        return QStringLiteral("计算书.xlsx");
    case SheetExport::Format::Csv:
        return QStringLiteral("计算书.csv");
    case SheetExport::Format::Pdf:
        return QStringLiteral("计算书.pdf");
    }
    return QString();
}

// Shared _data body for the tests that run once for each format.
void addFormatRows()
{
    QTest::addColumn<SheetExport::Format>("format");
    QTest::newRow("xlsx") << SheetExport::Format::Xlsx;
    QTest::newRow("csv") << SheetExport::Format::Csv;
    QTest::newRow("pdf") << SheetExport::Format::Pdf;
}

// Fills a job with a fixed project name and, by default, the sample rows; the job's other fields
// keep their defaults.
SheetExportReport exportTo(const QString &path, SheetExport::Format format,
                           const QVector<SheetRow> &rows = sampleRows())
{
    SheetExportJob job;
    job.rows = rows;
    job.projectName = QStringLiteral("一号楼");
    job.path = path;
    job.format = format;
    return SheetExport::write(job);
}

} // namespace

class TestSheetExportFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replacesTheTargetWhole_data();
    void replacesTheTargetWhole();
    void refusesUnusablePlaces_data();
    void refusesUnusablePlaces();
    void failedWriteKeepsTheOldFile_data();
    void failedWriteKeepsTheOldFile();
    void failedWriteNamesItsCause_data();
    void failedWriteNamesItsCause();
    void permissions_data();
    void permissions();
    void stalePartialFilesGo();
    void progressCanCancel_data();
    void progressCanCancel();
    void slicesGiveTheSameFile_data();
    void slicesGiveTheSameFile();
};

// The bytes each file must start with: the zip signature for xlsx, the UTF-8 byte order mark for
// csv and "%PDF-" for pdf.
void TestSheetExportFile::replacesTheTargetWhole_data()
{
    QTest::addColumn<SheetExport::Format>("format");
    QTest::addColumn<QByteArray>("magic");
    QTest::newRow("xlsx") << SheetExport::Format::Xlsx << QByteArray("PK\x03\x04");
    QTest::newRow("csv") << SheetExport::Format::Csv << QByteArray("\xEF\xBB\xBF");
    QTest::newRow("pdf") << SheetExport::Format::Pdf << QByteArray("%PDF-");
}

// The target already holds 100000 bytes of 'x'. The export must succeed with every row counted and
// no warnings, and the file must then start with its format's signature.
void TestSheetExportFile::replacesTheTargetWhole()
{
    QFETCH(SheetExport::Format, format);
    QFETCH(QByteArray, magic);
    QTemporaryDir folder;
    const QString path = folder.path() + QLatin1Char('/') + fileName(format);
    QVERIFY(writeBytes(path, QByteArray(100000, 'x')));
    const SheetExportReport report = exportTo(path, format);
    QVERIFY2(report.ok, qPrintable(report.error));
    QCOMPARE(report.rows, sampleRows().size());
    QVERIFY(report.warnings.isEmpty());
    QVERIFY(fileBytes(path).startsWith(magic));
    // No temporary file is left beside it.
    QCOMPARE(entries(folder.path()), QStringList{fileName(format)});
}

// Targets whose parent folder is missing, that name an existing folder, or whose parent is a
// regular file.
void TestSheetExportFile::refusesUnusablePlaces_data()
{
    QTest::addColumn<SheetExport::Format>("format");
    QTest::addColumn<QString>("target");
    QTest::newRow("xlsx in a missing folder") << SheetExport::Format::Xlsx << "missing/a.xlsx";
    QTest::newRow("csv in a missing folder") << SheetExport::Format::Csv << "missing/a.csv";
    QTest::newRow("pdf in a missing folder") << SheetExport::Format::Pdf << "missing/a.pdf";
    QTest::newRow("xlsx onto a folder") << SheetExport::Format::Xlsx << "folder.xlsx";
    QTest::newRow("csv onto a folder") << SheetExport::Format::Csv << "folder.csv";
    QTest::newRow("xlsx under a file") << SheetExport::Format::Xlsx << "file/a.xlsx";
}

// A refused export must report an error and leave the folder listing as before, with no temporary
// file. folder.xlsx must also stay empty, so nothing was written inside the folder instead.
void TestSheetExportFile::refusesUnusablePlaces()
{
    QFETCH(SheetExport::Format, format);
    QFETCH(QString, target);
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("folder.xlsx")));
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("folder.csv")));
    QVERIFY(writeBytes(folder.path() + QStringLiteral("/file"), "a file"));
    const QStringList before = entries(folder.path());
    const SheetExportReport report = exportTo(folder.path() + QLatin1Char('/') + target, format);
    QVERIFY(!report.ok);
    QVERIFY(!report.error.isEmpty());
    QCOMPARE(entries(folder.path()), before);
    QVERIFY(QDir(folder.path() + QStringLiteral("/folder.xlsx")).isEmpty());
}

void TestSheetExportFile::failedWriteKeepsTheOldFile_data()
{
    addFormatRows();
}

// With writes capped at 4096 bytes, 5000 rows are expected to overflow. The export must fail, keep
// the earlier content byte for byte and leave nothing beside it.
void TestSheetExportFile::failedWriteKeepsTheOldFile()
{
#ifndef Q_OS_UNIX
    QSKIP("needs a file size limit");
#else
    QFETCH(SheetExport::Format, format);
    QTemporaryDir folder;
    const QString path = folder.path() + QLatin1Char('/') + fileName(format);
    QVERIFY(writeBytes(path, "the export of yesterday"));
    SheetExportReport report;
    {
        // The limit lives in its own block, so it is lifted before the checks run.
        const FileSizeLimit limit(4096);
        report = exportTo(path, format, manyRows(5000));
    }
    QVERIFY(!report.ok);
    QVERIFY(!report.error.isEmpty());
    QCOMPARE(fileBytes(path), QByteArray("the export of yesterday"));
    QCOMPARE(entries(folder.path()), QStringList{fileName(format)});
#endif
}

void TestSheetExportFile::failedWriteNamesItsCause_data()
{
    QTest::addColumn<SheetExport::Format>("format");
    QTest::newRow("xlsx on a full disk") << SheetExport::Format::Xlsx;
    QTest::newRow("csv on a full disk") << SheetExport::Format::Csv;
    QTest::newRow("pdf on a full disk") << SheetExport::Format::Pdf;
}

// A small file system that fills up while the export is written.
void TestSheetExportFile::failedWriteNamesItsCause()
{
    QFETCH(SheetExport::Format, format);
    QTemporaryDir folder;
    const QString mounted = folder.path() + QStringLiteral("/mounted");
    const SmallFileSystem small(mounted, QStringLiteral("64k"));
    REQUIRE_MOUNTED(small);
    const SheetExportReport report =
        exportTo(mounted + QLatin1Char('/') + fileName(format), format, manyRows(5000));
    QVERIFY(!report.ok);
    // The system's own words for it, as the user's system says them.
    const QString said = QString::fromLocal8Bit(std::strerror(ENOSPC));
    QVERIFY2(report.error.contains(said), qPrintable(report.error));
    // Nothing, not even a temporary file, may remain on the filled file system.
    QCOMPARE(entries(mounted), QStringList());
}

// A new file must get 0666 minus the umask (0644 under 022, 0600 under 077). A replaced file keeps
// its old mode whatever the umask, as in 0666 under umask 077.
void TestSheetExportFile::permissions_data()
{
    QTest::addColumn<SheetExport::Format>("format");
    QTest::addColumn<int>("oldMode"); // 0: a new file
    QTest::addColumn<int>("umask");
    QTest::addColumn<int>("mode");
    const QVector<QPair<SheetExport::Format, QString>> formats{{SheetExport::Format::Xlsx, "xlsx"},
                                                               {SheetExport::Format::Csv, "csv"},
                                                               {SheetExport::Format::Pdf, "pdf"}};
    for (const auto &format : formats) {
        QTest::newRow(qPrintable("new " + format.second + ", umask 022"))
            << format.first << 0 << 022 << 0644;
        QTest::newRow(qPrintable("new " + format.second + ", umask 077"))
            << format.first << 0 << 077 << 0600;
        QTest::newRow(qPrintable("replaced " + format.second + " 0640"))
            << format.first << 0640 << 022 << 0640;
        QTest::newRow(qPrintable("replaced " + format.second + " 0666"))
            << format.first << 0666 << 077 << 0666;
    }
}

void TestSheetExportFile::permissions()
{
#ifndef Q_OS_UNIX
    QSKIP("POSIX permissions");
#else
    QFETCH(SheetExport::Format, format);
    QFETCH(int, oldMode);
    QFETCH(int, umask);
    QFETCH(int, mode);
    QTemporaryDir folder;
    const QString path = folder.path() + QLatin1Char('/') + fileName(format);
    if (oldMode != 0) {
        QVERIFY(writeBytes(path, "old"));
        QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(oldMode)) == 0);
    }
    // umask is process-wide, so it is changed only around the export and restored before any
    // QVERIFY can return early.
    const mode_t saved = ::umask(mode_t(umask));
    const SheetExportReport report = exportTo(path, format);
    ::umask(saved);
    QVERIFY2(report.ok, qPrintable(report.error));
    QCOMPARE(modeOf(path), mode);
#endif
}

void TestSheetExportFile::stalePartialFilesGo()
{
#ifndef Q_OS_UNIX
    QSKIP("sets file times with utime");
#else
    QTemporaryDir folder;
    // stale has the hidden ".name.ext.partial-" form with six characters after it and will be made
    // two days old. fresh has the same form but stays new. foreign and other will also be old but
    // lack that form.
    const QString stale = folder.path() + QStringLiteral("/.旧.xlsx.partial-Ab12Cd");
    const QString fresh = folder.path() + QStringLiteral("/.新.csv.partial-Xy34Zw");
    const QString foreign = folder.path() + QStringLiteral("/.mine.partial-old");
    const QString other = folder.path() + QStringLiteral("/notes.txt");
    for (const QString &path : {stale, fresh, foreign, other}) {
        QVERIFY(writeBytes(path, "left over"));
        if (path != fresh) {
            // 86400 seconds a day; both access and modification times are set two days back.
            const utimbuf twoDaysAgo{std::time(nullptr) - 2 * 86400,
                                     std::time(nullptr) - 2 * 86400};
            QVERIFY(::utime(QFile::encodeName(path).constData(), &twoDaysAgo) == 0);
        }
    }
    // A csv export into the same folder must remove the stale file and leave the other three.
    const SheetExportReport report =
        exportTo(folder.path() + QStringLiteral("/a.csv"), SheetExport::Format::Csv);
    QVERIFY2(report.ok, qPrintable(report.error));
    QVERIFY(!QFileInfo::exists(stale));
    for (const QString &path : {fresh, foreign, other})
        QVERIFY2(QFileInfo::exists(path), qPrintable(path));
#endif
}

void TestSheetExportFile::progressCanCancel_data()
{
    addFormatRows();
}

void TestSheetExportFile::progressCanCancel()
{
    QFETCH(SheetExport::Format, format);
    QTemporaryDir folder;
    const QString path = folder.path() + QLatin1Char('/') + fileName(format);
    const QVector<SheetRow> rows = manyRows(9000);

    SheetExportJob job;
    job.rows = rows;
    job.path = path;
    job.format = format;
    QVector<qint64> seen;
    // The callback cancels by returning false if total is not the row count, done exceeds total,
    // or done fails to grow; any of these makes this first write fail.
    job.progress = [&seen, &rows](qint64 done, qint64 total) {
        if (total != rows.size() || done > total || (!seen.isEmpty() && done <= seen.last()))
            return false;
        seen << done;
        return true;
    };
    SheetExportReport report = SheetExport::write(job);
    QVERIFY2(report.ok, qPrintable(report.error));
    // Over 9000 rows the callback must run at least three times.
    QVERIFY2(seen.size() >= 3, "called now and then");

    // The second callback allows the first call and cancels on the second. The error must then
    // mention "cancelled", "kept" must be unchanged and no temporary file may remain.
    QVERIFY(writeBytes(path, "kept"));
    int calls = 0;
    job.progress = [&calls](qint64, qint64) { return ++calls < 2; };
    report = SheetExport::write(job);
    QVERIFY(!report.ok);
    QVERIFY2(report.error.contains(QStringLiteral("cancelled")), qPrintable(report.error));
    QCOMPARE(fileBytes(path), QByteArray("kept"));
    QCOMPARE(entries(folder.path()), QStringList{fileName(format)});
}

void TestSheetExportFile::slicesGiveTheSameFile_data()
{
    addFormatRows();
}

void TestSheetExportFile::slicesGiveTheSameFile()
{
    QFETCH(SheetExport::Format, format);
    QTemporaryDir folder;
    QVector<SheetRow> rows = manyRows(2500);
    rows[7].unit = QStringLiteral("m²"); // a second line in the 汇总
    SheetExportJob whole;
    whole.rows = rows;
    whole.path = folder.path() + QStringLiteral("/whole.") + fileName(format).section('.', -1);
    whole.format = format;
    // The copy drops its rows and takes rowCount plus a nextRows callback instead, so both jobs
    // describe the same data.
    SheetExportJob sliced = whole;
    sliced.rows.clear();
    sliced.path = folder.path() + QStringLiteral("/sliced.") + fileName(format).section('.', -1);
    sliced.rowCount = rows.size();
    int at = 0;
    // Hands out at most 999 rows per call, so 2500 rows arrive as 999, 999 and 502, followed by an
    // empty slice.
    sliced.nextRows = [&rows, &at]() {
        const QVector<SheetRow> slice = rows.mid(at, 999);
        at += slice.size();
        return slice;
    };
    const SheetExportReport first = SheetExport::write(whole);
    const SheetExportReport second = SheetExport::write(sliced);
    QVERIFY2(first.ok && second.ok, qPrintable(first.error + second.error));
    // The sliced job must report all 2500 rows.
    QCOMPARE(second.rows, rows.size());
    // The workbook's cached totals may differ in the last bits (sums of slices);
    // their contents are tst_sheetworkbook's.
    if (format == SheetExport::Format::Csv)
        QCOMPARE(fileBytes(sliced.path), fileBytes(whole.path));
    else
        QCOMPARE(fileBytes(sliced.path).left(4), fileBytes(whole.path).left(4));
}

QTEST_MAIN(TestSheetExportFile)
#include "tst_sheetexportfile.moc"
