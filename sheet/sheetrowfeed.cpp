/*
 * Hands an export its rows slice by slice, either from the job's nextRows or, without it, as the
 * job's rows in a single slice. It keeps running 汇总 totals of everything handed out so far.
 */
#include "sheetrowfeed.h"

#include <algorithm>

SheetRowFeed::SheetRowFeed(const SheetExportJob &job) : m_job(job) {}

qint64 SheetRowFeed::total() const
{
    return m_job.nextRows ? m_job.rowCount : m_job.rows.size();
}

const QVector<SheetRow> &SheetRowFeed::next()
{
    // Without nextRows the job's rows come once and every later call gives an empty slice, which
    // ends the caller's loop.
    if (m_job.nextRows)
        m_slice = m_job.nextRows();
    else
        m_slice = m_started ? QVector<SheetRow>() : m_job.rows;
    m_started = true;
    m_given += m_slice.size();
    // A slice's totals added to the earlier ones; the order of first appearance holds.
    for (const SheetTotal &total : sheetTotals(m_slice)) {
        // A total matches by project and unit; a pair not seen before is appended.
        auto same = std::find_if(m_totals.begin(), m_totals.end(), [&total](const SheetTotal &t) {
            return t.project == total.project && t.unit == total.unit;
        });
        if (same == m_totals.end()) {
            m_totals << total;
        } else {
            same->total += total.total;
            same->rowCount += total.rowCount;
        }
    }
    return m_slice;
}

QVector<SheetRow> SheetRowFeed::all(const SheetExportJob &job)
{
    if (!job.nextRows)
        return job.rows;
    QVector<SheetRow> rows;
    for (QVector<SheetRow> slice = job.nextRows(); !slice.isEmpty(); slice = job.nextRows())
        rows += slice;
    return rows;
}

QString SheetRowFeed::failure(const SheetExportJob &job)
{
    return job.readFailure ? job.readFailure() : QString();
}
