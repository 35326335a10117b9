// Writing to the store: new calculations (and those waiting to be written),
// deleting and restoring rows, remarks. Each change is one transaction.

#include "sheetstore.h"

#include "sheetstoresql.h"
#include "sheettext.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <cmath>

bool SheetStore::append(const Calculation &calculation)
{
    if (calculation.results.empty())
        return false;
    open();
    if (m_state == State::ReadOnly)
        return false;
    const qint64 project = currentProject();
    if (m_hasLast && m_lastProject == project && calculation.sameInputs(m_last))
        return false;
    // Waiting counts as kept: pressing 计算 again adds nothing.
    m_last = calculation;
    m_lastProject = project;
    m_hasLast = true;
    Pending waiting;
    waiting.calculation = calculation;
    waiting.created = QDateTime::currentDateTime();
    waiting.projectId = project;
    const int before = pendingCount();
    m_pending << waiting;
    writePending(before);
    return m_pending.isEmpty();
}

bool SheetStore::retryPending()
{
    if (m_pending.isEmpty())
        return true;
    open();
    reopenIfWritable();
    return writePending(pendingCount());
}

// Writes the waiting calculations oldest first, stopping at the first that
// fails so they stay in order. Says pendingChanged() when the count moved
// from countBefore.
bool SheetStore::writePending(int countBefore)
{
    bool written = true;
    while (!m_pending.isEmpty()) {
        SheetItem item;
        // Made before the store knew its project (while a damaged file was
        // carried over): it goes where the user is now shown it goes.
        if (m_pending.first().projectId == 0)
            m_pending.first().projectId = currentProject();
        const qint64 wanted = m_pending.first().projectId;
        if (!writeItem(m_pending.first(), &item)) {
            written = false;
            break;
        }
        m_pending.removeFirst();
        // Another copy deleted the project meanwhile: the item went to a live
        // one, which becomes current, so the user sees where it went.
        if (item.projectId != wanted && wanted == currentProject()) {
            Q_EMIT projectsChanged();
            takeCurrentProject(item.projectId);
            m_lastProject = item.projectId;
        }
        if (item.projectId == currentProject()) {
            Q_EMIT itemAdded(item);
            Q_EMIT itemRecorded(currentProjectName());
        }
    }
    if (written) {
        m_pendingReason.clear();
        // The next failure is a new one and is told again.
        forgetReport(Notice::WriteFailed);
    } else {
        m_pendingReason = m_error;
        if (m_state != State::ReadOnlyFolder && m_state != State::CarryingOver)
            report(Notice::WriteFailed, m_path);
    }
    if (pendingCount() != countBefore)
        Q_EMIT pendingChanged(pendingCount());
    return written;
}

