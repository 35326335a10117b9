#pragma once

#include "sheet/model/sheetexportjob.h"
#include "sheet/model/sheetsummary.h"

// The rows of an export a slice at a time: the job's rows in one, or the
// slices its nextRows() hands out. Keeps the totals of every row given,
// where asked to.
class SheetRowFeed
{
public:
    enum class Totals
    {
        Kept,
        None // a CSV file has no 汇总
    };

    explicit SheetRowFeed(const SheetExportJob &job, Totals totals = Totals::Kept);

    // The next slice; empty at the end.
    const QVector<SheetRow> &next();
    qint64 total() const;
    qint64 given() const { return m_given; }
    // Per 项目 and 单位, in order of first appearance, as sheetTotals() gives them.
    const QVector<SheetTotal> &totals() const { return m_totals.totals(); }

    // Every row of the job at once, for a document that lays them all out.
    static QVector<SheetRow> all(const SheetExportJob &job);
    // The job's readFailure(): empty when the rows given were all there are.
    static QString failure(const SheetExportJob &job);
    QString failure() const { return failure(m_job); }

private:
    const SheetExportJob &m_job;
    QVector<SheetRow> m_slice;
    SheetTotalsAdder m_totals;
    const bool m_keepsTotals;
    bool m_started = false;
    qint64 m_given = 0;
};
