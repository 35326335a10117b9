/*
 * Writes a 计算书 straight through SQLite instead of through the store's append, so that even very
 * large sheets are made quickly. For the current schema version SheetStore first creates the file
 * and its projects; for older ones the recorded statements of version 1, then 2, then 3 are run on
 * the empty file as asked, and projects are inserted by hand. Then every item and its result rows
 * go in within one transaction, with values scaled from per-metre figures by the item's number.
 * generatedRows gives the row count such a call produces.
 */
#pragma once

// A large 计算书 written straight into its file, for benchmarks and for tests
// of large sheets:
//   generateSheet(path, 100000)              100 000 items, 300 000 rows
//   generateSheet(path, 100000, 10)          the same spread over 10 projects
//   generateSheet(path, 10000, 1, 1)         a file as the first version made it
//   generateSheet(path, 10000, 3, 2)         one as the second made it
//   generateSheet(path, 100000, 1, 3)        one as the third made it
// Item i (from 0) is a pipe of length i+1 in project (i % projects) + 1, so
// projects interleave as a user switching between jobs makes them. With
// bothPrograms, every other item is instead a rectangular pile of count i+1
// (four rows): the file both programs record into. The
// store's own projects are named "工程1", "工程2" … ("未命名工程" stays the first).

#include "sheet/store/sheetstore.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

// The tables of version 1 exactly as the first program created them: a
// migration is tested from these, not from whatever the store makes now.
inline const char *const *sheetVersion1Schema()
{
    // The list ends with nullptr, which is where generateSheet's loops stop.
    static const char *const statements[] = {
        "CREATE TABLE item (id INTEGER PRIMARY KEY, created INTEGER NOT NULL,"
        " kind_id TEXT NOT NULL, kind_title TEXT NOT NULL, input_symbols TEXT NOT NULL,"
        " input_texts TEXT NOT NULL)",
        "CREATE TABLE result (id INTEGER PRIMARY KEY, item_id INTEGER NOT NULL REFERENCES"
        " item(id), position INTEGER NOT NULL, caption TEXT NOT NULL, unit TEXT NOT NULL,"
        " value REAL, text TEXT NOT NULL, symbolic TEXT NOT NULL, substituted TEXT NOT NULL,"
        " spreadsheet TEXT NOT NULL, remark TEXT NOT NULL DEFAULT '',"
        " deleted INTEGER NOT NULL DEFAULT 0)",
        "CREATE INDEX result_shown ON result(deleted, item_id, position)",
        "CREATE TABLE meta (key TEXT PRIMARY KEY, value BLOB)",
        "PRAGMA user_version = 1",
        nullptr};
    return statements;
}

// What the second version added to them, as it did.
inline const char *const *sheetVersion2Schema()
{
    // project_id defaults to 1, so every item already present falls into project 1, the 未命名工程
    // inserted here.
    static const char *const statements[] = {
        "CREATE TABLE project (id INTEGER PRIMARY KEY, name TEXT NOT NULL,"
        " created INTEGER NOT NULL, deleted INTEGER NOT NULL DEFAULT 0)",
        "CREATE UNIQUE INDEX project_live_name ON project(name) WHERE deleted = 0",
        "CREATE INDEX project_deleted ON project(deleted)",
        "ALTER TABLE item ADD COLUMN project_id INTEGER NOT NULL DEFAULT 1",
        "CREATE INDEX item_project ON item(project_id, id)",
        "INSERT OR REPLACE INTO meta (key, value) VALUES ('current-project', '1')",
        "INSERT INTO project (id, name, created) VALUES (1, '未命名工程', 0)",
        "PRAGMA user_version = 2",
        nullptr};
    return statements;
}

// What the third version added to the second's, as it did.
inline const char *const *sheetVersion3Schema()
{
    // The trigger keeps hidden in step with result.deleted: setting deleted to a positive batch
    // adds a row, and setting it back to 0 removes the row of the old batch.
    static const char *const statements[] = {
        "CREATE TABLE hidden (result_id INTEGER PRIMARY KEY REFERENCES result(id),"
        " batch INTEGER NOT NULL)",
        "CREATE INDEX hidden_batch ON hidden(batch)",
        "DROP INDEX result_shown",
        "CREATE INDEX result_item ON result(item_id, position, caption, unit, value)",
        "DROP INDEX item_project",
        "CREATE INDEX item_project ON item(project_id, id, kind_title)",
        "CREATE TRIGGER result_deleted_by_older_copy AFTER UPDATE OF deleted ON result BEGIN"
        " INSERT OR IGNORE INTO hidden (result_id, batch) SELECT NEW.id, NEW.deleted"
        " WHERE NEW.deleted > 0;"
        " DELETE FROM hidden WHERE result_id = NEW.id AND batch = OLD.deleted"
        " AND NEW.deleted = 0 AND OLD.deleted > 0;"
        " END",
        "PRAGMA user_version = 3",
        nullptr};
    return statements;
}

