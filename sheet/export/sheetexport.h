#pragma once

#include "sheet/model/sheetexportjob.h"
#include "sheet/model/sheetrow.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>

class QMimeData;

// The 计算书 for a spreadsheet: an .xlsx workbook, a CSV file, a PDF document
// or text for the clipboard. Every form carries the 计算式 in its spreadsheet
// notation, as text, and no text a user typed can become a formula there.
class SheetExport
{
public:
    using Format = SheetExportFormat;

    SheetExport() = delete;

    // By the file name's extension, in any case; nothing for another one.
    static std::optional<Format> formatForPath(const QString &path);

    // UTF-8 with a byte-order mark, quoted as RFC 4180 says, CRLF line ends.
    static QByteArray csv(const QVector<SheetRow> &rows);
    // A header line, then one line per row, tab-separated, each ended by "\n".
    static QString tabSeparated(const QVector<SheetRow> &rows);
    // The same rows as an HTML table, its text cells marked as text.
    static QString html(const QVector<SheetRow> &rows);
    // text/plain and text/html, for the clipboard; the caller owns it.
    static QMimeData *mimeData(const QVector<SheetRow> &rows);
    // A user's text as a spreadsheet keeps it as text: one leading apostrophe
    // before a text that a spreadsheet would take for a formula.
    static QString guarded(const QString &userText);
    // A text column's CSV field: cleaned, guarded and quoted where needed.
    static QString csvField(const QString &text);

    // Writes a temporary file beside the target and renames it into place, so
    // the target is either the old file or the complete new one.
    static SheetExportReport write(const SheetExportJob &job);
    static bool write(const QVector<SheetRow> &rows, const QString &path, Format format,
                      QString *error);
};
