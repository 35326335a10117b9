// Projects (工程): every item belongs to one; the current one is kept in the
// store's meta table, so it survives a restart.

#include "sheet/store/core/sheetstoreprojects.h"

#include "kinddescription.h"
#include "sheet/model/sheetsummary.h"
#include "sheet/model/sheettext.h"
#include "sheet/model/sheetunit.h"
#include "sheet/store/core/sheetbackend.h"
#include "sheet/store/core/sheetdeletions.h"
#include "sheet/store/core/sheetstoresql.h"

#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

QVector<SheetProject> SheetStoreProjects::projects(bool withCounts) const
{
    QVector<SheetProject> projects;
    if (!QSqlDatabase::contains(m_context.connection))
        return projects;
    QSqlQuery query(QSqlDatabase::database(m_context.connection, false));
    const QString shownItems =
        QStringLiteral("SELECT count(*) FROM item i WHERE %1"
                       " AND EXISTS (SELECT 1 FROM result r WHERE r.item_id = i.id AND %2)");
    auto count = [&](const QString &which) {
        return withCounts ? shownItems.arg(which, SheetSql::shownResult(m_context.schemaVersion))
                          : QStringLiteral("SELECT 0");
    };
    if (m_context.schemaVersion < 2) {
        // A version-1 file read as it is: one project.
        if (!query.exec(count(QStringLiteral("1"))) || !query.next())
            return projects;
        projects << SheetProject{1, SheetSql::defaultProjectName(), query.value(0).toInt()};
        return projects;
    }
    if (!SheetSql::exec(query, QStringLiteral("SELECT p.id, p.name, (%1) FROM project p"
                                              " WHERE p.deleted = 0 ORDER BY p.id")
                                   .arg(count(QStringLiteral("i.project_id = p.id")))))
        return projects;
    while (query.next())
        projects << SheetProject{query.value(0).toLongLong(), query.value(1).toString(),
                                 query.value(2).toInt()};
    return projects;
}

// The first live one of: this copy's current project, the one kept in meta
// (the last chosen by any copy), the oldest. 0 when there is none.
qint64 SheetStoreProjects::keptCurrentProject() const
{
    if (!QSqlDatabase::contains(m_context.connection))
        return 0;
    if (m_context.schemaVersion < 2)
        return 1;
    QSqlQuery query(QSqlDatabase::database(m_context.connection, false));
    SheetSql::prepare(
        query, QStringLiteral("SELECT id FROM project WHERE deleted = 0 ORDER BY id = ? DESC,"
                              " id = (SELECT CAST(value AS INTEGER) FROM meta WHERE key = %1)"
                              " DESC, id LIMIT 1")
                   .arg(SheetSql::currentProjectKey(query)));
    query.addBindValue(m_context.current);
    if (!query.exec() || !query.next())
        return 0;
    return query.value(0).toLongLong();
}

// Makes id this copy's current project; the next calculation is never taken
// for a repeat of one kept elsewhere.
void SheetStoreProjects::takeCurrentProject(qint64 id)
{
    if (id == m_context.current)
        return;
    m_context.current = id;
    m_context.currentSection = 0; // the new project's last 部位
    m_context.last.forget();
    Q_EMIT m_context.events->currentProjectChanged();
}

bool SheetStoreProjects::keepCurrentProjectLive()
{
    if (m_context.schemaVersion < 2 || !QSqlDatabase::contains(m_context.connection))
        return true;
    const qint64 live = keptCurrentProject();
    if (live == m_context.current && live != 0)
        return true;
    if (live != 0) {
        takeCurrentProject(live);
        return false;
    }
    // No live project is left: a new one with the default name.
    qint64 created = 0;
    if (m_context.change([&](QSqlQuery &query) {
            created = liveProject(query, 0);
            return created != 0;
        })) {
        Q_EMIT m_context.events->projectsChanged();
        takeCurrentProject(created);
    }
    return false;
}

QString SheetStoreProjects::currentProjectName() const
{
    const qint64 current = m_context.current;
    for (const SheetProject &project : projects(false)) {
        if (project.id == current)
            return project.name;
    }
    return QString();
}

