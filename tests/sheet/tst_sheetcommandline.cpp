// The command line as a program runs it, in a process of its own.

#include "sheet/store/sheetstore.h"
#include "sheetfixtures.h"
#include "sheetgenerator.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

// Runs the command-line program in a separate process against the store at the default path. Each
// test checks the exit status, standard output and standard error, and the files the program
// writes or leaves alone.
class TestSheetCommandLine : public StoreTestCase
{
    Q_OBJECT

public:
    // The store a program opens without a path, as the command line and the
    // calculators do.
    TestSheetCommandLine() : StoreTestCase(File::Default) {}

private Q_SLOTS:
    void options_data();
    void options();
    void exportsTheKeptRows_data();
    void exportsTheKeptRows();
    void itemsSharingAPlaceAreAllExported();
    void missingSheetExportsHeaderOnly();
    void damagedSheetIsReportedAndLeftAlone_data();
    void damagedSheetIsReportedAndLeftAlone();
    void projects();
    void pdfWithoutAChineseFontSaysSo();
    void exportsAStoreOfTheFirstSchema();
    void listedNamesStayOnTheirLine_data();
    void listedNamesStayOnTheirLine();
    void longTargetNames_data();
    void longTargetNames();
    void readOnlyFolderWithOnlyTheLog_data();
    void readOnlyFolderWithOnlyTheLog();

private:
    // What one run of the program gave back.
    struct Run
    {
        // -1 when the program did not finish within a minute, -2 when it did not exit normally,
        // otherwise its own exit code.
        int exitCode = -1;
        QByteArray out;
        QByteArray err;
    };
    // extra: more VARIABLE=value settings for the program.
    Run run(const QStringList &arguments, const QStringList &extra = {}) const;
};

// Starts the program in the test's home folder, so relative file names land there, with the system
// environment minus DISPLAY and QT_QPA_PLATFORM. Each extra setting is split at its first '=', so
// "A=b=c" sets A to "b=c". Output is read only after the program has finished.
TestSheetCommandLine::Run TestSheetCommandLine::run(const QStringList &arguments,
                                                    const QStringList &extra) const
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // No display either way: the command line must not need one.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    for (const QString &setting : extra)
        environment.insert(setting.section(QLatin1Char('='), 0, 0),
                           setting.section(QLatin1Char('='), 1));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(homePath());
    process.start(QStringLiteral(SHEET_CLI_BIN), arguments);
    Run result;
    // On a timeout the result keeps exitCode -1 and empty output.
    if (!process.waitForFinished(60000))
        return result;
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

