// Reading the store: items and rows, whole or a slice at a time.

#include "sheetstore.h"

#include "sheetrowbuilder.h"
#include "sheetstoresql.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QVariant>

#include <sqlite3.h>

namespace {

// One statement on the connection's own SQLite handle. The rows are read
// here rather than through QSqlQuery, which turns every text into UTF-16
// inside SQLite and wraps each value in a QVariant: for a sheet of 300 000
// rows that was most of the time of an export.
class Statement
{
public:
    Statement(sqlite3 *db, const QString &sql)
    {
        if (db &&
            sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &m_stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    bool isValid() const { return m_stmt != nullptr; }
    void bind(const char *name, qint64 value)
    {
        const int index = sqlite3_bind_parameter_index(m_stmt, name);
        if (index > 0)
            sqlite3_bind_int64(m_stmt, index, value);
    }
    bool next() { return sqlite3_step(m_stmt) == SQLITE_ROW; }
    qint64 integer(int column) const { return sqlite3_column_int64(m_stmt, column); }
    double real(int column) const { return sqlite3_column_double(m_stmt, column); }
    QString text(int column) const
    {
        const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
        return bytes ? QString::fromUtf8(bytes, sqlite3_column_bytes(m_stmt, column)) : QString();
    }

private:
    sqlite3_stmt *m_stmt = nullptr;
};

// The SQLite handle under a QSQLITE connection; null for any other driver.
sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

// A local time for each of many creation times without asking the time zone
// each time (which reads /etc/localtime): the offset is asked once a quarter
// of an hour, the finest step at which any zone's offset changes.
class LocalTimes
{
public:
    QDateTime at(qint64 msecs)
    {
        const qint64 quarter = msecs >= 0 ? msecs / QuarterMs : (msecs + 1) / QuarterMs - 1;
        if (quarter != m_quarter) {
            m_quarter = quarter;
            m_offset = QDateTime::fromMSecsSinceEpoch(quarter * QuarterMs).offsetFromUtc();
        }
        return QDateTime::fromMSecsSinceEpoch(msecs, Qt::OffsetFromUTC, m_offset);
    }

private:
    static constexpr qint64 QuarterMs = 15 * 60 * 1000;
    qint64 m_quarter = -1;
    int m_offset = 0;
};

} // namespace

// Calls item() for each item with results shown, then result() for each of
// them, in order. Two ordered reads merged here: a join would repeat every
// item's columns on each of its results, and large sheets open slower. Both
// reads run in the one read transaction of the connection, so they see the
// same items. projectId 0 reads every project.
void SheetStore::readShown(const ReadScope &scope, const ItemVisit &item,
                           const ResultVisit &result) const
{
    if (!QSqlDatabase::contains(m_connection))
        return;
    bool byProject = scope.projectId > 0;
    if (byProject && m_schema < 2) {
        // A version-1 file read as it is: all of it is the one project.
        if (scope.projectId != 1)
            return;
        byProject = false;
    }
    sqlite3 *const db = sqliteHandle(QSqlDatabase::database(m_connection, false));
    QString itemSql = QStringLiteral(
        "SELECT id, created, kind_id, kind_title, input_symbols, input_texts, %1 FROM item"
        " WHERE id > :after%2"
        " AND EXISTS (SELECT 1 FROM result WHERE item_id = item.id AND deleted = 0)"
        " ORDER BY id");
    itemSql = itemSql.arg(m_schema < 2 ? QStringLiteral("1") : QStringLiteral("project_id"),
                          byProject ? QStringLiteral(" AND project_id = :project") : QString());
    if (scope.itemLimit >= 0)
        itemSql += QStringLiteral(" LIMIT %1").arg(scope.itemLimit);
    // Driven by the project's items, so a small project in a large store
    // reads only its own results. The "+" on the join keeps SQLite from
    // carrying the range on i.id over to r.item_id, which made it scan every
    // later result for each item; the range itself stays on i.id so that a
    // slice starts at its first item instead of walking every earlier one.
    const QString resultSql =
        byProject
            ? QStringLiteral(
                  "SELECT r.item_id, r.id, r.position, r.caption, r.unit, r.value, r.text,"
                  " r.symbolic, r.substituted, r.spreadsheet, r.remark"
                  " FROM item i CROSS JOIN result r ON r.item_id = +i.id AND r.deleted = 0"
                  " WHERE i.project_id = :project AND i.id > :after ORDER BY i.id, r.position")
            : QStringLiteral("SELECT item_id, id, position, caption, unit, value, text, symbolic,"
                             " substituted, spreadsheet, remark FROM result"
                             " WHERE deleted = 0 AND item_id > :after ORDER BY item_id, position");
    Statement items(db, itemSql);
    Statement results(db, resultSql);
    if (!items.isValid() || !results.isValid())
        return;
    for (Statement *query : {&items, &results}) {
        query->bind(":after", scope.afterItemId);
        if (byProject)
            query->bind(":project", scope.projectId);
    }
    LocalTimes times;
    SheetItem head;
    SheetResult shown;
    qint64 currentItem = -1;
    while (results.next()) {
        const qint64 itemId = results.integer(0);
        while (currentItem < itemId) {
            if (!items.next())
                return;
            currentItem = items.integer(0);
            if (currentItem != itemId)
                continue;
            const qint64 created = items.integer(1);
            head.id = currentItem;
            head.created =
                scope.exactTimes ? QDateTime::fromMSecsSinceEpoch(created) : times.at(created);
            head.kindId = items.text(2);
            head.kindTitle = items.text(3);
            head.inputSymbols = SheetSql::splitInputs(items.text(4));
            head.inputTexts = SheetSql::splitInputs(items.text(5));
            head.projectId = items.integer(6);
            item(head);
        }
        if (currentItem != itemId)
            continue;
        shown.id = results.integer(1);
        shown.position = int(results.integer(2));
        shown.caption = results.text(3);
        shown.unit = results.text(4);
        shown.value = results.real(5);
        shown.text = results.text(6);
        shown.symbolic = results.text(7);
        shown.substituted = results.text(8);
        shown.spreadsheet = results.text(9);
        shown.remark = results.text(10);
        result(shown);
    }
}

QVector<SheetItem> SheetStore::items() const
{
    QVector<SheetItem> items;
    ReadScope scope;
    scope.exactTimes = true;
    readShown(
        scope, [&items](const SheetItem &item) { items << item; },
        [&items](const SheetResult &result) { items.last().results << result; });
    return items;
}

QVector<SheetRow> SheetStore::rows() const
{
    return rows(currentProject());
}

QVector<SheetRow> SheetStore::rows(qint64 projectId) const
{
    return rows(projectId, 0, -1, 1);
}

QVector<SheetRow> SheetStore::rows(qint64 projectId, qint64 afterItemId, int itemLimit,
                                   int firstItemNumber) const
{
    if (projectId <= 0)
        return {};
    SheetRowBuilder builder(firstItemNumber);
    ReadScope scope;
    scope.projectId = projectId;
    scope.afterItemId = afterItemId;
    scope.itemLimit = itemLimit;
    readShown(
        scope, [&builder](const SheetItem &item) { builder.beginItem(item); },
        [&builder](const SheetResult &result) { builder.addResult(result); });
    return builder.takeRows();
}

bool SheetStore::changedElsewhere()
{
    if (!QSqlDatabase::contains(m_connection))
        return false;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (!query.exec(QStringLiteral("PRAGMA data_version")) || !query.next())
        return false;
    const qint64 version = query.value(0).toLongLong();
    const bool changed = m_dataVersion >= 0 && version != m_dataVersion;
    m_dataVersion = version;
    return changed;
}
