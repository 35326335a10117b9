/*
 * Wraps one SQLite statement, compiled on the raw handle under a QSQLITE connection, and reads
 * rows as they are stepped instead of through QSqlQuery. The constructor compiles the statement
 * and records any failure, bind() fills named integer parameters, and next() steps until
 * SQLITE_DONE or an error, which it records. After a recorded error it keeps returning false. The
 * column readers read the row the last next() returning true left current.
 */
#include "sheet/store/sqlite/sheetsqlitecursor.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

#include <cstring>

sqlite3 *SheetSqliteCursor::handleOf(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    // The type-name check above guarantees the variant holds a sqlite3 pointer, so its data is
    // read as one.
    return *static_cast<sqlite3 *const *>(handle.constData());
}

SheetSqliteCursor::SheetSqliteCursor(const QSqlDatabase &db, const QString &sql)
    : m_db(handleOf(db))
{
    if (m_db &&
        sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &m_stmt, nullptr) != SQLITE_OK) {
        // Masking keeps SQLite's primary result code and drops the extended bits.
        setError(sqlite3_errcode(m_db) & 0xff, QString::fromUtf8(sqlite3_errmsg(m_db)));
        sqlite3_finalize(m_stmt);
        // A failed prepare leaves no statement, so isValid() stays false and next() returns false.
        m_stmt = nullptr;
    }
}

SheetSqliteCursor::~SheetSqliteCursor()
{
    sqlite3_finalize(m_stmt);
}

void SheetSqliteCursor::bind(const char *name, qint64 value)
{
    // Index 0 means the statement has no such parameter, so the bind is skipped.
    const int index = m_stmt ? sqlite3_bind_parameter_index(m_stmt, name) : 0;
    if (index > 0)
        sqlite3_bind_int64(m_stmt, index, value);
}

bool SheetSqliteCursor::next()
{
    if (!m_stmt || failed())
        return false;
    const int code = sqlite3_step(m_stmt);
    if (code == SQLITE_ROW)
        return true;
    if (code != SQLITE_DONE)
        setError(code & 0xff, QString::fromUtf8(sqlite3_errmsg(m_db)));
    return false;
}

qint64 SheetSqliteCursor::integer(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

double SheetSqliteCursor::real(int column) const
{
    return sqlite3_column_double(m_stmt, column);
}

QString SheetSqliteCursor::text(int column) const
{
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    return bytes ? QString::fromUtf8(bytes, sqlite3_column_bytes(m_stmt, column)) : QString();
}

QString SheetSqliteCursor::repeatedText(int column) const
{
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    if (!bytes)
        return QString();
    const int size = sqlite3_column_bytes(m_stmt, column);
    if (int(m_recent.size()) <= column)
        m_recent.resize(size_t(column) + 1);
    std::vector<Recent> &recent = m_recent[size_t(column)];
    for (const Recent &known : recent) {
        if (known.bytes.size() == size &&
            std::memcmp(known.bytes.constData(), bytes, size_t(size)) == 0)
            return known.text;
    }
    // Oldest first out and hits do not move an entry: with 32 values cached, a 33rd distinct one
    // evicts the first cached.
    if (recent.size() == RecentPerColumn)
        recent.erase(recent.begin());
    recent.push_back({QByteArray(bytes, size), QString::fromUtf8(bytes, size)});
    return recent.back().text;
}

QByteArray SheetSqliteCursor::rawText(int column) const
{
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    // The array points into SQLite's buffer without copying, so it is valid only until the next
    // step.
    return bytes ? QByteArray::fromRawData(bytes, sqlite3_column_bytes(m_stmt, column))
                 : QByteArray();
}
