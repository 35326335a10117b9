/*
 * Carries an earlier program's own SQLite file into the file both programs share. The static
 * readers run on the earlier file's connection: readInventory gathers item ids and times, meta
 * settings and a fingerprint, and keepCopy writes a VACUUM INTO copy of it. write then runs on
 * this store's connection inside one m_context.change transaction. It rereads the per-program
 * carried state from meta, and writeIn maps earlier projects and 部位 onto live ones, inserts the
 * items not yet carried, copies settings and saves the updated state last. carried and keepStamp
 * read or touch only that saved state.
 */
#include "sheet/store/core/sheetstorejoin.h"

#include "sheet/store/core/sheetdeletions.h"
#include "sheet/store/core/sheetstoreitems.h"
#include "sheet/store/core/sheetstoresections.h"
#include "sheet/store/core/sheetstoresql.h"

#include <QDateTime>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace {

// Meta key, one per program, holding the serialized SheetCarriedState; readInventory drops keys
// with this prefix, so one file's carrying record is never copied across as a setting.
const QString CarriedKey = QStringLiteral("carried-in:%1");
// Keys of an earlier file's meta that are not a setting of its program's.
const QString CurrentProjectKey = QStringLiteral("current-project");
// Copied under their own key rather than under the program's prefix (see the loop over
// everyProject in writeIn).
const QStringList EveryProjectKeys = {QStringLiteral("preparer"), QStringLiteral("checker")};

// With replace false the row already in the shared file wins, so a carried setting or signature
// never overwrites one that is there; the result is exec's.
bool putMeta(QSqlQuery &query, const QString &key, const QByteArray &value, bool replace)
{
    SheetSql::prepare(query, replace ? QStringLiteral("INSERT OR REPLACE INTO meta (key, value)"
                                                      " VALUES (?, ?)")
                                     : QStringLiteral("INSERT OR IGNORE INTO meta (key, value)"
                                                      " VALUES (?, ?)"));
    query.addBindValue(key);
    query.addBindValue(value);
    return query.exec();
}

} // namespace

// One row of eight aggregates joined by commas, e.g. max item id 120, 3 hidden rows, their result
// ids summing to 57, and so on, gives "120,3,57,...". A new item above the top id, a newly hidden
// result, or a project or 部位 deleted changes the text. An empty array means the query failed, and
// readInventory takes it as failure.
QByteArray SheetStoreJoin::fingerprint(SheetStoreContext &context)
{
    QSqlQuery query(QSqlDatabase::database(context.connection, false));
    if (!query.exec(QStringLiteral(
            "SELECT (SELECT coalesce(max(id), 0) FROM item), (SELECT count(*) FROM hidden),"
            " (SELECT coalesce(sum(result_id), 0) FROM hidden),"
            " (SELECT coalesce(sum(batch), 0) FROM hidden),"
            " (SELECT coalesce(max(id), 0) FROM project),"
            " (SELECT coalesce(sum(deleted), 0) FROM project),"
            " (SELECT coalesce(max(id), 0) FROM section),"
            " (SELECT coalesce(sum(deleted), 0) FROM section)")) ||
        !query.next())
        return QByteArray();
    QStringList parts;
    for (int column = 0; column < query.record().count(); ++column)
        parts << query.value(column).toString();
    return parts.join(QLatin1Char(',')).toLatin1();
}

// lastItem is only ever raised, starting from whatever value file already holds. Meta rows fall
// into three kinds: the shared keys, ones dropped (current project, signature:, carried-in:), and
// everything else as this program's settings.
bool SheetStoreJoin::readInventory(SheetStoreContext &context, SheetEarlierFile *file)
{
    QSqlQuery query(QSqlDatabase::database(context.connection, false));
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT id, created FROM item")))
        return false;
    while (query.next()) {
        const qint64 id = query.value(0).toLongLong();
        file->created.insert(id, query.value(1).toLongLong());
        file->lastItem = qMax(file->lastItem, id);
    }
    if (!query.exec(QStringLiteral("SELECT key, value FROM meta")))
        return false;
    while (query.next()) {
        const QString key = query.value(0).toString();
        if (EveryProjectKeys.contains(key))
            file->everyProject.insert(key, query.value(1).toByteArray());
        else if (key != CurrentProjectKey && !key.startsWith(QLatin1String("signature:")) &&
                 !key.startsWith(QLatin1String("carried-in:")))
            file->settings.insert(key, query.value(1).toByteArray());
    }
    file->fingerprint = fingerprint(context);
    return !file->fingerprint.isEmpty();
}