bool SheetStore::writeItem(const Pending &waiting, SheetItem *item)
{
    if (m_state == State::ReadOnlyFolder) {
        m_error = QStringLiteral("the folder of %1 cannot be written").arg(m_path);
        return false;
    }
    if (m_state == State::CarryingOver) {
        m_error = QStringLiteral("正在从损坏的计算书中读出数据，完成后即写入");
        return false;
    }
    const Calculation &calculation = waiting.calculation;
    item->created = waiting.created;
    item->kindId = calculation.kindId;
    item->kindTitle = calculation.kindTitle;
    item->inputSymbols = calculation.inputSymbols;
    item->inputTexts = calculation.inputTexts;
    return change([&](QSqlQuery &query) {
        item->projectId = liveProject(query, waiting.projectId);
        if (item->projectId == 0)
            return false;
        query.prepare(QStringLiteral("INSERT INTO item (created, kind_id, kind_title,"
                                     " input_symbols, input_texts, project_id)"
                                     " VALUES (?, ?, ?, ?, ?, ?)"));
        query.addBindValue(item->created.toMSecsSinceEpoch());
        query.addBindValue(item->kindId);
        query.addBindValue(item->kindTitle);
        query.addBindValue(SheetSql::joinInputs(item->inputSymbols));
        query.addBindValue(SheetSql::joinInputs(item->inputTexts));
        query.addBindValue(item->projectId);
        if (!query.exec())
            return false;
        item->id = query.lastInsertId().toLongLong();
        query.prepare(QStringLiteral(
            "INSERT INTO result (item_id, position, caption, unit, value, text, symbolic,"
            " substituted, spreadsheet) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        item->results.clear();
        for (const ResultLine &line : calculation.results) {
            SheetResult result;
            result.position = item->results.size();
            result.caption = line.caption;
            result.unit = line.unit;
            result.value = line.value;
            result.text = line.text;
            result.symbolic = line.symbolic;
            result.substituted = line.substituted;
            result.spreadsheet = line.spreadsheet;
            query.addBindValue(item->id);
            query.addBindValue(result.position);
            query.addBindValue(result.caption);
            query.addBindValue(result.unit);
            // SQLite would store a NaN as NULL anyway; say so plainly.
            query.addBindValue(std::isfinite(line.value) ? QVariant(line.value) : QVariant());
            query.addBindValue(result.text);
            query.addBindValue(result.symbolic);
            query.addBindValue(result.substituted);
            query.addBindValue(result.spreadsheet);
            if (!query.exec())
                return false;
            result.id = query.lastInsertId().toLongLong();
            item->results << result;
        }
        return true;
    });
}

qint64 SheetStore::remove(const QVector<qint64> &resultIds)
{
    return clear(resultIds);
}

qint64 SheetStore::clear(const QVector<qint64> &resultIds)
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
        if (query.prepare(QStringLiteral("INSERT OR IGNORE INTO hidden (result_id, batch)"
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
        query.prepare(QStringLiteral("INSERT OR IGNORE INTO hidden (result_id, batch)"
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

qint64 SheetStore::clear()
{
    open();
    const qint64 project = currentProject();
    return markDeleted([project](QSqlQuery &query, qint64 batch, int *changed) {
        *changed = hideProjectRows(query, project, batch);
        return *changed >= 0;
    });
}

// Within a transaction: hides every shown row of a project under batch.
// The number hidden, or -1 on failure.
int SheetStore::hideProjectRows(QSqlQuery &query, qint64 project, qint64 batch)
{
    query.prepare(QStringLiteral("INSERT OR IGNORE INTO hidden (result_id, batch)"
                                 " SELECT r.id, ? FROM item i CROSS JOIN result r"
                                 " ON r.item_id = +i.id WHERE i.project_id = ?"));
    query.addBindValue(batch);
    query.addBindValue(project);
    return query.exec() ? query.numRowsAffected() : -1;
}

// Hides rows under a new batch number in one transaction; 0 when nothing
// was hidden or it failed.
qint64 SheetStore::markDeleted(const std::function<bool(QSqlQuery &, qint64, int *)> &hide)
{
    qint64 batch = 0;
    int changed = 0;
    const bool done = change([&](QSqlQuery &query) {
        batch = nextBatch(query);
        return batch > 0 && hide(query, batch, &changed);
    });
    if (!done || changed == 0)
        return 0;
    // Calculating a deleted item again should bring it back.
    m_hasLast = false;
    Q_EMIT itemsChanged();
    return batch;
}

qint64 SheetStore::nextBatch(QSqlQuery &query)
{
    if (!query.exec(QStringLiteral("SELECT max((SELECT coalesce(max(batch), 0) FROM hidden),"
                                   " (SELECT coalesce(max(deleted), 0) FROM project)) + 1")) ||
        !query.next())
        return 0;
    const qint64 batch = query.value(0).toLongLong();
    query.finish();
    return batch;
}

bool SheetStore::restore(qint64 batch)
{
    if (batch <= 0)
        return false;
    int rows = 0;
    int projects = 0;
    const bool done = change([&](QSqlQuery &query) {
        if (!restoreProjects(query, batch, &projects))
            return false;
        query.prepare(QStringLiteral("DELETE FROM hidden WHERE batch = ?"));
        query.addBindValue(batch);
        if (!query.exec())
            return false;
        rows = query.numRowsAffected();
        return true;
    });
    if (!done)
        return false;
    if (projects > 0)
        Q_EMIT projectsChanged();
    if (rows > 0)
        Q_EMIT itemsChanged();
    return rows > 0 || projects > 0;
}

bool SheetStore::setRemark(qint64 resultId, const QString &remark)
{
    if (!SheetText::storable(remark, &m_error, SheetText::Lines::Many))
        return false;
    bool found = false;
    const bool done = change([&](QSqlQuery &query) {
        query.prepare(QStringLiteral("UPDATE result SET remark = ? WHERE id = ?"));
        query.addBindValue(remark);
        query.addBindValue(resultId);
        if (!query.exec())
            return false;
        found = query.numRowsAffected() > 0;
        return true;
    });
    if (!done || !found)
        return false;
    Q_EMIT remarkChanged(resultId, remark);
    return true;
}
