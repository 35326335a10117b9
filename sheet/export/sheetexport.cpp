#include "sheet/export/sheetexport.h"

#include "sheet/document/sheetdocument.h"
#include "sheet/export/sheetrowfeed.h"
#include "sheet/export/sheetworkbook.h"
#include "sheet/model/sheettext.h"
#include "sheet/output/sheetexportfile.h"
#include "sheet/output/sheetexportprogress.h"

#include <QFileInfo>
#include <QMimeData>

namespace {

// Cleaned of what no file carries: an older 计算书 may hold a control
// character, which would land in the spreadsheet as a stray glyph or break
// the HTML.
QStringList rowFields(const SheetRow &row)
{
    return {row.number(),
            SheetText::cleaned(row.project()),
            SheetText::cleaned(row.remark),
            SheetText::cleaned(row.spreadsheetFormula),
            SheetText::cleaned(row.unit),
            row.quantity};
}

bool startsLikeFormula(const QString &text)
{
    if (text.isEmpty())
        return false;
    switch (text.at(0).unicode()) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
        return true;
    }
    return false;
}

// Digits with only the signs of numbers, dates and times around them, in ASCII
// or full width: "0012", "1E5", "1/2", "3-4", "12:30", "50%", "(5)", "3月4日".
// Brackets count only around the whole, as in "(5)": "2(1)" stays text. A
// scan, not a pattern: it runs on every cell of a large export.
bool readsAsValue(const QString &text)
{
    static const QString signs = QStringLiteral(".,:/%$¥€£eE+-年月日时分秒点号．，：／％－＋");
    int first = 0;
    int last = text.size() - 1;
    while (first <= last && text.at(first).isSpace())
        ++first;
    while (last >= first && text.at(last).isSpace())
        --last;
    const QStringRef trimmed = text.midRef(first, last - first + 1);
    if (trimmed.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
        trimmed.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return true;
    bool digit = false;
    for (int i = first; i <= last; ++i) {
        const QChar c = text.at(i);
        const bool opening = c == QLatin1Char('(') || c == QChar(0xFF08);
        const bool closing = c == QLatin1Char(')') || c == QChar(0xFF09);
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
            (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19)) {
            digit = true;
        } else if (opening || closing) {
            if ((opening && i != first) || (closing && i != last))
                return false;
        } else if (!c.isSpace() && !signs.contains(c)) {
            return false;
        }
    }
    return digit;
}

enum class Separator
{
    Comma, // CSV: a comma or a semicolon in a field quotes it too
    Tab    // the clipboard's text
};

// Quoted as a spreadsheet quotes when it copies: the whole field, its quotes doubled.
QString quotedIfNeeded(const QString &text, Separator separator)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '"' || u == '\t' || u == '\r' || u == '\n' ||
            (separator == Separator::Comma && (u == ',' || u == ';'))) {
            QString quoted = text;
            quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            return QLatin1Char('"') + quoted + QLatin1Char('"');
        }
    }
    return text;
}

// Every text column is guarded, not only the remark: a 计算式 or a title that
// happened to look like a number would otherwise land as one.
QString textLine(const QStringList &fields, Separator separator, bool lastIsNumber)
{
    QString line;
    for (int i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += separator == Separator::Comma ? QLatin1Char(',') : QLatin1Char('\t');
        const bool number = lastIsNumber && i == fields.size() - 1;
        line +=
            number ? fields.at(i) : quotedIfNeeded(SheetExport::guarded(fields.at(i)), separator);
    }
    return line;
}

QByteArray csvLine(const QStringList &fields, bool lastIsNumber)
{
    return (textLine(fields, Separator::Comma, lastIsNumber) + QStringLiteral("\r\n")).toUtf8();
}

