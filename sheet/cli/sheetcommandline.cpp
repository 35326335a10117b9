/*
 * Runs the program's command-line actions before any window opens. It parses the options, refuses
 * bad combinations with status 2, and performs one action — list, export, server initialisation or
 * project copy — on a sheet store that is either the local file or a PostgreSQL server.
 * runSheetCommandLine is the single entry point; it returns no value when the window should open,
 * else the exit status. Each action first makes its own application object, then opens the store,
 * asking the terminal for a password at most once. Messages go to stderr through complain and
 * results to stdout through print. An export may run twice: first under a light damage check, then
 * under a whole one.
 */
#include "sheet/cli/sheetcommandline.h"

#include "sheet/cli/sheetcommandlineoptions.h"
#include "sheet/cli/terminalpassword.h"
#include "sheet/export/sheetexport.h"
#include "sheet/model/sheetrow.h"
#include "sheet/store/server/sheetserverchoice.h"
#include "sheet/store/server/sheetserverschema.h"
#include "sheet/store/sheetstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSqlDatabase>
#include <QSqlError>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// These are the exit codes the usage text promises: 0 success, 1 failure or a partly read sheet, 2
// a usage error.
enum ExitStatus
{
    Success = 0,
    Failure = 1,
    UsageError = 2
};

using Options = SheetCommandLineOptions;

// Writes the text as bytes and flushes at once, so stdout and stderr keep their order when both go
// to one terminal. Callers add their own newline.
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
    // Every message takes the form "name: message" and ends in exactly one newline.
    print(stderr, program.applicationName + QStringLiteral(": ") + message + QLatin1Char('\n'));
}

QString usage(const SheetProgram &program)
{
    // The name is set before the text asks SheetStore::defaultPath() for the path shown on the
    // help's last line.
    QCoreApplication::setApplicationName(program.applicationName);
    const QString name = program.applicationName;
    // The title leads, and the name follows in brackets only when the two differ.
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
               "  --export-sheet FILE   把计算书的一个工程导出到文件 FILE（.xlsx、.csv 或 .pdf）"
               "后退出，不打开窗口\n"
               "                        write one project of the calculation sheet to FILE\n"
               "                        (.xlsx, .csv or .pdf) and exit without opening a window\n"
               "  --project NAME        与 --export-sheet 同用：导出工程 NAME，默认为当前工程\n"
               "                        with --export-sheet: the project to write (default:\n"
               "                        the current one)\n"
               "  --list-projects       列出计算书中的工程（* 为当前工程）及其项数\n"
               "                        list the projects (* the current one) and their items;\n"
               "                        名称中的 \\ 与控制字符写作 \\\\ \\t \\n \\r \\xHH \\uHHHH\n"
               "                        a backslash or control character in a name is written\n"
               "                        \\\\ \\t \\n \\r \\xHH or \\uHHHH\n"
               "  --sheet-server SERVICE  用 PostgreSQL 服务器上的计算书：libpq 服务名或连接串\n"
               "                        （不含密码）；可与 --list-projects、--export-sheet、\n"
               "                        --init-server 同用，单独给出时窗口本次使用它\n"
               "                        use the calculation sheet on a PostgreSQL server: a libpq\n"
               "                        service name or connection string (no password); with\n"
               "                        the options above, or alone for the window this run\n"
               "  --init-server         与 --sheet-server 同用：在空数据库中建立计算书的表\n"
               "                        with --sheet-server: make the tables in an empty database\n"
               "  --copy-project NAME --to-server SERVICE\n"
               "                        把本机计算书的工程 NAME 整个复制到服务器\n"
               "                        copy project NAME, whole, from this computer's sheet to\n"
               "                        the server\n"
               "  --copy-project NAME --from-server SERVICE\n"
               "                        把服务器上的工程 NAME 整个复制到本机计算书\n"
               "                        copy project NAME, whole, from the server to this\n"
               "                        computer's sheet\n"
               "  --                    其后的参数都不是选项（如文件名 -v.csv）\n"
               "                        ends the options (for a file named -v.csv)\n"
               "\n"
               "这些选项每次只用一个（--project 随 --export-sheet）；其他参数都是用法错误。\n"
               "One of these at a time (--project with --export-sheet); any other argument is\n"
               "a usage error.\n"
               "不带这些选项时打开程序窗口，Qt 自己的选项（如 -platform NAME、-style NAME）\n"
               "用于窗口。Without them the program opens its window, and Qt's own options\n"
               "(such as -platform NAME, -style NAME) apply to it.\n"
               "退出状态 Exit status: 0 成功 success, 1 失败或计算书损坏只导出了可读部分 "
               "failure or a damaged sheet\n"
               "  exported in part (the server unreachable too), 2 用法错误 usage error (an\n"
               "  option, a project or a server string that cannot be used)\n"
               "计算书 Calculation sheet: %2\n")
               .arg(name, QDir::toNativeSeparators(SheetStore::defaultPath()));
}

