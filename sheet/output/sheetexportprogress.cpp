#include "sheet/output/sheetexportprogress.h"

namespace {

// Rows between two calls: often enough for a progress bar, rare enough to cost nothing.
constexpr qint64 Stride = 2048;

} // namespace

SheetExportProgress::SheetExportProgress(Callback callback, qint64 total)
    : m_callback(std::move(callback)), m_total(total)
{
}

bool SheetExportProgress::advance(qint64 units)
{
    m_done += units;
    if (!m_callback || m_done < m_nextCall)
        return true;
    m_nextCall = m_done + Stride;
    return m_callback(m_done, m_total);
}

SheetExportReport SheetExportProgress::cancelled()
{
    SheetExportReport report;
    report.error = QStringLiteral("已取消导出 (export cancelled)");
    return report;
}
