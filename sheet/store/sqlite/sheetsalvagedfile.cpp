/*
 * Reads whatever can still be read from a damaged store file, table by table, into maps keyed by
 * each row's rowid. Each table goes through readAround, which reads forwards until the damage and
 * then backwards down to where the forward read stopped. read() sets writable_schema and reads the
 * version first, then projects, items, results, sections and settings. A result's deletion batch
 * comes from its own deleted column, unless the hidden table has a row with the same rowid.
 */
#include "sheet/store/sqlite/sheetsalvagedfile.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// One row read, its values by column name.
using Row = QHash<QString, QVariant>;
using Rows = QMap<qint64, Row>; // by the table's rowid

// Reads a table by rowid from the front until the damage, then from the back
// until it again, so a damaged stretch in the middle costs only itself.
Rows readAround(QSqlDatabase &db, const QString &columns, const QString &table,
                SheetSalvagedFile::Read *how = nullptr)
{
    using Read = SheetSalvagedFile::Read;
    Rows rows;
    Read ignored;
    // A caller that passes no how still gets the read; ignored takes the state in its place.
    Read &read = how ? *how : ignored;
    const QString select =
        QStringLiteral("SELECT rowid AS salvaged_rowid, %1 FROM %2 ORDER BY rowid")
            .arg(columns, table);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // Stays Missing when the select cannot run, for example when the table or a named column does
    // not exist in this file.
    read = Read::Missing;
    if (!query.exec(select))
        return rows;
    // A row cut by the end of a truncated file reads with zeros for what is
    // missing; no text the store writes holds one, so such a row is left.
    auto keep = [&]() {
        Row row;
        const QSqlRecord record = query.record();
        // Column 0 is salvaged_rowid, which is used only as the map key, so copying starts at 1.
        for (int i = 1; i < record.count(); ++i) {
            const QVariant value = query.value(i);
            // Returning from the lambda here drops the whole row, so a cut row is never kept with
            // only part of its values.
            if (value.type() == QVariant::String && value.toString().contains(QChar(0)))
                return;
            row.insert(record.fieldName(i), value);
        }
        rows.insert(query.value(0).toLongLong(), row);
    };
    while (query.next())
        keep();
    read = Read::Whole;
    // An invalid last error means stepping ran to the end, so the forward read already holds every
    // row.
    if (!query.lastError().isValid())
        return rows;
    read = Read::Damaged;
    const qint64 lastFront = rows.isEmpty() ? 0 : rows.lastKey();
    // The failed statement is reset before the same query object runs again.
    query.finish();
    if (!query.exec(select + QStringLiteral(" DESC")))
        return rows;
    // Reading from the back stops at the first rowid at or below lastFront, or at the damage.
    // Example: the front read gets rowids 1–40 and the back read walks 100 down to 61 before it
    // fails. Then rows 41–60 are lost and all the others are kept. With nothing read from the
    // front, lastFront is 0 and the back read may go down to rowid 1.
    while (query.next() && query.value(0).toLongLong() > lastFront)
        keep();
    return rows;
}

template <class Value, class Convert> QMap<qint64, Value> typed(const Rows &rows, Convert convert)
{
    QMap<qint64, Value> values;
    for (auto r = rows.cbegin(); r != rows.cend(); ++r)
        values.insert(r.key(), convert(r.value()));
    return values;
}

qint64 number(const Row &row, const char *column)
{
    // A column missing from the row gives an invalid QVariant, which reads here as 0.
    return row.value(QLatin1String(column)).toLongLong();
}

QVariant value(const Row &row, const char *column)
{
    return row.value(QLatin1String(column));
}

void readProjects(QSqlDatabase &source, SheetSalvagedFile &file)
{
    file.projects = typed<SheetSalvagedFile::Project>(
        readAround(source, QStringLiteral("id, name, created, deleted"), QStringLiteral("project")),
        [](const Row &r) {
            return SheetSalvagedFile::Project{number(r, "id"), value(r, "name"),
                                              value(r, "created"), value(r, "deleted")};
        });
}

