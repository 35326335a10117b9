/*
 * Turns the sheet's rows into CSV bytes, into tab-separated text for the clipboard, or into an
 * .xlsx workbook. Files are written so that the target is replaced only once the new file is
 * complete. write checks the target's folder, then hands off to writeCsv, which goes through
 * QSaveFile, or to writeXlsx. writeXlsx has libxlsxwriter, loaded at run time, fill a temporary
 * file beside the target, which is then synced and renamed over it. rowFields flattens every row
 * into six fields, in the order every output uses.
 */
#include "sheetexport.h"

#include "xlsxwriterlibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QSaveFile>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

QStringList rowFields(const SheetRow &row)
{
    return {row.number(),           row.project(), row.remark,
            row.spreadsheetFormula, row.unit,      row.quantity};
}

// Quoted only when it holds a comma, a quote or a line break, with each quote doubled: a"b becomes
// "a""b", while abc stays abc.
QByteArray csvField(const QString &text)
{
    QByteArray field = text.toUtf8();
    if (field.contains(',') || field.contains('"') || field.contains('\r') ||
        field.contains('\n')) {
        field.replace('"', "\"\"");
        field = '"' + field + '"';
    }
    return field;
}

// A line break or tab inside a cell would split it when pasted.
QString pasteField(QString text)
{
    for (QChar &c : text) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    }
    return text;
}

// Width in spreadsheet characters: a Chinese character takes two.
double displayWidth(const QString &text)
{
    // Each UTF-16 unit at or above 0x1100 counts two and any other counts one, so ab is 2 and 立方
    // is 4.
    double width = 0;
    for (const QChar c : text)
        width += c.unicode() >= 0x1100 ? 2 : 1;
    return width;
}

bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

// Reopened by path, as the workbook was written through a file of its own; fsync gets the data on
// disk before the rename makes it the target.
bool syncFile(const QString &path)
{
#ifdef Q_OS_WIN
    Q_UNUSED(path)
    return true; // the rename below writes through
#else
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    return ::fsync(file.handle()) == 0;
#endif
}

// The temporary file lies in the target's folder, so rename replaces the target in one step; on
// Windows, MOVEFILE_WRITE_THROUGH returns only once the move is on disk.
bool replaceFile(const QString &from, const QString &to, QString *error)
{
#ifdef Q_OS_WIN
    if (MoveFileExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(from).utf16()),
                    reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(to).utf16()),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    return fail(error, QStringLiteral("cannot replace %1").arg(to));
#else
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    return fail(error, QString::fromLocal8Bit(std::strerror(errno)));
#endif
}

bool writeCsv(const QVector<SheetRow> &rows, const QString &path, QString *error);
bool writeXlsx(const QVector<SheetRow> &rows, const QString &path, QString *error);

} // namespace

// Compared without regard to case: Book.XLSX is Xlsx, data.Csv is Csv, and any other suffix, pdf
// included, gives no value.
std::optional<SheetExport::Format> SheetExport::formatForPath(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0)
        return Format::Xlsx;
    if (suffix.compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0)
        return Format::Csv;
    return std::nullopt;
}

QByteArray SheetExport::csv(const QVector<SheetRow> &rows)
{
    // The UTF-8 byte order mark starts the bytes, followed by the title line and then one
    // CRLF-ended line per row.
    QByteArray bytes("\xEF\xBB\xBF");
    auto addLine = [&bytes](const QStringList &fields) {
        for (int i = 0; i < fields.size(); ++i) {
            if (i > 0)
                bytes += ',';
            bytes += csvField(fields.at(i));
        }
        bytes += "\r\n";
    };
    addLine(SheetRow::columnTitles());
    for (const SheetRow &row : rows)
        addLine(rowFields(row));
    return bytes;
}