bool SheetStoreProjects::setCurrentProject(qint64 id)
{
    m_context.open();
    // A role that may only read still looks at every project: the choice
    // is this copy's alone, and nothing is written.
    if (m_context.backend->isViewer()) {
        for (const SheetProject &project : projects(false)) {
            if (project.id == id) {
                takeCurrentProject(id);
                return true;
            }
        }
        m_context.error = QStringLiteral("there is no project %1").arg(id);
        return false;
    }
    const bool done = m_context.change(
        [&](QSqlQuery &query) {
            if (liveProject(query, id) != id) {
                m_context.error = QStringLiteral("there is no project %1").arg(id);
                return false;
            }
            return writeCurrent(query, id);
        },
        SheetStoreContext::Change::Personal);
    if (!done)
        return false;
    // Chosen again, the same calculation goes into it too.
    m_context.last.forget();
    takeCurrentProject(id);
    return true;
}

qint64 SheetStoreProjects::projectId(const QString &name) const
{
    if (!QSqlDatabase::contains(m_context.connection))
        return 0;
    if (m_context.schemaVersion < 2)
        return name == SheetSql::defaultProjectName() ? 1 : 0;
    QSqlQuery query(QSqlDatabase::database(m_context.connection, false));
    SheetSql::prepare(query,
                      QStringLiteral("SELECT id FROM project WHERE name = ? AND deleted = 0"));
    query.addBindValue(name);
    return query.exec() && query.next() ? query.value(0).toLongLong() : 0;
}

qint64 SheetStoreProjects::createProject(const QString &name)
{
    m_context.open();
    const QString trimmed = name.trimmed();
    if (!SheetText::storable(trimmed, &m_context.error) || !nameUsable(trimmed, 0))
        return 0;
    qint64 id = 0;
    m_context.last.forget();
    const bool done = m_context.change([&](QSqlQuery &query) {
        SheetSql::prepareInsert(
            query, QStringLiteral("INSERT INTO project (name, created) VALUES (?, ?)"));
        query.addBindValue(trimmed);
        query.addBindValue(QDateTime::currentMSecsSinceEpoch());
        if (!query.exec())
            return false;
        id = SheetSql::insertedId(query);
        return true;
    });
    if (!done)
        return 0;
    Q_EMIT m_context.events->projectsChanged();
    return id;
}

bool SheetStoreProjects::renameProject(qint64 id, const QString &name)
{
    m_context.open();
    const QString trimmed = name.trimmed();
    if (!SheetText::storable(trimmed, &m_context.error) || !nameUsable(trimmed, id))
        return false;
    bool found = false;
    const bool done = m_context.renameLive(QStringLiteral("project"), id, trimmed, &found);
    if (!found)
        m_context.error = QStringLiteral("there is no project %1").arg(id);
    if (!done || !found)
        return false;
    m_context.last.forget();
    Q_EMIT m_context.events->projectsChanged();
    if (id == m_context.current)
        Q_EMIT m_context.events->currentProjectChanged();
    return true;
}

qint64 SheetStoreProjects::removeProject(qint64 id)
{
    m_context.open();
    const bool wasCurrent = id == m_context.current;
    qint64 batch = 0;
    qint64 next = 0;
    int rows = 0;
    const bool done = m_context.change([&](QSqlQuery &query) {
        batch = SheetDeletions::nextBatch(query);
        SheetSql::prepare(
            query, QStringLiteral("UPDATE project SET deleted = ? WHERE id = ? AND deleted = 0"));
        query.addBindValue(batch);
        query.addBindValue(id);
        if (batch == 0 || !query.exec())
            return false;
        if (query.numRowsAffected() == 0) {
            m_context.error = QStringLiteral("there is no project %1").arg(id);
            return false;
        }
        rows = SheetDeletions::hideProjectRows(query, id, batch);
        if (rows < 0)
            return false;
        if (!wasCurrent)
            return true;
        // Another becomes current; a new empty one when none is left.
        next = liveProject(query, 0);
        return writeCurrent(query, next);
    });
    if (!done)
        return 0;
    m_context.last.forget();
    Q_EMIT m_context.events->projectsChanged();
    if (rows > 0)
        Q_EMIT m_context.events->itemsChanged();
    if (wasCurrent)
        takeCurrentProject(next);
    return batch;
}