void readItems(QSqlDatabase &source, SheetSalvagedFile &file)
{
    const QString columns =
        QStringLiteral("id, created, kind_id, kind_title, input_symbols, input_texts, ");
    Rows rows = readAround(source, columns + QStringLiteral("project_id"), QStringLiteral("item"));
    // A version-1 file has no project_id column, so the first select fails and the read is done
    // again with project 1 for every item.
    if (rows.isEmpty()) // version 1: one project
        rows =
            readAround(source, columns + QStringLiteral("1 AS project_id"), QStringLiteral("item"));
    file.items = typed<SheetSalvagedFile::Item>(rows, [](const Row &r) {
        return SheetSalvagedFile::Item{number(r, "id"),           value(r, "created"),
                                       value(r, "kind_id"),       value(r, "kind_title"),
                                       value(r, "input_symbols"), value(r, "input_texts"),
                                       number(r, "project_id")};
    });
    // Read apart from the items, so in a file without these columns only places comes back empty
    // and the items are kept.
    file.places = typed<SheetSalvagedFile::Place>(
        readAround(source, QStringLiteral("section_id, ord, remark"), QStringLiteral("item")),
        [](const Row &r) {
            return SheetSalvagedFile::Place{number(r, "section_id"), number(r, "ord"),
                                            value(r, "remark")};
        });
}

QVariant hiddenBy(const Row &row)
{
    // A deleted value of 0 or null reads as 0 and gives an invalid QVariant. A value such as 7 is
    // kept as batch 7.
    return number(row, "deleted") > 0 ? value(row, "deleted") : QVariant();
}

// Before version 3 a deleted row carried its batch in its own deleted
// column; from version 3 on the hidden table lists them.
void readResults(QSqlDatabase &source, SheetSalvagedFile &file)
{
    file.results = typed<SheetSalvagedFile::Result>(
        readAround(source,
                   QStringLiteral("id, item_id, position, caption, unit, value, text, symbolic,"
                                  " substituted, spreadsheet, remark, deleted"),
                   QStringLiteral("result")),
        [](const Row &r) {
            return SheetSalvagedFile::Result{
                number(r, "id"),         number(r, "item_id"), value(r, "position"),
                value(r, "caption"),     value(r, "unit"),     value(r, "value"),
                value(r, "text"),        value(r, "symbolic"), value(r, "substituted"),
                value(r, "spreadsheet"), value(r, "remark"),   hiddenBy(r)};
        });
    const Rows hidden =
        readAround(source, QStringLiteral("batch"), QStringLiteral("hidden"), &file.hiddenRead);
    // Each hidden row's rowid is looked up as a result's rowid. A hidden row with no matching
    // result is dropped. A match overrides the batch taken from the deleted column.
    for (auto h = hidden.cbegin(); h != hidden.cend(); ++h) {
        const auto result = file.results.find(h.key());
        if (result != file.results.end())
            result->batch = value(h.value(), "batch");
    }
}

void readSections(QSqlDatabase &source, SheetSalvagedFile &file)
{
    file.sections = typed<SheetSalvagedFile::Section>(
        readAround(source, QStringLiteral("id, project_id, name, position, created, deleted"),
                   QStringLiteral("section")),
        [](const Row &r) {
            return SheetSalvagedFile::Section{number(r, "id"),     number(r, "project_id"),
                                              value(r, "name"),    value(r, "position"),
                                              value(r, "created"), value(r, "deleted")};
        });
}

void readSettings(QSqlDatabase &source, SheetSalvagedFile &file)
{
    const Rows meta = readAround(source, QStringLiteral("key, value"), QStringLiteral("meta"));
    // Settings are kept as key and value pairs, in the meta table's rowid order.
    for (const Row &r : meta)
        file.settings.push_back({value(r, "key"), value(r, "value")});
}

} // namespace

SheetSalvagedFile SheetSalvagedFile::read(QSqlDatabase &source)
{
    SheetSalvagedFile file;
    // A truncated file is refused whole unless this is set; with it, the
    // pages that are there are read.
    QSqlQuery(source).exec(QStringLiteral("PRAGMA writable_schema = ON"));
    QSqlQuery versionQuery(source);
    if (versionQuery.exec(QStringLiteral("PRAGMA user_version")) && versionQuery.next())
        file.version = versionQuery.value(0).toInt();
    readProjects(source, file);
    readItems(source, file);
    readResults(source, file);
    readSections(source, file);
    readSettings(source, file);
    return file;
}

bool SheetSalvagedFile::deletionsUnread() const
{
    // A damaged hidden table always counts as unread. A missing one counts only from version 3 on,
    // because versions 1 and 2 keep deletions in each result's deleted column. For example,
    // version 3 with no hidden table gives true, and version 2 gives false.
    return hiddenRead == Read::Damaged ||
           (hiddenRead == Read::Missing && version != 1 && version != 2);
}

QVector<qint64> SheetSalvagedFile::itemsWithResults() const
{
    // Only results whose item was also read are counted. Each item is listed once, in the order
    // its first result has by rowid.
    QSet<qint64> seen;
    QVector<qint64> ids;
    for (const Result &result : results) {
        if (items.contains(result.itemId) && !seen.contains(result.itemId)) {
            seen << result.itemId;
            ids << result.itemId;
        }
    }
    return ids;
}