// The offscreen platform asks for a runtime folder it never uses; a user of
// the command line has nothing to do about that.
// The store the options name: the server of --sheet-server, else the file.
std::unique_ptr<SheetStore> storeFor(const Options &options, const SheetProgram &program)
{
    // Without --sheet-server the store is the local file. A server string that does not parse is
    // reported here, and each caller turns the null into status 2.
    if (!options.serverWanted)
        return std::make_unique<SheetStore>();
    QString error;
    const SheetServer server = SheetServer::parse(options.server, &error);
    if (!server.isValid()) {
        complain(program, error);
        return nullptr;
    }
    return std::make_unique<SheetStore>(server);
}

void quietAboutRuntimeFolder(QtMsgType type, const QMessageLogContext &context,
                             const QString &message)
{
    // Only the XDG_RUNTIME_DIR warning is dropped; every other message still reaches stderr in
    // Qt's usual format.
    if (!message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR")))
        print(stderr, qFormatLogMessage(type, context, message) + QLatin1Char('\n'));
}

// The SQLite driver is a plug-in, and plug-ins need an application object; a
// PDF needs fonts, hence a Gui one, on a platform that needs no display.
std::unique_ptr<QCoreApplication> application(int argc, char *argv[], bool gui)
{
    // An application that already exists is left in charge. The null return means the caller's
    // pointer destroys nothing when it goes out of scope.
    if (QCoreApplication::instance())
        return nullptr;
    if (!gui)
        return std::make_unique<QCoreApplication>(argc, argv);
    // The handler is installed only on the Gui path, the one that picks the offscreen platform.
    qInstallMessageHandler(quietAboutRuntimeFolder);
    // The arguments and the count are static because Qt's application keeps referring to argc and
    // argv while it lives. They hold the original arguments plus -platform offscreen, and a
    // trailing null keeps argv[argc] null as it is in main.
    static std::vector<char *> arguments;
    static char platform[] = "-platform";
    static char offscreen[] = "offscreen";
    arguments.assign(argv, argv + argc);
    arguments.push_back(platform);
    arguments.push_back(offscreen);
    arguments.push_back(nullptr);
    static int count;
    // The count is two more than argc, for -platform and offscreen; the trailing null is not
    // counted.
    count = argc + 2;
    return std::make_unique<QGuiApplication>(count, arguments.data());
}

QString passwordPrompt(const SheetServer &server)
{
    return QStringLiteral("服务器 %1 的密码 (password): ").arg(server.displayName());
}

// A server that wants a password gets it from the terminal, once.
bool askedPassword(SheetStore &store)
{
    // Returns true only when a password was typed and set, which tells the caller a second open is
    // worth trying. An empty answer counts as no password.
    if (!store.isServer() || !store.serverNeedsPassword())
        return false;
    const QString password = TerminalPassword::ask(passwordPrompt(store.server()));
    if (password.isEmpty())
        return false;
    store.setServerPassword(password);
    return true;
}

bool openStore(SheetStore &store, const SheetProgram &program,
               SheetStore::ReadCheck check = SheetStore::ReadCheck::Whole)
{
    // The shared file shows every project only once the programs' own files
    // of an earlier version are carried in.
    if (!store.isServer() && store.path().isEmpty()) {
        // The carry-in runs only for the local file at its default place, where the path is empty.
        // Its report is printed but never stops the open.
        const SheetCarryInReport carried = SheetStore::carryInEarlierFiles();
        if (!carried.isEmpty())
            complain(program, carried.text());
    }
    QString error;
    // A partial store counts as opened. The caller then reads what it can, and statusAfterReading
    // turns that into status 1.
    if (store.openForReading(&error, check) || store.isPartial())
        return true;
    // A second open happens only after a password was asked for and set; otherwise the first error
    // is reported.
    if (askedPassword(store) && store.openForReading(&error, check))
        return true;
    complain(program, QStringLiteral("无法读取计算书 %1 (cannot read the calculation sheet: %2)")
                          .arg(store.path(), error));
    return false;
}

// Success, or Failure with the damage named when only part of the store could be read.
int statusAfterReading(const SheetStore &store, const SheetProgram &program, const QString &done,
                       const QString &doneInEnglish)
{
    // A fully read store is a success. done and doneInEnglish fill the two language halves of the
    // damage message.
    if (!store.isPartial())
        return Success;
    complain(program,
             QStringLiteral("计算书已损坏，只%1了可读的部分 (the calculation sheet is damaged; "
                            "%2 what could be read: %3)")
                 .arg(done, doneInEnglish, store.lastError()));
    return Failure;
}

int listProjects(int argc, char *argv[], const SheetProgram &program, const Options &options)
{
    const std::unique_ptr<QCoreApplication> app = application(argc, argv, false);
    QCoreApplication::setApplicationName(program.applicationName);
    const std::unique_ptr<SheetStore> opened = storeFor(options, program);
    if (!opened)
        return UsageError;
    if (!openStore(*opened, program))
        return Failure;
    SheetStore &store = *opened;
    const qint64 current = store.currentProject();
    QString text;
    for (const SheetProject &project : store.projects())
        text += (project.id == current ? QStringLiteral("* ") : QStringLiteral("  ")) +
                Options::oneLine(project.name) + QLatin1Char('\t') +
                QString::number(project.itemCount) + QLatin1Char('\n');
    // The whole list is printed in one go. Each line is * or two spaces, the name on one line, a
    // tab, and the item count. An empty sheet prints nothing and still succeeds unless the store
    // is partial.
    print(stdout, text);
    return statusAfterReading(store, program, QStringLiteral("列出"), QStringLiteral("listed"));
}

// One export from a store opened with check; nothing when a light check
// let damage through that the reads then met, and the export must be made
// again from what a whole check can read.
std::optional<int> exportWith(SheetStore::ReadCheck check, const SheetProgram &program,
                              const Options &options, SheetExport::Format format)
{
    const std::unique_ptr<SheetStore> opened = storeFor(options, program);
    if (!opened)
        return UsageError;
    if (!openStore(*opened, program, check))
        return Failure;
    SheetStore &store = *opened;
    SheetExportJob job;
    // Without --project, the current project is exported under its current name.
    qint64 project = store.currentProject();
    job.projectName = store.currentProjectName();
    if (options.projectWanted) {
        project = store.projectId(options.project);
        // An id of 0 is taken to mean no such project, which is a usage error rather than a
        // failure.
        if (project == 0) {
            complain(program, QStringLiteral("计算书中没有工程“%1” (no project named \"%1\"; "
                                             "--list-projects lists them)")
                                  .arg(Options::oneLine(options.project)));
            return UsageError;
        }
        job.projectName = options.project;
    }
    // Read a slice at a time: a sheet of 100 000 items is never in memory whole.
    qint64 afterItem = 0;
    int nextNumber = 1;
    // Each call reads up to 2000 rows after the last row's order and numbers on from its item
    // number. A slice ending at order 4017 with item 2000 makes the next call start after 4017 at
    // item 2001. The references the closure captures stay valid because write runs before this
    // function returns.
    job.nextRows = [&store, project, &afterItem, &nextNumber]() {
        const QVector<SheetRow> slice =
            project == 0
                ? QVector<SheetRow>()
                : store.rows(project, afterItem, 2000, nextNumber, SheetStore::RowDetail::Export);
        if (!slice.isEmpty()) {
            afterItem = slice.last().order;
            nextNumber = slice.last().itemNumber + 1;
        }
        return slice;
    };
    job.readFailure = [&store]() { return store.readFailure(); };
    job.signature = store.signature(project);
    job.sectionLines = store.hasNamedSections(project);
    job.sections = store.sections(project);
    job.path = options.target;
    job.format = format;
    // Held against the store's own count once written: a file that holds
    // fewer rows than the project is a failure, never a success, unless
    // another copy changed the 计算书 meanwhile (then neither count is the
    // file's, and the file is what was read). A server's count is a second
    // pass over every row (0.6 s of 100 000 items, past what the export may
    // take); its read is one statement, and one cut short is told already.
    store.changedElsewhere();
    const SheetExportReport report = SheetExport::write(job);
    // A value of −1 skips the row-count check. That happens with no project, a failed write, or a
    // server store.
    const int kept =
        project == 0 || !report.ok || store.isServer() ? -1 : store.shownRowCount(project);
    // This is the second call; the one before the write drops its answer, and only this one
    // decides whether the row count is checked.
    const bool changedMeanwhile = store.changedElsewhere();
    if (!report.ok) {
        // Only a light check whose reads met damage asks for a retry. A failed write under the
        // whole check, or with no damage found, is reported as a failure.
        if (check == SheetStore::ReadCheck::Light && store.readFoundDamage())
            return std::nullopt;
        complain(
            program,
            QStringLiteral("无法写入 %1 (cannot write %1: %2)").arg(options.target, report.error));
        return Failure;
    }
    for (const QString &warning : report.warnings)
        complain(program, warning);
    // Fewer rows in the file than the store shows is a failure, but only when the count was taken,
    // no other copy changed the sheet, and no read failure was already reported. For example, 1500
    // rows written of 2000 returns status 1.
    if (kept >= 0 && !changedMeanwhile && store.readFailure().isEmpty() && report.rows < kept) {
        complain(program, QStringLiteral("%1 只写入了 %2 行，计算书中这个工程有 %3 行 (%1 holds"
                                         " only %2 of the project's %3 rows)")
                              .arg(options.target)
                              .arg(report.rows)
                              .arg(kept));
        return Failure;
    }
    print(stdout, QStringLiteral("已导出 %1 行到 %2 (exported %1 rows to %2)\n")
                      .arg(report.rows)
                      .arg(options.target));
    return statusAfterReading(store, program, QStringLiteral("导出"), QStringLiteral("exported"));
}

int exportSheet(int argc, char *argv[], const SheetProgram &program, const Options &options)
{
    // The path's extension decides the format. Anything else is refused before any application or
    // store exists.
    const std::optional<SheetExport::Format> format = SheetExport::formatForPath(options.target);
    if (!format) {
        complain(program, QStringLiteral("只能导出 .xlsx、.csv 或 .pdf 文件：%1 "
                                         "(unsupported file type; use .xlsx, .csv or .pdf)")
                              .arg(options.target));
        return UsageError;
    }
    // Only a PDF needs the Gui application.
    const std::unique_ptr<QCoreApplication> app =
        application(argc, argv, *format == SheetExport::Format::Pdf);
    QCoreApplication::setApplicationName(program.applicationName);
    // Checking every page of a large file first took a sixth of an export's
    // time, so the file is looked over lightly and the reads watch for damage.
    const std::optional<int> status =
        exportWith(SheetStore::ReadCheck::Light, program, options, *format);
    // The second pass uses the whole check, under which exportWith never returns empty, so the
    // dereference always has a value.
    return status ? *status : *exportWith(SheetStore::ReadCheck::Whole, program, options, *format);
}

int initServer(int argc, char *argv[], const SheetProgram &program, const Options &options)
{
    const std::unique_ptr<QCoreApplication> app = application(argc, argv, false);
    QString error;
    const SheetServer server = SheetServer::parse(options.server, &error);
    if (!server.isValid()) {
        complain(program, error);
        return UsageError;
    }
    // The connection is named so it can be removed by name once the inner block has destroyed db,
    // which must no longer use it when removeDatabase runs.
    const QString name = QStringLiteral("calcsheet-init");
    bool done = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        server.configure(db);
        bool open = db.open();
        // The owner's password, typed on the terminal when the server wants it.
        if (!open && db.lastError().text().contains(QLatin1String("no password supplied"))) {
            const QString password = TerminalPassword::ask(passwordPrompt(server));
            if (!password.isEmpty()) {
                db.setPassword(password);
                open = db.open();
            }
        }
        if (!open) {
            complain(program, QStringLiteral("无法连接服务器 %1 (cannot connect: %2)")
                                  .arg(server.text(), db.lastError().text().trimmed()));
        } else {
            QString report;
            // initialize fills report either way: it is printed on success and complained about on
            // failure.
            done = SheetServerSchema::initialize(db, &report);
            if (done)
                print(stdout, report + QLatin1Char('\n'));
            else
                complain(program, report);
        }
    }
    QSqlDatabase::removeDatabase(name);
    return done ? Success : Failure;
}