void TestSheetCommandLine::options_data()
{
    // "@" in an argument stands for the test's folder.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode"); // 100: the program would start as usual
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");
    QTest::newRow("none") << QStringList{} << 100 << QByteArray() << QByteArray();
    QTest::newRow("Qt's own") << QStringList{"-platform", "offscreen", "-style", "fusion"} << 100
                              << QByteArray() << QByteArray();
    // An expected out or err is a part the stream must contain, not the whole of it; an empty one
    // means nothing at all may be written to that stream.
    QTest::newRow("help") << QStringList{"--help"} << 0 << QByteArray("--export-sheet")
                          << QByteArray();
    QTest::newRow("short help among others") << QStringList{"-platform", "offscreen", "-h"} << 0
                                             << QByteArray("用法 Usage: Pilecalc") << QByteArray();
    QTest::newRow("version") << QStringList{"--version"} << 0
                             << QByteArray("Pilecalc " EXPECTED_VERSION "\n") << QByteArray();
    QTest::newRow("short version")
        << QStringList{"-v"} << 0 << QByteArray("Pilecalc " EXPECTED_VERSION "\n") << QByteArray();
    // Usage mistakes end with status 2; a target that cannot be written ends with 1, as the rows
    // below show.
    QTest::newRow("no file") << QStringList{"--export-sheet"} << 2 << QByteArray()
                             << QByteArray("missing FILE after --export-sheet");
    QTest::newRow("option for a file") << QStringList{"--export-sheet", "-platform", "offscreen"}
                                       << 2 << QByteArray() << QByteArray("missing FILE");
    QTest::newRow("empty file") << QStringList{"--export-sheet="} << 2 << QByteArray()
                                << QByteArray("missing FILE");
    // options() replaces "@" with the home folder, so every target here lies in the folder whose
    // listing must not change.
    QTest::newRow("unknown extension") << QStringList{"--export-sheet", "@/out.txt"} << 2
                                       << QByteArray() << QByteArray("use .xlsx, .csv or .pdf");
    QTest::newRow("no extension") << QStringList{"--export-sheet", "@/out"} << 2 << QByteArray()
                                  << QByteArray("use .xlsx, .csv or .pdf");
    QTest::newRow("missing folder") << QStringList{"--export-sheet", "@/missing/out.xlsx"} << 1
                                    << QByteArray() << QByteArray("cannot write");
    // options() makes data.csv as a folder before each run, so this export aims at a directory.
    QTest::newRow("onto a folder") << QStringList{"--export-sheet", "@/data.csv"} << 1
                                   << QByteArray() << QByteArray("cannot write");
    QTest::newRow("help names the new options")
        << QStringList{"--help"} << 0 << QByteArray("--project NAME") << QByteArray();
    QTest::newRow("help names --list-projects")
        << QStringList{"-h"} << 0 << QByteArray("--list-projects") << QByteArray();
    QTest::newRow("server without a name") << QStringList{"--sheet-server"} << 2 << QByteArray()
                                           << QByteArray("missing SERVICE after --sheet-server");
    // A server string nothing can use is a usage error, whatever it is for.
    for (const QString &with : {"--list-projects", "--init-server"})
        QTest::addRow("unusable server string, %s", qPrintable(with))
            << QStringList{with, "--sheet-server", "host=a;b"} << 2 << QByteArray()
            << QByteArray("(;)");
    QTest::newRow("unusable server string, --export-sheet")
        << QStringList{"--export-sheet", "@/out.csv", "--sheet-server", "host=a;b"} << 2
        << QByteArray() << QByteArray("(;)");
    QTest::newRow("help tells the exit statuses")
        << QStringList{"--help"} << 0 << QByteArray("a server string that cannot be used")
        << QByteArray();
    QTest::newRow("project without export")
        << QStringList{"--project", "一号楼"} << 2 << QByteArray()
        << QByteArray("--project needs --export-sheet FILE");
    QTest::newRow("project without a name")
        << QStringList{"--export-sheet", "@/out.csv", "--project"} << 2 << QByteArray()
        << QByteArray("missing NAME after --project");
    QTest::newRow("unknown project, no store")
        << QStringList{"--export-sheet", "@/out.csv", "--project", "二号楼"} << 2 << QByteArray()
        << QByteArray("no project named \"二号楼\"");
    QTest::newRow("unknown project, one argument")
        << QStringList{"--project=二号楼", "--export-sheet=@/out.pdf"} << 2 << QByteArray()
        << QByteArray("no project named");
    QTest::newRow("only dashes after the option")
        << QStringList{"--export-sheet", "--"} << 2 << QByteArray() << QByteArray("missing FILE");
    QTest::newRow("list of no store")
        << QStringList{"--list-projects"} << 0 << QByteArray() << QByteArray();
    // A mistake in a script must end it, never leave it waiting on a window.
    QTest::newRow("misspelt option") << QStringList{"--exprot-sheet", "@/out.csv"} << 2
                                     << QByteArray() << QByteArray("unknown option --exprot-sheet");
    QTest::newRow("misspelt option with its value")
        << QStringList{"--exprot-sheet=@/out.csv"} << 2 << QByteArray()
        << QByteArray("unknown option --exprot-sheet");
    QTest::newRow("misspelt list") << QStringList{"--list-project"} << 2 << QByteArray()
                                   << QByteArray("unknown option --list-project");
    // Alone, arguments are the window's, which ignores what it does not know.
    QTest::newRow("unknown option alone")
        << QStringList{"--unknown-argument"} << 100 << QByteArray() << QByteArray();
    QTest::newRow("unknown short option alone")
        << QStringList{"-x"} << 100 << QByteArray() << QByteArray();
    QTest::newRow("argument alone")
        << QStringList{"notes.txt"} << 100 << QByteArray() << QByteArray();
    // A lone dash counts as an argument, not an option.
    QTest::newRow("lone dash") << QStringList{"-"} << 100 << QByteArray() << QByteArray();
    QTest::newRow("unknown option beside an export")
        << QStringList{"-x", "--export-sheet", "@/out.csv"} << 2 << QByteArray()
        << QByteArray("unknown option -x");
    QTest::newRow("argument after the file")
        << QStringList{"--export-sheet", "@/out.csv", "more.csv"} << 2 << QByteArray()
        << QByteArray("unexpected argument more.csv");
    QTest::newRow("argument after -- beside a list")
        << QStringList{"--list-projects", "--", "out.csv"} << 2 << QByteArray()
        << QByteArray("unexpected argument out.csv");
    QTest::newRow("list and export")
        << QStringList{"--list-projects", "--export-sheet", "@/y.csv"} << 2 << QByteArray()
        << QByteArray("--list-projects and --export-sheet cannot be used together");
    QTest::newRow("export and version")
        << QStringList{"--export-sheet", "@/z.csv", "--version"} << 2 << QByteArray()
        << QByteArray("--export-sheet and --version cannot be used together");
    QTest::newRow("help and list") << QStringList{"--help", "--list-projects"} << 2 << QByteArray()
                                   << QByteArray("cannot be used together");
    QTest::newRow("short version and project")
        << QStringList{"-v", "--project", "一号楼"} << 2 << QByteArray()
        << QByteArray("cannot be used together");
    QTest::newRow("export twice") << QStringList{"--export-sheet", "@/a.csv",
                                                 "--export-sheet=@/b.csv"}
                                  << 2 << QByteArray() << QByteArray("--export-sheet given twice");
    QTest::newRow("project starting with a dash")
        << QStringList{"--export-sheet", "@/out.csv", "--project", "-1号楼"} << 2 << QByteArray()
        << QByteArray("no project named \"-1号楼\"");
    // The word after --project is taken as its value even when it looks like an option, so the
    // failure is the unknown project, not a clash with --help.
    QTest::newRow("project named like an option")
        << QStringList{"--project", "--help", "--export-sheet", "@/out.csv"} << 2 << QByteArray()
        << QByteArray("no project named \"--help\"");
    QTest::newRow("Qt's option without its value")
        << QStringList{"-style"} << 2 << QByteArray() << QByteArray("missing value after -style");
}

