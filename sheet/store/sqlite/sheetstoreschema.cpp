// The store's tables: making them, checking them and moving an older file
// on to the current version.

#include "sheet/store//sqlite/sheetstoreschema.h"
#include "sheet/store/core/sheetstorepaths.h"

#include "sheet/store/core/sheetstoresections.h"

#include "sheet/store/core/sheetstoresql.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Version 1, as the first program made it. A new file is made by these and
// then by the migration below, so new and migrated files are the same.
const char *const SchemaVersion1[] = {
    // created: milliseconds since 1970 UTC; the inputs in field order, joined
    // by the unit separator U+001F.
    "CREATE TABLE item ("
    " id INTEGER PRIMARY KEY,"
    " created INTEGER NOT NULL,"
    " kind_id TEXT NOT NULL,"
    " kind_title TEXT NOT NULL,"
    " input_symbols TEXT NOT NULL,"
    " input_texts TEXT NOT NULL)",
    // deleted: 0 while shown, else the batch of the deletion that hid it.
    "CREATE TABLE result ("
    " id INTEGER PRIMARY KEY,"
    " item_id INTEGER NOT NULL REFERENCES item(id),"
    " position INTEGER NOT NULL,"
    " caption TEXT NOT NULL,"
    " unit TEXT NOT NULL,"
    " value REAL,"
    " text TEXT NOT NULL,"
    " symbolic TEXT NOT NULL,"
    " substituted TEXT NOT NULL,"
    " spreadsheet TEXT NOT NULL,"
    " remark TEXT NOT NULL DEFAULT '',"
    " deleted INTEGER NOT NULL DEFAULT 0)",
    "CREATE INDEX result_shown ON result(deleted, item_id, position)",
    "CREATE TABLE meta (key TEXT PRIMARY KEY, value BLOB)",
};

// Version 2: projects. Every existing item goes to project 1; the default
// keeps a version-1 program still running on the file adding to it too.
// Adding a column with a default rewrites nothing, so this is quick.
const char *const ToVersion2[] = {
    // deleted: as the results have it; a name is unique among live projects.
    "CREATE TABLE project ("
    " id INTEGER PRIMARY KEY,"
    " name TEXT NOT NULL,"
    " created INTEGER NOT NULL,"
    " deleted INTEGER NOT NULL DEFAULT 0)",
    "CREATE UNIQUE INDEX project_live_name ON project(name) WHERE deleted = 0",
    "CREATE INDEX project_deleted ON project(deleted)",
    "ALTER TABLE item ADD COLUMN project_id INTEGER NOT NULL DEFAULT 1",
    "CREATE INDEX item_project ON item(project_id, id)",
    "INSERT OR REPLACE INTO meta (key, value) VALUES ('current-project', '1')",
};

// Version 3: a deleted row is listed in a narrow table of its own instead of
// being marked in its wide row, so deleting or taking back a whole sheet
// writes a few megabytes rather than every row again. result.deleted is no
// longer read and is left 0. The indexes carry what the 汇总 and the row
// reader look up, so neither visits the wide rows to find them.
const char *const ToVersion3[] = {
    "CREATE TABLE hidden ("
    " result_id INTEGER PRIMARY KEY REFERENCES result(id),"
    " batch INTEGER NOT NULL)",
    "CREATE INDEX hidden_batch ON hidden(batch)",
    "INSERT INTO hidden (result_id, batch) SELECT id, deleted FROM result WHERE deleted > 0",
    "UPDATE result SET deleted = 0 WHERE deleted > 0",
    "DROP INDEX result_shown",
    "CREATE INDEX result_item ON result(item_id, position, caption, unit, value)",
    "DROP INDEX item_project",
    "CREATE INDEX item_project ON item(project_id, id, kind_title)",
};

