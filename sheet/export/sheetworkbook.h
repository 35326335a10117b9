#pragma once

#include "sheet/export/sheetrowfeed.h"
#include "sheet/export/sheetworkbooklook.h"
#include "sheet/model/sheetexportjob.h"
#include "sheet/model/sheetrow.h"

#include <QByteArray>
#include <QStringList>

#include <memory>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;
class XlsxWriterLibrary;

// The 计算书 as an .xlsx workbook: the sheet "计算书" to print as it is, A4
// landscape and one page wide, the project and its signature names above a
// thin-bordered table whose header repeats on every page, with the window's
// 部位 lines and 小计; each 工程量 is its 计算式 as a formula, the value cached
// so that a reader shows it before it recalculates. The sheet "汇总" totals
// the table with formulas too. Written row by row in libxlsxwriter's
// constant-memory mode, so a large sheet never sits in memory twice.
class SheetWorkbook
{
public:
    explicit SheetWorkbook(const SheetExportJob &job);

    SheetExportReport write();

    // A cell holds at most this many UTF-16 units; longer remarks are cut,
    // never between the halves of a surrogate pair.
    static constexpr int CellLimit = 32767;
    // The detail table's header row (0-based): the title and the signature
    // names stand above it.
    static constexpr int HeaderRow = 3;
    // The 汇总's header row: its title stands above it.
    static constexpr int TotalsHeaderRow = 1;

private:
    bool writeDetail(lxw_worksheet *sheet);
    void writeHeading(lxw_worksheet *sheet);
    void writeLine(lxw_worksheet *sheet, quint32 r, const SheetRow &line);
    void writeItem(lxw_worksheet *sheet, quint32 r, const SheetRow &row);
    void setUpPage(lxw_worksheet *sheet, bool wide, quint32 headerRow);
    void fitColumns(lxw_worksheet *sheet, const QVector<SheetRow> &first);
    QStringList cellTexts(const SheetRow &row, bool written);
    void setHeight(lxw_worksheet *sheet, quint32 r, const QStringList &texts);
    void writeSum(lxw_worksheet *sheet, quint32 r, const char *word, const QString &project,
                  const QString &unit, const QByteArray &formula, double sum);
    void writeGrandTotals(lxw_worksheet *sheet, quint32 r);
    bool writeTotals(lxw_worksheet *sheet);
    bool check(int result);
    QString cutToCell(const SheetRow &row);

    const SheetExportJob &m_job;
    const XlsxWriterLibrary *m_lxw = nullptr;
    SheetRowFeed m_feed;
    lxw_workbook *m_workbook = nullptr;
    std::unique_ptr<SheetWorkbookLook> m_look;
    SheetExportReport m_report;
    double m_widths[SheetRow::ColumnCount] = {};
    quint32 m_lastRow = 0; // the table's last row
    // The 部位 of the item rows written last, and the rows they fill.
    qint64 m_section = -1;
    quint32 m_sectionFirst = 0;
    quint32 m_sectionLast = 0;
    int m_sectionCount = 0; // 部位 the item rows came in, one after another
    int m_failure = 0;
    bool m_cancelled = false;
};
