// Carrying what can still be read from a damaged file into this store.

#include "sheet/store/sqlite/sheetstorerecovery.h"

#include "sheet/store/core/sheetstoresql.h"
#include "sheet/store/sqlite/sheetsalvagedfile.h"
#include "sheet/store/sqlite/sheetstoreconnection.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

namespace {

// The project that takes carried-over items whose own project could not be
// read: live, and named for the recovery.
QString recoveredProjectName()
{
    return QStringLiteral("恢复的计算");
}

// Writes what was read into the fresh file, inside the caller's transaction;
// the first failing statement stops it, and ok() says so.
class SalvageWriter
{
public:
    SalvageWriter(QSqlDatabase &db, const SheetSalvagedFile &file) : m_query(db), m_file(file)
    {
        // A version-1 file has no projects: all of it is project 1.
        if (file.version == 1)
            m_carriedProjects << 1;
        for (qint64 id : file.itemsWithResults())
            m_withResults << id;
    }

    bool worthWriting() const { return !m_withResults.isEmpty() || !m_file.settings.isEmpty(); }
    bool ok() const { return m_ok; }
    QString error() const { return m_query.lastError().text(); }
    void finish() { m_query.finish(); }

    void writeProjects();
    void writeSections();
    void writeItems();
    void writeResults();
    void dropUnusedFirstSections();
    void writeSettings();

    int shownItems() const { return m_shownWithRows.size(); }
    int shownRows() const { return m_shownRows; }

private:
    bool insert(const QString &sql, const QVector<QVariant> &values);
    qint64 recoveredProject();
    qint64 insertedId() const { return m_query.lastInsertId().toLongLong(); }

    QSqlQuery m_query;
    const SheetSalvagedFile &m_file;
    QString m_prepared; // each statement is prepared once for all its rows
    bool m_ok = true;
    QSet<qint64> m_withResults;
    // The fresh file's first project is project 1.
    QSet<qint64> m_liveProjects{1};
    QSet<qint64> m_carriedProjects;
    qint64 m_recovered = 0;
    // 部位 of carried projects, under new keys (the fresh file has its own).
    QHash<qint64, qint64> m_carriedSections;
    qint64 m_firstCarried = 0;
    QSet<qint64> m_shownItems;
    QSet<qint64> m_shownWithRows;
    int m_shownRows = 0;
};

bool SalvageWriter::insert(const QString &sql, const QVector<QVariant> &values)
{
    if (!m_ok)
        return false;
    if (sql != m_prepared && !m_query.prepare(sql))
        return m_ok = false;
    m_prepared = sql;
    for (const QVariant &value : values)
        m_query.addBindValue(value);
    return m_ok = m_query.exec();
}

// A readable project 1 takes the fresh one's place, others are added unless
// their name is in use. Each carried project keeps whether it was deleted;
// items of a deleted one stay hidden with it.
void SalvageWriter::writeProjects()
{
    for (const SheetSalvagedFile::Project &p : m_file.projects) {
        if (p.id == 1) {
            if (insert(QStringLiteral("UPDATE OR IGNORE project SET name = ?, created = ?,"
                                      " deleted = ? WHERE id = 1"),
                       {p.name, p.created, p.deleted}) &&
                m_query.numRowsAffected() > 0) {
                m_carriedProjects << 1;
                if (!p.live())
                    m_liveProjects.remove(1);
            }
        } else if (insert(QStringLiteral("INSERT OR IGNORE INTO project (id, name, created,"
                                         " deleted) VALUES (?, ?, ?, ?)"),
                          {p.id, p.name, p.created, p.deleted}) &&
                   m_query.numRowsAffected() > 0) {
            m_carriedProjects << p.id;
            if (p.live())
                m_liveProjects << p.id;
        }
        if (!m_ok)
            return;
    }
}

// Items whose project could not be read go to a live project of their own,
// never into project 1 when that one was deleted.
qint64 SalvageWriter::recoveredProject()
{
    if (m_recovered != 0)
        return m_recovered;
    for (int n = 1; m_ok && m_recovered == 0; ++n) {
        const QString name = n == 1 ? recoveredProjectName()
                                    : QStringLiteral("%1 (%2)").arg(recoveredProjectName()).arg(n);
        if (insert(QStringLiteral("INSERT OR IGNORE INTO project (name, created) VALUES (?, ?)"),
                   {name, QDateTime::currentMSecsSinceEpoch()}) &&
            m_query.numRowsAffected() > 0)
            m_recovered = insertedId();
    }
    m_liveProjects << m_recovered;
    return m_recovered;
}

void SalvageWriter::writeSections()
{
    for (const SheetSalvagedFile::Section &s : m_file.sections) {
        if (!m_carriedProjects.contains(s.projectId))
            continue;
        if (!insert(QStringLiteral("INSERT INTO section (project_id, name, position, created,"
                                   " deleted) VALUES (?, ?, ?, ?, ?)"),
                    {s.projectId, s.name, s.position, s.created, s.deleted}))
            return;
        m_carriedSections.insert(s.id, insertedId());
        if (m_firstCarried == 0)
            m_firstCarried = insertedId();
    }
}

// An item keeps its 部位, place and 备注 when they were read and its 部位 was
// carried; else it goes to the end of its project's last.
void SalvageWriter::writeItems()
{
    QSet<QPair<qint64, qint64>> usedPlaces;
    for (const SheetSalvagedFile::Item &item : m_file.items) {
        if (!m_withResults.contains(item.id))
            continue;
        const qint64 project =
            m_carriedProjects.contains(item.projectId) ? item.projectId : recoveredProject();
        if (!m_ok)
            return;
        if (m_liveProjects.contains(project))
            m_shownItems << item.id;
        const auto place = m_file.places.constFind(item.id);
        const bool placed = place != m_file.places.cend();
        const qint64 section = placed ? m_carriedSections.value(place->sectionId, 0) : 0;
        // Two items of a project never share a place; a file from before
        // that was kept may hold such a pair, and the second goes just after.
        qint64 order = section != 0 ? place->order : 0;
        if (order > 0) {
            while (usedPlaces.contains({project, order}))
                ++order;
            usedPlaces.insert({project, order});
        }
        if (!insert(QStringLiteral("INSERT INTO item (id, created, kind_id, kind_title,"
                                   " input_symbols, input_texts, project_id, section_id, ord,"
                                   " remark) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {item.id, item.created, item.kindId, item.kindTitle, item.inputSymbols,
                     item.inputTexts, project, section, order,
                     placed ? place->remark : QVariant(QString())}))
            return;
    }
}

void SalvageWriter::writeResults()
{
    for (const SheetSalvagedFile::Result &r : m_file.results) {
        if (!m_withResults.contains(r.itemId))
            continue;
        if (!insert(QStringLiteral("INSERT INTO result (id, item_id, position, caption, unit,"
                                   " value, text, symbolic, substituted, spreadsheet, remark)"
                                   " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {r.id, r.itemId, r.position, r.caption, r.unit, r.value, r.text, r.symbolic,
                     r.substituted, r.spreadsheet, r.remark}))
            return;
        if (r.hidden()) {
            if (!insert(QStringLiteral("INSERT INTO hidden (result_id, batch) VALUES (?, ?)"),
                        {r.id, r.batch}))
                return;
        } else if (m_shownItems.contains(r.itemId)) {
            m_shownWithRows << r.itemId;
            ++m_shownRows;
        }
    }
}

// A project's own first 部位, made with it in the fresh file, gives way to
// the carried ones when nothing was put in it.
void SalvageWriter::dropUnusedFirstSections()
{
    if (m_carriedSections.isEmpty())
        return;
    insert(QStringLiteral("DELETE FROM section WHERE id < ? AND NOT EXISTS"
                          " (SELECT 1 FROM item WHERE section_id = section.id)"
                          " AND project_id IN (SELECT project_id FROM section"
                          " WHERE id >= ? AND deleted = 0)"),
           {m_firstCarried, m_firstCarried});
}

void SalvageWriter::writeSettings()
{
    for (const SheetSalvagedFile::Setting &setting : m_file.settings) {
        if (!insert(QStringLiteral("INSERT OR REPLACE INTO meta (key, value) VALUES (?, ?)"),
                    {setting.key, setting.value}))
            return;
    }
}

} // namespace

