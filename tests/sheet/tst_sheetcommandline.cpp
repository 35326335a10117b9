// The command line as a program runs it, in a process of its own.

#include "sheetfixtures.h"
#include "sheetgenerator.h"
#include "sheetstore.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

class TestSheetCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void options_data();
    void options();
    void exportsTheKeptRows_data();
    void exportsTheKeptRows();
    void missingSheetExportsHeaderOnly();
    void damagedSheetIsReportedAndLeftAlone_data();
    void damagedSheetIsReportedAndLeftAlone();
    void projects();
    void pdfWithoutAChineseFontSaysSo();
    void exportsAStoreOfTheFirstSchema();

private:
    struct Run
    {
        int exitCode = -1;
        QByteArray out;
        QByteArray err;
    };
    // extra: more VARIABLE=value settings for the program.
    Run run(const QStringList &arguments, const QStringList &extra = {}) const;
    QString databasePath() const
    {
        return m_home->path() + QStringLiteral("/data/Pilecalc/calcsheet.sqlite");
    }

    QScopedPointer<PrivateDataHome> m_home;
};

void TestSheetCommandLine::init()
{
    m_home.reset(new PrivateDataHome);
}

void TestSheetCommandLine::cleanup()
{
    m_home.reset();
}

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
    process.setWorkingDirectory(m_home->path());
    process.start(QStringLiteral(SHEET_CLI_BIN), arguments);
    Run result;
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
    QTest::newRow("help") << QStringList{"--help"} << 0 << QByteArray("--export-sheet")
                          << QByteArray();
    QTest::newRow("short help among others") << QStringList{"-platform", "offscreen", "-h"} << 0
                                             << QByteArray("用法 Usage: Pilecalc") << QByteArray();
    QTest::newRow("version") << QStringList{"--version"} << 0
                             << QByteArray("Pilecalc " EXPECTED_VERSION "\n") << QByteArray();
    QTest::newRow("short version")
        << QStringList{"-v"} << 0 << QByteArray("Pilecalc " EXPECTED_VERSION "\n") << QByteArray();
    QTest::newRow("no file") << QStringList{"--export-sheet"} << 2 << QByteArray()
                             << QByteArray("missing FILE after --export-sheet");
    QTest::newRow("option for a file") << QStringList{"--export-sheet", "-platform", "offscreen"}
                                       << 2 << QByteArray() << QByteArray("missing FILE");
    QTest::newRow("empty file") << QStringList{"--export-sheet="} << 2 << QByteArray()
                                << QByteArray("missing FILE");
    QTest::newRow("unknown extension") << QStringList{"--export-sheet", "@/out.txt"} << 2
                                       << QByteArray() << QByteArray("use .xlsx, .csv or .pdf");
    QTest::newRow("no extension") << QStringList{"--export-sheet", "@/out"} << 2 << QByteArray()
                                  << QByteArray("use .xlsx, .csv or .pdf");
    QTest::newRow("missing folder") << QStringList{"--export-sheet", "@/missing/out.xlsx"} << 1
                                    << QByteArray() << QByteArray("cannot write");
    QTest::newRow("onto a folder") << QStringList{"--export-sheet", "@/data.csv"} << 1
                                   << QByteArray() << QByteArray("cannot write");
    QTest::newRow("help names the new options")
        << QStringList{"--help"} << 0 << QByteArray("--project NAME") << QByteArray();
    QTest::newRow("help names --list-projects")
        << QStringList{"-h"} << 0 << QByteArray("--list-projects") << QByteArray();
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
}

void TestSheetCommandLine::options()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    QVERIFY(QDir(m_home->path()).mkdir(QStringLiteral("data.csv")));
    for (QString &argument : arguments)
        argument.replace(QLatin1Char('@'), m_home->path());
    const QStringList before =
        QDir(m_home->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    const Run result = run(arguments);
    QCOMPARE(result.exitCode, exitCode);
    if (out.isEmpty())
        QCOMPARE(result.out, QByteArray());
    else
        QVERIFY2(result.out.contains(out), result.out.constData());
    if (err.isEmpty()) {
        QCOMPARE(result.err, QByteArray());
    } else {
        // One line, naming the program.
        QVERIFY2(result.err.contains(err), result.err.constData());
        QVERIFY(result.err.startsWith("Pilecalc: "));
        QCOMPARE(result.err.indexOf('\n'), result.err.size() - 1);
    }
    // Nothing is written on the way, not even the 计算书's folder.
    QCOMPARE(QDir(m_home->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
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
        SheetStore store;
        QVERIFY(store.append(pileCalculation()));
        QVERIFY(store.append(pipeCalculation()));
        const QVector<SheetItem> items = store.items();
        QVERIFY(store.remove({items.at(1).results.at(0).id}) > 0);
        QVERIFY(store.setRemark(items.at(0).results.at(1).id, QStringLiteral("承台下")));
    }
    QCOMPARE(SheetStore::defaultPath(), databasePath());
    // Relative, so that a name starting with "-" stays one.
    const QString path = m_home->path() + QLatin1Char('/') + file;
    const QStringList arguments = argument.endsWith(QLatin1Char('='))
                                      ? QStringList{argument + path}
                                      : argument.split(QLatin1Char(' ')) + QStringList{file};
    const Run result = run(arguments);
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.err, QByteArray());
    QVERIFY(result.out.contains("6"));
    const QByteArray bytes = fileBytes(path);
    if (file.endsWith(QLatin1String("xlsx"), Qt::CaseInsensitive)) {
        QVERIFY(bytes.startsWith("PK\x03\x04"));
        return; // its contents: tst_sheetworkbook
    }
    if (file.endsWith(QLatin1String("pdf"))) {
        QVERIFY(bytes.startsWith("%PDF-"));
        return; // its contents: tst_sheetdocument
    }
    QCOMPARE(bytes, QByteArray("\xEF\xBB\xBF"
                               "序号,项目,部位/备注,计算式,单位,工程量\r\n"
                               "1(1),矩形桩 桩长度,,2*(10+0.5),m,21.00\r\n"
                               "1(2),矩形桩 桩体积,承台下,2*0.5*0.6*(10+0.5),m³,6.30\r\n"
                               "1(3),矩形桩 截面面积,,2*0.5*0.6,m²,0.60\r\n"
                               "1(4),矩形桩 土方体积,,2*0.5*0.6*(10+0.5),m³,6.30\r\n"
                               "2(1),管道刷油绝热 绝热层外表面积,,"
                               "3.1415926*(0.219+2.1*0.05+0.0082)*100,m²,104.30\r\n"
                               "2(2),管道刷油绝热 绝热层体积,,"
                               "3.1415926*(0.219+1.033*0.05)*1.033*0.05*100,m³,4.39\r\n"));
}