// Tries target, then target-2, target-3 and so on until a free name is found. The copy is written
// under name.part and renamed only when whole, so an interrupted vacuum never leaves a half file
// under the kept name. On failure error is set, the part file removed and an empty string
// returned.
QString SheetStoreJoin::keepCopy(SheetStoreContext &context, const QString &target)
{
    QString name = target;
    for (int n = 2; QFile::exists(name); ++n)
        name = target + QLatin1Char('-') + QString::number(n);
    const QString part = name + QStringLiteral(".part");
    // VACUUM INTO fails when its destination already exists and is not empty, so a leftover part
    // file would block every later copy.
    QFile::remove(part); // only ever an unfinished copy of ours
    QSqlQuery query(QSqlDatabase::database(context.connection, false));
    query.prepare(QStringLiteral("VACUUM INTO ?"));
    query.addBindValue(part);
    if (!query.exec() || !QFile::rename(part, name)) {
        context.error = QStringLiteral("cannot keep a copy before carrying the file in: %1")
                            .arg(query.lastError().text());
        QFile::remove(part);
        return QString();
    }
    return name;
}

// A missing key and a failed read both give the empty state.
SheetCarriedState SheetStoreJoin::carried(const QString &program) const
{
    QSqlQuery query(QSqlDatabase::database(m_context.connection, false));
    SheetSql::prepare(query, QStringLiteral("SELECT value FROM meta WHERE key = ?"));
    query.addBindValue(CarriedKey.arg(program));
    if (!query.exec() || !query.next())
        return {};
    return SheetCarriedState::fromBytes(query.value(0).toByteArray());
}

// Fails when no state is saved yet, so a file never carried gets no record from here; otherwise
// only the stamp changes and the state is written back with replace.
bool SheetStoreJoin::keepStamp(const QString &program, const QByteArray &stamp)
{
    return m_context.change([&](QSqlQuery &query) {
        SheetSql::prepare(query, QStringLiteral("SELECT value FROM meta WHERE key = ?"));
        query.addBindValue(CarriedKey.arg(program));
        if (!query.exec() || !query.next())
            return false;
        SheetCarriedState state = SheetCarriedState::fromBytes(query.value(0).toByteArray());
        // Ends the read so the same query object can run the write.
        query.finish();
        state.stamp = stamp;
        return putMeta(query, CarriedKey.arg(program), state.toBytes(), true);
    });
}

// Results are built in locals and copied to the caller only when the change succeeds, so on false
// the caller's outputs are untouched.
bool SheetStoreJoin::write(const SheetEarlierFile &file, SheetCarryInReport::Source *source,
                           QHash<qint64, Target> *targets, qint64 *currentProject)
{
    m_context.open();
    SheetCarryInReport::Source made;
    QHash<qint64, Target> into;
    qint64 current = 0;
    const bool done = m_context.change([&](QSqlQuery &query) {
        made = SheetCarryInReport::Source();
        made.program = file.program;
        into.clear();
        current = 0;
        // Read again inside the transaction: another copy may have carried
        // the same file a moment ago.
        SheetSql::prepare(query, QStringLiteral("SELECT value FROM meta WHERE key = ?"));
        query.addBindValue(CarriedKey.arg(file.program));
        if (!query.exec())
            return false;
        SheetCarriedState state = query.next()
                                      ? SheetCarriedState::fromBytes(query.value(0).toByteArray())
                                      : SheetCarriedState();
        query.finish();
        return writeIn(query, file, state, &made, &into, &current);
    });
    if (!done)
        return false;
    *source = made;
    *targets = into;
    *currentProject = current;
    // Listeners are told only when something was added.
    if (made.items > 0 || made.projects > 0) {
        Q_EMIT m_context.events->projectsChanged();
        Q_EMIT m_context.events->itemsChanged();
    }
    return true;
}

