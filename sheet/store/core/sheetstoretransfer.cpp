/*
 * Copies a project read whole from another store into this one within a single change(), so that a
 * failure leaves nothing behind. A live project of the same name that has no items is hidden under
 * a new deletion batch and replaced; one with items stops the copy. The source's 部位 are mapped to
 * new ids, then each item is inserted in the source's order under its mapped 部位, then the
 * signature block. Counts reach the report and projectsChanged() is emitted only when the change
 * succeeded.
 */
#include "sheet/store/core/sheetstoretransfer.h"

#include "sheet/store/core/sheetdeletions.h"
#include "sheet/store/core/sheetstoreitems.h"
#include "sheet/store/core/sheetstoreprojects.h"
#include "sheet/store/core/sheetstoresql.h"

#include <QDateTime>
#include <QHash>
#include <QSqlQuery>
#include <QVariant>

SheetCopyReport SheetStoreTransfer::write(const SheetProjectCopy &source)
{
    SheetCopyReport report;
    const QString &name = source.name;
    const QVector<SheetSection> &sections = source.sections;
    const QByteArray &signature = source.signature;
    m_context.open();
    qint64 project = 0;
    bool replaced = false;
    SheetCopyReport counts;
    const bool done = m_context.change([&](QSqlQuery &query) {
        // Reset inside the lambda, so that should it run more than once, an earlier run's counts
        // and replacement don't carry over.
        counts = SheetCopyReport();
        replaced = false;
        // A project of that name that never held an item (the one a new
        // store makes for itself) gives way; one with items never does.
        SheetSql::prepare(query, QStringLiteral("SELECT p.id, EXISTS (SELECT 1 FROM item i"
                                                " WHERE i.project_id = p.id) FROM project p"
                                                " WHERE p.name = ? AND p.deleted = 0"));
        query.addBindValue(name);
        if (!query.exec())
            return false;
        if (query.next()) {
            const qint64 there = query.value(0).toLongLong();
            const bool used = query.value(1).toBool();
            query.finish();
            if (used) {
                m_context.error = QStringLiteral("这里已有名为“%1”的工程，没有复制").arg(name);
                return false;
            }
            // A batch of 0 means nextBatch failed; it is bound first and checked together with the
            // exec.
            const qint64 batch = SheetDeletions::nextBatch(query);
            SheetSql::prepare(query, QStringLiteral("UPDATE project SET deleted = ? WHERE id = ?"));
            query.addBindValue(batch);
            query.addBindValue(there);
            if (batch == 0 || !query.exec())
                return false;
            replaced = true;
        }
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        SheetSql::prepareInsert(
            query, QStringLiteral("INSERT INTO project (name, created) VALUES (?, ?)"));
        query.addBindValue(name);
        query.addBindValue(now);
        // An id of 0 from insertedId means no new row is known, which fails the whole change.
        if (!query.exec() || (project = SheetSql::insertedId(query)) == 0)
            return false;
        // The project's first 部位 comes with it: it takes the first's name.
        QHash<qint64, qint64> sectionOf;
        // sectionOf maps each source 部位 id to its new id. With three source 部位, the first renames
        // the one the project already has, and the second and third are inserted at positions 2
        // and 3.
        for (int at = 0; at < sections.size(); ++at) {
            if (at == 0) {
                SheetSql::prepare(query, QStringLiteral("UPDATE section SET name = ?"
                                                        " WHERE project_id = ? AND deleted = 0"));
                query.addBindValue(sections.at(at).name);
                query.addBindValue(project);
                if (!query.exec())
                    return false;
                // The lowest id is taken as the project's own first 部位, the one just renamed.
                SheetSql::prepare(query,
                                  QStringLiteral("SELECT id FROM section WHERE project_id = ?"
                                                 " AND deleted = 0 ORDER BY id LIMIT 1"));
                query.addBindValue(project);
                if (!query.exec() || !query.next())
                    return false;
                sectionOf.insert(sections.at(at).id, query.value(0).toLongLong());
                query.finish();
            } else {
                SheetSql::prepareInsert(query,
                                        QStringLiteral("INSERT INTO section (project_id, name,"
                                                       " position, created) VALUES (?, ?, ?, ?)"));
                query.addBindValue(project);
                query.addBindValue(sections.at(at).name);
                query.addBindValue(at + 1);
                query.addBindValue(now);
                if (!query.exec())
                    return false;
                sectionOf.insert(sections.at(at).id, SheetSql::insertedId(query));
            }
            ++counts.sections;
        }
        for (const qint64 id : source.order) {
            // An id missing from items yields an empty SheetItem, whose empty results stop the
            // copy below.
            const SheetItem &kept = source.items.value(id);
            SheetItem copy;
            copy.created = kept.created;
            copy.projectId = project;
            copy.sectionId = sectionOf.value(kept.sectionId);
            copy.remark = kept.remark;
            // counts.items + 1 is the 1-based place of the failing item: if the third in order
            // fails, the message names item 3.
            if (copy.sectionId == 0 || kept.results.isEmpty()) {
                m_context.error = QStringLiteral("工程“%1”的第 %2 项读不全，没有复制")
                                      .arg(name)
                                      .arg(counts.items + 1);
                return false;
            }
            if (!SheetStoreItems::insertItem(query, &copy, kept.calculation()))
                return false;
            ++counts.items;
            counts.rows += copy.results.size();
        }
        // An empty signature means the source had no block of its own, so no meta row is written.
        if (signature.isEmpty())
            return true;
        SheetSql::prepare(query,
                          QStringLiteral("INSERT OR REPLACE INTO meta (key, value) VALUES (?, ?)"));
        query.addBindValue(SheetSql::signatureKey(project));
        query.addBindValue(signature);
        return query.exec();
    });
    // On failure the report keeps ok false and zero counts, whatever the lambda had counted.
    if (!done)
        return report;
    report = counts;
    report.ok = true;
    // The hidden project may have been the current one, so the current project is kept on a live
    // one.
    if (replaced)
        m_context.projects->keepCurrentProjectLive();
    Q_EMIT m_context.events->projectsChanged();
    return report;
}