void TestSheetCommandLine::options()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    // The folder named data.csv is the target of the "onto a folder" row.
    QVERIFY(QDir(homePath()).mkdir(QStringLiteral("data.csv")));
    for (QString &argument : arguments)
        argument.replace(QLatin1Char('@'), homePath());
    // Taken before the run, to compare with the listing after it.
    const QStringList before = QDir(homePath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    const Run result = run(arguments);
    QCOMPARE(result.exitCode, exitCode);
    if (out.isEmpty())
        QCOMPARE(result.out, QByteArray());
    else
        QVERIFY2(result.out.contains(out), result.out.constData());
    // An expected error must be exactly one line: it starts with the program's name, and its only
    // newline is its last byte.
    if (err.isEmpty()) {
        QCOMPARE(result.err, QByteArray());
    } else {
        // One line, naming the program.
        QVERIFY2(result.err.contains(err), result.err.constData());
        QVERIFY(result.err.startsWith("Pilecalc: "));
        QCOMPARE(result.err.indexOf('\n'), result.err.size() - 1);
    }
    // Nothing is written on the way, not even the 计算书's folder.
    QCOMPARE(QDir(homePath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

void TestSheetCommandLine::exportsTheKeptRows_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("file");
    QTest::newRow("csv") << "--export-sheet"
                         << "out.csv";
    QTest::newRow("upper-case CSV, one argument") << "--export-sheet="
                                                  << "OUT.CSV";
    QTest::newRow("xlsx") << "--export-sheet"
                          << "计算书.xlsx";
    QTest::newRow("upper-case XLSX") << "--export-sheet"
                                     << "OUT.XLSX";
    QTest::newRow("pdf without a display") << "--export-sheet"
                                           << "计算书.pdf";
    QTest::newRow("a file named like an option") << "--export-sheet"
                                                 << "-v.csv";
    QTest::newRow("after --") << "--export-sheet --"
                              << "-h.csv";
}

void TestSheetCommandLine::exportsTheKeptRows()
{
    QFETCH(QString, argument);
    QFETCH(QString, file);
    {
        // Two calculations, one result of the second removed and a remark set on the first, so the
        // export must show only the kept rows, with the remark.
        SheetStore store;
        QVERIFY(store.append(pileCalculation()));
        QVERIFY(store.append(pipeCalculation()));
        const QVector<SheetItem> items = store.items();
        QVERIFY(store.remove({items.at(1).results.at(0).id}) > 0);
        QVERIFY(store.setRemark(items.at(0).results.at(1).id, QStringLiteral("承台下")));
    }
    // The default store path must be the test's database path, or the program would read another
    // file.
    QCOMPARE(SheetStore::defaultPath(), databasePath());
    // Relative, so that a name starting with "-" stays one.
    const QString path = homePath() + QLatin1Char('/') + file;
    // An argument ending in "=" takes the absolute path in the same argument. Otherwise the
    // argument is split on spaces, so "--export-sheet --" gives two arguments, followed by the
    // relative file name.
    const QStringList arguments = argument.endsWith(QLatin1Char('='))
                                      ? QStringList{argument + path}
                                      : argument.split(QLatin1Char(' ')) + QStringList{file};
    const Run result = run(arguments);
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.err, QByteArray());
    // Six rows: the pile calculation's four and the pipe calculation's two that are left.
    QVERIFY(result.out.contains("6"));
    const QByteArray bytes = fileBytes(path);
    if (file.endsWith(QLatin1String("xlsx"), Qt::CaseInsensitive)) {
        // An XLSX file is a zip archive, which starts with these four bytes.
        QVERIFY(bytes.startsWith("PK\x03\x04"));
        return; // its contents: tst_sheetworkbook
    }
    if (file.endsWith(QLatin1String("pdf"))) {
        QVERIFY(bytes.startsWith("%PDF-"));
        return; // its contents: tst_sheetdocument
    }
    // The CSV starts with the UTF-8 byte order mark, ends each line with CRLF and writes
    // quantities with two decimals.
    QCOMPARE(bytes, QByteArray("\xEF\xBB\xBF"
                               "序号,项目,部位/备注,计算式,单位,工程量\r\n"
                               "1(1),矩形桩 桩长度,承台下,2*(10+0.5),m,21.00\r\n"
                               "1(2),矩形桩 桩体积,承台下,2*0.5*0.6*(10+0.5),m³,6.30\r\n"
                               "1(3),矩形桩 截面面积,承台下,2*0.5*0.6,m²,0.60\r\n"
                               "1(4),矩形桩 土方体积,承台下,2*0.5*0.6*(10+0.5),m³,6.30\r\n"
                               "2(1),管道刷油绝热 绝热层外表面积,,"
                               "3.1415926*(0.219+2.1*0.05+0.0082)*100,m²,104.30\r\n"
                               "2(2),管道刷油绝热 绝热层体积,,"
                               "3.1415926*(0.219+1.033*0.05)*1.033*0.05*100,m³,4.39\r\n"));
}

// A file in which an undo of the earlier version gave two items one place,
// read as it is (the command line never repairs): every row is exported, in
// the order of the items, and the count agrees with --list-projects.
void TestSheetCommandLine::itemsSharingAPlaceAreAllExported()
{
    {
        // Six pile calculations of four rows each, so 24 rows in all.
        SheetStore store;
        for (int n = 1; n <= 6; ++n)
            QVERIFY(store.append(pileCalculation(QString::number(n))));
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "direct");
        db.setDatabaseName(databasePath());
        QVERIFY(db.open());
        QSqlQuery query(db);
        // With the item_place index dropped, the update leaves the items at ord 4096 and 6144 both
        // at 4096: two items in one place.
        QVERIFY(query.exec(QStringLiteral("DROP INDEX item_place")));
        QVERIFY(query.exec(QStringLiteral("UPDATE item SET ord = 4096 WHERE ord IN (4096, 6144)")));
    }
    // Called after the scope has destroyed the connection's QSqlDatabase and QSqlQuery, as Qt
    // requires of removeDatabase.
    QSqlDatabase::removeDatabase(QStringLiteral("direct"));
    const QString path = homePath() + QStringLiteral("/whole.csv");
    const Run result = run({QStringLiteral("--export-sheet"), path});
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(result.out.contains("exported 24 rows"), result.out.constData());
    const QList<QByteArray> lines = fileBytes(path).split('\n');
    // Split on '\n', the file gives 26 parts: the header, the 24 rows and the empty piece after
    // the last line break.
    QCOMPARE(lines.size(), 1 + 24 + 1);
    // Part 24 is the last row, so the sixth item's fourth row must close the file.
    QVERIFY(lines.at(24).startsWith("6(4),"));
    // The listing still counts 6 items in the project.
    QVERIFY(run({QStringLiteral("--list-projects")}).out.contains("\t6\n"));
}