// Whether a character may stand in a text that readsAsValue() takes for a
// value; the first that may not settles that it is none.
bool mayReadAsValue(QChar c)
{
    const char16_t u = c.unicode();
    if ((u >= '0' && u <= '9') || (u >= 0xFF10 && u <= 0xFF19) || u == '(' || u == ')' ||
        u == 0xFF08 || u == 0xFF09 || c.isSpace())
        return true;
    static const QString signs = QStringLiteral(".,:/%$¥€£eE+-年月日时分秒点号．，：／％－＋");
    return signs.contains(c);
}

// A CSV field that needs no cleaning, guard or quotes, as nearly every cell
// of a large export is, found in one scan. False sends a text the long way,
// which decides exactly; this only ever says true of a text the long way
// would leave as it is.
bool plainCsvField(const QString &text)
{
    if (text.isEmpty())
        return true;
    if (startsLikeFormula(text))
        return false;
    bool maybeValue = true;
    int shown = 0; // characters other than blanks: "true" and "false" read as values
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == '"' || u == ',' || u == ';' || c.isSurrogate() || u == 0xFFFE ||
            u == 0xFFFF)
            return false;
        if (maybeValue && !mayReadAsValue(c))
            maybeValue = false;
        if (!c.isSpace())
            ++shown;
    }
    return !maybeValue && shown != 4 && shown != 5;
}

void appendCsvField(QString &text, const QString &value)
{
    text += plainCsvField(value) ? value : SheetExport::csvField(value);
    text += QLatin1Char(',');
}

// The row's CSV line appended to text: the fields of rowFields(), the last
// a number, without a list or a line of their own, as a large export writes
// hundreds of thousands of them.
void appendCsvLine(QString &text, const SheetRow &row)
{
    // The 序号 "12(3)" never needs a guard, quotes or cleaning.
    text += QString::number(row.itemNumber);
    text += QLatin1Char('(');
    text += QString::number(row.resultNumber);
    text += QLatin1String("),");
    appendCsvField(text, row.project());
    appendCsvField(text, row.remark);
    appendCsvField(text, row.spreadsheetFormula);
    appendCsvField(text, row.unit);
    text += row.quantity;
    text += QLatin1String("\r\n");
}

const QByteArray CsvStart("\xEF\xBB\xBF");

QString htmlText(const QString &text)
{
    QString escaped = text.toHtmlEscaped();
    escaped.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    escaped.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return escaped.replace(QLatin1Char('\n'),
                           QStringLiteral("<br style=\"mso-data-placement:same-cell\">"));
}

// Marked as text for both kinds of spreadsheet: the attribute one reads and
// the style the other reads, so that "0012" or "=1+1" lands as typed.
QString htmlTextCell(const QString &text, const char *tag = "td")
{
    return QStringLiteral("<%1 class=\"t\" x:str sdnum=\"1033;0;@\">%2</%1>")
        .arg(QLatin1String(tag), htmlText(text));
}

QString htmlNumberCell(const QString &shown)
{
    bool isNumber = false;
    const double value = shown.toDouble(&isNumber);
    if (!isNumber)
        return htmlTextCell(shown);
    const QString plain = QString::number(value, 'g', 17);
    return QStringLiteral("<td class=\"n\" x:num=\"%1\" sdval=\"%1\" sdnum=\"1033;0;0.00\">%2</td>")
        .arg(plain, htmlText(shown));
}

SheetExportReport writeCsv(const SheetExportJob &job)
{
    SheetExportReport report;
    SheetExportFile file(job.path);
    if (!file.open(&report.error))
        return report;
    SheetRowFeed feed(job, SheetRowFeed::Totals::None);
    SheetExportProgress progress(job.progress, feed.total());
    QFile &out = file.file();
    // Written a slice at a time: a large sheet never sits in memory whole.
    bool written = out.write(CsvStart) == CsvStart.size();
    const QByteArray header = csvLine(SheetRow::columnTitles(), false);
    written = written && out.write(header) == header.size();
    // A slice's lines are encoded and written at once.
    QString text;
    for (const QVector<SheetRow> *slice = &feed.next(); written && !slice->isEmpty();
         slice = &feed.next()) {
        text.clear();
        for (const SheetRow &row : *slice) {
            appendCsvLine(text, row);
            if (!progress.advance())
                return progress.cancelled();
        }
        const QByteArray bytes = text.toUtf8();
        written = out.write(bytes) == bytes.size();
    }
    if (!written) {
        report.error = out.errorString();
        return report;
    }
    report.error = feed.failure();
    if (!report.error.isEmpty() || !file.commit(&report.error))
        return report;
    report.ok = true;
    report.rows = int(feed.given());
    return report;
}

