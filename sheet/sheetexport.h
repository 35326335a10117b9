#pragma once

#include "sheetitem.h"
#include "sheetrow.h"
#include "sheetsignature.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>

class QMimeData;
struct SheetExportJob;
struct SheetExportReport;

// The 计算书 for a spreadsheet: an .xlsx workbook, a CSV file, a PDF document
// or text for the clipboard. Every form carries the 计算式 in its spreadsheet
// notation, as text, and no text a user typed can become a formula there.
class SheetExport
{
public:
    enum class Format
    {
        Xlsx,
        Csv,
        Pdf
    };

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

    // Writes a temporary file beside the target and renames it into place, so
    // the target is either the old file or the complete new one.
    static SheetExportReport write(const SheetExportJob &job);
    static bool write(const QVector<SheetRow> &rows, const QString &path, Format format,
                      QString *error);
};

struct SheetExportJob
{
    QVector<SheetRow> rows; // one project's rows
    QString projectName;    // "<工程名称>", for the PDF's title and the workbook
    SheetSignature signature;
    // The 部位 lines over their items and the 小计 under them, as the window
    // shows them: the project's 部位 in order.
    bool sectionLines = false;
    QVector<SheetSection> sections;
    bool summaryBySection = false; // the 汇总 per 部位, 项目 and 单位
    QString path;
    SheetExport::Format format = SheetExport::Format::Xlsx;
    // Called now and then; returning false cancels (the target is left untouched).
    std::function<bool(qint64 done, qint64 total)> progress;
    // Instead of rows, for a large sheet: the rows a slice at a time, an empty
    // slice at the end, so that they never all sit in memory (CSV and XLSX;
    // a PDF takes them all). rowCount is then their number, for progress.
    std::function<QVector<SheetRow>()> nextRows;
    qint64 rowCount = 0;
    // Asked after the last slice: why the slices ended early (a read error),
    // empty when every row was given. A file is never written from part.
    std::function<QString()> readFailure;
};

struct SheetExportReport
{
    bool ok = false;
    QString error;        // why it failed, for the user
    QStringList warnings; // what was written but not as it is in the 计算书
    int rows = 0;         // rows written
};