// Version 4: 部位 (sections) and the order of items. Every project gets one
// 部位 holding its items as they were; ord is an item's place within its
// project, in steps of OrderStep so that an item can be put between two
// others without renumbering. An item has one 备注: its rows' remarks are
// joined, none dropped, by the trigger below (fired here by touching each
// remark once, in row order).
const char *const ToVersion4[] = {
    // deleted: as the projects have it.
    "CREATE TABLE section ("
    " id INTEGER PRIMARY KEY,"
    " project_id INTEGER NOT NULL,"
    " name TEXT NOT NULL,"
    " position INTEGER NOT NULL,"
    " created INTEGER NOT NULL,"
    " deleted INTEGER NOT NULL DEFAULT 0)",
    "CREATE INDEX section_project ON section(project_id, deleted, position)",
    "CREATE INDEX section_deleted ON section(deleted)",
    "ALTER TABLE item ADD COLUMN section_id INTEGER NOT NULL DEFAULT 0",
    "ALTER TABLE item ADD COLUMN ord INTEGER NOT NULL DEFAULT 0",
    "ALTER TABLE item ADD COLUMN remark TEXT NOT NULL DEFAULT ''",
    "INSERT INTO section (project_id, name, position, created)"
    " SELECT id, '未分部位', 1, created FROM project",
    "UPDATE item SET ord = id * 1024, section_id = (SELECT s.id FROM section s"
    " WHERE s.project_id = item.project_id)",
    "CREATE INDEX item_order ON item(project_id, ord)",
    "CREATE INDEX item_section ON item(section_id, ord)",
};

// A copy of the program from before version 4 may still be running on the
// file. The projects it makes get a 部位 as every project does; the items it
// adds know no 部位: they go to the last 部位 of their
// project (a new one if the project has none left), after its last item. A
// remark it types or a row it writes with one (a salvaged file) joins its
// item's 备注 unless that holds it already, so no remark is lost.
const char *const OlderCopiesItems[] = {
    "CREATE TRIGGER item_placed_for_older_copy AFTER INSERT ON item"
    " WHEN NEW.section_id = 0 BEGIN"
    " INSERT INTO section (project_id, name, position, created)"
    " SELECT NEW.project_id, '未分部位', 1, NEW.created WHERE NOT EXISTS"
    " (SELECT 1 FROM section WHERE project_id = NEW.project_id AND deleted = 0);"
    " UPDATE item SET"
    " section_id = (SELECT id FROM section WHERE project_id = NEW.project_id AND deleted = 0"
    " ORDER BY position DESC, id DESC LIMIT 1),"
    " ord = (SELECT coalesce(max(ord), 0) + 1024 FROM item WHERE project_id = NEW.project_id)"
    " WHERE id = NEW.id;"
    " END",
    // Every project has a 部位 from the start, however it was made.
    "CREATE TRIGGER project_gets_a_section AFTER INSERT ON project BEGIN"
    " INSERT INTO section (project_id, name, position, created)"
    " VALUES (NEW.id, '未分部位', 1, NEW.created);"
    " END",
    "CREATE TRIGGER remark_joined_on_insert AFTER INSERT ON result"
    " WHEN NEW.remark <> '' BEGIN"
    " UPDATE item SET remark = CASE WHEN remark = '' THEN NEW.remark"
    " ELSE remark || '；' || NEW.remark END"
    " WHERE id = NEW.item_id AND instr('；' || remark || '；', '；' || NEW.remark || '；') = 0;"
    " END",
    "CREATE TRIGGER remark_joined_on_update AFTER UPDATE OF remark ON result"
    " WHEN NEW.remark <> '' BEGIN"
    " UPDATE item SET remark = CASE WHEN remark = '' THEN NEW.remark"
    " ELSE remark || '；' || NEW.remark END"
    " WHERE id = NEW.item_id AND instr('；' || remark || '；', '；' || NEW.remark || '；') = 0;"
    " END",
};

