/*
 * Handles the command line before any window opens. It scans every argument for help, version and
 * --export-sheet. It then prints the help or the version, or exports the calculation sheet to a
 * .xlsx or .csv file, and returns an exit status. When no export is asked for it returns no value,
 * and the caller opens the window. An export checks the format first, then makes an application
 * object, then opens the store for reading, then writes the rows; each failure prints one line to
 * stderr.
 */
#include "sheetcommandline.h"

#include "sheetexport.h"
#include "sheetrow.h"
#include "sheetstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <memory>

namespace {

const char ExportOption[] = "--export-sheet";

// Usage errors exit with 2 and failed reads or writes with 1, so a script can tell a mistyped
// command from a failed export.
enum ExitStatus
{
    Success = 0,
    Failure = 1,
    UsageError = 2
};

// Flushed after every text so that the line is out before the process exits or the other stream
// writes.
void print(std::FILE *stream, const QString &text)
{
#ifdef Q_OS_WIN
    const QByteArray bytes = text.toLocal8Bit();
#else
    // Terminals here speak UTF-8 even where the locale says "C".
    const QByteArray bytes = text.toUtf8();
#endif
    std::fputs(bytes.constData(), stream);
    std::fflush(stream);
}

void complain(const SheetProgram &program, const QString &message)
{
    print(stderr, program.applicationName + QStringLiteral(": ") + message + QLatin1Char('\n'));
}

// The application name is set before SheetStore::defaultPath() is read for the last line. A title
// equal to the name gives a heading of just the name; title 表 with name sheet gives 表 (sheet).
QString usage(const SheetProgram &program)
{
    QCoreApplication::setApplicationName(program.applicationName);
    const QString name = program.applicationName;
    const QString heading = program.title == name
                                ? name
                                : program.title + QStringLiteral(" (") + name + QLatin1Char(')');
    return heading +
           QStringLiteral(
               "\n\n用法 Usage: %1 [选项 options]\n"
               "\n"
               "  -h, --help            显示本说明\n"
               "                        show this help\n"
               "  -v, --version         显示版本\n"
               "                        show the version\n"
               "  --export-sheet FILE   把计算书导出到文件 FILE（.xlsx 或 "
               ".csv）后退出，不打开窗口\n"
               "                        write the calculation sheet to FILE (.xlsx or .csv)\n"
               "                        and exit without opening a window\n"
               "\n"
               "不带这些选项时打开程序窗口。Without these options the program opens its "
               "window.\n"
               "计算书 Calculation sheet: %2\n")
               .arg(name, QDir::toNativeSeparators(SheetStore::defaultPath()));
}

int exportSheet(int argc, char *argv[], const SheetProgram &program, const QString &target)
{
    // Checked before any application object or store exists, so report.xls fails at once with exit
    // status 2.
    const std::optional<SheetExport::Format> format = SheetExport::formatForPath(target);
    if (!format) {
        complain(program, QStringLiteral("只能导出 .xlsx 或 .csv 文件：%1 "
                                         "(unsupported file type; use .xlsx or .csv)")
                              .arg(target));
        return UsageError;
    }
    // The SQLite driver is a plug-in, and plug-ins need an application object.
    std::unique_ptr<QCoreApplication> app;
    // Only created when the caller has none; the unique_ptr destroys it when the export returns.
    if (!QCoreApplication::instance())
        app = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(program.applicationName);

    SheetStore store;
    QString error;
    if (!store.openForReading(&error)) {
        complain(program,
                 QStringLiteral("无法读取计算书 %1 (cannot read the calculation sheet: %2)")
                     .arg(store.path(), error));
        return Failure;
    }
    const QVector<SheetRow> rows = store.rows();
    if (!SheetExport::write(rows, target, *format, &error)) {
        complain(program, QStringLiteral("无法写入 %1 (cannot write %1: %2)").arg(target, error));
        return Failure;
    }
    print(stdout, QStringLiteral("已导出 %1 行到 %2 (exported %1 rows to %2)\n")
                      .arg(rows.size())
                      .arg(target));
    return Success;
}

} // namespace

std::optional<int> runSheetCommandLine(int argc, char *argv[], const SheetProgram &program)
{
    bool help = false;
    bool version = false;
    bool exportWanted = false;
    QString target;
    // Unknown arguments are skipped, and a later file name given to --export-sheet replaces an
    // earlier one.
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--help" || arg == "-h") {
            help = true;
        } else if (arg == "--version" || arg == "-v") {
            version = true;
        } else if (arg == ExportOption) {
            exportWanted = true;
            // A following option is a forgotten file name, not a file.
            if (i + 1 < argc && argv[i + 1][0] != '-')
                target = QFile::decodeName(argv[++i]);
        } else if (arg.startsWith(QByteArray(ExportOption) + '=')) {
            exportWanted = true;
            // sizeof counts the terminating zero, so 14 characters plus one is 15. For
            // --export-sheet=out.csv, mid(15) starts just past the '=' and gives out.csv.
            target = QFile::decodeName(arg.mid(int(sizeof ExportOption)));
        }
    }
    // Help wins over version, and both win over export: -v --export-sheet a.csv -h prints only the
    // help.
    if (help) {
        print(stdout, usage(program));
        return Success;
    }
    if (version) {
        print(stdout, program.applicationName + QStringLiteral(" " CALCSHEET_VERSION "\n"));
        return Success;
    }
    if (!exportWanted)
        return std::nullopt;
    // Reached when --export-sheet comes last, when it is followed by an option, or when it is
    // written as --export-sheet= with nothing after it.
    if (target.isEmpty()) {
        complain(program, QStringLiteral("%1 后面缺少文件名 (missing FILE after %1)")
                              .arg(QLatin1String(ExportOption)));
        return UsageError;
    }
    return exportSheet(argc, argv, program, target);
}
