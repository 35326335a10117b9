/*
 * Runs one SQL statement directly on the SQLite handle beneath a QSQLITE connection: the
 * constructor prepares it, bind() sets named parameters, next() steps through the rows and the
 * column getters read the current one. The first error is kept in m_code and m_error and stops any
 * further step.
 */
#include "sheetstatement.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

namespace {

// The SQLite handle under a QSQLITE connection; null for any other driver.
sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // The driver's handle is a QVariant holding a sqlite3 pointer; the type-name check refuses any
    // other driver before the cast.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

} // namespace

SheetStatement::SheetStatement(const QSqlDatabase &db, const QString &sql) : m_db(sqliteHandle(db))
{
    if (m_db &&
        sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &m_stmt, nullptr) != SQLITE_OK) {
        // Masking with 0xff keeps SQLite's primary result code from an extended one.
        m_code = sqlite3_errcode(m_db) & 0xff;
        m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}

SheetStatement::~SheetStatement()
{
    sqlite3_finalize(m_stmt);
}

void SheetStatement::bind(const char *name, qint64 value)
{
    const int index = m_stmt ? sqlite3_bind_parameter_index(m_stmt, name) : 0;
    if (index > 0)
        sqlite3_bind_int64(m_stmt, index, value);
}

bool SheetStatement::next()
{
    // With no statement, or once an error is kept, no further step is taken.
    if (!m_stmt || m_code != 0)
        return false;
    const int code = sqlite3_step(m_stmt);
    if (code == SQLITE_ROW)
        return true;
    if (code != SQLITE_DONE) {
        m_code = code & 0xff;
        m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
    }
    return false;
}

qint64 SheetStatement::integer(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

double SheetStatement::real(int column) const
{
    return sqlite3_column_double(m_stmt, column);
}

QString SheetStatement::text(int column) const
{
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    return bytes ? QString::fromUtf8(bytes, sqlite3_column_bytes(m_stmt, column)) : QString();
}

QByteArray SheetStatement::rawText(int column) const
{
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    // fromRawData points into SQLite's own buffer, which the next step or the finalize frees.
    return bytes ? QByteArray::fromRawData(bytes, sqlite3_column_bytes(m_stmt, column))
                 : QByteArray();
}
