// The 计算书 held against a reference model: random sequences of the
// window's actions, from one running copy and from two on one file, each
// with its own undo history. A failing sequence is shrunk and printed as
// steps a person can repeat. SHEET_MODEL_SOAK_SECONDS runs fresh seeds for
// that long instead and prints how many sequences and steps held.

#include "sheetfixtures.h"
#include "sheetmodelcheck.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QtTest>

using namespace SheetModelCheck;

class TestSheetModel : public StoreTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void storeEqualsModel_data();
    void storeEqualsModel();

private:
    void check(int copies, quint32 firstSeed, int sequences, int length);
};

void TestSheetModel::storeEqualsModel_data()
{
    QTest::addColumn<int>("copies");
    QTest::newRow("one copy") << 1;
    QTest::newRow("two copies on one file") << 2;
}

void TestSheetModel::storeEqualsModel()
{
    QFETCH(int, copies);
    const int soak = qEnvironmentVariableIntValue("SHEET_MODEL_SOAK_SECONDS");
    if (soak <= 0) {
        check(copies, 1, 60, 40);
        return;
    }
    QElapsedTimer clock;
    clock.start();
    quint32 seed = quint32(QDateTime::currentMSecsSinceEpoch());
    int sequences = 0;
    while (clock.elapsed() < qint64(soak) * 1000 / 2) {
        check(copies, seed, 1, 60);
        if (QTest::currentTestFailed())
            return;
        ++seed;
        ++sequences;
    }
    qInfo("soak, %d copies: %d sequences of 60 steps held (%d steps), from seed %u", copies,
          sequences, sequences * 60, seed - quint32(sequences));
}

void TestSheetModel::check(int copies, quint32 firstSeed, int sequences, int length)
{
    const QString path = databasePath();
    const auto fresh = [&path] {
        for (const char *suffix : {"", "-wal", "-shm", ".lock"})
            QFile::remove(path + QLatin1String(suffix));
    };
    const StoreMaker open = [&path] { return std::make_unique<SheetStore>(path); };
    for (quint32 seed = firstSeed; seed < firstSeed + quint32(sequences); ++seed) {
        const Sequence sequence = randomSequence(seed, length, copies);
        const Outcome outcome = run(sequence, copies, fresh, open);
        if (outcome.held)
            continue;
        const Sequence shortest = shrink(sequence, copies, fresh, open);
        const Outcome shown = run(shortest, copies, fresh, open);
        QFAIL(qPrintable(QStringLiteral("seed %1: after step %2\n%3\n%4")
                             .arg(seed)
                             .arg(shown.failedAt + 1)
                             .arg(describe(shortest), shown.difference)));
    }
}

QTEST_MAIN(TestSheetModel)
#include "tst_sheetmodel.moc"
