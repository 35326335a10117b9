// The 计算书 file against real processes: one killed right after its commits,
// two writing at the same time.

#include "sheetfixtures.h"
#include "sheetstore.h"

#include <QProcess>
#include <QSet>
#include <QSignalSpy>
#include <QtTest>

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

class TestSheetProcesses : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void killedWriterLosesNothing();
    void twoWritersAtOnce_data();
    void twoWritersAtOnce();

private:
    QString databasePath() const { return m_home->path() + QStringLiteral("/calcsheet.sqlite"); }
    QScopedPointer<PrivateDataHome> m_home;
};

void TestSheetProcesses::init()
{
    m_home.reset(new PrivateDataHome);
}

void TestSheetProcesses::cleanup()
{
    m_home.reset();
}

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

QTEST_GUILESS_MAIN(TestSheetProcesses)
#include "tst_sheetprocesses.moc"