void TestSheetCommandLine::missingSheetExportsHeaderOnly()
{
    const QString path = homePath() + QStringLiteral("/empty.csv");
    const Run result = run({QStringLiteral("--export-sheet"), path});
    QCOMPARE(result.exitCode, 0);
    // With no store at all, the CSV holds only the byte order mark and the header line.
    QCOMPARE(fileBytes(path), QByteArray("\xEF\xBB\xBF序号,项目,部位/备注,计算式,单位,工程量\r\n"));
    // Not even the store's folder is created.
    QVERIFY(!QFileInfo::exists(QFileInfo(databasePath()).absolutePath()));
}

void TestSheetCommandLine::damagedSheetIsReportedAndLeftAlone_data()
{
    // Of a store of 300 items: the bytes kept (0: not a database at all, -1:
    // all of them) and where two pages are zeroed (a share of the file; none
    // when negative). The zeroed pages pass a light look at the file and are
    // met only by the reads.
    QTest::addColumn<int>("keptBytes");
    QTest::addColumn<double>("zeroedAt");
    QTest::newRow("not a database") << 0 << -1.0;
    QTest::newRow("cut after 40 000 bytes") << 40000 << -1.0;
    QTest::newRow("cut after 120 000 bytes") << 120000 << -1.0;
    QTest::newRow("pages zeroed in the middle") << -1 << 0.5;
    QTest::newRow("pages zeroed near the end") << -1 << 0.9;
}

