#pragma once

#include "sheet/store/core/sheetstorereader.h"
#include "sheet/store/server/sheetservercursor.h"
#include "sheet/store/server/sheetserverfeed.h"
#include "sheet/store/server/sheetserversession.h"

#include <memory>

// Reading the 计算书 on a server, where each statement's result comes whole
// to the program. A short slice (the window's) reads its own items in one
// bounded statement. A long read (an export's slices, every row at once)
// runs one statement over the whole project, which the server plans as one
// join, on a connection of its own that fetches ahead (SheetServerFeed), and
// hands it out a slice at a time: the next slice of the same read goes on
// where the last stopped, as long as nothing this copy did changed the rows
// meanwhile.
class SheetServerReader
{
public:
    using ReadScope = SheetStoreReader::ReadScope;
    using ItemVisit = SheetStoreReader::ItemVisit;
    using ResultVisit = SheetStoreReader::ResultVisit;

    // Slices of at least this many items go through the cursor.
    static constexpr int CursorSliceItems = 1000;

    SheetServerReader(SheetStoreContext &context, const SheetServerSession &session)
        : m_context(context), m_session(session)
    {
    }

    void read(const ReadScope &scope, const ItemVisit &item, const ResultVisit &result);

private:
    struct Cursor
    {
        bool open = false;
        qint64 projectId = 0;
        qint64 lastOrder = 0; // of the last item handed out
        bool full = false;
        std::unique_ptr<SheetServerFeed> feed;
        // The rows fetched last; when a slice ends inside them, they wait
        // with the row that starts the next slice current.
        std::unique_ptr<SheetServerCursor> rows;
        bool rowWaiting = false;
    };

    void readSlice(const ReadScope &scope, const ItemVisit &item, const ResultVisit &result);
    void readCursor(const ReadScope &scope, const ItemVisit &item, const ResultVisit &result);
    void start(const ReadScope &scope);
    void closeCursor();
    QString tieBreak(const QString &order) const;
    QString shownItems(const ReadScope &scope) const;

    SheetStoreContext &m_context;
    const SheetServerSession &m_session;
    Cursor m_cursor;
};