bool SheetStoreProjects::nameUsable(const QString &name, qint64 self)
{
    if (name.isEmpty()) {
        m_context.error = QStringLiteral("工程名称不能为空");
        return false;
    }
    const qint64 holder = projectId(name);
    if (holder != 0 && holder != self) {
        m_context.error = QStringLiteral("已有名为“%1”的工程").arg(name);
        return false;
    }
    return true;
}

// Within a transaction: wanted when it is live, else the oldest live project,
// else a new one with the default name. 0 on failure.
qint64 SheetStoreProjects::liveProject(QSqlQuery &query, qint64 wanted)
{
    SheetSql::prepare(
        query, QStringLiteral(
                   "SELECT id FROM project WHERE deleted = 0 ORDER BY id = ? DESC, id LIMIT 1"));
    query.addBindValue(wanted);
    if (!query.exec())
        return 0;
    if (query.next()) {
        const qint64 id = query.value(0).toLongLong();
        query.finish();
        return id;
    }
    SheetSql::prepareInsert(query,
                            QStringLiteral("INSERT INTO project (name, created) VALUES (?, ?)"));
    query.addBindValue(SheetSql::defaultProjectName());
    query.addBindValue(QDateTime::currentMSecsSinceEpoch());
    return query.exec() ? SheetSql::insertedId(query) : 0;
}

bool SheetStoreProjects::writeCurrent(QSqlQuery &query, qint64 id)
{
    if (id == 0)
        return false;
    SheetSql::prepare(query,
                      QStringLiteral("INSERT OR REPLACE INTO meta (key, value) VALUES (%1, ?)")
                          .arg(SheetSql::currentProjectKey(query)));
    query.addBindValue(QByteArray::number(id));
    return query.exec();
}

// Within a transaction: brings back the projects deleted under batch. A name
// taken since gets a number, so the restored project is never hidden.
bool SheetStoreProjects::restoreProjects(QSqlQuery &query, qint64 batch, int *restored)
{
    SheetSql::prepare(query, QStringLiteral("SELECT id, name FROM project WHERE deleted = ?"));
    query.addBindValue(batch);
    if (!query.exec())
        return false;
    QVector<QPair<qint64, QString>> found;
    while (query.next())
        found << qMakePair(query.value(0).toLongLong(), query.value(1).toString());
    for (const auto &project : found) {
        QString name = project.second;
        for (int n = 2;; ++n) {
            SheetSql::prepare(
                query, QStringLiteral("SELECT 1 FROM project WHERE name = ? AND deleted = 0"));
            query.addBindValue(name);
            if (!query.exec())
                return false;
            if (!query.next())
                break;
            name = QStringLiteral("%1 (%2)").arg(project.second).arg(n);
        }
        SheetSql::prepare(query,
                          QStringLiteral("UPDATE project SET deleted = 0, name = ? WHERE id = ?"));
        query.addBindValue(name);
        query.addBindValue(project.first);
        if (!query.exec())
            return false;
        ++*restored;
    }
    return true;
}

