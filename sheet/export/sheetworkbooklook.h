#pragma once

struct lxw_workbook;
struct lxw_format;
class XlsxWriterLibrary;

// The workbook's cell formats: the thin-bordered tables of the detail and
// the 汇总 (the header, texts wrapped or centred, figures, the detail's 部位
// lines and 小计) and the title above each.
struct SheetWorkbookLook
{
    SheetWorkbookLook(const XlsxWriterLibrary *lxw, lxw_workbook *workbook);

    lxw_format *title;
    lxw_format *header;
    lxw_format *text;
    lxw_format *centred;
    lxw_format *tableFigure;
    lxw_format *section;
    lxw_format *sumText;
    lxw_format *sumCentred;
    lxw_format *sumFigure;
};