// Works on state in place: a validated copy of the saved record, which is extended with the new
// mappings, skipped ids and last item, and then saved at the end.
bool SheetStoreJoin::writeIn(QSqlQuery &query, const SheetEarlierFile &file,
                             SheetCarriedState &state, SheetCarryInReport::Source *source,
                             QHash<qint64, Target> *targets, qint64 *currentProject)
{
    // The item last carried is still there, of the same time: the same file.
    // Another file under that name (a copy put back) is carried whole.
    if (!state.isEmpty() && file.created.value(state.lastItem, -1) != state.lastItemCreated)
        state = SheetCarriedState();
    const bool first = state.isEmpty();
    source->later = !first;
    if (!SheetSql::exec(query, QStringLiteral("SELECT EXISTS (SELECT 1 FROM item)")) ||
        !query.next())
        return false;
    // Whether the shared file held any item before this carrying; the empty default project is
    // retired below only when it did not.
    const bool heldItems = query.value(0).toBool();
    query.finish();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QSet<qint64> carriedNow;
    QSqlQuery itemQuery(QSqlDatabase::database(m_context.connection, false));
    QSqlQuery resultQuery(QSqlDatabase::database(m_context.connection, false));
    const QString defaultSection = SheetStoreSections::defaultName();
    for (const SheetEarlierFile::Project &project : file.projects) {
        QVector<qint64> toCarry;
        for (const qint64 id : project.order) {
            // With state.lastItem 40, skipped {35} and file.lastItem 50, ids 35 and 41 to 50 are
            // taken, each only if the snapshot has that item.
            if (id <= file.lastItem && (id > state.lastItem || state.skipped.contains(id)) &&
                file.items.contains(id))
                toCarry << id;
        }
        // An earlier file's own empty project, never used, stays behind.
        if (project.name == SheetSql::defaultProjectName() && toCarry.isEmpty() &&
            project.sections.size() == 1 && project.sections.first().name == defaultSection)
            continue;
        // known means this earlier project was mapped before; a mapped target no longer live
        // counts as unmapped.
        const bool known = state.projects.contains(project.id);
        qint64 target = state.projects.value(project.id);
        if (target != 0 && !isLive(query, QStringLiteral("project"), target))
            target = 0;
        bool made = false;
        if (target == 0) {
            // Deleted here since it was carried: not brought back empty.
            if (known && toCarry.isEmpty())
                continue;
            // Joins a live project of the same name, else inserts one; made marks that its first
            // 部位 should be taken over rather than a new one created.
            target = liveProjectNamed(query, project.name);
            if (target == 0) {
                SheetSql::prepareInsert(
                    query, QStringLiteral("INSERT INTO project (name, created) VALUES (?, ?)"));
                query.addBindValue(project.name);
                query.addBindValue(now);
                if (!query.exec() || (target = SheetSql::insertedId(query)) == 0)
                    return false;
                made = true;
                ++source->projects;
            }
            state.projects.insert(project.id, target);
        }
        // Items waiting per earlier 部位; a mapped 部位 deleted here is remade only when items wait
        // for it.
        QHash<qint64, int> waiting; // by the earlier file's 部位
        for (const qint64 id : qAsConst(toCarry))
            ++waiting[file.items.value(id).sectionId];
        QHash<qint64, qint64> sectionOf;
        for (const SheetSection &section : project.sections) {
            const bool knownSection = state.sections.contains(section.id);
            qint64 into = state.sections.value(section.id);
            if (into != 0 && !isLive(query, QStringLiteral("section"), into))
                into = 0;
            if (into == 0) {
                if (knownSection && waiting.value(section.id) == 0)
                    continue;
                // The new project is expected to have a live 部位 already; finding none fails the
                // whole carrying.
                if (made) {
                    // A new project's first 部位 comes with it: it takes the first's name.
                    made = false;
                    SheetSql::prepare(query,
                                      QStringLiteral("SELECT id FROM section WHERE project_id = ?"
                                                     " AND deleted = 0 ORDER BY id LIMIT 1"));
                    query.addBindValue(target);
                    if (!query.exec() || !query.next())
                        return false;
                    into = query.value(0).toLongLong();
                    query.finish();
                    SheetSql::prepare(query,
                                      QStringLiteral("UPDATE section SET name = ? WHERE id = ?"));
                    query.addBindValue(section.name);
                    query.addBindValue(into);
                    if (!query.exec())
                        return false;
                } else {
                    // Joins the first live 部位 of that name by position, else appends a new one.
                    into = liveSectionNamed(query, target, section.name);
                    if (into == 0 && (into = createSection(query, target, section.name)) == 0)
                        return false;
                }
                state.sections.insert(section.id, into);
            }
            sectionOf.insert(section.id, into);
        }
        if (!toCarry.isEmpty()) {
            // Keyed by the shared project's id: when two earlier projects land in one target,
            // before is read only once, before any of them is inserted.
            Target &counted = (*targets)[target];
            if (counted.name.isEmpty()) {
                counted.name = project.name;
                counted.before = itemsOf(query, target);
                if (counted.before < 0)
                    return false;
            }
            // Keys after the project's last, each 部位's run put in its
            // place by one laying out at the end when any went elsewhere
            // than the last 部位: one statement per row instead of a search
            // for each item's place.
            qint64 key = lastKey(query, target);
            const qint64 last = lastSection(query, target);
            if (key < 0 || last == 0)
                return false;
            bool elsewhere = false;
            for (const qint64 id : qAsConst(toCarry)) {
                const SheetItem &kept = file.items.value(id);
                SheetItem copy;
                copy.created = kept.created;
                copy.projectId = target;
                copy.sectionId = sectionOf.value(kept.sectionId);
                copy.remark = kept.remark;
                // A 部位 deleted while the file was read: the item waits
                // for the next time, with the ones not shown.
                if (copy.sectionId == 0 || kept.results.isEmpty())
                    continue;
                // Each item takes the next step past the project's highest key, e.g. lastKey k
                // gives k+OrderStep, k+2·OrderStep, and so on.
                copy.order = key += SheetStoreSections::OrderStep;
                // When every item went into the last 部位, appending keys already puts them in place
                // and the relayout is skipped.
                elsewhere = elsewhere || copy.sectionId != last;
                if (!SheetStoreItems::insertPlaced(itemQuery, resultQuery, &copy,
                                                   kept.calculation()))
                    return false;
                carriedNow.insert(id);
                ++counted.carried;
                ++source->items;
            }
            if (elsewhere && !SheetStoreSections::layOut(query, target))
                return false;
        }
        // Inserted with ignore, so a target that already has a signature keeps it.
        if (!project.signature.isEmpty() &&
            !putMeta(query, SheetSql::signatureKey(target), project.signature, false))
            return false;
        if (project.id == file.currentProject)
            *currentProject = target;
    }
    // Ids up to the file's last not carried now are carried when shown.
    for (const qint64 id : qAsConst(carriedNow))
        state.skipped.remove(id);
    // Ids newer than the last carried but not carried now (not shown, their 部位 gone, or no
    // results) are remembered so the next carrying tries them again.
    for (auto at = file.created.cbegin(); at != file.created.cend(); ++at) {
        if (at.key() > state.lastItem && !carriedNow.contains(at.key()))
            state.skipped.insert(at.key());
    }
    // lastItem only moves forward, with its creation time kept for the check at the top.
    if (file.lastItem > state.lastItem) {
        state.lastItem = file.lastItem;
        state.lastItemCreated = file.created.value(file.lastItem);
    }
    state.fingerprint = file.fingerprint;
    state.stamp = file.stamp;
    // Settings go under "<program>/": for program P, "units" becomes "P/units", while a key
    // already starting with "P/" is kept as it is.
    const QString programs = file.program + QLatin1Char('/');
    for (auto at = file.settings.cbegin(); at != file.settings.cend(); ++at) {
        const QString key = at.key().startsWith(programs) ? at.key() : programs + at.key();
        if (!putMeta(query, key, at.value(), false))
            return false;
    }
    for (auto at = file.everyProject.cbegin(); at != file.everyProject.cend(); ++at) {
        if (!putMeta(query, at.key(), at.value(), false))
            return false;
    }
    // A new shared file's own empty project gives way to the ones carried in.
    if (first && !heldItems && source->items + source->projects > 0) {
        SheetSql::prepare(query, QStringLiteral("SELECT p.id FROM project p WHERE p.deleted = 0"
                                                " AND p.name = ? AND NOT EXISTS (SELECT 1 FROM"
                                                " item i WHERE i.project_id = p.id)"));
        query.addBindValue(SheetSql::defaultProjectName());
        if (!query.exec())
            return false;
        // Only the first such project is considered; it is left alone when a carried project
        // mapped onto it, e.g. the earlier default project joined it by name.
        const qint64 empty = query.next() ? query.value(0).toLongLong() : 0;
        query.finish();
        const QList<qint64> targetsNow = state.projects.values();
        if (empty != 0 && !targetsNow.contains(empty)) {
            // nextBatch returning 0 counts as failure.
            const qint64 batch = SheetDeletions::nextBatch(query);
            SheetSql::prepare(query, QStringLiteral("UPDATE project SET deleted = ? WHERE id = ?"));
            query.addBindValue(batch);
            query.addBindValue(empty);
            if (batch == 0 || !query.exec())
                return false;
        }
    }
    // Saved last and with replace, so the record commits in the same transaction as the items it
    // describes.
    return putMeta(query, CarriedKey.arg(file.program), state.toBytes(), true);
}

