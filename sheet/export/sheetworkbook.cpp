#include "sheet/export/sheetworkbook.h"

#include "sheet/document/sheetlinemaker.h"
#include "sheet/document/sheetprintcontent.h"
#include "sheet/export/sheetrowfeed.h"
#include "sheet/export/sheetworkbookformulas.h"
#include "sheet/export/xlsxwriterlibrary.h"
#include "sheet/model/sheetsummary.h"
#include "sheet/model/sheettext.h"
#include "sheet/output/sheetexportfile.h"
#include "sheet/output/sheetexportprogress.h"

#include <QFile>
#include <QHash>
#include <QPair>

#include <algorithm>
#include <cerrno>
#include <cmath>

namespace {

const char TotalsName[] = "汇总";
const char GrandTotalWord[] = "合计";
// Widths in spreadsheet characters: the most a column of words takes before
// it wraps, and the 部位/备注's when it is empty.
constexpr double ProjectWidth = 36;
constexpr double RemarkWidth = 24;
constexpr double FormulaWidth = 60;
// The share of a column's width a text is counted to fill: rather a line
// too many than a line cut, as a wider face stands in where the workbook's
// is missing.
constexpr double FaceMargin = 0.85;
// A row's height per line of text, in points; the most a row can have.
constexpr double LineHeight = 15;
constexpr double TallestRow = 409;
// A4 landscape, margins in inches.
constexpr uint8_t A4Paper = 9;
constexpr double SideMargin = 0.4;
constexpr double EndMargin = 0.6;

// Width in spreadsheet characters (a digit's width): a Chinese character
// takes two, a point, a comma, a bracket or a blank about half.
double displayWidth(const QString &text)
{
    static const QString narrow = QStringLiteral(".,:;()[] ²³");
    double width = 0;
    for (const QChar c : text)
        width += c.unicode() >= 0x1100 ? 2 : narrow.contains(c) ? 0.6 : 1;
    return width;
}

// The lines a wrapped text takes in a column this wide: a spreadsheet keeps
// the height a row is given, so the row is made as tall as its cells need.
int linesIn(const QString &text, double width)
{
    const double room = std::max(1.0, (width - 2) * FaceMargin);
    int lines = 0;
    for (const QString &paragraph : text.split(QLatin1Char('\n')))
        lines += std::max(1, int(std::ceil(displayWidth(paragraph) / room)));
    return lines;
}

QStringList totalsTitles()
{
    return {QStringLiteral("项目"), QStringLiteral("单位"), QStringLiteral("行数"),
            QStringLiteral("工程量合计")};
}

// The 汇总 as the workbook shows it: texts cleaned as the detail's are, and
// lines that cleaning made alike joined, as their rows are alike to a formula.
QVector<SheetTotal> writtenTotals(const QVector<SheetTotal> &totals)
{
    QVector<SheetTotal> written;
    QHash<QPair<QString, QString>, int> lines;
    for (SheetTotal total : totals) {
        total.project = SheetText::cleaned(total.project);
        total.unit = SheetText::cleaned(total.unit);
        const QPair<QString, QString> key(total.project, total.unit);
        const auto found = lines.constFind(key);
        if (found == lines.constEnd()) {
            lines.insert(key, written.size());
            written << total;
            continue;
        }
        written[*found].total += total.total;
        written[*found].rowCount += total.rowCount;
    }
    return written;
}

// The library's words for a failed file operation ("Zip generic error …")
// leave the reason to errno, which the failing call set: the disk being
// full or the folder closed is said as the system says it.
QString withCause(const QString &failure, int cause)
{
    if (cause == 0)
        return failure;
    return failure + QStringLiteral(": ") + qt_error_string(cause);
}

} // namespace

SheetWorkbook::SheetWorkbook(const SheetExportJob &job)
    : m_job(job), m_lxw(XlsxWriterLibrary::instance()), m_feed(job)
{
}