QVector<SheetTotal> SheetStoreProjects::totals(qint64 projectId) const
{
    if (projectId <= 0 || !QSqlDatabase::contains(m_context.connection))
        return {};
    // A version-1 file read as it is: all of it is project 1.
    const bool byProject = m_context.schemaVersion >= 2;
    if (!byProject && projectId != 1)
        return {};
    // Read in the rows' order from the indexes alone and added up here in that
    // order, so each sum is the one sheetTotals() makes from the rows, to the
    // last bit; SQLite's own grouping sorted every row first and took longer
    // than the read.
    const std::unique_ptr<SheetRowCursor> cursor = m_context.backend->cursor(
        QSqlDatabase::database(m_context.connection, false),
        QStringLiteral("SELECT i.kind_title, r.caption, r.unit, r.value, i.kind_id,"
                       " i.input_symbols, i.input_texts"
                       " FROM item i CROSS JOIN result r ON r.item_id = +i.id AND %1%2"
                       " ORDER BY i.id, r.position")
            .arg(SheetSql::shownResult(m_context.schemaVersion),
                 byProject ? QStringLiteral(" WHERE i.project_id = :project") : QString()));
    SheetRowCursor &query = *cursor;
    query.bind(":project", projectId);
    // Captions that clean to the same 项目 and 单位 make one line, as in
    // sheetTotals(); the cleaning is done once for each distinct text, and
    // results a bill does not add up map to no line. A result whose 项目特征
    // writes inputs takes its line from its own item's inputs.
    struct Kept
    {
        int line = -1; // -1: not added up, or by its 项目特征
        QString kindTitle;
        QString caption;
        QString unit;
        QStringList featureInputs;
    };
    SheetTotalsAdder adder;
    QHash<QByteArray, Kept> lines;
    QByteArray text;
    QByteArray inputs;
    QByteArray lastInputs;
    QStringList lastFeatureInputs;
    QString lastFeature;
    while (query.next()) {
        text = query.rawText(0);
        text += '\x1f';
        text += query.rawText(1);
        text += '\x1f';
        text += query.rawText(2);
        text += '\x1f';
        text += query.rawText(4);
        auto found = lines.find(text);
        if (found == lines.end()) {
            Kept kept;
            const QString unit = query.text(2);
            const QString caption = SheetRow::plainCaption(query.text(1), unit);
            // As the rows show it (SheetRowBuilder), however it was kept.
            if (SheetTotalling::isTotalled(query.text(4), caption)) {
                kept.kindTitle = query.text(0);
                kept.caption = caption;
                kept.unit = SheetUnit::written(unit);
                const QStringList &inputs = SheetTotalling::featureInputs(query.text(4), caption);
                if (inputs.isEmpty())
                    kept.line =
                        adder.line(SheetRow::projectText(kept.kindTitle, caption), kept.unit);
                else
                    kept.featureInputs = inputs;
            }
            found = lines.insert(text, kept);
        }
        if (found->line >= 0) {
            adder.add(found->line, query.real(3));
        } else if (!found->featureInputs.isEmpty()) {
            // An item's rows come together and mostly share their 特征.
            inputs = query.rawText(5);
            inputs += '\x1e'; // never in a symbol or a figure; \x1f parts them
            inputs += query.rawText(6);
            if (inputs != lastInputs || found->featureInputs != lastFeatureInputs) {
                lastInputs = inputs;
                lastFeatureInputs = found->featureInputs;
                lastFeature =
                    featureText(found->featureInputs, SheetSql::splitInputs(query.text(5)),
                                SheetSql::splitInputs(query.text(6)));
            }
            adder.add(
                adder.line(SheetRow::projectText(found->kindTitle, found->caption, lastFeature),
                           found->unit),
                query.real(3));
        }
    }
    return adder.totals();
}

int SheetStoreProjects::itemCount(qint64 projectId) const
{
    if (!QSqlDatabase::contains(m_context.connection))
        return 0;
    QSqlQuery query(QSqlDatabase::database(m_context.connection, false));
    SheetSql::prepare(query,
                      m_context.schemaVersion < 2
                          ? QStringLiteral("SELECT count(*) FROM item WHERE 1 = ?")
                          : QStringLiteral("SELECT count(*) FROM item WHERE project_id = ?"));
    query.addBindValue(projectId);
    return query.exec() && query.next() ? query.value(0).toInt() : 0;
}

int SheetStoreProjects::shownRowCount(qint64 projectId) const
{
    if (!QSqlDatabase::contains(m_context.connection))
        return -1;
    QSqlQuery query(QSqlDatabase::database(m_context.connection, false));
    // The test of the rows shown stands in WHERE, where a server's planner
    // makes it one anti-join rather than a look-up for each row.
    SheetSql::prepare(query,
                      QStringLiteral("SELECT count(*) FROM item i CROSS JOIN result r"
                                     " ON r.item_id = +i.id WHERE %2 = ? AND %1")
                          .arg(SheetSql::shownResult(m_context.schemaVersion),
                               m_context.schemaVersion < 2 ? QStringLiteral("1")
                                                           : QStringLiteral("i.project_id")));
    query.addBindValue(m_context.schemaVersion < 2 ? 1 : projectId);
    return query.exec() && query.next() ? query.value(0).toInt() : -1;
}
