#include "sheet/store/server/sheetserverreader.h"

#include "sheet/store/server/sheetpasswords.h"

#include "sheet/store/core/sheetlocaltimes.h"
#include "sheet/store/core/sheetstoresql.h"
#include "sheet/store/server/sheetservercursor.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

// The columns both reads give, an item's then one of its results'.
enum Column
{
    ItemId,
    Created,
    KindId,
    KindTitle,
    InputSymbols,
    InputTexts,
    ProjectId,
    SectionId,
    Order,
    Remark,
    Version,
    ResultId,
    Position,
    Caption,
    Unit,
    Value,
    Text,
    Symbolic,
    Substituted,
    Spreadsheet
};

// The item's columns; what only the window shows is left out of an export.
QString itemColumns(bool full)
{
    return full ? QStringLiteral("i.id, i.created, i.kind_id, i.kind_title, i.input_symbols,"
                                 " i.input_texts, i.project_id, i.section_id, i.ord, i.remark,"
                                 " i.version")
                : QStringLiteral("i.id, 0, i.kind_id, i.kind_title, i.input_symbols,"
                                 " i.input_texts, i.project_id, i.section_id, i.ord, i.remark,"
                                 " i.version");
}

QString resultColumns(bool full)
{
    return full ? QStringLiteral("r.id, r.position, r.caption, r.unit, r.value, r.text,"
                                 " r.symbolic, r.substituted, r.spreadsheet")
                : QStringLiteral("r.id, r.position, r.caption, r.unit, r.value, r.text, '',"
                                 " r.substituted, r.spreadsheet");
}

// Hands one joined row to the visitors: its item when it is a new one.
class RowVisit
{
public:
    RowVisit(SheetStoreContext &context, bool full, bool exactTimes, bool ordered)
        : m_context(context), m_full(full), m_exactTimes(exactTimes), m_ordered(ordered)
    {
    }

    bool startsItem(const SheetServerCursor &row) const { return row.integer(ItemId) != m_head.id; }

    // The item's order key, where the next slice goes on.
    qint64 order() const { return m_ordered ? m_head.order : m_head.id; }

    void item(const SheetServerCursor &row, const SheetStoreReader::ItemVisit &visit)
    {
        m_head.id = row.integer(ItemId);
        m_head.kindId = row.text(KindId);
        m_head.kindTitle = row.text(KindTitle);
        m_head.projectId = row.integer(ProjectId);
        m_head.sectionId = row.integer(SectionId);
        m_head.order = row.integer(Order);
        m_head.remark = row.text(Remark);
        if (m_full) {
            const qint64 created = row.integer(Created);
            m_head.created =
                m_exactTimes ? QDateTime::fromMSecsSinceEpoch(created) : m_times.at(created);
        }
        // An export's rows too: the 项目特征 is made of them.
        m_head.inputSymbols = SheetSql::splitInputs(row.text(InputSymbols));
        m_head.inputTexts = SheetSql::splitInputs(row.text(InputTexts));
        m_head.version = row.integer(Version);
        m_context.seenVersions.insert(m_head.id, m_head.version);
        visit(m_head);
    }

    void result(const SheetServerCursor &row, const SheetStoreReader::ResultVisit &visit)
    {
        m_shown.id = row.integer(ResultId);
        m_shown.position = int(row.integer(Position));
        m_shown.caption = row.text(Caption);
        m_shown.unit = row.text(Unit);
        m_shown.value = row.real(Value);
        m_shown.text = row.text(Text);
        if (m_full)
            m_shown.symbolic = row.text(Symbolic);
        m_shown.substituted = row.text(Substituted);
        m_shown.spreadsheet = row.text(Spreadsheet);
        m_shown.remark = m_head.remark;
        visit(m_shown);
    }

private:
    SheetStoreContext &m_context;
    const bool m_full;
    const bool m_exactTimes;
    const bool m_ordered;
    SheetLocalTimes m_times;
    SheetItem m_head;
    SheetResult m_shown;
};

} // namespace

void SheetServerReader::read(const ReadScope &scope, const ItemVisit &item,
                             const ResultVisit &result)
{
    if (m_context.readsStale) {
        m_context.readsStale = false;
        closeCursor();
    }
    const bool longRead = scope.itemLimit < 0 || scope.itemLimit >= CursorSliceItems;
    // Within a change of this copy's, the change's own connection reads.
    if (longRead && !m_context.inTransaction)
        readCursor(scope, item, result);
    else
        readSlice(scope, item, result);
}

// The items of a slice, those with every row deleted passed over there so
// that they count for nothing in the limit.
QString SheetServerReader::shownItems(const ReadScope &scope) const
{
    const QString order = scope.projectId > 0 ? QStringLiteral("ord") : QStringLiteral("id");
    return QStringLiteral("SELECT i.* FROM item i WHERE i.%1 > %2%3 AND EXISTS"
                          " (SELECT 1 FROM result r WHERE r.item_id = i.id AND %4)"
                          " ORDER BY i.%1%6%5")
        .arg(order)
        .arg(scope.afterOrder)
        .arg(scope.projectId > 0 ? QStringLiteral(" AND i.project_id = %1").arg(scope.projectId)
                                 : QString(),
             SheetSql::shownResult(m_context.schemaVersion),
             scope.itemLimit < 0 ? QString() : QStringLiteral(" LIMIT %1").arg(scope.itemLimit))
        .arg(tieBreak(order));
}

