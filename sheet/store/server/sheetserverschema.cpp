#include "sheet/store/server/sheetserverschema.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace {

// Version 1: the SQLite store's tables as its version 4 has them, with the
// server's own columns: an item's version, raised by every change to it so
// that a second estimator's change cannot overwrite the first unseen, and
// the token of an item written from memory, so that it is written once.
// revision has one row: its number goes up with every change (and locks
// writers one at a time), which tells other copies to read again.
const char *const ServerVersion1[] = {
    "CREATE TABLE meta (key text PRIMARY KEY, value bytea)",
    "CREATE TABLE revision (n bigint NOT NULL)",
    "INSERT INTO revision (n) VALUES (0)",
    "CREATE TABLE project ("
    " id bigserial PRIMARY KEY,"
    " name text NOT NULL,"
    " created bigint NOT NULL,"
    " deleted bigint NOT NULL DEFAULT 0)",
    "CREATE UNIQUE INDEX project_live_name ON project(name) WHERE deleted = 0",
    "CREATE INDEX project_deleted ON project(deleted)",
    "CREATE TABLE section ("
    " id bigserial PRIMARY KEY,"
    " project_id bigint NOT NULL REFERENCES project(id),"
    " name text NOT NULL,"
    " position bigint NOT NULL,"
    " created bigint NOT NULL,"
    " deleted bigint NOT NULL DEFAULT 0)",
    "CREATE INDEX section_project ON section(project_id, deleted, position)",
    "CREATE INDEX section_deleted ON section(deleted)",
    "CREATE TABLE item ("
    " id bigserial PRIMARY KEY,"
    " created bigint NOT NULL,"
    " kind_id text NOT NULL,"
    " kind_title text NOT NULL,"
    " input_symbols text NOT NULL,"
    " input_texts text NOT NULL,"
    " project_id bigint NOT NULL REFERENCES project(id),"
    " section_id bigint NOT NULL,"
    " ord bigint NOT NULL DEFAULT 0,"
    " remark text NOT NULL DEFAULT '',"
    " version bigint NOT NULL DEFAULT 1,"
    " token text UNIQUE)",
    "CREATE INDEX item_order ON item(project_id, ord)",
    "CREATE INDEX item_section ON item(section_id, ord)",
    "CREATE INDEX item_project ON item(project_id, id, kind_title)",
    "CREATE TABLE result ("
    " id bigserial PRIMARY KEY,"
    " item_id bigint NOT NULL REFERENCES item(id),"
    " position integer NOT NULL,"
    " caption text NOT NULL,"
    " unit text NOT NULL,"
    " value double precision,"
    " text text NOT NULL,"
    " symbolic text NOT NULL,"
    " substituted text NOT NULL,"
    " spreadsheet text NOT NULL,"
    " remark text NOT NULL DEFAULT '',"
    " deleted bigint NOT NULL DEFAULT 0)",
    "CREATE INDEX result_item ON result(item_id, position)",
    "CREATE TABLE hidden ("
    " result_id bigint PRIMARY KEY REFERENCES result(id),"
    " batch bigint NOT NULL)",
    "CREATE INDEX hidden_batch ON hidden(batch)",
    // Every project has a 部位 from the start, as in the SQLite store.
    "CREATE FUNCTION project_gets_a_section() RETURNS trigger LANGUAGE plpgsql AS $$"
    " BEGIN"
    " INSERT INTO section (project_id, name, position, created)"
    " VALUES (NEW.id, '未分部位', 1, NEW.created);"
    " RETURN NEW;"
    " END $$",
    "CREATE TRIGGER project_gets_a_section AFTER INSERT ON project"
    " FOR EACH ROW EXECUTE FUNCTION project_gets_a_section()",
};

// Version 2: no two items of a project share a place. Tables of version 1
// may hold such pairs (an undo wrote back a key the project no longer used):
// every project is laid out in its order as read before the index is made.
const char *const ServerVersion2[] = {
    "UPDATE item SET ord = n.k FROM (SELECT i.id AS id, row_number() OVER"
    " (PARTITION BY i.project_id ORDER BY s.position, s.id, i.ord, i.id) * 1024 AS k"
    " FROM item i JOIN section s ON s.id = i.section_id WHERE i.ord > 0) n"
    " WHERE item.id = n.id AND item.ord <> n.k",
    "DROP INDEX item_order",
    "CREATE UNIQUE INDEX item_place ON item(project_id, ord)",
};