void TestSheetCommandLine::damagedSheetIsReportedAndLeftAlone()
{
    QFETCH(int, keptBytes);
    QFETCH(double, zeroedAt);
    // With keptBytes 0, a text file stands at the store's path, in a folder made for it.
    if (keptBytes == 0) {
        QVERIFY(QDir().mkpath(QFileInfo(databasePath()).absolutePath()));
        QVERIFY(writeBytes(databasePath(), "not a database"));
    } else {
        {
            SheetStore store;
            store.open();
            for (int i = 0; i < 300; ++i)
                QVERIFY(store.append(pipeCalculation(QString::number(i + 1))));
        }
        QByteArray bytes = fileBytes(databasePath());
        // The cut and the zeroing need a file longer than the bytes kept.
        QVERIFY(bytes.size() > keptBytes);
        if (keptBytes > 0)
            bytes.truncate(keptBytes);
        if (zeroedAt >= 0) {
            const int page = 4096;
            // The offset is rounded down to a multiple of the page. A 400 000-byte file at 0.5
            // gives 200 000 / 4096 = 48, so the two pages from byte 196 608 are zeroed.
            const int at = int(bytes.size() * zeroedAt) / page * page;
            bytes.replace(at, 2 * page, QByteArray(2 * page, '\0'));
        }
        QVERIFY(writeBytes(databasePath(), bytes));
    }
    // The damaged bytes and the folder's files are noted before the run, to show afterwards that
    // neither changed.
    const QByteArray damaged = fileBytes(databasePath());
    const QStringList files = QDir(QFileInfo(databasePath()).absolutePath()).entryList(QDir::Files);
    const QString path = homePath() + QStringLiteral("/out.csv");
    const Run result = run({QStringLiteral("--export-sheet"), path});
    // What could be read is exported; the exit status and the message say it is not all.
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains("damaged"), result.err.constData());
    const QByteArray csv = fileBytes(path);
    QVERIFY(csv.startsWith("\xEF\xBB\xBF序号,项目"));
    // The printed row count must equal the CSV's CRLF count less one for the header; for example,
    // 5 line ends mean 4 rows.
    QVERIFY2(result.out.contains(QByteArray::number(csv.count("\r\n") - 1) + " rows"),
             result.out.constData());
    // The file is left as it was, where it was.
    QCOMPARE(fileBytes(databasePath()), damaged);
    // Nothing moved aside; SQLite's own side files may come and stay.
    QStringList after = QDir(QFileInfo(databasePath()).absolutePath()).entryList(QDir::Files);
    after.removeAll(QStringLiteral("calcsheet.sqlite-wal"));
    after.removeAll(QStringLiteral("calcsheet.sqlite-shm"));
    QCOMPARE(after, files);
}

void TestSheetCommandLine::projects()
{
    {
        SheetStore store;
        store.open();
        QVERIFY(store.append(pileCalculation()));
        // A name holding " -v" checks that a project name is never read as an option.
        const qint64 second = store.createProject(QStringLiteral("二号楼 -v"));
        QVERIFY(second != 0);
        QVERIFY(store.setCurrentProject(second));
        QVERIFY(store.append(pipeCalculation()));
        QVERIFY(store.append(pipeCalculation(QStringLiteral("50"))));
        SheetSignature signature;
        signature.preparer = QStringLiteral("张三");
        QVERIFY(store.setSignature(second, signature));
    }
    Run result = run({QStringLiteral("--list-projects")});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.err, QByteArray());
    // The current project is marked "* " and the others are indented by two spaces; a tab
    // separates each name from its item count.
    QCOMPARE(result.out, QByteArray("  未命名工程\t1\n* 二号楼 -v\t2\n"));

    // The current project by default, another by name.
    result = run({QStringLiteral("--export-sheet"), QStringLiteral("current.csv")});
    QCOMPARE(result.exitCode, 0);
    // Without --project the current project, 二号楼, is exported; its two pipe calculations give six
    // rows naming 管道刷油绝热.
    QCOMPARE(fileBytes(homePath() + QStringLiteral("/current.csv")).count("管道刷油绝热"), 6);
    // --project picks the first project by name: four pile rows and no pipe rows.
    result = run({QStringLiteral("--export-sheet=first.csv"), QStringLiteral("--project"),
                  QStringLiteral("未命名工程")});
    QCOMPARE(result.exitCode, 0);
    const QByteArray first = fileBytes(homePath() + QStringLiteral("/first.csv"));
    QCOMPARE(first.count("矩形桩"), 4);
    QCOMPARE(first.count("管道"), 0);
    // "--project=二号楼 -v" is a single argument, so the name keeps its space and dash.
    result = run({QStringLiteral("--project=二号楼 -v"), QStringLiteral("--export-sheet"),
                  QStringLiteral("second.pdf")});
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(result.out.contains("exported 6 rows"), result.out.constData());
    result = run({QStringLiteral("--export-sheet"), QStringLiteral("none.csv"),
                  QStringLiteral("--project"), QStringLiteral("三号楼")});
    // An unknown project is a usage error, and no file is created.
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.err.contains("三号楼"), result.err.constData());
    QVERIFY(!QFileInfo::exists(homePath() + QStringLiteral("/none.csv")));
}

