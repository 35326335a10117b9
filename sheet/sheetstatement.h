#pragma once

// One SQL statement on a QSQLITE connection's own SQLite handle, for the
// store's large reads. QSqlQuery turns every text into UTF-16 inside SQLite
// and wraps each value in a QVariant: for a sheet of 300 000 rows that was
// most of the time of an export.

#include <QByteArray>
#include <QString>

class QSqlDatabase;
struct sqlite3;
struct sqlite3_stmt;

class SheetStatement
{
public:
    // Not valid (and every step ends at once) when the connection is not
    // SQLite or the statement does not compile.
    SheetStatement(const QSqlDatabase &db, const QString &sql);
    ~SheetStatement();
    SheetStatement(const SheetStatement &) = delete;
    SheetStatement &operator=(const SheetStatement &) = delete;

    bool isValid() const { return m_stmt != nullptr; }
    // A named parameter (":project"); one the statement does not have is ignored.
    void bind(const char *name, qint64 value);
    // False at the end and on an error, which failed() then tells.
    bool next();
    bool failed() const { return m_code != 0; }
    int errorCode() const { return m_code; } // SQLite's primary result code
    QString errorText() const { return m_error; }
    qint64 integer(int column) const;
    double real(int column) const; // 0 for NULL
    QString text(int column) const;
    // The column's UTF-8 bytes, valid until the next step; no copy.
    QByteArray rawText(int column) const;

private:
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    int m_code = 0;
    QString m_error;
};
