/*
 * Runs one SQL statement directly on the driver's native handle, which is libpq for a QPSQL
 * connection and SQLite for QSQLITE. The constructor picks the side from the handle's type name.
 * On the server it rewrites :name parameters to $n and only records values; execute() or the first
 * next() then sends everything with execParams and keeps the whole result, which next() walks by
 * m_row. On SQLite the statement is prepared at once and next() steps it. The column readers
 * branch on m_serverRows, and any error leaves m_code and m_error set.
 */
#include "sheet/store/sheetstatement.h"

#include "sheet/store/pqlibrary.h"
#include "sheet/store/sheetstoresql.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

#include <charconv>

namespace {

// The SQLite handle under a QSQLITE connection; null for any other driver.
sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    // A connection with no driver gives an invalid QVariant, so the type check below returns null.
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    // The QVariant stores the pointer itself, and constData points at that stored pointer, hence
    // the double indirection.
    return *static_cast<sqlite3 *const *>(handle.constData());
}

const PqLibrary *pq()
{
    return PqLibrary::instance();
}

// The libpq handle under a QPSQL connection; null for any other driver, or
// where libpq cannot be loaded here.
PGconn *serverHandle(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // Even a real PGconn* yields null when pq() has no library, so no libpq call is made without
    // one.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "PGconn*") != 0 || !pq())
        return nullptr;
    return *static_cast<PGconn *const *>(handle.constData());
}

} // namespace

// Takes ownership of rows. It is marked executed so that execute() never sends anything, and the
// destructor frees it.
SheetStatement::SheetStatement(pg_result *rows)
    : m_result(rows), m_executed(true), m_serverRows(true)
{
}

// m_serverRows and m_db read m_server in this initialiser list, which works only while m_server is
// declared before them.
SheetStatement::SheetStatement(const QSqlDatabase &db, const QString &sql)
    : m_server(serverHandle(db)), m_serverRows(m_server != nullptr),
      m_db(m_server ? nullptr : sqliteHandle(db))
{
    if (m_server) {
        // Named parameters become the server's numbered ones.
        QString numbered = SheetSql::serverDialect(sql);
        static const QRegularExpression parameter(QStringLiteral(":([a-z]+)"));
        QRegularExpressionMatch match;
        int from = 0;
        // Each :name becomes $n, numbered by first appearance, and a repeat reuses its number: ":a
        // = :b OR :a" becomes "$1 = $2 OR $1" with m_names [":a", ":b"].
        while ((match = parameter.match(numbered, from)).hasMatch()) {
            const QByteArray name = ':' + match.captured(1).toLatin1();
            int index = m_names.indexOf(name);
            if (index < 0) {
                m_names << name;
                m_values << QByteArray();
                index = m_names.size() - 1;
            }
            const QString replacement = QLatin1Char('$') + QString::number(index + 1);
            numbered.replace(match.capturedStart(), match.capturedLength(), replacement);
            // The search resumes after the inserted $n, so the replacement is never scanned again.
            from = match.capturedStart() + replacement.size();
        }
        m_serverSql = numbered.toUtf8();
        return;
    }
    // On a failed prepare m_code keeps SQLite's primary code (the low byte of an extended one:
    // 2067 & 0xff is 19). m_stmt is cleared, so isValid() is false and next() returns false at
    // once.
    if (m_db &&
        sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &m_stmt, nullptr) != SQLITE_OK) {
        m_code = sqlite3_errcode(m_db) & 0xff;
        m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}

SheetStatement::~SheetStatement()
{
    if (m_result)
        pq()->clear(m_result);
    // sqlite3_finalize accepts null, so this call is harmless for server statements.
    sqlite3_finalize(m_stmt);
}

