#pragma once

#include "sheetexport.h"
#include "sheetrowfeed.h"

#include <QByteArray>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;
class XlsxWriterLibrary;

// The 计算书 as an .xlsx workbook: the sheet "计算书" with one row per result
// (each figure its full value, shown with two decimals) and the sheet "汇总"
// whose totals are formulas over it, their values cached so that a reader
// shows them before it recalculates. Written row by row in libxlsxwriter's
// constant-memory mode, so a large sheet never sits in memory twice.
class SheetWorkbook
{
public:
    explicit SheetWorkbook(const SheetExportJob &job);

    SheetExportReport write();

    // A cell holds at most this many UTF-16 units; longer remarks are cut,
    // never between the halves of a surrogate pair.
    static constexpr int CellLimit = 32767;

private:
    bool writeDetail(lxw_worksheet *sheet);
    bool writeTotals(lxw_worksheet *sheet);
    bool check(int result);
    QString cutToCell(const SheetRow &row);

    const SheetExportJob &m_job;
    const XlsxWriterLibrary *m_lxw = nullptr;
    SheetRowFeed m_feed;
    lxw_workbook *m_workbook = nullptr;
    lxw_format *m_bold = nullptr;
    lxw_format *m_figure = nullptr;
    SheetExportReport m_report;
    quint32 m_detailRows = 0; // rows written below the header
    int m_failure = 0;
    bool m_cancelled = false;
};
