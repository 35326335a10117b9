#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// A PostgreSQL server of the test process's own: a fresh cluster in a
// temporary folder below /tmp, reached through a Unix socket in that folder
// (and on 127.0.0.1 when asked), gone with the object.
//
// Roles: `admin` (superuser, no password over the socket), `writer`,
// `colleague` and `reader` (passwords "writer-secret", "colleague-secret"
// and "reader-secret", checked with SCRAM). Database: `calcsheet`, owned by admin.
class PgTestCluster
{
public:
    PgTestCluster();
    ~PgTestCluster();
    PgTestCluster(const PgTestCluster &) = delete;
    PgTestCluster &operator=(const PgTestCluster &) = delete;

    // Whether the server also listens on 127.0.0.1 (on a free port); only
    // before the first start().
    void setTcp(bool tcp);

    // Creates the cluster on the first call; later calls start the same one.
    bool start(QString *error = nullptr);
    bool stop();
    // Stops and starts the same data folder: what was written stays.
    bool restart(QString *error = nullptr);
    bool isRunning() const;

    QString socketDir() const;
    int port() const;
    // A libpq connection string; over TCP when setTcp(true) was given.
    QString conninfo(const QString &user,
                     const QString &database = QStringLiteral("calcsheet")) const;

    // Runs SQL through psql over the socket; returns its output, trimmed
    // (unaligned, tuples only). On failure *ok is false and the returned
    // text is psql's error, also kept in lastError().
    QString psql(const QString &sql, bool *ok = nullptr,
                 const QString &user = QStringLiteral("admin")) const;
    QString lastError() const;

    // Writes a libpq password file holding this one entry; returns its path,
    // for PGPASSFILE.
    QString writePassFile(const QString &user, const QString &password) const;

    // The last lines of the server's log, for failure messages.
    QString logTail(int lines = 20) const;

    // Whether a server that cannot start fails the test rather than skips it.
    static bool mustRun();

private:
    struct Result
    {
        bool ok = false;
        QString output;
        QString errors;
    };
    Result runTool(const QString &tool, const QStringList &args, int timeoutMs,
                   bool asServerUser) const;
    QString psqlOn(const QString &database, const QString &sql, bool *ok,
                   const QString &user) const;
    bool findTools(QString *error);
    bool createCluster(QString *error);
    bool startServer(QString *error);
    bool createRolesAndDatabase(QString *error);
    bool fail(QString *error, const QString &message) const;
    QString dataDir() const;
    QString logFile() const;
    QString socketConninfo(const QString &user, const QString &database) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_initdb;
    QString m_pgCtl;
    QString m_psql;
    bool m_tcp = false;
    bool m_asPostgresUser = false;
    bool m_initialized = false;
    bool m_provisioned = false;
    bool m_running = false;
    int m_port = 5432;
    mutable QString m_lastError;
};

// Starts the cluster or ends the test function: a failure under CI (or with
// CALCSHEET_SERVER_TESTS=1), a skip elsewhere.
#define PG_TEST_CLUSTER_START(cluster)                                                             \
    do {                                                                                           \
        QString pgTestClusterError_;                                                               \
        if (!(cluster).start(&pgTestClusterError_)) {                                              \
            if (PgTestCluster::mustRun())                                                          \
                QFAIL(qPrintable(pgTestClusterError_));                                            \
            QSKIP(qPrintable(pgTestClusterError_));                                                \
        }                                                                                          \
    } while (false)
