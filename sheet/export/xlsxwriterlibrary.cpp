/*
 * Loads libxlsxwriter at run time and fills the function pointers from the symbols it exports.
 * instance() loads on its first call only; every later call returns that same object, or null if
 * that first load failed, and a failed load is never retried. The workbook code reaches the
 * library only through these pointers, so a missing library or symbol shows up as a null instance
 * when a workbook is written.
 */
#include "sheet/export/xlsxwriterlibrary.h"

#include "sheet/output/librarysymbols.h"

const XlsxWriterLibrary *XlsxWriterLibrary::instance()
{
    // Function-local statics are set up once even when threads call at the same time, so the
    // library is loaded by one call and the others wait for it.
    static XlsxWriterLibrary library;
    // Fixed by the first call: after a failure, every later call returns null without trying to
    // load again.
    static const bool loaded = library.load();
    return loaded ? &library : nullptr;
}

// True only when a file opens and every listed symbol resolves. The && chain stops at the first
// missing symbol and leaves the pointers after it null, but instance() then hands out nothing.
bool XlsxWriterLibrary::load()
{
    // The file the build linked against names the version this code was
    // compiled for; the plain name is the fallback where that is not installed.
    QLibrary library(QStringLiteral(XLSXWRITER_LIBRARY_NAME));
    if (!library.load()) {
        // QLibrary adds the platform's prefix and suffix to the plain name, so "xlsxwriter" finds
        // libxlsxwriter.so or xlsxwriter.dll under any version.
        library.setFileName(QStringLiteral("xlsxwriter"));
        if (!library.load())
            return false;
    }
    // Stays loaded for the rest of the process: QLibrary never unloads by itself.
    return resolveSymbol(library, "workbook_new_opt", workbookNewOpt) &&
           resolveSymbol(library, "workbook_set_properties", workbookSetProperties) &&
           resolveSymbol(library, "workbook_add_worksheet", workbookAddWorksheet) &&
           resolveSymbol(library, "workbook_add_format", workbookAddFormat) &&
           resolveSymbol(library, "workbook_close", workbookClose) &&
           resolveSymbol(library, "format_set_bold", formatSetBold) &&
           resolveSymbol(library, "format_set_num_format", formatSetNumFormat) &&
           resolveSymbol(library, "format_set_font_size", formatSetFontSize) &&
           resolveSymbol(library, "format_set_border", formatSetBorder) &&
           resolveSymbol(library, "format_set_text_wrap", formatSetTextWrap) &&
           resolveSymbol(library, "format_set_align", formatSetAlign) &&
           resolveSymbol(library, "format_set_bg_color", formatSetBgColor) &&
           resolveSymbol(library, "worksheet_write_string", worksheetWriteString) &&
           resolveSymbol(library, "worksheet_write_number", worksheetWriteNumber) &&
           resolveSymbol(library, "worksheet_write_formula_num", worksheetWriteFormulaNum) &&
           resolveSymbol(library, "worksheet_write_blank", worksheetWriteBlank) &&
           resolveSymbol(library, "worksheet_set_landscape", worksheetSetLandscape) &&
           resolveSymbol(library, "worksheet_set_paper", worksheetSetPaper) &&
           resolveSymbol(library, "worksheet_set_margins", worksheetSetMargins) &&
           resolveSymbol(library, "worksheet_set_footer", worksheetSetFooter) &&
           resolveSymbol(library, "worksheet_repeat_rows", worksheetRepeatRows) &&
           resolveSymbol(library, "worksheet_fit_to_pages", worksheetFitToPages) &&
           resolveSymbol(library, "worksheet_freeze_panes", worksheetFreezePanes) &&
           resolveSymbol(library, "worksheet_set_column", worksheetSetColumn) &&
           resolveSymbol(library, "worksheet_set_column_opt", worksheetSetColumnOpt) &&
           resolveSymbol(library, "worksheet_set_row", worksheetSetRow) &&
           resolveSymbol(library, "lxw_strerror", strerror);
}