void TestSheetCommandLine::pdfWithoutAChineseFontSaysSo()
{
    // Fontconfig that knows one Latin face at most.
    const QString config = homePath() + QStringLiteral("/fonts.conf");
    // This fontconfig file lists only the DejaVu folder and reaches the program through
    // FONTCONFIG_FILE.
    QVERIFY(writeBytes(config, "<?xml version=\"1.0\"?>\n<fontconfig>"
                               "<dir>/usr/share/fonts/truetype/dejavu</dir></fontconfig>\n"));
    const Run result = run({QStringLiteral("--export-sheet"), QStringLiteral("a.pdf")},
                           {QStringLiteral("FONTCONFIG_FILE=") + config});
    // The PDF is still written and the run succeeds; only a warning about the font goes to
    // standard error.
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(result.err.contains("no Chinese font found"), result.err.constData());
    QVERIFY(fileBytes(homePath() + QStringLiteral("/a.pdf")).startsWith("%PDF-"));
}

void TestSheetCommandLine::exportsAStoreOfTheFirstSchema()
{
    QVERIFY(QDir().mkpath(QFileInfo(databasePath()).absolutePath()));
    // generateSheet's fourth argument is the schema version, here 1. Its ten items have three rows
    // each, hence the 30 rows exported below.
    QVERIFY(generateSheet(databasePath(), 10, 1, 1));
    Run result = run({QStringLiteral("--list-projects")});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, QByteArray("* 未命名工程\t10\n"));
    result = run({QStringLiteral("--export-sheet"), QStringLiteral("old.xlsx")});
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(result.out.contains("exported 30 rows"), result.out.constData());
    // Read, not migrated (no copy kept beside it): that is the window's business.
    QStringList files = QDir(QFileInfo(databasePath()).absolutePath()).entryList(QDir::Files);
    files.removeAll(QStringLiteral("calcsheet.sqlite-wal"));
    files.removeAll(QStringLiteral("calcsheet.sqlite-shm"));
    QCOMPARE(files, QStringList{QStringLiteral("calcsheet.sqlite")});
}

void TestSheetCommandLine::listedNamesStayOnTheirLine_data()
{
    // Names an older version let through; each stays on its own line and
    // reads back to the name.
    QTest::addColumn<QString>("name");
    // Control characters are written as backslash escapes, with \x and two lowercase hex digits
    // for those without a short form. A backslash is doubled, so a literal "\n" stays distinct
    // from an escaped line break.
    QTest::addColumn<QByteArray>("listed");
    QTest::newRow("line break") << QStringLiteral("一号楼\n二期") << QByteArray("一号楼\\n二期");
    QTest::newRow("tab") << QStringLiteral("A\t座") << QByteArray("A\\t座");
    QTest::newRow("carriage return") << QStringLiteral("B座\r") << QByteArray("B座\\r");
    QTest::newRow("other control character")
        << QStringLiteral("C\x01座\x7f") << QByteArray("C\\x01座\\x7f");
    QTest::newRow("backslash, told apart from an escape")
        << QStringLiteral("D:\\n座") << QByteArray("D:\\\\n座");
}

void TestSheetCommandLine::listedNamesStayOnTheirLine()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, listed);
    {
        SheetStore store;
        store.open();
        QVERIFY(store.append(pileCalculation()));
        const qint64 second = store.createProject(QStringLiteral("二号楼"));
        QVERIFY(second != 0);
        QVERIFY(store.setCurrentProject(second));
        QVERIFY(store.append(pipeCalculation()));
    }
    {
        // The first project, 未命名工程, is renamed through a separate SQL connection, not through
        // SheetStore.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "rename");
        db.setDatabaseName(databasePath());
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.prepare(QStringLiteral("UPDATE project SET name = ? WHERE name = ?")));
        query.addBindValue(name);
        query.addBindValue(QStringLiteral("未命名工程"));
        QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
        // Exactly one project had the old name.
        QCOMPARE(query.numRowsAffected(), 1);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("rename"));
    const Run result = run({QStringLiteral("--list-projects")});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.err, QByteArray());
    // Only the escaped name differs from the usual listing; the counts and the current mark stay
    // as they were.
    QCOMPARE(result.out, "  " + listed + "\t1\n* 二号楼\t1\n");
}