bool SheetWorkbook::check(int result)
{
    if (result != LXW_NO_ERROR && m_failure == LXW_NO_ERROR)
        m_failure = result;
    return m_failure == LXW_NO_ERROR;
}

QString SheetWorkbook::cutToCell(const SheetRow &row)
{
    if (row.remark.size() <= CellLimit)
        return row.remark;
    const QString cut = SheetText::cut(row.remark, CellLimit);
    m_report.warnings << QStringLiteral("序号 %1 的部位/备注有 %2 个字符，超过单元格上限 %3，"
                                        "工作簿中只有前 %4 个 (the remark of row %1 is cut "
                                        "to the cell limit)")
                             .arg(row.number())
                             .arg(row.remark.size())
                             .arg(CellLimit)
                             .arg(cut.size());
    return cut;
}

// Printed as it is handed in: A4, landscape where the table is wide, the
// table one page wide, its header on every page and the page numbers in the
// footer.
void SheetWorkbook::setUpPage(lxw_worksheet *sheet, bool wide, quint32 headerRow)
{
    if (wide)
        m_lxw->worksheetSetLandscape(sheet);
    m_lxw->worksheetSetPaper(sheet, A4Paper);
    m_lxw->worksheetSetMargins(sheet, SideMargin, SideMargin, EndMargin, EndMargin);
    m_lxw->worksheetFitToPages(sheet, 1, 0);
    check(m_lxw->worksheetRepeatRows(sheet, headerRow, headerRow));
    check(m_lxw->worksheetSetFooter(sheet, "&C第 &P 页 共 &N 页"));
}

// The project and the signature block above the table.
void SheetWorkbook::writeHeading(lxw_worksheet *sheet)
{
    const QStringList names = m_job.signature.nameLines();
    const auto write = [this, sheet](lxw_row_t r, lxw_col_t c, const QString &text,
                                     lxw_format *format) {
        check(m_lxw->worksheetWriteString(sheet, r, c,
                                          SheetText::cleaned(text).toUtf8().constData(), format));
    };
    write(0, 0, SheetPrintContent::titleOf(m_job.projectName), m_look->title);
    write(1, 0, m_job.signature.organisationLine(), nullptr);
    write(1, SheetRow::Formula, names.at(2), nullptr);
    write(2, 0, names.at(0), nullptr);
    write(2, SheetRow::Formula, names.at(1), nullptr);
}

// Widths from the texts of the first slice, the columns of words no wider
// than they may be: the rows are written a slice at a time, each as tall as
// its wrapped texts need in the widths set here.
void SheetWorkbook::fitColumns(lxw_worksheet *sheet, const QVector<SheetRow> &first)
{
    const double least[SheetRow::ColumnCount] = {8, 16, 10, 30, 6, 12};
    const double most[SheetRow::ColumnCount] = {16,           ProjectWidth, RemarkWidth,
                                                FormulaWidth, 12,           20};
    std::copy(std::begin(least), std::end(least), std::begin(m_widths));
    for (const SheetRow &row : first) {
        const QStringList texts = cellTexts(row, false);
        for (int c = 0; c < texts.size(); ++c) {
            for (const QString &paragraph : texts.at(c).split(QLatin1Char('\n')))
                m_widths[c] = std::max(m_widths[c], displayWidth(paragraph) / FaceMargin + 2);
        }
    }
    for (int c = 0; c < SheetRow::ColumnCount; ++c) {
        m_widths[c] = std::min(m_widths[c], most[c]);
        check(m_lxw->worksheetSetColumn(sheet, lxw_col_t(c), lxw_col_t(c), m_widths[c], nullptr));
    }
    static_assert(SheetRow::ColumnCount == SheetWorkbookFormulas::CountedColumn - 'A',
                  "the counted column stands just right of the table");
    lxw_row_col_options hidden = {};
    hidden.hidden = LXW_TRUE;
    check(m_lxw->worksheetSetColumnOpt(sheet, SheetRow::ColumnCount, SheetRow::ColumnCount,
                                       LXW_DEF_COL_WIDTH, nullptr, &hidden));
}

