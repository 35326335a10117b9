#include "sheet/document/sheetprintcontent.h"

#include "sheet/document/sheetlinemaker.h"
#include "sheet/model/sheettext.h"

#include <algorithm>

namespace {

using Fit = SheetPrintColumns::Fit;

// Shares of the page's width: the most a column of words takes, the least
// the 计算式 (or the 汇总's 项目) keeps.
constexpr qreal ProjectShare = 0.24;
constexpr qreal RemarkShare = 0.2;
constexpr qreal UnitShare = 0.08;
constexpr qreal FormulaShare = 0.3;
constexpr qreal TotalSectionShare = 0.25;
constexpr qreal TotalProjectShare = 0.3;

} // namespace

// The rows with their 部位 lines and 小计 as the window shows them; the 合计
// per 项目 and 单位 under them, and the 汇总 as the window groups it. A
// checker reads each sum once: the 合计 only over a 汇总 by 部位 (one by
// 项目 is the same lines), and no 小计 where one 部位 holds every row (the
// 汇总 gives them).
SheetPrintContent::SheetPrintContent(const SheetExportJob &job) : m_job(job)
{
    const QVector<SheetRow> &rows = m_job.rows;
    const bool oneSection = std::all_of(rows.begin(), rows.end(), [&rows](const SheetRow &row) {
        return row.sectionId == rows.constFirst().sectionId;
    });
    SheetLineMaker maker;
    maker.setSections(m_job.sections, m_job.sectionLines);
    maker.setSubtotals(m_job.sectionLines && !oneSection);
    maker.restart();
    m_lines = maker.linesFor(rows, 0);
    m_lines += maker.closingLines(rows.isEmpty() ? 0 : rows.constLast().itemNumber);
    if (m_job.summaryBySection)
        m_grandTotals = sheetTotals(rows);
    SheetTotalsAdder adder(m_job.summaryBySection);
    for (const SheetRow &row : rows)
        adder.add(row);
    m_totals = adder.totals();
    for (const SheetSection &section : m_job.sections)
        m_sectionNames.insert(section.id, section.name);
    for (SheetTotal &total : m_totals)
        total.section = m_sectionNames.value(total.sectionId);
}

QString SheetPrintContent::titleOf(const QString &projectName)
{
    return SheetText::cleaned(projectName) + QStringLiteral(" 工程量计算书");
}

QVector<SheetPrintContent::Column> SheetPrintContent::detailColumns()
{
    const QStringList titles = SheetRow::columnTitles();
    return {{titles.at(SheetRow::Number), Fit::Content, 0, Qt::AlignHCenter},
            {titles.at(SheetRow::Project), Fit::Capped, ProjectShare, Qt::AlignLeft},
            {titles.at(SheetRow::Remark), Fit::Capped, RemarkShare, Qt::AlignLeft},
            {titles.at(SheetRow::Formula), Fit::Rest, FormulaShare, Qt::AlignLeft},
            {titles.at(SheetRow::Unit), Fit::Capped, UnitShare, Qt::AlignHCenter},
            {titles.at(SheetRow::Quantity), Fit::Content, 0, Qt::AlignRight}};
}

QVector<SheetPrintContent::Column> SheetPrintContent::totalColumns() const
{
    QVector<Column> columns{{QStringLiteral("序号"), Fit::Content, 0, Qt::AlignHCenter}};
    if (m_job.summaryBySection)
        columns.append({QStringLiteral("部位"), Fit::Capped, TotalSectionShare, Qt::AlignLeft});
    columns.append({QStringLiteral("项目"), Fit::Rest, TotalProjectShare, Qt::AlignLeft});
    columns.append({QStringLiteral("单位"), Fit::Capped, UnitShare, Qt::AlignHCenter});
    columns.append({QStringLiteral("工程量"), Fit::Content, 0, Qt::AlignRight});
    columns.append({QStringLiteral("行数"), Fit::Content, 0, Qt::AlignRight});
    return columns;
}

QStringList SheetPrintContent::titles(const QVector<Column> &columns)
{
    QStringList titles;
    for (const Column &column : columns)
        titles << column.title;
    return titles;
}

QStringList SheetPrintContent::lineCells(int index) const
{
    const SheetRow &row = m_lines.at(index);
    if (row.isSectionLine())
        return {QStringLiteral("部位：") + SheetText::cleaned(row.caption)};
    if (row.subtotal)
        return {QStringLiteral("小计"),
                SheetText::cleaned(row.caption),
                QString(),
                QString(),
                SheetText::cleaned(row.unit),
                row.quantity};
    // The readable 计算式, as the window's tooltip shows it.
    const QString formula = row.formula.isEmpty() ? row.spreadsheetFormula : row.formula;
    // What an older 计算书 may hold and a PDF cannot show is printed as U+FFFD.
    return {row.number(),
            SheetText::cleaned(row.project()),
            SheetText::cleaned(row.remark),
            SheetText::cleaned(formula),
            SheetText::cleaned(row.unit),
            row.quantity};
}

QStringList SheetPrintContent::grandTotalCells(int index) const
{
    const SheetTotal &total = m_grandTotals.at(index);
    return {QStringLiteral("合计"),
            SheetText::cleaned(total.project),
            QString(),
            QString(),
            SheetText::cleaned(total.unit),
            totalText(total.total)};
}

QStringList SheetPrintContent::totalCells(int index) const
{
    const SheetTotal &total = m_totals.at(index);
    QStringList texts{QString::number(index + 1)};
    // A 部位's name on its first line, as the window shows it.
    if (m_job.summaryBySection)
        texts << (index > 0 && m_totals.at(index - 1).sectionId == total.sectionId
                      ? QString()
                      : SheetText::cleaned(total.section));
    return texts + QStringList{SheetText::cleaned(total.project), SheetText::cleaned(total.unit),
                               totalText(total.total), QString::number(total.rowCount)};
}