void TestSheetCommandLine::longTargetNames_data()
{
    // Every name the file system takes (255 bytes here), its temporary file
    // beside it included.
    QTest::addColumn<QString>("file");
    // 桩 takes three bytes in UTF-8, so the names come to 78 × 3 + 6 = 240, 83 × 3 + 5 = 254, 83 ×
    // 3 + 6 = 255 and 82 × 3 + 9 = 255 bytes. The ASCII names are 236 + 4 and 251 + 4.
    const QString cjk = QStringLiteral("桩");
    QTest::newRow("ASCII, 240 bytes") << QString(236, QLatin1Char('a')) + QStringLiteral(".csv");
    QTest::newRow("ASCII, 255 bytes") << QString(251, QLatin1Char('a')) + QStringLiteral(".csv");
    QTest::newRow("CJK, 240 bytes") << cjk.repeated(78) + QStringLiteral("12.csv");
    QTest::newRow("CJK, 254 bytes") << cjk.repeated(83) + QStringLiteral("1.csv");
    QTest::newRow("CJK, 255 bytes") << cjk.repeated(83) + QStringLiteral("12.csv");
    QTest::newRow("CJK, 255 bytes, workbook") << cjk.repeated(82) + QStringLiteral("1234.xlsx");
    QTest::newRow("CJK, 255 bytes, PDF") << cjk.repeated(83) + QStringLiteral("12.pdf");
}

void TestSheetCommandLine::longTargetNames()
{
    QFETCH(QString, file);
    // The encoded name must be 240 to 255 bytes long, so a miscounted row fails here.
    QVERIFY(QFile::encodeName(file).size() >= 240 && QFile::encodeName(file).size() <= 255);
    {
        SheetStore store;
        QVERIFY(store.append(pileCalculation()));
    }
    // A fresh temporary folder, so the listing below can hold the exported file alone.
    QTemporaryDir folder;
    const QString path = folder.path() + QLatin1Char('/') + file;
    const Run result = run({QStringLiteral("--export-sheet"), path});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.err, QByteArray());
    // One pile calculation gives four rows.
    QVERIFY2(result.out.contains("exported 4 rows"), result.out.constData());
    QVERIFY(fileBytes(path).size() > 100);
    // Nothing else is left beside it.
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{file});
}

namespace {

// A folder mounted read-only over another, as root can write anywhere else;
// taken down when it goes.
class ReadOnlyMount
{
public:
    // Bind-mounts from onto onto, then remounts that bind read-only. If the second step fails, the
    // error notes that the mount stayed writable, and isReadOnly() returns false.
    ReadOnlyMount(const QString &from, const QString &onto) : m_onto(onto)
    {
        m_mounted = mount({QStringLiteral("--bind"), from, onto});
        if (m_mounted && !mount({QStringLiteral("-o"), QStringLiteral("remount,bind,ro"), onto}))
            m_error += QStringLiteral(" (the bind mount stays writable)");
    }
    // Unmounts only what was mounted.
    ~ReadOnlyMount()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {m_onto});
    }
    // True only when both mount steps succeeded.
    bool isReadOnly() const { return m_mounted && m_error.isEmpty(); }
    QString error() const { return m_error; }

private:
    // Runs mount with the arguments and waits up to 30 seconds. On failure it keeps mount's
    // trimmed standard error in m_error, or QProcess's error string when that is empty.
    bool mount(const QStringList &arguments)
    {
        QProcess process;
        process.start(QStringLiteral("mount"), arguments);
        if (process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
            process.exitCode() == 0)
            return true;
        m_error = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        if (m_error.isEmpty())
            m_error = process.errorString();
        return false;
    }

    QString m_onto;
    QString m_error;
    bool m_mounted = false;
};

} // namespace

void TestSheetCommandLine::readOnlyFolderWithOnlyTheLog_data()
{
    // A writer was killed before its log was checkpointed, then the folder
    // was mounted read-only: the last items are in calcsheet.sqlite-wal alone,
    // without the index file SQLite would make beside it.
    QTest::addColumn<QString>("reader"); // list, csv, project, window, no copy
    QTest::newRow("listed") << "list";
    QTest::newRow("no room for a copy, so not listed") << "no copy";
    QTest::newRow("current project, only in the log, exported") << "csv";
    QTest::newRow("project partly in the log exported") << "project";
    QTest::newRow("shown by the window's store") << "window";
}

