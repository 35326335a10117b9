/*
 * Writes the export as an xlsx workbook through the xlsxwriter library: a detail sheet filled row
 * by row from the feed's slices, then a totals sheet whose cells are formulas over those rows,
 * each with the feed's sum cached as its value. write() opens the export file, lets the library
 * write to its temporary path, writes detail before totals, always closes the workbook, and
 * commits the file only when nothing failed or was cancelled. check() keeps the first library
 * error, which later becomes the reported reason.
 */
#include "sheetworkbook.h"

#include "sheetexportfile.h"
#include "sheetexportprogress.h"
#include "sheetrowfeed.h"
#include "sheetsummary.h"
#include "sheettext.h"
#include "xlsxwriterlibrary.h"

#include <QFile>
#include <QHash>
#include <QPair>

#include <algorithm>
#include <cerrno>

namespace {

// DetailName is also quoted inside every totals formula, so renaming the sheet changes those
// references too.
const char DetailName[] = "计算书";
const char TotalsName[] = "汇总";

// Width in spreadsheet characters: a Chinese character takes two.
double displayWidth(const QString &text)
{
    double width = 0;
    for (const QChar c : text)
        width += c.unicode() >= 0x1100 ? 2 : 1;
    return width;
}

QStringList totalsTitles()
{
    return {QStringLiteral("项目"), QStringLiteral("单位"), QStringLiteral("行数"),
            QStringLiteral("工程量合计")};
}

// Exact matches over the rows written, not SUMIFS criteria: a criterion
// takes "*", "?" and "~" as wildcards and a leading "=", "<" or ">" as a
// comparison, and ignores case, so a 项目 such as "<5 桩" or "Ab" would add
// up other rows once a spreadsheet recalculates.
QByteArray totalFormula(lxw_row_t line, lxw_row_t detailRows, bool sum)
{
    // Detail rows start in row 2 below the titles, so 10 written rows give a last row of 11 and
    // ranges like $B$2:$B$11.
    const QByteArray last = QByteArray::number(detailRows + 1);
    const auto column = [&last](char letter) -> QByteArray {
        return QByteArray("'") + DetailName + "'!$" + letter + "$2:$" + letter + '$' + last;
    };
    const QByteArray n = QByteArray::number(line + 1);
    // The product of the two EXACT arrays is 1 where both project and unit match; alone SUMPRODUCT
    // counts those rows, and with column F it sums their values, e.g.
    // =SUMPRODUCT(EXACT('计算书'!$B$2:$B$11,$A2)*EXACT('计算书'!$E$2:$E$11,$B2),'计算书'!$F$2:$F$11).
    QByteArray formula =
        "=SUMPRODUCT(EXACT(" + column('B') + ",$A" + n + ")*EXACT(" + column('E') + ",$B" + n + ')';
    if (sum)
        formula += ',' + column('F');
    return formula + ')';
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
        // Two lines that cleaning made alike are merged, keeping the first one's place and adding
        // its sum and row count.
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
    // A zero errno means no cause was recorded, so only the library's words are given.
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
    // Only the first error is kept; once one is set every later call returns false, whatever it
    // returned itself.
    if (result != LXW_NO_ERROR && m_failure == LXW_NO_ERROR)
        m_failure = result;
    return m_failure == LXW_NO_ERROR;
}

QString SheetWorkbook::cutToCell(const SheetRow &row)
{
    // A remark within CellLimit is kept whole; a longer one is cut and a warning names the row and
    // both lengths.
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

bool SheetWorkbook::writeDetail(lxw_worksheet *sheet)
{
    const QStringList titles = SheetRow::columnTitles();
    // Starting widths, grown per text to its display width plus 2 and capped at 80 when the
    // columns are set.
    double widths[SheetRow::ColumnCount] = {8, 16, 14, 30, 8, 12};
    for (int c = 0; c < titles.size(); ++c)
        check(m_lxw->worksheetWriteString(sheet, 0, lxw_col_t(c), titles.at(c).toUtf8().constData(),
                                          m_bold));
    SheetExportProgress progress(m_job.progress, m_feed.total());
    lxw_row_t r = 1;
    // The feed ends with an empty slice, which stops the loop.
    for (const QVector<SheetRow> *slice = &m_feed.next(); !slice->isEmpty();
         slice = &m_feed.next()) {
        for (const SheetRow &row : *slice) {
            const QString texts[SheetRow::Quantity] = {
                row.number(), SheetText::cleaned(row.project()), SheetText::cleaned(cutToCell(row)),
                SheetText::cleaned(row.spreadsheetFormula), SheetText::cleaned(row.unit)};
            for (int c = 0; c < SheetRow::Quantity; ++c) {
                // Written as strings: never read as formulas, whatever they start with.
                check(m_lxw->worksheetWriteString(sheet, r, lxw_col_t(c),
                                                  texts[c].toUtf8().constData(), nullptr));
                widths[c] = std::max(widths[c], displayWidth(texts[c]) + 2);
            }
            // The full value: a sum in the spreadsheet adds what the 汇总 adds.
            check(m_lxw->worksheetWriteNumber(sheet, r, SheetRow::Quantity, row.value, m_figure));
            ++r;
            // writeTotals builds its formula ranges from this count, so the detail must be written
            // first.
            ++m_detailRows;
            if (m_failure != LXW_NO_ERROR)
                return false;
            // A false advance means the user cancelled; write() then returns the cancelled report.
            if (!progress.advance()) {
                m_cancelled = true;
                return false;
            }
        }
    }
    for (int c = 0; c < SheetRow::ColumnCount; ++c)
        check(m_lxw->worksheetSetColumn(sheet, lxw_col_t(c), lxw_col_t(c),
                                        std::min(widths[c], 80.0), nullptr));
    m_lxw->worksheetFreezePanes(sheet, 1, 0);
    return m_failure == LXW_NO_ERROR;
}

bool SheetWorkbook::writeTotals(lxw_worksheet *sheet)
{
    const QStringList titles = totalsTitles();
    double widths[] = {24, 8, 8, 14};
    for (int c = 0; c < titles.size(); ++c)
        check(m_lxw->worksheetWriteString(sheet, 0, lxw_col_t(c), titles.at(c).toUtf8().constData(),
                                          m_bold));
    lxw_row_t r = 1;
    // The feed's totals, gathered as it gave the rows, cleaned and merged as the detail's texts
    // are.
    for (const SheetTotal &total : writtenTotals(m_feed.totals())) {
        check(
            m_lxw->worksheetWriteString(sheet, r, 0, total.project.toUtf8().constData(), nullptr));
        check(m_lxw->worksheetWriteString(sheet, r, 1, total.unit.toUtf8().constData(), nullptr));
        // Each formula is stored with its result, so the figure shows before the spreadsheet
        // recalculates.
        check(m_lxw->worksheetWriteFormulaNum(sheet, r, 2,
                                              totalFormula(r, m_detailRows, false).constData(),
                                              nullptr, total.rowCount));
        check(m_lxw->worksheetWriteFormulaNum(
            sheet, r, 3, totalFormula(r, m_detailRows, true).constData(), m_figure, total.total));
        widths[0] = std::max(widths[0], displayWidth(total.project) + 2);
        ++r;
    }
    for (int c = 0; c < titles.size(); ++c)
        check(m_lxw->worksheetSetColumn(sheet, lxw_col_t(c), lxw_col_t(c), widths[c], nullptr));
    m_lxw->worksheetFreezePanes(sheet, 1, 0);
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
    // The Qt handle is closed so the library can create and write the temporary file itself.
    const QByteArray path = QFile::encodeName(file.temporaryPath());
    file.file().close();

    lxw_workbook_options options = {};
    // In constant-memory mode the library flushes each row as the next begins, so rows must be
    // written in order, as both sheets do.
    options.constant_memory = LXW_TRUE;
    // Cleared so a value left by earlier calls is not reported as the cause.
    errno = 0;
    m_workbook = m_lxw->workbookNewOpt(path.constData(), &options);
    if (!m_workbook) {
        m_report.error = withCause(QStringLiteral("cannot start the workbook"), errno);
        return m_report;
    }
    const QByteArray title =
        SheetText::cleaned(m_job.projectName + QStringLiteral(" 工程量计算书")).toUtf8();
    lxw_doc_properties properties = {};
    // The library's field is not const; title stays alive until write() returns, after the
    // workbook is closed.
    properties.title = const_cast<char *>(title.constData());
    check(m_lxw->workbookSetProperties(m_workbook, &properties));
    m_bold = m_lxw->workbookAddFormat(m_workbook);
    m_lxw->formatSetBold(m_bold);
    m_figure = m_lxw->workbookAddFormat(m_workbook);
    m_lxw->formatSetNumFormat(m_figure, "0.00");
    lxw_worksheet *detail = m_lxw->workbookAddWorksheet(m_workbook, DetailName);
    lxw_worksheet *totals = m_lxw->workbookAddWorksheet(m_workbook, TotalsName);

    // Short-circuit: totals are written only after the detail succeeded, as they need
    // m_detailRows.
    const bool written = detail && totals && writeDetail(detail) && writeTotals(totals);
    // Closed in any case: it frees the workbook and its temporary files.
    errno = 0;
    const lxw_error closed = m_lxw->workbookClose(m_workbook);
    // errno is read at once, before other calls can change it.
    const int cause = errno;
    // Cancelling also leaves written false, so it is checked first and reported as a cancellation
    // rather than an error.
    if (m_cancelled)
        return SheetExportProgress::cancelled();
    if (!written || closed != LXW_NO_ERROR) {
        // Records the close error when nothing failed earlier, so strerror names it.
        check(closed);
        m_report.error = withCause(QString::fromUtf8(m_lxw->strerror(lxw_error(m_failure))), cause);
        return m_report;
    }
    // A failure in reading the rows, such as from the store, keeps the file from being committed
    // even though the workbook was written.
    m_report.error = m_feed.failure();
    if (!m_report.error.isEmpty() || !file.commit(&m_report.error))
        return m_report;
    m_report.ok = true;
    m_report.rows = int(m_feed.given());
    return m_report;
}