// The texts of an item's row, 序号 to 单位, as its cells hold them; a
// remark longer than a cell is cut, and said so when written.
QStringList SheetWorkbook::cellTexts(const SheetRow &row, bool written)
{
    // The readable 计算式, as the PDF prints it; the cell's formula computes it.
    const QString readable = row.formula.isEmpty() ? row.spreadsheetFormula : row.formula;
    const QString remark = written ? cutToCell(row) : SheetText::cut(row.remark, CellLimit);
    return {row.number(), SheetText::cleaned(row.project()), SheetText::cleaned(remark),
            SheetText::cleaned(readable), SheetText::cleaned(row.unit)};
}

void SheetWorkbook::setHeight(lxw_worksheet *sheet, lxw_row_t r, const QStringList &texts)
{
    int lines = 1;
    for (int c = 0; c < texts.size(); ++c)
        lines = std::max(lines, linesIn(texts.at(c), m_widths[c]));
    if (lines > 1)
        check(m_lxw->worksheetSetRow(sheet, r, std::min(TallestRow, lines * LineHeight), nullptr));
}

bool SheetWorkbook::writeDetail(lxw_worksheet *sheet)
{
    setUpPage(sheet, true, HeaderRow);
    writeHeading(sheet);
    const QStringList titles = SheetRow::columnTitles();
    for (int c = 0; c < titles.size(); ++c)
        check(m_lxw->worksheetWriteString(sheet, HeaderRow, lxw_col_t(c),
                                          titles.at(c).toUtf8().constData(), m_look->header));
    // The 部位 lines and 小计 as the window shows them.
    SheetLineMaker lines;
    lines.setSections(m_job.sections, m_job.sectionLines);
    lines.setSubtotals(m_job.sectionLines);
    lines.restart();
    SheetExportProgress progress(m_job.progress, m_feed.total());
    lxw_row_t r = HeaderRow + 1;
    int lastItem = 0;
    const auto writeAll = [&](const QVector<SheetRow> &written) {
        for (const SheetRow &line : written) {
            writeLine(sheet, r++, line);
            if (m_failure != LXW_NO_ERROR)
                return false;
            if (!line.isHeader() && !progress.advance()) {
                m_cancelled = true;
                return false;
            }
        }
        return true;
    };
    const QVector<SheetRow> *slice = &m_feed.next();
    fitColumns(sheet, *slice);
    for (; !slice->isEmpty(); slice = &m_feed.next()) {
        if (!writeAll(lines.linesFor(*slice, lastItem)))
            return false;
        lastItem = slice->constLast().itemNumber;
    }
    if (!writeAll(lines.closingLines(lastItem)))
        return false;
    m_lastRow = std::max<lxw_row_t>(r - 1, HeaderRow + 1);
    writeGrandTotals(sheet, r);
    m_lxw->worksheetFreezePanes(sheet, HeaderRow + 1, 0);
    return m_failure == LXW_NO_ERROR;
}

void SheetWorkbook::writeLine(lxw_worksheet *sheet, lxw_row_t r, const SheetRow &line)
{
    const SheetWorkbookLook &look = *m_look;
    if (line.isSectionLine()) {
        check(m_lxw->worksheetWriteString(
            sheet, r, 0,
            (QStringLiteral("部位：") + SheetText::cleaned(line.caption)).toUtf8().constData(),
            look.section));
        for (int c = 1; c < SheetRow::ColumnCount; ++c)
            check(m_lxw->worksheetWriteBlank(sheet, r, lxw_col_t(c), look.section));
        return;
    }
    if (line.subtotal) {
        writeSum(sheet, r, SheetWorkbookFormulas::SubtotalWord, SheetText::cleaned(line.caption),
                 SheetText::cleaned(line.unit),
                 SheetWorkbookFormulas::subtotal(r, m_sectionFirst, m_sectionLast), line.value);
        return;
    }
    writeItem(sheet, r, line);
}

