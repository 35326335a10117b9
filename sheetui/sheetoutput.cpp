/*
 * Turns the current project into a file or a print preview. exportSheet gets a path and a filter
 * from s_saveFileName (the save dialog unless a test replaced it), has SheetDialogs::readAll read
 * every row, and builds a SheetExportJob with job(). write then runs SheetExport::write under a
 * progress dialog and reports the outcome through message boxes and the message signal. print
 * loads the preview function first, then reads all rows and paints a SheetDocument from the same
 * job. The last folder and filter are kept in the store's settings and offered again next time.
 */
#include "sheetoutput.h"

#include "sheet/document/sheetdocument.h"
#include "sheet/export/sheetexport.h"
#include "sheet/store/sheetstore.h"
#include "sheetdialogs.h"
#include "sheetprintlibrary.h"
#include "sheettablemodel.h"

#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// Stored in the store's settings as UTF-8 bytes.
const QString ExportFolderKey = QStringLiteral("export-folder");
const QString ExportFilterKey = QStringLiteral("export-filter");

struct Choice
{
    QString filter;
    SheetExport::Format format;
    QString extension;
};

// In the order the dialog offers them; the first is the default.
const QVector<Choice> &choices()
{
    // A function-local static, built once on the first call.
    static const QVector<Choice> all{
        {SheetOutput::xlsxFilter(), SheetExport::Format::Xlsx, QStringLiteral(".xlsx")},
        {SheetOutput::csvFilter(), SheetExport::Format::Csv, QStringLiteral(".csv")},
        {SheetOutput::pdfFilter(), SheetExport::Format::Pdf, QStringLiteral(".pdf")},
    };
    return all;
}

Choice choiceOf(const QString &filter)
{
    for (const Choice &choice : choices()) {
        if (choice.filter == filter)
            return choice;
    }
    // Unknown filter text falls back to the first entry, XLSX; this also covers the empty setting
    // on a first export.
    return choices().constFirst();
}

Choice choiceOf(SheetExport::Format format)
{
    for (const Choice &choice : choices()) {
        if (choice.format == format)
            return choice;
    }
    return choices().constFirst();
}

QString dialogFileName(QWidget *parent, const QString &caption, const QString &file,
                       const QString &filters, QString *selectedFilter)
{
    return QFileDialog::getSaveFileName(parent, caption, file, filters, selectedFilter);
}

// File-wide, and replaced through setSaveFileName.
SheetOutput::SaveFileName s_saveFileName = dialogFileName;

// A project's name as part of a file name, on any system.
QString fileNamePart(const QString &name)
{
    QString part = name;
    // Replaces the characters Windows forbids in file names, and control characters, with '_':
    // "A/B楼" becomes "A_B楼". Trimming may leave nothing, which suggestedPath then skips.
    part.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]")),
                 QStringLiteral("_"));
    return part.trimmed();
}

} // namespace

SheetOutput::SheetOutput(SheetStore *store, SheetTableModel *model, const QString &programTitle,
                         QWidget *window)
    : QObject(window), m_store(store), m_model(model), m_programTitle(programTitle),
      m_window(window)
{
}

void SheetOutput::setSaveFileName(SaveFileName function)
{
    // An empty function puts the real dialog back.
    s_saveFileName = function ? std::move(function) : SaveFileName(dialogFileName);
}

QString SheetOutput::xlsxFilter()
{
    return QStringLiteral("Excel 工作簿 (*.xlsx)");
}

QString SheetOutput::csvFilter()
{
    return QStringLiteral("CSV 文件 (*.csv)");
}

QString SheetOutput::pdfFilter()
{
    return QStringLiteral("PDF 文件 (*.pdf)");
}

SheetExportJob SheetOutput::job() const
{
    SheetExportJob job;
    job.rows = m_model->itemRows();
    // No file is written from part of the project.
    const SheetTableModel *model = m_model;
    // Captures the model pointer, not this, so the job can ask the model whether reading failed
    // while it writes.
    job.readFailure = [model]() { return model->readFailure(); };
    job.projectName = m_store->currentProjectName();
    job.signature = m_store->signature(m_model->project());
    job.sectionLines = m_model->hasSectionLines();
    job.sections = m_store->sections(m_model->project());
    // m_bySection may never have been set; the && guard treats an empty function as false.
    job.summaryBySection = m_bySection && m_bySection();
    return job;
}

QString SheetOutput::suggestedPath(const QString &filter) const
{
    QString folder = QString::fromUtf8(m_store->setting(ExportFolderKey));
    // Falls back to Documents when no folder was saved or the saved one no longer exists.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QStringList parts{QStringLiteral("计算书"), m_programTitle};
    const QString project = fileNamePart(m_store->currentProjectName());
    if (!project.isEmpty())
        parts << project;
    parts << QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    // Gives <folder>/计算书-<title>-<project>-<yyyyMMdd> plus the filter's extension; the project
    // part is left out when fileNamePart returns empty.
    return folder + QLatin1Char('/') + parts.join(QLatin1Char('-')) + choiceOf(filter).extension;
}