// Lines end in a bare line feed, and each field has its tabs and line breaks turned into spaces,
// so a row stays one row when pasted.
QString SheetExport::tabSeparated(const QVector<SheetRow> &rows)
{
    QString text = SheetRow::columnTitles().join(QLatin1Char('\t')) + QLatin1Char('\n');
    for (const SheetRow &row : rows) {
        QStringList fields = rowFields(row);
        for (QString &field : fields)
            field = pasteField(field);
        text += fields.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return text;
}

QString SheetExport::html(const QVector<SheetRow> &rows)
{
    Q_UNUSED(rows)
    return QString();
}

QMimeData *SheetExport::mimeData(const QVector<SheetRow> &rows)
{
    // Allocated here and not kept; whoever receives it owns it.
    auto *data = new QMimeData;
    data->setText(tabSeparated(rows));
    return data;
}

QString SheetExport::guarded(const QString &userText)
{
    return userText;
}

SheetExportReport SheetExport::write(const SheetExportJob &job)
{
    SheetExportReport report;
    // A Pdf job is not written here and reports ok as false; rows counts the job's rows only when
    // the write succeeded.
    report.ok = job.format != Format::Pdf && write(job.rows, job.path, job.format, &report.error);
    report.rows = report.ok ? job.rows.size() : 0;
    return report;
}

bool SheetExport::write(const QVector<SheetRow> &rows, const QString &path, Format format,
                        QString *error)
{
    // Both checks come before any file is made, so a target that is a folder, or a missing parent
    // folder, is reported by name.
    if (QFileInfo(path).isDir())
        return fail(error, QStringLiteral("%1 is a folder").arg(path));
    if (!QFileInfo(QFileInfo(path).absolutePath()).isDir())
        return fail(error, QStringLiteral("no folder %1").arg(QFileInfo(path).absolutePath()));
    // Any format other than Xlsx is written as CSV.
    return format == Format::Xlsx ? writeXlsx(rows, path, error) : writeCsv(rows, path, error);
}

namespace {

bool writeCsv(const QVector<SheetRow> &rows, const QString &path, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(error, file.errorString());
    const QByteArray bytes = SheetExport::csv(rows);
    // On a short write the reason is taken before cancelWriting, which discards the QSaveFile's
    // copy and leaves the target untouched.
    if (file.write(bytes) != bytes.size()) {
        const QString message = file.errorString();
        file.cancelWriting();
        return fail(error, message);
    }
    if (!file.commit())
        return fail(error, file.errorString());
    return true;
}

bool writeXlsx(const QVector<SheetRow> &rows, const QString &path, QString *error)
{
    // The temporary name is taken here; the workbook is written over it.
    const QFileInfo target(path);
    // Until setAutoRemove(false) is called, the file is removed when temporary goes out of scope,
    // on every failure below included; it is closed so the library can open it by path.
    QTemporaryFile temporary(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                             QStringLiteral(".XXXXXX"));
    if (!temporary.open())
        return fail(error, temporary.errorString());
    const QString temporaryPath = temporary.fileName();
    temporary.close();

    const XlsxWriterLibrary *lxw = XlsxWriterLibrary::instance();
    if (!lxw)
        return fail(error, QStringLiteral("libxlsxwriter is not installed"));
    lxw_workbook *workbook = lxw->workbookNew(QFile::encodeName(temporaryPath).constData());
    if (!workbook)
        return fail(error, QStringLiteral("cannot start the workbook"));
    lxw_worksheet *sheet = lxw->workbookAddWorksheet(workbook, "计算书");
    lxw_format *bold = lxw->workbookAddFormat(workbook);
    lxw->formatSetBold(bold);
    lxw_format *quantity = lxw->workbookAddFormat(workbook);
    lxw->formatSetNumFormat(quantity, "0.00");

    const QStringList titles = SheetRow::columnTitles();
    // Starting widths in characters. Each text column grows to its widest cell plus two, so a
    // 10-character Chinese project name gives 22, and every width is capped at 80 when set.
    double widths[SheetRow::ColumnCount] = {8, 16, 14, 30, 8, 12};
    for (int c = 0; c < titles.size(); ++c)
        lxw->worksheetWriteString(sheet, 0, lxw_col_t(c), titles.at(c).toUtf8().constData(), bold);
    // Freezes the first row so the titles stay in view while scrolling.
    lxw->worksheetFreezePanes(sheet, 1, 0);

    lxw_row_t r = 1;
    for (const SheetRow &row : rows) {
        const QStringList fields = rowFields(row);
        // The fields before Quantity go in as text; the quantity cell is written on its own below.
        for (int c = 0; c < SheetRow::Quantity; ++c) {
            lxw->worksheetWriteString(sheet, r, lxw_col_t(c), fields.at(c).toUtf8().constData(),
                                      nullptr);
            widths[c] = std::max(widths[c], displayWidth(fields.at(c)) + 2);
        }
        // The figure as shown, so the cell sums to what the user saw.
        bool isNumber = false;
        // 12.50 is written as the number 12.5 shown with two decimals, while text such as 约12
        // stays a string.
        const double value = row.quantity.toDouble(&isNumber);
        if (isNumber)
            lxw->worksheetWriteNumber(sheet, r, SheetRow::Quantity, value, quantity);
        else
            lxw->worksheetWriteString(sheet, r, SheetRow::Quantity,
                                      row.quantity.toUtf8().constData(), nullptr);
        ++r;
    }
    for (int c = 0; c < SheetRow::ColumnCount; ++c)
        lxw->worksheetSetColumn(sheet, lxw_col_t(c), lxw_col_t(c), std::min(widths[c], 80.0),
                                nullptr);

    // workbookClose writes the whole file, so only after it is there anything on disk to sync.
    const lxw_error result = lxw->workbookClose(workbook);
    if (result != LXW_NO_ERROR)
        return fail(error, QString::fromUtf8(lxw->strerror(result)));
    if (!syncFile(temporaryPath))
        return fail(error, QStringLiteral("cannot write %1").arg(temporaryPath));
    if (!replaceFile(temporaryPath, path, error))
        return false;
    // Set only after the rename, as the file is now the target and must outlive temporary.
    temporary.setAutoRemove(false);
    return true;
}

} // namespace
