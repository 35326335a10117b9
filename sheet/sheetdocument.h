#pragma once

#include "sheetexport.h"

class QPagedPaintDevice;

// The 工程量计算书 as a printed document: A4 portrait, a title naming the
// project, the detail table with its header on every page, the 汇总 and the
// signature block. Qt Gui only, so the command line prints it without a display.
class SheetDocument
{
public:
    explicit SheetDocument(const SheetExportJob &job);

    int pageCount(QPagedPaintDevice *device);
    // A4 portrait; a QPrinter from a print preview is one such device.
    bool print(QPagedPaintDevice *device);
    // Through a temporary file beside the target, with the fonts embedded.
    bool writePdf(const QString &path, QString *error);

private:
    SheetExportJob m_job;
};
