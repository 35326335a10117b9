// Carrying what can still be read from a damaged file into this store.

#include "sheet/store/sheetstorerecovery.h"

#include "sheet/store/sheetstoreopening.h"
#include "sheet/store/sheetstoresql.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QVariant>

namespace {

using Rows = QMap<qint64, QVector<QVariant>>; // by the table's rowid

// How far a table could be read: whole, up to damage, or not at all (a
// table the file's version does not have, or one its damage hides).
enum class Read
{
    Whole,
    Damaged,
    Missing
};

// Reads a table by rowid from the front until the damage, then from the back
// until it again, so a damaged stretch in the middle costs only itself.
Rows readAround(QSqlDatabase &db, const QString &columns, const QString &table, Read *how = nullptr)
{
    Rows rows;
    Read ignored;
    Read &read = how ? *how : ignored;
    const QString select =
        QStringLiteral("SELECT rowid, %1 FROM %2 ORDER BY rowid").arg(columns, table);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    read = Read::Missing;
    if (!query.exec(select))
        return rows;
    // A row cut by the end of a truncated file reads with zeros for what is
    // missing; no text the store writes holds one, so such a row is left.
    auto keep = [&]() {
        QVector<QVariant> values;
        const int count = query.record().count();
        for (int i = 1; i < count; ++i) {
            const QVariant value = query.value(i);
            if (value.type() == QVariant::String && value.toString().contains(QChar(0)))
                return;
            values << value;
        }
        rows.insert(query.value(0).toLongLong(), values);
    };
    while (query.next())
        keep();
    read = Read::Whole;
    if (!query.lastError().isValid())
        return rows;
    read = Read::Damaged;
    const qint64 lastFront = rows.isEmpty() ? 0 : rows.lastKey();
    query.finish();
    if (!query.exec(select + QStringLiteral(" DESC")))
        return rows;
    while (query.next() && query.value(0).toLongLong() > lastFront)
        keep();
    return rows;
}

// The project that takes carried-over items whose own project could not be
// read: live, and named for the recovery.
QString recoveredProjectName()
{
    return QStringLiteral("恢复的计算");
}

} // namespace

