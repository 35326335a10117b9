#pragma once

// One SQL statement on a connection's own handle, for the store's large
// reads. QSqlQuery turns every text into UTF-16 inside SQLite and wraps each
// value in a QVariant: for a sheet of 300 000 rows that was most of the time
// of an export. On SQLite the statement steps as it is read; on the server
// its whole result is fetched by the first step (or execute()), so a read
// there is bounded by its statement.

#include <QByteArray>
#include <QString>
#include <QVector>

class QSqlDatabase;
struct pg_conn;
struct pg_result;
struct sqlite3;
struct sqlite3_stmt;

class SheetStatement
{
public:
    // Not valid (and every step ends at once) when the connection is
    // neither SQLite nor PostgreSQL, or the statement does not compile.
    SheetStatement(const QSqlDatabase &db, const QString &sql);
    // Rows a server already gave (SheetServerFeed), taken over.
    explicit SheetStatement(pg_result *rows);
    ~SheetStatement();
    SheetStatement(const SheetStatement &) = delete;
    SheetStatement &operator=(const SheetStatement &) = delete;

    bool isValid() const { return m_stmt != nullptr || m_serverRows; }
    // A named parameter (":project"); one the statement does not have is ignored.
    void bind(const char *name, qint64 value);
    // Runs the statement now on the server (nothing on SQLite): two reads
    // meant to see the same data run inside one snapshot.
    bool execute();
    // False at the end and on an error, which failed() then tells.
    bool next();
    bool failed() const { return m_code != 0; }
    // The rows of a statement run on the server; -1 on SQLite, which steps.
    int rowCount() const;
    int errorCode() const { return m_code; } // SQLite's primary result code; -1 on the server
    QString errorText() const { return m_error; }
    qint64 integer(int column) const;
    double real(int column) const; // 0 for NULL
    QString text(int column) const;
    // The column's UTF-8 bytes, valid until the next step; no copy.
    QByteArray rawText(int column) const;

private:
    const char *value(int column) const;
    template <class Number> Number number(int column) const;

    pg_conn *m_server = nullptr;
    pg_result *m_result = nullptr;
    QByteArray m_serverSql;
    QVector<QByteArray> m_names; // the parameters in the order of their $n
    QVector<QByteArray> m_values;
    int m_row = -1;
    bool m_executed = false;
    bool m_serverRows = false; // rows of a server's, run here or given

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    int m_code = 0;
    QString m_error;
};
