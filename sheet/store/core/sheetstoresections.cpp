// 部位: a project's ordered list of them and the order of its items.

#include "sheet/store/core/sheetstoresections.h"

#include "sheet/model/sheettext.h"
#include "sheet/store/core/sheetdeletions.h"

#include "sheet/store/core/sheetstoresql.h"
#include <QDateTime>
#include <QSqlDatabase>

#include <QSqlQuery>
#include <QVariant>

QString SheetStoreSections::defaultName()
{
    return QStringLiteral("未分部位");
}

QVector<SheetSection> SheetStoreSections::sections(qint64 projectId) const
{
    QVector<SheetSection> list;
    if (!QSqlDatabase::contains(m_context.connection))
        return list;
    if (m_context.schemaVersion < 4) {
        // A file older than 部位, read as it is: each project is one.
        list << SheetSection{0, projectId, defaultName()};
        return list;
    }
    QSqlQuery query(QSqlDatabase::database(m_context.connection, false));
    SheetSql::prepare(query, QStringLiteral("SELECT id, name FROM section WHERE project_id = ?"
                                            " AND deleted = 0 ORDER BY position, id"));
    query.addBindValue(projectId);
    if (!query.exec())
        return list;
    while (query.next())
        list << SheetSection{query.value(0).toLongLong(), projectId, query.value(1).toString()};
    return list;
}

qint64 SheetStoreSections::currentSection() const
{
    const QVector<SheetSection> list = sections(m_context.current);
    for (const SheetSection &section : list) {
        if (section.id == m_context.currentSection)
            return section.id;
    }
    return list.isEmpty() ? 0 : list.constLast().id;
}

QString SheetStoreSections::currentSectionName() const
{
    const qint64 current = currentSection();
    for (const SheetSection &section : sections(m_context.current)) {
        if (section.id == current)
            return section.name;
    }
    return QString();
}

bool SheetStoreSections::setCurrentSection(qint64 id)
{
    for (const SheetSection &section : sections(m_context.current)) {
        if (section.id != id)
            continue;
        if (m_context.currentSection != id) {
            m_context.currentSection = id;
            Q_EMIT m_context.events->currentSectionChanged();
        }
        return true;
    }
    m_context.error = QStringLiteral("当前工程中没有这个部位");
    return false;
}

bool SheetStoreSections::nameUsable(qint64 projectId, const QString &name, qint64 self)
{
    if (!SheetText::storable(name, &m_context.error))
        return false;
    if (name.isEmpty()) {
        m_context.error = QStringLiteral("部位名称不能为空");
        return false;
    }
    for (const SheetSection &section : sections(projectId)) {
        if (section.name == name && section.id != self) {
            m_context.error = QStringLiteral("本工程已有名为“%1”的部位").arg(name);
            return false;
        }
    }
    return true;
}

qint64 SheetStoreSections::createSection(qint64 projectId, const QString &name, qint64 afterId)
{
    m_context.open();
    const QString trimmed = name.trimmed();
    if (!nameUsable(projectId, trimmed, 0))
        return 0;
    QVector<qint64> order;
    for (const SheetSection &section : sections(projectId))
        order << section.id;
    qint64 id = 0;
    const bool done = m_context.change([&](QSqlQuery &query) {
        SheetSql::prepareInsert(
            query, QStringLiteral("INSERT INTO section (project_id, name, position, created)"
                                  " VALUES (?, ?, ?, ?)"));
        query.addBindValue(projectId);
        query.addBindValue(trimmed);
        query.addBindValue(order.size() + 1);
        query.addBindValue(QDateTime::currentMSecsSinceEpoch());
        if (!query.exec())
            return false;
        id = SheetSql::insertedId(query);
        const int at = afterId == 0 ? -1 : order.indexOf(afterId);
        if (at < 0 || at == order.size() - 1)
            return true; // last: its items, when it has some, come last too
        order.insert(at + 1, id);
        return renumber(query, order);
    });
    if (!done)
        return 0;
    Q_EMIT m_context.events->sectionsChanged();
    return id;
}

bool SheetStoreSections::renameSection(qint64 id, const QString &name)
{
    m_context.open();
    const QString trimmed = name.trimmed();
    qint64 project = 0;
    m_context.change([&](QSqlQuery &query) {
        project = projectOf(query, id);
        return false; // only a look
    });
    if (project == 0) {
        m_context.error = QStringLiteral("没有这个部位");
        return false;
    }
    if (!nameUsable(project, trimmed, id))
        return false;
    bool found = false;
    if (!m_context.renameLive(QStringLiteral("section"), id, trimmed, &found))
        return false;
    Q_EMIT m_context.events->sectionsChanged();
    return true;
}

