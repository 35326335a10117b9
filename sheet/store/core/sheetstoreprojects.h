#pragma once

#include "sheet/store/core/sheetstorecontext.h"

class QSqlQuery;
struct SheetTotal;

// Projects (工程): listing, creating, renaming, deleting and restoring them,
// their 汇总, and this running copy's current project, which the file keeps
// for the next start only.
class SheetStoreProjects
{
public:
    explicit SheetStoreProjects(SheetStoreContext &context) : m_context(context) {}

    QVector<SheetProject> projects(bool withCounts) const;
    QString currentProjectName() const;
    bool setCurrentProject(qint64 id);
    qint64 projectId(const QString &name) const;
    qint64 createProject(const QString &name);
    bool renameProject(qint64 id, const QString &name);
    qint64 removeProject(qint64 id);
    bool keepCurrentProjectLive();
    QVector<SheetTotal> totals(qint64 projectId) const;
    // The rows of a project shown, as an output must hold them; -1 when it
    // cannot be counted.
    int shownRowCount(qint64 projectId) const;
    int itemCount(qint64 projectId) const;

    // The current project as the file keeps it for the next start.
    qint64 keptCurrentProject() const;
    void takeCurrentProject(qint64 id);
    // Within a transaction.
    static qint64 liveProject(QSqlQuery &query, qint64 wanted);
    static bool restoreProjects(QSqlQuery &query, qint64 batch, int *restored);

private:
    bool nameUsable(const QString &name, qint64 self);
    static bool writeCurrent(QSqlQuery &query, qint64 id);

    SheetStoreContext &m_context;
};
