// The 计算书 file against real processes: one killed right after its commits,
// several writing at the same time, one whose disk is full for a while.

#include "sheet/model/sheetsummary.h"
#include "sheet/store/sheetstore.h"
#include "sheetfixtures.h"
#include "smallfilesystem.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

QSet<QString> keptTags(const QString &path)
{
    SheetStore store(path);
    store.open();
    QSet<QString> kept;
    for (const SheetItem &item : store.items())
        kept << item.inputTexts.at(0) + QLatin1Char(' ') + item.inputTexts.at(2);
    return kept;
}

QStringList reported(const QByteArray &output)
{
    QStringList lines;
    for (const QByteArray &line : output.split('\n')) {
        if (line.startsWith("kept "))
            lines << QString::fromUtf8(line.mid(5));
    }
    return lines;
}

} // namespace

class TestSheetProcesses : public StoreTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void killedWriterLosesNothing();
    void twoWritersAtOnce_data();
    void twoWritersAtOnce();
    void writersRacingToCreateLoseNothing();
    void fullDiskKeepsEveryItemInOrder();
    void realFullDiskKeepsEveryItemInOrder_data();
    void realFullDiskKeepsEveryItemInOrder();

private:
};

void TestSheetProcesses::killedWriterLosesNothing()
{
    QProcess writer;
    writer.start(QStringLiteral(SHEET_HELPER_BIN),
                 {databasePath(), QStringLiteral("k"), QStringLiteral("1000000")});
    QVERIFY(writer.waitForStarted());
    QByteArray output;
    while (reported(output).size() < 40) {
        QVERIFY2(writer.waitForReadyRead(30000), qPrintable(writer.readAllStandardError()));
        output += writer.readAllStandardOutput();
    }
    writer.kill(); // SIGKILL: no destructor, no checkpoint, no close
    QVERIFY(writer.waitForFinished());
    QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
    output += writer.readAllStandardOutput();

    const QSet<QString> kept = keptTags(databasePath());
    for (const QString &line : reported(output)) {
        const QString tag = line.section(QLatin1Char(' '), 0, 0) + QLatin1Char(' ') +
                            line.section(QLatin1Char(' '), 1, 1);
        QVERIFY2(kept.contains(tag), qPrintable(tag));
    }

    // The file a killed writer leaves is sound, not damaged.
    SheetStore store(databasePath());
    QSignalSpy notices(&store, &SheetStore::notice);
    store.open();
    QCOMPARE(store.state(), SheetStore::State::OnDisk);
    QCOMPARE(notices.count(), 0);
}

void TestSheetProcesses::twoWritersAtOnce_data()
{
    QTest::addColumn<bool>("existing");
    QTest::newRow("both create the file") << false;
    QTest::newRow("file already there") << true;
}

void TestSheetProcesses::twoWritersAtOnce()
{
    QFETCH(bool, existing);
    if (existing) {
        SheetStore store(databasePath());
        QVERIFY(store.append(pileCalculation()));
    }
    const int count = 150;
    QProcess first;
    QProcess second;
    first.start(QStringLiteral(SHEET_HELPER_BIN),
                {databasePath(), QStringLiteral("a"), QString::number(count)});
    second.start(QStringLiteral(SHEET_HELPER_BIN),
                 {databasePath(), QStringLiteral("b"), QString::number(count)});
    QVERIFY(first.waitForFinished(120000));
    QVERIFY(second.waitForFinished(120000));
    QCOMPARE(first.readAllStandardError(), QByteArray());
    QCOMPARE(second.readAllStandardError(), QByteArray());
    QCOMPARE(first.exitCode(), 0);
    QCOMPARE(second.exitCode(), 0);

    const QSet<QString> kept = keptTags(databasePath());
    for (const QString &tag : {QStringLiteral("a"), QStringLiteral("b")}) {
        for (int i = 0; i < count; ++i) {
            const QString key = tag + QLatin1Char(' ') + QString::number(i);
            QVERIFY2(kept.contains(key), qPrintable(key));
        }
    }
}

// Several copies started together on a store that does not exist yet, round
// after round: the lock beside the store lets one create it while the others
// wait, so none judges a half-made file damaged and moves it aside.
void TestSheetProcesses::writersRacingToCreateLoseNothing()
{
    const int rounds = 30;
    const int writers = 3;
    const int count = 8;
    for (int round = 0; round < rounds; ++round) {
        const QString folder = homePath() + QStringLiteral("/round%1").arg(round);
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/calcsheet.sqlite");
        std::vector<std::unique_ptr<QProcess>> processes;
        for (int w = 0; w < writers; ++w) {
            processes.push_back(std::make_unique<QProcess>());
            processes.back()->start(QStringLiteral(SHEET_HELPER_BIN),
                                    {path, QStringLiteral("w%1").arg(w), QString::number(count)});
        }
        for (const auto &process : processes) {
            QVERIFY(process->waitForFinished(60000));
            QCOMPARE(process->readAllStandardError(), QByteArray());
            QCOMPARE(process->exitCode(), 0);
        }
        const QSet<QString> kept = keptTags(path);
        QCOMPARE(kept.size(), writers * count);
        for (int w = 0; w < writers; ++w) {
            for (int i = 0; i < count; ++i)
                QVERIFY(kept.contains(QStringLiteral("w%1 %2").arg(w).arg(i)));
        }
        const QStringList others =
            QDir(folder).entryList({QStringLiteral("*.damaged-*")}, QDir::Files);
        QVERIFY2(others.isEmpty(), qPrintable(others.join(QLatin1Char(' '))));
    }
}