// Copies the items, rows, projects and settings that can be read from a
// damaged file into this store's fresh file, in one transaction. Items whose
// results cannot be read are left behind; so are results without their item.
void SheetStoreRecovery::salvage(const QString &damagedPath)
{
    m_context.salvaged = 0;
    m_context.salvagedRows = 0;
    m_context.deletionsUnread = false;
    Rows projects;
    Rows items;
    Rows results;
    Rows hidden; // version 3 on: the deleted rows, by result id
    Rows meta;
    Rows sections; // version 4 on: 部位, and each item's 部位, place and 备注
    Rows placed;
    int version = -1;
    Read hiddenRead = Read::Missing;
    const QString name = m_context.connection + QStringLiteral("-salvage");
    {
        QSqlDatabase source = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        // Read from a copy: even a read-only connection writes the log's
        // index, and the damaged file and its companions stay as they are.
        QTemporaryDir scratch;
        QString copy;
        QString ignored;
        const bool copied = SheetSql::copyWithLog(damagedPath, scratch, &copy, &ignored);
        if (m_context.opening->openReading(source, copied ? copy : damagedPath, copied) ==
            SheetStoreContext::Outcome::Ready) {
            // A truncated file is refused whole unless this is set; with it,
            // the pages that are there are read.
            QSqlQuery(source).exec(QStringLiteral("PRAGMA writable_schema = ON"));
            QSqlQuery versionQuery(source);
            if (versionQuery.exec(QStringLiteral("PRAGMA user_version")) && versionQuery.next())
                version = versionQuery.value(0).toInt();
            projects = readAround(source, QStringLiteral("id, name, created, deleted"),
                                  QStringLiteral("project"));
            items = readAround(source,
                               QStringLiteral("id, created, kind_id, kind_title, input_symbols,"
                                              " input_texts, project_id"),
                               QStringLiteral("item"));
            if (items.isEmpty()) // version 1: one project
                items = readAround(source,
                                   QStringLiteral("id, created, kind_id, kind_title,"
                                                  " input_symbols, input_texts, 1"),
                                   QStringLiteral("item"));
            results = readAround(source,
                                 QStringLiteral("id, item_id, position, caption, unit, value,"
                                                " text, symbolic, substituted, spreadsheet,"
                                                " remark, deleted"),
                                 QStringLiteral("result"));
            hidden =
                readAround(source, QStringLiteral("batch"), QStringLiteral("hidden"), &hiddenRead);
            meta = readAround(source, QStringLiteral("key, value"), QStringLiteral("meta"));
            sections = readAround(source,
                                  QStringLiteral("id, project_id, name, position, created,"
                                                 " deleted"),
                                  QStringLiteral("section"));
            placed = readAround(source, QStringLiteral("id, section_id, ord, remark"),
                                QStringLiteral("item"));
        }
        source.close();
    }
    QSqlDatabase::removeDatabase(name);
    // Versions 1 and 2 keep deletions in the rows themselves; from version 3
    // on (or where the version cannot be read) a list that cannot be read
    // whole may bring deleted rows back.
    m_context.deletionsUnread = hiddenRead == Read::Damaged ||
                                (hiddenRead == Read::Missing && version != 1 && version != 2);

    // Before version 3 a deleted row carried its batch in its last column.
    for (auto r = results.begin(); r != results.end(); ++r) {
        const QVariant batch = r.value().takeLast();
        if (batch.toLongLong() > 0 && !hidden.contains(r.key()))
            hidden.insert(r.key(), {batch});
    }
    QSet<qint64> withResults;
    for (auto r = results.cbegin(); r != results.cend(); ++r) {
        if (items.contains(r.value().at(1).toLongLong()))
            withResults << r.value().at(1).toLongLong();
    }
    if (withResults.isEmpty() && meta.isEmpty())
        return;

    QSqlDatabase db = QSqlDatabase::database(m_context.connection, false);
    if (!m_context.begin(db))
        return;
    QSqlQuery query(db);
    QString prepared; // each statement is prepared once for all its rows
    auto insert = [&](const QString &sql, const QVector<QVariant> &values) {
        if (sql != prepared && !query.prepare(sql))
            return false;
        prepared = sql;
        for (const QVariant &value : values)
            query.addBindValue(value);
        return query.exec();
    };
    // The fresh file's first project is project 1; a readable project 1
    // takes its place, others are added unless their name is in use. Each
    // carried project keeps whether it was deleted; items of a deleted one
    // stay hidden with it.
    QSet<qint64> liveProjects{1};
    // A version-1 file has no projects: all of it is project 1.
    QSet<qint64> carriedProjects;
    if (version == 1)
        carriedProjects << 1;
    bool ok = true;
    for (auto p = projects.cbegin(); ok && p != projects.cend(); ++p) {
        const QVector<QVariant> &v = p.value();
        const qint64 id = v.at(0).toLongLong();
        const bool live = v.at(3).toLongLong() == 0;
        if (id == 1) {
            ok = insert(QStringLiteral("UPDATE OR IGNORE project SET name = ?, created = ?,"
                                       " deleted = ? WHERE id = 1"),
                        {v.at(1), v.at(2), v.at(3)});
            if (ok && query.numRowsAffected() > 0) {
                carriedProjects << 1;
                if (!live)
                    liveProjects.remove(1);
            }
        } else {
            ok = insert(QStringLiteral("INSERT OR IGNORE INTO project (id, name, created, deleted)"
                                       " VALUES (?, ?, ?, ?)"),
                        v);
            if (ok && query.numRowsAffected() > 0) {
                carriedProjects << id;
                if (live)
                    liveProjects << id;
            }
        }
    }
    // Items whose project could not be read go to a live project of their
    // own, never into project 1 when that one was deleted.
    qint64 recovered = 0;
    auto recoveredProject = [&]() -> qint64 {
        if (recovered != 0)
            return recovered;
        for (int n = 1; ok && recovered == 0; ++n) {
            const QString name = n == 1
                                     ? recoveredProjectName()
                                     : QStringLiteral("%1 (%2)").arg(recoveredProjectName()).arg(n);
            ok = insert(
                QStringLiteral("INSERT OR IGNORE INTO project (name, created) VALUES (?, ?)"),
                {name, QDateTime::currentMSecsSinceEpoch()});
            if (ok && query.numRowsAffected() > 0)
                recovered = query.lastInsertId().toLongLong();
        }
        liveProjects << recovered;
        return recovered;
    };
    // 部位 of carried projects, under new keys (the fresh file has its own).
    QHash<qint64, qint64> carriedSections;
    qint64 firstCarried = 0;
    for (auto s = sections.cbegin(); ok && s != sections.cend(); ++s) {
        const QVector<QVariant> &v = s.value();
        if (!carriedProjects.contains(v.at(1).toLongLong()))
            continue;
        ok = insert(QStringLiteral("INSERT INTO section (project_id, name, position, created,"
                                   " deleted) VALUES (?, ?, ?, ?, ?)"),
                    {v.at(1), v.at(2), v.at(3), v.at(4), v.at(5)});
        if (!ok)
            break;
        carriedSections.insert(s.key(), query.lastInsertId().toLongLong());
        if (firstCarried == 0)
            firstCarried = query.lastInsertId().toLongLong();
    }
    QSet<qint64> shownItems;
    QSet<QPair<qint64, qint64>> usedKeys;
    for (auto i = items.cbegin(); ok && i != items.cend(); ++i) {
        if (!withResults.contains(i.key()))
            continue;
        QVector<QVariant> v = i.value();
        if (!carriedProjects.contains(v.at(6).toLongLong()))
            v[6] = recoveredProject();
        if (!ok)
            break;
        if (liveProjects.contains(v.at(6).toLongLong()))
            shownItems << i.key();
        // An item keeps its 部位, place and 备注 when they were read and its
        // 部位 was carried; else it goes to the end of its project's last.
        const QVector<QVariant> place = placed.value(i.key());
        const qint64 section =
            place.isEmpty() ? 0 : carriedSections.value(place.at(1).toLongLong(), 0);
        // Two items of a project never share a place; a file from before
        // that was kept may hold such a pair, and the second goes just after.
        qint64 order = section != 0 ? place.at(2).toLongLong() : 0;
        if (order > 0) {
            while (usedKeys.contains({v.at(6).toLongLong(), order}))
                ++order;
            usedKeys.insert({v.at(6).toLongLong(), order});
        }
        v << section << order << (place.isEmpty() ? QVariant(QString()) : place.at(3));
        ok = insert(QStringLiteral("INSERT INTO item (id, created, kind_id, kind_title,"
                                   " input_symbols, input_texts, project_id, section_id, ord,"
                                   " remark) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    v);
    }
    QSet<qint64> shownWithRows;
    int shownRows = 0;
    for (auto r = results.cbegin(); ok && r != results.cend(); ++r) {
        const qint64 item = r.value().at(1).toLongLong();
        if (!withResults.contains(item))
            continue;
        ok = insert(QStringLiteral("INSERT INTO result (id, item_id, position, caption, unit,"
                                   " value, text, symbolic, substituted, spreadsheet, remark)"
                                   " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    r.value());
        const auto batch = hidden.constFind(r.key());
        if (ok && batch != hidden.cend())
            ok = insert(QStringLiteral("INSERT INTO hidden (result_id, batch) VALUES (?, ?)"),
                        {r.key(), batch->value(0)});
        else if (shownItems.contains(item)) {
            shownWithRows << item;
            ++shownRows;
        }
    }
    // A project's own first 部位, made with it in the fresh file, gives way
    // to the carried ones when nothing was put in it.
    if (ok && !carriedSections.isEmpty())
        ok = insert(QStringLiteral("DELETE FROM section WHERE id < ? AND NOT EXISTS"
                                   " (SELECT 1 FROM item WHERE section_id = section.id)"
                                   " AND project_id IN (SELECT project_id FROM section"
                                   " WHERE id >= ? AND deleted = 0)"),
                    {firstCarried, firstCarried});
    for (auto m = meta.cbegin(); ok && m != meta.cend(); ++m)
        ok = insert(QStringLiteral("INSERT OR REPLACE INTO meta (key, value) VALUES (?, ?)"),
                    m.value());
    if (!ok) {
        m_context.fail(db, query.lastError().text());
        return;
    }
    query.finish();
    if (m_context.commit(db)) {
        m_context.salvaged = shownWithRows.size();
        m_context.salvagedRows = shownRows;
    }
}