bool SheetStoreSections::moveSection(qint64 id, int index)
{
    m_context.open();
    qint64 project = 0;
    m_context.change([&](QSqlQuery &query) {
        project = projectOf(query, id);
        return false;
    });
    QVector<qint64> order;
    for (const SheetSection &section : sections(project))
        order << section.id;
    const int from = order.indexOf(id);
    if (from < 0 || index < 0 || index >= order.size()) {
        m_context.error = QStringLiteral("没有这个部位");
        return false;
    }
    if (from == index)
        return true;
    order.move(from, index);
    const bool done = m_context.change(
        [&](QSqlQuery &query) { return renumber(query, order) && layOut(query, project); });
    if (!done)
        return false;
    Q_EMIT m_context.events->sectionsChanged();
    Q_EMIT m_context.events->itemsChanged();
    return true;
}

qint64 SheetStoreSections::removeSection(qint64 id)
{
    m_context.open();
    qint64 batch = 0;
    qint64 project = 0;
    const bool done = m_context.change([&](QSqlQuery &query) {
        project = projectOf(query, id);
        batch = SheetDeletions::nextBatch(query);
        if (project == 0 || batch == 0)
            return false;
        SheetSql::prepare(query, QStringLiteral("UPDATE section SET deleted = ? WHERE id = ?"));
        query.addBindValue(batch);
        query.addBindValue(id);
        if (!query.exec())
            return false;
        SheetSql::prepare(query, QStringLiteral("INSERT OR IGNORE INTO hidden (result_id, batch)"
                                                " SELECT r.id, ? FROM item i CROSS JOIN result r"
                                                " ON r.item_id = +i.id WHERE i.section_id = ?"));
        query.addBindValue(batch);
        query.addBindValue(id);
        if (!query.exec())
            return false;
        return liveSection(query, project, 0) != 0;
    });
    if (!done)
        return 0;
    m_context.last.forget();
    Q_EMIT m_context.events->sectionsChanged();
    Q_EMIT m_context.events->itemsChanged();
    if (id == m_context.currentSection)
        Q_EMIT m_context.events->currentSectionChanged();
    return batch;
}

qint64 SheetStoreSections::liveSection(QSqlQuery &query, qint64 projectId, qint64 wanted)
{
    SheetSql::prepare(query,
                      QStringLiteral("SELECT id FROM section WHERE project_id = ? AND deleted = 0"
                                     " ORDER BY id = ? DESC, position DESC, id DESC LIMIT 1"));
    query.addBindValue(projectId);
    query.addBindValue(wanted);
    if (!query.exec())
        return 0;
    if (query.next()) {
        const qint64 id = query.value(0).toLongLong();
        query.finish();
        return id;
    }
    SheetSql::prepareInsert(
        query, QStringLiteral("INSERT INTO section (project_id, name, position, created)"
                              " VALUES (?, ?, 1, ?)"));
    query.addBindValue(projectId);
    query.addBindValue(defaultName());
    query.addBindValue(QDateTime::currentMSecsSinceEpoch());
    return query.exec() ? SheetSql::insertedId(query) : 0;
}

qint64 SheetStoreSections::projectOf(QSqlQuery &query, qint64 sectionId)
{
    // A 部位 of a project another copy deleted is no place to put anything.
    SheetSql::prepare(query,
                      QStringLiteral("SELECT s.project_id FROM section s JOIN project p"
                                     " ON p.id = s.project_id WHERE s.id = ? AND s.deleted = 0"
                                     " AND p.deleted = 0"));
    query.addBindValue(sectionId);
    if (!query.exec() || !query.next())
        return 0;
    const qint64 project = query.value(0).toLongLong();
    query.finish();
    return project;
}

namespace {

// A key read by a statement over its values; 0 when there is none, -1 when
// the statement failed.
qint64 keyOf(QSqlQuery &query, const QString &sql, const QVariantList &values)
{
    SheetSql::prepare(query, sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec() || !query.next())
        return -1;
    const qint64 key = query.value(0).isNull() ? 0 : query.value(0).toLongLong();
    query.finish();
    return key;
}

} // namespace