void TestSheetCommandLine::readOnlyFolderWithOnlyTheLog()
{
#ifndef Q_OS_LINUX
    QSKIP("needs a read-only mount");
#else
    QFETCH(QString, reader);
    // The default store's folder, over which the frozen copy is mounted.
    const QString folder = QFileInfo(databasePath()).absolutePath();
    const QString frozen = homePath() + QStringLiteral("/frozen");
    QVERIFY(QDir().mkpath(frozen));
    {
        // Three items are written, and the store is closed with no other connection open.
        SheetStore store;
        store.open();
        for (int i = 0; i < 3; ++i)
            QVERIFY(store.append(pipeCalculation(QString::number(i + 1))));
    }
    {
        // While another connection has the file open, closing the store
        // leaves its commits in the log, as a killed writer would.
        QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "holder");
        holder.setDatabaseName(databasePath());
        QVERIFY(holder.open());
        QVERIFY(QSqlQuery(holder).exec(QStringLiteral("SELECT count(*) FROM item")));
        {
            SheetStore store;
            store.open();
            // Three more items go into the first project, then a second project gets four, all
            // while holder has the file open.
            for (int i = 3; i < 6; ++i)
                QVERIFY(store.append(pipeCalculation(QString::number(i + 1))));
            const qint64 second = store.createProject(QStringLiteral("二号楼"));
            QVERIFY(store.setCurrentProject(second));
            for (int i = 6; i < 10; ++i)
                QVERIFY(store.append(pipeCalculation(QString::number(i + 1))));
        }
        QVERIFY(QFileInfo(databasePath() + QStringLiteral("-wal")).size() > 0);
        // Only the database and its log are copied, while holder still has the file open.
        for (const QString &suffix : {QString(), QStringLiteral("-wal")})
            QVERIFY(QFile::copy(databasePath() + suffix,
                                frozen + QStringLiteral("/calcsheet.sqlite") + suffix));
        holder.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    // The copy is mounted read-only over the store's folder.
    const ReadOnlyMount mount(frozen, folder);
    if (!mount.isReadOnly()) {
        // On CI a failed mount fails the test; elsewhere the test is skipped.
        if (qEnvironmentVariable("CI") == QLatin1String("true"))
            QFAIL(qPrintable(QStringLiteral("cannot mount: ") + mount.error()));
        QSKIP(qPrintable(QStringLiteral("cannot mount: ") + mount.error()));
    }
    const QStringList files = QDir(folder).entryList(QDir::Files);
    // The folder holds only the database and its log.
    QCOMPARE(files, (QStringList{"calcsheet.sqlite", "calcsheet.sqlite-wal"}));

    if (reader == QLatin1String("window")) {
        SheetStore store;
        store.open();
        // The store opens from the read-only folder and sees all ten items: six in the first
        // project and four in the second, which is current.
        QCOMPARE(store.state(), SheetStore::State::ReadOnlyFolder);
        QCOMPARE(store.items().size(), 10);
        QCOMPARE(store.currentProjectName(), QStringLiteral("二号楼"));
    } else if (reader == QLatin1String("no copy")) {
        // Part of the store is never passed off as the whole of it. (A
        // missing temporary folder would make Qt use "/".)
        const Run result =
            run({QStringLiteral("--list-projects")}, {QStringLiteral("TMPDIR=") + folder});
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.out, QByteArray());
        QVERIFY2(result.err.contains("calcsheet.sqlite-wal can only be read from a copy"),
                 result.err.constData());
    } else if (reader == QLatin1String("list")) {
        const Run result = run({QStringLiteral("--list-projects")});
        QCOMPARE(result.err, QByteArray());
        // The first project counts 6 items, three of them only in the log; the current 二号楼 counts
        // its 4.
        QCOMPARE(result.out, QByteArray("  未命名工程\t6\n* 二号楼\t4\n"));
        QCOMPARE(result.exitCode, 0);
    } else {
        QStringList arguments{QStringLiteral("--export-sheet"), QStringLiteral("out.csv")};
        if (reader == QLatin1String("project"))
            arguments << QStringLiteral("--project") << QStringLiteral("未命名工程");
        const Run result = run(arguments);
        QCOMPARE(result.err, QByteArray());
        QCOMPARE(result.exitCode, 0);
        const QByteArray csv = fileBytes(homePath() + QStringLiteral("/out.csv"));
        // The last item of the project, which lies in the log alone.
        const QByteArray last = reader == QLatin1String("project") ? "6(3)," : "4(3),";
        QVERIFY2(csv.contains("\r\n" + last), csv.constData());
        QVERIFY2(result.out.contains(reader == QLatin1String("project") ? "exported 18 rows"
                                                                        : "exported 12 rows"),
                 result.out.constData());
    }
    // Read where it lies, nothing made beside it.
    QCOMPARE(QDir(folder).entryList(QDir::Files), files);
#endif
}

// Runs with a QCoreApplication and no GUI; the program under test runs in its own process.
QTEST_GUILESS_MAIN(TestSheetCommandLine)
#include "tst_sheetcommandline.moc"
