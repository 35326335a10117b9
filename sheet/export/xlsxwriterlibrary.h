#pragma once

#include <xlsxwriter.h>

// libxlsxwriter, loaded the first time a workbook is written instead of with
// the program: it brings OpenSSL's libcrypto along, 1.4 MB resident and a few
// thousand relocations that the start-up has no use for. The declarations
// come from its header, so the calls are checked as if it were linked.
class XlsxWriterLibrary
{
public:
    // The loaded library, or null when it cannot be found or lacks a function.
    static const XlsxWriterLibrary *instance();

    decltype(&::workbook_new_opt) workbookNewOpt = nullptr;
    decltype(&::workbook_set_properties) workbookSetProperties = nullptr;
    decltype(&::workbook_add_worksheet) workbookAddWorksheet = nullptr;
    decltype(&::workbook_add_format) workbookAddFormat = nullptr;
    decltype(&::workbook_close) workbookClose = nullptr;
    decltype(&::format_set_bold) formatSetBold = nullptr;
    decltype(&::format_set_num_format) formatSetNumFormat = nullptr;
    decltype(&::format_set_font_size) formatSetFontSize = nullptr;
    decltype(&::format_set_border) formatSetBorder = nullptr;
    decltype(&::format_set_text_wrap) formatSetTextWrap = nullptr;
    decltype(&::format_set_align) formatSetAlign = nullptr;
    decltype(&::format_set_bg_color) formatSetBgColor = nullptr;
    decltype(&::worksheet_write_string) worksheetWriteString = nullptr;
    decltype(&::worksheet_write_number) worksheetWriteNumber = nullptr;
    decltype(&::worksheet_write_formula_num) worksheetWriteFormulaNum = nullptr;
    decltype(&::worksheet_write_blank) worksheetWriteBlank = nullptr;
    decltype(&::worksheet_set_landscape) worksheetSetLandscape = nullptr;
    decltype(&::worksheet_set_paper) worksheetSetPaper = nullptr;
    decltype(&::worksheet_set_margins) worksheetSetMargins = nullptr;
    decltype(&::worksheet_set_footer) worksheetSetFooter = nullptr;
    decltype(&::worksheet_repeat_rows) worksheetRepeatRows = nullptr;
    decltype(&::worksheet_fit_to_pages) worksheetFitToPages = nullptr;
    decltype(&::worksheet_freeze_panes) worksheetFreezePanes = nullptr;
    decltype(&::worksheet_set_column) worksheetSetColumn = nullptr;
    decltype(&::worksheet_set_column_opt) worksheetSetColumnOpt = nullptr;
    decltype(&::worksheet_set_row) worksheetSetRow = nullptr;
    decltype(&::lxw_strerror) strerror = nullptr;

private:
    XlsxWriterLibrary() = default;
    bool load();
};