// Reads from a copy: even a read-only connection writes the log's index, and
// the damaged file and its companions stay as they are.
SheetSalvagedFile SheetStoreRecovery::readDamaged(const QString &damagedPath)
{
    SheetSalvagedFile file;
    const QString name = m_context.connection + QStringLiteral("-salvage");
    {
        QSqlDatabase source = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        QTemporaryDir scratch;
        QString copy;
        QString ignored;
        const bool copied = SheetSql::copyWithLog(damagedPath, scratch, &copy, &ignored);
        if (SheetStoreConnection(m_context).openReading(
                source, copied ? copy : damagedPath, copied) == SheetStoreContext::Outcome::Ready)
            file = SheetSalvagedFile::read(source);
        source.close();
    }
    QSqlDatabase::removeDatabase(name);
    return file;
}

// Copies the items, rows, projects and settings that can be read from a
// damaged file into this store's fresh file, in one transaction. Items whose
// results cannot be read are left behind; so are results without their item.
void SheetStoreRecovery::salvage(const QString &damagedPath)
{
    m_context.salvage.items = 0;
    m_context.salvage.rows = 0;
    const SheetSalvagedFile file = readDamaged(damagedPath);
    m_context.salvage.deletionsUnread = file.deletionsUnread();

    QSqlDatabase db = QSqlDatabase::database(m_context.connection, false);
    SalvageWriter writer(db, file);
    if (!writer.worthWriting() || !m_context.begin(db))
        return;
    writer.writeProjects();
    writer.writeSections();
    writer.writeItems();
    writer.writeResults();
    writer.dropUnusedFirstSections();
    writer.writeSettings();
    if (!writer.ok()) {
        m_context.fail(db, writer.error());
        return;
    }
    writer.finish();
    if (m_context.commit(db)) {
        m_context.salvage.items = writer.shownItems();
        m_context.salvage.rows = writer.shownRows();
    }
}
