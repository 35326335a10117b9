// Reading the store: items and rows, whole or a slice at a time.

#include "sheetstore.h"

#include "sheetrowbuilder.h"
#include "sheetstoresql.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace {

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
    const QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery items(db);
    items.setForwardOnly(true);
    QSqlQuery results(db);
    results.setForwardOnly(true);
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
    // reads only its own results. The "+" keeps SQLite from carrying the
    // range on i.id over to r.item_id, which made it scan every later result
    // for each item.
    const QString resultSql =
        byProject
            ? QStringLiteral(
                  "SELECT r.item_id, r.id, r.position, r.caption, r.unit, r.value, r.text,"
                  " r.symbolic, r.substituted, r.spreadsheet, r.remark"
                  " FROM item i CROSS JOIN result r ON r.item_id = i.id AND r.deleted = 0"
                  " WHERE i.project_id = :project AND +i.id > :after ORDER BY i.id, r.position")
            : QStringLiteral("SELECT item_id, id, position, caption, unit, value, text, symbolic,"
                             " substituted, spreadsheet, remark FROM result"
                             " WHERE deleted = 0 AND item_id > :after ORDER BY item_id, position");
    items.prepare(itemSql);
    results.prepare(resultSql);
    for (QSqlQuery *query : {&items, &results}) {
        query->bindValue(QStringLiteral(":after"), scope.afterItemId);
        if (byProject)
            query->bindValue(QStringLiteral(":project"), scope.projectId);
    }
    if (!items.exec() || !results.exec())
        return;
    LocalTimes times;
    SheetItem head;
    SheetResult shown;
    qint64 currentItem = -1;
    while (results.next()) {
        const qint64 itemId = results.value(0).toLongLong();
        while (currentItem < itemId) {
            if (!items.next())
                return;
            currentItem = items.value(0).toLongLong();
            if (currentItem != itemId)
                continue;
            const qint64 created = items.value(1).toLongLong();
            head.id = currentItem;
            head.created =
                scope.exactTimes ? QDateTime::fromMSecsSinceEpoch(created) : times.at(created);
            head.kindId = items.value(2).toString();
            head.kindTitle = items.value(3).toString();
            head.inputSymbols = SheetSql::splitInputs(items.value(4).toString());
            head.inputTexts = SheetSql::splitInputs(items.value(5).toString());
            head.projectId = items.value(6).toLongLong();
            item(head);
        }
        if (currentItem != itemId)
            continue;
        shown.id = results.value(1).toLongLong();
        shown.position = results.value(2).toInt();
        shown.caption = results.value(3).toString();
        shown.unit = results.value(4).toString();
        shown.value = results.value(5).toDouble();
        shown.text = results.value(6).toString();
        shown.symbolic = results.value(7).toString();
        shown.substituted = results.value(8).toString();
        shown.spreadsheet = results.value(9).toString();
        shown.remark = results.value(10).toString();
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
