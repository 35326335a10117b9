// Writing to the store: new calculations (and those waiting to be written),
// deleting and restoring rows, remarks. Each change is one transaction.

#include "sheet/store/core/sheetstorewriter.h"

#include "sheet/store/core/sheetdeletions.h"

#include "sheet/model/sheettext.h"
#include "sheet/store/core/sheetbackend.h"
#include "sheet/store/core/sheetstoreitems.h"
#include "sheet/store/core/sheetstoreprojects.h"
#include "sheet/store/core/sheetstoresections.h"
#include "sheet/store/core/sheetstoresql.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

#include <cmath>

bool SheetStoreWriter::append(const Calculation &calculation)
{
    if (calculation.results.empty())
        return false;
    m_context.open();
    if (m_context.state == SheetStoreState::ReadOnly)
        return false;
    const qint64 project = m_context.current;
    if (m_context.last.repeats(calculation, project))
        return false;
    // Waiting counts as kept: pressing 计算 again adds nothing.
    m_context.last.keep(calculation, project);
    Pending waiting;
    waiting.calculation = calculation;
    waiting.created = QDateTime::currentDateTime();
    waiting.projectId = project;
    waiting.sectionId = m_context.currentSection;
    waiting.token = m_context.backend->pendingToken();
    const int before = m_context.pendingCount();
    m_context.pending << waiting;
    writePending(before);
    return m_context.pending.isEmpty();
}

bool SheetStoreWriter::retryPending()
{
    if (m_context.pending.isEmpty())
        return true;
    m_context.open();
    m_context.backend->reopenIfWritable();
    return writePending(m_context.pendingCount());
}

// Writes the waiting calculations oldest first, stopping at the first that
// fails so they stay in order. Says pendingChanged() when the count moved
// from countBefore.
bool SheetStoreWriter::writePending(int countBefore)
{
    bool written = true;
    while (!m_context.pending.isEmpty()) {
        SheetItem item;
        // Made before the store knew its project (while a damaged file was
        // carried over): it goes where the user is now shown it goes.
        if (m_context.pending.first().projectId == 0)
            m_context.pending.first().projectId = m_context.current;
        const qint64 wanted = m_context.pending.first().projectId;
        if (!writeItem(m_context.pending.first(), &item)) {
            written = false;
            break;
        }
        m_context.pending.removeFirst();
        // Another copy deleted the project meanwhile: the item went to a live
        // one, which becomes current, so the user sees where it went.
        if (item.projectId != wanted && wanted == m_context.current) {
            Q_EMIT m_context.events->projectsChanged();
            m_context.projects->takeCurrentProject(item.projectId);
            m_context.last.movedTo(item.projectId);
        }
        if (item.projectId == m_context.current) {
            Q_EMIT m_context.events->itemAdded(item);
            Q_EMIT m_context.events->itemRecorded(m_context.projects->currentProjectName());
        }
    }
    if (written) {
        m_context.pendingReason.clear();
        // The next failure is a new one and is told again.
        m_context.forgetReport(SheetStoreNotice::WriteFailed);
    } else {
        m_context.pendingReason = m_context.error;
        // A server that cannot be reached has said so (ServerUnreachable).
        const bool serverAway = !m_context.backend->canTry();
        if (m_context.state != SheetStoreState::ReadOnlyFolder &&
            m_context.state != SheetStoreState::CarryingOver && !serverAway)
            m_context.report(SheetStoreNotice::WriteFailed, m_context.path);
    }
    if (m_context.pendingCount() != countBefore)
        Q_EMIT m_context.events->pendingChanged(m_context.pendingCount());
    return written;
}

bool SheetStoreWriter::writeItem(const Pending &waiting, SheetItem *item)
{
    if (m_context.state == SheetStoreState::ReadOnlyFolder) {
        m_context.error = m_context.backend->readOnlyReason();
        return false;
    }
    if (m_context.state == SheetStoreState::CarryingOver) {
        m_context.error = QStringLiteral("正在从损坏的计算书中读出数据，完成后即写入");
        return false;
    }
    item->created = waiting.created;
    item->remark.clear();
    return m_context.change([&](QSqlQuery &query) {
        item->projectId = SheetStoreProjects::liveProject(query, waiting.projectId);
        if (item->projectId == 0)
            return false;
        // Into the 部位 chosen when it was made while that is live and in
        // its project, else the project's last.
        const qint64 wanted =
            SheetStoreSections::projectOf(query, waiting.sectionId) == item->projectId
                ? waiting.sectionId
                : 0;
        item->sectionId = SheetStoreSections::liveSection(query, item->projectId, wanted);
        return item->sectionId != 0 &&
               SheetStoreItems::insertItem(query, item, waiting.calculation, waiting.token);
    });
}