// Within the open transaction; 0 when no live project has the name or the query fails.
qint64 SheetStoreJoin::liveProjectNamed(QSqlQuery &query, const QString &name)
{
    SheetSql::prepare(query,
                      QStringLiteral("SELECT id FROM project WHERE name = ? AND deleted = 0"));
    query.addBindValue(name);
    const qint64 id = query.exec() && query.next() ? query.value(0).toLongLong() : 0;
    query.finish();
    return id;
}

// The first live 部位 of that name by position, then id; 0 when none or on failure.
qint64 SheetStoreJoin::liveSectionNamed(QSqlQuery &query, qint64 project, const QString &name)
{
    SheetSql::prepare(query, QStringLiteral("SELECT id FROM section WHERE project_id = ?"
                                            " AND name = ? AND deleted = 0 ORDER BY position, id"));
    query.addBindValue(project);
    query.addBindValue(name);
    const qint64 id = query.exec() && query.next() ? query.value(0).toLongLong() : 0;
    query.finish();
    return id;
}

// table is put into the SQL text; the callers here pass only "project" or "section".
bool SheetStoreJoin::isLive(QSqlQuery &query, const QString &table, qint64 id)
{
    SheetSql::prepare(query,
                      QStringLiteral("SELECT 1 FROM %1 WHERE id = ? AND deleted = 0").arg(table));
    query.addBindValue(id);
    const bool live = query.exec() && query.next();
    query.finish();
    return live;
}