// Tables of the first version may give two items of a project one place:
// read in the order of their ids too, the two are never interleaved. Since
// the second a unique index keeps them apart, and the sort needs no more.
QString SheetServerReader::tieBreak(const QString &order) const
{
    return order == QLatin1String("ord") && m_session.version < 2 ? QStringLiteral(", i.id")
                                                                  : QString();
}

// One statement: each item joined, one at a time by its index (LATERAL), to
// its rows shown; the planner would otherwise scan every result of the
// store for a slice of a few hundred items.
void SheetServerReader::readSlice(const ReadScope &scope, const ItemVisit &item,
                                  const ResultVisit &result)
{
    const bool full = scope.detail == SheetRowDetail::Full;
    const QString order = scope.projectId > 0 ? QStringLiteral("ord") : QStringLiteral("id");
    SheetServerCursor rows(
        QSqlDatabase::database(m_context.connection, false),
        QStringLiteral("SELECT %1, %2 FROM (%3) i, LATERAL (SELECT * FROM result r"
                       " WHERE r.item_id = i.id AND %4) r ORDER BY i.%5%6, r.position")
            .arg(itemColumns(full), resultColumns(full), shownItems(scope),
                 SheetSql::shownResult(m_context.schemaVersion), order)
            .arg(tieBreak(order)));
    RowVisit visit(m_context, full, scope.exactTimes, scope.projectId > 0);
    while (rows.next()) {
        if (visit.startsItem(rows))
            visit.item(rows, item);
        visit.result(rows, result);
    }
    if (rows.failed())
        m_context.readFailures.note(rows.errorText(), false);
}

void SheetServerReader::readCursor(const ReadScope &scope, const ItemVisit &item,
                                   const ResultVisit &result)
{
    const bool full = scope.detail == SheetRowDetail::Full;
    const bool continues = m_cursor.open && m_cursor.projectId == scope.projectId &&
                           m_cursor.lastOrder == scope.afterOrder && m_cursor.full == full;
    if (!continues)
        start(scope);
    RowVisit visit(m_context, full, scope.exactTimes, scope.projectId > 0);
    int itemsLeft = scope.itemLimit;
    for (;;) {
        if (!m_cursor.rowWaiting) {
            pg_result *batch = m_cursor.feed->next();
            if (!batch) {
                // The end, or a read that stopped: told, never taken for the end.
                const QString error = m_cursor.feed->error();
                if (!error.isEmpty())
                    m_context.readFailures.note(error, false);
                closeCursor();
                return;
            }
            m_cursor.rows = std::make_unique<SheetServerCursor>(batch);
        }
        SheetServerCursor &rows = *m_cursor.rows;
        // A row left waiting by the last slice is the current one already.
        for (bool more = m_cursor.rowWaiting || rows.next(); more; more = rows.next()) {
            m_cursor.rowWaiting = false;
            if (visit.startsItem(rows)) {
                if (itemsLeft == 0) {
                    m_cursor.rowWaiting = true; // the next slice starts here
                    return;
                }
                --itemsLeft;
                visit.item(rows, item);
                m_cursor.lastOrder = visit.order();
            }
            visit.result(rows, result);
        }
    }
}

// The whole read as one statement, from here to the end.
void SheetServerReader::start(const ReadScope &scope)
{
    closeCursor();
    const bool full = scope.detail == SheetRowDetail::Full;
    const bool byProject = scope.projectId > 0;
    const QString order = byProject ? QStringLiteral("ord") : QStringLiteral("id");
    const QString sql =
        QStringLiteral("SELECT %1, %2 FROM item i JOIN result r ON r.item_id = i.id AND %3"
                       " WHERE i.%4 > %5%6 ORDER BY i.%4%7, r.position")
            .arg(itemColumns(full), resultColumns(full),
                 SheetSql::shownResult(m_context.schemaVersion), order)
            .arg(scope.afterOrder)
            .arg(byProject ? QStringLiteral(" AND i.project_id = %1").arg(scope.projectId)
                           : QString())
            .arg(tieBreak(order));
    m_cursor.feed = std::make_unique<SheetServerFeed>(m_session.server.connectionString().toUtf8(),
                                                      SheetPasswords::of(m_session.server).toUtf8(),
                                                      sql.toUtf8());
    m_cursor.open = true;
    m_cursor.projectId = scope.projectId;
    m_cursor.lastOrder = scope.afterOrder;
    m_cursor.full = full;
    m_cursor.rowWaiting = false;
}

void SheetServerReader::closeCursor()
{
    m_cursor.open = false;
    m_cursor.rowWaiting = false;
    m_cursor.rows.reset();
    m_cursor.feed.reset();
}