void SheetStatement::bind(const char *name, qint64 value)
{
    // On the server only the value's text is stored, and execute() sends it. A value bound after
    // execution is never sent. A name the statement lacks is dropped on both sides, because SQLite
    // gives index 0 for it.
    if (m_server) {
        const int at = m_names.indexOf(QByteArray(name));
        if (at >= 0)
            m_values[at] = QByteArray::number(value);
        return;
    }
    const int index = m_stmt ? sqlite3_bind_parameter_index(m_stmt, name) : 0;
    if (index > 0)
        sqlite3_bind_int64(m_stmt, index, value);
}

bool SheetStatement::execute()
{
    // Nothing is sent here. On SQLite this reports only whether an error occurred; for rows
    // fetched or given, success also needs a result.
    if (!m_server || m_executed)
        return m_code == 0 && (m_result || !m_serverRows);
    m_executed = true;
    QVector<const char *> values;
    for (const QByteArray &value : qAsConst(m_values))
        values << value.constData();
    // Every value is sent as text. The whole row set arrives now, and m_result keeps it, even on
    // failure, until the destructor clears it.
    m_result = pq()->execParams(m_server, m_serverSql.constData(), values.size(), nullptr,
                                values.constData(), nullptr, nullptr, 0);
    // Only a result carrying rows counts as success, so a statement that returns none is reported
    // as failed.
    if (pq()->resultStatus(m_result) != PGRES_TUPLES_OK) {
        m_code = -1;
        m_error = QString::fromUtf8(pq()->errorMessage(m_server)).trimmed();
        return false;
    }
    return true;
}

int SheetStatement::rowCount() const
{
    return m_serverRows && m_result ? pq()->ntuples(m_result) : -1;
}

bool SheetStatement::next()
{
    if (m_serverRows) {
        if (!execute())
            return false;
        // m_row starts at -1, so the first call lands on row 0. With 3 rows the fourth call tests
        // 3 < 3 and returns false.
        return ++m_row < pq()->ntuples(m_result);
    }
    if (!m_stmt || m_code != 0)
        return false;
    const int code = sqlite3_step(m_stmt);
    if (code == SQLITE_ROW)
        return true;
    // SQLITE_DONE is the normal end. Any other code is kept, and later calls then return false at
    // once.
    if (code != SQLITE_DONE) {
        m_code = code & 0xff;
        m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
    }
    return false;
}

const char *SheetStatement::value(int column) const
{
    // Reads the current server row; a SQL NULL comes back as nullptr.
    return pq()->getisnull(m_result, m_row, column) ? nullptr
                                                    : pq()->getvalue(m_result, m_row, column);
}

// A server's text of a number; 0 for NULL.
template <class Number> Number SheetStatement::number(int column) const
{
    const char *text = value(column);
    Number parsed = 0;
    if (text)
        std::from_chars(text, text + pq()->getlength(m_result, m_row, column), parsed);
    return parsed;
}

qint64 SheetStatement::integer(int column) const
{
    if (m_serverRows)
        return number<qint64>(column);
    return sqlite3_column_int64(m_stmt, column);
}

double SheetStatement::real(int column) const
{
    // The server writes a double in its shortest exact form, which
    // from_chars reads back to the same bits, and without the locale, which
    // may use a decimal comma.
    if (m_serverRows)
        return number<double>(column);
    return sqlite3_column_double(m_stmt, column);
}

QString SheetStatement::text(int column) const
{
    if (m_serverRows) {
        const char *text = value(column);
        return text ? QString::fromUtf8(text, pq()->getlength(m_result, m_row, column)) : QString();
    }
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    return bytes ? QString::fromUtf8(bytes, sqlite3_column_bytes(m_stmt, column)) : QString();
}

QByteArray SheetStatement::rawText(int column) const
{
    if (m_serverRows) {
        const char *bytes = value(column);
        return bytes ? QByteArray::fromRawData(bytes, pq()->getlength(m_result, m_row, column))
                     : QByteArray();
    }
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    return bytes ? QByteArray::fromRawData(bytes, sqlite3_column_bytes(m_stmt, column))
                 : QByteArray();
}