void SheetOutput::exportSheet()
{
    // filter is the dialog's starting choice and, through the pointer, receives the user's pick.
    QString filter = choiceOf(QString::fromUtf8(m_store->setting(ExportFilterKey))).filter;
    QStringList filters;
    for (const Choice &choice : choices())
        filters << choice.filter;
    QString path = s_saveFileName(m_window, QStringLiteral("导出计算书"), suggestedPath(filter),
                                  filters.join(QStringLiteral(";;")), &filter);
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    // A typed extension decides; without one the chosen filter does.
    Choice choice = choiceOf(filter);
    // Example: typing report.csv while the XLSX filter is selected writes CSV; typing report
    // writes report.xlsx.
    if (const std::optional<SheetExport::Format> typed = SheetExport::formatForPath(path))
        choice = choiceOf(*typed);
    else
        path += choice.extension;
    // Every row must be read before job() collects the model's rows; if readAll returns false,
    // nothing is written.
    if (!SheetDialogs::readAll(m_window, m_model, m_store, QStringLiteral("导出")))
        return;
    SheetExportJob work = job();
    work.path = path;
    work.format = choice.format;
    write(work);
    // Saved after write returns, whatever its outcome, so the next export offers the same filter.
    m_store->setSetting(ExportFilterKey, choice.filter.toUtf8());
}

void SheetOutput::write(SheetExportJob work)
{
    // A range of 0 to 1000 shows progress in thousandths.
    QProgressDialog progress(QStringLiteral("正在导出计算书…"), QStringLiteral("取消"), 0, 1000,
                             m_window);
    progress.setWindowModality(Qt::WindowModal);
    // The dialog appears only when the work looks like taking more than half a second.
    progress.setMinimumDuration(500);
    work.progress = [&progress](qint64 done, qint64 total) {
        // 250 done of 1000 shows 250; the cap at 999 keeps the value short of the maximum, where
        // the dialog's auto-reset would clear it before write returns, and a total of 0 avoids
        // dividing by zero.
        progress.setValue(total > 0 ? int(qMin<qint64>(999, done * 1000 / total)) : 0);
        // Returns true as long as 取消 has not been pressed.
        return !progress.wasCanceled();
    };
    const SheetExportReport report = SheetExport::write(work);
    // Read before reset, which clears the cancelled state.
    const bool cancelled = progress.wasCanceled();
    progress.reset();
    const QString shown = QDir::toNativeSeparators(work.path);
    if (cancelled) {
        Q_EMIT message(QStringLiteral("已取消导出，%1 没有改动。").arg(shown));
        return;
    }
    if (!report.ok) {
        QMessageBox::warning(
            m_window, QStringLiteral("导出失败"),
            QStringLiteral("无法导出计算书到：\n%1\n\n%2").arg(shown, report.error));
        Q_EMIT message(QStringLiteral("导出失败。"));
        return;
    }
    // The folder is remembered only after a successful write.
    m_store->setSetting(ExportFolderKey, QFileInfo(work.path).absolutePath().toUtf8());
    if (!report.warnings.isEmpty()) {
        QMessageBox::warning(m_window, QStringLiteral("导出计算书"),
                             QStringLiteral("已导出到 %1，但有以下情况：\n\n%2")
                                 .arg(shown, report.warnings.join(QLatin1Char('\n'))));
    }
    Q_EMIT message(QStringLiteral("已导出 %1 行到 %2").arg(report.rows).arg(shown));
}

void SheetOutput::print()
{
    // Before anything is read: without its library no preview can be shown.
    QString failure;
    // Loaded at most once per process; later prints reuse the cached function.
    const SheetPrintPreview preview = SheetPrintLibrary::preview(&failure);
    // Checked before any rows are read, so a missing library fails at once.
    if (!preview) {
        QMessageBox::warning(m_window, QStringLiteral("无法打印"),
                             QStringLiteral("无法载入打印组件 %1，不能打印预览。导出为 PDF "
                                            "不需要它。\n\n%2")
                                 .arg(SheetPrintLibrary::fileName(), failure));
        Q_EMIT message(
            QStringLiteral("无法打印：无法载入打印组件 %1。").arg(SheetPrintLibrary::fileName()));
        return;
    }
    if (!SheetDialogs::readAll(m_window, m_model, m_store, QStringLiteral("打印")))
        return;
    const SheetExportJob work = job();
    SheetPrintRequest request;
    request.parent = m_window;
    request.documentName = work.projectName + QStringLiteral(" 工程量计算书");
    request.windowTitle = QStringLiteral("打印预览 - ") + work.projectName;
    // work is captured by reference; it lives until print returns, which comes after
    // preview(&request) has returned.
    request.paint = [&work](QPagedPaintDevice *device) {
        // A fresh SheetDocument is built on each paint call.
        return SheetDocument(work).print(device);
    };
    if (!preview(&request))
        Q_EMIT message(QStringLiteral("无法排版计算书。"));
}
