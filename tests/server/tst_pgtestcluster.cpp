// The private PostgreSQL server the store's server tests run against: its
// roles get in with their passwords and only with them, and what it holds
// lives through a restart.

#include "pgtestcluster.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

class TestPgTestCluster : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void writerConnects_data();
    void writerConnects();
    void restartKeepsData();
    void tcpConnects();
    void cleanupTestCase();

private:
    // Started once in initTestCase and shared by every test function. restartKeepsData restarts
    // this same instance, and cleanupTestCase stops it.
    PgTestCluster m_cluster;
};

void TestPgTestCluster::initTestCase()
{
    PG_TEST_CLUSTER_START(m_cluster);
}

// Runs after each test function and each data row. Unsetting PGPASSFILE keeps one row's password
// file from serving the next row. Removing every named connection frees the names taken from data
// tags.
void TestPgTestCluster::cleanup()
{
    qunsetenv("PGPASSFILE");
    for (const QString &name : QSqlDatabase::connectionNames())
        QSqlDatabase::removeDatabase(name);
}

void TestPgTestCluster::writerConnects_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("viaOptions");
    QTest::addColumn<bool>("opens");
    // Two rows give host and port through setters and two through connect options, so both ways of
    // configuring the QPSQL driver are tried. The last row uses a real password that belongs to
    // another role, which must still be refused for writer.
    QTest::newRow("right password, host and port set") << "writer-secret" << false << true;
    QTest::newRow("right password, host and port as options") << "writer-secret" << true << true;
    QTest::newRow("wrong password") << "writer-secrets" << false << false;
    QTest::newRow("another role's password") << "reader-secret" << true << false;
}

void TestPgTestCluster::writerConnects()
{
    QFETCH(QString, password);
    QFETCH(bool, viaOptions);
    QFETCH(bool, opens);

    // The file holds only the writer line with this row's password. No password is set on db, so
    // the file is the only source.
    const QString passFile = m_cluster.writePassFile(QStringLiteral("writer"), password);
    QVERIFY(!passFile.isEmpty());
    qputenv("PGPASSFILE", QFile::encodeName(passFile));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"),
                                                    QString::fromUtf8(QTest::currentDataTag()));
        QVERIFY2(db.isValid(), "the QPSQL driver is missing");
        if (viaOptions) {
            db.setConnectOptions(
                QStringLiteral("host=%1;port=%2").arg(m_cluster.socketDir()).arg(m_cluster.port()));
        } else {
            db.setHostName(m_cluster.socketDir());
            db.setPort(m_cluster.port());
        }
        db.setDatabaseName(QStringLiteral("calcsheet"));
        db.setUserName(QStringLiteral("writer"));
        const bool opened = db.open();
        // The driver's error text is shown only when the outcome differs from the row's
        // expectation.
        QVERIFY2(opened == opens, qPrintable(db.lastError().text()));
        if (opens) {
            QSqlQuery query(db);
            // current_user shows the session runs as writer and not as some other role.
            QVERIFY2(query.exec(QStringLiteral("SELECT 1, current_user")),
                     qPrintable(query.lastError().text()));
            QVERIFY(query.next());
            QCOMPARE(query.value(0).toInt(), 1);
            QCOMPARE(query.value(1).toString(), QStringLiteral("writer"));
        } else {
            // Not "no password supplied": the file was read and its password refused.
            QVERIFY2(db.lastError().text().contains(
                         QLatin1String("password authentication failed for user \"writer\"")),
                     qPrintable(db.lastError().text()));
        }
    }
}

void TestPgTestCluster::restartKeepsData()
{
    bool ok = false;
    // Chinese text is stored so that the value read back after the restart also checks that the
    // encoding round-trips.
    m_cluster.psql(QStringLiteral("CREATE TABLE kept (v text); INSERT INTO kept VALUES ('计算书')"),
                   &ok);
    QVERIFY2(ok, qPrintable(m_cluster.lastError()));

    QString error;
    // The restart must keep the data directory; the reads below depend on that.
    QVERIFY2(m_cluster.restart(&error), qPrintable(error));
    QVERIFY(m_cluster.isRunning());

    QCOMPARE(m_cluster.psql(QStringLiteral("SELECT v FROM kept"), &ok), QStringLiteral("计算书"));
    QVERIFY2(ok, qPrintable(m_cluster.lastError()));
    // The roles made on the first start are still there, and no second set
    // was attempted.
    QCOMPARE(m_cluster.psql(QStringLiteral("SELECT string_agg(rolname, ',' ORDER BY rolname) FROM "
                                           "pg_roles WHERE rolname IN ('reader', 'writer')"),
                            &ok),
             QStringLiteral("reader,writer"));

    // A query on a missing table: failure comes back through ok, and the returned text must be the
    // same message as lastError().
    const QString message = m_cluster.psql(QStringLiteral("SELECT v FROM gone"), &ok);
    QVERIFY(!ok);
    QVERIFY2(m_cluster.lastError().contains(QLatin1String("\"gone\" does not exist")),
             qPrintable(m_cluster.lastError()));
    QCOMPARE(message, m_cluster.lastError());
}

void TestPgTestCluster::tcpConnects()
{
    PgTestCluster cluster;
    cluster.setTcp(true);
    PG_TEST_CLUSTER_START(cluster);
    QVERIFY(cluster.socketDir() != m_cluster.socketDir());
    QVERIFY(cluster.conninfo(QStringLiteral("reader"))
                .startsWith(QStringLiteral("host=127.0.0.1 port=%1 ").arg(cluster.port())));

    // The whole connection string as connect options, the password beside it.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("tcp"));
    // The whole conninfo is handed over as connect options, and the password comes from
    // setPassword instead of a file.
    db.setConnectOptions(cluster.conninfo(QStringLiteral("reader")));
    db.setPassword(QStringLiteral("reader-secret"));
    QVERIFY2(db.open(), qPrintable(db.lastError().text()));
    QSqlQuery query(db);
    QVERIFY2(query.exec(QStringLiteral("SELECT inet_server_addr()::text, current_user")),
             qPrintable(query.lastError().text()));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toString(), QStringLiteral("127.0.0.1/32"));
    QCOMPARE(query.value(1).toString(), QStringLiteral("reader"));
    // The query and the connection are released while the local cluster is still alive.
    query.finish();
    db.close();
}

void TestPgTestCluster::cleanupTestCase()
{
    // Runs once at the end. The cluster must report itself stopped afterwards.
    QVERIFY(m_cluster.stop());
    QVERIFY(!m_cluster.isRunning());
}

QTEST_GUILESS_MAIN(TestPgTestCluster)
#include "tst_pgtestcluster.moc"
