/*
 * Hands out an export's rows a slice at a time, either the job's rows once or each slice
 * nextRows() returns, counting the rows given and, when totals are kept, adding each to them.
 */
#include "sheet/export/sheetrowfeed.h"

SheetRowFeed::SheetRowFeed(const SheetExportJob &job, Totals totals)
    : m_job(job), m_keepsTotals(totals == Totals::Kept)
{
}

qint64 SheetRowFeed::total() const
{
    // With nextRows() set, the rows are not held in the job, so the count is the job's rowCount.
    return m_job.nextRows ? m_job.rowCount : m_job.rows.size();
}

const QVector<SheetRow> &SheetRowFeed::next()
{
    // Without nextRows(), the first call gives every row and each later call an empty slice, which
    // ends a caller's loop.
    if (m_job.nextRows)
        m_slice = m_job.nextRows();
    else
        m_slice = m_started ? QVector<SheetRow>() : m_job.rows;
    m_started = true;
    m_given += m_slice.size();
    // Row by row, so that every sum is the one the whole rows give.
    if (m_keepsTotals) {
        for (const SheetRow &row : qAsConst(m_slice))
            m_totals.add(row);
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