// A copy of the program from before version 3 may still be running on a file
// that another copy has just moved on: it deletes rows by marking them in
// result.deleted, which version 3 no longer reads. The trigger lists such
// rows in hidden too (and takes them out again when that copy undoes it), so
// they stay deleted for every copy. Made with version 3 and, for a file moved
// on before it existed, on the next opening, with the rows marked meanwhile.
const char TriggerName[] = "result_deleted_by_older_copy";
const char *const OlderCopiesDeletions[] = {
    "CREATE TRIGGER result_deleted_by_older_copy AFTER UPDATE OF deleted ON result BEGIN"
    " INSERT OR IGNORE INTO hidden (result_id, batch) SELECT NEW.id, NEW.deleted"
    " WHERE NEW.deleted > 0;"
    " DELETE FROM hidden WHERE result_id = NEW.id AND batch = OLD.deleted"
    " AND NEW.deleted = 0 AND OLD.deleted > 0;"
    " END",
    "INSERT OR IGNORE INTO hidden (result_id, batch) SELECT id, deleted FROM result"
    " WHERE deleted > 0",
};

// An older copy clears a row's remark by writing it empty: the item's 备注
// lets go of that remark once no row of the item holds it any more. Made
// with the other triggers, and on the next opening of a file without it.
const char ClearedRemarkTrigger[] = "remark_cleared_by_older_copy";
const char *const OlderCopiesClearedRemarks[] = {
    "CREATE TRIGGER remark_cleared_by_older_copy AFTER UPDATE OF remark ON result"
    " WHEN NEW.remark = '' AND OLD.remark <> '' BEGIN"
    " UPDATE item SET remark = trim(replace('；' || remark || '；', '；' || OLD.remark || '；',"
    " '；'), '；')"
    " WHERE id = NEW.item_id AND NOT EXISTS"
    " (SELECT 1 FROM result WHERE item_id = NEW.item_id AND remark = OLD.remark);"
    " END",
};

// Statements that fail unless every column the store reads is there.
const char *const ProbesVersion1[] = {
    "SELECT id, created, kind_id, kind_title, input_symbols, input_texts FROM item LIMIT 0",
    "SELECT id, item_id, position, caption, unit, value, text, symbolic, substituted,"
    " spreadsheet, remark, deleted FROM result LIMIT 0",
    "SELECT key, value FROM meta LIMIT 0",
};
const char *const ProbesVersion2[] = {
    "SELECT project_id FROM item LIMIT 0",
    "SELECT id, name, created, deleted FROM project LIMIT 0",
};
const char *const ProbesVersion3[] = {
    "SELECT result_id, batch FROM hidden LIMIT 0",
};
const char *const ProbesVersion4[] = {
    "SELECT section_id, ord, remark FROM item LIMIT 0",
    "SELECT id, project_id, name, position, created, deleted FROM section LIMIT 0",
};

} // namespace

SheetStoreSchema::Outcome SheetStoreSchema::inspectOpen(QSqlDatabase &db, ReadCheck check)
{
    QSqlQuery query(db);
    auto failed = [&]() {
        m_context.error = query.lastError().text();
        return SheetSql::isDamage(query.lastError()) ? Outcome::Damaged : Outcome::Failed;
    };
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        return failed();
    const int version = query.value(0).toInt();
    if (version > SchemaVersion)
        return Outcome::Newer;
    // Every page, or (a light check) the small tables only, which are read
    // through the driver; the reads of items and rows tell the damage they
    // meet. The small tables are checked once the probes found them.
    auto quickCheck = [&](const QString &statement) {
        if (!query.exec(statement) || !query.next())
            return failed();
        if (query.value(0).toString() != QLatin1String("ok")) {
            m_context.error = query.value(0).toString();
            return Outcome::Damaged;
        }
        return Outcome::Ready;
    };
    const bool whole = check == ReadCheck::Whole || version == 0;
    if (whole) {
        const Outcome outcome = quickCheck(QStringLiteral("PRAGMA quick_check"));
        if (outcome != Outcome::Ready)
            return outcome;
    }
    if (version == 0) {
        // Not made by this program yet: usable only while empty.
        if (!query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !query.next())
            return failed();
        return query.value(0).toInt() == 0 ? Outcome::Ready : Outcome::Damaged;
    }
    QVector<const char *> probes(std::begin(ProbesVersion1), std::end(ProbesVersion1));
    if (version >= 2)
        probes += QVector<const char *>(std::begin(ProbesVersion2), std::end(ProbesVersion2));
    if (version >= 3)
        probes += QVector<const char *>(std::begin(ProbesVersion3), std::end(ProbesVersion3));
    if (version >= 4)
        probes += QVector<const char *>(std::begin(ProbesVersion4), std::end(ProbesVersion4));
    for (const char *probe : probes) {
        if (!query.exec(QString::fromLatin1(probe))) {
            m_context.error = query.lastError().text();
            return Outcome::Damaged;
        }
    }
    if (whole)
        return Outcome::Ready;
    const Outcome outcome = quickCheck(QStringLiteral("PRAGMA quick_check(meta)"));
    if (outcome != Outcome::Ready || version < 2)
        return outcome;
    return quickCheck(QStringLiteral("PRAGMA quick_check(project)"));
}

