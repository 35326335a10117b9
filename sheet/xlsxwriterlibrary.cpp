/*
 * Loads the xlsxwriter shared library at run time and looks up each C function the writer calls,
 * keeping them as function pointers on one process-wide object. instance() is the way in: it loads
 * once, and hands out the object only when the library was found and every function resolved.
 * Otherwise it returns null, which callers take to mean there is no spreadsheet writer.
 */
#include "xlsxwriterlibrary.h"

#include <QLibrary>

namespace {

// Stores the symbol's address, cast to the pointer's own type, and reports whether it was found.
// This lets lookups be chained with &&, so the first missing name stops the rest.
template <class Function> bool resolve(QLibrary &library, const char *name, Function &function)
{
    function = reinterpret_cast<Function>(library.resolve(name));
    return function != nullptr;
}

} // namespace

const XlsxWriterLibrary *XlsxWriterLibrary::instance()
{
    // These are function-local statics, so load() runs on the first call only. Its result, a
    // failure included, is reused by every later call without another try.
    static XlsxWriterLibrary library;
    static const bool loaded = library.load();
    return loaded ? &library : nullptr;
}

bool XlsxWriterLibrary::load()
{
    // The file the build linked against names the version this code was
    // compiled for; the plain name is the fallback where that is not installed.
    QLibrary library(QStringLiteral(XLSXWRITER_LIBRARY_NAME));
    if (!library.load()) {
        // QLibrary adds the platform's prefix and suffix to a plain name, so this finds a file
        // such as libxlsxwriter.so or xlsxwriter.dll on the library search path.
        library.setFileName(QStringLiteral("xlsxwriter"));
        if (!library.load())
            return false;
    }
    // Stays loaded for the rest of the process: QLibrary never unloads by itself.
    return resolve(library, "workbook_new_opt", workbookNewOpt) &&
           resolve(library, "workbook_set_properties", workbookSetProperties) &&
           resolve(library, "workbook_add_worksheet", workbookAddWorksheet) &&
           resolve(library, "workbook_add_format", workbookAddFormat) &&
           resolve(library, "workbook_close", workbookClose) &&
           resolve(library, "format_set_bold", formatSetBold) &&
           resolve(library, "format_set_num_format", formatSetNumFormat) &&
           resolve(library, "format_set_font_size", formatSetFontSize) &&
           resolve(library, "format_set_border", formatSetBorder) &&
           resolve(library, "format_set_text_wrap", formatSetTextWrap) &&
           resolve(library, "format_set_align", formatSetAlign) &&
           resolve(library, "format_set_bg_color", formatSetBgColor) &&
           resolve(library, "worksheet_write_string", worksheetWriteString) &&
           resolve(library, "worksheet_write_number", worksheetWriteNumber) &&
           resolve(library, "worksheet_write_formula_num", worksheetWriteFormulaNum) &&
           resolve(library, "worksheet_write_blank", worksheetWriteBlank) &&
           resolve(library, "worksheet_set_landscape", worksheetSetLandscape) &&
           resolve(library, "worksheet_set_paper", worksheetSetPaper) &&
           resolve(library, "worksheet_set_margins", worksheetSetMargins) &&
           resolve(library, "worksheet_set_footer", worksheetSetFooter) &&
           resolve(library, "worksheet_repeat_rows", worksheetRepeatRows) &&
           resolve(library, "worksheet_fit_to_pages", worksheetFitToPages) &&
           resolve(library, "worksheet_freeze_panes", worksheetFreezePanes) &&
           resolve(library, "worksheet_set_column", worksheetSetColumn) &&
           resolve(library, "worksheet_set_row", worksheetSetRow) &&
           resolve(library, "lxw_strerror", strerror);
}
