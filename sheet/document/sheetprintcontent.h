#pragma once

#include "sheet/document/sheetprintcolumns.h"
#include "sheet/model/sheetexportjob.h"
#include "sheet/model/sheetsummary.h"

#include <QHash>
#include <QStringList>
#include <QVector>

// What the printed 计算书 shows, before it is laid out on pages: the rows
// with the window's 部位 lines and 小计, the 合计 per 项目 and 单位 under
// them, the 汇总 as the window groups it, and the texts of each table's
// cells as printed.
class SheetPrintContent
{
public:
    // A printed table's column: its title, how its width is found, and where
    // its texts and title stand (figures right, 序号 and 单位 centred).
    struct Column
    {
        QString title;
        SheetPrintColumns::Fit fit;
        qreal share;
        Qt::Alignment alignment;
    };

    explicit SheetPrintContent(const SheetExportJob &job);

    const QVector<SheetRow> &lines() const { return m_lines; }
    const QVector<SheetTotal> &grandTotals() const { return m_grandTotals; }
    const QVector<SheetTotal> &totals() const { return m_totals; }
    QString sectionName(qint64 sectionId) const { return m_sectionNames.value(sectionId); }
    // "<工程名称> 工程量计算书"
    QString title() const { return titleOf(m_job.projectName); }
    static QString titleOf(const QString &projectName);

    // As the window's 明细 has them; as its 汇总 has them, after a 序号.
    static QVector<Column> detailColumns();
    QVector<Column> totalColumns() const;
    static QStringList titles(const QVector<Column> &columns);

    // A line's cells; a 部位's line has one, across the table.
    QStringList lineCells(int index) const;
    QStringList grandTotalCells(int index) const;
    QStringList totalCells(int index) const;

private:
    const SheetExportJob &m_job;
    QVector<SheetRow> m_lines;
    QVector<SheetTotal> m_grandTotals;
    QVector<SheetTotal> m_totals;
    QHash<qint64, QString> m_sectionNames;
};
