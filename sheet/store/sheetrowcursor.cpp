/*
 * Returns a row cursor for the connection: the server cursor when SheetServerCursor::handleOf
 * finds a handle for db, otherwise the SQLite cursor.
 */
#include "sheet/store/sheetrowcursor.h"

#include "sheet/store/server/sheetservercursor.h"
#include "sheet/store/sqlite/sheetsqlitecursor.h"

std::unique_ptr<SheetRowCursor> SheetRowCursor::open(const QSqlDatabase &db, const QString &sql)
{
    if (SheetServerCursor::handleOf(db))
        return std::make_unique<SheetServerCursor>(db, sql);
    return std::make_unique<SheetSqliteCursor>(db, sql);
}