bool SheetStoreSections::room(QSqlQuery &query, qint64 project, qint64 sectionId,
                              qint64 beforeItemId, qint64 *lower, qint64 *upper)
{
    if (beforeItemId != 0) {
        *upper = keyOf(query, QStringLiteral("SELECT ord FROM item WHERE id = ?"), {beforeItemId});
        *lower = keyOf(query,
                       QStringLiteral("SELECT max(ord) FROM item WHERE project_id = ?"
                                      " AND ord > 0 AND ord < ?"),
                       {project, *upper});
        return *lower >= 0 && *upper >= 0;
    }
    *lower =
        keyOf(query, QStringLiteral("SELECT max(ord) FROM item WHERE section_id = ? AND ord > 0"),
              {sectionId});
    if (*lower == 0)
        *lower = keyOf(query,
                       QStringLiteral("SELECT max(i.ord) FROM item i JOIN section s"
                                      " ON s.id = i.section_id JOIN section me ON me.id = ?"
                                      " WHERE i.project_id = ? AND i.ord > 0 AND"
                                      " (s.position < me.position OR (s.position = me.position"
                                      " AND s.id < me.id))"),
                       {sectionId, project});
    if (*lower < 0)
        return false;
    *upper =
        keyOf(query, QStringLiteral("SELECT min(ord) FROM item WHERE project_id = ? AND ord > ?"),
              {project, *lower});
    return *upper >= 0;
}

// The items of a 部位 hold a run of keys, the runs in the order of the 部位
// (deleted ones' hidden items keep theirs), so the place at the end of a 部位
// lies between its last key, or the last key of the 部位 before it, and the
// next key of the project. Items being moved wait under keys below 1.
QVector<qint64> SheetStoreSections::keysFor(QSqlQuery &query, qint64 sectionId, qint64 beforeItemId,
                                            int count)
{
    const qint64 project = projectOf(query, sectionId);
    if (project == 0 || count <= 0)
        return {};
    for (int attempt = 0; attempt < 2; ++attempt) {
        qint64 lower = 0;
        qint64 upper = 0;
        if (!room(query, project, sectionId, beforeItemId, &lower, &upper))
            return {};
        QVector<qint64> keys;
        // At the end of a 部位, a step apart while the room allows: the room
        // after it may be the next empty 部位's too (items moved out of
        // several 部位 and put back, one 部位 after the other), which an even
        // spread would take nearly all of, leaving the next to lay the
        // project out anew.
        if (upper == 0 || (beforeItemId == 0 && upper - lower > OrderStep * count)) {
            for (int i = 1; i <= count; ++i)
                keys << lower + OrderStep * i;
            return keys;
        }
        // Spread evenly, so the next insertion here finds room too.
        if (upper - lower > count) {
            for (int i = 1; i <= count; ++i)
                keys << lower + (upper - lower) * i / (count + 1);
            return keys;
        }
        if (attempt == 0 && !layOut(query, project))
            return {};
    }
    return {};
}

qint64 SheetStoreSections::slot(QSqlQuery &query, qint64 sectionId, qint64 beforeItemId)
{
    const QVector<qint64> keys = keysFor(query, sectionId, beforeItemId, 1);
    return keys.isEmpty() ? 0 : keys.constFirst();
}

namespace {

bool laidOut = false;

} // namespace

bool SheetStoreSections::takeLaidOut()
{
    const bool was = laidOut;
    laidOut = false;
    return was;
}

bool SheetStoreSections::layOut(QSqlQuery &query, qint64 projectId)
{
    laidOut = true;
    // No two items of a project share a key (a unique index says so), and
    // both stores check that row by row: the keys step aside first, below
    // every key in use (an item being moved waits under -id), then take
    // their new places. Deleted 部位 keep their place, so taking one back
    // puts its items where they were.
    SheetSql::prepare(query, QStringLiteral("UPDATE item SET ord = -ord - %1"
                                            " WHERE project_id = ? AND ord > 0")
                                 .arg(AsideKey));
    query.addBindValue(projectId);
    if (!query.exec())
        return false;
    SheetSql::prepare(
        query, QStringLiteral("UPDATE item SET ord = n.k FROM (SELECT i.id AS id, row_number() OVER"
                              " (ORDER BY s.position, s.id, i.ord DESC, i.id) * %1 AS k"
                              " FROM item i JOIN section s ON s.id = i.section_id"
                              " WHERE i.project_id = ? AND i.ord < -%2) n WHERE item.id = n.id")
                   .arg(OrderStep)
                   .arg(AsideKey));
    query.addBindValue(projectId);
    return query.exec();
}

bool SheetStoreSections::renumber(QSqlQuery &query, const QVector<qint64> &ids)
{
    SheetSql::prepare(query, QStringLiteral("UPDATE section SET position = ? WHERE id = ?"));
    for (int i = 0; i < ids.size(); ++i) {
        query.addBindValue(i + 1);
        query.addBindValue(ids.at(i));
        if (!query.exec())
            return false;
    }
    return true;
}

bool SheetStoreSections::restoreSections(QSqlQuery &query, qint64 batch, int *restored)
{
    SheetSql::prepare(query, QStringLiteral("UPDATE section SET deleted = 0 WHERE deleted = ?"));
    query.addBindValue(batch);
    if (!query.exec())
        return false;
    *restored += query.numRowsAffected();
    return true;
}