int copyProject(int argc, char *argv[], const SheetProgram &program, const Options &options)
{
    const std::unique_ptr<QCoreApplication> app = application(argc, argv, false);
    QCoreApplication::setApplicationName(program.applicationName);
    QString error;
    // When both directions are given, --to-server decides.
    const QString serverText = options.toServerWanted ? options.toServer : options.fromServer;
    const SheetServer server = SheetServer::parse(serverText, &error);
    if (!server.isValid()) {
        complain(program, error);
        return UsageError;
    }
    SheetStore file;
    SheetStore onServer(server);
    // The same two stores serve both directions; only which one is read and which one is written
    // swaps.
    SheetStore &source = options.toServerWanted ? file : onServer;
    SheetStore &target = options.toServerWanted ? onServer : file;
    if (!openStore(source, program))
        return Failure;
    // The target is opened directly rather than through openStore. A store still closed afterwards
    // gets one password attempt and a second open.
    target.open();
    if (target.state() == SheetStore::State::Closed && askedPassword(target))
        target.open();
    // Any state other than OnDisk after those attempts counts as unwritable, for a server as well
    // as a file.
    if (target.state() != SheetStore::State::OnDisk) {
        complain(program, QStringLiteral("无法写入 %1 (cannot write there: %2)")
                              .arg(target.path(), target.lastError()));
        return Failure;
    }
    const SheetStore::CopyReport report = target.copyProjectFrom(source, options.copyProject);
    if (!report.ok) {
        complain(program, QStringLiteral("没有复制工程“%1” (project not copied: %2)")
                              .arg(Options::oneLine(options.copyProject), target.lastError()));
        return Failure;
    }
    print(stdout, QStringLiteral("已把工程“%1”复制到 %2：%3 个部位，%4 项，%5 行 "
                                 "(copied: %3 sections, %4 items, %5 rows)\n")
                      .arg(Options::oneLine(options.copyProject),
                           options.toServerWanted ? server.text() : target.path())
                      .arg(report.sections)
                      .arg(report.items)
                      .arg(report.rows));
    return Success;
}

} // namespace