void TestSheetCommandLine::missingSheetExportsHeaderOnly()
{
    const QString path = m_home->path() + QStringLiteral("/empty.csv");
    const Run result = run({QStringLiteral("--export-sheet"), path});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(fileBytes(path), QByteArray("\xEF\xBB\xBF序号,项目,部位/备注,计算式,单位,工程量\r\n"));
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
        QVERIFY(bytes.size() > keptBytes);
        if (keptBytes > 0)
            bytes.truncate(keptBytes);
        if (zeroedAt >= 0) {
            const int page = 4096;
            const int at = int(bytes.size() * zeroedAt) / page * page;
            bytes.replace(at, 2 * page, QByteArray(2 * page, '\0'));
        }
        QVERIFY(writeBytes(databasePath(), bytes));
    }
    const QByteArray damaged = fileBytes(databasePath());
    const QStringList files = QDir(QFileInfo(databasePath()).absolutePath()).entryList(QDir::Files);
    const QString path = m_home->path() + QStringLiteral("/out.csv");
    const Run result = run({QStringLiteral("--export-sheet"), path});
    // What could be read is exported; the exit status and the message say it is not all.
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains("damaged"), result.err.constData());
    const QByteArray csv = fileBytes(path);
    QVERIFY(csv.startsWith("\xEF\xBB\xBF序号,项目"));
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
        const qint64 second = store.createProject(QStringLiteral("二号楼 -v"));
        QVERIFY(second != 0);
        QVERIFY(store.setCurrentProject(second));
        QVERIFY(store.append(pipeCalculation()));
        QVERIFY(store.append(pipeCalculation(QStringLiteral("50"))));
        QVERIFY(store.setPreparer(QStringLiteral("张三")));
    }
    Run result = run({QStringLiteral("--list-projects")});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.err, QByteArray());
    QCOMPARE(result.out, QByteArray("  未命名工程\t1\n* 二号楼 -v\t2\n"));

    // The current project by default, another by name.
    result = run({QStringLiteral("--export-sheet"), QStringLiteral("current.csv")});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(fileBytes(m_home->path() + QStringLiteral("/current.csv")).count("管道刷油绝热"), 6);
    result = run({QStringLiteral("--export-sheet=first.csv"), QStringLiteral("--project"),
                  QStringLiteral("未命名工程")});
    QCOMPARE(result.exitCode, 0);
    const QByteArray first = fileBytes(m_home->path() + QStringLiteral("/first.csv"));
    QCOMPARE(first.count("矩形桩"), 4);
    QCOMPARE(first.count("管道"), 0);
    result = run({QStringLiteral("--project=二号楼 -v"), QStringLiteral("--export-sheet"),
                  QStringLiteral("second.pdf")});
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(result.out.contains("exported 6 rows"), result.out.constData());
    result = run({QStringLiteral("--export-sheet"), QStringLiteral("none.csv"),
                  QStringLiteral("--project"), QStringLiteral("三号楼")});
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.err.contains("三号楼"), result.err.constData());
    QVERIFY(!QFileInfo::exists(m_home->path() + QStringLiteral("/none.csv")));
}

void TestSheetCommandLine::pdfWithoutAChineseFontSaysSo()
{
    // Fontconfig that knows one Latin face at most.
    const QString config = m_home->path() + QStringLiteral("/fonts.conf");
    QVERIFY(writeBytes(config, "<?xml version=\"1.0\"?>\n<fontconfig>"
                               "<dir>/usr/share/fonts/truetype/dejavu</dir></fontconfig>\n"));
    const Run result = run({QStringLiteral("--export-sheet"), QStringLiteral("a.pdf")},
                           {QStringLiteral("FONTCONFIG_FILE=") + config});
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(result.err.contains("no Chinese font found"), result.err.constData());
    QVERIFY(fileBytes(m_home->path() + QStringLiteral("/a.pdf")).startsWith("%PDF-"));
}

void TestSheetCommandLine::exportsAStoreOfTheFirstSchema()
{
    QVERIFY(QDir().mkpath(QFileInfo(databasePath()).absolutePath()));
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

QTEST_GUILESS_MAIN(TestSheetCommandLine)
#include "tst_sheetcommandline.moc"
