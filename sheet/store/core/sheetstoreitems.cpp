// Changing kept items: 备注, recalculation, moves and copies.

#include "sheet/store/core/sheetstoreitems.h"

#include "sheet/store/core/sheetbackend.h"
#include "sheet/store/core/sheetchangedfrom.h"
#include "sheet/store/core/sheetitemcheck.h"
#include "sheet/store/core/sheetitemversions.h"

#include "sheet/model/sheettext.h"
#include "sheet/store/core/sheetstoresections.h"
#include "sheet/store/core/sheetstoresql.h"

#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace {

// Qt binds a null string as NULL, which the text columns refuse.
QString text(const QString &value)
{
    // Only a null string is replaced; an empty but non-null string passes through as it is, so
    // both reach the column as the same empty text.
    return value.isNull() ? QStringLiteral("") : value;
}

QVariant storedValue(double value)
{
    // SQLite would store a NaN as NULL anyway; say so plainly.
    return std::isfinite(value) ? QVariant(value) : QVariant();
}

} // namespace

namespace {

// Nine placeholders, matched one for one by the nine values bindItem adds, in the same order. The
// tokened statement in insertItem names a tenth column, token, and its value is bound after these.
const QString InsertItemSql =
    QStringLiteral("INSERT INTO item (created, kind_id, kind_title, input_symbols,"
                   " input_texts, project_id, section_id, ord, remark)"
                   " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
// Nine columns, in the order insertResults binds them. replaceItem spells out the same insert
// inline for a row an item did not have.
const QString InsertResultSql =
    QStringLiteral("INSERT INTO result (item_id, position, caption, unit, value, text, symbolic,"
                   " substituted, spreadsheet) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");

// In the order both item statements name the columns.
void bindItem(QSqlQuery &query, const SheetItem &item, const Calculation &calculation)
{
    // Kept as milliseconds since the epoch; item() turns it back with
    // QDateTime::fromMSecsSinceEpoch.
    query.addBindValue(item.created.toMSecsSinceEpoch());
    query.addBindValue(text(calculation.kindId));
    query.addBindValue(text(calculation.kindTitle));
    // Each list of inputs is joined into one text column; item() splits it back with
    // SheetSql::splitInputs.
    query.addBindValue(text(SheetSql::joinInputs(calculation.inputSymbols)));
    query.addBindValue(text(SheetSql::joinInputs(calculation.inputTexts)));
    // The project, 部位 and order key must already be filled in: insertItem takes the order from
    // SheetStoreSections::slot, while insertPlaced's caller supplies it.
    query.addBindValue(item.projectId);
    query.addBindValue(item.sectionId);
    query.addBindValue(item.order);
    query.addBindValue(text(item.remark));
}

// The item written, its rows follow: prepared is false the first time.
bool insertResults(QSqlQuery &query, bool prepared, SheetItem *item, const Calculation &calculation)
{
    // Copies the kind and inputs into the item, so the caller holds what was written without
    // reading it back.
    item->kindId = calculation.kindId;
    item->kindTitle = calculation.kindTitle;
    item->inputSymbols = calculation.inputSymbols;
    item->inputTexts = calculation.inputTexts;
    // insertItem always passes false, so the result statement is prepared on every call.
    // insertPlaced passes true once its item query was already prepared by an earlier call, and
    // then reuses the prepared result query.
    if (!prepared && !SheetSql::prepareInsert(query, InsertResultSql))
        return false;
    // After clearing, the item's list holds exactly the rows written below, with positions
    // counting up from 0.
    item->results.clear();
    for (const ResultLine &line : calculation.results) {
        // The position is the number of rows written so far: a calculation of three lines gives
        // positions 0, 1 and 2.
        SheetResult result = SheetResult::kept(line, item->results.size(), item->remark);
        query.addBindValue(item->id);
        query.addBindValue(result.position);
        query.addBindValue(text(result.caption));
        query.addBindValue(text(result.unit));
        // The value is taken from the line itself through storedValue, so a non-finite value is
        // written as NULL.
        query.addBindValue(storedValue(line.value));
        query.addBindValue(text(result.text));
        query.addBindValue(text(result.symbolic));
        query.addBindValue(text(result.substituted));
        query.addBindValue(text(result.spreadsheet));
        if (!query.exec())
            return false;
        // A failed exec returns false and leaves item->results partly filled; the failure of the
        // surrounding change rolls the rows back.
        result.id = SheetSql::insertedId(query);
        item->results << result;
    }
    return true;
}

} // namespace

bool SheetStoreItems::insertItem(QSqlQuery &query, SheetItem *item, const Calculation &calculation,
                                 const QString &token)
{
    // A slot of 0 is taken as failure, before anything is written.
    item->order = SheetStoreSections::slot(query, item->sectionId);
    if (item->order == 0)
        return false;
    // On a server an item waiting in memory carries a token: if its first
    // commit went through though the connection broke before the answer,
    // the second finds it there and adds nothing.
    const bool tokened = !token.isEmpty() && SheetSql::onServer(query);
    SheetSql::prepareInsert(
        query, tokened
                   ? QStringLiteral(
                         "INSERT INTO item (created, kind_id, kind_title, input_symbols,"
                         " input_texts, project_id, section_id, ord, remark, token)"
                         " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (token) DO NOTHING")
                   : InsertItemSql);
    bindItem(query, *item, calculation);
    if (tokened)
        query.addBindValue(token);
    if (!query.exec())
        return false;
    // When the token already exists, ON CONFLICT DO NOTHING inserts no row and insertedId gives 0.
    // That case goes to SheetItemVersions::writtenBefore instead of writing the rows again.
    item->id = SheetSql::insertedId(query);
    if (tokened && item->id == 0)
        return SheetItemVersions::writtenBefore(query, item, calculation, token);
    return insertResults(query, false, item, calculation);
}

bool SheetStoreItems::insertPlaced(QSqlQuery &itemQuery, QSqlQuery &resultQuery, SheetItem *item,
                                   const Calculation &calculation)
{
    // A fresh QSqlQuery has an empty lastQuery, so the first call prepares both statements. Later
    // calls bind new values into the statements already prepared.
    const bool prepared = !itemQuery.lastQuery().isEmpty();
    if (!prepared && !SheetSql::prepareInsert(itemQuery, InsertItemSql))
        return false;
    bindItem(itemQuery, *item, calculation);
    // Here an inserted id of 0 is a failure; there is no token path that could explain it.
    if (!itemQuery.exec() || (item->id = SheetSql::insertedId(itemQuery)) == 0)
        return false;
    return insertResults(resultQuery, prepared, item, calculation);
}

// An item whose rows are all deleted (by another copy, say) is shown
// nowhere: a change to it would be reported done and seen by no one.
bool SheetStoreItems::stillShown(QSqlQuery &query, qint64 itemId)
{
    // SELECT 1 only tests whether any row passes the shown-row condition for this schema version.
    // finish() frees the query so the caller can prepare its next statement on it.
    SheetSql::prepare(query, QStringLiteral("SELECT 1 FROM result r WHERE r.item_id = ? AND %1")
                                 .arg(SheetSql::shownResult(m_context.schemaVersion)));
    query.addBindValue(itemId);
    if (!query.exec())
        return false;
    const bool shown = query.next();
    query.finish();
    // The error is set only when no row is shown; a failed exec returns false without setting it
    // here.
    if (!shown)
        m_context.error = QStringLiteral("这一项已被删除（可能是另一个窗口删除的），没有改动");
    return shown;
}

// The item is still shown, as expected, and claimed on a server.
bool SheetStoreItems::mayChange(QSqlQuery &query, qint64 itemId, const SheetExpectation &expected,
                                bool *conflict)
{
    // Short-circuit order: the shown check runs first, then the expectation, then the claim. Only
    // claimVersion receives conflict, so it can be set only after the first two checks pass.
    return stillShown(query, itemId) &&
           SheetItemCheck::holds(query, itemId, expected, &m_context.error) &&
           m_server.claimVersion(query, itemId, expected, conflict);
}

bool SheetStoreItems::setItemRemark(qint64 itemId, const QString &remark,
                                    const SheetExpectation &expected)
{
    // Checked before any transaction: a refused remark fails with the reason in error, and no
    // change is opened.
    if (!SheetText::storable(remark, &m_context.error, SheetText::Lines::Many))
        return false;
    bool found = false;
    bool conflict = false;
    // found and conflict are captured by reference and read after change() returns.
    const bool done = m_context.change([&](QSqlQuery &query) {
        if (!mayChange(query, itemId, expected, &conflict))
            return false;
        SheetSql::prepare(query, QStringLiteral("UPDATE item SET remark = ? WHERE id = ?"));
        query.addBindValue(text(remark));
        query.addBindValue(itemId);
        if (!query.exec())
            return false;
        // found stays false when the update touched no row. The change then still commits, but the
        // call returns false and emits nothing.
        found = query.numRowsAffected() > 0;
        return true;
    });
    // keepClaimed is told whether the change committed, and this happens before any signal is
    // emitted.
    m_server.keepClaimed(done);
    // itemsChanged is emitted on a conflict whether or not the change went through.
    if (conflict)
        Q_EMIT m_context.events->itemsChanged();
    if (!done || !found)
        return false;
    Q_EMIT m_context.events->itemRemarkChanged(itemId, remark);
    return true;
}

QString SheetStoreItems::itemRemark(qint64 itemId) const
{
    // With no connection, or a schema older than version 4, the result is a null string, the same
    // as for an item that is not there. Passing false to QSqlDatabase::database does not open a
    // closed connection.
    if (!QSqlDatabase::contains(m_context.connection) || m_context.schemaVersion < 4)
        return QString();
    QSqlQuery query(QSqlDatabase::database(m_context.connection, false));
    SheetSql::prepare(query, QStringLiteral("SELECT remark FROM item WHERE id = ?"));
    query.addBindValue(itemId);
    return query.exec() && query.next() ? query.value(0).toString() : QString();
}

SheetItem SheetStoreItems::item(qint64 itemId, Rows rows) const
{
    SheetItem found;
    // The same guard as itemRemark; found keeps id 0 and no rows.
    if (!QSqlDatabase::contains(m_context.connection) || m_context.schemaVersion < 4)
        return found;
    QSqlQuery query(QSqlDatabase::database(m_context.connection, false));
    // When versions are kept, version is the eleventh column, which is why it is read at index 10.
    SheetSql::prepare(
        query,
        QStringLiteral("SELECT id, project_id, section_id, ord, remark, created,"
                       " kind_id, kind_title, input_symbols, input_texts%1"
                       " FROM item WHERE id = ?")
            .arg(m_context.backend->keepsVersions() ? QStringLiteral(", version") : QString()));
    query.addBindValue(itemId);
    if (!query.exec() || !query.next())
        return found;
    if (m_context.backend->keepsVersions()) {
        found.version = query.value(10).toLongLong();
        // Records the version this copy has now seen, which a later change to the item is checked
        // against.
        m_context.seenVersions.insert(itemId, found.version);
    }
    found.id = query.value(0).toLongLong();
    found.projectId = query.value(1).toLongLong();
    found.sectionId = query.value(2).toLongLong();
    found.order = query.value(3).toLongLong();
    found.remark = query.value(4).toString();
    found.created = QDateTime::fromMSecsSinceEpoch(query.value(5).toLongLong());
    found.kindId = query.value(6).toString();
    found.kindTitle = query.value(7).toString();
    found.inputSymbols = SheetSql::splitInputs(query.value(8).toString());
    found.inputTexts = SheetSql::splitInputs(query.value(9).toString());
    // The same query is reused for the rows. Rows::All puts "1 = 1" where the shown-row condition
    // would stand, so deleted rows come back too, ordered by position.
    SheetSql::prepare(query,
                      QStringLiteral("SELECT r.id, r.position, r.caption, r.unit, r.value, r.text,"
                                     " r.symbolic, r.substituted, r.spreadsheet FROM result r"
                                     " WHERE r.item_id = ? AND %1 ORDER BY r.position")
                          .arg(rows == Rows::All ? QStringLiteral("1 = 1")
                                                 : SheetSql::shownResult(m_context.schemaVersion)));
    query.addBindValue(itemId);
    // A failed row query returns the item with its fields filled but no results; copyItems skips
    // such an item.
    if (!query.exec())
        return found;
    while (query.next()) {
        SheetResult result;
        result.id = query.value(0).toLongLong();
        result.position = query.value(1).toInt();
        result.caption = query.value(2).toString();
        result.unit = query.value(3).toString();
        result.value = query.value(4).toDouble();
        result.text = query.value(5).toString();
        result.symbolic = query.value(6).toString();
        result.substituted = query.value(7).toString();
        result.spreadsheet = query.value(8).toString();
        // Each row carries the item's 备注, as SheetResult::kept gives it when rows are written.
        result.remark = found.remark;
        found.results << result;
    }
    return found;
}

bool SheetStoreItems::replaceItem(qint64 itemId, const Calculation &calculation,
                                  const SheetExpectation &expected)
{
    m_context.open();
    SheetChangedFrom from;
    bool conflict = false;
    const bool done = m_context.change([&](QSqlQuery &query) {
        // from starts empty each time the work runs and notes the item before anything is updated;
        // emitFrom reports it only after a commit.
        from = SheetChangedFrom();
        if (!mayChange(query, itemId, expected, &conflict) || !from.noteItems(query, {itemId}))
            return false;
        SheetSql::prepare(query,
                          QStringLiteral("UPDATE item SET kind_id = ?, kind_title = ?,"
                                         " input_symbols = ?, input_texts = ? WHERE id = ?"));
        query.addBindValue(text(calculation.kindId));
        query.addBindValue(text(calculation.kindTitle));
        query.addBindValue(text(SheetSql::joinInputs(calculation.inputSymbols)));
        query.addBindValue(text(SheetSql::joinInputs(calculation.inputTexts)));
        query.addBindValue(itemId);
        if (!query.exec())
            return false;
        // No row updated means the item row is gone: the error is set and the work fails, so the
        // change is rolled back.
        if (query.numRowsAffected() == 0) {
            m_context.error = QStringLiteral("这一项已不在计算书中");
            return false;
        }
        // Rows are updated in place by position, so they keep their ids and a deleted row stays
        // deleted. Example: an item with rows at 0–2 and a new calculation of four lines updates
        // 0–2 and inserts 3. With only two lines, the row at 2 is left untouched.
        for (int position = 0; position < int(calculation.results.size()); ++position) {
            const ResultLine &line = calculation.results.at(size_t(position));
            // Prepared inside the loop, because the insert below may have replaced the statement
            // on this query.
            SheetSql::prepare(
                query, QStringLiteral("UPDATE result SET caption = ?, unit = ?, value = ?,"
                                      " text = ?, symbolic = ?, substituted = ?,"
                                      " spreadsheet = ? WHERE item_id = ? AND position = ?"));
            for (const QVariant &value :
                 {QVariant(text(line.caption)), QVariant(text(line.unit)), storedValue(line.value),
                  QVariant(text(line.text)), QVariant(text(line.symbolic)),
                  QVariant(text(line.substituted)), QVariant(text(line.spreadsheet)),
                  QVariant(itemId), QVariant(position)})
                query.addBindValue(value);
            if (!query.exec())
                return false;
            // A matched row is done; only an unmatched position falls through to the insert.
            if (query.numRowsAffected() > 0)
                continue;
            // A result the item did not have (a typed line is one result).
            SheetSql::prepare(
                query,
                QStringLiteral(
                    "INSERT INTO result (item_id, position, caption, unit, value, text, symbolic,"
                    " substituted, spreadsheet) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
            for (const QVariant &value :
                 {QVariant(itemId), QVariant(position), QVariant(text(line.caption)),
                  QVariant(text(line.unit)), storedValue(line.value), QVariant(text(line.text)),
                  QVariant(text(line.symbolic)), QVariant(text(line.substituted)),
                  QVariant(text(line.spreadsheet))})
                query.addBindValue(value);
            if (!query.exec())
                return false;
        }
        return true;
    });
    // As in setItemRemark: the claim is settled, and a conflict is signalled even when the change
    // failed.
    m_server.keepClaimed(done);
    if (conflict)
        Q_EMIT m_context.events->itemsChanged();
    if (!done)
        return false;
    // The same inputs pressed again after an edit are a new item.
    m_context.last.forget();
    from.emitFrom(m_context.events);
    return true;
}

QVector<SheetPlace> SheetStoreItems::places(const QVector<qint64> &itemIds) const
{
    // For each distinct item found: its 部位, its order key and the item it stood before (0 for the
    // end), in a form that restorePlaces can use.
    QVector<SheetPlace> list;
    if (!QSqlDatabase::contains(m_context.connection) || m_context.schemaVersion < 4)
        return list;
    QSqlQuery query(QSqlDatabase::database(m_context.connection, false));
    SheetSql::prepare(query, QStringLiteral("SELECT section_id, ord FROM item WHERE id = ?"));
    // taken drops duplicate ids; ids with no row are left out of the list.
    QSet<qint64> taken;
    for (qint64 id : itemIds) {
        query.addBindValue(id);
        if (!taken.contains(id) && query.exec() && query.next()) {
            list << SheetPlace{id, query.value(0).toLongLong(), query.value(1).toLongLong(), 0};
            taken.insert(id);
        }
    }
    // Sorting by 部位 and then by key puts the taken items of each 部位 next to each other in key
    // order; the walk below relies on that.
    std::sort(list.begin(), list.end(), [](const SheetPlace &a, const SheetPlace &b) {
        return a.sectionId != b.sectionId ? a.sectionId < b.sectionId : a.order < b.order;
    });
    // From the last of each 部位 up: the next item is either not among those
    // taken, and so the neighbour, or one whose neighbour is known already.
    SheetSql::prepare(query, QStringLiteral("SELECT id FROM item WHERE section_id = ? AND ord > ?"
                                            " ORDER BY ord LIMIT 1"));
    // Example: a 部位 holds A, B, C, D at keys 1–4, and B and C are taken. For C the next item is D,
    // so C stands before D. For B the next item is C, which is list[i+1], so B takes C's answer,
    // D. Both are later restored as one group before D, in the order B, C.
    for (int i = list.size() - 1; i >= 0; --i) {
        SheetPlace &place = list[i];
        query.addBindValue(place.sectionId);
        query.addBindValue(place.order);
        const qint64 next = query.exec() && query.next() ? query.value(0).toLongLong() : 0;
        query.finish();
        // Only the neighbouring entry of the list can be that next item, because an entry in
        // another 部位 cannot match an id from this one.
        const bool nextTaken = i + 1 < list.size() && list.at(i + 1).itemId == next;
        place.beforeItemId = nextTaken ? list.at(i + 1).beforeItemId : next;
    }
    // The final order is by key alone, across 部位. Within each (部位, before) group, restorePlaces
    // keeps this order.
    std::sort(list.begin(), list.end(),
              [](const SheetPlace &a, const SheetPlace &b) { return a.order < b.order; });
    return list;
}

// Within a change: the items, in the order given, to the end of a 部位 or
// before one of its items.
bool SheetStoreItems::placeItems(QSqlQuery &query, const QVector<qint64> &itemIds, qint64 sectionId,
                                 qint64 beforeItemId, SheetChangedFrom *from)
{
    // A 部位 whose project is 0 is taken as deleted.
    const qint64 project = SheetStoreSections::projectOf(query, sectionId);
    if (project == 0) {
        m_context.error = QStringLiteral("这个部位已被删除");
        return false;
    }
    // Before an item that has gone to another 部位 since (a redo after
    // someone moved it) would put these in the wrong run of keys: the end
    // of the 部位 is the place then.
    if (beforeItemId != 0) {
        SheetSql::prepare(query, QStringLiteral("SELECT section_id FROM item WHERE id = ?"));
        query.addBindValue(beforeItemId);
        if (!query.exec())
            return false;
        // An item that is missing, or now in another 部位, makes the end of the 部位 the place.
        if (!query.next() || query.value(0).toLongLong() != sectionId)
            beforeItemId = 0;
        query.finish();
    }
    // Moved out of the way first, so an item is never put before itself.
    SheetSql::prepare(query, QStringLiteral("UPDATE item SET section_id = ?, ord = -id"
                                            " WHERE id = ? AND id <> ?"));
    QVector<qint64> moved;
    for (qint64 id : itemIds) {
        if (id == beforeItemId || moved.contains(id))
            continue;
        query.addBindValue(sectionId);
        query.addBindValue(id);
        query.addBindValue(beforeItemId);
        if (!query.exec())
            return false;
        // No row updated means the item is gone; the work fails and the change rolls back.
        if (query.numRowsAffected() == 0) {
            m_context.error = QStringLiteral("有的项已不在计算书中");
            return false;
        }
        moved << id;
    }
    // keysFor must give one key for each moved item, placed before beforeItemId or at the end;
    // fewer keys fail the change.
    const QVector<qint64> keys =
        SheetStoreSections::keysFor(query, sectionId, beforeItemId, moved.size());
    if (keys.size() != moved.size())
        return false;
    SheetSql::prepare(query,
                      QStringLiteral("UPDATE item SET ord = ?, project_id = ? WHERE id = ?"));
    // Keys are handed out in the order the items were moved, so they keep the order given.
    // project_id is set as well, for a move into another project's 部位.
    for (int i = 0; i < moved.size(); ++i) {
        from->note(project, keys.at(i));
        query.addBindValue(keys.at(i));
        query.addBindValue(project);
        query.addBindValue(moved.at(i));
        if (!query.exec())
            return false;
    }
    return true;
}

bool SheetStoreItems::moveItems(const QVector<qint64> &itemIds, qint64 sectionId,
                                qint64 beforeItemId, const SheetExpectation &expected)
{
    // A move is a restore of places that all lie before one item.
    QVector<SheetPlace> places;
    for (qint64 id : itemIds) {
        SheetPlace place;
        place.itemId = id;
        place.sectionId = sectionId;
        place.beforeItemId = beforeItemId;
        places << place;
    }
    return restorePlaces(places, expected);
}

// Each item goes back into its 部位 before the neighbour it had, or to the
// 部位's end when that one has gone elsewhere since; items that stood
// together come back together, in their order. A 部位 deleted since is no
// place to go back to: nothing is moved and the reason is said.
bool SheetStoreItems::restorePlaces(const QVector<SheetPlace> &places,
                                    const SheetExpectation &expected)
{
    // Nothing to restore: success without opening the store or a transaction.
    if (places.isEmpty())
        return true;
    m_context.open();
    struct Group
    {
        qint64 sectionId;
        qint64 beforeItemId;
        QVector<qint64> items;
    };
    // One group for each (部位, before-item) pair, in the order first seen, with its items in the
    // order given.
    QVector<Group> groups;
    QVector<qint64> ids;
    for (const SheetPlace &place : places) {
        ids << place.itemId;
        auto group = std::find_if(groups.begin(), groups.end(), [&place](const Group &g) {
            return g.sectionId == place.sectionId && g.beforeItemId == place.beforeItemId;
        });
        if (group == groups.end())
            groups << Group{place.sectionId, place.beforeItemId, {place.itemId}};
        else
            group->items << place.itemId;
    }
    SheetChangedFrom from;
    const bool done = m_context.change([&](QSqlQuery &query) {
        from = SheetChangedFrom();
        // The expectation is checked for every item before any of them moves.
        if (!holdsForAll(query, ids, expected) || !from.noteItems(query, ids))
            return false;
        // All groups are placed in the same transaction, so a failure in any group rolls back all
        // the moves.
        for (const Group &group : qAsConst(groups)) {
            if (!placeItems(query, group.items, group.sectionId, group.beforeItemId, &from))
                return false;
        }
        return true;
    });
    if (!done)
        return false;
    from.emitFrom(m_context.events);
    return true;
}

qint64 SheetStoreItems::addItem(const Calculation &calculation, qint64 sectionId,
                                const QString &remark)
{
    // A refused remark returns 0 with the reason in error.
    if (!SheetText::storable(remark, &m_context.error, SheetText::Lines::Many))
        return 0;
    m_context.open();
    SheetItem item;
    // Stamped with the local time at the call, before the transaction.
    item.created = QDateTime::currentDateTime();
    item.sectionId = sectionId;
    item.remark = remark;
    SheetChangedFrom from;
    const bool done = m_context.change([&](QSqlQuery &query) {
        from = SheetChangedFrom();
        // The project is looked up from the 部位 inside the transaction, so a 部位 deleted meanwhile
        // fails the add.
        item.projectId = SheetStoreSections::projectOf(query, sectionId);
        if (item.projectId == 0) {
            m_context.error = QStringLiteral("这个部位已被删除");
            return false;
        }
        // No token is passed, so the plain insert is always used.
        return insertItem(query, &item, calculation);
    });
    if (!done)
        return 0;
    // Noted only after the commit, with the order key insertItem gave the item.
    from.note(item.projectId, item.order);
    from.emitFrom(m_context.events);
    return item.id;
}

QVector<qint64> SheetStoreItems::copyItems(const QVector<qint64> &itemIds, qint64 sectionId)
{
    QVector<SheetItem> sources;
    for (qint64 id : itemIds) {
        // Sources are read before and outside the transaction, with shown rows only. Items that
        // are missing or have no shown rows are skipped, so fewer copies than ids can come back.
        const SheetItem source = item(id);
        if (source.id == 0 || source.results.isEmpty())
            continue;
        sources << source;
    }
    m_context.open();
    QVector<qint64> copies;
    SheetChangedFrom from;
    const bool done = m_context.change([&](QSqlQuery &query) {
        // The list and from start empty each time the work runs.
        copies.clear();
        from = SheetChangedFrom();
        const qint64 project = SheetStoreSections::projectOf(query, sectionId);
        if (project == 0) {
            m_context.error = QStringLiteral("这个部位已被删除");
            return false;
        }
        for (const SheetItem &source : qAsConst(sources)) {
            // The calculation is built from the source's shown rows, so deleted rows are not
            // copied.
            const Calculation calculation = source.calculation();
            SheetItem copy;
            copy.created = QDateTime::currentDateTime();
            copy.projectId = project;
            copy.sectionId = sectionId;
            copy.remark = source.remark;
            // insertItem puts each copy at the end of the 部位, so the copies follow one another in
            // source order.
            if (!insertItem(query, &copy, calculation))
                return false;
            from.note(project, copy.order);
            copies << copy.id;
        }
        return true;
    });
    if (!done)
        return {};
    from.emitFrom(m_context.events);
    return copies;
}

bool SheetStoreItems::holdsForAll(QSqlQuery &query, const QVector<qint64> &itemIds,
                                  const SheetExpectation &expected)
{
    for (qint64 id : itemIds) {
        // Stops at the first item whose expectation fails; holds leaves the reason in error.
        if (!SheetItemCheck::holds(query, id, expected, &m_context.error))
            return false;
    }
    return true;
}

QVector<qint64> SheetStoreItems::resultIds(const QVector<qint64> &itemIds) const
{
    QVector<qint64> ids;
    if (!QSqlDatabase::contains(m_context.connection))
        return ids;
    QSqlQuery query(QSqlDatabase::database(m_context.connection, false));
    SheetSql::prepare(query, QStringLiteral("SELECT r.id FROM result r WHERE r.item_id = ? AND %1"
                                            " ORDER BY r.position")
                                 .arg(SheetSql::shownResult(m_context.schemaVersion)));
    // Shown row ids by position, item after item in the order given; an item whose query fails is
    // skipped.
    for (qint64 id : itemIds) {
        query.addBindValue(id);
        if (!query.exec())
            continue;
        while (query.next())
            ids << query.value(0).toLongLong();
    }
    return ids;
}
