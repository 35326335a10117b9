// Both built programs on a real X server, side by side on one 计算书: a pile
// calculated in Pilecalc and a pipe in Insulcoat land in one project, and
// either program's command line prints them in one PDF, numbered in one
// sequence, the same from both.

#include "xsession.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

void pressKeys(const XSession &session, const QStringList &args)
{
    bool ok = false;
    session.xdotool(args, &ok);
    QVERIFY2(ok, qPrintable(args.join(QLatin1Char(' '))));
}

// Types the texts into the focused field and the ones Tab leads to after it.
void typeFields(const XSession &session, const QStringList &texts)
{
    for (int i = 0; i < texts.size(); ++i) {
        if (i > 0)
            pressKeys(session, {"key", "Tab"});
        pressKeys(session, {"type", texts[i]});
    }
}

// The program's command line, on the same data folder.
QString runCommandLine(const QString &binary, const QStringList &args,
                       const QProcessEnvironment &env, int *status)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(binary, args);
    if (!process.waitForFinished(60000)) {
        *status = -1;
        return QString();
    }
    *status = process.exitCode();
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
}

// The project's printout as a program exports it, in pdftotext's words.
QString printedBy(const QString &program, const QTemporaryDir &data, const QProcessEnvironment &env)
{
    const QString pdf = data.filePath(QFileInfo(program).fileName() + QStringLiteral(".pdf"));
    int status = 0;
    const QString said =
        runCommandLine(program, {QStringLiteral("--export-sheet"), pdf}, env, &status);
    if (status != 0) {
        qWarning("%s", qPrintable(said));
        return QString();
    }
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!text.waitForFinished(60000) || text.exitCode() != 0)
        return QString();
    return QString::fromUtf8(text.readAllStandardOutput());
}

} // namespace

class TestSharedSheetEndToEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bothProgramsRecordIntoOneProject();
};

void TestSharedSheetEndToEnd::bothProgramsRecordIntoOneProject()
{
    XSession session;
    QVERIFY2(session.isRunning(), qPrintable(session.errorText()));
    QTemporaryDir data;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("XDG_DATA_HOME"), data.path());

    AppProcess piles(session, QStringLiteral(PILECALC_BIN), {}, extra);
    QVERIFY(piles.started());
    const QString pileWindow = session.waitForWindow(QStringLiteral("桩基础"));
    QVERIFY(!pileWindow.isEmpty());
    AppProcess insulation(session, QStringLiteral(INSULCOAT_BIN), {}, extra);
    QVERIFY(insulation.started());
    const QString insulationWindow = session.waitForWindow(QStringLiteral("Insulcoat"));
    QVERIFY(!insulationWindow.isEmpty());

    // Each window gives the keyboard to its first page's first field; Tab
    // from the last input reaches 计算 in Pilecalc, past the three result
    // fields in Insulcoat.
    pressKeys(session, {"windowfocus", "--sync", pileWindow});
    typeFields(session, {"2", "10", "0.5", "0.4", "0.5"});
    pressKeys(session, {"key", "Tab", "space"});
    int status = 0;
    QTRY_VERIFY_WITH_TIMEOUT(runCommandLine(QStringLiteral(INSULCOAT_BIN),
                                            {QStringLiteral("--list-projects")}, env, &status)
                                 .contains(QStringLiteral("未命名工程\t1")),
                             10000);
    pressKeys(session, {"windowfocus", "--sync", insulationWindow});
    typeFields(session, {"219", "50", "100"});
    pressKeys(session, {"key", "Tab", "Tab", "Tab", "Tab", "space"});
    QTRY_VERIFY_WITH_TIMEOUT(runCommandLine(QStringLiteral(PILECALC_BIN),
                                            {QStringLiteral("--list-projects")}, env, &status)
                                 .contains(QStringLiteral("* 未命名工程\t2")),
                             10000);
    QCOMPARE(status, 0);

    // One printout: the pile first, the pipe after it, one sequence.
    const QString printed = printedBy(QStringLiteral(INSULCOAT_BIN), data, env);
    QVERIFY(!printed.isEmpty());
    // The same from the other program: each adds up the other's kinds as
    // the other does (a pile's section area is shown, never totalled).
    QCOMPARE(printedBy(QStringLiteral(PILECALC_BIN), data, env).split('\n'), printed.split('\n'));
    // Each line names its bill item's 项目特征: the pile's section, the pipe's size.
    QVERIFY(printed.contains(QStringLiteral("A0.4 B0.5")));
    QVERIFY(printed.contains(QStringLiteral("D219 δ50")));
    QStringList numbered;
    for (const QString &line : printed.split('\n')) {
        const QString first = line.trimmed().section(QLatin1Char(' '), 0, 0);
        if (first.contains(QLatin1Char('(')) && first.endsWith(QLatin1Char(')')))
            numbered << first + QLatin1Char(' ') +
                            line.trimmed().section(QLatin1Char(' '), 1, 1,
                                                   QString::SectionSkipEmpty);
    }
    QCOMPARE(numbered,
             (QStringList{"1(1) 矩形桩", "1(2) 矩形桩", "1(3) 矩形桩", "1(4) 矩形桩",
                          "2(1) 管道刷油绝热", "2(2) 管道刷油绝热", "2(3) 管道刷油绝热"}));
}

QTEST_MAIN(TestSharedSheetEndToEnd)
#include "tst_sharedsheet_e2e.moc"