std::optional<int> runSheetCommandLine(int argc, char *argv[], const SheetProgram &program)
{
    // Parse errors and a --sheet-server without a value are refused before the window decision, so
    // a bad command line never opens a window.
    const Options options = Options::parse(argc, argv);
    // Refused before anything is done, and before any window.
    if (!options.error.isEmpty()) {
        complain(program, options.error);
        return UsageError;
    }
    // Told before any window, as every other option without its value is.
    if (options.serverWanted && options.server.isEmpty()) {
        complain(program, QStringLiteral("--sheet-server 后面缺少服务器 (missing SERVICE after "
                                         "--sheet-server)"));
        return UsageError;
    }
    // Returning no value lets the caller open the window. A server given alone is chosen for this
    // run only.
    if (options.opensWindow()) {
        if (options.serverWanted)
            SheetServerChoice::chooseForThisRun(options.server);
        return std::nullopt;
    }
    // Help and version are checked before every action below, so they win when combined with one.
    if (options.help) {
        print(stdout, usage(program));
        return Success;
    }
    if (options.version) {
        print(stdout, program.applicationName + QStringLiteral(" " CALCSHEET_VERSION "\n"));
        return Success;
    }
    if (options.listProjects)
        return listProjects(argc, argv, program, options);
    if (options.initServer) {
        if (!options.serverWanted) {
            complain(program, QStringLiteral("--init-server 需要 --sheet-server SERVICE "
                                             "(--init-server needs --sheet-server SERVICE)"));
            return UsageError;
        }
        return initServer(argc, argv, program, options);
    }
    // Any one of the three copy options leads here. All of them are then required together: a
    // non-empty project name and at least one direction.
    if (options.copyWanted || options.toServerWanted || options.fromServerWanted) {
        if (!options.copyWanted || options.copyProject.isEmpty() ||
            (!options.toServerWanted && !options.fromServerWanted)) {
            complain(program,
                     QStringLiteral("--copy-project NAME 要与 --to-server SERVICE 或 "
                                    "--from-server SERVICE 同用 (--copy-project NAME needs "
                                    "--to-server SERVICE or --from-server SERVICE)"));
            return UsageError;
        }
        return copyProject(argc, argv, program, options);
    }
    // Every other action has returned by this point. When no export was asked for either, the
    // message reports --project without --export-sheet.
    if (!options.exportWanted) {
        complain(program, QStringLiteral("--project 只能与 --export-sheet 同用 "
                                         "(--project needs --export-sheet FILE)"));
        return UsageError;
    }
    if (options.target.isEmpty()) {
        complain(program, QStringLiteral("--export-sheet 后面缺少文件名 "
                                         "(missing FILE after --export-sheet)"));
        return UsageError;
    }
    // Refused here so an export never starts with an empty project name to look up.
    if (options.projectWanted && options.project.isEmpty()) {
        complain(program,
                 QStringLiteral("--project 后面缺少工程名称 (missing NAME after --project)"));
        return UsageError;
    }
    return exportSheet(argc, argv, program, options);
}