int SheetStoreSchema::readVersion(QSqlDatabase &db, Outcome *outcome)
{
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("PRAGMA user_version")) && query.next())
        return query.value(0).toInt();
    m_context.error = query.lastError().text();
    if (outcome)
        *outcome = SheetSql::isDamage(query.lastError()) ? Outcome::Damaged : Outcome::Failed;
    return -1;
}

// Makes the tables of a new file or moves a version-1 file on, each in one
// transaction; the write lock taken for it also proves the file writable
// before the first calculation depends on it. Runs under the store's lock.
SheetStoreSchema::Outcome SheetStoreSchema::prepareSchema(QSqlDatabase &db)
{
    Outcome outcome = Outcome::Ready;
    int version = readVersion(db, &outcome);
    if (version < 0)
        return outcome;
    if (version > SchemaVersion)
        return Outcome::Newer;
    if (version >= 1 && version < SchemaVersion && !keepMigrationCopy(db, version))
        return Outcome::Failed;
    if (!m_context.begin(db))
        return Outcome::Failed;
    version = readVersion(db, &outcome);
    QSqlQuery query(db);
    auto failed = [&](Outcome why) {
        m_context.fail(db, query.lastError().text());
        return why;
    };
    if (version < 0)
        return failed(outcome);
    if (version > SchemaVersion)
        return failed(Outcome::Newer);
    if (version == 0) {
        if (!query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !query.next())
            return failed(Outcome::Failed);
        if (query.value(0).toInt() != 0)
            return failed(Outcome::Damaged);
        for (const char *statement : SchemaVersion1) {
            if (!query.exec(QString::fromLatin1(statement)))
                return failed(Outcome::Failed);
        }
    }
    if (version < 2) {
        for (const char *statement : ToVersion2) {
            if (!query.exec(QString::fromLatin1(statement)))
                return failed(Outcome::Failed);
        }
        query.prepare(QStringLiteral("INSERT INTO project (id, name, created) VALUES (1, ?, ?)"));
        query.addBindValue(SheetSql::defaultProjectName());
        query.addBindValue(QDateTime::currentMSecsSinceEpoch());
        if (!query.exec())
            return failed(Outcome::Failed);
    }
    if (version < 3) {
        for (const char *statement : ToVersion3) {
            if (!query.exec(QString::fromLatin1(statement)))
                return failed(Outcome::Failed);
        }
    }
    if (version < 4) {
        for (const char *statement : ToVersion4) {
            if (!query.exec(QString::fromUtf8(statement)))
                return failed(Outcome::Failed);
        }
        for (const char *statement : OlderCopiesItems) {
            if (!query.exec(QString::fromUtf8(statement)))
                return failed(Outcome::Failed);
        }
        // Joins each item's row remarks into its 备注, in row order.
        if (!query.exec(QStringLiteral("UPDATE result SET remark = remark WHERE remark <> ''")))
            return failed(Outcome::Failed);
    }
    // A file moved on before a trigger existed gets it at its next opening.
    const auto ensureTrigger = [&query](const char *name, const auto &statements) {
        query.prepare(
            QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'trigger' AND name = ?"));
        query.addBindValue(QLatin1String(name));
        if (!query.exec())
            return false;
        if (query.next())
            return true;
        for (const char *statement : statements) {
            if (!query.exec(QString::fromUtf8(statement)))
                return false;
        }
        return true;
    };
    if (!ensureTrigger(TriggerName, OlderCopiesDeletions) ||
        !ensureTrigger(ClearedRemarkTrigger, OlderCopiesClearedRemarks) || !placesKeptApart(query))
        return failed(Outcome::Failed);
    if (version < SchemaVersion &&
        !query.exec(QStringLiteral("PRAGMA user_version = %1").arg(SchemaVersion)))
        return failed(Outcome::Failed);
    query.finish();
    if (!m_context.commit(db))
        return Outcome::Failed;
    m_context.schemaVersion = SchemaVersion;
    return Outcome::Ready;
}

// No two items of a project may share a place: a reader that merges items
// and rows by their key would interleave them. A file from before the
// unique index may hold such pairs (an undo wrote back an old key): those
// projects are laid out anew, in their order as read, and the index made.
bool SheetStoreSchema::placesKeptApart(QSqlQuery &query)
{
    if (!query.exec(QStringLiteral(
            "SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = 'item_place'")))
        return false;
    if (query.next()) {
        query.finish();
        return true;
    }
    if (!query.exec(QStringLiteral("SELECT DISTINCT project_id FROM item WHERE ord > 0"
                                   " GROUP BY project_id, ord HAVING count(*) > 1")))
        return false;
    QVector<qint64> repeated;
    while (query.next())
        repeated << query.value(0).toLongLong();
    for (qint64 project : qAsConst(repeated)) {
        if (!SheetStoreSections::layOut(query, project))
            return false;
    }
    SheetStoreSections::takeLaidOut();
    return query.exec(QStringLiteral("CREATE UNIQUE INDEX item_place ON item(project_id, ord)")) &&
           query.exec(QStringLiteral("DROP INDEX IF EXISTS item_order"));
}

namespace {

// Whether two files hold the same bytes; a copy of the same content made by
// VACUUM INTO is the same file to the byte.
bool sameBytes(const QString &first, const QString &second)
{
    QFile a(first);
    QFile b(second);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.size() != b.size())
        return false;
    constexpr qint64 Chunk = 1 << 20;
    while (!a.atEnd()) {
        const QByteArray left = a.read(Chunk);
        if (left.isEmpty() || left != b.read(Chunk))
            return false;
    }
    return true;
}

} // namespace

