/*
 * Gives the 计算书 SQLite file to the store's common code as one SheetBackend: opening and reopening
 * go to the shared SheetStoreOpening, reads of shown rows go to its SheetFileReader, and begin()
 * starts each write transaction. A begin() that fails leaves its reason in the context's error for
 * the caller.
 */
#include "sheet/store/sqlite/sheetfilebackend.h"

#include "sheet/store/sqlite/sheetsqlitecursor.h"
#include "sheet/store/sqlite/sheetstoreopening.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

void SheetFileBackend::open()
{
    m_opening.open();
}

bool SheetFileBackend::openForReading(QString *error, SheetReadCheck check)
{
    return m_opening.openForReading(error, check);
}

void SheetFileBackend::reopenIfWritable()
{
    m_opening.reopenIfWritable();
}

// IMMEDIATE takes the write lock up front, waiting out another writer,
// instead of failing half-way when a read turns into a write.
bool SheetFileBackend::begin(QSqlQuery &query, Change)
{
    if (query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return true;
    m_context.error = query.lastError().text();
    // Some failures come back with empty error text, so a fixed message is put in its place and
    // the caller never shows a blank error.
    if (m_context.error.trimmed().isEmpty())
        m_context.error = QStringLiteral("the 计算书 is not open");
    return false;
}

std::unique_ptr<SheetRowCursor> SheetFileBackend::cursor(const QSqlDatabase &db,
                                                         const QString &sql) const
{
    return std::make_unique<SheetSqliteCursor>(db, sql);
}

void SheetFileBackend::readShown(const ReadScope &scope, const ItemVisit &item,
                                 const ResultVisit &result)
{
    m_reader.read(scope, item, result);
}

QString SheetFileBackend::readOnlyReason() const
{
    // The reason names the folder that holds the file, with the platform's separators, because
    // that folder is what refuses the write.
    return QStringLiteral("计算书文件所在的文件夹 %1 不能写入")
        .arg(QDir::toNativeSeparators(QFileInfo(m_context.path).absolutePath()));
}
