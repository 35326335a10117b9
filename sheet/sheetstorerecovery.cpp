// Carrying what can still be read from a damaged file into this store.

#include "sheetstore.h"

#include "sheetstoresql.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QVariant>

namespace {

using Rows = QMap<qint64, QVector<QVariant>>; // by the table's rowid

// Reads a table by rowid from the front until the damage, then from the back
// until it again, so a damaged stretch in the middle costs only itself.
Rows readAround(QSqlDatabase &db, const QString &columns, const QString &table)
{
    Rows rows;
    const QString select =
        QStringLiteral("SELECT rowid, %1 FROM %2 ORDER BY rowid").arg(columns, table);
    QSqlQuery query(db);
    query.setForwardOnly(true);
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
    if (!query.lastError().isValid())
        return rows;
    const qint64 lastFront = rows.isEmpty() ? 0 : rows.lastKey();
    query.finish();
    if (!query.exec(select + QStringLiteral(" DESC")))
        return rows;
    while (query.next() && query.value(0).toLongLong() > lastFront)
        keep();
    return rows;
}

} // namespace

// Copies the items, rows, projects and settings that can be read from a
// damaged file into this store's fresh file, in one transaction. Items whose
// results cannot be read are left behind; so are results without their item.
void SheetStore::salvage(const QString &damagedPath)
{
    m_salvaged = 0;
    Rows projects;
    Rows items;
    Rows results;
    Rows hidden; // version 3 on: the deleted rows, by result id
    Rows meta;
    const QString name = m_connection + QStringLiteral("-salvage");
    {
        QSqlDatabase source = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        // Read from a copy: even a read-only connection writes the log's
        // index, and the damaged file and its companions stay as they are.
        QTemporaryDir scratch;
        const QString copy = scratch.filePath(QStringLiteral("damaged.sqlite"));
        const QString log = damagedPath + QStringLiteral("-wal");
        const bool copied =
            scratch.isValid() && QFile::copy(damagedPath, copy) &&
            (!QFileInfo::exists(log) || QFile::copy(log, copy + QStringLiteral("-wal")));
        if (openReading(source, copied ? copy : damagedPath, copied) == Outcome::Ready) {
            // A truncated file is refused whole unless this is set; with it,
            // the pages that are there are read.
            QSqlQuery(source).exec(QStringLiteral("PRAGMA writable_schema = ON"));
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
            hidden = readAround(source, QStringLiteral("batch"), QStringLiteral("hidden"));
            meta = readAround(source, QStringLiteral("key, value"), QStringLiteral("meta"));
        }
        source.close();
    }
    QSqlDatabase::removeDatabase(name);

    // Before version 3 a deleted row carried its batch in its last column.
    for (auto r = results.begin(); r != results.end(); ++r) {
        const QVariant batch = r.value().takeLast();
        if (batch.toLongLong() > 0 && !hidden.contains(r.key()))
            hidden.insert(r.key(), {batch});
    }
    QSet<qint64> withResults;
    QSet<qint64> shown;
    for (auto r = results.cbegin(); r != results.cend(); ++r) {
        const qint64 item = r.value().at(1).toLongLong();
        if (!items.contains(item))
            continue;
        withResults << item;
        if (!hidden.contains(r.key()))
            shown << item;
    }
    if (withResults.isEmpty() && meta.isEmpty())
        return;

    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!begin(db))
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
    // takes its place, others are added unless their name is in use.
    QSet<qint64> liveProjects{1};
    bool ok = true;
    for (auto p = projects.cbegin(); ok && p != projects.cend(); ++p) {
        const QVector<QVariant> &v = p.value();
        if (v.at(0).toLongLong() == 1) {
            ok = insert(QStringLiteral("UPDATE OR IGNORE project SET name = ?, created = ?,"
                                       " deleted = ? WHERE id = 1"),
                        {v.at(1), v.at(2), v.at(3)});
        } else {
            ok = insert(QStringLiteral("INSERT OR IGNORE INTO project (id, name, created, deleted)"
                                       " VALUES (?, ?, ?, ?)"),
                        v);
            if (ok && query.numRowsAffected() > 0)
                liveProjects << v.at(0).toLongLong();
        }
    }
    for (auto i = items.cbegin(); ok && i != items.cend(); ++i) {
        if (!withResults.contains(i.key()))
            continue;
        QVector<QVariant> v = i.value();
        if (!liveProjects.contains(v.at(6).toLongLong()))
            v[6] = 1;
        ok = insert(QStringLiteral("INSERT INTO item (id, created, kind_id, kind_title,"
                                   " input_symbols, input_texts, project_id)"
                                   " VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    v);
    }
    for (auto r = results.cbegin(); ok && r != results.cend(); ++r) {
        if (!withResults.contains(r.value().at(1).toLongLong()))
            continue;
        ok = insert(QStringLiteral("INSERT INTO result (id, item_id, position, caption, unit,"
                                   " value, text, symbolic, substituted, spreadsheet, remark)"
                                   " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    r.value());
        const auto batch = hidden.constFind(r.key());
        if (ok && batch != hidden.cend())
            ok = insert(QStringLiteral("INSERT INTO hidden (result_id, batch) VALUES (?, ?)"),
                        {r.key(), batch->value(0)});
    }
    for (auto m = meta.cbegin(); ok && m != meta.cend(); ++m)
        ok = insert(QStringLiteral("INSERT OR REPLACE INTO meta (key, value) VALUES (?, ?)"),
                    m.value());
    if (!ok) {
        fail(db, query.lastError().text());
        return;
    }
    query.finish();
    if (commit(db))
        m_salvaged = shown.size();
}