// A 小计 or 合计 line: its word, 项目 and 单位, and the formula of its sum
// with the sum cached.
void SheetWorkbook::writeSum(lxw_worksheet *sheet, lxw_row_t r, const char *word,
                             const QString &project, const QString &unit, const QByteArray &formula,
                             double sum)
{
    const SheetWorkbookLook &look = *m_look;
    setHeight(sheet, r, {QString(), project});
    check(m_lxw->worksheetWriteString(sheet, r, 0, word, look.sumCentred));
    check(m_lxw->worksheetWriteString(sheet, r, SheetRow::Project, project.toUtf8().constData(),
                                      look.sumText));
    check(m_lxw->worksheetWriteBlank(sheet, r, SheetRow::Remark, look.sumText));
    check(m_lxw->worksheetWriteBlank(sheet, r, SheetRow::Formula, look.sumText));
    check(m_lxw->worksheetWriteString(sheet, r, SheetRow::Unit, unit.toUtf8().constData(),
                                      look.sumCentred));
    check(m_lxw->worksheetWriteFormulaNum(sheet, r, SheetRow::Quantity, formula.constData(),
                                          look.sumFigure, sum));
}

// The 合计 under the table, per 项目 and 单位, where it adds what no 小计
// does: rows in no 部位, or in more than one. Its formula is a 小计's over the
// whole table, which passes the 小计 over (they count for nothing).
void SheetWorkbook::writeGrandTotals(lxw_worksheet *sheet, lxw_row_t r)
{
    if (m_job.sectionLines && m_sectionCount < 2)
        return;
    for (const SheetTotal &total : writtenTotals(m_feed.totals())) {
        writeSum(sheet, r, GrandTotalWord, total.project, total.unit,
                 SheetWorkbookFormulas::subtotal(r, HeaderRow + 1, m_lastRow), total.total);
        ++r;
    }
}

void SheetWorkbook::writeItem(lxw_worksheet *sheet, lxw_row_t r, const SheetRow &row)
{
    const SheetWorkbookLook &look = *m_look;
    if (row.sectionId != m_section) {
        m_section = row.sectionId;
        m_sectionFirst = r;
        ++m_sectionCount;
    }
    m_sectionLast = r;
    const QStringList texts = cellTexts(row, true);
    setHeight(sheet, r, texts);
    for (int c = 0; c < texts.size(); ++c) {
        // Written as strings: never read as formulas, whatever they start with.
        const bool centred = c == SheetRow::Number || c == SheetRow::Unit;
        check(m_lxw->worksheetWriteString(sheet, r, lxw_col_t(c), texts.at(c).toUtf8().constData(),
                                          centred ? look.centred : look.text));
    }
    check(m_lxw->worksheetWriteNumber(sheet, r, SheetRow::ColumnCount, row.totalled ? 1 : 0,
                                      nullptr));
    // The formula shows how the figure was reached; the full value is cached,
    // so a sum in the spreadsheet adds what the 汇总 adds.
    if (SheetWorkbookFormulas::isArithmetic(row.spreadsheetFormula)) {
        const QByteArray formula = '=' + row.spreadsheetFormula.toLatin1();
        check(m_lxw->worksheetWriteFormulaNum(sheet, r, SheetRow::Quantity, formula.constData(),
                                              look.tableFigure, row.value));
    } else {
        check(
            m_lxw->worksheetWriteNumber(sheet, r, SheetRow::Quantity, row.value, look.tableFigure));
    }
}