// A consistent copy of an older file (with what its WAL holds) beside it,
// made before it is migrated: written under a temporary name and renamed to
// a name not taken yet, so no earlier copy is ever overwritten. An upgrade
// that was killed after its copy leaves the file at the old version with the
// content of that copy: the fresh copy is then the newest one to the byte,
// and that one is kept instead of another full-size file.
bool SheetStoreSchema::keepMigrationCopy(QSqlDatabase &db, int version)
{
    const QString stem = SheetStorePaths::migrationBackupPath(m_context.path, version);
    QString newest;
    QString target = stem;
    for (int n = 2; QFileInfo::exists(target); ++n) {
        newest = target;
        target = stem + QLatin1Char('-') + QString::number(n);
    }
    const QString part = target + QStringLiteral(".part");
    QFile::remove(part); // only ever an unfinished copy of ours
    QSqlQuery query(db);
    query.prepare(QStringLiteral("VACUUM INTO ?"));
    query.addBindValue(part);
    if (!query.exec()) {
        m_context.error = QStringLiteral("cannot keep a copy before the upgrade: %1")
                              .arg(query.lastError().text());
        QFile::remove(part);
        return false;
    }
    if (!newest.isEmpty() && sameBytes(part, newest)) {
        QFile::remove(part);
        m_context.migrationCopy = newest;
        return true;
    }
    if (!QFile::rename(part, target)) {
        m_context.error = QStringLiteral("cannot keep a copy before the upgrade as %1").arg(target);
        QFile::remove(part);
        return false;
    }
    m_context.migrationCopy = target;
    return true;
}