// Version 3: the tables' version is the owner's alone to change. Estimators
// write their settings into meta, so they may change its rows; the row that
// says which version the tables are is refused to anyone but the tables'
// owner (or a member of that role), whatever rights were granted.
const char *const ServerVersion3[] = {
    "CREATE OR REPLACE FUNCTION meta_version_kept() RETURNS trigger LANGUAGE plpgsql AS $$"
    " BEGIN"
    " IF ((TG_OP <> 'INSERT' AND OLD.key = 'schema-version')"
    " OR (TG_OP <> 'DELETE' AND NEW.key = 'schema-version'))"
    " AND NOT pg_has_role(current_user,"
    " (SELECT relowner FROM pg_class WHERE oid = TG_RELID), 'USAGE') THEN"
    " RAISE EXCEPTION 'only the owner of the tables changes their version';"
    " END IF;"
    " IF TG_OP = 'DELETE' THEN RETURN OLD; END IF;"
    " RETURN NEW;"
    " END $$",
    "CREATE OR REPLACE TRIGGER meta_version_kept BEFORE INSERT OR UPDATE OR DELETE ON meta"
    " FOR EACH ROW EXECUTE FUNCTION meta_version_kept()",
};

struct Step
{
    const char *const *statements;
    int count;
};

template <int N> constexpr Step step(const char *const (&statements)[N])
{
    return {statements, N};
}

// Step n moves version n to n + 1.
const Step Steps[] = {step(ServerVersion1), step(ServerVersion2), step(ServerVersion3)};

QString errorOf(const QSqlQuery &query)
{
    return query.lastError().text().trimmed();
}

} // namespace

int SheetServerSchema::version(QSqlDatabase &db, QString *error)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT to_regclass('meta') IS NOT NULL")) || !query.next()) {
        *error = errorOf(query);
        return -1;
    }
    if (!query.value(0).toBool())
        return 0;
    if (!query.exec(QStringLiteral(
            "SELECT convert_from(value, 'UTF8') FROM meta WHERE key = 'schema-version'"))) {
        *error = errorOf(query);
        return -1;
    }
    if (!query.next()) {
        *error = QStringLiteral("the database's meta table is not the 计算书's");
        return -1;
    }
    const QString text = query.value(0).toString();
    bool ok = false;
    const int version = text.toInt(&ok);
    if (!ok || version <= 0) {
        *error = QStringLiteral("服务器上计算书的版本“%1”无法识别 (the schema version is not a"
                                " number this program knows)")
                     .arg(text);
        return -1;
    }
    return version;
}

bool SheetServerSchema::initialize(QSqlDatabase &db, QString *report)
{
    QString error;
    const int from = version(db, &error);
    if (from < 0) {
        *report = error;
        return false;
    }
    if (from > Version) {
        *report =
            QStringLiteral("服务器上的计算书由较新版本的程序建立（第 %1 版），本程序不会改动它"
                           " (the tables are of a newer version, %1; left alone)")
                .arg(from);
        return false;
    }
    if (from == Version) {
        *report = QStringLiteral("服务器上的计算书已是第 %1 版，没有改动 (already at version %1)")
                      .arg(Version);
        return true;
    }
    if (from == 0) {
        // Into an empty database only: a table of ours already there, with
        // no version, is someone else's.
        QSqlQuery probe(db);
        if (!probe.exec(QStringLiteral(
                "SELECT string_agg(relname, ', ') FROM pg_class WHERE relnamespace ="
                " current_schema()::regnamespace AND relkind = 'r' AND relname IN"
                " ('meta', 'revision', 'project', 'section', 'item', 'result', 'hidden')")) ||
            !probe.next()) {
            *report = errorOf(probe);
            return false;
        }
        if (!probe.value(0).toString().isEmpty()) {
            *report = QStringLiteral("数据库中已有同名的表 (%1)，没有改动 (tables of these names "
                                     "are there already; nothing changed)")
                          .arg(probe.value(0).toString());
            return false;
        }
    }
    // Every step and the new version in one transaction: a failure leaves
    // the tables as they were.
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("BEGIN"))) {
        *report = errorOf(query);
        return false;
    }
    for (int at = from; at < Version; ++at) {
        for (int n = 0; n < Steps[at].count; ++n) {
            if (!query.exec(QString::fromUtf8(Steps[at].statements[n]))) {
                *report = errorOf(query);
                QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
                return false;
            }
        }
    }
    query.prepare(QStringLiteral(
        "INSERT INTO meta (key, value) VALUES ('schema-version', convert_to(?, 'UTF8'))"
        " ON CONFLICT (key) DO UPDATE SET value = excluded.value"));
    query.addBindValue(QString::number(Version));
    if (!query.exec() || !query.exec(QStringLiteral("COMMIT"))) {
        *report = errorOf(query);
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return false;
    }
    *report = from == 0 ? QStringLiteral("已在服务器上建立计算书的表（第 %1 版） (made the tables, "
                                         "version %1)")
                              .arg(Version)
                        : QStringLiteral("已把服务器上的计算书从第 %1 版升到第 %2 版 (moved the "
                                         "tables on from version %1 to %2)")
                              .arg(from)
                              .arg(Version);
    return true;
}

bool SheetServerSchema::writable(QSqlDatabase &db)
{
    QSqlQuery query(db);
    return query.exec(QStringLiteral("SELECT has_table_privilege('item', 'INSERT, UPDATE')"
                                     " AND has_table_privilege('result', 'INSERT, UPDATE')"
                                     " AND has_table_privilege('revision', 'UPDATE')")) &&
           query.next() && query.value(0).toBool();
}
