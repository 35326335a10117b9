/*
 * Builds the workbook's cell formats once, through the loaded library's calls. Each format starts
 * from a base (bold or not; bordered ones also top-aligned), and a fill, centring, wrapping, the
 * title's size or the two-decimal figure format is added on top.
 */
#include "sheet/export/sheetworkbooklook.h"

#include "sheet/document/sheetprintstyle.h"
#include "sheet/export/xlsxwriterlibrary.h"

namespace {

using namespace SheetPrintStyle;
constexpr double TitlePoints = 14;
const char FigureFormat[] = "0.00";

} // namespace

SheetWorkbookLook::SheetWorkbookLook(const XlsxWriterLibrary *lxw, lxw_workbook *workbook)
{
    // Bordered formats are also top-aligned, so in a row made tall by a wrapped cell every cell's
    // text starts at the top.
    auto make = [lxw, workbook](bool bold, bool border) {
        lxw_format *format = lxw->workbookAddFormat(workbook);
        if (bold)
            lxw->formatSetBold(format);
        if (border) {
            lxw->formatSetBorder(format, LXW_BORDER_THIN);
            lxw->formatSetAlign(format, LXW_ALIGN_VERTICAL_TOP);
        }
        return format;
    };
    auto filled = [lxw](lxw_format *format, lxw_color_t colour) {
        lxw->formatSetBgColor(format, colour);
        return format;
    };
    // Sets only the horizontal alignment, so it keeps the top alignment that make gave a bordered
    // format.
    auto centre = [lxw](lxw_format *format) {
        lxw->formatSetAlign(format, LXW_ALIGN_CENTER);
        return format;
    };
    auto asFigure = [lxw](lxw_format *format) {
        lxw->formatSetNumFormat(format, FigureFormat);
        return format;
    };
    // The title alone has no border and is larger, since it stands above the table and not in it.
    title = make(true, false);
    lxw->formatSetFontSize(title, TitlePoints);
    header = centre(filled(make(true, true), HeaderFill));
    lxw->formatSetTextWrap(header);
    text = make(false, true);
    lxw->formatSetTextWrap(text);
    centred = centre(make(false, true));
    tableFigure = asFigure(make(false, true));
    section = filled(make(true, true), SectionFill);
    sumText = filled(make(true, true), SumFill);
    lxw->formatSetTextWrap(sumText);
    sumCentred = centre(filled(make(true, true), SumFill));
    sumFigure = asFigure(filled(make(true, true), SumFill));
}