// Printed as the detail is: its title above a bordered table, A4 portrait
// (four columns fit), the header on every page, the page numbers below.
bool SheetWorkbook::writeTotals(lxw_worksheet *sheet)
{
    setUpPage(sheet, false, TotalsHeaderRow);
    const QString title = SheetText::cleaned(m_job.projectName) + QStringLiteral(" 工程量汇总表");
    check(m_lxw->worksheetWriteString(sheet, 0, 0, title.toUtf8().constData(), m_look->title));
    const QStringList titles = totalsTitles();
    double widths[] = {24, 8, 8, 14};
    for (int c = 0; c < titles.size(); ++c)
        check(m_lxw->worksheetWriteString(sheet, TotalsHeaderRow, lxw_col_t(c),
                                          titles.at(c).toUtf8().constData(), m_look->header));
    const lxw_row_t first = HeaderRow + 1;
    lxw_row_t r = TotalsHeaderRow + 1;
    for (const SheetTotal &total : writtenTotals(m_feed.totals())) {
        check(m_lxw->worksheetWriteString(sheet, r, 0, total.project.toUtf8().constData(),
                                          m_look->text));
        check(m_lxw->worksheetWriteString(sheet, r, 1, total.unit.toUtf8().constData(),
                                          m_look->centred));
        check(m_lxw->worksheetWriteFormulaNum(
            sheet, r, 2, SheetWorkbookFormulas::total(r, first, m_lastRow, false).constData(),
            m_look->centred, total.rowCount));
        check(m_lxw->worksheetWriteFormulaNum(
            sheet, r, 3, SheetWorkbookFormulas::total(r, first, m_lastRow, true).constData(),
            m_look->tableFigure, total.total));
        widths[0] = std::max(widths[0], std::min(ProjectWidth, displayWidth(total.project) + 2));
        ++r;
    }
    for (int c = 0; c < titles.size(); ++c)
        check(m_lxw->worksheetSetColumn(sheet, lxw_col_t(c), lxw_col_t(c), widths[c], nullptr));
    m_lxw->worksheetFreezePanes(sheet, TotalsHeaderRow + 1, 0);
    return m_failure == LXW_NO_ERROR;
}

SheetExportReport SheetWorkbook::write()
{
    if (!m_lxw) {
        m_report.error = QStringLiteral("libxlsxwriter is not installed");
        return m_report;
    }
    SheetExportFile file(m_job.path);
    if (!file.open(&m_report.error))
        return m_report;
    const QByteArray path = QFile::encodeName(file.temporaryPath());
    file.file().close();

    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    errno = 0;
    m_workbook = m_lxw->workbookNewOpt(path.constData(), &options);
    if (!m_workbook) {
        m_report.error = withCause(QStringLiteral("cannot start the workbook"), errno);
        return m_report;
    }
    const QByteArray title = SheetPrintContent::titleOf(m_job.projectName).toUtf8();
    lxw_doc_properties properties = {};
    properties.title = const_cast<char *>(title.constData());
    check(m_lxw->workbookSetProperties(m_workbook, &properties));
    m_look.reset(new SheetWorkbookLook(m_lxw, m_workbook));
    lxw_worksheet *detail =
        m_lxw->workbookAddWorksheet(m_workbook, SheetWorkbookFormulas::DetailSheet);
    lxw_worksheet *totals = m_lxw->workbookAddWorksheet(m_workbook, TotalsName);

    const bool written = detail && totals && writeDetail(detail) && writeTotals(totals);
    // Closed in any case: it frees the workbook and its temporary files.
    errno = 0;
    const lxw_error closed = m_lxw->workbookClose(m_workbook);
    const int cause = errno;
    if (m_cancelled)
        return SheetExportProgress::cancelled();
    if (!written || closed != LXW_NO_ERROR) {
        check(closed);
        m_report.error = withCause(QString::fromUtf8(m_lxw->strerror(lxw_error(m_failure))), cause);
        return m_report;
    }
    m_report.error = m_feed.failure();
    if (!m_report.error.isEmpty() || !file.commit(&m_report.error))
        return m_report;
    m_report.ok = true;
    m_report.rows = int(m_feed.given());
    return m_report;
}
