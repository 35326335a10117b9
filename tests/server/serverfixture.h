/*
 * Brings up a PgTestCluster and readies it for the sheet-store tests. start() launches the
 * cluster, adds the reader and colleague lines to the writer's password file, and points
 * PGPASSFILE at that file for the whole process. freshTables() must follow start() and is usually
 * run before each test: it wipes the public schema, has SheetServerSchema build the tables over an
 * admin connection, and grants the three roles their rights. server(), count() and runWriters()
 * then read from or drive the running cluster through its per-role connection strings.
 */
#pragma once

// A private PostgreSQL server with the 计算书's tables, and the roles a firm
// gives its estimators (writer, colleague) and its viewers (reader).

#include "pgtestcluster.h"
#include "sheet/store/server/sheetserver.h"
#include "sheet/store/server/sheetserverschema.h"

#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTest>

#include <memory>
#include <vector>

class ServerFixture
{
public:
    // Public so that tests can run psql on the cluster and stop or restart it directly.
    PgTestCluster cluster;

    bool start(QString *error)
    {
        if (!cluster.start(error))
            return false;
        // One password file for both roles, as a firm's machine would have.
        m_passFile =
            cluster.writePassFile(QStringLiteral("writer"), QStringLiteral("writer-secret"));
        // Appends two more roles after the writer's line. An open that fails counts as a failure,
        // and so does a write that reports zero or fewer bytes.
        QFile file(m_passFile);
        if (!file.open(QIODevice::Append) ||
            file.write(QStringLiteral("*:*:*:reader:reader-secret\n"
                                      "*:*:*:colleague:colleague-secret\n")
                           .toUtf8()) <= 0) {
            *error = file.errorString();
            return false;
        }
        file.close();
        // Set for the whole process, so every later connection here finds the passwords, and so
        // does every child started with the default environment (helpers, psql, the CLI). A test
        // that points PGPASSFILE elsewhere has to set it back from passFile().
        qputenv("PGPASSFILE", m_passFile.toLocal8Bit());
        return true;
    }

    QString passFile() const { return m_passFile; }

    // An empty database with fresh tables, granted as the administrator's guide says.
    bool freshTables(QString *error)
    {
        bool ok = false;
        // CASCADE also drops every table and sequence a previous test left behind. USAGE is
        // granted again because a newly created schema does not give it to the other roles.
        cluster.psql(QStringLiteral("DROP SCHEMA public CASCADE; CREATE SCHEMA public;"
                                    " GRANT USAGE ON SCHEMA public TO PUBLIC;"),
                     &ok);
        if (!ok) {
            *error = cluster.lastError();
            return false;
        }
        // Tables are built before the grants because GRANT ... ON ALL TABLES covers only the
        // tables that exist at that moment.
        if (!initialize(error))
            return false;
        return grant(error);
    }

    bool initialize(QString *error)
    {
        const QString name = QStringLiteral("fixture-init");
        bool done = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            server(QStringLiteral("admin")).configure(db);
            // If open() fails, the schema step is skipped and the driver's message fills error. If
            // the schema step fails, the database stays open and its own error is kept.
            done = db.open() && SheetServerSchema::initialize(db, error);
            if (!db.isOpen())
                *error = db.lastError().text();
        }
        QSqlDatabase::removeDatabase(name);
        return done;
    }

    bool grant(QString *error)
    {
        bool ok = false;
        // Writer and colleague may change rows and take values from sequences. Reader gets SELECT
        // only.
        cluster.psql(
            QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public"
                           " TO writer, colleague;"
                           " GRANT USAGE ON ALL SEQUENCES IN SCHEMA public TO writer, colleague;"
                           " GRANT SELECT ON ALL TABLES IN SCHEMA public TO reader;"),
            &ok);
        if (!ok)
            *error = cluster.lastError();
        return ok;
    }

    // Defaults to the writer role. Tests pass "reader" or "colleague" to act as the other logins.
    SheetServer server(const QString &user = QStringLiteral("writer")) const
    {
        return SheetServer::parse(cluster.conninfo(user));
    }

    // One number from the server, read as admin.
    qint64 count(const QString &sql) const
    {
        bool ok = false;
        const QString text = cluster.psql(sql, &ok);
        // -1 marks a failed query, so a comparison with a real count fails visibly. Output that is
        // not a number reads as 0.
        return ok ? text.toLongLong() : -1;
    }

    // Runs writers programs at once (the helper at helperPath), each adding
    // `each` items to the writer role's current project; false with the
    // first one's complaint when one fails.
    bool runWriters(const QString &helperPath, int writers, int each, QString *error) const
    {
        std::vector<std::unique_ptr<QProcess>> processes;
        // Every process is started before any is waited on, so the writers really overlap. Each
        // gets the writer's conninfo prefixed with "server:", a tag w0, w1, ... and the item
        // count.
        for (int w = 0; w < writers; ++w) {
            processes.push_back(std::make_unique<QProcess>());
            processes.back()->start(
                helperPath, {QStringLiteral("server:") + cluster.conninfo(QStringLiteral("writer")),
                             QStringLiteral("w%1").arg(w), QString::number(each)});
        }
        // Every process is waited on even after one fails. A process that runs past 300 s or exits
        // non-zero counts as failed, and only the first failure's stderr is kept.
        bool done = true;
        for (auto &process : processes) {
            if (process->waitForFinished(300000) && process->exitCode() == 0)
                continue;
            if (done)
                *error = QString::fromLocal8Bit(process->readAllStandardError());
            done = false;
        }
        return done;
    }

private:
    QString m_passFile;
};

// The do/while(false) makes the macro a single statement. QFAIL and QSKIP return from the
// enclosing function, so it belongs directly in a test slot. When PgTestCluster::mustRun() is true
// a failed start fails the test; otherwise the test is skipped with the reason.
#define SERVER_FIXTURE_START(fixture)                                                              \
    do {                                                                                           \
        QString startError;                                                                        \
        if (!(fixture).start(&startError)) {                                                       \
            if (PgTestCluster::mustRun())                                                          \
                QFAIL(                                                                             \
                    qPrintable(QStringLiteral("PostgreSQL could not be started: ") + startError)); \
            QSKIP(qPrintable(QStringLiteral("PostgreSQL could not be started: ") + startError));   \
        }                                                                                          \
    } while (false)
