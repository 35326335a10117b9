// The 计算书 on a private PostgreSQL server held against the reference
// model: the random sequences of the file's model test, from one running
// copy and from two, on fresh tables for each sequence; after every step the
// store's reads and a CSV read in small slices equal the model.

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
    QTest::newRow("one copy") << 1;
    QTest::newRow("two copies on one server") << 2;
}

void TestServerModel::storeEqualsModel()
{
    QFETCH(int, copies);
    QString error;
    const auto fresh = [this, &error] {
        if (!m_fixture.freshTables(&error))
            qWarning("fresh tables: %s", qPrintable(error));
    };
    const StoreMaker open = [this] { return std::make_unique<SheetStore>(m_fixture.server()); };
    Readers readers;
    readers.afterEachStep = slicedCsv;
    for (quint32 seed = 1; seed <= 6; ++seed) {
        const QString failed = failure(seed, 40, copies, fresh, open, readers);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
    }
}

QTEST_MAIN(TestServerModel)
#include "tst_servermodel.moc"