// The helper limits the size of the files it may write, as a full disk
// would, and lifts the limit half-way: what could not be written waited and
// arrives before what follows, every item once, in order.
void TestSheetProcesses::fullDiskKeepsEveryItemInOrder()
{
    const int count = 40;
    QProcess writer;
    writer.start(QStringLiteral(SHEET_HELPER_BIN),
                 {QStringLiteral("--disk-full"), databasePath(), QString::number(count),
                  QString::number(count / 2)});
    QVERIFY(writer.waitForFinished(60000));
    QCOMPARE(writer.readAllStandardError(), QByteArray());
    QCOMPARE(writer.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(writer.readAllStandardOutput()).split('\n');
    // It was full for a while, said so once, showed the items waiting and
    // wrote them all in the end.
    const int firstWaiting = lines.indexOf(QRegularExpression(QStringLiteral("^waiting f .*")));
    QVERIFY2(firstWaiting > 0 && firstWaiting < lines.indexOf(QStringLiteral("freed")),
             qPrintable(lines.join('\n')));
    const QString writeFailed =
        QStringLiteral("notice %1").arg(int(SheetStore::Notice::WriteFailed));
    QCOMPARE(lines.count(writeFailed), 1);
    QVERIFY(lines.contains(QStringLiteral("pending 1")));
    QVERIFY(lines.contains(QStringLiteral("pending 0")));
    QVERIFY(lines.contains(QStringLiteral("left 0")));

    SheetStore store(databasePath());
    store.open();
    QStringList lengths;
    for (const SheetItem &item : store.items())
        lengths << item.inputTexts.at(2);
    QStringList expected;
    for (int i = 0; i < count; ++i)
        expected << QString::number(i);
    QCOMPARE(lengths, expected);
}

void TestSheetProcesses::realFullDiskKeepsEveryItemInOrder_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("whileFull");
    QTest::addColumn<bool>("readBeside");
    QTest::newRow("three, then eight while full") << 3 << 8 << false;
    QTest::newRow("first while full") << 0 << 5 << false;
    // The window's reads beside the writes, as the 计算书 window open does.
    QTest::newRow("three, then eight while full, read beside") << 3 << 8 << true;
    QTest::newRow("sixty, then eight while full, read beside") << 60 << 8 << true;
}

// A small file system filled to its last byte by another file, as a user's
// disk fills: SQLite meets ENOSPC wherever it happens to write (the log, its
// index, a checkpoint), not a size limit of our own. Freed again, every
// calculation arrives once, in order.
void TestSheetProcesses::realFullDiskKeepsEveryItemInOrder()
{
    QFETCH(int, before);
    QFETCH(int, whileFull);
    QFETCH(bool, readBeside);
    const SmallFileSystem small(homePath() + QStringLiteral("/small"), QStringLiteral("2m"));
    REQUIRE_MOUNTED(small);
    const QString path = small.folder() + QStringLiteral("/calcsheet.sqlite");
    QStringList expected;
    {
        SheetStore store(path);
        store.open();
        QCOMPARE(store.state(), SheetStore::State::OnDisk);
        SheetStore beside(path);
        if (readBeside)
            beside.open();
        auto look = [&] {
            if (readBeside) {
                beside.changedElsewhere();
                beside.rows();
                beside.totals(beside.currentProject());
            }
        };
        int length = 1;
        for (int i = 0; i < before; ++i, ++length) {
            QVERIFY(store.append(pipeCalculation(QString::number(length))));
            look();
            expected << QString::number(length);
        }
        small.fill();
        int waited = 0;
        for (int i = 0; i < whileFull; ++i, ++length) {
            if (!store.append(pipeCalculation(QString::number(length))))
                ++waited;
            look();
            expected << QString::number(length);
        }
        QVERIFY2(waited > 0, "the disk never refused a write");
        QCOMPARE(store.pendingCount(), waited);
        QVERIFY(small.free());
        look();
        QVERIFY(store.append(pipeCalculation(QString::number(length))));
        look();
        expected << QString::number(length);
        QCOMPARE(store.pendingCount(), 0);
    }
    SheetStore reopened(path);
    reopened.open();
    QCOMPARE(reopened.state(), SheetStore::State::OnDisk);
    QStringList lengths;
    for (const SheetItem &item : reopened.items())
        lengths << item.inputTexts.at(2);
    QCOMPARE(lengths, expected);
}

QTEST_GUILESS_MAIN(TestSheetProcesses)
#include "tst_sheetprocesses.moc"
