#pragma once

#include "sheet/model/sheetexportjob.h"

#include <QStringList>

class QPagedPaintDevice;

// The 工程量计算书 as a printed document: A4 portrait, the project and the 部位
// in a running header, a title naming the project and the date, the detail
// table with its header on every page, its 部位 lines, 小计 and 合计, each
// item's rows kept on one page where they fit, the 汇总, the page numbers
// and the signature block. Qt Gui only, so the command line prints it
// without a display.
class SheetDocument
{
public:
    explicit SheetDocument(const SheetExportJob &job);

    int pageCount(QPagedPaintDevice *device);
    // Sets the device to A4 portrait; a QPrinter from a print preview is one such device.
    bool print(QPagedPaintDevice *device);
    // Through a temporary file beside the target, with the fonts embedded.
    bool writePdf(const QString &path, QString *error);
    // What the last print could not show as it is (no Chinese face).
    QStringList warnings() const { return m_warnings; }

private:
    SheetExportJob m_job;
    QStringList m_warnings;
    bool m_cancelled = false;
};
