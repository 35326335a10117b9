#include "sheetdocument.h"

#include <QPagedPaintDevice>

SheetDocument::SheetDocument(const SheetExportJob &job) : m_job(job) {}

int SheetDocument::pageCount(QPagedPaintDevice *device)
{
    Q_UNUSED(device)
    return 0;
}

bool SheetDocument::print(QPagedPaintDevice *device)
{
    Q_UNUSED(device)
    return false;
}

bool SheetDocument::writePdf(const QString &path, QString *error)
{
    Q_UNUSED(path)
    if (error)
        *error = QStringLiteral("not yet");
    return false;
}