qint64 SheetStoreWriter::clear(const QVector<qint64> &resultIds)
{
    if (resultIds.isEmpty())
        return 0;
    return markDeleted([&resultIds](QSqlQuery &query, qint64 batch, int *changed) {
        // All ids in one statement, as a JSON array: a large sheet's 清空
        // names hundreds of thousands of rows. A row hidden already keeps
        // its batch (OR IGNORE).
        QByteArray ids = "[";
        for (qint64 id : resultIds)
            ids += QByteArray::number(id) + ',';
        ids[ids.size() - 1] = ']';
        if (SheetSql::prepare(query,
                              QStringLiteral("INSERT OR IGNORE INTO hidden (result_id, batch)"
                                             " SELECT r.id, ? FROM json_each(?) j"
                                             " JOIN result r ON r.id = j.value"))) {
            query.addBindValue(batch);
            query.addBindValue(QString::fromLatin1(ids));
            if (!query.exec())
                return false;
            *changed = query.numRowsAffected();
            return true;
        }
        // An SQLite without JSON: one statement a row.
        SheetSql::prepare(query, QStringLiteral("INSERT OR IGNORE INTO hidden (result_id, batch)"
                                                " SELECT id, ? FROM result WHERE id = ?"));
        for (qint64 id : resultIds) {
            query.addBindValue(batch);
            query.addBindValue(id);
            if (!query.exec())
                return false;
            *changed += query.numRowsAffected();
        }
        return true;
    });
}

qint64 SheetStoreWriter::clearProject()
{
    m_context.open();
    const qint64 project = m_context.current;
    return markDeleted([project](QSqlQuery &query, qint64 batch, int *changed) {
        *changed = SheetDeletions::hideProjectRows(query, project, batch);
        return *changed >= 0;
    });
}

// Hides rows under a new batch number in one transaction; 0 when nothing
// was hidden or it failed.
qint64 SheetStoreWriter::markDeleted(const std::function<bool(QSqlQuery &, qint64, int *)> &hide)
{
    qint64 batch = 0;
    int changed = 0;
    const bool done = m_context.change([&](QSqlQuery &query) {
        batch = SheetDeletions::nextBatch(query);
        return batch > 0 && hide(query, batch, &changed);
    });
    if (!done || changed == 0)
        return 0;
    // Calculating a deleted item again should bring it back.
    m_context.last.forget();
    Q_EMIT m_context.events->itemsChanged();
    return batch;
}

bool SheetStoreWriter::restore(qint64 batch)
{
    if (batch <= 0)
        return false;
    int rows = 0;
    int projects = 0;
    int sections = 0;
    const bool done = m_context.change([&](QSqlQuery &query) {
        if (!SheetStoreProjects::restoreProjects(query, batch, &projects) ||
            !SheetStoreSections::restoreSections(query, batch, &sections))
            return false;
        // Rows of an item whose 部位 or project another deletion took
        // meanwhile (another copy's) would show under a 部位 no one can
        // choose: they go under that deletion instead, and come back with it.
        for (const char *deleted :
             {"SELECT s.deleted FROM result r JOIN item i ON i.id = r.item_id JOIN section s"
              " ON s.id = i.section_id WHERE r.id = hidden.result_id AND s.deleted <> 0",
              "SELECT p.deleted FROM result r JOIN item i ON i.id = r.item_id JOIN project p"
              " ON p.id = i.project_id WHERE r.id = hidden.result_id AND p.deleted <> 0"}) {
            SheetSql::prepare(query, QStringLiteral("UPDATE hidden SET batch = (%1) WHERE"
                                                    " batch = ? AND EXISTS (%1)")
                                         .arg(QLatin1String(deleted)));
            query.addBindValue(batch);
            if (!query.exec())
                return false;
            rows += query.numRowsAffected();
        }
        SheetSql::prepare(query, QStringLiteral("DELETE FROM hidden WHERE batch = ?"));
        query.addBindValue(batch);
        if (!query.exec())
            return false;
        rows += query.numRowsAffected();
        return true;
    });
    if (!done)
        return false;
    if (projects > 0)
        Q_EMIT m_context.events->projectsChanged();
    if (sections > 0)
        Q_EMIT m_context.events->sectionsChanged();
    if (rows > 0)
        Q_EMIT m_context.events->itemsChanged();
    return rows > 0 || projects > 0 || sections > 0;
}

// A remark typed on a row is its item's 备注 since version 4.
bool SheetStoreWriter::setRemark(qint64 resultId, const QString &remark, qint64 basedOn)
{
    m_context.open();
    if (!QSqlDatabase::contains(m_context.connection))
        return false;
    QSqlQuery query(QSqlDatabase::database(m_context.connection, false));
    SheetSql::prepare(query, QStringLiteral("SELECT item_id FROM result WHERE id = ?"));
    query.addBindValue(resultId);
    if (!query.exec() || !query.next()) {
        m_context.error = QStringLiteral("没有这一行");
        return false;
    }
    const qint64 itemId = query.value(0).toLongLong();
    query.finish();
    // The item's own 备注, with its checks (deleted meanwhile, another's edit).
    return m_context.items->setItemRemark(itemId, remark, SheetExpectation::onVersion(basedOn));
}