// The rows such a sheet holds.
inline int generatedRows(int itemCount, bool bothPrograms = false)
{
    // bothPrograms with 5 items: indices 1 and 3 are piles, 2 × 4 = 8 rows, and 3 pipes give 9, 17
    // in all.
    return bothPrograms ? itemCount / 2 * 4 + (itemCount - itemCount / 2) * 3 : itemCount * 3;
}

inline bool generateSheet(const QString &path, int itemCount, int projectCount = 1,
                          int schemaVersion = SheetStore::SchemaVersion, bool bothPrograms = false)
{
    // The store numbers new projects from 2, so the check only holds when the file starts with
    // just the first project; any other id aborts.
    if (schemaVersion >= SheetStore::SchemaVersion) {
        SheetStore store(path);
        store.open();
        if (store.state() != SheetStore::State::OnDisk) {
            qWarning("generateSheet: %s", qPrintable(store.lastError()));
            return false;
        }
        for (int p = 2; p <= projectCount; ++p) {
            if (store.createProject(QStringLiteral("工程%1").arg(p)) != p) {
                qWarning("generateSheet: %s", qPrintable(store.lastError()));
                return false;
            }
        }
    }
    // The connection is named so it cannot clash with the default one; it is removed only after
    // the inner block has destroyed every object using it.
    const QString name = QStringLiteral("sheet-generator");
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ok = db.open();
        QSqlQuery query(db);
        // Failure here or in any later step turns ok false and skips every step after it.
        ok = ok && query.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        // Older versions start from version 1's tables exactly as they were, not from what the
        // store makes now.
        if (ok && schemaVersion < SheetStore::SchemaVersion) {
            for (const char *const *s = sheetVersion1Schema(); ok && *s; ++s)
                ok = query.exec(QString::fromLatin1(*s));
        }
        // Versions 2 and 3 both take version 2's statements; version 3's run only when exactly 3
        // is asked.
        if (ok && schemaVersion >= 2 && schemaVersion < SheetStore::SchemaVersion) {
            for (const char *const *s = sheetVersion2Schema(); ok && *s; ++s)
                ok = query.exec(QString::fromUtf8(*s));
            for (const char *const *s = sheetVersion3Schema(); ok && schemaVersion == 3 && *s; ++s)
                ok = query.exec(QString::fromUtf8(*s));
            // arg() fills both %1, so project 3 gets id 3 and name 工程3.
            for (int p = 2; ok && p <= projectCount; ++p)
                ok = query.exec(QStringLiteral("INSERT INTO project (id, name, created)"
                                               " VALUES (%1, '工程%1', 0)")
                                    .arg(p));
        }
        // All items and results go into one transaction, committed at the end or not at all.
        ok = ok && db.transaction();
        QSqlQuery item(db);
        QSqlQuery result(db);
        // Version 1 has no project_id column, so its item insert binds one value fewer.
        ok = ok &&
             item.prepare(schemaVersion < 2
                              ? QStringLiteral("INSERT INTO item (created, kind_id, kind_title,"
                                               " input_symbols, input_texts)"
                                               " VALUES (?, ?, ?, ?, ?)")
                              : QStringLiteral("INSERT INTO item (created, kind_id, kind_title,"
                                               " input_symbols, input_texts, project_id)"
                                               " VALUES (?, ?, ?, ?, ?, ?)")) &&
             result.prepare(QStringLiteral(
                 "INSERT INTO result (item_id, position, caption, unit, value, text, symbolic,"
                 " substituted, spreadsheet) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        // Input symbols and texts are joined with this control character into a single TEXT
        // column.
        const QChar separator(0x1f);
        const QString symbols =
            QStringList{QStringLiteral("D"), QStringLiteral("δ"), QStringLiteral("L")}.join(
                separator);
        const QString pileSymbols =
            QStringList{QStringLiteral("N"), QStringLiteral("A"), QStringLiteral("B"),
                        QStringLiteral("H"), QStringLiteral("H1")}
                .join(separator);
        // A result's value is perMetre times the item's number i+1, e.g. 桩长度 for i = 3 is 10.5 × 4
        // = 42.
        struct Line
        {
            const char *caption;
            const char *unit;
            double perMetre;
            const char *symbolic;
            const char *formula;
        };
        static const Line pipeLines[] = {
            {"管道外表面积(m2)", "m²", 0.68800878, "S = π×D×L", "3.1415926×0.219×%1"},
            {"绝热层外表面积(m2)", "m²", 1.04300764, "S = π×(D+2.1δ+0.0082)×L",
             "3.1415926×(0.219+2.1×0.05+0.0082)×%1"},
            {"绝热层体积(m3)", "m³", 0.04393109, "V = π×(D+1.033δ)×1.033δ×L",
             "3.1415926×(0.219+1.033×0.05)×1.033×0.05×%1"},
        };
        static const Line pileLines[] = {
            {"桩长度", "m", 10.5, "L = N×(H+H1)", "%1×(10+0.5)"},
            {"桩体积", "m³", 3.15, "V = N×A×B×(H+H1)", "%1×0.5×0.6×(10+0.5)"},
            {"截面面积", "m²", 0.3, "S = N×A×B", "%1×0.5×0.6"},
            {"土方体积", "m³", 3.15, "V = N×A×B×(H+H1)", "%1×0.5×0.6×(10+0.5)"},
        };
        // Items are created one minute apart, the first itemCount minutes before now, so the last
        // is about now.
        const qint64 start = QDateTime::currentMSecsSinceEpoch() - qint64(itemCount) * 60000;
        for (int i = 0; ok && i < itemCount; ++i) {
            const QString length = QString::number(i + 1);
            // Only with bothPrograms, and then only odd indices, are piles.
            const bool pile = bothPrograms && i % 2 == 1;
            item.addBindValue(start + qint64(i) * 60000);
            item.addBindValue(pile ? QStringLiteral("rectangular-pile") : QStringLiteral("pipe"));
            item.addBindValue(pile ? QStringLiteral("矩形桩") : QStringLiteral("管道刷油绝热"));
            item.addBindValue(pile ? pileSymbols : symbols);
            item.addBindValue(
                (pile ? QStringList{length, QStringLiteral("0.5"), QStringLiteral("0.6"),
                                    QStringLiteral("10"), QStringLiteral("0.5")}
                      : QStringList{QStringLiteral("219"), QStringLiteral("50"), length})
                    .join(separator));
            // Projects take turns: with 10 projects item 0 goes to 1, item 9 to 10 and item 10 to
            // 1 again.
            if (schemaVersion >= 2)
                item.addBindValue(i % projectCount + 1);
            ok = item.exec();
            // The new item's id links the result rows inserted next to it.
            const qint64 itemId = item.lastInsertId().toLongLong();
            const Line *lines = pile ? pileLines : pipeLines;
            const int lineCount = pile ? 4 : 3;
            for (int r = 0; ok && r < lineCount; ++r) {
                const Line &line = lines[r];
                const double value = line.perMetre * (i + 1);
                const QString formula = QString::fromUtf8(line.formula).arg(length);
                result.addBindValue(itemId);
                result.addBindValue(r);
                result.addBindValue(QString::fromUtf8(line.caption));
                result.addBindValue(QString::fromUtf8(line.unit));
                result.addBindValue(value);
                // text rounds to two places, e.g. 0.68800878 × 100 gives "68.80"; the spreadsheet
                // column is the formula with × replaced by *.
                result.addBindValue(QString::number(value, 'f', 2));
                result.addBindValue(QString::fromUtf8(line.symbolic));
                result.addBindValue(formula);
                result.addBindValue(QString(formula).replace(QChar(0xd7), QLatin1Char('*')));
                ok = result.exec();
            }
        }
        // The statements are finished before commit so none still holds the database.
        query.finish();
        item.finish();
        result.finish();
        // When anything failed, commit is skipped and none of the inserts is kept; the three error
        // texts say which step failed.
        ok = ok && db.commit();
        if (!ok)
            qWarning("generateSheet: %s / %s / %s", qPrintable(db.lastError().text()),
                     qPrintable(item.lastError().text()), qPrintable(result.lastError().text()));
        db.close();
    }
    // Called outside the block, after db and the queries using the connection are gone.
    QSqlDatabase::removeDatabase(name);
    return ok;
}
