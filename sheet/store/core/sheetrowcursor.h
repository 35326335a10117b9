#pragma once

// The rows of one SQL statement, read on a connection's own handle for the
// store's large reads. QSqlQuery turns every text into UTF-16 inside SQLite
// and wraps each value in a QVariant: for a sheet of 300 000 rows that was
// most of the time of an export. A cursor of the SQLite file steps as it is
// read; one of the server has its whole result once executed, so a read
// there is bounded by its statement.

#include <QByteArray>
#include <QString>

class SheetRowCursor
{
public:
    SheetRowCursor() = default;
    virtual ~SheetRowCursor() = default;
    SheetRowCursor(const SheetRowCursor &) = delete;
    SheetRowCursor &operator=(const SheetRowCursor &) = delete;

    virtual bool isValid() const = 0;
    // A named parameter (":project"); one the statement does not have is ignored.
    virtual void bind(const char *name, qint64 value) = 0;
    // Runs the statement now where a store runs it whole (the server): two
    // reads meant to see the same data run inside one snapshot.
    virtual bool execute() = 0;
    // False at the end and on an error, which failed() then tells.
    virtual bool next() = 0;
    bool failed() const { return m_code != 0; }
    // The rows of a statement run whole; -1 where it steps.
    virtual int rowCount() const = 0;
    // SQLite's primary result code; -1 on the server.
    int errorCode() const { return m_code; }
    QString errorText() const { return m_error; }
    virtual qint64 integer(int column) const = 0;
    virtual double real(int column) const = 0; // 0 for NULL
    virtual QString text(int column) const = 0;
    // The column's UTF-8 bytes, valid until the next step; no copy.
    virtual QByteArray rawText(int column) const = 0;

protected:
    void setError(int code, const QString &text)
    {
        m_code = code;
        m_error = text;
    }

private:
    int m_code = 0;
    QString m_error;
};