SheetExportReport writePdf(const SheetExportJob &job)
{
    SheetExportReport report;
    SheetExportJob whole = job;
    whole.rows = SheetRowFeed::all(job);
    whole.nextRows = nullptr;
    report.error = SheetRowFeed::failure(job);
    if (!report.error.isEmpty())
        return report;
    SheetDocument document(whole);
    report.ok = document.writePdf(job.path, &report.error);
    report.warnings = document.warnings();
    report.rows = report.ok ? whole.rows.size() : 0;
    return report;
}

} // namespace

std::optional<SheetExport::Format> SheetExport::formatForPath(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0)
        return Format::Xlsx;
    if (suffix.compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0)
        return Format::Csv;
    if (suffix.compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0)
        return Format::Pdf;
    return std::nullopt;
}

QString SheetExport::csvField(const QString &text)
{
    return quotedIfNeeded(guarded(SheetText::cleaned(text)), Separator::Comma);
}

QString SheetExport::guarded(const QString &userText)
{
    if (startsLikeFormula(userText) || readsAsValue(userText))
        return QLatin1Char('\'') + userText;
    return userText;
}

QByteArray SheetExport::csv(const QVector<SheetRow> &rows)
{
    QString text;
    for (const SheetRow &row : rows)
        appendCsvLine(text, row);
    return CsvStart + csvLine(SheetRow::columnTitles(), false) + text.toUtf8();
}

QString SheetExport::tabSeparated(const QVector<SheetRow> &rows)
{
    QString text = textLine(SheetRow::columnTitles(), Separator::Tab, false) + QLatin1Char('\n');
    for (const SheetRow &row : rows)
        text += textLine(rowFields(row), Separator::Tab, true) + QLatin1Char('\n');
    return text;
}

QString SheetExport::html(const QVector<SheetRow> &rows)
{
    QString text = QStringLiteral(
        "<html xmlns:x=\"urn:schemas-microsoft-com:office:excel\"><head>"
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
        "<style>.t{mso-number-format:\"\\@\";} .n{mso-number-format:\"0\\.00\";}</style>"
        "</head><body><table>\n<tr>");
    for (const QString &title : SheetRow::columnTitles())
        text += htmlTextCell(title, "th");
    text += QStringLiteral("</tr>\n");
    for (const SheetRow &row : rows) {
        const QStringList fields = rowFields(row);
        text += QStringLiteral("<tr>");
        for (int c = 0; c < SheetRow::Quantity; ++c)
            text += htmlTextCell(fields.at(c));
        text += htmlNumberCell(fields.at(SheetRow::Quantity)) + QStringLiteral("</tr>\n");
    }
    return text + QStringLiteral("</table></body></html>\n");
}

QMimeData *SheetExport::mimeData(const QVector<SheetRow> &rows)
{
    auto *data = new QMimeData;
    data->setText(tabSeparated(rows));
    data->setHtml(html(rows));
    return data;
}

SheetExportReport SheetExport::write(const SheetExportJob &job)
{
    switch (job.format) {
    case Format::Xlsx:
        return SheetWorkbook(job).write();
    case Format::Csv:
        return writeCsv(job);
    case Format::Pdf:
        return writePdf(job);
    }
    return {};
}

bool SheetExport::write(const QVector<SheetRow> &rows, const QString &path, Format format,
                        QString *error)
{
    SheetExportJob job;
    job.rows = rows;
    job.path = path;
    job.format = format;
    const SheetExportReport report = write(job);
    if (error)
        *error = report.error;
    return report.ok;
}
