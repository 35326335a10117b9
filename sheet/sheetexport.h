#pragma once

#include "sheetrow.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <optional>

// The 计算书 for a spreadsheet: an .xlsx workbook, a CSV file or text for the
// clipboard. Every form carries the 计算式 in its spreadsheet notation, as text.
class SheetExport
{
public:
    enum class Format
    {
        Xlsx,
        Csv
    };

    SheetExport() = delete;

    // By the file name's extension, in any case; nothing for another one.
    static std::optional<Format> formatForPath(const QString &path);

    // UTF-8 with a byte-order mark, quoted as RFC 4180 says, CRLF line ends.
    static QByteArray csv(const QVector<SheetRow> &rows);
    // A header line, then one line per row, tab-separated, each ended by "\n".
    static QString tabSeparated(const QVector<SheetRow> &rows);

    // Writes a temporary file beside the target and renames it into place, so
    // the target is either the old file or the complete new one.
    static bool write(const QVector<SheetRow> &rows, const QString &path, Format format,
                      QString *error);

private:
    static bool writeCsv(const QVector<SheetRow> &rows, const QString &path, QString *error);
    static bool writeXlsx(const QVector<SheetRow> &rows, const QString &path, QString *error);
};
