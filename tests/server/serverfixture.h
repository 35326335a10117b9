#pragma once

// A private PostgreSQL server with the 计算书's tables, and the roles a firm
// gives its estimators (writer) and its viewers (reader).

#include "pgtestcluster.h"
#include "sheetserver.h"
#include "sheetserverschema.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTest>

class ServerFixture
{
public:
    PgTestCluster cluster;

    bool start(QString *error)
    {
        if (!cluster.start(error))
            return false;
        // One password file for both roles, as a firm's machine would have.
        m_passFile =
            cluster.writePassFile(QStringLiteral("writer"), QStringLiteral("writer-secret"));
        QFile file(m_passFile);
        if (!file.open(QIODevice::Append) ||
            file.write(QStringLiteral("*:*:*:reader:reader-secret\n").toUtf8()) <= 0) {
            *error = file.errorString();
            return false;
        }
        file.close();
        qputenv("PGPASSFILE", m_passFile.toLocal8Bit());
        return true;
    }

    QString passFile() const { return m_passFile; }

    // An empty database with fresh tables, granted as the README says.
    bool freshTables(QString *error)
    {
        bool ok = false;
        cluster.psql(QStringLiteral("DROP SCHEMA public CASCADE; CREATE SCHEMA public;"
                                    " GRANT USAGE ON SCHEMA public TO PUBLIC;"),
                     &ok);
        if (!ok) {
            *error = cluster.lastError();
            return false;
        }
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
        cluster.psql(
            QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public"
                           " TO writer; GRANT USAGE ON ALL SEQUENCES IN SCHEMA public TO writer;"
                           " GRANT SELECT ON ALL TABLES IN SCHEMA public TO reader;"),
            &ok);
        if (!ok)
            *error = cluster.lastError();
        return ok;
    }

    SheetServer server(const QString &user = QStringLiteral("writer")) const
    {
        return SheetServer::parse(cluster.conninfo(user));
    }

    // One number from the server, read as admin.
    qint64 count(const QString &sql) const
    {
        bool ok = false;
        const QString text = cluster.psql(sql, &ok);
        return ok ? text.toLongLong() : -1;
    }

private:
    QString m_passFile;
};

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