// Position is one past the project's highest live one, e.g. 1, 2, 4 give 5, and 1 when none is
// live; 0 on failure.
qint64 SheetStoreJoin::createSection(QSqlQuery &query, qint64 project, const QString &name)
{
    SheetSql::prepareInsert(
        query, QStringLiteral("INSERT INTO section (project_id, name, position, created)"
                              " SELECT ?, ?, coalesce(max(position), 0) + 1, ? FROM section"
                              " WHERE project_id = ? AND deleted = 0"));
    query.addBindValue(project);
    query.addBindValue(name);
    query.addBindValue(QDateTime::currentMSecsSinceEpoch());
    query.addBindValue(project);
    return query.exec() ? SheetSql::insertedId(query) : 0;
}

// 0 for a project with no items, -1 when the query fails.
qint64 SheetStoreJoin::lastKey(QSqlQuery &query, qint64 project)
{
    SheetSql::prepare(query, QStringLiteral("SELECT coalesce(max(ord), 0) FROM item"
                                            " WHERE project_id = ?"));
    query.addBindValue(project);
    const qint64 key = query.exec() && query.next() ? query.value(0).toLongLong() : -1;
    query.finish();
    return qMax<qint64>(key, -1);
}

// The 部位 with the highest position, with ties going to the highest id; 0 when the project has none
// live or the query fails.
qint64 SheetStoreJoin::lastSection(QSqlQuery &query, qint64 project)
{
    SheetSql::prepare(query, QStringLiteral("SELECT id FROM section WHERE project_id = ?"
                                            " AND deleted = 0 ORDER BY position DESC, id DESC"
                                            " LIMIT 1"));
    query.addBindValue(project);
    const qint64 id = query.exec() && query.next() ? query.value(0).toLongLong() : 0;
    query.finish();
    return id;
}

// Counts only items with at least one result that is shown; -1 on failure, which write treats as
// an error.
int SheetStoreJoin::itemsOf(QSqlQuery &query, qint64 project)
{
    SheetSql::prepare(query, QStringLiteral("SELECT count(*) FROM item i WHERE i.project_id = ?"
                                            " AND EXISTS (SELECT 1 FROM result r"
                                            " WHERE r.item_id = i.id AND %1)")
                                 .arg(SheetSql::shownResult(SheetSchemaVersion)));
    query.addBindValue(project);
    const int count = query.exec() && query.next() ? query.value(0).toInt() : -1;
    query.finish();
    return count;
}
