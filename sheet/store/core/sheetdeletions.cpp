/*
 * Picks batch numbers for deletions and hides a project's rows under one. nextBatch takes one past
 * the highest number used by hidden rows, deleted projects and deleted sections, so all three
 * share one sequence that an undo can find by number.
 */
#include "sheet/store/core/sheetdeletions.h"

#include "sheet/store/core/sheetstoresql.h"

#include <QSqlQuery>
#include <QVariant>

namespace SheetDeletions {

qint64 nextBatch(QSqlQuery &query)
{
    // coalesce turns an empty table into 0, so the first batch is 1; with maxima 3, 7 and 0 the
    // next batch is 8.
    if (!SheetSql::exec(query,
                        QStringLiteral("SELECT max((SELECT coalesce(max(batch), 0) FROM hidden),"
                                       " (SELECT coalesce(max(deleted), 0) FROM project),"
                                       " (SELECT coalesce(max(deleted), 0) FROM section)) + 1")) ||
        !query.next())
        return 0;
    const qint64 batch = query.value(0).toLongLong();
    query.finish();
    return batch;
}

// Within a transaction: hides every shown row of a project under batch.
// The number hidden, or -1 on failure.
int hideProjectRows(QSqlQuery &query, qint64 project, qint64 batch)
{
    // CROSS JOIN makes SQLite scan item first, filtered by project, and the unary plus on i.id
    // keeps it from using an index on item's id for the join. numRowsAffected counts only the rows
    // actually inserted.
    SheetSql::prepare(query, QStringLiteral("INSERT OR IGNORE INTO hidden (result_id, batch)"
                                            " SELECT r.id, ? FROM item i CROSS JOIN result r"
                                            " ON r.item_id = +i.id WHERE i.project_id = ?"));
    query.addBindValue(batch);
    query.addBindValue(project);
    return query.exec() ? query.numRowsAffected() : -1;
}

} // namespace SheetDeletions
