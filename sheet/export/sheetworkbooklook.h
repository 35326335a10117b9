#pragma once

struct lxw_workbook;
struct lxw_format;
class XlsxWriterLibrary;

// The workbook's cell formats: the detail sheet's thin-bordered table (its
// header, its texts wrapped or centred, its figures, its 部位 lines and
// 小计), the title above it, and the 汇总's plain bold and figures.
struct SheetWorkbookLook
{
    SheetWorkbookLook(const XlsxWriterLibrary *lxw, lxw_workbook *workbook);

    lxw_format *title;
    lxw_format *bold;
    lxw_format *figure; // the 汇总's
    lxw_format *header;
    lxw_format *text;
    lxw_format *centred;
    lxw_format *tableFigure;
    lxw_format *section;
    lxw_format *sumText;
    lxw_format *sumCentred;
    lxw_format *sumFigure;
};
