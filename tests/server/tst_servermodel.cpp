// The 计算书 on a private PostgreSQL server held against the reference
// model: the random sequences of the file's model test, from one running
// copy and from two estimators' copies (two logins), on fresh tables for each
// sequence; after every step the store's reads and a CSV read in small
// slices equal the model. The model decides which edits are refused: an undo
// of what another has changed since, an editor opened before another's edit.

#include "serverfixture.h"
#include "sheetmodelcheck.h"

#include <QtTest>

using namespace SheetModelCheck;

class TestServerModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void storeEqualsModel_data();
    void storeEqualsModel();

private:
    ServerFixture m_fixture;
};

void TestServerModel::initTestCase()
{
    SERVER_FIXTURE_START(m_fixture);
}

void TestServerModel::storeEqualsModel_data()
{
    QTest::addColumn<int>("copies");
    QTest::addColumn<QVector<Kind>>("actions");
    QTest::addColumn<int>("seeds");
    QTest::newRow("one copy") << 1 << kinds() << 6;
    QTest::newRow("two estimators on one server") << 2 << kinds() << 6;
    // Edits, moves and their undo on few items: the two meet often.
    QTest::newRow("two estimators on the same items")
        << 2 << QVector<Kind>{Kind::Remark,     Kind::StaleRemark, Kind::ChangeInPlace,
                              Kind::MoveToEnd,  Kind::MoveBefore,  Kind::NewSection,
                              Kind::DeleteItem, Kind::Undo,        Kind::Redo}
        << 20;
}

void TestServerModel::storeEqualsModel()
{
    QFETCH(int, copies);
    QFETCH(QVector<Kind>, actions);
    QFETCH(int, seeds);
    // A sequence run on the tables another left would fail for that alone:
    // such a failure is told as what it is.
    QString freshFailed;
    const auto fresh = [this, &freshFailed] {
        QString error;
        if (!m_fixture.freshTables(&error) && freshFailed.isEmpty())
            freshFailed = error.isEmpty() ? QStringLiteral("(no reason given)") : error;
    };
    // Each copy under its own login, as two estimators.
    int opened = 0;
    const StoreMaker open = [this, &opened] {
        const QString user =
            opened++ % 2 == 0 ? QStringLiteral("writer") : QStringLiteral("colleague");
        return std::make_unique<SheetStore>(m_fixture.server(user));
    };
    Checks checks;
    checks.afterEachStep = slicedCsv;
    checks.versions = true;
    checks.actions = actions;
    for (quint32 seed = 1; seed <= quint32(seeds); ++seed) {
        const QString failed = failure(seed, 40, copies, fresh, open, checks);
        QVERIFY2(
            freshFailed.isEmpty(),
            qPrintable(QStringLiteral("seed %1: fresh tables: %2").arg(seed).arg(freshFailed)));
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
    }
}

QTEST_MAIN(TestServerModel)
#include "tst_servermodel.moc"
